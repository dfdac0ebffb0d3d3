// SPDX-License-Identifier: MIT
// The root of the pressure equation on the liquid branch of an isotherm below
// Tc: the branch continuous with the dense liquid, from the liquid spinodal up
// to the record's maximum density, on which P rises monotonically with rho.
#pragma once

#include "eos/active_equation.h"
#include "solver/liquid_spinodal.h"
#include "solver/solver_work.h"

namespace quanel {

struct BranchRoot {
    double density;  // mol/L; NaN where there is none
    bool found;      // false: the pressure is below the spinodal's or above the branch's top
};

// temperature [K] below Tc, pressure [kPa].  At most 60 evaluations of P
// with its density derivatives, spinodal included; counts them into
// work->branchEvaluations when work is given.
BranchRoot FindLiquidBranchRoot(ActiveEquation& state, double temperature, double pressure, SolverWork* work);

// Evaluations that the liquid branch may cost after the iteration: the
// spinodal and the root together.
inline constexpr int kBranchEvaluationLimit = 60;

// The same above a liquid spinodal already found at this temperature, in at
// most `evaluationLimit` evaluations.
BranchRoot BranchRootAbove(ActiveEquation& state, double temperature, double pressure, const LiquidSpinodal& spinodal,
                           int evaluationLimit, SolverWork* work);

}  // namespace quanel
