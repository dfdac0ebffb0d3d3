#include "cli/density_table.h"

#include "cli/number_text.h"
#include "eos/active_equation.h"

namespace quanel::cli {

std::string_view StatusWord(CallOutcome outcome) {
    switch (outcome) {
        case CallOutcome::kOk:
            return "ok";
        case CallOutcome::kInvalidInput:
            return "invalid input";
        case CallOutcome::kNoLiquidRoot:
            return "no liquid root";
        case CallOutcome::kVapourNotConverged:
            return "vapour iteration did not converge";
        case CallOutcome::kNoEquation:
            break;
    }
    // The tool always names a fluid, so an equation is always selected.
    return "no equation selected";
}

CallResult ComputeDensity(double temperature, double pressure, std::uint32_t fluidCode, std::uint32_t variantFlag) {
    static ActiveEquation state{};
    const FluidEquation* selection = nullptr;
    return LiquidDensityCall(selection, state, temperature, pressure, fluidCode, variantFlag);
}

std::string TableRow(std::string_view temperature, std::string_view pressure, std::string_view fluid,
                     std::string_view variant, const CallResult& result) {
    std::string row;
    row.reserve(96);
    row.append(temperature).append(",").append(pressure).append(",").append(fluid).append(",").append(variant);
    row.append(",");
    if (result.outcome == CallOutcome::kOk) row.append(DensityText(result.density));
    row.append(",").append(StatusWord(result.outcome)).append("\n");
    return row;
}

}  // namespace quanel::cli
