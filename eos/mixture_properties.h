// SPDX-License-Identifier: MIT
// Pressure and fugacity coefficients of a mixture at (T, rho, x) from the
// residual Helmholtz energy (eos/mixture_helmholtz.h), with
//   q_i = v_r,i / v_r - 1 = n (d delta/dn_i) / delta,
//   r_i = T_r,i / T_r - 2 = n (d tau/dn_i) / tau        (v_r,i = dv_r/dx_i ...),
//   G_i = n (d alpha_r/dn_i)_{T,V} = delta a_d q_i + tau a_t r_i + a_xi - sum_k x_k a_xk,
//   ln phi_i = alpha_r + G_i - ln Z,   Z = 1 + delta a_d.
// Units: T in K, rho in mol/L, P in kPa, R in J/(mol K).
#pragma once

#include "eos/mixture_helmholtz.h"

namespace quanel {

struct MixturePressure {
    double pressure;   // kPa
    double slope;      // dP/drho at constant T and x, kPa L/mol
    double curvature;  // d2P/drho2, kPa L^2/mol^2
};

// P = rho R T (1 + S1), dP/drho = R T (1 + 2 S1 + S2),
// d2P/drho2 = R T / rho (2 S1 + 4 S2 + S3), S_k = delta^k d^k alpha_r/ddelta^k,
// for the composition x (kMixtureComponents mole fractions summing to 1).
MixturePressure MixturePressureWithDensityDerivatives(MixtureEquation& state, double temperature, double density,
                                                      const double* x);

// P and dP/drho alone (the curvature field zero): the pass a Newton step needs.
MixturePressure MixturePressureWithSlope(MixtureEquation& state, double temperature, double density,
                                         const double* x);

// The fugacity coefficients and what a bubble or dew point iteration and a
// stability test need of them, at (T, rho, x).
struct MixtureFugacity {
    double pressure;         // kPa
    double compressibility;  // Z = P / (rho R T)
    double lnPhi[kMixtureComponents];
    double lnPhiTemperature[kMixtureComponents];  // d ln phi_i/dT at constant P and n, 1/K
    double lnPhiPressure[kMixtureComponents];     // d ln phi_i/dP at constant T and n, 1/kPa
    // n d ln phi_i/dn_j at constant T, P and the other mole numbers
    // (symmetric; sum_i x_i of each column is 0).
    double lnPhiMoles[kMixtureComponents][kMixtureComponents];
    double partialVolume[kMixtureComponents];  // L/mol
};

// Every component's, also those with x_i = 0 (their ln phi at infinite
// dilution).
void MixtureFugacityAt(MixtureEquation& state, double temperature, double density, const double* x,
                       MixtureFugacity& out);

// The pressure, Z and ln phi alone (the other fields left as they are), with
// the bits of MixtureFugacityAt: what a substitution step needs.  The
// derivatives of the same state cost a MixtureFugacityAt after it, which
// finds the conditions held but for the reducing functions' second
// derivatives.
void MixtureLnPhiAt(MixtureEquation& state, double temperature, double density, const double* x,
                    MixtureFugacity& out);

}  // namespace quanel
