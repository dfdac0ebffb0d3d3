// SPDX-License-Identifier: MIT
// The tool's CSV output of states: one row per state with the density, the
// status, the phase and whether the state lies in the equation's range.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "quanel_ext.h"

namespace quanel::cli {

// How a CSV file writes its fields and numbers: ',' with a decimal point, or
// ';' with a decimal point or a decimal comma.
struct CsvDialect {
    char separator = ',';
    char decimalMark = '.';
};

// The header line (without '\n'):
//   temperature_K,pressure_kPa,fluid,variant,density_mol_per_L,status,phase,in_range
std::string TableHeader(CsvDialect dialect);

// The state as QuanelLiquidState gives it; its density has the bits of the
// classic function.
QuanelState ComputeState(double temperature, double pressure, std::uint32_t fluidCode, std::uint32_t variantFlag);

// The status field: the status word, and for "no liquid root" the lowest
// pressure of the liquid branch, "no liquid root below 3374.2 kPa" (written
// with the dialect's decimal mark, so the field holds no separator).
std::string StatusField(const QuanelState& state, char decimalMark);

// One CSV row, ending in '\n': the four given fields, the density with 17
// significant digits (empty where there is none), the status field, the phase
// word (empty where there is none) and "true" or "false".
std::string TableRow(const std::string_view (&fields)[4], const QuanelState& state, CsvDialect dialect);

// The row of an input line that is not a valid state: its fields made
// printable, no density, status "invalid input", no phase, not in range.
std::string InvalidRow(const std::string_view (&fields)[4], CsvDialect dialect);

}  // namespace quanel::cli
