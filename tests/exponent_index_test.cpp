// The exponent index: distinct t, d and (l, gamma) in order of first
// occurrence, and each term's positions in them.
#include <gtest/gtest.h>

#include "eos/exponent_index.h"
#include "test_support.h"

namespace quanel::testing {
namespace {

// A wrong t, d or l in a transcription usually changes these counts.
TEST(ExponentIndex, CountsOfEveryRecord) {
    struct Case {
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
        const FluidEquation& equation = *RecordNamed(c.record).record;
        ExponentIndex index{};
        BuildExponentIndex(index, equation);
        EXPECT_EQ(equation.termCount + equation.specialTermCount, c.rows) << c.record;
        EXPECT_EQ(index.tauExponentCount, c.tau) << c.record;
        EXPECT_EQ(index.deltaExponentCount, c.delta) << c.record;
        EXPECT_EQ(index.expPairCount, c.pairs) << c.record;
        // Every term's entries hold its own values.
        for (int k = 0; k < c.rows; ++k) {
            const TermRow& row = equation.terms[k];
            EXPECT_EQ(index.tauExponents[index.tauIndex[k]], row.tauExponent) << c.record << " term " << k + 1;
            EXPECT_EQ(index.deltaExponents[index.deltaIndex[k]], row.deltaExponent) << c.record << " term " << k + 1;
            EXPECT_EQ(index.expPairs[index.expPairIndex[k]].exponent, row.expExponent) << c.record;
            EXPECT_EQ(index.expPairs[index.expPairIndex[k]].coefficient, row.expCoefficient) << c.record;
        }
    }
}

TEST(ExponentIndex, CarbonDioxideReferenceLists) {
    ExponentIndex index{};
    BuildExponentIndex(index, CarbonDioxideReference);
    const std::vector<double> tau = {0, 0.75, 1, 2, 1.5, 2.5, 3, 6, 8, 7, 12, 16, 22, 24, 28, 14};
    const std::vector<double> delta = {1, 2, 3, 4, 5, 6, 7, 8, 10};
    const std::vector<std::pair<double, double>> pairs = {{0, 1}, {1, 1}, {2, 1}, {3, 1},
                                                          {4, 1}, {5, 1}, {6, 1}, {2, 0}};
    EXPECT_EQ(std::vector<double>(index.tauExponents.begin(), index.tauExponents.begin() + index.tauExponentCount),
              tau);
    EXPECT_EQ(std::vector<double>(index.deltaExponents.begin(),
                                  index.deltaExponents.begin() + index.deltaExponentCount),
              delta);
    ASSERT_EQ(index.expPairCount, 8);
    for (int p = 0; p < 8; ++p) {
        EXPECT_EQ(index.expPairs[p].exponent, pairs[p].first) << p;
        EXPECT_EQ(index.expPairs[p].coefficient, pairs[p].second) << p;
    }
    // Term 36 (t = 0, d = 2, l = 2, gamma = 0): first, second and eighth entries.
    EXPECT_EQ(index.tauIndex[35], 0);
    EXPECT_EQ(index.deltaIndex[35], 1);
    EXPECT_EQ(index.expPairIndex[35], 7);
}

TEST(ExponentIndex, NegativeTauExponentIsAnEntryLikeAnyOther) {
    ExponentIndex index{};
    BuildExponentIndex(index, OxygenReference);
    EXPECT_EQ(index.tauIndex[3], 3);
    EXPECT_EQ(index.tauExponents[3], -0.5);
}

// Exponents closer than 1e-10 share the entry of the earlier term; 1e-10
// apart they do not.
TEST(ExponentIndex, ToleranceOfSameExponent) {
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
    EXPECT_EQ(index.tauIndex[2], 1);
    EXPECT_EQ(index.deltaExponentCount, 2);
    EXPECT_EQ(index.expPairCount, 2);  // (0, 1) shared by terms 1 and 2; (1e-10, 1) new
    EXPECT_EQ(index.expPairIndex[1], 0);
    EXPECT_EQ(index.expPairIndex[2], 1);
}

// Activation uses the catalogue's indexes and term plans built at compile
// time; they equal what a build at run time gives and hold the records' own
// values.
TEST(ExponentIndex, PrebuiltIndexesEqualARunTimeBuild) {
    for (const NamedRecord& r : AllRecords()) {
        const FluidEquation& e = *r.record;
        ExponentIndex built{};
        BuildExponentIndex(built, e);
        auto state = Activated(e);
        ASSERT_NE(state->index, &state->builtIndex) << r.name;
        const ExponentIndex& pre = *state->index;
        ASSERT_EQ(pre.tauExponentCount, built.tauExponentCount);
        ASSERT_EQ(pre.deltaExponentCount, built.deltaExponentCount);
        ASSERT_EQ(pre.expPairCount, built.expPairCount);
        for (int p = 0; p < built.tauExponentCount; ++p) EXPECT_EQ(pre.tauExponents[p], built.tauExponents[p]);
        for (int p = 0; p < built.deltaExponentCount; ++p) EXPECT_EQ(pre.deltaExponents[p], built.deltaExponents[p]);
        for (int p = 0; p < built.expPairCount; ++p) {
            EXPECT_EQ(pre.expPairs[p].exponent, built.expPairs[p].exponent);
            EXPECT_EQ(pre.expPairs[p].coefficient, built.expPairs[p].coefficient);
        }
        for (int k = 0; k < e.termCount + e.specialTermCount; ++k) {
            EXPECT_EQ(pre.tauIndex[k], built.tauIndex[k]) << r.name << " term " << k + 1;
            EXPECT_EQ(pre.deltaIndex[k], built.deltaIndex[k]) << r.name << " term " << k + 1;
            EXPECT_EQ(pre.expPairIndex[k], built.expPairIndex[k]) << r.name << " term " << k + 1;
        }
        // The term plan holds each ordinary term's own constants, and its
        // constant derivative factors where the term has no exponential.
        TermPlan plan{};
        BuildTermPlan(plan, e, built);
        ASSERT_NE(state->plan, &state->builtPlan) << r.name;
        for (int k = 0; k < e.termCount; ++k) {
            const OrdinaryTermPlan& p = state->plan->ordinary[k];
            const TermRow& row = e.terms[k];
            EXPECT_EQ(p.coefficient, row.coefficient) << r.name << " term " << k + 1;
            EXPECT_EQ(p.d, row.deltaExponent);
            EXPECT_EQ(p.l, row.expExponent);
            EXPECT_EQ(p.plain, row.expExponent == 0.0) << r.name << " term " << k + 1;
            EXPECT_EQ(p.tauIndex, built.tauIndex[k]);
            EXPECT_EQ(p.ll12, plan.ordinary[k].ll12);
            if (p.plain) {
                EXPECT_EQ(p.plain1, row.deltaExponent);
                EXPECT_EQ(p.plain2, row.deltaExponent * row.deltaExponent - row.deltaExponent);
            }
        }
        for (int k = 0; k < e.specialTermCount; ++k) {
            EXPECT_EQ(state->plan->special[k].nonAnalytic, e.specialTerms[k].column[5] != 0.0) << r.name;
            EXPECT_EQ(state->plan->special[k].sharesDeltaPower, plan.special[k].sharesDeltaPower) << r.name;
        }
    }
}

// The index is a compile-time function of the record.
TEST(ExponentIndex, BuildsAtCompileTime) {
    constexpr ExponentIndex index = [] {
        ExponentIndex built{};
        BuildExponentIndex(built, NitrousOxide);
        return built;
    }();
    static_assert(index.tauExponentCount == 11 && index.deltaExponentCount == 6 && index.expPairCount == 4);
    SUCCEED();
}

}  // namespace
}  // namespace quanel::testing
