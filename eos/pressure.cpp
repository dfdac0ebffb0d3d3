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

}  // namespace

double Pressure(ActiveEquation& state, double temperature, double density) {
    const double tau = state.reducingTemperature / temperature;
    const double delta = density / state.reducingDensity;
    const double s1 = DeltaSum(state, 1, tau, delta);
    return (1.0 + s1) * temperature * density * state.gasConstant;
}

double PressureDensityDerivative(ActiveEquation& state, double temperature, double density) {
    const double tau = state.reducingTemperature / temperature;
    const double delta = density / state.reducingDensity;
    const double s1 = DeltaSum(state, 1, tau, delta);
    const double s2 = DeltaSum(state, 2, tau, delta);
    return (2.0 * s1 + s2 + 1.0) * temperature * state.gasConstant;
}

double PressureSecondDensityDerivative(ActiveEquation& state, double temperature, double density) {
    const double tau = state.reducingTemperature / temperature;
    const double delta = density / state.reducingDensity;
    const double s1 = DeltaSum(state, 1, tau, delta);
    const double s2 = DeltaSum(state, 2, tau, delta);
    const double s3 = DeltaSum(state, 3, tau, delta);
    if (density > kProbeDensity) {
        return (4.0 * s2 + 2.0 * s1 + s3) * (state.gasConstant * temperature / density);
    }
    return 2.0 * SecondVirialCoefficient(state, temperature) * temperature * state.gasConstant;
}

double SecondVirialCoefficient(ActiveEquation& state, double temperature) {
    const double tau = state.reducingTemperature / temperature;
    const double delta0 = kProbeDensity / state.reducingDensity;
    return DeltaSum(state, 1, tau, delta0) / kProbeDensity;
}

}  // namespace quanel
