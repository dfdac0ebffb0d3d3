// SPDX-License-Identifier: MIT
#include "interface/liquid_state.h"

#include <limits>

#include "interface/density_call.h"

namespace quanel {
namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

}  // namespace

double LiquidDensityOf(const CatalogueEntry* entry, ActiveEquation& state, double temperature, double pressure) {
    if (entry == nullptr) return kNone;
    return LiquidDensityOfEntry(*entry, state, temperature, pressure).density;
}

StateOutcome LiquidStateOf(const CatalogueEntry* entry, StateWorkspace& workspace, double temperature,
                           double pressure) {
    StateOutcome out{kNone, kNone, kNone, StateStatus::kUnknownFluid, StatePhase::kNone, false};
    if (entry == nullptr) return out;
    const DensityResult call = LiquidDensityOfEntry(*entry, workspace.engine, temperature, pressure);
    if (call.status == StateStatus::kInvalidInput) {
        out.status = StateStatus::kInvalidInput;
        return out;
    }
    return ClassifyState(*entry->record, workspace.engine, workspace.memo, temperature, pressure, call);
}

}  // namespace quanel
