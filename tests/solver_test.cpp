// SPDX-License-Identifier: MIT
// The density solver: its exits and codes, and the pressure oracle of every
// converged density.
#include <gtest/gtest.h>

#include <cmath>

#include "solver/liquid_density.h"
#include "solver/liquid_spinodal.h"
#include "solver/saturation.h"
#include "test_support.h"

namespace quanel::testing {
namespace {

struct Solution {
    double density;
    StateStatus errorCode;
};

// The work of the latest Solve.
SolverWork gWork{};

Solution Solve(ActiveEquation& state, double t, double p, std::int32_t phase, std::int32_t hasStart = 0,
               double start = 0.0) {
    Solution s{start, StateStatus::kOk};
    SolveLiquidDensity(state, t, p, phase, hasStart, s.density, s.errorCode, &gWork);
    return s;
}

// Which sides the latest solve iterated on.
bool IteratedLiquid(const ActiveEquation&) { return gWork.liquidIterations > 0; }
bool IteratedVapour(const ActiveEquation&) { return gWork.vapourIterations > 0; }

TEST(Solver, LowPressureShortcutsEvaluateNothing) {
    auto state = Activated(CarbonDioxideReference);
    Solution s = Solve(*state, 300.0, 0.0, kLiquidRoot);
    EXPECT_EQ(s.density, 0.0);
    EXPECT_EQ(s.errorCode, StateStatus::kOk);
    EXPECT_EQ(Solve(*state, 300.0, -5e-17, kLiquidRoot).density, 0.0);

    const double r = CarbonDioxideReference.gasConstant;
    for (std::int32_t phase : {2, 0, kForceLiquid, kForceVapour}) {
        s = Solve(*state, 300.0, 5e-9, phase);
        EXPECT_EQ(s.density, 5e-9 / (r * 300.0)) << phase;
        EXPECT_EQ(s.errorCode, StateStatus::kOk);
        s = Solve(*state, 0.0, 5e-9, phase, 0, 123.0);
        EXPECT_EQ(s.density, 123.0) << "T <= 0 leaves the density as it was";
    }
    EXPECT_EQ(state->cache.marks.lastDelta, 0.0) << "nothing was evaluated";

    // With phase 1 a tiny pressure is solved like any other; carbon dioxide
    // at 300 K has no liquid root that close to zero pressure, far below its
    // liquid spinodal: decided at once from the compiled spinodal.
    s = Solve(*state, 300.0, 5e-9, kLiquidRoot);
    EXPECT_EQ(state->cache.marks.lastDelta, 0.0) << "nothing was evaluated";
    EXPECT_EQ(s.errorCode, StateStatus::kNoLiquidRoot);
    EXPECT_TRUE(std::isnan(s.density));
    // Just above the spinodal pressure the iterations run and find the root.
    const double spinodal = FindLiquidSpinodal(*state, 300.0).pressure;
    s = Solve(*state, 300.0, spinodal + 1.0, kLiquidRoot);
    EXPECT_EQ(s.errorCode, StateStatus::kOk);
    EXPECT_GT(s.density, CarbonDioxideReference.criticalDensity);
}

TEST(Solver, PhaseCodesBelowTheCriticalPoint) {
    // Nitrogen at 100 K and 500 kPa: between the spinodals, both roots exist.
    auto state = Activated(NitrogenGerg);
    const double t = 100.0;
    const double p = 500.0;
    const Solution liquid = Solve(*state, t, p, kLiquidRoot);
    const Solution vapour = Solve(*state, t, p, 2);
    EXPECT_EQ(liquid.errorCode, StateStatus::kOk);
    EXPECT_EQ(vapour.errorCode, StateStatus::kOk);
    EXPECT_GT(liquid.density, NitrogenGerg.criticalDensity);
    EXPECT_LT(vapour.density, NitrogenGerg.criticalDensity);
    for (const Solution& s : {liquid, vapour}) EXPECT_LE(PressureMiss(NitrogenGerg, t, p, s.density), 1.0);

    EXPECT_EQ(Solve(*state, t, p, kForceLiquid).density, liquid.density);
    EXPECT_EQ(Solve(*state, t, p, kForceVapour).density, vapour.density);
    EXPECT_EQ(Solve(*state, t, p, 7).density, vapour.density);

    // Phase 0 needs a start density there, which then picks the side.
    const Solution undecided = Solve(*state, t, p, 0, 0, 123.0);
    EXPECT_EQ(undecided.errorCode, StateStatus::kInvalidInput);
    EXPECT_EQ(undecided.density, 123.0);
    EXPECT_EQ(Solve(*state, t, p, -5, 0, 123.0).errorCode, StateStatus::kInvalidInput);
    EXPECT_NEAR(Solve(*state, t, p, 0, 1, 25.0).density, liquid.density, 1e-12 * liquid.density);
    EXPECT_NEAR(Solve(*state, t, p, 0, 1, 0.5).density, vapour.density, 1e-9 * vapour.density);

    // At or above Tc, or at or above Pc, the region rules decide without it.
    EXPECT_EQ(Solve(*state, 130.0, 4000.0, 0).errorCode, StateStatus::kOk);
    EXPECT_EQ(Solve(*state, 100.0, 4000.0, 0).errorCode, StateStatus::kOk);
}

TEST(Solver, StartDensity) {
    auto state = Activated(OxygenGerg);
    const double t = 90.0;
    const double p = 1000.0;
    const Solution computed = Solve(*state, t, p, kLiquidRoot);
    ASSERT_EQ(computed.errorCode, StateStatus::kOk);
    // A start at the root converges at once; a start that is not above 0 is
    // ignored in favour of the computed start.
    EXPECT_NEAR(Solve(*state, t, p, kLiquidRoot, 1, computed.density).density, computed.density,
                1e-13 * computed.density);
    EXPECT_EQ(Solve(*state, t, p, kLiquidRoot, 1, 0.0).density, computed.density);
    EXPECT_EQ(Solve(*state, t, p, kLiquidRoot, 1, -3.0).density, computed.density);
    // A start above 1e8 mol/L on the liquid side is the runaway exit: at or
    // above Tc kNoLiquidRoot with that start; below Tc the liquid branch then
    // gives its root.
    const Solution runaway = Solve(*state, 200.0, p, kForceLiquid, 1, 2e8);
    EXPECT_EQ(runaway.errorCode, StateStatus::kNoLiquidRoot);
    EXPECT_EQ(runaway.density, 2e8);
    const Solution recovered = Solve(*state, t, p, kLiquidRoot, 1, 2e8);
    EXPECT_EQ(recovered.errorCode, StateStatus::kOk);
    EXPECT_EQ(gWork.liquidIterations, 1);
    EXPECT_GT(gWork.branchEvaluations, 0);
    EXPECT_NEAR(recovered.density, computed.density, 1e-12 * computed.density);
}

// Above Tc a state below the region line ((T/Tc - 1) 7 + 1) 0.99 Pc is
// gas-like and solved on the vapour side; on the line it is liquid-like.
TEST(Solver, RegionLineAboveTheCriticalTemperature) {
    auto state = Activated(ArgonGerg);
    const double tc = ArgonGerg.criticalTemperature;
    const double t = 1.2 * tc;
    const double line = ((t / tc - 1.0) * 7.0 + 1.0) * ArgonGerg.criticalPressure * static_cast<double>(0.99f);
    const Solution below = Solve(*state, t, std::nextafter(line, 0.0), kLiquidRoot);
    EXPECT_EQ(below.errorCode, StateStatus::kOk);
    EXPECT_FALSE(IteratedLiquid(*state));
    EXPECT_TRUE(IteratedVapour(*state));
    const Solution on = Solve(*state, t, line, kLiquidRoot);
    EXPECT_EQ(on.errorCode, StateStatus::kOk);
    EXPECT_TRUE(IteratedLiquid(*state));
    EXPECT_FALSE(IteratedVapour(*state));
    EXPECT_NEAR(on.density, below.density, 1e-9 * on.density);
}

// At T >= Tc the liquid side hands over to the vapour side once its iterate
// passes a density of e^5 mol/L; the vapour side then solves the state.
TEST(Solver, HandOverToTheVapourSide) {
    auto state = Activated(CarbonDioxideGerg);
    const double t = 700.0;
    const double p = 1e12;
    const Solution s = Solve(*state, t, p, kLiquidRoot);
    EXPECT_EQ(s.errorCode, StateStatus::kOk);
    EXPECT_GT(s.density, std::exp(5.0));
    EXPECT_TRUE(IteratedLiquid(*state));
    EXPECT_TRUE(IteratedVapour(*state));
    EXPECT_LT(gWork.liquidIterations, 40) << "handed over by density, not by count";
    EXPECT_LE(PressureMiss(CarbonDioxideGerg, t, p, s.density), 1.0);
}

TEST(Solver, AtTheCriticalTemperatureBelowPc) {
    auto state = Activated(NitrousOxide);
    const double t = NitrousOxide.criticalTemperature;
    const double p = 0.9 * NitrousOxide.criticalPressure;
    const Solution s = Solve(*state, t, p, kLiquidRoot);
    EXPECT_EQ(s.errorCode, StateStatus::kOk);
    EXPECT_TRUE(IteratedLiquid(*state));
    EXPECT_LT(s.density, NitrousOxide.criticalDensity);
    EXPECT_LE(PressureMiss(NitrousOxide, t, p, s.density), 1.0);
}

// Forced onto the vapour side above the vapour spinodal, the iteration
// cannot meet its tolerance: kNotConverged with the last iterate.
TEST(Solver, VapourSideThatDoesNotConverge) {
    auto state = Activated(CarbonDioxideGerg);
    const Solution s = Solve(*state, 250.0, 3000.0, kForceVapour);
    EXPECT_EQ(s.errorCode, StateStatus::kNotConverged);
    EXPECT_TRUE(std::isfinite(s.density));
}

// Published single-phase densities (T K, P kPa, rho mol/L to the printed
// digits) of the reference equations, through the solver's liquid request: liquid states, compressed
// and supercritical ones, and gas-like states above Tc below the region line.  From Span and Wagner
// (1996) Table 35, the single-phase table of Span, Lemmon, Jacobsen, Wagner and Yokozeki (2000) and
// Tegeler, Span and Wagner (1999) Table 34; fluids/check_values.csv holds them with the rest.
TEST(Solver, PublishedDensities) {
    struct Case {
        const char* record;
        double temperature, pressure, density, halfUnit;
    };
    const double co2 = 44.0098;  // g/mol, to convert the published kg/m3
    const double ar = 39.948;
    const Case cases[] = {
        {"CarbonDioxideReference", 230.0, 1000.0, 1128.97 / co2, 0.005 / co2},
        {"CarbonDioxideReference", 226.679, 50000.0, 1229.78 / co2, 0.005 / co2},
        {"CarbonDioxideReference", 327.673, 800000.0, 1495.70 / co2, 0.005 / co2},
        {"CarbonDioxideReference", 480.0, 10000.0, 119.65 / co2, 0.005 / co2},
        {"NitrogenReference", 90.0, 500.0, 26.615, 0.0005},
        {"NitrogenReference", 63.368, 1000.0, 30.986, 0.0005},
        {"NitrogenReference", 100.0, 5000.0, 25.436, 0.0005},
        {"NitrogenReference", 70.0, 10000.0, 30.605, 0.0005},
        {"NitrogenReference", 100.0, 100000.0, 31.793, 0.0005},
        {"NitrogenReference", 350.0, 20000.0, 6.3552, 0.00005},
        {"NitrogenReference", 1000.0, 1000000.0, 30.189, 0.0005},
        {"ArgonReference", 83.814, 100.0, 1416.80 / ar, 0.005 / ar},
        {"ArgonReference", 125.0, 2000.0, 1122.34 / ar, 0.005 / ar},
        {"ArgonReference", 135.0, 3000.0, 1020.52 / ar, 0.005 / ar},
        {"ArgonReference", 110.0, 100000.0, 1494.28 / ar, 0.005 / ar},
        {"ArgonReference", 330.0, 1000000.0, 1764.39 / ar, 0.005 / ar},
        {"ArgonReference", 400.0, 10000.0, 119.43 / ar, 0.005 / ar},
    };
    for (const Case& c : cases) {
        auto state = Activated(*RecordNamed(c.record).record);
        const Solution s = Solve(*state, c.temperature, c.pressure, kLiquidRoot);
        EXPECT_EQ(s.errorCode, StateStatus::kOk) << c.record << " " << c.temperature << " K";
        EXPECT_NEAR(s.density, c.density, c.halfUnit) << c.record << " " << c.temperature << " K";
    }
}

// Liquid states of every record converge to a density whose pressure is the
// requested one: the benchmark states (triple point to near Tc, from just
// above saturation to high pressure), compressed liquid up to maxPressure and
// supercritical states up to maxTemperature.
TEST(Solver, ConvergedDensitiesSatisfyThePressure) {
    const std::vector<BenchState> bench = LiquidStates();
    ASSERT_EQ(bench.size(), 120u);
    for (const NamedRecord& r : AllRecords()) {
        const FluidEquation& e = *r.record;
        std::vector<std::pair<double, double>> states;
        for (const BenchState& b : bench) {
            if (b.fluidCode == r.fluidCode) states.emplace_back(b.temperature, b.pressure);
        }
        for (double f : {0.05, 0.3, 0.6, 0.9}) {
            const double t = e.minTemperature + f * (e.criticalTemperature - e.minTemperature);
            states.emplace_back(t, e.maxPressure);
            states.emplace_back(t, std::sqrt(e.maxPressure * e.criticalPressure));
        }
        for (double f : {1.05, 2.0, 4.0}) {
            const double t = std::fmin(f * e.criticalTemperature, e.maxTemperature);
            states.emplace_back(t, 3.0 * e.criticalPressure);
            states.emplace_back(t, e.maxPressure);
        }
        states.emplace_back(e.minTemperature, 1.0);  // metastable liquid near zero pressure
        auto state = Activated(e);
        for (const auto& [t, p] : states) {
            const Solution s = Solve(*state, t, p, kLiquidRoot);
            ASSERT_EQ(s.errorCode, StateStatus::kOk) << r.name << " T " << t << " P " << p;
            EXPECT_LE(PressureMiss(e, t, p, s.density), 1.0) << r.name << " T " << t << " P " << p;
        }
    }
}

// Regression: a retreat from inside the spinodal followed by a capped step
// used to repeat a density and pass the repeated-density test, and the step
// test divided by a huge pressure "converged" at once; such requests came
// back with pressures up to 3e5 times the requested one.  Now every density
// reported as converged satisfies the pressure, over each record's whole
// range and beyond its pressure limit.
TEST(Solver, NoFalseConvergence) {
    for (const NamedRecord& r : AllRecords()) {
        const FluidEquation& e = *r.record;
        auto state = Activated(e);
        int converged = 0;
        for (int i = 0; i <= 24; ++i) {
            const double t = e.minTemperature + (e.maxTemperature - e.minTemperature) * std::pow(i / 24.0, 2.0);
            for (int j = 0; j <= 30; ++j) {
                const double p = 1e-3 * std::pow(1e13 / 1e-3, j / 30.0);
                const Solution s = Solve(*state, t, p, kLiquidRoot);
                if (s.errorCode != StateStatus::kOk) continue;
                ++converged;
                const double miss = PressureMiss(e, t, p, s.density);
                EXPECT_LE(miss, p > e.maxPressure ? 1e3 : 1.0) << r.name << " T " << t << " P " << p;
            }
        }
        EXPECT_GT(converged, 300) << r.name;
    }
}

// Around the liquid spinodal, the lowest pressure at which the liquid branch
// has a root: below it no density may come back (the iteration's corrected
// step vanishes there whatever the pressure error, and used to pass for
// convergence), above it the root on the branch must.  Within 1e-8 of the
// spinodal pressure the spinodal density may stand for the root.
TEST(Solver, LiquidSpinodalIsTheEdgeOfTheLiquidRoots) {
    struct Case {
        const char* record;
        double temperature;
    };
    const Case cases[] = {
        {"CarbonDioxideReference", 230.0}, {"CarbonDioxideReference", 281.31}, {"CarbonDioxideReference", 300.0},
        {"CarbonDioxideReference", 303.98}, {"OxygenReference", 120.0},      {"OxygenReference", 150.0},
        {"OxygenGerg", 100.0},             {"OxygenGerg", 139.1355},         {"ArgonReference", 140.0},
        {"NitrogenReference", 118.62},     {"NitrogenGerg", 110.0},          {"HydrogenGerg", 30.0},
        {"NitrousOxide", 290.0},
    };
    const double offsets[] = {1e-1, 1e-2, 1e-3, 1.8e-4, 1e-4, 1e-5, 1e-6, 1e-7, 1e-9, 0.0};
    for (const Case& c : cases) {
        const FluidEquation& e = *RecordNamed(c.record).record;
        auto state = Activated(e);
        const double t = c.temperature;
        const LiquidSpinodal spinodal = FindLiquidSpinodal(*state, t);
        ASSERT_TRUE(spinodal.found) << c.record << " T " << t;
        const double scale = std::fabs(spinodal.pressure);
        for (double k : offsets) {
            for (double sign : {-1.0, 1.0}) {
                const double p = spinodal.pressure + sign * k * scale;
                const Solution s = Solve(*state, t, p, kLiquidRoot);
                const bool nearEdge = k <= 1e-8;
                if (s.errorCode == StateStatus::kOk) {
                    const double miss = PressureMiss(e, t, p, s.density);
                    EXPECT_LE(miss, nearEdge ? 1e2 : 1.0) << c.record << " T " << t << " P " << p;
                    EXPECT_GE(s.density, spinodal.density * (1.0 - 1e-9)) << c.record << " T " << t << " P " << p;
                } else {
                    EXPECT_EQ(s.errorCode, StateStatus::kNoLiquidRoot);
                    EXPECT_TRUE(sign < 0.0 || nearEdge) << "no root above the spinodal: " << c.record << " T " << t
                                                        << " P " << p;
                }
                if (sign < 0.0 && !nearEdge) {
                    EXPECT_NE(s.errorCode, StateStatus::kOk) << c.record << " T " << t << " P " << p;
                }
            }
        }
    }
}

// Liquid under tension far below the spinodal pressure, where the corrected
// step alone once "converged" to densities 0.75 % to 20 % off the pressure.
TEST(Solver, FarBelowTheSpinodalNoDensity) {
    struct Case {
        const char* record;
        double temperature, pressure;
    };
    const Case cases[] = {
        {"OxygenReference", 72.439066099850351, -62317.739836396213},
        {"ArgonReference", 86.570160655513661, -28812.076372818588},
        {"CarbonDioxideReference", 247.94665432749593, -15585.58396800771},
        {"CarbonDioxideReference", 265.1032042978303, -3386.354463207289},
        {"CarbonDioxideReference", 267.92943618849188, -2548.8230213693278},
    };
    for (const Case& c : cases) {
        auto state = Activated(*RecordNamed(c.record).record);
        const Solution s = Solve(*state, c.temperature, c.pressure, kLiquidRoot);
        EXPECT_EQ(s.errorCode, StateStatus::kNoLiquidRoot) << c.record << " T " << c.temperature << ": " << s.density;
    }
}

// Just below the spinodal pressure the steps could jump over the liquid
// spinodal onto a rising segment of the isotherm inside the two-phase region
// and converge there: a root of the equation, but not of its liquid branch
// (for nitrogen 19.50 mol/L behind a spinodal at 22.11 mol/L).  Each state
// has no liquid root; one just above its spinodal pressure gets the branch's.
TEST(Solver, NoRootBehindTheLiquidSpinodal) {
    struct Case {
        const char* record;
        double temperature, pressure;
    };
    const Case cases[] = {
        {"NitrogenReference", 95.653536, -8028.206453},
        {"ArgonReference", 125.522271, -4396.621139},
        {"CarbonDioxideReference", 303.814948, 7321.906176},
    };
    for (const Case& c : cases) {
        const FluidEquation& e = *RecordNamed(c.record).record;
        auto state = Activated(e);
        auto oracle = Activated(e);
        const LiquidSpinodal spinodal = FindLiquidSpinodal(*oracle, c.temperature);
        ASSERT_TRUE(spinodal.found && c.pressure < spinodal.pressure) << c.record;
        const Solution below = Solve(*state, c.temperature, c.pressure, kLiquidRoot);
        EXPECT_EQ(below.errorCode, StateStatus::kNoLiquidRoot) << c.record << ": " << below.density;
        const double above = spinodal.pressure + 1e-6 * std::fabs(spinodal.pressure);
        const Solution s = Solve(*state, c.temperature, above, kLiquidRoot);
        ASSERT_EQ(s.errorCode, StateStatus::kOk) << c.record;
        EXPECT_GE(s.density, spinodal.density) << c.record;
        EXPECT_LE(PressureMiss(e, c.temperature, above, s.density), 1.0) << c.record;
    }
}

// Metastable liquid of the nitrogen and argon reference equations, between
// the liquid spinodal and saturation, where the iteration closes a two-cycle
// (for nitrogen at 118.62 K and 500 kPa 20.24 <-> 18.31 mol/L): each state
// gets its root on the branch continuous with the dense liquid, where dP/drho
// is positive.
TEST(Solver, MetastableLiquidGetsItsRoot) {
    for (const char* name : {"NitrogenReference", "ArgonReference", "CarbonDioxideReference"}) {
        const FluidEquation& e = *RecordNamed(name).record;
        auto state = Activated(e);
        auto oracle = Activated(e);
        const double tc = e.criticalTemperature;
        std::vector<double> temperatures;
        for (int i = 0; i <= 16; ++i) temperatures.push_back((0.79 + 0.01 * i) * tc);
        temperatures.push_back(0.9995 * tc);
        for (double t : temperatures) {
            const LiquidSpinodal spinodal = FindLiquidSpinodal(*oracle, t);
            const SaturationState saturation = FindSaturation(*oracle, t);
            ASSERT_TRUE(spinodal.found && saturation.converged) << name << " T " << t;
            for (int j = 1; j <= 12; ++j) {
                const double p = spinodal.pressure + (saturation.pressure - spinodal.pressure) * j / 12.0;
                const Solution s = Solve(*state, t, p, kLiquidRoot);
                ASSERT_EQ(s.errorCode, StateStatus::kOk) << name << " T " << t << " P " << p;
                EXPECT_LE(PressureMiss(e, t, p, s.density), 1.0) << name << " T " << t << " P " << p;
                EXPECT_GT(s.density, spinodal.density) << name << " T " << t << " P " << p;
            }
        }
    }
    auto state = Activated(NitrogenReference);
    const Solution s = Solve(*state, 118.62, 500.0, kLiquidRoot);
    ASSERT_EQ(s.errorCode, StateStatus::kOk);
    EXPECT_GT(gWork.branchEvaluations, 0) << "the iteration alone does not converge there";
    EXPECT_NEAR(s.density, 1.4 * NitrogenReference.criticalDensity, 0.05 * NitrogenReference.criticalDensity);
    EXPECT_LE(PressureMiss(NitrogenReference, 118.62, 500.0, s.density), 1.0);
}

}  // namespace
}  // namespace quanel::testing
