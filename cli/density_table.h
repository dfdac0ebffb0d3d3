// The tool's CSV output: one row per state with the density and a status word.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "interface/entry.h"

namespace quanel::cli {

inline constexpr std::string_view kTableHeader =
    "temperature_K,pressure_kPa,fluid,variant,density_mol_per_L,status";

// "ok", "invalid input", "no liquid root" or "vapour iteration did not converge".
std::string_view StatusWord(CallOutcome outcome);

// The density of one state through the library's own call, with its outcome.
// Keeps one working state for the process; not for concurrent use.
CallResult ComputeDensity(double temperature, double pressure, std::uint32_t fluidCode, std::uint32_t variantFlag);

// One CSV row: the four given fields, the density with 17 significant digits
// (empty unless the outcome is kOk) and the status word, ending in '\n'.
std::string TableRow(std::string_view temperature, std::string_view pressure, std::string_view fluid,
                     std::string_view variant, const CallResult& result);

}  // namespace quanel::cli
