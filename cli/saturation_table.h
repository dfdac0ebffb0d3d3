// SPDX-License-Identifier: MIT
// The tool's CSV output of saturation states.
#pragma once

#include <cstdint>
#include <string>

#include "quanel_ext.h"

namespace quanel::cli {

inline constexpr const char* kSaturationHeader =
    "temperature_K,saturation_pressure_kPa,liquid_density_mol_per_L,vapour_density_mol_per_L,status";

// The saturation state of the equation at `temperature` (QuanelSaturation).
QuanelSaturationState ComputeSaturation(double temperature, std::uint32_t fluidCode, std::uint32_t variantFlag);

// One row, ending in '\n': the temperature as the shortest text that reads
// back, the pressure and the two densities with 17 significant digits (empty
// where there is no saturation state) and the status word.
std::string SaturationRow(double temperature, const QuanelSaturationState& state);

}  // namespace quanel::cli
