// SPDX-License-Identifier: MIT
#include "interface/density_call.h"

#include <cmath>
#include <limits>

#include "interface/selection.h"
#include "solver/liquid_density.h"
#include "solver/root_check.h"
#include "solver/state_classification.h"

namespace quanel {

namespace {

// A constant, so that returning it raises no floating-point exception.
constexpr double kNoResult = std::numeric_limits<double>::quiet_NaN();

}  // namespace

void ActivateEntry(ActiveEquation& state, const CatalogueEntry& entry) {
    std::int32_t status = 0;
    ActivateEquation(state, *entry.record, status, entry.plan, entry.curves);
}

DensityResult LiquidDensityCall(const CatalogueEntry*& selection, ActiveEquation& state, double temperature,
                                double pressure, std::uint32_t fluidCode, std::uint32_t variantFlag,
                                SolverWork* work) {
    if (work != nullptr) *work = {};
    // The choice outlives the call: after fluid code 2, a call with code 9 finds no entry and
    // solves with the record that code 2 selected.
    if (const CatalogueEntry* chosen = SelectEntry(fluidCode, variantFlag)) selection = chosen;
    if (selection == nullptr) return {kNoResult, StateStatus::kUnknownFluid};
    return LiquidDensityOfEntry(*selection, state, temperature, pressure, work);
}

DensityResult LiquidDensityOfEntry(const CatalogueEntry& entry, ActiveEquation& state, double temperature,
                                   double pressure, SolverWork* work) {
    // Cleared here as well for direct callers, so a refused input leaves zero work rather than the
    // counts of an earlier solve.
    if (work != nullptr) *work = {};
    if (!(std::isfinite(temperature) && temperature > 0.0) || !std::isfinite(pressure)) {
        return {kNoResult, StateStatus::kInvalidInput};
    }

    ActivateEntry(state, entry);
    double density = 0.0;
    StateStatus status = StateStatus::kOk;
    LastIterate last;
    SolveLiquidDensity(state, temperature, pressure, kLiquidRoot, 0, density, status, work, &last);
    switch (status) {
        case StateStatus::kOk:
            // The solver's kOk is not enough: the density must also pass the root check, which
            // takes the last iterate recorded by the solve. A density that fails is withheld as
            // NaN.
            if (!IsRootOfEquation(state, temperature, pressure, density, last)) {
                return {kNoResult, StateStatus::kNoRoot};
            }
            return {density, StateStatus::kOk};
        case StateStatus::kNotConverged:
            return {kNoResult, StateStatus::kNotConverged};
        // Every solver status other than kOk and kNotConverged is reported as kNoLiquidRoot.
        default:
            return {kNoResult, StateStatus::kNoLiquidRoot};
    }
}

// The status is dropped, so a failure shows only as NaN; each failing path of LiquidDensityOfEntry
// returns that value.
double LiquidDensityOf(const CatalogueEntry* entry, ActiveEquation& state, double temperature, double pressure) {
    if (entry == nullptr) return kNoResult;
    return LiquidDensityOfEntry(*entry, state, temperature, pressure).density;
}

// Leaves the entry's equation active in the workspace's engine when the input is accepted, which
// ClassifiedStateOf then relies on.
DensityResult SolvedStateDensity(const CatalogueEntry* entry, StateWorkspace& workspace, double temperature,
                                 double pressure) {
    if (entry == nullptr) return {kNoResult, StateStatus::kUnknownFluid};
    return LiquidDensityOfEntry(*entry, workspace.engine, temperature, pressure);
}

StateOutcome ClassifiedStateOf(const CatalogueEntry* entry, StateWorkspace& workspace, double temperature,
                               double pressure, const DensityResult& call) {
    StateOutcome out{kNoResult, kNoResult, kNoResult, StateStatus::kUnknownFluid, StatePhase::kNone, false};
    if (entry == nullptr) return out;
    // Refused input returned before ActivateEntry ran, so the engine may still hold another record
    // and must not be classified. Other failures do go on to ClassifyState.
    if (call.status == StateStatus::kInvalidInput) {
        out.status = StateStatus::kInvalidInput;
        return out;
    }
    return ClassifyState(*entry->record, workspace.engine, workspace.memo, temperature, pressure, call);
}

// The solve is an argument of the outer call, so it has finished, with the engine activated,
// before classification begins.
StateOutcome LiquidStateOf(const CatalogueEntry* entry, StateWorkspace& workspace, double temperature,
                           double pressure) {
    return ClassifiedStateOf(entry, workspace, temperature, pressure,
                             SolvedStateDensity(entry, workspace, temperature, pressure));
}

}  // namespace quanel
