// SPDX-License-Identifier: MIT
// The records' ideal-gas parts by record, for the tests: the part of the
// catalogue entry of the record's name.
#pragma once

#include <cstring>

#include "fluids/catalogue.h"
#include "fluids/fluid_equation.h"

namespace quanel::testing {

// The ideal-gas part of a record, by its name; nullptr for an unknown one.
inline const IdealGasPart* IdealGasPartOf(const FluidEquation& record) {
    for (const CatalogueEntry& entry : kCatalogue) {
        if (std::strcmp(entry.record->name, record.name) == 0) return entry.idealGas;
    }
    return nullptr;
}

}  // namespace quanel::testing
