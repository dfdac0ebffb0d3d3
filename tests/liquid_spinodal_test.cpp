// SPDX-License-Identifier: MIT
// The liquid spinodal: the first dP/drho = 0 coming down from the dense side.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "liquid_walk.h"
#include "solver/liquid_spinodal.h"
#include "sweep_grid.h"
#include "test_support.h"

namespace quanel::testing {
namespace {

// Temperatures from the minimum to just below Tc, closer together near Tc.
std::vector<double> SubcriticalTemperatures(const FluidEquation& e, int steps) {
    std::vector<double> t;
    const double tc = e.criticalTemperature;
    for (int i = 0; i < steps; ++i) {
        const double f = static_cast<double>(i) / steps;
        t.push_back(tc - (tc - e.minTemperature) * (1.0 - f) * (1.0 - f));
    }
    for (double d : {1e-3, 1e-4, 1e-5}) t.push_back(tc * (1.0 - d));
    return t;
}

// Where the fine walk meets a zero, the spinodal is that zero: dP/drho
// changes sign within 1e-9 of it, it agrees with the walk to the walk's step,
// and its pressure is the equation's there.  Where the walk meets none, none
// is found.
TEST(LiquidSpinodal, IsTheFirstSlopeZeroFromTheDenseSide) {
    for (const NamedRecord& r : AllRecords()) {
        const FluidEquation& e = *r.record;
        auto state = Activated(e);
        auto oracle = Activated(e);
        for (double t : SubcriticalTemperatures(e, 60)) {
            SolverWork work{};
            const LiquidSpinodal s = FindLiquidSpinodal(*state, t, &work);
            const WalkedBranch walked = WalkLiquidBranch(*oracle, t, 2e-4);
            ASSERT_EQ(s.found, walked.spinodal) << r.name << " T " << t;
            EXPECT_LE(work.branchEvaluations, 60) << r.name << " T " << t;
            if (!s.found) {
                EXPECT_TRUE(std::isnan(s.density) && std::isnan(s.pressure)) << r.name << " T " << t;
                continue;
            }
            EXPECT_NEAR(s.density, walked.lowDensity, 2.5e-4 * walked.lowDensity) << r.name << " T " << t;
            EXPECT_GT(PressureDensityDerivative(*oracle, t, s.density * (1.0 + 1e-9)), 0.0) << r.name << " T " << t;
            EXPECT_LE(PressureDensityDerivative(*oracle, t, s.density * (1.0 - 1e-9)), 0.0) << r.name << " T " << t;
            EXPECT_EQ(s.pressure, Pressure(*oracle, t, s.density)) << r.name << " T " << t;
            EXPECT_EQ(s.curvature, PressureSecondDensityDerivative(*oracle, t, s.density)) << r.name << " T " << t;
            // The minimum of the branch: no lower pressure on the walk.
            EXPECT_LE(s.pressure, walked.lowPressure + 1e-9 * std::fabs(walked.lowPressure)) << r.name << " T " << t;
        }
    }
}

// The isotherm of the carbon dioxide reference equation at 0.9993 Tc dips
// towards dP/drho = 0 at 11.9 mol/L without reaching it; its spinodal lies
// below, at 11.56 mol/L.  Steps sized for the smooth branch pass over the
// dip's far side and the zero behind it.
TEST(LiquidSpinodal, PastADipThatStaysAboveZero) {
    auto state = Activated(CarbonDioxideReference);
    const double t = 303.90849;
    const LiquidSpinodal s = FindLiquidSpinodal(*state, t);
    ASSERT_TRUE(s.found);
    EXPECT_NEAR(s.density, 11.563, 1e-3);
    EXPECT_GT(PressureDensityDerivative(*state, t, 11.9), 0.0);
}

TEST(LiquidSpinodal, NoneAtOrAboveTheCriticalTemperature) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    for (const NamedRecord& r : AllRecords()) {
        auto state = Activated(*r.record);
        const double tc = r.record->criticalTemperature;
        for (double t : {tc, Above(tc), 2.0 * tc, 0.0, -1.0, kNaN}) {
            const LiquidSpinodal s = FindLiquidSpinodal(*state, t);
            EXPECT_FALSE(s.found) << r.name << " T " << t;
            EXPECT_TRUE(std::isnan(s.pressure)) << r.name << " T " << t;
        }
    }
}

}  // namespace
}  // namespace quanel::testing
