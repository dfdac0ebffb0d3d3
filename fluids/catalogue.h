// SPDX-License-Identifier: MIT
// The eleven equations of state the library carries, one catalogue entry each
// (the record with its companions, fluids/catalogue_table.h), and the
// invariants the engine relies on without checking them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "fluids/catalogue_table.h"
#include "fluids/fluid_equation.h"

namespace quanel {

inline constexpr std::size_t kFluidCount = std::size(kFluids);

// Catalogue order (kCatalogue): by fluid code, the reference equation before
// the GERG-2004 one.
inline constexpr std::size_t kRecordCount = std::size(kCatalogue);

namespace detail {

// The invariants every record keeps and the engine relies on without checking:
// at least one term, room in the per-term tables, and special rows that are
// either Gaussian (columns 5 to 7 zero) or non-analytic (all three nonzero, with
// column 0 equal to the term row's l).
constexpr bool KeepsInvariants(const FluidEquation& equation) {
    const int rows = equation.termCount + equation.specialTermCount;
    if (equation.termCount < 1 || equation.specialTermCount < 0 || rows > kTermCapacity) {
        return false;
    }
    for (int k = 0; k < equation.specialTermCount; ++k) {
        const SpecialTermRow& special = equation.specialTerms[k];
        const auto& c = special.column;
        const TermRow& row = equation.terms[equation.termCount + k];
        if (IsNonAnalyticRow(special)) {
            if (c[6] == 0.0 || c[7] == 0.0 || c[0] != row.expExponent) return false;
        } else if (c[5] != 0.0 || c[6] != 0.0 || c[7] != 0.0) {
            return false;
        }
    }
    return equation.reducingTemperature == equation.criticalTemperature &&
           equation.reducingDensity == equation.criticalDensity;
}

constexpr bool CatalogueKeepsInvariants() {
    for (const CatalogueEntry& entry : kCatalogue) {
        if (!KeepsInvariants(*entry.record)) return false;
    }
    return true;
}

// The two views of the table agree: fluid codes 0, 1, 2, ... in order, each
// fluid's reference record next in the catalogue and selected there by
// flag 0 (by any flag when the fluid has no GERG-2004 record), its GERG-2004
// record the one after it and selected by flag 1, every record once.
constexpr bool FluidsMatchRecords() {
    constexpr std::int32_t kRecords = static_cast<std::int32_t>(kRecordCount);
    std::int32_t r = 0;
    for (std::size_t f = 0; f < kFluidCount; ++f) {
        const CatalogueFluid& fluid = kFluids[f];
        if (fluid.code != f || fluid.referenceRecord != r || r >= kRecords) return false;
        const CatalogueEntry& reference = kCatalogue[r++];
        if (reference.fluidCode != f || reference.variantFlag != 0) return false;
        if (fluid.gergRecord >= 0) {
            if (fluid.gergRecord != r || r >= kRecords) return false;
            const CatalogueEntry& gerg = kCatalogue[r++];
            if (gerg.fluidCode != f || gerg.variantFlag != 1) return false;
        } else if (fluid.gergRecord != -1) {
            return false;
        }
    }
    return r == kRecords;
}

static_assert(CatalogueKeepsInvariants(), "a catalogue record breaks an invariant of the engine");
static_assert(FluidsMatchRecords(), "the fluids and the records of the catalogue table disagree");

}  // namespace detail

}  // namespace quanel
