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

// Evaluations that the liquid branch may cost after the iteration: the
// spinodal and the root together.
inline constexpr int kBranchEvaluationLimit = 60;

// Where dP/drho at a root, as its model from the last evaluation tells, is
// below this times R T, the rounding of the model and of the evaluation may
// hide a negative slope: the root may lie just past the spinodal, on the
// unstable side, and dP/drho is evaluated there.
inline constexpr double kNearlyFlat = 1e-6;

// dP/drho at or above this times R T is above 0 whatever the rounding of its
// evaluation (by either sum of the pairs, the pressure's or the
// properties'): the stable side of the spinodal, as an answer gives it.
inline constexpr double kClearlyRising = 1e-9;

// temperature [K] below Tc, pressure [kPa].  The root on the stable side of
// the spinodal, dP/drho >= 0 there (StableBranchRootAbove).  At most 60
// evaluations of P with its density derivatives, spinodal included; counts
// them into work->branchEvaluations when work is given.
BranchRoot FindLiquidBranchRoot(ActiveEquation& state, double temperature, double pressure, SolverWork* work);

// The same above a liquid spinodal already found at this temperature, in at
// most `evaluationLimit` evaluations.
BranchRoot BranchRootAbove(ActiveEquation& state, double temperature, double pressure, const LiquidSpinodal& spinodal,
                           int evaluationLimit, SolverWork* work);

// The root of the density solver on the branch above that spinodal: as
// BranchRootAbove, and where that finds none because the pressure lies below
// the spinodal's by no more than a root may miss its pressure
// (solver/root_check.h, clause 1), the spinodal density.  A root within
// about kNearlyFlat R T / d2P/drho2 of the spinodal density is evaluated, and
// where dP/drho is below kClearlyRising R T there (rounding may put it just
// past the spinodal) the nearest density above where it is not is taken, at
// most 8 evaluations up: the answer always lies on the stable side.
BranchRoot StableBranchRootAbove(ActiveEquation& state, double temperature, double pressure,
                                 const LiquidSpinodal& spinodal, int evaluationLimit, SolverWork* work);

}  // namespace quanel
