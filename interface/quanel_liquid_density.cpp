// SPDX-License-Identifier: MIT
// The library's one exported function.
#include <atomic>

#include "quanel.h"

#include "eos/active_equation.h"
#include "interface/density_call.h"
#include "interface/fp_environment.h"

namespace {

// The selected catalogue entry is the only value that outlives a call; it is shared by
// all threads, and a fluid code above 5 reuses the last selection any thread
// made.  The working state is rebuilt from it on every call and belongs to the
// calling thread, so concurrent calls never disturb each other.
std::atomic<const quanel::CatalogueEntry*> gSelection{nullptr};
thread_local quanel::ActiveEquation gWorkingState{};

}  // namespace

extern "C" QUANEL_API double QUANEL_CALL QuanelLiquidDensity(double temperature, double pressure,
                                                             uint32_t fluidCode, uint32_t variantFlag) {
    quanel::SavedFpEnvironment callerEnvironment;
    quanel::EnterLibraryFpEnvironment(callerEnvironment);
    quanel::FpBarrier(temperature);
    quanel::FpBarrier(pressure);
    const quanel::CatalogueEntry* selection = gSelection.load(std::memory_order_acquire);
    const quanel::CatalogueEntry* const before = selection;
    double density =
        quanel::LiquidDensityCall(selection, gWorkingState, temperature, pressure, fluidCode, variantFlag).density;
    if (selection != before) gSelection.store(selection, std::memory_order_release);
    quanel::FpBarrier(density);
    quanel::LeaveLibraryFpEnvironment(callerEnvironment);
    return density;
}
