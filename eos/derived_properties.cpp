// SPDX-License-Identifier: MIT
#include "eos/derived_properties.h"

#include <cmath>
#include <limits>

#include "eos/residual_helmholtz.h"

namespace quanel {
namespace {

// Turns a state (T, rho) into tau and delta, takes the residual sums there and combines them into
// thermodynamic properties. PropertiesAt takes the sums through this helper and hands them to
// PropertiesFromSums, which does no evaluation itself and so also serves sums formed elsewhere.
// VaporisationEnthalpyAt needs two sets of sums, one for each density, and evaluates the liquid
// last.
PropertySums SumsAt(ActiveEquation& state, double temperature, double density) {
    const double tau = state.reducingTemperature / temperature;
    const double delta = density / state.reducingDensity;
    return ResidualPropertySums(state, tau, delta);
}

}  // namespace

StateProperties PropertiesAt(ActiveEquation& state, double temperature, double density, double pressure) {
    return PropertiesFromSums(state, SumsAt(state, temperature, density), temperature, density, pressure);
}

StateProperties PropertiesFromSums(const ActiveEquation& state, const PropertySums& s, double temperature,
                                   double density, double pressure) {
    const double r = state.gasConstant;
    const double slopeFactor = 1.0 + 2.0 * s.d1 + s.d2;  // (dP/drho)_T / (R T)
    const double heatFactor = 1.0 + s.d1 - s.t1d1;       // (dP/dT)_rho / (rho R)
    StateProperties p;
    p.pressureDensityDerivative = slopeFactor * (r * temperature);
    p.pressureTemperatureDerivative = heatFactor * (density * r);
    p.densityPressureDerivative = 1.0 / p.pressureDensityDerivative;
    p.densityTemperatureDerivative = -p.pressureTemperatureDerivative / p.pressureDensityDerivative;
    p.isothermalCompressibility = 1.0 / (density * p.pressureDensityDerivative);
    // Density and R are cancelled beforehand, so density 0 gives 1/T instead of 0/0.
    p.thermalExpansion = heatFactor / (slopeFactor * temperature);
    // R T overflows above about 2e307 K: there the sum takes R first, so
    // that the ideal-gas limit 0 (the sums vanish at density 0) stays 0.
    const double rT = r * temperature;
    p.residualEnthalpy = std::isinf(rT) ? (s.t1 + s.d1) * r * temperature : (s.t1 + s.d1) * rT;
    p.residualEntropy = (s.t1 - s.a) * r;
    p.heatCapacityDifference = heatFactor * heatFactor / slopeFactor * r;
    // Z would be 0/0 here. Infinity is assigned outright because the product above is 0 * inf =
    // NaN once R T overflows.
    if (density == 0.0) {
        p.compressibilityFactor = 1.0;
        p.lnFugacityCoefficient = 0.0;
        p.isothermalCompressibility = std::numeric_limits<double>::infinity();
    } else {
        p.compressibilityFactor = pressure / (density * r * temperature);
        // d1 stands for Z - 1, which holds if the given pressure belongs to this density; Z must
        // be positive for the logarithm.
        p.lnFugacityCoefficient = s.a + s.d1 - std::log(p.compressibilityFactor);
    }
    return p;
}

double VaporisationEnthalpyAt(ActiveEquation& state, double temperature, double liquidDensity,
                              double vapourDensity) {
    const PropertySums vapour = SumsAt(state, temperature, vapourDensity);
    const double vapourShare = vapour.t1 + vapour.d1;
    const PropertySums liquid = SumsAt(state, temperature, liquidDensity);
    const double liquidShare = liquid.t1 + liquid.d1;
    return (vapourShare - liquidShare) * (state.gasConstant * temperature);
}

}  // namespace quanel
