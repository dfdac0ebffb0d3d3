// Fluids as the tool's users name them: a code 0 to 5 or a name.
#pragma once

#include <cstdint>
#include <string_view>

namespace quanel::cli {

// Reads "0" to "5" or a name (co2, carbon-dioxide, n2, nitrogen, h2, hydrogen,
// o2, oxygen, ar, argon, n2o, nitrous-oxide), case-insensitive.  Returns false
// for anything else, leaving `code` unchanged.
bool ParseFluid(std::string_view text, std::uint32_t& code);

// The short name of fluid code 0 to 5 ("co2" ... "n2o"); "?" otherwise.
std::string_view FluidShortName(std::uint32_t code);

}  // namespace quanel::cli
