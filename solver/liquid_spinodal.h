// SPDX-License-Identifier: MIT
// The liquid spinodal of an isotherm: where the liquid branch, followed down
// in density from the dense side, first reaches dP/drho = 0.  Its pressure is
// the lowest pressure at which the branch has a root.
#pragma once

#include <cstdint>

#include "eos/active_equation.h"
#include "eos/pressure.h"
#include "solver/slope_zero.h"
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

// The liquid spinodal from the record's compiled curves (eos/compiled_curves.h),
// where they apply: for Tmin <= T < Tc (stored) of a record with curves,
// unless `pressure` lies within 1e-8 (of the larger of the spinodal
// pressure's size and Pc) of the curve's spinodal pressure, where the walk's
// spinodal keeps the bits of the root it brackets; `applies` tells.  Its curvature is evaluated at the curve's density (one
// evaluation, added to work->branchEvaluations when work is given), and its
// pressure is the lower of the curve's and the one evaluated there.  Not found where the
// curves apply but the isotherm has no spinodal (above the equation's own
// critical temperature).
LiquidSpinodal CompiledLiquidSpinodal(ActiveEquation& state, double temperature, double pressure, bool& applies,
                                      SolverWork* work = nullptr);

// The first zero of dP/drho walking down from `from` to `to` (mol/L,
// to < from) on the isotherm, as the spinodal search walks; not found where
// dP/drho stays above 0 down to `to`, where it is not above 0 at `from`, or
// after `evaluationLimit` evaluations.  From a density on the liquid branch
// the zero is the liquid spinodal.  Adds its evaluations to
// work->branchEvaluations when work is given.
// Whether the spinodal search walking down from `from` would step straight
// on to `to` (mol/L) and find dP/drho above 0 there, from their values alone.
// `span` is ln(to / from).
bool NoLiquidSpinodalBetween(double from, const PressureDerivatives& atFrom, double span,
                             const PressureDerivatives& atTo);

// `ends`, when given, holds the values at `from` and `to`.
LiquidSpinodal SpinodalAbove(ActiveEquation& state, double temperature, double from, double to, int evaluationLimit,
                             SolverWork* work, const KnownEnds* ends = nullptr);

}  // namespace quanel
