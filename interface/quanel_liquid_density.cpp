// The library's one exported function.
#include "quanel.h"

#include "eos/active_equation.h"
#include "interface/entry.h"

namespace {

// The selected record is the only value that outlives a call; the working
// state is rebuilt from it on every call.
const quanel::FluidEquation* gSelection = nullptr;
quanel::ActiveEquation gWorkingState{};

}  // namespace

extern "C" QUANEL_API double QUANEL_CALL QuanelLiquidDensity(double temperature, double pressure,
                                                             uint32_t fluidCode, uint32_t variantFlag) {
    return quanel::LiquidDensityCall(gSelection, gWorkingState, temperature, pressure, fluidCode, variantFlag)
        .density;
}
