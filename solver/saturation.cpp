// SPDX-License-Identifier: MIT
#include "solver/saturation.h"

#include <cmath>
#include <limits>

#include "eos/pressure.h"
#include "eos/residual_helmholtz.h"
#include "solver/liquid_branch.h"
#include "solver/liquid_spinodal.h"
#include "solver/rising_root.h"
#include "solver/slope_zero.h"

namespace quanel {
namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
// The walk up from the dilute gas to the vapour spinodal, in ln(rho).
constexpr double kVapourWalkStep = 0.5;
constexpr double kVapourDipStep = 0.05;
constexpr int kVapourWalkLimit = 120;
// It ends short of the liquid spinodal, where dP/drho is below 0 again.
constexpr double kVapourWalkEnd = 0.99;
// Its start: a tenth of -1/B, where dP/drho = R T (1 + 2 B rho) is still
// far from 0, and at most a tenth of the critical density.
constexpr double kVapourStartFraction = 0.1;
constexpr int kVapourStartTries = 6;
constexpr int kPressureIterationLimit = 60;
constexpr int kRootEvaluationLimit = 40;  // per root of either phase
constexpr double kClosed = 1e-14;         // Newton step in ln(P)
constexpr double kClosedBracket = 1e-15;  // relative
constexpr double kGibbsRounding = 8.0 * std::numeric_limits<double>::epsilon();

// The Gibbs energy of one phase over R T, up to a function of T alone:
// ln(rho) + alpha_r + P / (rho R T).
double ReducedGibbsEnergy(ActiveEquation& state, double temperature, double pressure, double density) {
    const double tau = state.reducingTemperature / temperature;
    const double delta = density / state.reducingDensity;
    return std::log(density) + ResidualHelmholtz(state, 0, 0, tau, delta) +
           pressure / (density * state.gasConstant * temperature);
}

// The vapour root of P(rho) = pressure below the vapour spinodal.
RisingRoot VapourRoot(ActiveEquation& state, double temperature, double pressure, const SlopeZero& spinodal,
                      double guess, std::int32_t& evaluations) {
    double rho = guess > 0.0 && guess < spinodal.density ? guess : 0.5 * spinodal.density;
    ++evaluations;
    const PressureDerivatives at = PressureWithDensityDerivatives(state, temperature, rho);
    return FindRisingRoot(state, temperature, pressure, 0.0, spinodal.density, rho, at, kRootEvaluationLimit,
                          evaluations);
}

}  // namespace

SaturationState FindSaturation(ActiveEquation& state, double temperature) {
    const SaturationState none{kNone, kNone, kNone, false};
    const CriticalParameters critical = GetCriticalParametersOrDefaults(state);
    if (!(temperature > 0.0 && temperature < critical.temperature)) return none;
    const double rt = state.gasConstant * temperature;

    // The two spinodals bound the pressures at which both phases exist.
    const LiquidSpinodal liquid = FindLiquidSpinodal(state, temperature);
    if (!liquid.found) return none;
    std::int32_t evaluations = 0;
    SlopeZero vapour{kNone, kNone, kNone, false};
    const double b = SecondVirialCoefficient(state, temperature);
    double start = kVapourStartFraction * critical.density;
    if (b < 0.0 && -kVapourStartFraction / b < start) start = -kVapourStartFraction / b;
    for (int i = 0; i < kVapourStartTries && !vapour.found; ++i, start *= kVapourStartFraction) {
        vapour = FindSlopeZero(state, temperature, start, kVapourWalkEnd * liquid.density, Walk::kUp, kVapourWalkStep,
                               kVapourDipStep, kVapourWalkLimit, evaluations);
    }
    if (!vapour.found || !(vapour.density < liquid.density) || !(vapour.pressure > liquid.pressure)) return none;

    // Equal Gibbs energy: G_v - G_l rises with the pressure, by
    // (1/rho_v - 1/rho_l) / (R T) per kPa; Newton steps in ln(P) on it,
    // kept within the pressures where both phases exist.
    double lo = liquid.pressure > 0.0 ? liquid.pressure : 0.0;
    double hi = vapour.pressure;
    double p;
    if (liquid.pressure < 0.0) {
        // Near zero pressure: the liquid at P = 0 against an ideal gas.
        const BranchRoot l = BranchRootAbove(state, temperature, 0.0, liquid, kRootEvaluationLimit, nullptr);
        if (!l.found) return none;
        p = std::exp(ReducedGibbsEnergy(state, temperature, 0.0, l.density) - 1.0) * rt;
    } else {
        p = 0.5 * (lo + hi);
    }
    if (!(p > lo && p < hi)) p = lo > 0.0 ? std::sqrt(lo * hi) : 1e-3 * hi;

    double vapourGuess = p / rt;
    for (int i = 0; i < kPressureIterationLimit; ++i) {
        const BranchRoot l = BranchRootAbove(state, temperature, p, liquid, kRootEvaluationLimit, nullptr);
        const RisingRoot v = VapourRoot(state, temperature, p, vapour, vapourGuess, evaluations);
        if (!l.found || !v.found) return none;
        vapourGuess = v.density;
        const double gv = ReducedGibbsEnergy(state, temperature, p, v.density);
        const double gl = ReducedGibbsEnergy(state, temperature, p, l.density);
        const double difference = gv - gl;
        // The rounding of the two Gibbs energies: near Tc, where their
        // difference changes slowly with P, it bounds what the pressure can
        // be resolved to.
        const double noise = kGibbsRounding * std::fmax(1.0, std::fmax(std::fabs(gv), std::fabs(gl)));
        if (difference > 0.0) {
            hi = p;
        } else {
            lo = p;
        }
        const double rate = p * (1.0 / v.density - 1.0 / l.density) / rt;  // d difference / d ln(P)
        const double step = -difference / rate;
        if (std::fabs(step) <= kClosed || std::fabs(difference) <= noise) return {p, l.density, v.density, true};
        // A bracket closed without the Gibbs energies meeting: no saturation
        // state this iteration can trust.
        if (hi - lo <= kClosedBracket * hi) return none;
        double next = p * std::exp(step);
        if (!(next > lo && next < hi)) next = lo > 0.0 ? std::sqrt(lo * hi) : 0.1 * p;
        p = next;
    }
    return none;
}

}  // namespace quanel
