// SPDX-License-Identifier: MIT
// Activation: copied constants and limits, the non-analytic flag, the getters
// and the invalidation of the evaluation cache.
#include <gtest/gtest.h>

#include <limits>

#include "equation_fixture.h"
#include "test_support.h"

namespace quanel::testing {
namespace {

TEST(Activation, NonAnalyticFlagOnlyForCarbonDioxideReference) {
    for (const NamedRecord& r : AllRecords()) {
        auto state = Activated(*r.record);
        EXPECT_EQ(state->noNonAnalyticTerms, r.record == &CarbonDioxideReference ? 0 : 1) << r.name;
        EXPECT_EQ(state->equation, r.record);
    }
}

TEST(Activation, CopiesConstantsAndSetsStatus) {
    auto state = std::make_unique<ActiveEquation>();
    std::int32_t status = 77;
    ActivateEquation(*state, HydrogenReference, status, EntryOf(HydrogenReference)->plan,
                     EntryOf(HydrogenReference)->curves);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(state->reducingTemperature, 33.145);
    EXPECT_EQ(state->reducingDensity, 15.508);
    EXPECT_EQ(state->gasConstant, 8.314472);
}

// The density limit comes third, the pressure limit fourth.
TEST(Activation, LimitsInGetterOrder) {
    auto state = Activated(CarbonDioxideReference);
    const EquationLimits limits = GetEquationLimits(*state);
    EXPECT_EQ(limits.minTemperature, 216.592);
    EXPECT_EQ(limits.maxTemperature, 2000.0);
    EXPECT_EQ(limits.maxDensity, 37.24);
    EXPECT_EQ(limits.maxPressure, 800000.0);
}

TEST(Activation, CriticalDefaultsReplaceUnusableValues) {
    FluidEquation equation = NitrousOxide;
    equation.criticalTemperature = 0.0;
    auto state = Activated(equation);
    CriticalParameters c = GetCriticalParametersOrDefaults(*state);
    EXPECT_EQ(c.temperature, 300.0);
    EXPECT_EQ(c.pressure, 7245.0);
    EXPECT_EQ(c.density, 10.27);

    equation = NitrousOxide;
    equation.criticalPressure = -5.0;
    equation.criticalDensity = std::numeric_limits<double>::quiet_NaN();
    state = Activated(equation);
    c = GetCriticalParametersOrDefaults(*state);
    EXPECT_EQ(c.temperature, 309.52);
    EXPECT_EQ(c.pressure, 1000.0);
    EXPECT_EQ(c.density, 10.0);
}

// A special row is non-analytic when its D reaches 1e-12 in magnitude,
// whatever its other constants hold; one such row switches the distance
// factor on.
TEST(Activation, NonAnalyticFlagFollowsTheKindOfTheRows) {
    struct Case {
        double d;
        double a;
        std::int32_t expected;
    };
    for (const Case c : {Case{275.0, 0.3, 0}, Case{275.0, 0.0, 0}, Case{-1e-12, 0.3, 0}, Case{5e-13, 0.3, 1},
                         Case{0.0, 0.0, 1}}) {
        const TermRow rows[] = {{1.0, 1.0, 1.0, 0.0, 1.0}, {0.5, 1.0, 1.0, 2.0, 0.0}};
        const SpecialTermRow special[] = {{{2.0, -20.0, -300.0, 1.1, 1.0, c.d, 0.3, c.a}}};
        const FluidEquation equation = EquationOfRows(rows, 1, special, 1);
        const auto state = Activated(equation);
        EXPECT_EQ(state->noNonAnalyticTerms, c.expected) << "D " << c.d << ", a " << c.a;
        EXPECT_EQ(state->plan->special[0].nonAnalytic, c.expected == 0) << "D " << c.d;
    }
}

// After an activation, the first evaluation refreshes even at the point of
// the last evaluation before it, so no value of the previous record survives.
TEST(Activation, InvalidatesTheEvaluationCache) {
    const double tau = 1.2;
    const double delta = 1.7;
    auto fresh = Activated(CarbonDioxideGerg);
    const double expected = ResidualHelmholtz(*fresh, 0, 1, tau, delta);

    auto reused = Activated(CarbonDioxideReference);
    (void)ResidualHelmholtz(*reused, 0, 1, tau, delta);
    std::int32_t status = 0;
    const CatalogueEntry& gerg = *EntryOf(CarbonDioxideGerg);
    ActivateEquation(*reused, CarbonDioxideGerg, status, gerg.plan, gerg.curves);
    EXPECT_EQ(reused->cache.marks.lastDelta, 0.0);
    EXPECT_EQ(reused->cache.marks.lastTau, 0.0);
    EXPECT_EQ(ResidualHelmholtz(*reused, 0, 1, tau, delta), expected);
    // And activating the same record again gives the same results as once.
    ActivateEquation(*reused, CarbonDioxideGerg, status, gerg.plan, gerg.curves);
    EXPECT_EQ(ResidualHelmholtz(*reused, 0, 1, tau, delta), expected);
    EXPECT_EQ(ResidualHelmholtz(*reused, 0, 0, tau, delta), ResidualHelmholtz(*fresh, 0, 0, tau, delta));
}

}  // namespace
}  // namespace quanel::testing
