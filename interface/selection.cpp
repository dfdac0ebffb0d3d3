// SPDX-License-Identifier: MIT
#include "interface/selection.h"

#include <array>
#include <cstddef>

#include "fluids/catalogue.h"

namespace quanel {
namespace {

// By fluid code: the record of a zero variant flag, then that of a nonzero one.
constexpr auto kByCode = [] {
    std::array<std::array<const FluidEquation*, 2>, kFluidCount> byCode{};
    for (std::size_t f = 0; f < kFluidCount; ++f) {
        const CatalogueFluid& fluid = kFluids[f];
        byCode[f] = {fluid.reference, fluid.gerg != nullptr ? fluid.gerg : fluid.reference};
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
