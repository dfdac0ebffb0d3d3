// SPDX-License-Identifier: MIT
// The states on a branch (interface/branch_state.h): the vapour branch's
// roots against its compiled spinodal, the stable branch made of the other
// two bit for bit, the codes of the edges and the states of the bands
// between the stored and the own critical temperature.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>
#include <memory>

#include "eos/compiled_curves.h"
#include "eos/pressure.h"
#include "fluids/compiled_curves_data.h"
#include "interface/branch_state.h"
#include "interface/density_call.h"
#include "quanel.h"
#include "solver/root_check.h"
#include "solver/vapour_density.h"
#include "test_support.h"

namespace quanel::testing {
namespace {

constexpr std::int32_t kLiquidBranch = static_cast<std::int32_t>(StateBranch::kLiquid);
constexpr std::int32_t kVapourBranch = static_cast<std::int32_t>(StateBranch::kVapour);
constexpr std::int32_t kStableBranch = static_cast<std::int32_t>(StateBranch::kStable);

bool SameBits(const StateOutcome& a, const StateOutcome& b) {
    return std::memcmp(&a.density, &b.density, sizeof(double)) == 0 && a.status == b.status && a.phase == b.phase &&
           std::memcmp(&a.saturationPressure, &b.saturationPressure, sizeof(double)) == 0 &&
           std::memcmp(&a.spinodalPressure, &b.spinodalPressure, sizeof(double)) == 0 && a.inRange == b.inRange;
}

// Over each record's temperatures from the minimum to just below the own
// critical one and pressures around the compiled vapour spinodal and the
// saturation pressure: at most the spinodal pressure (as evaluated at the
// curve's spinodal density, less 1e-9 of it) a root, rising, below the
// spinodal density (and the saturated vapour's below Psat), with the phase
// Psat tells; above it (1e-9 and more) status 7 with the curve's spinodal
// pressure.  The stable branch is the liquid one's state at P >= Psat and
// the vapour one's below, bit for bit.
TEST(BranchState, VapourBranchUpToItsSpinodalAndStableFromBoth) {
    auto workspace = std::make_unique<StateWorkspace>();
    auto state = std::make_unique<StateWorkspace>();
    const double factors[] = {1e-6, 0.2, 0.7, 0.999, 1.0, 1.001};
    const double near[] = {-1e-3, -1e-6, -1e-9, 1e-9, 1e-6, 1e-3, 0.5};
    for (const NamedRecord& r : AllRecords()) {
        const CompiledCurves* curves = r.entry->curves;
        ASSERT_NE(curves, nullptr);
        const OwnCriticalPoint c = OwnCritical(*curves);
        auto engine = Activated(*r.record);
        for (int i = 0; i <= 60; ++i) {
            const double t = CurvesMinTemperature(*curves) +
                             (c.temperature * (1.0 - 1e-5) - CurvesMinTemperature(*curves)) * i / 60.0;
            const CurveSaturation sat = SaturationFromCurves(*curves, t);
            const CurveSpinodal vsp = VapourSpinodalFromCurves(*curves, t);
            const double top = Pressure(*engine, t, vsp.density);
            std::vector<double> pressures;
            for (double f : factors) pressures.push_back(sat.pressure * f);
            for (double e : near) pressures.push_back(top * (1.0 + e));
            for (double p : pressures) {
                const StateOutcome v = StateOnBranch(r.entry, *workspace, t, p, kVapourBranch);
                const StateOutcome l = StateOnBranch(r.entry, *workspace, t, p, kLiquidBranch);
                const StateOutcome s = StateOnBranch(r.entry, *workspace, t, p, kStableBranch);
                EXPECT_TRUE(SameBits(s, p >= sat.pressure ? l : v)) << r.name << " T " << t << " P " << p;
                EXPECT_EQ(v.spinodalPressure, vsp.pressure) << r.name << " T " << t << " P " << p;
                EXPECT_EQ(v.saturationPressure, sat.pressure) << r.name << " T " << t << " P " << p;
                if (p > top * (1.0 + 1e-9)) {
                    EXPECT_EQ(v.status, StateStatus::kNoVapourRoot) << r.name << " T " << t << " P " << p;
                    EXPECT_TRUE(std::isnan(v.density)) << r.name << " T " << t << " P " << p;
                    continue;
                }
                if (!(p < top * (1.0 - 1e-9))) continue;
                ASSERT_EQ(v.status, StateStatus::kOk) << r.name << " T " << t << " P " << p;
                EXPECT_EQ(v.phase, p <= sat.pressure ? StatePhase::kVapour : StatePhase::kMetastableVapour)
                    << r.name << " T " << t << " P " << p;
                EXPECT_TRUE(IsEvaluatedRoot(*engine, t, p, v.density)) << r.name << " T " << t << " P " << p;
                EXPECT_GT(PressureDensityDerivative(*engine, t, v.density), 0.0) << r.name << " T " << t << " P " << p;
                EXPECT_LT(v.density, vsp.density) << r.name << " T " << t << " P " << p;
                if (p < sat.pressure) {
                    EXPECT_LT(v.density, sat.vapourDensity) << r.name << " T " << t << " P " << p;
                }
                if (p == sat.pressure) {
                    EXPECT_EQ(l.phase, StatePhase::kLiquid) << r.name << " T " << t;
                    EXPECT_EQ(v.phase, StatePhase::kVapour) << r.name << " T " << t;
                }
            }
        }
    }
}

// The vapour root's work is bounded: at most 61 evaluations for the root and
// the spinodal, and 61 for a walk below the curves' range, over states from
// the dilute gas to just below the spinodal, near the own critical point and
// below the minimum temperature.
TEST(BranchState, VapourRootWorkIsBounded) {
    for (const NamedRecord& r : AllRecords()) {
        const CompiledCurves* curves = r.entry->curves;
        const OwnCriticalPoint c = OwnCritical(*curves);
        auto engine = Activated(*r.record);
        const double low = CurvesMinTemperature(*curves);
        std::vector<double> temperatures{0.5 * low, 0.9 * low, low};
        for (int i = 1; i <= 40; ++i) temperatures.push_back(low + (c.temperature - low) * i / 41.0);
        for (double e : {1e-4, 1e-6, 1e-8, 1e-10}) temperatures.push_back(c.temperature * (1.0 - e));
        for (double t : temperatures) {
            const double top = t >= low ? VapourSpinodalFromCurves(*curves, t).pressure : c.pressure;
            for (double f : {1e-12, 1e-3, 0.3, 0.9, 0.99, 0.999999, 1.0, 1.0 + 1e-12, 2.0}) {
                SolverWork work{};
                const VapourRoot root = SolveVapourRoot(*engine, t, top * f, &work);
                EXPECT_LE(work.vapourIterations, 61) << r.name << " T " << t << " f " << f;
                EXPECT_LE(work.branchEvaluations, 61) << r.name << " T " << t << " f " << f;
                if (t >= low && f < 0.999999) {
                    EXPECT_EQ(root.outcome, VapourOutcome::kRoot) << r.name << " T " << t << " f " << f;
                }
                if (root.outcome == VapourOutcome::kRoot) {
                    EXPECT_TRUE(IsEvaluatedRoot(*engine, t, top * f, root.density)) << r.name << " T " << t;
                }
            }
        }
    }
}

// At and above the own critical temperature every branch is the classic
// call's root; the liquid branch is it everywhere.
TEST(BranchState, OneRootAboveTheCriticalTemperature) {
    auto workspace = std::make_unique<StateWorkspace>();
    for (const NamedRecord& r : AllRecords()) {
        const double tc = std::fmax(r.record->criticalTemperature, r.entry->curves->criticalTemperature);
        for (double t : {tc, tc * 1.01, tc * 1.5, 0.9 * tc}) {
            for (double p : {1.0, 0.5 * r.record->criticalPressure, r.record->criticalPressure, 3e4}) {
                const double classic = QuanelLiquidDensity(t, p, r.fluidCode, r.variantFlag);
                const StateOutcome l = StateOnBranch(r.entry, *workspace, t, p, kLiquidBranch);
                EXPECT_TRUE(std::memcmp(&l.density, &classic, sizeof classic) == 0) << r.name << " T " << t;
                if (t < tc) continue;
                for (std::int32_t b : {kVapourBranch, kStableBranch}) {
                    EXPECT_TRUE(SameBits(StateOnBranch(r.entry, *workspace, t, p, b), l)) << r.name << " T " << t;
                }
            }
        }
    }
}

// The edges: P < 0 on the vapour branch has no root, |P| < 1e-16 kPa gives
// 0 on every branch, a branch outside 0 to 2 and a bad input are invalid,
// no record is an unknown fluid.
TEST(BranchState, Edges) {
    auto workspace = std::make_unique<StateWorkspace>();
    const CatalogueEntry* co2 = RecordNamed("CarbonDioxideReference").entry;
    const StateOutcome negative = StateOnBranch(co2, *workspace, 250.0, -1.0, kVapourBranch);
    EXPECT_EQ(negative.status, StateStatus::kNoRoot);
    EXPECT_TRUE(std::isnan(negative.density));
    EXPECT_EQ(StateOnBranch(co2, *workspace, 250.0, -1.0, kStableBranch).status, StateStatus::kNoRoot);
    for (std::int32_t b : {kLiquidBranch, kVapourBranch, kStableBranch}) {
        for (double p : {1e-17, -1e-17, 0.0}) {
            const StateOutcome zero = StateOnBranch(co2, *workspace, 250.0, p, b);
            EXPECT_EQ(zero.status, StateStatus::kOk) << b << " P " << p;
            EXPECT_EQ(zero.density, 0.0) << b << " P " << p;
            EXPECT_EQ(zero.phase, StatePhase::kNone) << b << " P " << p;
        }
    }
    const struct {
        double t, p;
        std::int32_t branch;
    } invalid[] = {{250.0, 100.0, 3}, {250.0, 100.0, -1}, {std::nan(""), 100.0, 1}, {-1.0, 100.0, 1},
                   {0.0, 100.0, 2}, {250.0, HUGE_VAL, 1}, {HUGE_VAL, 100.0, 2}, {250.0, std::nan(""), 2}};
    for (const auto& c : invalid) {
        const StateOutcome s = StateOnBranch(co2, *workspace, c.t, c.p, c.branch);
        EXPECT_EQ(s.status, StateStatus::kInvalidInput) << c.t << " " << c.p << " " << c.branch;
        EXPECT_TRUE(std::isnan(s.density));
    }
    EXPECT_EQ(StateOnBranch(nullptr, *workspace, 250.0, 100.0, 1).status, StateStatus::kUnknownFluid);
}

// The bands between the stored and the own critical temperature.  Above the
// stored one (GERG-2004 oxygen) the classic density stays and its phase
// names the gas-like root; the stable branch there is the vapour.  Below it
// but above the own one (the hydrogen reference equation) the classic call
// and every branch give the isotherm's one root.
TEST(BranchState, BandsBetweenStoredAndOwnCriticalTemperature) {
    auto workspace = std::make_unique<StateWorkspace>();
    const NamedRecord& oxygen = RecordNamed("OxygenGerg");
    const double t = 154.614966144, p = 5016.881396;
    const double classic = QuanelLiquidDensity(t, p, oxygen.fluidCode, oxygen.variantFlag);
    EXPECT_NEAR(classic, 10.118, 1e-3);
    const StateOutcome liquid = StateOnBranch(oxygen.entry, *workspace, t, p, kLiquidBranch);
    EXPECT_TRUE(std::memcmp(&liquid.density, &classic, sizeof classic) == 0);
    EXPECT_TRUE(liquid.phase == StatePhase::kVapour || liquid.phase == StatePhase::kMetastableVapour);
    // The extended library's liquid state keeps its supercritical words by the stored Tc.
    EXPECT_EQ(LiquidStateOf(oxygen.entry, *workspace, t, p).phase, StatePhase::kSupercriticalGasLike);
    const StateOutcome stable = StateOnBranch(oxygen.entry, *workspace, t, p, kStableBranch);
    EXPECT_EQ(stable.status, StateStatus::kOk);
    EXPECT_NEAR(stable.density, classic, 1e-10 * classic);
    EXPECT_LT(p, stable.saturationPressure);
    EXPECT_EQ(stable.phase, StatePhase::kVapour);

    const NamedRecord& hydrogen = RecordNamed("HydrogenReference");
    const double th = 33.1445655394, ph = 1.20835694403;
    const double one = QuanelLiquidDensity(th, ph, hydrogen.fluidCode, hydrogen.variantFlag);
    EXPECT_NEAR(one, 0.00438610931, 1e-11);
    for (std::int32_t b : {kLiquidBranch, kVapourBranch, kStableBranch}) {
        const StateOutcome s = StateOnBranch(hydrogen.entry, *workspace, th, ph, b);
        EXPECT_EQ(s.status, StateStatus::kOk) << b;
        EXPECT_TRUE(std::memcmp(&s.density, &one, sizeof one) == 0) << b;
        EXPECT_EQ(s.phase, StatePhase::kVapour) << b;
    }
    // Over the hydrogen band every classic state has a density, a root.
    const double own = hydrogen.entry->curves->criticalTemperature;
    auto engine = Activated(*hydrogen.record);
    for (int i = 0; i <= 20; ++i) {
        const double tb = own + (hydrogen.record->criticalTemperature - own) * (0.01 + 0.98 * i / 20.0);
        for (double pb : {1e-3, 1.0, 100.0, 1000.0, 1296.0, 1300.0, 2000.0, 1e4}) {
            const double rho = QuanelLiquidDensity(tb, pb, hydrogen.fluidCode, hydrogen.variantFlag);
            ASSERT_TRUE(std::isfinite(rho)) << "T " << tb << " P " << pb;
            EXPECT_TRUE(IsEvaluatedRoot(*engine, tb, pb, rho)) << "T " << tb << " P " << pb;
        }
    }
}

}  // namespace
}  // namespace quanel::testing
