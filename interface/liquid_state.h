// SPDX-License-Identifier: MIT
// A state of the extended library: the classic call's density with its class
// (solver/state_classification.h), in the core's outcome type.
#pragma once

#include "eos/active_equation.h"
#include "fluids/catalogue_entry.h"
#include "interface/state_workspace.h"
#include "solver/state_outcome.h"

namespace quanel {

// The state at (temperature, pressure) of the entry's record (kUnknownFluid
// for none); its density has the bits of the classic call.  `workspace` is
// the calling thread's.
StateOutcome LiquidStateOf(const CatalogueEntry* entry, StateWorkspace& workspace, double temperature,
                           double pressure);

// The density alone, as the classic call gives it.
double LiquidDensityOf(const CatalogueEntry* entry, ActiveEquation& state, double temperature, double pressure);

}  // namespace quanel
