// SPDX-License-Identifier: MIT
// Bounded work over each record's whole range: every call through the entry
// stays within the solver's bounds (9 start-value evaluations, 40 liquid-side
// and 40 vapour-side iterations; after a failed liquid iteration, at most 60
// evaluations on the liquid branch and about 30 on average over the NaN
// calls) and returns either NaN or a density whose pressure is the requested
// one.  Below Tc, wherever an independent walk down the liquid branch finds a
// root, the call returns one, and every density it returns lies on that
// branch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <vector>

#include "interface/density_call.h"
#include "liquid_walk.h"
#include "sweep_grid.h"
#include "test_support.h"

namespace quanel::testing {
namespace {

constexpr int kStartEvaluationBound = 9;
constexpr int kIterationBound = 40;
constexpr int kBranchEvaluationBound = 60;
constexpr double kBranchEvaluationMean = 30.0;  // over the NaN calls that searched the branch

// What the sweep of one record found.
struct SweepFindings {
    int calls = 0;
    int noRoot = 0;
    int maxStart = 0;
    int maxLiquid = 0;
    int maxVapour = 0;
    int maxBranch = 0;
    // NaN calls that searched the liquid branch, and their evaluations there,
    // below 1 - 1e-6 Tc: closer to Tc the walk to the spinodal slows down
    // near the double zero of dP/drho at the critical point, and the sweep's
    // temperatures one double from Tc would dominate the mean.
    int noRootOnBranch = 0;
    long noRootBranch = 0;
    int faults = 0;
    std::ostringstream firstFaults;

    void Fault(const char* what, double t, double p, double density) {
        if (++faults <= 5) firstFaults << what << " at T " << t << " K, P " << p << " kPa: " << density << "\n";
    }
};

// The pressure a density gives, against the request: 1e-9 relative, or the
// rounding floor 1e-12 rho R T of P = (1 + S1) rho R T far below rho R T.
bool PressureMatches(ActiveEquation& oracle, double t, double p, double density) {
    const double computed = Pressure(oracle, t, density);
    const double allowed = std::fmax(1e-9 * std::fabs(p), 1e-12 * density * oracle.gasConstant * t);
    return std::fabs(computed - p) <= allowed;
}

// rootExpected: the walk down the liquid branch passed the pressure;
// branchFloor: below it no density is on the liquid branch (0: no floor).
void Check(const NamedRecord& r, ActiveEquation& state, ActiveEquation& oracle, double t, double p,
           bool rootExpected, double branchFloor, SweepFindings& found) {
    const CatalogueEntry* selection = r.entry;
    SolverWork counts{};
    const DensityResult result = LiquidDensityCall(selection, state, t, p, r.fluidCode, r.variantFlag, &counts);
    ++found.calls;
    found.maxStart = std::max(found.maxStart, counts.startEvaluations);
    found.maxLiquid = std::max(found.maxLiquid, counts.liquidIterations);
    found.maxVapour = std::max(found.maxVapour, counts.vapourIterations);
    found.maxBranch = std::max(found.maxBranch, counts.branchEvaluations);
    if (counts.startEvaluations > kStartEvaluationBound || counts.liquidIterations > kIterationBound ||
        counts.vapourIterations > kIterationBound || counts.branchEvaluations > kBranchEvaluationBound) {
        found.Fault("work above the bounds", t, p, result.density);
    }
    const double d = result.density;
    if (std::isnan(d)) {
        ++found.noRoot;
        if (counts.branchEvaluations > 0 && t < (1.0 - 1e-6) * r.record->criticalTemperature) {
            ++found.noRootOnBranch;
            found.noRootBranch += counts.branchEvaluations;
        }
        if (rootExpected) found.Fault("NaN where the liquid branch has a root", t, p, d);
        if (result.status != StateStatus::kNoLiquidRoot && result.status != StateStatus::kNotConverged) {
            found.Fault("NaN for a valid state without a solver failure", t, p, d);
        }
    } else if (!(std::isfinite(d) && d >= 0.0)) {
        found.Fault("neither NaN nor a finite density >= 0", t, p, d);
    } else if (std::fabs(p) < 1e-16) {
        if (d != 0.0) found.Fault("nonzero density at zero pressure", t, p, d);
    } else if (!PressureMatches(oracle, t, p, d)) {
        found.Fault("density misses the pressure", t, p, d);
    } else if (d < branchFloor) {
        found.Fault("a root behind the liquid spinodal, off the liquid branch", t, p, d);
    }
}

TEST(BoundedWork, DenseSweepOfEveryRecord) {
    for (const NamedRecord& r : AllRecords()) {
        auto state = Activated(*r.record);
        auto oracle = Activated(*r.record);
        SweepFindings found;
        const double tc = r.record->criticalTemperature;
        for (double t : SweepTemperatures(*r.record, 200)) {
            std::vector<double> pressures = SweepPressures(*r.record, t, 120);
            if (t >= tc) {
                for (double p : pressures) Check(r, *state, *oracle, t, p, false, 0.0, found);
                continue;
            }
            // Below Tc the branch from the maximum density down to the walk's
            // last rising point has a root for every pressure between the two
            // ends; the sweep adds pressures along it and around its foot.
            const WalkedBranch walked = WalkLiquidBranch(*oracle, t);
            const double low = walked.lowPressure;
            const double span = std::fmin(walked.topPressure, r.record->criticalPressure) - low;
            for (double k : {-1e-2, -1e-5, 1e-9, 1e-5, 1e-3, 0.1, 0.25, 0.5, 0.75, 0.9}) {
                pressures.push_back(low + k * (k < 0.0 ? std::fabs(low) : span));
            }
            // The walk's steps are 1e-3 in density: the spinodal lies within
            // one step below its last rising point.
            const double floor = walked.spinodal ? walked.lowDensity * (1.0 - 1e-3) : 0.0;
            for (double p : Sorted(pressures)) {
                const bool onBranch = walked.spinodal && p >= low && p <= walked.topPressure;
                Check(r, *state, *oracle, t, p, onBranch, floor, found);
            }
        }
        const double branchMean =
            found.noRootOnBranch > 0 ? static_cast<double>(found.noRootBranch) / found.noRootOnBranch : 0.0;
        EXPECT_LE(branchMean, kBranchEvaluationMean) << r.name;
        EXPECT_LE(found.maxBranch, kBranchEvaluationBound) << r.name;
        EXPECT_EQ(found.faults, 0) << r.name << ", first faults:\n" << found.firstFaults.str();
        EXPECT_LE(found.maxStart, kStartEvaluationBound) << r.name;
        EXPECT_LE(found.maxLiquid, kIterationBound) << r.name;
        EXPECT_LE(found.maxVapour, kIterationBound) << r.name;
        // The sweep reaches the solver's every side: start values, both
        // iterations and states without a liquid root.
        EXPECT_GT(found.maxStart, 0) << r.name;
        EXPECT_GT(found.maxLiquid, 0) << r.name;
        EXPECT_GT(found.maxVapour, 0) << r.name;
        EXPECT_GT(found.noRoot, 0) << r.name;
        std::printf(
            "%-24s %6d calls, %5d NaN, at most %d start evaluations, %d + %d iterations; on the liquid branch "
            "%.1f evaluations per NaN call searching it (%d calls below 1 - 1e-6 Tc), at most %d\n",
            r.name, found.calls, found.noRoot, found.maxStart, found.maxLiquid, found.maxVapour, branchMean,
            found.noRootOnBranch, found.maxBranch);
    }
}

}  // namespace
}  // namespace quanel::testing
