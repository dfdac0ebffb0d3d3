// SPDX-License-Identifier: MIT
#include "interface/catalogue_plans.h"

#include <array>
#include <cstddef>

#include "fluids/catalogue.h"

namespace quanel {
namespace {

// Pairs each catalogue record with the term plan at the same index, so a lookup needs only the
// record's position.
constexpr std::size_t kRecords = std::size(kCatalogue);

constexpr std::array<TermPlan, kRecords> BuildCataloguePlans() {
    std::array<TermPlan, kRecords> plans{};
    for (std::size_t r = 0; r < kRecords; ++r) BuildTermPlan(plans[r], *kCatalogue[r]);
    return plans;
}

constexpr std::array<TermPlan, kRecords> kPlans = BuildCataloguePlans();

}  // namespace

const TermPlan* CatalogueTermPlan(const FluidEquation& equation) {
    for (std::size_t r = 0; r < kRecords; ++r) {
        // Matched by address, not by content: a copy of a catalogue record gets nullptr.
        if (kCatalogue[r] == &equation) return &kPlans[r];
    }
    return nullptr;
}

}  // namespace quanel
