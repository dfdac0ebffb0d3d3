// SPDX-License-Identifier: MIT
// The check that a solved density is a root (solver/root_check.h): ordinary
// roots pass, in range on the last iterate alone and by evaluation alike;
// the deep extrapolation's non-roots fail and the call returns NaN; roots
// where the pressure is ill-conditioned pass although clause 1 misses them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "interface/density_call.h"
#include "quanel.h"
#include "solver/liquid_density.h"
#include "solver/root_check.h"
#include "sweep_grid.h"
#include "test_support.h"

namespace quanel::testing {
namespace {

struct Solved {
    double density;
    StateStatus status;
    LastIterate last;
};

Solved SolveRaw(ActiveEquation& state, double t, double p) {
    Solved s{0.0, StateStatus::kOk, {}};
    SolveLiquidDensity(state, t, p, kLiquidRoot, 0, s.density, s.status, nullptr, &s.last);
    return s;
}

double ClauseOneMiss(const FluidEquation& e, double t, double p, double density) {
    const double computed = Pressure(*Activated(e), t, density);
    return std::fabs(computed - p) / std::fmax(1e-8 * std::fabs(p), 1e-12 * density * e.gasConstant * t);
}

// n ulp above x, or -n below it for n < 0.
double Ulps(double x, int n) {
    for (int i = 0; i < n; ++i) x = std::nextafter(x, HUGE_VAL);
    for (int i = 0; i > n; --i) x = std::nextafter(x, -HUGE_VAL);
    return x;
}

// Every solved density of every record's grid and benchmark states, within
// the record's range: its evaluated pressure meets clause 1, the last
// iterate's model (what the call decides on in range) agrees, and a density
// 1e-5 off, whose pressure misses, is refused.
TEST(RootCheck, InRangeRootsPassOnTheIterateAndByEvaluation) {
    for (const NamedRecord& r : AllRecords()) {
        const FluidEquation& e = *r.record;
        auto state = Activated(e);
        int held = 0;
        int refused = 0;
        auto check = [&](double t, double p) {
            if (!InEquationRange(*state, t, p)) return;
            const Solved s = SolveRaw(*state, t, p);
            if (s.status != StateStatus::kOk) return;
            const std::string where = std::string(e.name) + " T " + std::to_string(t) + " P " + std::to_string(p);
            if (s.density == 0.0) {
                EXPECT_EQ(EvaluatedRootClause(*state, t, p, 0.0), RootClause::kZeroPressure) << where;
                return;
            }
            EXPECT_EQ(EvaluatedRootClause(*state, t, p, s.density), RootClause::kPressureMet) << where;
            EXPECT_LE(ClauseOneMiss(e, t, p, s.density), 1.0) << where;
            if (s.last.held) {
                ++held;
                // On the model alone: the evaluated route must not be needed.
                LastIterate none{};
                EXPECT_TRUE(IsRootOfEquation(*state, t, p, s.density, s.last)) << where;
                EXPECT_TRUE(IsRootOfEquation(*state, t, p, s.density, none)) << where;
            }
            // Off by 1e-5 (except on the flat isotherm at the critical point,
            // where that density is a root as well).
            const double off = s.density * (1.0 + 1e-5);
            if (ClauseOneMiss(e, t, p, off) > 1e3) {
                EXPECT_EQ(EvaluatedRootClause(*state, t, p, off), RootClause::kNone) << where;
                ++refused;
            }
        };
        for (double t : SweepTemperatures(e, 24)) {
            for (double p : SweepPressures(e, t, 16)) check(t, p);
        }
        for (const BenchState& b : LiquidStates()) {
            if (b.fluidCode == r.fluidCode) check(b.temperature, b.pressure);
        }
        EXPECT_GT(held, 0) << e.name;
        EXPECT_GT(refused, 0) << e.name;
    }
}

// The in-range decision on the iterate: the quadratic model of the pressure
// about the last iterate, at the returned density, must hold P; a model that
// misses sends the density to the evaluated clauses, which refuse it.
TEST(RootCheck, TheIterateModelDecidesOnlyForAHeldIterateInRange) {
    const FluidEquation& e = *RecordNamed("NitrogenReference").record;
    auto state = Activated(e);
    const double t = 100.0, p = 5000.0;
    const Solved s = SolveRaw(*state, t, p);
    ASSERT_EQ(s.status, StateStatus::kOk);
    ASSERT_TRUE(s.last.held);
    // A false iterate whose model meets P at a density that is no root: the
    // model is believed in range only.
    LastIterate forged{s.density * 1.01, {p, 0.0, 0.0}, true};
    EXPECT_TRUE(IsRootOfEquation(*state, t, p, s.density * 1.01, forged));
    EXPECT_FALSE(IsRootOfEquation(*state, t, -p, s.density * 1.01, LastIterate{s.density * 1.01, {-p, 0.0, 0.0}, true}));
    EXPECT_FALSE(IsRootOfEquation(*state, e.minTemperature * 0.5, p, s.density * 1.01,
                                  LastIterate{s.density * 1.01, {p, 0.0, 0.0}, true}));
}

// Far below the minimum temperature the liquid iteration's step test, scaled
// by the pressure, accepts densities whose pressure is off by far more than
// its rounding: they fail, and the call gives NaN.
TEST(RootCheck, DeepExtrapolationNonRootsFail) {
    struct Case {
        const char* record;
        double t, p;
    };
    const Case cases[] = {
        {"ArgonReference", 1.5705, 0.06513},  // the solver's 3318.17 mol/L has 2.23 kPa
        {"ArgonReference", 2.2427034166291095, 2.214966610311618},
        {"ArgonReference", 2.0117717117680334, 0.0010957714343181354},
        {"ArgonReference", 1.6633404984304372, 154621.59695062684},
        {"ArgonReference", 2.620127145547146, 313.30385771009543},
    };
    for (const Case& c : cases) {
        const NamedRecord& r = RecordNamed(c.record);
        const FluidEquation& e = *r.record;
        auto state = Activated(e);
        const Solved s = SolveRaw(*state, c.t, c.p);
        const std::string where = std::string(c.record) + " T " + std::to_string(c.t);
        ASSERT_EQ(s.status, StateStatus::kOk) << where;
        ASSERT_TRUE(std::isfinite(s.density)) << where;
        // The oracle: the pressure at the density misses P by more than any
        // clause allows.
        const double miss = std::fabs(Pressure(*Activated(e), c.t, s.density) - c.p);
        EXPECT_GT(miss, 1e-6 * std::fmax(c.p, s.density * e.gasConstant * c.t)) << where;
        EXPECT_EQ(EvaluatedRootClause(*state, c.t, c.p, s.density), RootClause::kNone) << where;
        EXPECT_FALSE(IsRootOfEquation(*state, c.t, c.p, s.density, s.last)) << where;

        const CatalogueEntry* selection = nullptr;
        const DensityResult call = LiquidDensityCall(selection, *state, c.t, c.p, r.fluidCode, r.variantFlag);
        EXPECT_TRUE(std::isnan(call.density)) << where;
        EXPECT_EQ(call.status, StateStatus::kNoRoot) << where;
        EXPECT_TRUE(std::isnan(QuanelLiquidDensity(c.t, c.p, r.fluidCode, r.variantFlag))) << where;
    }
}

// At 1 K the isotherm of the dense liquid rises so steeply that the pressure
// changes by more than clause 1 allows from one ulp of density to the next:
// a density whose pressure is reached 3 or 4 ulp away is a root to the
// precision of the evaluation and passes; 1e-9 away it does not.
TEST(RootCheck, IllConditionedRootsWithinFourUlpPass) {
    for (const char* name : {"CarbonDioxideReference", "NitrogenReference", "HydrogenGerg", "NitrousOxide"}) {
        const FluidEquation& e = *RecordNamed(name).record;
        auto state = Activated(e);
        const double t = 1.0;
        const Solved s = SolveRaw(*state, t, 0.1);
        ASSERT_EQ(s.status, StateStatus::kOk) << name;
        for (int k = 3; k <= 4; ++k) {
            const double p = Pressure(*Activated(e), t, Ulps(s.density, k));
            EXPECT_GT(ClauseOneMiss(e, t, p, s.density), 1.0) << name << " " << k << " ulp: not ill-conditioned";
            const RootClause clause = EvaluatedRootClause(*state, t, p, s.density);
            EXPECT_TRUE(clause == RootClause::kWithinRounding || clause == RootClause::kWithinUlps) << name;
            EXPECT_EQ(EvaluatedRootClause(*state, t, p, s.density * (1.0 + 1e-9)), RootClause::kNone) << name;
        }
    }
}

// Clause 2 brackets P with the pressures 4 ulp below and 4 ulp above the
// density: on an isotherm that rises at every ulp of density (the dense
// liquid at 1 K of these two records; the others' evaluated pressure
// scatters there) a pressure reached 1 to 4 ulp below the density is inside
// as well as one reached above it, one reached 6 ulp away on either side is
// not, so that a bracket taken on one side only, or a side's steps counted
// wrong, fails here.  (Through EvaluatedRootClause clause 3 passes these
// first: its rounding bound spans the bracket wherever it is formed.)
TEST(RootCheck, TheUlpBracketHasBothSides) {
    for (const char* name : {"CarbonDioxideReference", "HydrogenGerg"}) {
        const FluidEquation& e = *RecordNamed(name).record;
        auto state = Activated(e);
        const double t = 1.0;
        const Solved s = SolveRaw(*state, t, 0.1);
        ASSERT_EQ(s.status, StateStatus::kOk) << name;
        for (int k = -6; k < 6; ++k) {
            ASSERT_LT(Pressure(*state, t, Ulps(s.density, k)), Pressure(*state, t, Ulps(s.density, k + 1)))
                << name << " " << k << " ulp: the isotherm does not rise at every ulp";
        }
        for (int k : {-4, -3, -1, 1, 3, 4}) {
            const double p = Pressure(*state, t, Ulps(s.density, k));
            EXPECT_TRUE(WithinUlpBracket(*state, t, p, s.density)) << name << " " << k << " ulp";
        }
        for (int k : {-6, 6}) {
            const double p = Pressure(*state, t, Ulps(s.density, k));
            EXPECT_FALSE(WithinUlpBracket(*state, t, p, s.density)) << name << " " << k << " ulp";
        }
    }
}

TEST(RootCheck, TheZeroPressureZero) {
    auto state = Activated(*RecordNamed("ArgonGerg").record);
    EXPECT_EQ(EvaluatedRootClause(*state, 100.0, 1e-17, 0.0), RootClause::kZeroPressure);
    EXPECT_EQ(EvaluatedRootClause(*state, 100.0, 1e-3, 0.0), RootClause::kNone);
}

}  // namespace
}  // namespace quanel::testing
