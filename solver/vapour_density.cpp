// SPDX-License-Identifier: MIT
#include "solver/vapour_density.h"

#include <cmath>
#include <limits>

#include "eos/compiled_curves.h"
#include "eos/pressure.h"
#include "fluids/compiled_curves_data.h"
#include "solver/root_check.h"
#include "solver/slope_zero.h"

namespace quanel {
namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
constexpr double kClosed = 1e-13;        // relative in density
constexpr int kRootEvaluationLimit = 60;
// The walk up from the dilute gas where the curves do not reach: it starts
// at half the ideal-gas density of the pressure, or at this fraction of the
// critical density where that is less, in steps of at most kWalkStep in
// ln(rho) (kDipStep past a dip of dP/drho that stays above 0).
constexpr double kWalkStart = 1e-3;
constexpr double kWalkStep = 0.5;
constexpr double kDipStep = 0.02;
constexpr int kWalkLimit = 60;
// Within this fraction of the spinodal pressure the iteration starts from
// the quadratic model of P about the spinodal instead of the ideal gas.
constexpr double kNearSpinodal = 0.01;

struct Spinodal {
    double density;
    PressureDerivatives at;
    bool found;
};

bool InCurves(const ActiveEquation& state, double temperature) {
    return state.curves != nullptr && temperature >= CurvesMinTemperature(*state.curves) &&
           temperature < state.curves->criticalTemperature;
}

// The root of P(rho) = pressure on (lo, hi], where P rises from P(lo) <=
// pressure to P(hi) >= pressure: Newton steps from `rho`, bisection where a
// step leaves the bracket, closed to kClosed in density or ended after
// kRootEvaluationLimit evaluations (then `last` is not held).
double BracketedRoot(ActiveEquation& state, double temperature, double pressure, double lo, double hi, double rho,
                     std::int32_t& evaluations, LastIterate& last) {
    if (!(rho > lo && rho < hi)) rho = 0.5 * (lo + hi);
    for (int used = 0; used < kRootEvaluationLimit; ++used) {
        ++evaluations;
        const PressureDerivatives at = PressureWithDensityDerivatives(state, temperature, rho);
        const double miss = at.pressure - pressure;
        if (miss > 0.0) {
            hi = rho;
        } else if (miss < 0.0) {
            lo = rho;
        }
        if (miss == 0.0) {
            last = {rho, at, true};
            return rho;
        }
        double next = 0.5 * (lo + hi);
        if (at.slope > 0.0) {
            const double step = miss / at.slope;
            if (std::fabs(step) <= kClosed * rho) {
                last = {rho, at, true};
                return rho - step;
            }
            if (rho - step > lo && rho - step < hi) next = rho - step;
        }
        if (hi - lo <= kClosed * rho) {
            last = {rho, at, true};
            return next;
        }
        rho = next;
    }
    last.held = false;
    return rho;
}

}  // namespace

bool HasVapourBranch(const ActiveEquation& state, double temperature) {
    if (state.curves != nullptr) return temperature < state.curves->criticalTemperature;
    return temperature < GetCriticalParametersOrDefaults(state).temperature;
}

VapourRoot SolveVapourRoot(ActiveEquation& state, double temperature, double pressure, SolverWork* work) {
    std::int32_t iterations = 0;
    std::int32_t walked = 0;
    const auto finish = [&](VapourRoot root) {
        if (work != nullptr) {
            work->vapourIterations += iterations;
            work->branchEvaluations += walked;
        }
        return root;
    };

    // The spinodal: from the curves where they reach, else by the walk.
    Spinodal spinodal{kNone, {kNone, kNone, kNone}, false};
    double spinodalPressure = kNone;
    const bool fromCurves = InCurves(state, temperature);
    if (fromCurves) {
        const CurveSpinodal curve = VapourSpinodalFromCurves(*state.curves, temperature);
        spinodalPressure = curve.pressure;
        if (std::fabs(pressure) < kZeroPressure) return finish({0.0, spinodalPressure, VapourOutcome::kRoot});
        if (pressure < 0.0) return finish({kNone, spinodalPressure, VapourOutcome::kNegativePressure});
        if (ClearlyAboveVapourSpinodal(*state.curves, temperature, pressure)) {
            return finish({kNone, spinodalPressure, VapourOutcome::kAboveSpinodal});
        }
        // Well below the spinodal pressure its curve's values bound the
        // bracket; nearer, the iteration starts from P's quadratic model
        // about the spinodal, evaluated there.
        if (pressure < (1.0 - kNearSpinodal) * curve.pressure) {
            spinodal = {curve.density, {curve.pressure, 0.0, kNone}, true};
        } else {
            ++iterations;
            spinodal = {curve.density, PressureWithDensityDerivatives(state, temperature, curve.density), true};
        }
    } else {
        if (std::fabs(pressure) < kZeroPressure) return finish({0.0, kNone, VapourOutcome::kRoot});
        if (pressure < 0.0) return finish({kNone, kNone, VapourOutcome::kNegativePressure});
        const CriticalParameters critical = GetCriticalParametersOrDefaults(state);
        const double start = std::fmin(kWalkStart * critical.density, 0.5 * pressure / (state.gasConstant * temperature));
        // Where dP/drho is not above 0 at the start, the spinodal lies below
        // it, and its pressure below the ideal gas's at the start (the vapour
        // branch lies below the ideal gas), at most half the pressure.
        ++walked;
        if (!(PressureDensityDerivative(state, temperature, start) > 0.0)) {
            return finish({kNone, kNone, VapourOutcome::kAboveSpinodal});
        }
        const SlopeZero zero = FindSlopeZero(state, temperature, start, GetEquationLimits(state).maxDensity,
                                             Walk::kUp, kWalkStep, kDipStep, kWalkLimit, walked);
        if (!zero.found) return finish({kNone, kNone, VapourOutcome::kNotConverged});
        spinodalPressure = zero.pressure;
        spinodal = {zero.density, {zero.pressure, 0.0, zero.curvature}, true};
    }
    // P rises on (0, spinodal density]: its pressure there is the highest the
    // branch reaches, to the curve's precision and the evaluation's rounding.
    if (!(pressure <= spinodal.at.pressure)) {
        return finish({kNone, spinodalPressure, VapourOutcome::kAboveSpinodal});
    }

    // The bracket: P(lo) <= pressure <= P(hi).
    const double hi = spinodal.density;
    double rho = pressure / (state.gasConstant * temperature);
    const double rise = spinodal.at.pressure - pressure;
    if (rise <= kNearSpinodal * spinodal.at.pressure && spinodal.at.curvature < 0.0) {
        rho = hi - std::sqrt(2.0 * rise / -spinodal.at.curvature);
    }
    LastIterate last{};
    rho = BracketedRoot(state, temperature, pressure, 0.0, hi, rho, iterations, last);
    if (!last.held || !IsRootOfEquation(state, temperature, pressure, rho, last)) {
        return finish({kNone, spinodalPressure, VapourOutcome::kNotConverged});
    }
    return finish({rho, spinodalPressure, VapourOutcome::kRoot});
}

VapourRoot RootOnRisingIsotherm(ActiveEquation& state, double temperature, double pressure, SolverWork* work) {
    std::int32_t evaluations = 0;
    VapourRoot out{kNone, kNone, VapourOutcome::kNotConverged};
    if (pressure > 0.0) {
        const double hi = GetEquationLimits(state).maxDensity;
        LastIterate last{};
        ++evaluations;
        if (Pressure(state, temperature, hi) >= pressure) {
            const double rho = BracketedRoot(state, temperature, pressure, 0.0, hi,
                                             pressure / (state.gasConstant * temperature), evaluations, last);
            if (last.held && IsRootOfEquation(state, temperature, pressure, rho, last)) {
                out = {rho, kNone, VapourOutcome::kRoot};
            }
        }
    }
    if (work != nullptr) work->branchEvaluations += evaluations;
    return out;
}

}  // namespace quanel
