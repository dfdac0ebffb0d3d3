// SPDX-License-Identifier: MIT
// Fluids as the tool's users name them: a code 0 to 5 or a name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quanel::cli {

// Reads "0" to "5", a short name (co2, n2, h2, o2, ar, n2o) or a spelt-out name
// with a space, '-' or '_' between its words (carbon dioxide, carbon-dioxide,
// carbon_dioxide, nitrogen, ..., nitrous oxide), case-insensitive; the names are those of the catalogue table
// (fluids/catalogue.csv).  Returns false for anything else, leaving `code`
// unchanged.
bool ParseFluid(std::string_view text, std::uint32_t& code);

// The short name of fluid code 0 to 5 ("co2" ... "n2o"); "?" otherwise.
std::string_view FluidShortName(std::uint32_t code);

// What a fluid may be given as, for messages: "0-5, co2, n2, h2, o2, ar or n2o".
std::string FluidChoices();

// The help's table of the fluids: a heading line, then per fluid its code,
// its names and the publications of its equations.
std::string FluidTable();

}  // namespace quanel::cli
