// SPDX-License-Identifier: MIT
// The exponent index: distinct t, d and (l, gamma) in order of first
// occurrence, and each term's positions in them; the term plans built ahead
// of time.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "eos/exponent_index.h"
#include "eos/term_plan.h"
#include "test_support.h"

namespace quanel::testing {
namespace {

// A wrong t, d or l in a transcription usually changes these counts.
TEST(ExponentIndex, CountsOfEveryRecord) {
    struct Case {
        // One expected line per record: rows is the ordinary and special terms together, and the
        // other three are the lengths of the distinct t, d and (l, gamma) lists.
        const char* record;
        int rows, tau, delta, pairs;
    };
    const Case cases[] = {
        {"CarbonDioxideReference", 42, 16, 9, 8}, {"CarbonDioxideGerg", 22, 17, 6, 6},
        {"NitrogenReference", 36, 20, 9, 6},      {"NitrogenGerg", 24, 21, 7, 5},
        {"HydrogenReference", 14, 14, 4, 3},      {"HydrogenGerg", 14, 12, 4, 5},
        {"OxygenReference", 32, 20, 9, 3},        {"OxygenGerg", 12, 10, 6, 4},
        {"ArgonReference", 41, 20, 10, 6},        {"ArgonGerg", 12, 10, 6, 4},
        {"NitrousOxide", 12, 11, 6, 4},
    };
    for (const Case& c : cases) {
        // Records are looked up by name, so the table's order need not follow the catalogue's.
        const FluidEquation& equation = *RecordNamed(c.record).record;
        ExponentIndex index{};
        BuildExponentIndex(index, equation);
        // Special terms count as rows here, and the loop below reads equation.terms up to this
        // total, so a record's row array has to cover both kinds.
        EXPECT_EQ(equation.termCount + equation.specialTermCount, c.rows) << c.record;
        EXPECT_EQ(index.tauExponentCount, c.tau) << c.record;
        EXPECT_EQ(index.deltaExponentCount, c.delta) << c.record;
        EXPECT_EQ(index.expPairCount, c.pairs) << c.record;
        // Every term's entries hold its own values.
        for (int k = 0; k < c.rows; ++k) {
            const TermRow& row = equation.terms[k];
            // Equality is exact although the index merges exponents closer than 1e-10. A record
            // holding two nearly equal exponents would therefore fail here, because the later term
            // would find the earlier term's value in its entry.
            EXPECT_EQ(index.tauExponents[index.tauIndex[k]], row.tauExponent) << c.record << " term " << k + 1;
            EXPECT_EQ(index.deltaExponents[index.deltaIndex[k]], row.deltaExponent) << c.record << " term " << k + 1;
            EXPECT_EQ(index.expPairs[index.expPairIndex[k]].exponent, row.expExponent) << c.record;
            EXPECT_EQ(index.expPairs[index.expPairIndex[k]].coefficient, row.expCoefficient) << c.record;
        }
    }
}

// Spells out the lists behind the 16, 9 and 8 of the table above. The order is that of the terms,
// not of size: t = 1.5 follows 2, and 14 comes after 28 because no earlier row uses it.
TEST(ExponentIndex, CarbonDioxideReferenceLists) {
    ExponentIndex index{};
    BuildExponentIndex(index, CarbonDioxideReference);
    const std::vector<double> tau = {0, 0.75, 1, 2, 1.5, 2.5, 3, 6, 8, 7, 12, 16, 22, 24, 28, 14};
    const std::vector<double> delta = {1, 2, 3, 4, 5, 6, 7, 8, 10};
    // Each pair is (l, gamma), and both parts decide identity: (2, 1) and (2, 0) are separate
    // entries although l is the same.
    const std::vector<std::pair<double, double>> pairs = {{0, 1}, {1, 1}, {2, 1}, {3, 1},
                                                          {4, 1}, {5, 1}, {6, 1}, {2, 0}};
    // The index arrays may be longer than the list, so just the first tauExponentCount entries are
    // copied out. Comparing vectors checks the length along with the values.
    EXPECT_EQ(std::vector<double>(index.tauExponents.begin(), index.tauExponents.begin() + index.tauExponentCount),
              tau);
    EXPECT_EQ(std::vector<double>(index.deltaExponents.begin(),
                                  index.deltaExponents.begin() + index.deltaExponentCount),
              delta);
    // Stops the test on a wrong count, since the loop reads eight entries whatever the index
    // holds.
    ASSERT_EQ(index.expPairCount, 8);
    for (int p = 0; p < 8; ++p) {
        EXPECT_EQ(index.expPairs[p].exponent, pairs[p].first) << p;
        EXPECT_EQ(index.expPairs[p].coefficient, pairs[p].second) << p;
    }
    // Term 36 (t = 0, d = 2, l = 2, gamma = 0): first, second and eighth entries.
    EXPECT_EQ(index.tauIndex[35], 0);
    EXPECT_EQ(index.deltaIndex[35], 1);
    // Entry 7 is (2, 0). A lookup by l alone would stop at entry 2, which is (2, 1).
    EXPECT_EQ(index.expPairIndex[35], 7);
}

// Position 3 for the fourth term also says that the first three terms have three different t, none
// of them -0.5.
TEST(ExponentIndex, NegativeTauExponentIsAnEntryLikeAnyOther) {
    ExponentIndex index{};
    BuildExponentIndex(index, OxygenReference);
    EXPECT_EQ(index.tauIndex[3], 3);
    EXPECT_EQ(index.tauExponents[3], -0.5);
}

// Exponents closer than 1e-10 share the entry of the earlier term; 1e-10
// apart they do not.
TEST(ExponentIndex, ToleranceOfSameExponent) {
    // After the leading 1.0 the columns are t, d, l and gamma. Row 2 is 5e-11 off row 1 in t, d
    // and gamma; row 3 is 1e-10 off row 1 in t, d and l.
    const TermRow rows[] = {
        {1.0, 0.0, 1.0, 0.0, 1.0},
        {1.0, 5e-11, 1.0 + 5e-11, 0.0, 1.0 + 5e-11},
        {1.0, 1e-10, 1.0 + 1e-10, 1e-10, 1.0},
    };
    FluidEquation equation{};
    equation.termCount = 3;
    equation.terms = rows;
    ExponentIndex index{};
    BuildExponentIndex(index, equation);
    EXPECT_EQ(index.tauExponentCount, 2);
    EXPECT_EQ(index.tauExponents[0], 0.0);  // kept from term 1
    EXPECT_EQ(index.tauIndex[1], 0);
    // Term 3 is compared with the stored 0.0, not with term 2's own 5e-11, which would be near
    // enough to match. A chain of small steps therefore cannot drift along one entry.
    EXPECT_EQ(index.tauIndex[2], 1);
    EXPECT_EQ(index.deltaExponentCount, 2);
    EXPECT_EQ(index.expPairCount, 2);  // (0, 1) shared by terms 1 and 2; (1e-10, 1) new
    EXPECT_EQ(index.expPairIndex[1], 0);
    // Gamma equals the first pair's exactly, but l is 1e-10 away, and one differing part is enough
    // for a new pair.
    EXPECT_EQ(index.expPairIndex[2], 1);
}

// The catalogue's term plans, built at compile time, serve every pair with
// the bits of a plan built at activation, and hold the same index.
TEST(TermPlan, PrebuiltPlansGiveTheBitsOfARunTimeBuild) {
    const int pairs[10][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {2, 0}, {3, 0}, {1, 1}, {2, 1}, {1, 2}};
    for (const NamedRecord& r : AllRecords()) {
        const FluidEquation& e = *r.record;
        const TermPlan* prebuilt = r.entry->plan;
        ASSERT_NE(prebuilt, nullptr) << r.name;
        auto fromCatalogue = std::make_unique<ActiveEquation>();
        std::int32_t status = -1;
        ActivateEquation(*fromCatalogue, e, status, prebuilt, r.entry->curves);
        ASSERT_EQ(fromCatalogue->plan, prebuilt);
        auto built = Activated(e);
        ASSERT_EQ(built->plan, &built->ownPlan);

        const ExponentIndex& a = prebuilt->index;
        const ExponentIndex& b = built->plan->index;
        ASSERT_EQ(a.tauExponentCount, b.tauExponentCount) << r.name;
        ASSERT_EQ(a.deltaExponentCount, b.deltaExponentCount) << r.name;
        ASSERT_EQ(a.expPairCount, b.expPairCount) << r.name;
        for (int k = 0; k < e.termCount + e.specialTermCount; ++k) {
            EXPECT_EQ(a.tauIndex[k], b.tauIndex[k]) << r.name << " term " << k + 1;
            EXPECT_EQ(a.deltaIndex[k], b.deltaIndex[k]) << r.name << " term " << k + 1;
            EXPECT_EQ(a.expPairIndex[k], b.expPairIndex[k]) << r.name << " term " << k + 1;
        }
        for (const double tau : {0.8, 1.0, 1.7}) {
            for (const double delta : {0.01, 1.0, 2.4}) {
                for (const auto& p : pairs) {
                    const double x = ResidualHelmholtz(*fromCatalogue, p[0], p[1], tau, delta);
                    const double y = ResidualHelmholtz(*built, p[0], p[1], tau, delta);
                    EXPECT_EQ(std::memcmp(&x, &y, sizeof x), 0)
                        << r.name << " (" << p[0] << ", " << p[1] << ") at " << tau << ", " << delta;
                }
            }
        }
    }
}

// The index is a compile-time function of the record.
TEST(ExponentIndex, BuildsAtCompileTime) {
    // BuildExponentIndex fills an argument instead of returning a value, so a lambda wraps it to
    // initialise a constexpr object. This compiles only while the builder and the record's rows
    // stay usable in constant expressions.
    constexpr ExponentIndex index = [] {
        ExponentIndex built{};
        BuildExponentIndex(built, NitrousOxide);
        return built;
    }();
    // The same 11, 6 and 4 as in the NitrousOxide line of the count table; change both together. A
    // mismatch here stops the build, so nothing is left to check at run time.
    static_assert(index.tauExponentCount == 11 && index.deltaExponentCount == 6 && index.expPairCount == 4);
    SUCCEED();
}

}  // namespace
}  // namespace quanel::testing
