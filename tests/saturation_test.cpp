// SPDX-License-Identifier: MIT
// The saturation state: liquid and vapour at equal pressure and equal Gibbs
// energy, checked against the conditions that define it and against the
// isotherm and the saturation curve as a whole.
#include <gtest/gtest.h>

#include <cmath>

#include "eos/residual_helmholtz.h"
#include "solver/liquid_spinodal.h"
#include "solver/saturation.h"
#include "sweep_grid.h"
#include "test_support.h"

namespace quanel::testing {
namespace {

struct Phase {
    double pressure;  // kPa
    double slope;     // dP/drho
    double gibbs;     // G / (R T) up to a function of T: ln(rho) + alpha_r + Z
    double enthalpy;  // residual H / (R T): tau dalpha_r/dtau + delta dalpha_r/ddelta
};

Phase PhaseAt(ActiveEquation& state, double t, double rho) {
    const double tau = state.reducingTemperature / t;
    const double delta = rho / state.reducingDensity;
    const double s1 = ResidualHelmholtz(state, 0, 1, tau, delta);
    const double tauPart = ResidualHelmholtz(state, 1, 0, tau, delta);
    return {Pressure(state, t, rho), PressureDensityDerivative(state, t, rho),
            std::log(rho) + ResidualHelmholtz(state, 0, 0, tau, delta) + 1.0 + s1, tauPart + s1};
}

// Temperatures from the minimum to 0.999 Tc.
std::vector<double> SaturationTemperatures(const FluidEquation& e) {
    std::vector<double> t;
    const double tc = e.criticalTemperature;
    for (int i = 0; i <= 40; ++i) t.push_back(e.minTemperature + (0.999 * tc - e.minTemperature) * i / 40.0);
    return t;
}

// Equal pressure (the liquid's to its rounding floor 1e-12 rho R T) and equal
// Gibbs energy, both phases on rising branches, the liquid on its branch
// above the liquid spinodal.
TEST(Saturation, EqualPressureAndGibbsEnergy) {
    for (const NamedRecord& r : AllRecords()) {
        const FluidEquation& e = *r.record;
        auto state = Activated(e);
        auto oracle = Activated(e);
        for (double t : SaturationTemperatures(e)) {
            const SaturationState s = FindSaturation(*state, t);
            ASSERT_TRUE(s.converged) << r.name << " T " << t;
            const Phase l = PhaseAt(*oracle, t, s.liquidDensity);
            const Phase v = PhaseAt(*oracle, t, s.vapourDensity);
            const double rt = e.gasConstant * t;
            EXPECT_NEAR(v.pressure, s.pressure, 1e-12 * s.pressure + 1e-13 * s.vapourDensity * rt)
                << r.name << " T " << t;
            EXPECT_NEAR(l.pressure, s.pressure, 1e-12 * s.pressure + 1e-12 * s.liquidDensity * rt)
                << r.name << " T " << t;
            EXPECT_NEAR(v.gibbs, l.gibbs, 1e-11) << r.name << " T " << t;
            EXPECT_GT(l.slope, 0.0) << r.name << " T " << t;
            EXPECT_GT(v.slope, 0.0) << r.name << " T " << t;
            EXPECT_GT(s.liquidDensity, FindLiquidSpinodal(*oracle, t).density) << r.name << " T " << t;
            EXPECT_LT(s.vapourDensity, e.criticalDensity) << r.name << " T " << t;
            EXPECT_GT(s.liquidDensity, e.criticalDensity) << r.name << " T " << t;
        }
    }
}

// Maxwell's rule: the isotherm's integral of P dv between the two phases is
// p (v_v - v_l).  Simpson's rule in ln(rho) over the whole loop, at
// temperatures where the loop stays within a few hundred times p.
TEST(Saturation, EqualAreasOnTheIsotherm) {
    for (const NamedRecord& r : AllRecords()) {
        const FluidEquation& e = *r.record;
        auto state = Activated(e);
        for (double f : {0.8, 0.9, 0.97}) {
            const double t = f * e.criticalTemperature;
            if (t < e.minTemperature) continue;
            const SaturationState s = FindSaturation(*state, t);
            ASSERT_TRUE(s.converged) << r.name << " T " << t;
            const double a = std::log(s.vapourDensity);
            const double b = std::log(s.liquidDensity);
            const int n = 20000;
            const double h = (b - a) / n;
            double sum = 0.0;
            for (int i = 0; i <= n; ++i) {
                const double x = a + h * i;
                const double rho = std::exp(x);
                const double weight = i == 0 || i == n ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
                sum += weight * Pressure(*state, t, rho) / rho;  // P dv = -P dx / rho
            }
            const double area = sum * h / 3.0;
            const double rectangle = s.pressure * (1.0 / s.vapourDensity - 1.0 / s.liquidDensity);
            EXPECT_NEAR(area, rectangle, 1e-8 * rectangle) << r.name << " T " << t;
        }
    }
}

// Clausius-Clapeyron: dp/dT = (h_v - h_l) / (T (v_v - v_l)), the ideal-gas
// enthalpy cancelling between the phases, against a central difference of
// the saturation curve.
TEST(Saturation, ClausiusClapeyron) {
    for (const NamedRecord& r : AllRecords()) {
        const FluidEquation& e = *r.record;
        auto state = Activated(e);
        for (double f : {0.1, 0.5, 0.9, 0.99}) {
            const double t = e.minTemperature + f * (e.criticalTemperature - e.minTemperature);
            const SaturationState s = FindSaturation(*state, t);
            ASSERT_TRUE(s.converged) << r.name << " T " << t;
            const double rt = e.gasConstant * t;
            const double dh = rt * (PhaseAt(*state, t, s.vapourDensity).enthalpy -
                                    PhaseAt(*state, t, s.liquidDensity).enthalpy);
            const double slope = dh / (t * (1.0 / s.vapourDensity - 1.0 / s.liquidDensity));
            const double dt = 1e-4 * t;
            const double above = FindSaturation(*state, t + dt).pressure;
            const double below = FindSaturation(*state, t - dt).pressure;
            EXPECT_NEAR((above - below) / (2.0 * dt), slope, 2e-6 * slope) << r.name << " T " << t;
        }
    }
}

// Towards Tc the two phases close in on each other and on the critical point
// without a jump: the density gap shrinks, the pressure rises.
TEST(Saturation, ContinuousTowardsTheCriticalPoint) {
    for (const NamedRecord& r : AllRecords()) {
        const FluidEquation& e = *r.record;
        auto state = Activated(e);
        const double tc = e.criticalTemperature;
        double gap = INFINITY;
        double pressure = 0.0;
        for (double d : {1e-2, 3e-3, 1e-3, 3e-4, 1e-4}) {
            const SaturationState s = FindSaturation(*state, tc * (1.0 - d));
            ASSERT_TRUE(s.converged) << r.name << " at " << d << " below Tc";
            const double g = s.liquidDensity - s.vapourDensity;
            EXPECT_GT(g, 0.0) << r.name;
            EXPECT_LT(g, gap) << r.name << " at " << d << " below Tc";
            EXPECT_GT(s.pressure, pressure) << r.name << " at " << d << " below Tc";
            EXPECT_LT(s.pressure, 1.01 * e.criticalPressure) << r.name;
            gap = g;
            pressure = s.pressure;
        }
        EXPECT_LT(gap, 0.25 * e.criticalDensity) << r.name;
    }
}

TEST(Saturation, NoneOutsideTheTwoPhaseRange) {
    for (const NamedRecord& r : AllRecords()) {
        auto state = Activated(*r.record);
        const double tc = r.record->criticalTemperature;
        for (double t : {tc, 1.5 * tc, 0.0, -10.0}) {
            const SaturationState s = FindSaturation(*state, t);
            EXPECT_FALSE(s.converged) << r.name << " T " << t;
            EXPECT_TRUE(std::isnan(s.pressure) && std::isnan(s.liquidDensity) && std::isnan(s.vapourDensity));
        }
    }
}

}  // namespace
}  // namespace quanel::testing
