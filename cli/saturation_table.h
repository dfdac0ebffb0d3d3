// SPDX-License-Identifier: MIT
// The tool's CSV output of saturation states, and why there is none.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "quanel_ext.h"

namespace quanel::cli {

inline constexpr const char* kSaturationHeader =
    "temperature_K,saturation_pressure_kPa,liquid_density_mol_per_L,vapour_density_mol_per_L,status";

// The saturation state of the equation at `temperature` (QuanelSaturation).
QuanelSaturationState ComputeSaturation(double temperature, std::uint32_t fluidCode, std::uint32_t variantFlag);

// The saturation temperature at `pressure` (QuanelSaturationTemperature),
// written to `temperature`, with the saturation state there.
QuanelSaturationState ComputeSaturationTemperature(double pressure, std::uint32_t fluidCode,
                                                   std::uint32_t variantFlag, double& temperature);

// One row, ending in '\n': the temperature as the shortest text that reads
// back (empty where it is not a number), the pressure and the two densities
// with 17 significant digits (empty where there is no saturation state) and
// the status word.  At a saturation temperature the pressure is the one asked
// for, `requestedPressure`, as its shortest text (the state's pressure at the
// solved temperature may differ from it in its last bits).
std::string SaturationRow(double temperature, const QuanelSaturationState& state,
                          double requestedPressure = std::numeric_limits<double>::quiet_NaN());

// Why a temperature has no saturation state, one line without '\n': e.g.
// "no saturation state: above the equation's critical temperature,
// 304.1282 K" or "no saturation state: below the minimum temperature,
// 216.592 K"; the status word alone for other statuses.
std::string NoSaturationAtTemperature(double temperature, const QuanelSaturationState& state,
                                      const QuanelEquationInfo& equation);

// Why a pressure has no saturation temperature: "above the equation's
// critical pressure, ..." or "below the saturation pressure at the minimum
// temperature, ...".
std::string NoSaturationAtPressure(double pressure, const QuanelSaturationState& state,
                                   const QuanelEquationInfo& equation);

}  // namespace quanel::cli
