// SPDX-License-Identifier: MIT
// The density uncertainty that an equation's publication states for a state.
#pragma once

#include "fluids/fluid_equation.h"
#include "fluids/uncertainty_box.h"

namespace quanel {

struct StatedUncertainty {
    double uncertainty;     // relative; NaN where no statement holds the state
    double coverageFactor;  // k of that figure; NaN where none is stated or no statement holds
};

// The smallest figure among `boxes` (the record's, from its catalogue entry)
// that hold (T, P): a box
// holds a state on its edges too, whatever its phase, and no state below
// 0 kPa.  A box that leaves out the critical region does not hold a state
// with 0.95 Tc <= T <= 1.10 Tc and 0.5 rhoc <= rho <= 1.5 rhoc (the record's
// stored constants, edges included).  NaN, NaN for a NaN input and for a
// record without statements.
StatedUncertainty StatedUncertaintyAt(const FluidEquation& equation, UncertaintyBoxes boxes, double temperature,
                                      double pressure, double density);

}  // namespace quanel
