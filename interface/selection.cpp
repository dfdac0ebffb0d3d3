// SPDX-License-Identifier: MIT
#include "interface/selection.h"

#include <array>
#include <cstddef>

#include "fluids/catalogue.h"
#include "fluids/curves/catalogue_curves.h"

namespace quanel {
namespace {

// By fluid code: the record of a zero variant flag, then that of a nonzero
// one (the reference record of a fluid without a GERG-2004 one).
constexpr auto kByCode = [] {
    std::array<std::array<const FluidEquation*, 2>, kFluidCount> byCode{};
    for (const CatalogueFluid& fluid : kFluids) {
        const FluidEquation* reference = kCatalogueRecords[fluid.referenceRecord].record;
        const FluidEquation* gerg =
            fluid.gergRecord >= 0 ? kCatalogueRecords[fluid.gergRecord].record : reference;
        byCode[fluid.code] = {reference, gerg};
    }
    return byCode;
}();

// The curves of each of those records, from the catalogue's table of curves.
constexpr auto kCurvesByCode = [] {
    std::array<std::array<const CompiledCurves*, 2>, kFluidCount> byCode{};
    for (std::size_t f = 0; f < kFluidCount; ++f) {
        for (std::size_t v = 0; v < 2; ++v) {
            for (const CompiledCurves* curves : kCatalogueCurves) {
                if (curves->record == kByCode[f][v]) byCode[f][v] = curves;
            }
        }
    }
    return byCode;
}();

}  // namespace

const FluidEquation* SelectEquation(std::uint8_t fluidCode, std::uint8_t variantFlag,
                                    const FluidEquation* current) {
    if (fluidCode >= kFluidCount) return current;
    return kByCode[fluidCode][variantFlag != 0 ? 1 : 0];
}

}  // namespace quanel

namespace quanel {

const CompiledCurves* SelectCurves(std::uint8_t fluidCode, std::uint8_t variantFlag) {
    if (fluidCode >= kFluidCount) return nullptr;
    return kCurvesByCode[fluidCode][variantFlag != 0 ? 1 : 0];
}

}  // namespace quanel
