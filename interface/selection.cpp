// SPDX-License-Identifier: MIT
#include "interface/selection.h"

#include <array>
#include <cstddef>
#include <iterator>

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

// The curves of each of those records: the catalogue's table of curves is in
// catalogue order, so a record's position is its curves' position too (the
// positions, not addresses, keep this a constant expression under every
// sanitizer; a test holds it against CompiledCurvesOf).
static_assert(std::size(kCatalogueCurves) == std::size(kCatalogueRecords));
constexpr auto kCurvesByCode = [] {
    std::array<std::array<const CompiledCurves*, 2>, kFluidCount> byCode{};
    for (const CatalogueFluid& fluid : kFluids) {
        const CompiledCurves* reference = kCatalogueCurves[fluid.referenceRecord];
        const CompiledCurves* gerg = fluid.gergRecord >= 0 ? kCatalogueCurves[fluid.gergRecord] : reference;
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

namespace quanel {

const CompiledCurves* SelectCurves(std::uint8_t fluidCode, std::uint8_t variantFlag) {
    if (fluidCode >= kFluidCount) return nullptr;
    return kCurvesByCode[fluidCode][variantFlag != 0 ? 1 : 0];
}

}  // namespace quanel
