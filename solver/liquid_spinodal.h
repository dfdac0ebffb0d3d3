// The liquid spinodal of an isotherm: where the liquid branch, followed down
// in density from the dense side, first reaches dP/drho = 0.  Its pressure is
// the lowest pressure at which the branch has a root.
#pragma once

#include <cstdint>

#include "eos/active_equation.h"

namespace quanel {

struct LiquidSpinodal {
    double density;   // mol/L; NaN where there is none
    double pressure;  // kPa; NaN where there is none
    bool found;       // false at or above Tc, or where the branch has no spinodal
};

// temperature [K], below the critical temperature of the active equation.
LiquidSpinodal FindLiquidSpinodal(ActiveEquation& state, double temperature);

}  // namespace quanel
