#include "eos/pressure.h"

#include "eos/residual_helmholtz.h"

namespace quanel {
namespace {

constexpr double kProbeDensity = 1e-8;  // mol/L: zero-density limit and its probe

// The evaluator behind a density guard: 0 at delta <= 1e-10 or NaN.
double DeltaSum(ActiveEquation& state, int deltaOrder, double tau, double delta) {
    if (!(delta > 1e-10)) return 0.0;
    return ResidualHelmholtz(state, 0, deltaOrder, tau, delta);
}

double PressureFrom(double s1, double temperature, double density, double r) {
    return (1.0 + s1) * temperature * density * r;
}

double SlopeFrom(double s1, double s2, double temperature, double r) {
    return (2.0 * s1 + s2 + 1.0) * temperature * r;
}

double CurvatureFrom(ActiveEquation& state, double s1, double s2, double s3, double temperature, double density) {
    const double r = state.gasConstant;
    if (density > kProbeDensity) return (4.0 * s2 + 2.0 * s1 + s3) * (r * temperature / density);
    return 2.0 * SecondVirialCoefficient(state, temperature) * temperature * r;
}

}  // namespace

double Pressure(ActiveEquation& state, double temperature, double density) {
    const double tau = state.reducingTemperature / temperature;
    const double delta = density / state.reducingDensity;
    const double s1 = DeltaSum(state, 1, tau, delta);
    return PressureFrom(s1, temperature, density, state.gasConstant);
}

double PressureDensityDerivative(ActiveEquation& state, double temperature, double density) {
    const double tau = state.reducingTemperature / temperature;
    const double delta = density / state.reducingDensity;
    const double s1 = DeltaSum(state, 1, tau, delta);
    const double s2 = DeltaSum(state, 2, tau, delta);
    return SlopeFrom(s1, s2, temperature, state.gasConstant);
}

double PressureSecondDensityDerivative(ActiveEquation& state, double temperature, double density) {
    const double tau = state.reducingTemperature / temperature;
    const double delta = density / state.reducingDensity;
    const double s1 = DeltaSum(state, 1, tau, delta);
    const double s2 = DeltaSum(state, 2, tau, delta);
    const double s3 = DeltaSum(state, 3, tau, delta);
    return CurvatureFrom(state, s1, s2, s3, temperature, density);
}

double SecondVirialCoefficient(ActiveEquation& state, double temperature) {
    const double tau = state.reducingTemperature / temperature;
    const double delta0 = kProbeDensity / state.reducingDensity;
    return DeltaSum(state, 1, tau, delta0) / kProbeDensity;
}

PressureDerivatives PressureWithDensityDerivatives(ActiveEquation& state, double temperature, double density) {
    const double tau = state.reducingTemperature / temperature;
    const double delta = density / state.reducingDensity;
    const DeltaSums sums = ResidualDeltaSums(state, tau, delta, 3);
    const double r = state.gasConstant;
    return {PressureFrom(sums.s1, temperature, density, r), SlopeFrom(sums.s1, sums.s2, temperature, r),
            CurvatureFrom(state, sums.s1, sums.s2, sums.s3, temperature, density)};
}

double PressureDensityDerivativeFused(ActiveEquation& state, double temperature, double density) {
    const double tau = state.reducingTemperature / temperature;
    const double delta = density / state.reducingDensity;
    const DeltaSums sums = ResidualDeltaSums(state, tau, delta, 2);
    return SlopeFrom(sums.s1, sums.s2, temperature, state.gasConstant);
}

}  // namespace quanel
