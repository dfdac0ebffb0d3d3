// SPDX-License-Identifier: MIT
// The saturation state of the active equation at a temperature: the pressure
// and the two densities at which liquid and vapour have equal pressure and
// equal Gibbs energy.
#pragma once

#include <cstdint>

#include "eos/active_equation.h"

namespace quanel {

struct SaturationState {
    double pressure;       // kPa (the vapour side's, which keeps its digits at low T)
    double liquidDensity;  // mol/L
    double vapourDensity;  // mol/L
    bool converged;        // false: the values are NaN
};

// temperature [K], below Tc.  The two spinodals bound the pressure (the
// liquid one by FindLiquidSpinodal, the vapour one by a walk up from the
// dilute gas); Newton steps in ln(P), kept within that bracket, drive the
// difference of the Gibbs energies of the two roots at P to zero, each root
// found on its own rising segment.  Converged to about 1e-14 in ln(P): the
// two pressures agree to about 1e-12 (the liquid's to its rounding floor
// 1e-12 rho R T at low temperatures) and the Gibbs energies to about 1e-12 R T.
//
// The iterative oracle of the compiled curves (eos/compiled_curves.h), which
// answer every saturation state of the libraries.  Solved from the minimum
// temperature up to near the stored Tc; how near, measured at 2,001
// temperatures per record spaced by a constant ratio from 1e-3 Tc to
// 1e-13 Tc below Tc and at the 64 doubles below it: the oxygen reference, the
// GERG-2004 oxygen and argon and the nitrous oxide equations up to the last
// double below Tc; the other GERG-2004 equations and the nitrogen and argon
// reference equations to within 3.3e-6 Tc; the hydrogen reference equation
// (whose own critical point lies just below the stored one) to within
// 2.6e-5 Tc; the carbon dioxide reference equation, whose liquid spinodal
// jumps at 303.8985 K, from 7.6e-4 Tc below Tc on at scattered temperatures
// only.  Closer to Tc it gives converged = false, never values that miss
// the conditions.  Costs about as much
// as 70 evaluations of P with its density derivatives (some 8 times a liquid
// density call); allocates nothing.
SaturationState FindSaturation(ActiveEquation& state, double temperature);

}  // namespace quanel
