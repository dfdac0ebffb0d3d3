// SPDX-License-Identifier: MIT
// The root of P(rho) = pressure on a segment of an isotherm where P rises
// with density, by Newton steps safeguarded with bisection.
#pragma once

#include <cstdint>

#include "eos/active_equation.h"
#include "eos/pressure.h"

namespace quanel {

struct RisingRoot {
    double density;  // mol/L
    bool found;      // false when the evaluation limit was reached first
};

// The bracket lo < hi (mol/L) has P(lo) <= pressure <= P(hi), P rising on it;
// the iteration starts at `first`, whose evaluation is already at hand.
// Closes to about 1e-13 relative in density, or gives up after
// `evaluationLimit` further evaluations; adds them to `evaluations`.
RisingRoot FindRisingRoot(ActiveEquation& state, double temperature, double pressure, double lo, double hi,
                          double first, PressureDerivatives atFirst, int evaluationLimit, std::int32_t& evaluations);

}  // namespace quanel
