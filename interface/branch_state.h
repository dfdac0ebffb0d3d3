// SPDX-License-Identifier: MIT
// A state on a chosen branch of the isotherm: the liquid branch (the classic
// call's root), the vapour branch (solver/vapour_density.h) or the stable
// phase, with its status, phase, the saturation pressure at T and the
// spinodal pressure of the branch whose root it is.
#pragma once

#include <cstdint>

#include "fluids/fluid_equation.h"
#include "interface/liquid_state.h"

namespace quanel {

struct BranchState {
    double density;             // mol/L; NaN where there is none
    double saturationPressure;  // kPa at T (the equation's own curve); NaN where there is none
    double spinodalPressure;    // kPa: the liquid spinodal for a liquid-branch root (or no liquid root), the
                                // vapour spinodal for a vapour-branch root (or status 7); NaN where none
    std::int32_t status;        // QUANEL_STATUS_...
    std::int32_t phase;         // QUANEL_PHASE_...
    std::int32_t inRange;       // 1 inside the record's stated range
};

// The state at (temperature, pressure) on `branch` (QUANEL_BRANCH_...):
//  - liquid: the density of QuanelLiquidDensity; its phase, below the
//    equation's own critical temperature, names the root against the own
//    saturation pressure: where the own critical temperature lies above the
//    stored one, a root below the own critical density there is the vapour
//    (or metastable vapour);
//  - vapour: below the own critical temperature the root on the vapour
//    branch up to its spinodal pressure, QUANEL_STATUS_NO_VAPOUR_ROOT above
//    it, QUANEL_STATUS_NO_ROOT at P < 0; at and above it the liquid branch's
//    answer (the isotherm's one root);
//  - stable: below the own critical temperature the liquid branch's root at
//    P >= Psat (the own saturation pressure), the vapour branch's below, the
//    bits of either; at and above it the one root.
// Between the own and the stored critical temperature, where the own
// isotherm has no saturation state, every branch gives its one root, named
// supercritical (gas-like below the own critical density).
// A branch other than 0 to 2 is QUANEL_STATUS_INVALID_INPUT; a null
// equation QUANEL_STATUS_UNKNOWN_FLUID.  Allocates nothing, throws nothing.
BranchState StateOnBranch(const FluidEquation* equation, StateWorkspace& workspace, double temperature,
                          double pressure, std::int32_t branch);

}  // namespace quanel
