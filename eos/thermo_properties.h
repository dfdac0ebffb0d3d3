// SPDX-License-Identifier: MIT
// The whole state (T, rho, P) of the active equation: the residual part's
// pairs and the ideal-gas part together.
//   tau = Tred / T, delta = rho / Dred; a = alpha_r, d1 = delta a_delta,
//   d2 = delta^2 a_delta_delta, t1 = tau a_tau, t2 = tau^2 a_tau_tau,
//   t1d1 = tau delta a_tau_delta; f0, f1 = tau f0', f2 = tau^2 f0'' of the
//   ideal-gas part alpha0 = ln delta + f0(tau) (eos/ideal_gas.h).
//   heat = 1 + d1 - t1d1, slope = 1 + 2 d1 + d2, tt = f2 + t2.
// Units: T in K, rho in mol/L, P in kPa, R in J/(mol K) (J = kPa L), the
// molar mass M in g/mol.  Enthalpy and entropy are zero for the ideal gas at
// 298.15 K and 101.325 kPa.
#pragma once

#include "eos/active_equation.h"
#include "eos/ideal_gas.h"
#include "fluids/ideal_gas_part.h"

namespace quanel {

struct ThermoProperties {
    double density;                    // mol/L
    double massDensity;                // rho M, kg/m3
    double compressibilityFactor;      // P / (rho R T) with the given P
    double isochoricHeatCapacity;      // cv = -R tt, J/(mol K)
    double isobaricHeatCapacity;       // cp = cv + R heat^2 / slope, J/(mol K)
    double speedOfSound;               // w = sqrt(1000 R T / M (slope - heat^2 / tt)), m/s
    double enthalpy;                   // h = R T (1 + f1 + t1 + d1), J/mol
    double entropy;                    // s = R (f1 + t1 - ln delta - f0 - a), J/(mol K)
    double internalEnergy;             // u = R T (f1 + t1), J/mol
    double gibbsEnergy;                // g = R T (1 + ln delta + f0 + a + d1), J/mol
    double jouleThomsonCoefficient;    // mu = -(d1 + d2 + t1d1) / ((heat^2 - tt slope) R rho), K/kPa
    double isentropicExponent;         // w^2 M rho / P = rho R T (slope - heat^2 / tt) / P, the given P
    double isothermalCompressibility;  // kappa_T = 1 / (rho (dP/drho)_T), 1/kPa
    double thermalExpansion;           // alpha_P = heat / (slope T), 1/K
    double lnFugacityCoefficient;      // a + d1 - ln Z
    double idealGasHeatCapacity;       // cp0 = R (1 - f2), J/(mol K)
};

// The whole state at (temperature, density) of the active equation, with
// `pressure` the state's pressure (the call's, for a solved density) and
// `ideal` the ideal-gas part's terms at this temperature (IdealGasAt with
// tau = Tred / T), which a caller keeps for every state at one temperature.
// One pass over the terms at a new point; after a density solve at the same
// point only the tau pairs (1, 0), (2, 0), (1, 1).  kappa_T, alpha_P, ln phi
// and Z are the bits of PropertiesAt.
//
// Near the critical point (slope -> 0) cp, w and mu are what the equation
// gives there, large and finite: mu is formed without the factor 1 / slope.
// At density 0 (the zero-pressure state) the ideal-gas limits: Z = 1,
// cv = cp0 - R, cp = cp0, w^2 = 1000 R T cp0 / (M cv), h = R T (1 + f1),
// u = R T f1, s = +inf, g = -inf, the isentropic exponent cp0 / cv, kappa_T =
// +inf, alpha_P = 1/T, ln phi = 0; and mu its limit (T dB/dT - B) / cp0, from
// the second virial coefficient at the probe density 1e-8 mol/L as
// SecondVirialCoefficient (eos/pressure.h) has it.  Allocates nothing,
// throws nothing.
ThermoProperties ThermoPropertiesAt(ActiveEquation& state, const IdealGasTemperatureTerms& ideal,
                                    double temperature, double density, double pressure);

// The same from the residual pairs at (temperature, density) where `sums` is
// given (at a density above 0), e.g. those of a solve's last evaluation
// (SolvedDensitySums, eos/derived_properties.h).
ThermoProperties ThermoPropertiesAt(ActiveEquation& state, const IdealGasTemperatureTerms& ideal,
                                    double temperature, double density, double pressure, const PropertySums* sums);

// The same with the ideal-gas part evaluated here (IdealGasAt).
ThermoProperties ThermoPropertiesAt(ActiveEquation& state, const IdealGasPart& part, double temperature,
                                    double density, double pressure);

}  // namespace quanel
