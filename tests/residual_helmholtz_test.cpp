// SPDX-License-Identifier: MIT
// The residual Helmholtz evaluator: every pair against finite differences of
// the pair below it, the guard, the term cut-off and the result cache.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "equation_fixture.h"
#include "test_support.h"

namespace quanel::testing {
namespace {

struct Pair {
    int tau;
    int delta;
};

// x d f/dx for f = ResidualHelmholtz(pair) along tau or delta, by central
// differences with one Richardson step.
double ScaledDerivative(ActiveEquation& state, Pair pair, bool alongTau, double tau, double delta) {
    auto f = [&](double scale) {
        return alongTau ? ResidualHelmholtz(state, pair.tau, pair.delta, tau * scale, delta)
                        : ResidualHelmholtz(state, pair.tau, pair.delta, tau, delta * scale);
    };
    auto central = [&](double h) { return (f(1.0 + h) - f(1.0 - h)) / (2.0 * h); };
    const double h = 2e-6;
    return (4.0 * central(h / 2.0) - central(h)) / 3.0;
}

struct Relation {
    Pair pair;
    Pair lower;
    bool alongTau;
    int lowerOrder;  // the lower pair's order in the differentiated variable
};

// x d/dx (x^k f^(k)) = k x^k f^(k) + x^(k+1) f^(k+1), so each pair is the
// scaled derivative of the pair below it minus k times that pair.
constexpr Relation kRelations[] = {
    {{0, 1}, {0, 0}, false, 0}, {{0, 2}, {0, 1}, false, 1}, {{0, 3}, {0, 2}, false, 2},
    {{1, 0}, {0, 0}, true, 0},  {{2, 0}, {1, 0}, true, 1},  {{3, 0}, {2, 0}, true, 2},
    {{1, 1}, {0, 1}, true, 0},  {{2, 1}, {1, 1}, true, 1},  {{1, 2}, {0, 2}, true, 0},
};

struct Point {
    const char* region;
    double tau;
    double delta;
};

constexpr Point kPoints[] = {
    {"gas", 1.3, 0.03},
    {"liquid", 1.6, 2.3},
    {"supercritical", 0.6, 1.4},
    {"near critical", 1.0 - 6e-4, 1.0 + 8e-4},
};

// A small equation with one term of each kind; its non-analytic row holds
// 3 in column 0 beside l = 2, and both of its brackets take m = 2.
struct MixedKindsFixture {
    TermRow rows[3] = {{0.4, 0.5, 1.0, 1.0, 1.0}, {0.3, 1.0, 2.0, 2.0, 0.0}, {-0.2, 0.0, 1.0, 2.0, 0.0}};
    SpecialTermRow special[2] = {{{2.0, -20.0, -250.0, 1.1, 1.0, 0.0, 0.0, 0.0}},
                                 {{3.0, 0.9, 0.3, 0.7, 10.0, 275.0, 0.3, 3.5}}};
    FluidEquation equation = EquationOfRows(rows, 1, special, 2);
};

// Every record, and the fixture.
std::vector<NamedRecord> RecordsAndFixture(const MixedKindsFixture& fixture) {
    std::vector<NamedRecord> all = AllRecords();
    all.push_back({"mixed kinds", &fixture.equation, 0, 0, nullptr});
    return all;
}

// alpha_r summed term by term from the record's rows as they stand, with
// the real power function: the evaluator's tables, plan and decoding aside.
// Returns the sum and the sum of the terms' magnitudes.
std::pair<double, double> LiteralAlphaR(const FluidEquation& e, double tau, double delta) {
    double sum = 0.0;
    double magnitude = 0.0;
    for (int k = 0; k < e.termCount + e.specialTermCount; ++k) {
        const TermRow& row = e.terms[k];
        double term = row.coefficient * std::pow(tau, row.tauExponent) * std::pow(delta, row.deltaExponent);
        if (k < e.termCount) {
            if (row.expExponent != 0.0) term *= std::exp(-row.expCoefficient * std::pow(delta, row.expExponent));
        } else {
            const auto& c = e.specialTerms[k - e.termCount].column;
            if (c[5] == 0.0) {
                term *= std::exp(c[1] * std::pow(delta - c[4], row.expExponent) + c[2] * std::pow(tau - c[3], c[0]));
            } else {
                const double m = std::trunc(row.expExponent);
                const double theta = (1.0 - tau) + c[3] * std::pow(std::fabs(delta - 1.0), 1.0 / c[2]);
                const double distance = theta * theta + c[6] * std::pow((delta - 1.0) * (delta - 1.0), c[7]);
                term *= std::pow(distance, c[1]) *
                        std::exp(-c[4] * std::pow(delta - 1.0, m) - c[5] * std::pow(1.0 - tau, m));
            }
        }
        sum += term;
        magnitude += std::fabs(term);
    }
    return {sum, magnitude};
}

TEST(ResidualHelmholtz, AlphaRIsTheSumOfTheRecordsTerms) {
    const MixedKindsFixture fixture;
    for (const NamedRecord& r : RecordsAndFixture(fixture)) {
        auto state = Activated(*r.record);
        for (const Point& p : kPoints) {
            const auto [expected, magnitude] = LiteralAlphaR(*r.record, p.tau, p.delta);
            EXPECT_NEAR(ResidualHelmholtz(*state, 0, 0, p.tau, p.delta), expected, 1e-13 * magnitude)
                << r.name << ", " << p.region;
        }
    }
}

TEST(ResidualHelmholtz, EveryPairMatchesFiniteDifferencesOfThePairBelow) {
    const MixedKindsFixture fixture;
    for (const NamedRecord& r : RecordsAndFixture(fixture)) {
        auto state = Activated(*r.record);
        for (const Point& p : kPoints) {
            for (const Relation& rel : kRelations) {
                const double lower = ResidualHelmholtz(*state, rel.lower.tau, rel.lower.delta, p.tau, p.delta);
                const double value = ResidualHelmholtz(*state, rel.pair.tau, rel.pair.delta, p.tau, p.delta);
                const double numeric =
                    ScaledDerivative(*state, rel.lower, rel.alongTau, p.tau, p.delta) - rel.lowerOrder * lower;
                const double scale = std::fmax(1.0, std::fmax(std::fabs(value), std::fabs(lower)));
                EXPECT_NEAR(value, numeric, 1e-7 * scale)
                    << r.name << ", " << p.region << ", pair (" << rel.pair.tau << ", " << rel.pair.delta << ")";
            }
        }
    }
}

TEST(ResidualHelmholtz, GuardReturnsZeroAndLeavesTheCache) {
    auto state = Activated(NitrogenGerg);
    const double s1 = ResidualHelmholtz(*state, 0, 1, 1.1, 0.8);
    const auto before = state->cache.marks.resultValid;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Point outside[] = {{"delta at the guard", 1.1, 1e-10}, {"negative delta", 1.1, -0.5},
                             {"zero tau", 0.0, 0.8},             {"negative tau", -1.0, 0.8},
                             {"NaN delta", 1.1, nan},            {"NaN tau", nan, 0.8}};
    for (const Point& p : outside) {
        EXPECT_EQ(ResidualHelmholtz(*state, 0, 1, p.tau, p.delta), 0.0) << p.region;
        EXPECT_EQ(state->cache.marks.lastTau, 1.1) << p.region;
        EXPECT_EQ(state->cache.marks.lastDelta, 0.8) << p.region;
        EXPECT_EQ(state->cache.marks.resultValid, before) << p.region;
    }
    EXPECT_EQ(ResidualHelmholtz(*state, 0, 1, 1.1, 0.8), s1);
}

// A point within 1e-12 in tau and 1e-16 in delta of the last refresh counts as
// unchanged: a pair computed there is answered from the cache, and the tables
// stay at the old point.
TEST(ResidualHelmholtz, NearbyPointIsAnsweredFromTheCache) {
    auto state = Activated(OxygenReference);
    const double tau = 1.4;
    const double delta = 0.01;
    const double s1 = ResidualHelmholtz(*state, 0, 1, tau, delta);
    const double nearDelta = delta + 5e-17;
    const double nearTau = tau + 5e-13;
    ASSERT_NE(nearDelta, delta);
    ASSERT_NE(nearTau, tau);
    EXPECT_EQ(ResidualHelmholtz(*state, 0, 1, nearTau, nearDelta), s1);
    EXPECT_EQ(state->cache.marks.lastDelta, delta);
    EXPECT_EQ(state->cache.marks.lastTau, tau);

    // (0, 2) at the nearby point comes from the terms of the old point: the
    // same as a first call at the old point.
    auto fresh = Activated(OxygenReference);
    EXPECT_EQ(ResidualHelmholtz(*state, 0, 2, nearTau, nearDelta), ResidualHelmholtz(*fresh, 0, 2, tau, delta));

}

TEST(ResidualHelmholtz, OrderOfRequestsDoesNotChangeResults) {
    const Pair order[] = {{0, 1}, {0, 2}, {0, 3}, {1, 1}, {2, 0}, {0, 0}, {1, 2}, {3, 0}, {2, 1}, {1, 0}};
    for (const NamedRecord& r : AllRecords()) {
        auto state = Activated(*r.record);
        for (const Pair& pair : order) {
            auto fresh = Activated(*r.record);
            const double first = ResidualHelmholtz(*fresh, pair.tau, pair.delta, 1.2, 2.1);
            EXPECT_EQ(ResidualHelmholtz(*state, pair.tau, pair.delta, 1.2, 2.1), first) << r.name;
            EXPECT_EQ(ResidualHelmholtz(*state, pair.tau, pair.delta, 1.2, 2.1), first) << r.name;
        }
    }
}

FluidEquation SingleTermEquation(const TermRow* row) { return EquationOfRows(row, 1); }

TEST(ResidualHelmholtz, TermWithoutExponentialIgnoresGamma) {
    const TermRow row[] = {{0.7, 1.5, 2.0, 0.0, 3.0}};
    const FluidEquation equation = SingleTermEquation(row);  // the working state keeps a pointer to it
    auto state = Activated(equation);
    const double tau = 1.3;
    const double delta = 0.9;
    const double expected = 0.7 * std::pow(tau, 1.5) * delta * delta;
    EXPECT_NEAR(ResidualHelmholtz(*state, 0, 0, tau, delta), expected, 1e-15);
    EXPECT_NEAR(ResidualHelmholtz(*state, 0, 1, tau, delta), 2.0 * expected, 1e-15);
    EXPECT_NEAR(ResidualHelmholtz(*state, 1, 0, tau, delta), 1.5 * expected, 1e-15);
}

// A term whose exponent t ln tau + d ln delta - gamma delta^l leaves the open
// window (-200, 100) is cut to 0 in every pair.
TEST(ResidualHelmholtz, TermOutsideTheExponentWindowContributesNothing) {
    const TermRow row[] = {{1.0, 10.0, 0.0, 0.0, 1.0}};
    const Pair pairs[] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {2, 0}, {3, 0}, {1, 1}, {2, 1}, {1, 2}};
    struct Case {
        double lnTau;
        bool inside;
    };
    const FluidEquation equation = SingleTermEquation(row);
    for (const Case c : {Case{9.9, true}, Case{10.05, false}, Case{-19.9, true}, Case{-20.05, false}}) {
        auto state = Activated(equation);
        const double tau = std::exp(c.lnTau);  // x = 10 ln(tau)
        EXPECT_EQ(ResidualHelmholtz(*state, 0, 0, tau, 1.0) != 0.0, c.inside) << c.lnTau;
        if (!c.inside) {
            for (const Pair& p : pairs) EXPECT_EQ(ResidualHelmholtz(*state, p.tau, p.delta, tau, 1.0), 0.0);
        }
    }
}

}  // namespace
}  // namespace quanel::testing
