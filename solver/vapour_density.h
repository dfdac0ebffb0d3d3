// SPDX-License-Identifier: MIT
// The root on the vapour branch of an isotherm: the segment continuous with
// the dilute gas, on which P rises from 0 up to the vapour spinodal (the
// first dP/drho = 0 walking up in density, the highest pressure the branch
// reaches).  It holds the stable vapour at P <= Psat and the metastable
// vapour between Psat and the vapour spinodal pressure; above that the
// branch has no root.
#pragma once

#include <cstdint>

#include "eos/active_equation.h"
#include "solver/liquid_density.h"
#include "solver/solver_work.h"

namespace quanel {

enum class VapourOutcome {
    kRoot,              // density is the root on the vapour branch (0 for |P| < 1e-16 kPa)
    kAboveSpinodal,     // P above the vapour spinodal pressure: no root on the branch
    kNegativePressure,  // P < 0: the branch, rising from 0, has no root
    kNotConverged,      // the iteration or the walk gave up, or its result is no root
};

struct VapourRoot {
    double density;           // mol/L; NaN unless kRoot
    double spinodalPressure;  // kPa: the vapour spinodal at T; NaN where it is not known
    VapourOutcome outcome;
};

// Whether the isotherm at T has a vapour branch of its own, apart from the
// liquid one: T below the equation's own critical temperature (the compiled
// curves' where the record has them, else the stored one).
bool HasVapourBranch(const ActiveEquation& state, double temperature);

// temperature [K] finite, above 0 and with HasVapourBranch; pressure [kPa]
// finite.  In the compiled curves' range the vapour spinodal comes from
// them: a pressure clearly above it is decided at once, and the root is
// bracketed between 0 and the curve's spinodal density, where P rises.
// Below the curves' range (or without curves) a walk up in density from the
// dilute gas (half the ideal-gas density of P, or less) finds the spinodal
// first (at most 61 evaluations); where dP/drho is not above 0 at its start,
// P lies above the spinodal pressure, which is then not known (NaN).  The root:
// Newton steps on P(rho) with bisection inside the bracket, at most 60
// evaluations, started from the ideal gas (or, within 1 % of the spinodal
// pressure, from the quadratic model of P about the spinodal); then held to
// the root check (solver/root_check.h).  `work`, when given, has the
// evaluations added to vapourIterations and branchEvaluations (the walk).
VapourRoot SolveVapourRoot(ActiveEquation& state, double temperature, double pressure, SolverWork* work = nullptr);

// Where the equation's own isotherm has no vapour branch of its own while
// the stored critical temperature lies above T (the band between them), P
// rises over every density: the root on (0, maximum density], bracketed as
// on the vapour branch (at most 61 evaluations, added to
// work->branchEvaluations), held to the root check.  kNotConverged where P
// is not above 0 or not below the pressure at the maximum density.
VapourRoot RootOnRisingIsotherm(ActiveEquation& state, double temperature, double pressure, SolverWork* work);

}  // namespace quanel
