// SPDX-License-Identifier: MIT
// The liquid-root call's decision that a state has no density, without
// iterating: below the record's stored critical temperature, inside the
// temperature range of its compiled curves, a pressure clearly below the
// compiled liquid spinodal pressure (eos/compiled_curves.h) has no root on
// the liquid branch, which ends at the spinodal.
#pragma once

#include "eos/active_equation.h"

namespace quanel {

// True where Tmin <= T < Tc (stored) and P lies below the compiled liquid
// spinodal pressure by more than the curve's error can explain; false for
// a record without compiled curves.  Cheap where P is above the highest
// spinodal pressure of the curve's piece that holds T.
bool ClearlyNoLiquidRoot(const ActiveEquation& state, double temperature, double pressure);

}  // namespace quanel
