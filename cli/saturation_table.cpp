// SPDX-License-Identifier: MIT
#include "cli/saturation_table.h"

#include <cmath>

#include "cli/number_text.h"

namespace quanel::cli {
namespace {

// Asks the extended library for saturation states and turns them into a CSV row or a one-line
// reason why there is none. The two Compute functions return the state the library fills in, and
// its status field steers what follows. SaturationRow leaves pressure and densities blank unless
// that status is OK, while the NoSaturationAt functions look for a violated limit only under the
// no-saturation status and otherwise return the bare status word. Nothing is kept between calls.
std::string NoSaturation(const char* why, const std::string& value) {
    return std::string(QuanelStatusText(QUANEL_STATUS_NO_SATURATION)) + ": " + why + ", " + value;
}

}  // namespace

QuanelSaturationState ComputeSaturation(double temperature, std::uint32_t fluidCode, std::uint32_t variantFlag) {
    // The state starts zeroed, and the call's outcome is read from state.status by the functions
    // below.
    QuanelSaturationState state{};
    QuanelSaturation(temperature, fluidCode, variantFlag, &state);
    return state;
}

QuanelSaturationState ComputeSaturationTemperature(double pressure, std::uint32_t fluidCode,
                                                   std::uint32_t variantFlag, double& temperature) {
    QuanelSaturationState state{};
    QuanelSaturationTemperature(pressure, fluidCode, variantFlag, &temperature, &state);
    return state;
}

std::string SaturationRow(double temperature, const QuanelSaturationState& state, double requestedPressure) {
    const bool found = state.status == QUANEL_STATUS_OK;
    // A NaN temperature becomes an empty field here, so the text "nan" never reaches the CSV.
    std::string row = std::isnan(temperature) ? std::string() : ShortestText(temperature);
    row += ',';
    // NaN in requestedPressure means that no pressure was asked for, and the state's own pressure
    // is then written.
    if (found) row += std::isnan(requestedPressure) ? DensityText(state.pressure) : ShortestText(requestedPressure);
    // The commas are added whether or not a state was found, which keeps the five columns aligned:
    // without a state at 300 K the row is "300,,,," and the status word.
    for (double value : {state.liquidDensity, state.vapourDensity}) {
        row += ',';
        if (found) row += DensityText(value);
    }
    row.append(",").append(QuanelStatusText(state.status)).append("\n");
    return row;
}

std::string NoSaturationAtTemperature(double temperature, const QuanelSaturationState& state,
                                      const QuanelEquationInfo& equation) {
    if (state.status != QUANEL_STATUS_NO_SATURATION) return QuanelStatusText(state.status);
    // With this status a temperature that is not below the minimum is taken to be above the
    // critical one; no third reason exists.
    if (temperature < equation.minTemperature) {
        return NoSaturation("below the minimum temperature", TemperatureLimitText(equation.minTemperature, temperature) + " K");
    }
    return NoSaturation("above the equation's critical temperature", TemperatureLimitText(equation.ownCriticalTemperature, temperature) + " K");
}

std::string NoSaturationAtPressure(double pressure, const QuanelSaturationState& state,
                                   const QuanelEquationInfo& equation) {
    if (state.status != QUANEL_STATUS_NO_SATURATION) return QuanelStatusText(state.status);
    if (pressure > equation.ownCriticalPressure) {
        return NoSaturation("above the equation's critical pressure", PressureLimitText(equation.ownCriticalPressure, pressure) + " kPa");
    }
    // The equation info used here supplies the lowest temperature but the matching pressure has to
    // be solved for, so this branch makes one more library call.
    const QuanelSaturationState lowest =
        ComputeSaturation(equation.minTemperature, static_cast<std::uint32_t>(equation.fluidCode),
                          static_cast<std::uint32_t>(equation.variantFlag));
    return NoSaturation("below the saturation pressure at the minimum temperature",
                        PressureLimitText(lowest.pressure, pressure) + " kPa at " + ShortestText(equation.minTemperature) + " K");
}

}  // namespace quanel::cli
