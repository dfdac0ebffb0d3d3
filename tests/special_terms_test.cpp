// SPDX-License-Identifier: MIT
// The critical-region terms: their guards at and around the critical point,
// and the distance-function flag.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "eos/special_terms.h"
#include "equation_fixture.h"
#include "test_support.h"

namespace quanel::testing {
namespace {

constexpr int kPairs[10][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {2, 0}, {3, 0}, {1, 1}, {2, 1}, {1, 2}};

// At tau = delta = 1 the non-analytic brackets are replaced by +-1e-10: every
// pair is finite, and the point gives what tau = 1 - 1e-10, delta = 1 + 1e-10
// give.  The pure delta pairs are continuous there; the tau
// pairs are not: (2, 0) grows like |1 - tau|^(-1/4) towards the point.
TEST(SpecialTerms, CarbonDioxideAtItsCriticalPoint) {
    auto state = Activated(CarbonDioxideReference);
    auto nearby = Activated(CarbonDioxideReference);
    auto neighbour = Activated(CarbonDioxideReference);
    for (const auto& pair : kPairs) {
        const double atPoint = ResidualHelmholtz(*state, pair[0], pair[1], 1.0, 1.0);
        EXPECT_TRUE(std::isfinite(atPoint)) << pair[0] << ", " << pair[1];
        EXPECT_NEAR(atPoint, ResidualHelmholtz(*nearby, pair[0], pair[1], 1.0 - 1e-10, 1.0 + 1e-10),
                    1e-6 * std::fmax(1.0, std::fabs(atPoint)));
        if (pair[0] == 0) {
            const double away = ResidualHelmholtz(*neighbour, pair[0], pair[1], 1.0, 1.0 + 1e-7);
            EXPECT_NEAR(atPoint, away, 1e-5 * std::fmax(1.0, std::fabs(atPoint))) << "(0, " << pair[1] << ")";
        }
    }
    struct Growth {
        double distance;
        double value;
    };
    for (const Growth g : {Growth{1e-4, -9.98}, Growth{1e-8, -68.7}, Growth{0.0, -224.2}}) {
        auto fresh = Activated(CarbonDioxideReference);
        EXPECT_NEAR(ResidualHelmholtz(*fresh, 2, 0, 1.0 - g.distance, 1.0), g.value, 0.05) << g.distance;
    }
}

// Without its Gaussian terms the hydrogen reference equation misses its
// critical pressure by 44 %; with them it is within 1e-4 (checked with the
// catalogue).
TEST(SpecialTerms, HydrogenCriticalPressureNeedsTheGaussians) {
    FluidEquation ordinaryOnly = HydrogenReference;
    ordinaryOnly.specialTermCount = 0;
    auto state = Activated(ordinaryOnly);
    const double p = Pressure(*state, HydrogenReference.criticalTemperature, HydrogenReference.criticalDensity);
    EXPECT_NEAR(p / HydrogenReference.criticalPressure - 1.0, -0.44, 0.01);
}

// An equation whose special terms are all Gaussian gives the same bits with
// and without the distance factor switched on.
TEST(SpecialTerms, AllGaussianEquationIgnoresTheDistanceFlag) {
    for (const FluidEquation* equation : {&NitrogenReference, &HydrogenReference, &ArgonReference}) {
        auto off = Activated(*equation);
        auto on = Activated(*equation);
        on->noNonAnalyticTerms = 0;
        for (const auto& point : {std::array{0.9, 1.1}, std::array{1.5, 2.2}, std::array{1.0, 1.0}}) {
            for (const auto& pair : kPairs) {
                EXPECT_EQ(ResidualHelmholtz(*off, pair[0], pair[1], point[0], point[1]),
                          ResidualHelmholtz(*on, pair[0], pair[1], point[0], point[1]));
            }
        }
    }
}

// One Gaussian term n tau^t delta^d exp(c1 (delta - eps)^2 + c2 (tau - gamma)^2).
struct GaussianFixture {
    TermRow rows[2] = {{0.0, 0.0, 1.0, 0.0, 1.0}, {0.5, 1.0, 2.0, 2.0, 0.0}};
    SpecialTermRow special[1] = {{{2.0, -20.0, -300.0, 1.2, 1.0, 0.0, 0.0, 0.0}}};
    FluidEquation equation = EquationOfRows(rows, 1, special, 1);
};

TEST(SpecialTerms, GaussianBracketsBelowTheGuardBecomePositive) {
    GaussianFixture fixture;
    for (double delta : {1.0, 1.0 - 5e-11}) {
        auto state = Activated(fixture.equation);
        (void)ResidualHelmholtz(*state, 0, 1, 1.2, delta);
        EXPECT_EQ(state->cache.special.rows[0].deltaBracket, 1e-10) << delta;
        EXPECT_EQ(state->cache.special.rows[0].tauBracket, 1e-10);
    }
}

// A negative bracket squared is positive: delta - epsilon = -0.5 gives the
// value of a bracket of +0.5.
TEST(SpecialTerms, SquaredBracketKeepsNoSign) {
    GaussianFixture fixture;
    auto state = Activated(fixture.equation);
    const double expected = 0.5 * 1.1 * 0.25 * std::exp(-20.0 * 0.25 - 300.0 * 0.01);
    EXPECT_NEAR(ResidualHelmholtz(*state, 0, 0, 1.1, 0.5), expected, 1e-12 * expected);
}

}  // namespace
}  // namespace quanel::testing
