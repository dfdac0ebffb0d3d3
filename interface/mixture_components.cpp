// SPDX-License-Identifier: MIT
#include "interface/mixture_components.h"

#include <cstddef>
#include <iterator>

#include "fluids/catalogue.h"
#include "fluids/mixture_pairs.h"

namespace quanel {

namespace {

// Builds at compile time the mixture model and the table of saturation curves that the two
// accessors at the end hand out by reference. Both go from fluid code through gergRecord to a
// catalogue entry, so index i is the same component in the model and in the curves. A static
// assertion stops the build when a code has no record or a pair points outside the components.
constexpr std::array<const FluidEquation*, kMixtureComponents> GergComponents() {
    std::array<const FluidEquation*, kMixtureComponents> components{};
    for (std::size_t code = 0; code < components.size(); ++code) {
        components[code] = kCatalogue[kFluids[code].gergRecord].record;
    }
    return components;
}

static_assert([] {
    for (std::size_t code = 0; code < kMixtureComponents; ++code) {
        if (kFluids[code].gergRecord < 0) return false;
    }
    // Pair members index the component array, so with five components a member of 5 stops the
    // build.
    for (const MixturePair& pair : kMixturePairs) {
        if (pair.first >= kMixtureComponents || pair.second >= kMixtureComponents) return false;
    }
    return true;
}(), "every mixture component needs its GERG-2004 record, every pair two of the components");

constexpr MixtureComponentCurves GergCurves() {
    MixtureComponentCurves curves{};
    for (std::size_t code = 0; code < curves.size(); ++code) curves[code] = kCatalogue[kFluids[code].gergRecord].curves;
    return curves;
}
constexpr MixtureComponentCurves kCatalogueMixtureCurves = GergCurves();

constexpr MixtureModel kCatalogueMixture{GergComponents(), kMixturePairs,
                                         static_cast<std::int32_t>(std::size(kMixturePairs)), kMixtureDepartures,
                                         static_cast<std::int32_t>(std::size(kMixtureDepartures))};

}  // namespace

const MixtureModel& CatalogueMixtureModel() { return kCatalogueMixture; }

const MixtureComponentCurves& CatalogueMixtureCurves() { return kCatalogueMixtureCurves; }

}  // namespace quanel
