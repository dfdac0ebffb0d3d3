// The liquid spinodal of an isotherm: where the liquid branch, followed down
// in density from the dense side, first reaches dP/drho = 0.  Its pressure is
// the lowest pressure at which the branch has a root.
#pragma once

#include <cstdint>

#include "eos/active_equation.h"
#include "solver/solver_work.h"

namespace quanel {

struct LiquidSpinodal {
    double density;    // mol/L: the last density with dP/drho > 0; NaN where there is none
    double pressure;   // kPa, there; NaN where there is none
    double curvature;  // d2P/drho2 there, kPa L^2/mol^2; NaN where there is none
    bool found;        // false at or above Tc, or where the branch has no spinodal
};

// temperature [K], below the critical temperature of the active equation.
// The walk starts at the record's maximum density (where the branch rises)
// and gives up below half the critical density.  Costs about 10 evaluations
// of P with its density derivatives, at most 60; adds them to
// work->branchEvaluations when work is given.
LiquidSpinodal FindLiquidSpinodal(ActiveEquation& state, double temperature, SolverWork* work = nullptr);

}  // namespace quanel
