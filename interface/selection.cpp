// SPDX-License-Identifier: MIT
#include "interface/selection.h"

#include <array>
#include <cstddef>

#include "fluids/catalogue.h"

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

}  // namespace

const FluidEquation* SelectEquation(std::uint8_t fluidCode, std::uint8_t variantFlag,
                                    const FluidEquation* current) {
    if (fluidCode >= kFluidCount) return current;
    return kByCode[fluidCode][variantFlag != 0 ? 1 : 0];
}

}  // namespace quanel
