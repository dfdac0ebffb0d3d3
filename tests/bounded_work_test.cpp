// Bounded work over each record's whole range: every call through the entry
// stays within the solver's bounds (9 start-value evaluations, 40 liquid-side
// and 40 vapour-side iterations) and returns either NaN or a density whose
// pressure is the requested one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <vector>

#include "interface/entry.h"
#include "sweep_grid.h"
#include "test_support.h"

namespace quanel::testing {
namespace {

constexpr int kStartEvaluationBound = 9;
constexpr int kIterationBound = 40;

// What the sweep of one record found.
struct SweepFindings {
    int calls = 0;
    int noRoot = 0;
    int maxStart = 0;
    int maxLiquid = 0;
    int maxVapour = 0;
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

void Check(const NamedRecord& r, ActiveEquation& state, ActiveEquation& oracle, double t, double p,
           SweepFindings& found) {
    const FluidEquation* selection = r.record;
    SolverWork counts{};
    const CallResult result = LiquidDensityCall(selection, state, t, p, r.fluidCode, r.variantFlag, &counts);
    ++found.calls;
    found.maxStart = std::max(found.maxStart, counts.startEvaluations);
    found.maxLiquid = std::max(found.maxLiquid, counts.liquidIterations);
    found.maxVapour = std::max(found.maxVapour, counts.vapourIterations);
    if (counts.startEvaluations > kStartEvaluationBound || counts.liquidIterations > kIterationBound ||
        counts.vapourIterations > kIterationBound) {
        found.Fault("work above the bounds", t, p, result.density);
    }
    const double d = result.density;
    if (std::isnan(d)) {
        ++found.noRoot;
        if (result.outcome != CallOutcome::kNoLiquidRoot && result.outcome != CallOutcome::kVapourNotConverged) {
            found.Fault("NaN for a valid state without a solver failure", t, p, d);
        }
    } else if (!(std::isfinite(d) && d >= 0.0)) {
        found.Fault("neither NaN nor a finite density >= 0", t, p, d);
    } else if (std::fabs(p) < 1e-16) {
        if (d != 0.0) found.Fault("nonzero density at zero pressure", t, p, d);
    } else if (!PressureMatches(oracle, t, p, d)) {
        found.Fault("density misses the pressure", t, p, d);
    }
}

TEST(BoundedWork, DenseSweepOfEveryRecord) {
    for (const NamedRecord& r : AllRecords()) {
        auto state = Activated(*r.record);
        auto oracle = Activated(*r.record);
        SweepFindings found;
        for (double t : SweepTemperatures(*r.record, 200)) {
            for (double p : SweepPressures(*r.record, t, 120)) Check(r, *state, *oracle, t, p, found);
        }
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
        std::printf("%-24s %6d calls, %5d NaN, at most %d start evaluations, %d + %d iterations\n", r.name,
                    found.calls, found.noRoot, found.maxStart, found.maxLiquid, found.maxVapour);
    }
}

}  // namespace
}  // namespace quanel::testing
