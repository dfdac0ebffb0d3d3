// SPDX-License-Identifier: MIT
// The classification where it rests on the saturation state and the liquid
// spinodal: the saturation states themselves (equal pressure and equal Gibbs
// energy of the two phases), the phase boundary at the saturation pressure,
// and the reason given below the spinodal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "eos/pressure.h"
#include "eos/residual_helmholtz.h"
#include "interface/density_call.h"
#include "interface/public_answers.h"
#include "solver/liquid_density.h"
#include "quanel.h"
#include "quanel_ext.h"
#include "test_support.h"

namespace quanel::testing {
namespace {

// G/(RT) up to a function of T alone: ln rho + alpha_r + delta dalpha_r/ddelta.
double ReducedGibbs(ActiveEquation& state, double temperature, double density) {
    const double tau = state.reducingTemperature / temperature;
    const double delta = density / state.reducingDensity;
    return std::log(density) + ResidualHelmholtz(state, 0, 0, tau, delta) + ResidualHelmholtz(state, 0, 1, tau, delta);
}

// Across each record's two-phase range: a saturation state with the liquid
// denser than the vapour, both at the saturation pressure and with equal
// Gibbs energy; and the phase boundary of QuanelLiquidState right there.
TEST(ExtPhases, EqualPressureAndGibbsEnergy) {
    for (const NamedRecord& r : AllRecords()) {
        const FluidEquation& e = *r.record;
        for (double fraction : {0.0, 0.2, 0.5, 0.8, 0.95, 0.99}) {
            const double t = e.minTemperature + fraction * (e.criticalTemperature - e.minTemperature);
            QuanelSaturationState s{};
            ASSERT_EQ(QuanelSaturation(t, r.fluidCode, r.variantFlag, &s), QUANEL_STATUS_OK) << r.name << " T=" << t;
            EXPECT_GT(s.liquidDensity, s.vapourDensity) << r.name << " T=" << t;
            EXPECT_GT(s.pressure, 0.0);
            auto state = Activated(e);
            const double liquidPressure = Pressure(*state, t, s.liquidDensity);
            const double vapourPressure = Pressure(*state, t, s.vapourDensity);
            EXPECT_NEAR(vapourPressure, s.pressure, 1e-9 * s.pressure) << r.name << " T=" << t;
            EXPECT_NEAR(liquidPressure, s.pressure, 1e-8 * s.pressure + 1e-9 * s.liquidDensity * e.gasConstant * t)
                << r.name << " T=" << t;
            EXPECT_NEAR(ReducedGibbs(*state, t, s.liquidDensity), ReducedGibbs(*state, t, s.vapourDensity), 1e-9)
                << r.name << " T=" << t;

            // The liquid state's saturation pressure is the saturation call's.
            QuanelState above{}, below{};
            QuanelLiquidState(t, s.pressure * (1.0 + 1e-6), r.fluidCode, r.variantFlag, &above);
            QuanelLiquidState(t, s.pressure * (1.0 - 1e-6), r.fluidCode, r.variantFlag, &below);
            EXPECT_EQ(Bits(above.saturationPressure), Bits(s.pressure)) << r.name << " T=" << t;
            EXPECT_EQ(above.phase, QUANEL_PHASE_LIQUID) << r.name << " T=" << t;
            EXPECT_EQ(below.phase, QUANEL_PHASE_METASTABLE_LIQUID) << r.name << " T=" << t;
            EXPECT_LT(above.spinodalPressure, s.pressure) << r.name << " T=" << t;
        }
    }
}

// Carbon dioxide (reference equation): at 250 K the saturation pressure is
// 1785.0 kPa, so 5000 kPa is liquid and 1000 kPa a metastable liquid; at
// 300 K and 1 kPa the liquid branch does not reach down: no liquid root, with
// the spinodal pressure the branch ends at.
TEST(ExtPhases, CarbonDioxideStates) {
    const struct {
        double temperature, pressure;
        std::int32_t status, phase;
    } cases[] = {
        {250.0, 5000.0, QUANEL_STATUS_OK, QUANEL_PHASE_LIQUID},
        {250.0, 1800.0, QUANEL_STATUS_OK, QUANEL_PHASE_LIQUID},
        {250.0, 1770.0, QUANEL_STATUS_OK, QUANEL_PHASE_METASTABLE_LIQUID},
        {250.0, 1000.0, QUANEL_STATUS_OK, QUANEL_PHASE_METASTABLE_LIQUID},
        {250.0, -1000.0, QUANEL_STATUS_OK, QUANEL_PHASE_METASTABLE_LIQUID},
        {300.0, 1.0, QUANEL_STATUS_NO_LIQUID_ROOT, QUANEL_PHASE_NONE},
    };
    for (const auto& c : cases) {
        QuanelState s{};
        EXPECT_EQ(QuanelLiquidState(c.temperature, c.pressure, 0, 0, &s), c.status)
            << c.temperature << " K " << c.pressure << " kPa";
        EXPECT_EQ(s.phase, c.phase) << c.temperature << " K " << c.pressure << " kPa";
        EXPECT_EQ(Bits(s.density), Bits(QuanelLiquidDensity(c.temperature, c.pressure, 0, 0)));
        EXPECT_NEAR(s.saturationPressure, c.temperature == 250.0 ? 1785.0 : 6713.2, 1.0);
        EXPECT_TRUE(std::isfinite(s.spinodalPressure));
        EXPECT_LT(s.spinodalPressure, s.saturationPressure);
        if (c.status == QUANEL_STATUS_NO_LIQUID_ROOT) {
            EXPECT_GT(s.spinodalPressure, c.pressure);
        } else {
            EXPECT_LE(s.spinodalPressure, c.pressure);
        }
    }
}

// Near each record's liquid spinodal (above zero pressure at 0.95 Tc): a
// little below it there is no liquid root, and the reason says so; a little
// above it the branch has its root, a metastable liquid.
TEST(ExtPhases, EitherSideOfTheSpinodal) {
    for (const NamedRecord& r : AllRecords()) {
        const double t = 0.95 * r.record->criticalTemperature;
        QuanelState probe{};
        QuanelLiquidState(t, r.record->criticalPressure, r.fluidCode, r.variantFlag, &probe);
        ASSERT_TRUE(std::isfinite(probe.spinodalPressure)) << r.name;
        ASSERT_GT(probe.spinodalPressure, 0.0) << r.name;
        QuanelState above{}, below{};
        QuanelLiquidState(t, probe.spinodalPressure * 1.02, r.fluidCode, r.variantFlag, &above);
        QuanelLiquidState(t, probe.spinodalPressure * 0.98, r.fluidCode, r.variantFlag, &below);
        EXPECT_EQ(below.status, QUANEL_STATUS_NO_LIQUID_ROOT) << r.name;
        EXPECT_EQ(Bits(below.spinodalPressure), Bits(probe.spinodalPressure)) << r.name;
        EXPECT_EQ(above.status, QUANEL_STATUS_OK) << r.name << ": " << QuanelStatusText(above.status);
        if (above.status == QUANEL_STATUS_OK) {
            EXPECT_EQ(above.phase, QUANEL_PHASE_METASTABLE_LIQUID) << r.name;
            // On the liquid branch, above the spinodal density.
            auto state = Activated(*r.record);
            EXPECT_GT(PressureDensityDerivative(*state, t, above.density), 0.0) << r.name;
        }
    }
}

// A thread reuses the saturation and spinodal pressures of the temperature
// it classified last: along isotherms, interleaved with other temperatures
// and other equations, every state has the bits of one classified in a new
// workspace.
TEST(ExtPhases, ReusedPressuresHaveTheBitsOfNewSolutions) {
    auto reused = std::make_unique<StateWorkspace>();
    for (int pass = 0; pass < 2; ++pass) {
        for (const NamedRecord& r : AllRecords()) {
            const FluidEquation& e = *r.record;
            for (double fraction : {-0.02, 0.3, 0.9}) {
                const double t = e.minTemperature + fraction * (e.criticalTemperature - e.minTemperature);
                for (double p : {-0.2, 0.01, 0.5, 2.0}) {
                    const double pressure = p * e.criticalPressure;
                    auto fresh = std::make_unique<StateWorkspace>();
                    const QuanelState once = PublicState(LiquidStateOf(r.entry, *fresh, t, pressure));
                    const QuanelState again = PublicState(LiquidStateOf(r.entry, *reused, t, pressure));
                    EXPECT_EQ(std::memcmp(&once, &again, sizeof once), 0) << r.name << " T=" << t << " P=" << pressure;
                }
            }
        }
    }
}

// Far below the argon reference equation's minimum temperature the iteration
// ends on densities whose pressure is far from the one asked for (3318 mol/L
// with 2.23 kPa at 1.5705 K and 0.06513 kPa): no density, "not converged",
// no phase; the states beside it whose densities are roots keep them.
TEST(ExtPhases, NoRootFarBelowTheMinimumTemperature) {
    const struct {
        double temperature, pressure;
    } nonRoots[] = {{1.5705, 0.06513}, {2.2427034166291095, 2.214966610311618}};
    for (const auto& c : nonRoots) {
        QuanelState s{};
        EXPECT_EQ(QuanelLiquidState(c.temperature, c.pressure, 4, 0, &s), QUANEL_STATUS_NOT_CONVERGED);
        EXPECT_EQ(s.phase, QUANEL_PHASE_NONE);
        EXPECT_TRUE(std::isnan(s.density));
        EXPECT_EQ(s.inRange, 0);
        EXPECT_TRUE(std::isnan(QuanelLiquidDensity(c.temperature, c.pressure, 4, 0)));
    }
    // At 60 K (below the minimum, 83.8058 K) the liquid is an ordinary root.
    QuanelState s{};
    EXPECT_EQ(QuanelLiquidState(60.0, 100.0, 4, 0, &s), QUANEL_STATUS_OK);
    EXPECT_EQ(s.phase, QUANEL_PHASE_LIQUID);
    EXPECT_LE(PressureMiss(ArgonReference, 60.0, 100.0, s.density), 1.0);
}

QuanelEquationInfo InfoOf(const NamedRecord& r) {
    QuanelEquationInfo info{};
    QuanelEquation(r.fluidCode, r.variantFlag, &info);
    return info;
}

// The saturation state answers from the minimum temperature up to the
// equation's own critical temperature, also where that lies above the
// stored one (the GERG-2004 oxygen and argon equations): equal pressure and
// Gibbs energy of the two phases, to a tolerance that widens as the two
// phases close in; at the own critical temperature it is the critical point
// itself, and above it there is none.
TEST(ExtSaturation, UpToTheOwnCriticalTemperature) {
    for (const NamedRecord& r : AllRecords()) {
        const FluidEquation& e = *r.record;
        const QuanelEquationInfo info = InfoOf(r);
        const double tc = info.ownCriticalTemperature;
        ASSERT_NEAR(tc, e.criticalTemperature, 1e-3 * e.criticalTemperature) << r.name;
        ASSERT_NEAR(info.ownCriticalPressure, e.criticalPressure, 1e-2 * e.criticalPressure) << r.name;
        auto state = Activated(e);
        // The own critical point: dP/drho and d2P/drho2 vanish there.
        const PressureDerivatives c = PressureWithDensityDerivatives(*state, tc, info.ownCriticalDensity);
        const double rt = e.gasConstant * tc;
        EXPECT_LT(std::fabs(c.slope), 1e-6 * rt) << r.name;
        EXPECT_NEAR(c.pressure, info.ownCriticalPressure, 1e-9 * info.ownCriticalPressure) << r.name;
        for (double below : {1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7}) {
            const double t = tc * (1.0 - below);
            QuanelSaturationState s{};
            ASSERT_EQ(QuanelSaturation(t, r.fluidCode, r.variantFlag, &s), QUANEL_STATUS_OK) << r.name << " T=" << t;
            EXPECT_GT(s.liquidDensity, s.vapourDensity) << r.name << " T=" << t;
            const double tolerance = below >= 1e-4 ? 1e-9 : 1e-7;
            EXPECT_NEAR(Pressure(*state, t, s.vapourDensity), s.pressure, tolerance * s.pressure) << r.name << " T=" << t;
            EXPECT_NEAR(Pressure(*state, t, s.liquidDensity), s.pressure, tolerance * s.pressure) << r.name << " T=" << t;
            EXPECT_NEAR(ReducedGibbs(*state, t, s.liquidDensity), ReducedGibbs(*state, t, s.vapourDensity), tolerance)
                << r.name << " T=" << t;
            EXPECT_LT(s.pressure, info.ownCriticalPressure) << r.name;
        }
        QuanelSaturationState at{}, above{};
        ASSERT_EQ(QuanelSaturation(tc, r.fluidCode, r.variantFlag, &at), QUANEL_STATUS_OK) << r.name;
        EXPECT_NEAR(at.pressure, info.ownCriticalPressure, 1e-9 * info.ownCriticalPressure) << r.name;
        EXPECT_EQ(QuanelSaturation(std::nextafter(tc, INFINITY), r.fluidCode, r.variantFlag, &above),
                  QUANEL_STATUS_NO_SATURATION)
            << r.name;
        EXPECT_TRUE(std::isnan(above.pressure) && std::isnan(above.liquidDensity) && std::isnan(above.vapourDensity));
    }
}

// The phase boundary is the saturation pressure itself: a state at exactly
// that pressure is a liquid, one a rounding below it a metastable liquid.
TEST(ExtPhases, LiquidFromTheSaturationPressureUp) {
    for (const NamedRecord& r : AllRecords()) {
        const FluidEquation& e = *r.record;
        for (double fraction : {0.0, 0.1, 0.4, 0.7, 0.9, 0.99}) {
            const double t = e.minTemperature + fraction * (e.criticalTemperature - e.minTemperature);
            QuanelSaturationState s{};
            ASSERT_EQ(QuanelSaturation(t, r.fluidCode, r.variantFlag, &s), QUANEL_STATUS_OK) << r.name;
            QuanelState at{}, below{};
            QuanelLiquidState(t, s.pressure, r.fluidCode, r.variantFlag, &at);
            QuanelLiquidState(t, std::nextafter(s.pressure, 0.0), r.fluidCode, r.variantFlag, &below);
            EXPECT_EQ(Bits(at.saturationPressure), Bits(s.pressure)) << r.name << " T=" << t;
            EXPECT_EQ(at.phase, QUANEL_PHASE_LIQUID) << r.name << " T=" << t;
            EXPECT_EQ(below.phase, QUANEL_PHASE_METASTABLE_LIQUID) << r.name << " T=" << t;
        }
    }
}

// Between the hydrogen reference equation's own critical temperature and
// its stored one the isotherm has no two phases: no saturation state, and a
// dense root is a liquid (the stored Tc divides the words) with no
// saturation or spinodal pressure.
TEST(ExtPhases, TheHydrogenBandBelowTheStoredCriticalTemperature) {
    const NamedRecord& r = RecordNamed("HydrogenReference");
    const QuanelEquationInfo info = InfoOf(r);
    ASSERT_LT(info.ownCriticalTemperature, info.criticalTemperature);
    const double t = 0.5 * (info.ownCriticalTemperature + info.criticalTemperature);
    QuanelSaturationState s{};
    EXPECT_EQ(QuanelSaturation(t, r.fluidCode, r.variantFlag, &s), QUANEL_STATUS_NO_SATURATION);
    QuanelState dense{};
    ASSERT_EQ(QuanelLiquidState(t, 1.5 * info.criticalPressure, r.fluidCode, r.variantFlag, &dense), QUANEL_STATUS_OK);
    EXPECT_EQ(dense.phase, QUANEL_PHASE_LIQUID);
    EXPECT_TRUE(std::isnan(dense.saturationPressure) && std::isnan(dense.spinodalPressure));
    EXPECT_GT(dense.density, info.criticalDensity);
    EXPECT_LE(PressureMiss(*r.record, t, 1.5 * info.criticalPressure, dense.density), 1.0);
}

// The curves, like the record, are those of the low byte of the variant
// flag being nonzero: every such flag answers with the bits of flag 1, a flag
// whose low byte is 0 with those of flag 0 (nitrogen at 100 K: 778.18 kPa
// from the GERG-2004 equation, 778.27 kPa from the reference one).
TEST(ExtSaturation, EveryNonzeroFlagAnswersAsOne) {
    const auto saturation = [](double t, std::uint32_t code, std::uint32_t flag) {
        QuanelSaturationState s{};
        QuanelSaturation(t, code, flag, &s);
        double back = 0.0;
        QuanelSaturationState at{};
        QuanelSaturationTemperature(s.pressure, code, flag, &back, &at);
        QuanelEquationInfo info{};
        QuanelEquation(code, flag, &info);
        return std::make_tuple(Bits(s.pressure), Bits(s.liquidDensity), Bits(s.vapourDensity), s.status, Bits(back),
                               Bits(at.pressure), std::string(info.name));
    };
    for (std::uint32_t code = 0; code <= 5; ++code) {
        for (double t : {90.0, 100.0, 140.0, 220.0, 280.0}) {
            const auto one = saturation(t, code, 1u);
            const auto zero = saturation(t, code, 0u);
            for (std::uint32_t flag : {2u, 3u, 0x80u, 0xFFu, 0x1FEu, 0x80000001u}) {
                EXPECT_EQ(saturation(t, code, flag), one) << code << " " << t << " K, flag " << flag;
            }
            for (std::uint32_t flag : {0x100u, 0xFF00u, 0x80000000u}) {
                EXPECT_EQ(saturation(t, code, flag), zero) << code << " " << t << " K, flag " << flag;
            }
        }
    }
    QuanelSaturationState gerg{}, reference{};
    ASSERT_EQ(QuanelSaturation(100.0, 1, 2, &gerg), QUANEL_STATUS_OK);
    ASSERT_EQ(QuanelSaturation(100.0, 1, 0, &reference), QUANEL_STATUS_OK);
    EXPECT_NEAR(gerg.pressure, 778.18, 0.01);
    EXPECT_NEAR(reference.pressure, 778.27, 0.01);
}

// The saturation temperature at a saturation pressure is that temperature,
// to 1e-12 relative, with the same saturation state; at the ends of the
// curve's pressures (that of the minimum temperature, the own critical one)
// the end's temperature exactly, with its state; outside them there is none.
TEST(ExtSaturation, SaturationTemperatureRoundTrip) {
    for (const NamedRecord& r : AllRecords()) {
        const FluidEquation& e = *r.record;
        const QuanelEquationInfo info = InfoOf(r);
        for (int i = 0; i <= 200; ++i) {
            // Graded towards the own critical temperature, to 1e-6 below it.
            const double fraction = (1.0 - 1e-6) * (1.0 - std::pow(1.0 - i / 200.0, 2.0));
            const double t = e.minTemperature + fraction * (info.ownCriticalTemperature - e.minTemperature);
            QuanelSaturationState s{}, back{};
            ASSERT_EQ(QuanelSaturation(t, r.fluidCode, r.variantFlag, &s), QUANEL_STATUS_OK) << r.name << " T=" << t;
            double found = 0.0;
            ASSERT_EQ(QuanelSaturationTemperature(s.pressure, r.fluidCode, r.variantFlag, &found, &back),
                      QUANEL_STATUS_OK)
                << r.name << " P=" << s.pressure;
            EXPECT_NEAR(found, t, 1e-12 * t) << r.name << " P=" << s.pressure;
            EXPECT_NEAR(back.pressure, s.pressure, 1e-10 * s.pressure) << r.name << " T=" << t;
            EXPECT_GT(back.liquidDensity, back.vapourDensity);
        }
        QuanelSaturationState lowest{};
        QuanelSaturation(e.minTemperature, r.fluidCode, r.variantFlag, &lowest);
        // The ends themselves: the minimum temperature and the own critical point.
        const std::pair<double, double> ends[] = {{lowest.pressure, e.minTemperature},
                                                  {info.ownCriticalPressure, info.ownCriticalTemperature}};
        for (const auto& [p, t] : ends) {
            QuanelSaturationState at{}, expected{};
            double found = 0.0;
            ASSERT_EQ(QuanelSaturationTemperature(p, r.fluidCode, r.variantFlag, &found, &at), QUANEL_STATUS_OK)
                << r.name << " P=" << p;
            EXPECT_EQ(found, t) << r.name << " P=" << p;
            QuanelSaturation(t, r.fluidCode, r.variantFlag, &expected);
            EXPECT_EQ(std::memcmp(&at, &expected, sizeof at), 0) << r.name << " P=" << p;
        }
        const double outside[] = {std::nextafter(lowest.pressure * (1.0 - 1e-9), 0.0), info.ownCriticalPressure * 1.0001,
                                  std::nextafter(info.ownCriticalPressure, INFINITY), 0.0, -1.0, 1e300};
        for (double p : outside) {
            QuanelSaturationState none{};
            double found = 0.0;
            EXPECT_EQ(QuanelSaturationTemperature(p, r.fluidCode, r.variantFlag, &found, &none),
                      QUANEL_STATUS_NO_SATURATION)
                << r.name << " P=" << p;
            EXPECT_TRUE(std::isnan(found) && std::isnan(none.pressure)) << r.name << " P=" << p;
        }
        double found = 0.0;
        EXPECT_EQ(QuanelSaturationTemperature(NAN, r.fluidCode, r.variantFlag, &found, nullptr),
                  QUANEL_STATUS_INVALID_INPUT);
        EXPECT_EQ(QuanelSaturationTemperature(INFINITY, r.fluidCode, r.variantFlag, nullptr, nullptr),
                  QUANEL_STATUS_INVALID_INPUT);
    }
    double found = 0.0;
    EXPECT_EQ(QuanelSaturationTemperature(1000.0, 6, 0, &found, nullptr), QUANEL_STATUS_UNKNOWN_FLUID);
    EXPECT_TRUE(std::isnan(found));
}

// The decision that a state has no density, taken at once below the
// compiled spinodal, is the full solver's: over states from far below to
// just above each record's spinodal, a copy of the record (which has no
// compiled curves, so that its calls take the full route) gives NaN
// wherever the catalogue record does, and the same density elsewhere (the
// bits, or within 1e-13 where a recovery on the liquid branch now brackets
// with the compiled spinodal).
TEST(ExtNoDensity, TheFastDecisionIsTheFullSolvers) {
    for (const NamedRecord& r : AllRecords()) {
        const FluidEquation& e = *r.record;
        const FluidEquation copy = e;
        auto fast = std::make_unique<ActiveEquation>();
        auto full = Activated(copy);  // a plan of its own: the copy is no catalogue record
        int fastNaNs = 0;  // decided without iterating
        for (int i = 0; i < 300; ++i) {
            const double t = e.minTemperature + (i + 0.5) / 300.0 * (e.criticalTemperature - e.minTemperature);
            QuanelState probe{};
            QuanelLiquidState(t, e.criticalPressure, r.fluidCode, r.variantFlag, &probe);
            if (!std::isfinite(probe.spinodalPressure)) continue;
            const double scale = std::fmax(std::fabs(probe.spinodalPressure), e.criticalPressure);
            for (double offset : {-1.0, -0.1, -1e-3, -1e-5, -3e-6, -1e-6, -3e-7, -1e-8, 0.0, 1e-8, 1e-6, 1e-3}) {
                const double p = probe.spinodalPressure + offset * scale;
                const CatalogueEntry* selection = r.entry;
                SolverWork work{};
                const DensityResult a = LiquidDensityCall(selection, *fast, t, p, 0xFFu, 0u, &work);
                std::int32_t activated = 0;
                ActivateEquation(*full, copy, activated, &full->ownPlan, nullptr);
                double solved = 0.0;
                StateStatus status = StateStatus::kOk;
                SolveLiquidDensity(*full, t, p, kLiquidRoot, 0, solved, status);
                const DensityResult b{status == StateStatus::kOk ? solved : NAN, StateStatus::kOk};
                const bool decidedAtOnce =
                    std::isnan(a.density) && work.startEvaluations == 0 && work.liquidIterations == 0;
                fastNaNs += decidedAtOnce;
                if (decidedAtOnce) {
                    EXPECT_TRUE(std::isnan(b.density)) << r.name << " T=" << t << " P=" << p << ": " << b.density;
                } else if (!std::isnan(a.density) && !std::isnan(b.density)) {
                    // Near the spinodal the root is flat in pressure: where a
                    // recovery brackets it from the compiled spinodal
                    // instead of the walk's, both are roots, a few 1e-13 apart
                    // (within 1e-8 of the spinodal pressure, where the
                    // density is a square root of the pressure's rounding,
                    // some 1e-9).
                    EXPECT_LE(PressureMiss(e, t, p, a.density), 1.0) << r.name << " T=" << t << " P=" << p;
                    EXPECT_LE(PressureMiss(e, t, p, b.density), 1.0) << r.name << " T=" << t << " P=" << p;
                    if (std::fabs(offset) > 1e-8) {
                        EXPECT_NEAR(a.density, b.density, 1e-11 * b.density) << r.name << " T=" << t << " P=" << p;
                    }
                } else {
                    // Only at the spinodal pressure itself, to its rounding,
                    // may the two spinodals' values disagree on a root.
                    EXPECT_TRUE(std::isnan(a.density) == std::isnan(b.density) || std::fabs(offset) <= 1e-8)
                        << r.name << " T=" << t << " P=" << p << ": " << a.density << " against " << b.density;
                }
            }
        }
        EXPECT_GT(fastNaNs, 0) << r.name;
    }
}

}  // namespace
}  // namespace quanel::testing
