// SPDX-License-Identifier: MIT
// A state on a chosen branch of the isotherm: the liquid branch (the classic
// call's root), the vapour branch (solver/vapour_density.h) or the stable
// phase, with its status, phase, the saturation pressure at T and the
// spinodal pressure of the branch whose root it is.
#pragma once

#include <cstdint>

#include "eos/residual_helmholtz.h"
#include "fluids/catalogue_entry.h"
#include "interface/state_workspace.h"
#include "solver/state_outcome.h"

namespace quanel {

// The branches (the QUANEL_BRANCH_ codes).
enum class StateBranch : std::int32_t {
    kLiquid = 0,  // the root of QuanelLiquidDensity
    kVapour = 1,  // below the own Tc the root on the branch continuous with the dilute gas
    kStable = 2,  // the stable phase
};

// The state at (temperature, pressure) on `branch` (a StateBranch value):
//  - liquid: the density of QuanelLiquidDensity; below the equation's own
//    critical temperature but at or above the stored one its phase names
//    the root against the own saturation pressure (below the own critical
//    density the vapour or metastable vapour, with the vapour spinodal;
//    above it the liquid or metastable liquid); elsewhere the liquid
//    state's (interface/density_call.h);
//  - vapour: below the own critical temperature the root on the vapour
//    branch up to its spinodal pressure, kNoVapourRoot above it, kNoRoot at
//    P < 0, phase vapour at P <= Psat and metastable vapour above; at and
//    above it the liquid branch's state (the isotherm's one root);
//  - stable: below the own critical temperature the liquid branch's state at
//    P >= Psat (the own saturation pressure), the vapour branch's below, the
//    bits of either (between the stored and the own critical temperature the
//    root of the own liquid branch where the classic root is the gas-like
//    one); at and above it the one root.  Below the minimum temperature,
//    with no saturation pressure, the liquid branch's.
// The saturation pressure is the own curve's at T below the own critical
// temperature.  A branch other than 0 to 2 is kInvalidInput; no entry
// kUnknownFluid.  Allocates nothing, throws nothing; `workspace` is the
// calling thread's.
StateOutcome StateOnBranch(const CatalogueEntry* entry, StateWorkspace& workspace, double temperature,
                           double pressure, std::int32_t branch);

// The pairs at a state's density read right after its solve, before the
// classification moves the engine (SolvedDensitySums with t2,
// eos/derived_properties.h); held only where the state is the liquid
// branch's root of the classic call.
struct SolvedSums {
    PropertySums sums;
    bool held;
};

// The same, with `solved` receiving those pairs where they are held.
StateOutcome StateOnBranch(const CatalogueEntry* entry, StateWorkspace& workspace, double temperature,
                           double pressure, std::int32_t branch, SolvedSums& solved);

}  // namespace quanel
