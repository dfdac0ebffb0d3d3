/*
 * Builds the exponent index and the term plan of each catalogue record at compile time and finds
 * them again by the record's address. Each plan is formed from the finished index of its record,
 * so the index table has to stand before the plan table. Entry r of both belongs to kCatalogue[r];
 * a copy of a record has another address and gets nullptr.
 */
#include "eos/catalogue_index.h"

#include <array>
#include <cstddef>

#include "fluids/catalogue.h"

namespace quanel {
namespace {

constexpr std::size_t kRecords = std::size(kCatalogue);

constexpr std::array<ExponentIndex, kRecords> BuildCatalogueIndexes() {
    // The braces zero the entries that BuildExponentIndex leaves unwritten; a compile-time
    // constant may not hold uninitialised values.
    std::array<ExponentIndex, kRecords> indexes{};
    for (std::size_t r = 0; r < kRecords; ++r) BuildExponentIndex(indexes[r], *kCatalogue[r]);
    return indexes;
}

constexpr std::array<ExponentIndex, kRecords> kIndexes = BuildCatalogueIndexes();

constexpr std::array<TermPlan, kRecords> BuildCataloguePlans() {
    std::array<TermPlan, kRecords> plans{};
    for (std::size_t r = 0; r < kRecords; ++r) BuildTermPlan(plans[r], *kCatalogue[r], kIndexes[r]);
    return plans;
}

constexpr std::array<TermPlan, kRecords> kPlans = BuildCataloguePlans();

}  // namespace

const ExponentIndex* CatalogueExponentIndex(const FluidEquation& equation) {
    for (std::size_t r = 0; r < kRecords; ++r) {
        if (kCatalogue[r] == &equation) return &kIndexes[r];
    }
    return nullptr;
}

const TermPlan* CatalogueTermPlan(const FluidEquation& equation) {
    for (std::size_t r = 0; r < kRecords; ++r) {
        if (kCatalogue[r] == &equation) return &kPlans[r];
    }
    return nullptr;
}

}  // namespace quanel
