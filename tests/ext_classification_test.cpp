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

#include "eos/pressure.h"
#include "eos/residual_helmholtz.h"
#include "interface/liquid_state.h"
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
                    const QuanelState once = LiquidStateOf(&e, *fresh, t, pressure);
                    const QuanelState again = LiquidStateOf(&e, *reused, t, pressure);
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

}  // namespace
}  // namespace quanel::testing
