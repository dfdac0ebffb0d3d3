// SPDX-License-Identifier: MIT
// The ideal-gas part of one equation's reduced Helmholtz energy, decoded per
// kind of term into named fields:
//
//   alpha0(tau, delta) = ln delta
//       + factor * (a1 + a2 tau + logTau ln tau
//                   + sum power:          n tau^t
//                   + sum planckEinstein: n ln(1 - exp(-theta tau))
//                   + sum sinh:           n ln sinh(theta tau)
//                   - sum cosh:           n ln cosh(theta tau))
//
// with tau = Tred / T and delta = rho / Dred of the record, every theta
// reduced by Tred (a temperature in K divided by Tred where the publication
// gives one).  `factor` is R*/R for the GERG-2004 equations, whose ideal-gas
// heat capacities were fitted with R* = 8.314510 J/(mol K), and 1 for the
// others.  a1 and a2 are not the published ones but computed for one zero
// point shared by every equation: the ideal gas at 298.15 K and 101.325 kPa
// has h = 0 and s = 0 (fluids/generate/generate_ideal_gas.py).
// Generated per record into fluids/ideal_gas/<record>.h.
#pragma once

#include <array>

namespace quanel {

// n tau^t.
struct IdealGasPowerTerm {
    double n;
    double t;
};

// n ln(1 - exp(-theta tau)) (Planck-Einstein), n ln sinh(theta tau) or
// n ln cosh(theta tau); theta reduced by Tred.
struct IdealGasExponentialTerm {
    double n;
    double theta;
};

inline constexpr int kIdealGasPowerCapacity = 3;
inline constexpr int kIdealGasPlanckEinsteinCapacity = 5;
inline constexpr int kIdealGasHyperbolicCapacity = 2;

struct IdealGasPart {
    double a1;      // computed for the zero point (see above)
    double a2;      // times tau; computed for the zero point
    double logTau;  // times ln tau
    double factor;  // R*/R of the GERG-2004 equations, else 1
    int powerCount;
    std::array<IdealGasPowerTerm, kIdealGasPowerCapacity> power;
    int planckEinsteinCount;
    std::array<IdealGasExponentialTerm, kIdealGasPlanckEinsteinCapacity> planckEinstein;
    int sinhCount;
    std::array<IdealGasExponentialTerm, kIdealGasHyperbolicCapacity> sinh;
    int coshCount;
    std::array<IdealGasExponentialTerm, kIdealGasHyperbolicCapacity> cosh;
    // The publication's own zero point, for comparing with its tables: its h
    // is this library's h plus publishedEnthalpyOffset (J/mol), its s this
    // library's s plus publishedEntropyOffset (J/(mol K)), at every state.
    double publishedEnthalpyOffset;
    double publishedEntropyOffset;
};

// The zero point of enthalpy and entropy: the ideal gas at these.
inline constexpr double kZeroPointTemperature = 298.15;  // K
inline constexpr double kZeroPointPressure = 101.325;    // kPa

}  // namespace quanel
