// SPDX-License-Identifier: MIT
#include "interface/selection.h"

#include <array>

#include "fluids/catalogue.h"

namespace quanel {
namespace {

// By fluid code: the entry of a zero variant flag, then that of a nonzero
// one (the reference entry of a fluid without a GERG-2004 record).
constexpr auto kByCode = [] {
    std::array<std::array<const CatalogueEntry*, 2>, kFluidCount> byCode{};
    for (const CatalogueFluid& fluid : kFluids) {
        const CatalogueEntry* reference = &kCatalogue[fluid.referenceRecord];
        const CatalogueEntry* gerg = fluid.gergRecord >= 0 ? &kCatalogue[fluid.gergRecord] : reference;
        byCode[fluid.code] = {reference, gerg};
    }
    return byCode;
}();

}  // namespace

const CatalogueEntry* SelectEntry(std::uint32_t fluidCode, std::uint32_t variantFlag) {
    const std::uint32_t code = fluidCode & 0xFFu;
    if (code >= kFluidCount) return nullptr;
    return kByCode[code][(variantFlag & 0xFFu) != 0 ? 1 : 0];
}

}  // namespace quanel
