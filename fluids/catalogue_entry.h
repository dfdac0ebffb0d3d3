// SPDX-License-Identifier: MIT
// The rows of the catalogue table (fluids/catalogue_table.h, generated from
// fluids/catalogue.csv): one per fluid and one per record.
#pragma once

#include <cstdint>

#include "fluids/fluid_equation.h"

namespace quanel {

// A fluid as its users name it, and its equations as positions in the
// records' table (positions rather than addresses, so that the tables can be
// checked at compile time by every compiler, also under the undefined
// behaviour sanitizer, which makes address comparisons non-constant).
struct CatalogueFluid {
    std::uint32_t code;            // the fluid code, 0 to 5
    const char* name;              // "carbon dioxide"
    const char* shortName;         // "co2"
    std::int32_t referenceRecord;  // selected by a zero variant flag
    std::int32_t gergRecord;       // selected by a nonzero one; -1: the reference serves any flag
};

// A record and the arguments that select it.
struct CatalogueRecord {
    const FluidEquation* record;
    std::uint32_t fluidCode;
    std::uint32_t variantFlag;  // 0 for the reference equation, 1 for the GERG-2004 one
};

}  // namespace quanel
