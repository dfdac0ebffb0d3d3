// SPDX-License-Identifier: MIT
// The delta sums that the pressure routines take in one pass over the terms
// against the same pairs requested one by one from the general evaluator:
// the same bits and the same cache marks, at new points and at points that
// the result cache answers because they lie within its same-point tolerance;
// likewise the pairs that the properties of a state take in one pass.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "test_support.h"

namespace quanel::testing {
namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Valid slots and their values must agree between the two states.
void ExpectSameCache(const ActiveEquation& a, const ActiveEquation& b, const char* where) {
    ASSERT_EQ(a.cache.marks.resultValid, b.cache.marks.resultValid) << where;
    for (int slot = 0; slot < kPairSlots; ++slot) {
        if ((a.cache.marks.resultValid & (1u << slot)) != 0) {
            ASSERT_TRUE(SameBits(a.cache.resultCache[slot], b.cache.resultCache[slot])) << where << " slot " << slot;
        }
    }
    ASSERT_TRUE(SameBits(a.cache.marks.lastDelta, b.cache.marks.lastDelta)) << where;
    ASSERT_TRUE(SameBits(a.cache.marks.lastTau, b.cache.marks.lastTau)) << where;
}

// Sequences of points at one tau that step by less than the evaluator's
// same-point tolerance, each asked for the pairs up to (0, 1), (0, 2) or
// (0, 3) in turn, so that a request finds some of its pairs computed and
// some not (the slope's pass keeps the ordinary terms' share of (0, 3)).
TEST(DeltaSums, OnePassGivesTheBitsOfSeparateRequests) {
    std::mt19937_64 random(20261222);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int orders[][3] = {{2, 3, 1}, {2, 3, 3}, {1, 2, 3}, {3, 2, 1}};
    for (const NamedRecord& r : AllRecords()) {
        const FluidEquation& e = *r.record;
        auto onePass = Activated(e);
        auto separate = Activated(e);
        for (int i = 0; i < 400; ++i) {
            const double t = e.minTemperature + unit(random) * (1.5 * e.criticalTemperature - e.minTemperature);
            const double tau = e.reducingTemperature / t;
            // Deltas below 0.5, where one unit in the last place is within
            // the 1e-16 tolerance, and dense ones.
            const double delta = i % 2 == 0 ? 0.45 * unit(random) : 1.0 + 2.0 * unit(random);
            // The first two are the same point at every delta.
            const double nearby[] = {delta, delta + 5e-17, std::nextafter(delta, 1e300), std::nextafter(delta, 0.0),
                                     delta * (1.0 + 1e-9)};
            const auto& order = orders[i % 4];
            int step = 0;
            for (const double d : nearby) {
                const int highest = order[step++ % 3];
                const DeltaSums sums = ResidualDeltaSums(*onePass, tau, d, highest);
                const double s[3] = {sums.s1, sums.s2, sums.s3};
                for (int j = 1; j <= 3; ++j) {
                    const double expected = j <= highest ? ResidualHelmholtz(*separate, 0, j, tau, d) : 0.0;
                    ASSERT_TRUE(SameBits(s[j - 1], expected))
                        << r.name << " tau " << tau << " delta " << d << " pair (0, " << j << ")";
                }
                ExpectSameCache(*onePass, *separate, r.name);
            }
        }
    }
}

// The properties' pairs (0, 0), (0, 1), (0, 2), (1, 0), (1, 1), (2, 0), asked for at
// new points, after the delta sums of a solve at the same point, and at
// points within the same-point tolerance: the bits and marks of separate
// requests.
TEST(PropertySums, OnePassGivesTheBitsOfSeparateRequests) {
    std::mt19937_64 random(20261226);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (const NamedRecord& r : AllRecords()) {
        const FluidEquation& e = *r.record;
        auto onePass = Activated(e);
        auto separate = Activated(e);
        for (int i = 0; i < 300; ++i) {
            const double t = e.minTemperature + unit(random) * (1.5 * e.criticalTemperature - e.minTemperature);
            const double tau = e.reducingTemperature / t;
            const double delta = i % 2 == 0 ? 0.45 * unit(random) : 1.0 + 2.0 * unit(random);
            const int before = i % 4;  // 0: a new point; else the delta sums up to (0, before) first
            if (before > 0) {
                ResidualDeltaSums(*onePass, tau, delta, before);
                for (int j = 1; j <= before; ++j) ResidualHelmholtz(*separate, 0, j, tau, delta);
            }
            for (const double d : {delta, delta + 5e-17, delta * (1.0 + 1e-9)}) {
                const PropertySums sums = ResidualPropertySums(*onePass, tau, d);
                const double got[] = {sums.a, sums.d1, sums.d2, sums.t1, sums.t1d1, sums.t2};
                const int pairs[][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {2, 0}};
                for (int k = 0; k < 6; ++k) {
                    const double expected = ResidualHelmholtz(*separate, pairs[k][0], pairs[k][1], tau, d);
                    ASSERT_TRUE(SameBits(got[k], expected)) << r.name << " tau " << tau << " delta " << d << " pair ("
                                                            << pairs[k][0] << ", " << pairs[k][1] << ")";
                }
                ExpectSameCache(*onePass, *separate, r.name);
            }
        }
    }
}

// The properties' pairs stepped from the point of the last refresh
// (ResidualPropertySumsNearLast) against their direct evaluation at the new
// point: within 1e-10 of max(1, |value|) for steps the route takes (first
// order in delta up to 2^-28, second order up to 2^-24 for records of
// ordinary terms alone), a wrong or missing step coefficient misses by 1e-8
// or more at a step of 1e-9; the bits of the direct evaluation for a larger
// step; at the same point the delta pairs of ResidualPropertySums, bit for
// bit (the tau pairs are summed in another order).
TEST(PropertySums, NearTheLastRefreshFollowTheDirectEvaluation) {
    std::mt19937_64 random(20270102);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (const NamedRecord& r : AllRecords()) {
        const FluidEquation& e = *r.record;
        auto stepped = Activated(e);
        auto direct = Activated(e);
        for (int i = 0; i < 200; ++i) {
            const double t = e.minTemperature + unit(random) * (e.criticalTemperature - e.minTemperature);
            const double tau = e.reducingTemperature / t;
            const double last = 1.2 + 1.8 * unit(random);
            for (const double h : {0.0, 1e-13, -1e-12, 1e-9, -1.8e-9, 3e-8, -5e-8, 1e-6}) {
                ResidualDeltaSums(*stepped, tau, last, 3);
                const double delta = last * (1.0 + h);
                const PropertySums got = ResidualPropertySumsNearLast(EvaluatorOf(*stepped), tau, delta, true);
                InvalidateEvaluationCache(direct->cache, *direct->plan);
                const PropertySums want = ResidualPropertySums(*direct, tau, delta);
                const double g[] = {got.a, got.d1, got.d2, got.t1, got.t1d1, got.t2};
                const double w[] = {want.a, want.d1, want.d2, want.t1, want.t1d1, want.t2};
                const bool taken = h == 0.0 || std::fabs(h) <= 0x1p-28 ||
                                   (e.specialTermCount == 0 && std::fabs(h) <= 0x1p-24);
                for (int k = 0; k < 6; ++k) {
                    if (!taken || (h == 0.0 && k < 3)) {
                        ASSERT_TRUE(SameBits(g[k], w[k])) << r.name << " T " << t << " delta " << last << " h " << h
                                                          << " pair " << k;
                    } else {
                        ASSERT_NEAR(g[k], w[k], 1e-10 * std::fmax(1.0, std::fabs(w[k])))
                            << r.name << " T " << t << " delta " << last << " h " << h << " pair " << k;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace quanel::testing
