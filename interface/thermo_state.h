// SPDX-License-Identifier: MIT
// The whole state of a fluid at (T, P) on a branch of its isotherm: the
// state of the branch (interface/branch_state.h), the residual and
// ideal-gas parts together at its density (eos/thermo_properties.h) and the
// stated uncertainty; and the two saturated phases at a temperature.
#pragma once

#include <cstdint>

#include "eos/thermo_properties.h"
#include "fluids/catalogue_entry.h"
#include "fluids/stated_uncertainty.h"
#include "interface/state_workspace.h"
#include "solver/state_outcome.h"

namespace quanel {

// A state on a branch with its whole state; the properties and the
// uncertainty are those of its density where the state has one (status
// kOk), not set otherwise.
struct ThermoOutcome {
    StateOutcome state;
    ThermoProperties properties;
    StatedUncertainty uncertainty;
    std::int32_t branch;  // the branch asked for
};

// The whole state at (temperature, pressure) on `branch` (QUANEL_BRANCH_...:
// kInvalidInput for a branch other than 0 to 2, after the entry, which is
// checked first); `workspace` is the calling thread's.  Allocates nothing,
// throws nothing.
ThermoOutcome ThermoStateOf(const CatalogueEntry* entry, StateWorkspace& workspace, double temperature,
                            double pressure, std::int32_t branch);

// The saturated liquid (branch 0, phase liquid, the liquid spinodal at T)
// and vapour (branch 1, phase vapour, the vapour spinodal) at `temperature`,
// at the pressure and densities of SaturationOf; returns the saturation
// state's status, which both phases carry.
StateStatus SaturationThermoOf(const CatalogueEntry* entry, StateWorkspace& workspace, double temperature,
                               ThermoOutcome& liquid, ThermoOutcome& vapour);

}  // namespace quanel
