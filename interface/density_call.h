// SPDX-License-Identifier: MIT
// One call of the library: selection, input check, activation and solution;
// for the extended library the result classified into a state.
#pragma once

#include <cstdint>

#include "eos/active_equation.h"
#include "fluids/catalogue_entry.h"
#include "interface/state_workspace.h"
#include "solver/solver_work.h"
#include "solver/state_outcome.h"

namespace quanel {

// Makes the entry's record the active equation of `state`, with the
// record's prebuilt term plan and compiled curves.
void ActivateEntry(ActiveEquation& state, const CatalogueEntry& entry);

// The exported function's work on a given selection and working state.
// `selection` is updated for fluid codes 0 to 5 (low byte) and kept otherwise;
// only the low byte of the variant flag is read.  The status is kUnknownFluid
// for a fluid code above 5 before any record was selected, kInvalidInput for
// a temperature not finite and above 0 or a pressure not finite, else the
// solve's verdict: kOk, kNoLiquidRoot (the liquid side found no root below
// Tc, or ran away), kNotConverged (the vapour side used up its iterations)
// or kNoRoot (the solver's density is no root of the equation,
// solver/root_check.h).  `work`, when given, receives the solver's work
// (zero when it did not run).
DensityResult LiquidDensityCall(const CatalogueEntry*& selection, ActiveEquation& state, double temperature,
                                double pressure, std::uint32_t fluidCode, std::uint32_t variantFlag,
                                SolverWork* work = nullptr);

// The same work on an entry already selected: input check, activation and
// solution (kUnknownFluid never).
DensityResult LiquidDensityOfEntry(const CatalogueEntry& entry, ActiveEquation& state, double temperature,
                                   double pressure, SolverWork* work = nullptr);

// The density alone, as the classic call gives it (NaN without an entry).
double LiquidDensityOf(const CatalogueEntry* entry, ActiveEquation& state, double temperature, double pressure);

// The state at (temperature, pressure) of the entry's record (kUnknownFluid
// without one): the call's result classified (solver/state_classification.h);
// its density has the bits of the classic call.  `workspace` is the calling
// thread's.
StateOutcome LiquidStateOf(const CatalogueEntry* entry, StateWorkspace& workspace, double temperature,
                           double pressure);

// Its two halves, for a caller that reads the engine at the solved density
// before the classification (which may evaluate the isotherm elsewhere)
// moves it: the call's result on the entry's record (kUnknownFluid without
// an entry), and the state that result makes.  LiquidStateOf is
// ClassifiedStateOf(..., SolvedStateDensity(...)).
DensityResult SolvedStateDensity(const CatalogueEntry* entry, StateWorkspace& workspace, double temperature,
                                 double pressure);
StateOutcome ClassifiedStateOf(const CatalogueEntry* entry, StateWorkspace& workspace, double temperature,
                               double pressure, const DensityResult& call);

}  // namespace quanel
