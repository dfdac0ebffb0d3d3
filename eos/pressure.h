// SPDX-License-Identifier: MIT
// Pressure and its density derivatives along an isotherm of the active
// equation, from the delta derivatives of alpha_r:
//   S1 = delta dalpha_r/ddelta, S2 = delta^2 d2alpha_r/ddelta2,
//   S3 = delta^3 d3alpha_r/ddelta3,  tau = Tred / T, delta = rho / Dred.
// Units: T in K, rho in mol/L, pressure in kPa (R T rho in J/L).
#pragma once

#include "eos/active_equation.h"

namespace quanel {

// P = (1 + S1) T rho R  [kPa].
double Pressure(ActiveEquation& state, double temperature, double density);

// dP/drho at constant T = (2 S1 + S2 + 1) T R  [kPa L/mol].
double PressureDensityDerivative(ActiveEquation& state, double temperature, double density);

// d2P/drho2 at constant T = (4 S2 + 2 S1 + S3) R T / rho  [kPa L^2/mol^2]; at
// rho <= 1e-8 mol/L its zero-density limit 2 B T R instead.
double PressureSecondDensityDerivative(ActiveEquation& state, double temperature, double density);

// Second virial coefficient B(T) = S1 / rho0 at the probe density
// rho0 = 1e-8 mol/L  [L/mol].
double SecondVirialCoefficient(ActiveEquation& state, double temperature);

struct PressureDerivatives {
    double pressure;   // kPa
    double slope;      // dP/drho, kPa L/mol
    double curvature;  // d2P/drho2, kPa L^2/mol^2
};

// Pressure, PressureDensityDerivative and PressureSecondDensityDerivative at
// one state, from one pass over the terms: the same bits as calling the three
// in that order.
PressureDerivatives PressureWithDensityDerivatives(ActiveEquation& state, double temperature, double density);

struct PressureRounding {
    double pressure;  // kPa, the bits of Pressure
    double bound;     // kPa, a bound on the rounding error of `pressure`
};

// Pressure with a bound on its rounding error: rho R T times the bound on
// S1 (ResidualDeltaSumRounding, eos/residual_helmholtz.h), plus the three
// roundings of (1 + S1) T rho R, at most 4 u |P|, taken as 8 u |P|.
// Costs a pass over the terms beside the pressure's own.
PressureRounding PressureWithRoundingBound(ActiveEquation& state, double temperature, double density);

}  // namespace quanel
