// SPDX-License-Identifier: MIT
#include "cli/saturation_table.h"

#include "cli/number_text.h"

namespace quanel::cli {

QuanelSaturationState ComputeSaturation(double temperature, std::uint32_t fluidCode, std::uint32_t variantFlag) {
    QuanelSaturationState state{};
    QuanelSaturation(temperature, fluidCode, variantFlag, &state);
    return state;
}

std::string SaturationRow(double temperature, const QuanelSaturationState& state) {
    const bool found = state.status == QUANEL_STATUS_OK;
    std::string row = ShortestText(temperature);
    for (double value : {state.pressure, state.liquidDensity, state.vapourDensity}) {
        row += ',';
        if (found) row += DensityText(value);
    }
    row.append(",").append(QuanelStatusText(state.status)).append("\n");
    return row;
}

}  // namespace quanel::cli
