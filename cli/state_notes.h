// SPDX-License-Identifier: MIT
// What the tool tells a person about one state on stderr: why there is no
// density, or what the density is where it is not that of a stable liquid
// inside the equation's range.
#pragma once

#include <limits>
#include <string>

#include "quanel_ext.h"

namespace quanel::cli {

// One line without '\n' for a state with a density that is not a stable
// liquid in range, e.g. "metastable liquid: the vapour is the stable phase
// below 1785.0 kPa at 250 K" or "outside the equation's range: ..." (both,
// joined by "; ", where both apply); empty for a stable liquid in range.
// The pressures it names are written with the digits that set them apart
// from `pressure`, the state's (kPa).
std::string StateNote(const QuanelState& state, double temperature, const QuanelEquationInfo& equation,
                      double pressure = std::numeric_limits<double>::quiet_NaN());

// One line without '\n' for a state without a density: the status word and
// the reason, e.g. "no liquid root: the liquid branch at 120 K ends at
// 2584.0 kPa, ...".
std::string NoDensityReason(const QuanelState& state, double temperature, const QuanelEquationInfo& equation,
                            double pressure = std::numeric_limits<double>::quiet_NaN());

}  // namespace quanel::cli
