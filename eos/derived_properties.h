// SPDX-License-Identifier: MIT
// The properties of a state (T, rho) of the active equation that follow from
// the residual part alone: pressure derivatives, density derivatives,
// compressibility and expansion, the fugacity coefficient and the residual
// enthalpy and entropy; and the enthalpy of vaporisation between two
// coexisting densities.
//   tau = Tred / T, delta = rho / Dred; a = alpha_r, d1 = delta a_delta,
//   d2 = delta^2 a_delta_delta, t1 = tau a_tau, t1d1 = tau delta a_tau_delta.
// Units: T in K, rho in mol/L, P in kPa, R in J/(mol K) (J = kPa L).
#pragma once

#include "eos/active_equation.h"
#include "eos/residual_helmholtz.h"

namespace quanel {

struct StateProperties {
    double compressibilityFactor;          // Z = P / (rho R T) with the given P
    double pressureDensityDerivative;      // (dP/drho)_T = R T (1 + 2 d1 + d2), kPa L/mol
    double pressureTemperatureDerivative;  // (dP/dT)_rho = rho R (1 + d1 - t1d1), kPa/K
    double densityPressureDerivative;      // (drho/dP)_T = 1 / (dP/drho)_T, mol/(L kPa)
    double densityTemperatureDerivative;   // (drho/dT)_P = -(dP/dT)_rho / (dP/drho)_T, mol/(L K)
    double isothermalCompressibility;      // kappa_T = 1 / (rho (dP/drho)_T), 1/kPa
    double thermalExpansion;               // alpha_P = (dP/dT)_rho / (rho (dP/drho)_T), 1/K
    double lnFugacityCoefficient;          // a + d1 - ln Z
    double residualEnthalpy;               // R T (t1 + d1), J/mol
    double residualEntropy;                // R (t1 - a), J/(mol K)
    double heatCapacityDifference;         // cp - cv = R (1 + d1 - t1d1)^2 / (1 + 2 d1 + d2), J/(mol K)
};

// The properties at (temperature, density) of the active equation, with
// `pressure` the state's pressure (the call's, for a solved density).  One
// pass over the terms at a new point, less at the point of the last
// evaluation.  At density 0 (the zero-pressure state) the limits of the
// ideal gas: Z = 1, ln phi = 0, kappa_T = +inf, alpha_P = 1/T, cp - cv = R.
StateProperties PropertiesAt(ActiveEquation& state, double temperature, double density, double pressure);

// The pairs the properties of a solved density take, read right after its
// solve: where the solve's last evaluation lies within a small step of the
// density (the liquid side's result is one corrected Newton step past it),
// the pairs there stepped to the density (ResidualPropertySumsNearLast,
// eos/residual_helmholtz.h): one pass over the terms without exponentials
// instead of a refresh; elsewhere as PropertiesAt has them.  The values
// differ from PropertiesAt's by the rounding of the sums.  `withSecondTau`:
// t2 too (else 0).
inline PropertySums SolvedDensitySums(ActiveEquation& state, double temperature, double density, bool withSecondTau) {
    return ResidualPropertySumsNearLast(EvaluatorOf(state), state.reducingTemperature / temperature,
                                        density / state.reducingDensity, withSecondTau);
}

// The properties of PropertiesAt from given pairs at (temperature, density).
StateProperties PropertiesFromSums(const ActiveEquation& state, const PropertySums& sums, double temperature,
                                   double density, double pressure);

// h'' - h' between the vapour and the liquid density at one temperature,
// R T [(t1 + d1)'' - (t1 + d1)'], J/mol: the ideal-gas parts, the same at
// one temperature, cancel.
double VaporisationEnthalpyAt(ActiveEquation& state, double temperature, double liquidDensity,
                              double vapourDensity);

}  // namespace quanel
