// SPDX-License-Identifier: MIT
// Which catalogue entry a fluid code and a variant flag name: selection
// returns the entry once, and the call works from its record, plan and
// curves.
#pragma once

#include <cstdint>

#include "fluids/catalogue_entry.h"

namespace quanel {

// The entry of the low bytes of the two slots: codes 0 to 4 take the
// reference equation for a zero low byte of the flag and the GERG-2004
// equation for any other (flag 2 selects as flag 1 does); code 5 is nitrous
// oxide whatever the flag; nullptr for codes 6 to 255.  No search.
const CatalogueEntry* SelectEntry(std::uint32_t fluidCode, std::uint32_t variantFlag);

}  // namespace quanel
