// SPDX-License-Identifier: MIT
#include "eos/pressure.h"

#include <cfloat>
#include <cmath>

#include "eos/residual_helmholtz.h"

namespace quanel {
namespace {

// At or below this density the curvature switches to its limit, because its general formula
// divides by the density.
constexpr double kProbeDensity = 1e-8;  // mol/L: zero-density limit and its probe

// The delta sums up to highestOrder at the state's tau and delta.
DeltaSums SumsAt(ActiveEquation& state, double temperature, double density, int highestOrder) {
    // Sums above highestOrder come back as 0, so each caller must ask for the highest order its
    // formula reads.
    const double tau = state.reducingTemperature / temperature;
    const double delta = density / state.reducingDensity;
    return ResidualDeltaSums(state, tau, delta, highestOrder);
}

// The separate and the combined functions share these helpers, which is what makes their results
// agree to the last bit.
double PressureFrom(const DeltaSums& s, double temperature, double density, double r) {
    return (1.0 + s.s1) * temperature * density * r;
}

double SlopeFrom(const DeltaSums& s, double temperature, double r) {
    return (2.0 * s.s1 + s.s2 + 1.0) * temperature * r;
}

double CurvatureFrom(ActiveEquation& state, const DeltaSums& s, double temperature, double density) {
    const double r = state.gasConstant;
    // The sums shrink with the density, so near 0 this would divide one vanishing number by
    // another. The limit follows from P = R T (rho + B rho^2 + ...), whose second derivative at
    // rho = 0 is 2 B R T.
    if (density > kProbeDensity) return (4.0 * s.s2 + 2.0 * s.s1 + s.s3) * (r * temperature / density);
    return 2.0 * SecondVirialCoefficient(state, temperature) * temperature * r;
}

}  // namespace

double Pressure(ActiveEquation& state, double temperature, double density) {
    return PressureFrom(SumsAt(state, temperature, density, 1), temperature, density, state.gasConstant);
}

double PressureDensityDerivative(ActiveEquation& state, double temperature, double density) {
    return SlopeFrom(SumsAt(state, temperature, density, 2), temperature, state.gasConstant);
}

double PressureSecondDensityDerivative(ActiveEquation& state, double temperature, double density) {
    return CurvatureFrom(state, SumsAt(state, temperature, density, 3), temperature, density);
}

double SecondVirialCoefficient(ActiveEquation& state, double temperature) {
    const double tau = state.reducingTemperature / temperature;
    const double delta0 = kProbeDensity / state.reducingDensity;
    // At low density alpha_r is close to B rho, so S1 is too: S1 = -1e-9 at the probe gives B =
    // -0.1 L/mol. The call moves the evaluation cache to the probe density.
    return ResidualDeltaSums(state, tau, delta0, 1).s1 / kProbeDensity;
}

PressureDerivatives PressureWithDensityDerivatives(ActiveEquation& state, double temperature, double density) {
    const DeltaSums sums = SumsAt(state, temperature, density, 3);
    const double r = state.gasConstant;
    // The curvature comes last and may evaluate at the probe density; `sums` is a local copy, so
    // that does not disturb it.
    return {PressureFrom(sums, temperature, density, r), SlopeFrom(sums, temperature, r),
            CurvatureFrom(state, sums, temperature, density)};
}

PressureRounding PressureWithRoundingBound(ActiveEquation& state, double temperature, double density) {
    // Evaluating the pressure first leaves its term values in the cache, and the bound below is
    // formed from those same values.
    const double pressure = Pressure(state, temperature, density);
    const double tau = state.reducingTemperature / temperature;
    const double delta = density / state.reducingDensity;
    const DeltaSumRounding s = ResidualDeltaSumRounding(state, tau, delta);
    // Half of DBL_EPSILON, 2^-53, is the largest relative error of one rounding to nearest.
    constexpr double kUnitRoundoff = DBL_EPSILON * 0.5;
    const double rhoRT = density * state.gasConstant * temperature;
    // The bound on S1 is scaled by rho R T just as S1 is in the pressure. For |P| = 1000 kPa the
    // second part is about 8.9e-13 kPa; the magnitude keeps it from going negative at negative
    // pressures.
    return {pressure, rhoRT * s.bound + 8.0 * kUnitRoundoff * std::fabs(pressure)};
}

}  // namespace quanel
