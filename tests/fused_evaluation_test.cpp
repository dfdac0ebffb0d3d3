// The fused pressure routines (one pass over the terms per state) against the
// general evaluator's pressure routines called one by one: the same bits for
// every value and evaluator state, including the points that the result cache
// answers because they lie within its same-point tolerance.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "test_support.h"

namespace quanel::testing {
namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Valid slots and their values must agree between the two states.
void ExpectSameCache(const ActiveEquation& a, const ActiveEquation& b, const char* where) {
    for (int slot : {0, 4, 8, 12}) {
        ASSERT_EQ(a.cache.resultValid[slot], b.cache.resultValid[slot]) << where << " slot " << slot;
        if (a.cache.resultValid[slot]) {
            ASSERT_TRUE(SameBits(a.cache.resultCache[slot], b.cache.resultCache[slot])) << where << " slot " << slot;
        }
    }
    ASSERT_TRUE(SameBits(a.cache.lastDelta, b.cache.lastDelta)) << where;
    ASSERT_TRUE(SameBits(a.cache.lastTau, b.cache.lastTau)) << where;
}

// Sequences of states at one temperature that step by less than the
// evaluator's same-point tolerance, after a full evaluation and after a
// slope-only one (which leaves the third delta pair to be computed at the
// nearby point).
TEST(FusedEvaluation, NearbyPointsGiveTheSameBitsAsSeparateRequests) {
    std::mt19937_64 random(20261222);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (const NamedRecord& r : AllRecords()) {
        const FluidEquation& e = *r.record;
        auto fused = Activated(e);
        auto sequential = Activated(e);
        for (int i = 0; i < 400; ++i) {
            const double t = e.minTemperature + unit(random) * (1.5 * e.criticalTemperature - e.minTemperature);
            // Densities below 0.5 Dred, where one unit in the last place is
            // within the 1e-16 tolerance in delta, and dense ones.
            const double rho = (i % 2 == 0 ? 0.45 * unit(random) : 1.0 + 2.0 * unit(random)) * e.reducingDensity;
            const double nearby[] = {rho, std::nextafter(rho, 1e300), rho + 5e-17 * e.reducingDensity,
                                     std::nextafter(rho, 0.0), rho * (1.0 + 1e-9)};
            for (int pattern = 0; pattern < 2; ++pattern) {
                for (const double density : nearby) {
                    if (pattern == 1 && density == rho) {
                        const double a = PressureDensityDerivativeFused(*fused, t, density);
                        const double b = PressureDensityDerivative(*sequential, t, density);
                        ASSERT_TRUE(SameBits(a, b)) << r.name << " T " << t << " rho " << density;
                        continue;
                    }
                    const PressureDerivatives a = PressureWithDensityDerivatives(*fused, t, density);
                    const double p = Pressure(*sequential, t, density);
                    const double p1 = PressureDensityDerivative(*sequential, t, density);
                    const double p2 = PressureSecondDensityDerivative(*sequential, t, density);
                    ASSERT_TRUE(SameBits(a.pressure, p)) << r.name << " T " << t << " rho " << density;
                    ASSERT_TRUE(SameBits(a.slope, p1)) << r.name << " T " << t << " rho " << density;
                    ASSERT_TRUE(SameBits(a.curvature, p2)) << r.name << " T " << t << " rho " << density;
                    ExpectSameCache(*fused, *sequential, r.name);
                }
            }
        }
    }
}

}  // namespace
}  // namespace quanel::testing
