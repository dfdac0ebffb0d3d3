// SPDX-License-Identifier: MIT
// The properties of a state against oracles that share no formula with
// them: central differences of the library's own densities, pressures,
// fugacity coefficients and alpha_r; the Clapeyron equation for the enthalpy
// of vaporisation; the ideal-gas limits; the stated uncertainty's boxes,
// precedence and critical-region rule at their edges; arrays against single
// calls; bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "eos/pressure.h"
#include "eos/residual_helmholtz.h"
#include "fluids/stated_uncertainty.h"
#include "quanel.h"
#include "quanel_ext.h"
#include "state_table_rows.h"
#include "test_support.h"

namespace quanel::testing {
namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

const FluidEquation& RecordOf(std::uint32_t code, std::uint32_t flag) {
    for (const NamedRecord& r : AllRecords()) {
        if (r.fluidCode == code && (r.variantFlag != 0) == (flag != 0 && code != 5)) return *r.record;
    }
    std::abort();
}

QuanelProperties PropertiesOf(double t, double p, std::uint32_t code, std::uint32_t flag) {
    QuanelProperties out;
    QuanelLiquidProperties(t, p, code, flag, &out);
    return out;
}

double Relative(double got, double expected) { return std::fabs(got - expected) / std::fabs(expected); }

// Whether a central difference over +-h around the state stays on the
// state's branch, away from the critical point where the derivatives grow
// without bound: all three states solved, same phase, the density moving
// across the step (at the spinodal pressure, to its rounding, the spinodal
// density stands for the root and has no derivative there), and the
// derivative changing by less than 1 % across the step.
bool Smooth(double t, double p, std::uint32_t code, std::uint32_t flag, double dt, double dp) {
    const QuanelProperties mid = PropertiesOf(t, p, code, flag);
    const QuanelProperties low = PropertiesOf(t - dt, p - dp, code, flag);
    const QuanelProperties high = PropertiesOf(t + dt, p + dp, code, flag);
    if (low.status != 0 || high.status != 0 || low.phase != mid.phase || high.phase != mid.phase) return false;
    if (mid.phase == QUANEL_PHASE_NONE) return false;
    if (low.density == mid.density || high.density == mid.density) return false;
    return Relative(low.isothermalCompressibility, mid.isothermalCompressibility) < 0.01 &&
           Relative(high.isothermalCompressibility, mid.isothermalCompressibility) < 0.01 &&
           Relative(low.thermalExpansion, mid.thermalExpansion) < 0.01 &&
           Relative(high.thermalExpansion, mid.thermalExpansion) < 0.01;
}

// Each derivative against central differences of the library's own
// functions over steps of 1e-6 of the density's change, on every state of
// the state table that has a density and a smooth neighbourhood.  The
// differences carry about 1e-10 of truncation and the densities' rounding
// over the step; a wrong sign, factor or unit is off by far more than 1e-6.
TEST(PropertiesDerivatives, MatchCentralDifferencesOfTheLibrarysOwnFunctions) {
    int compared = 0;
    for (const TableState& s : StateTable()) {
        const double t = s.temperature, p = s.pressure;
        const QuanelProperties x = PropertiesOf(t, p, s.fluidCode, s.variantFlag);
        if (x.status != QUANEL_STATUS_OK || x.density == 0.0) continue;
        const FluidEquation& e = RecordOf(s.fluidCode, s.variantFlag);
        const double r = e.gasConstant, rho = x.density;
        // Steps moving the density by about 1e-6 of itself.
        const double dt = std::fmin(1e-6 / std::fabs(x.thermalExpansion), 1e-4 * t);
        const double dp = 1e-6 / x.isothermalCompressibility;
        const std::string where = std::string(e.name) + " at " + std::to_string(t) + " K, " + std::to_string(p) +
                                  " kPa";
        if (!Smooth(t, p, s.fluidCode, s.variantFlag, dt, 0.0) || !Smooth(t, p, s.fluidCode, s.variantFlag, 0.0, dp)) {
            continue;
        }
        ++compared;
        const double rhoT = (QuanelLiquidDensity(t + dt, p, s.fluidCode, s.variantFlag) -
                             QuanelLiquidDensity(t - dt, p, s.fluidCode, s.variantFlag)) /
                            (2.0 * dt);
        const double rhoP = (QuanelLiquidDensity(t, p + dp, s.fluidCode, s.variantFlag) -
                             QuanelLiquidDensity(t, p - dp, s.fluidCode, s.variantFlag)) /
                            (2.0 * dp);
        EXPECT_LT(Relative(x.densityTemperatureDerivative, rhoT), 1e-6) << where << ": " << rhoT;
        EXPECT_LT(Relative(x.densityPressureDerivative, rhoP), 1e-6) << where << ": " << rhoP;
        EXPECT_LT(Relative(x.thermalExpansion, -rhoT / rho), 1e-6) << where;
        EXPECT_LT(Relative(x.isothermalCompressibility, rhoP / rho), 1e-6) << where;
        // cp - cv = T alpha^2 / (rho kappa), from the differences.
        const double alpha = -rhoT / rho, kappa = rhoP / rho;
        EXPECT_LT(Relative(x.heatCapacityDifference, t * alpha * alpha / (rho * kappa)), 2e-6) << where;

        // (dP/dT) at constant density from the equation's pressure.
        auto state = Activated(e);
        const double ht = 1e-6 * t;
        const double pT = (Pressure(*state, t + ht, rho) - Pressure(*state, t - ht, rho)) / (2.0 * ht);
        EXPECT_LT(Relative(x.pressureTemperatureDerivative, pT), 1e-6) << where << ": " << pT;

        // s_res = -(d a_res / dT) at constant density, a_res = R T alpha_r.
        auto aRes = [&](double temperature) {
            return r * temperature *
                   ResidualHelmholtz(*state, 0, 0, e.reducingTemperature / temperature, rho / e.reducingDensity);
        };
        const double sRes = -(aRes(t + ht) - aRes(t - ht)) / (2.0 * ht);
        EXPECT_LT(std::fabs(x.residualEntropy - sRes), 1e-6 * std::fmax(std::fabs(sRes), r)) << where;

        // (d ln phi / dP) at constant T = (Z - 1) / P, and
        // (d ln phi / dT) at constant P = -h_res / (R T^2), from the calls' own
        // fugacity coefficients (defined only at positive pressures).
        // ln Z runs as ln P: the pressure step within 1e-4 P too.
        if (p > 0.0) {
            const double dpPhi = std::fmin(dp, 1e-4 * p);
            const double lnPhiP = (PropertiesOf(t, p + dpPhi, s.fluidCode, s.variantFlag).lnFugacityCoefficient -
                                   PropertiesOf(t, p - dpPhi, s.fluidCode, s.variantFlag).lnFugacityCoefficient) /
                                  (2.0 * dpPhi);
            const double zScale = std::fmax(std::fabs(x.compressibilityFactor - 1.0), 1e-3);
            EXPECT_LT(std::fabs(lnPhiP * p - (x.compressibilityFactor - 1.0)), 1e-5 * zScale) << where;
            const double lnPhiT = (PropertiesOf(t + dt, p, s.fluidCode, s.variantFlag).lnFugacityCoefficient -
                                   PropertiesOf(t - dt, p, s.fluidCode, s.variantFlag).lnFugacityCoefficient) /
                                  (2.0 * dt);
            const double hRes = -lnPhiT * r * t * t;
            EXPECT_LT(std::fabs(x.residualEnthalpy - hRes), 1e-5 * std::fmax(std::fabs(hRes), r * t)) << where;
        }
        // Z from the call's pressure.
        EXPECT_LT(Relative(x.compressibilityFactor * (rho * r * t), p), 1e-15) << where;
        EXPECT_DOUBLE_EQ(x.massDensity, rho * e.molarMass) << where;
    }
    EXPECT_GT(compared, 400);
}

// kappa_T > 0 and cp - cv >= 0 wherever there is a density on the liquid
// branch or above Tc; alpha_P is negative in liquid hydrogen compressed to
// 2 GPa at 30 K, where the differences confirm the sign.
TEST(PropertiesDerivatives, SignsOfCompressibilityExpansionAndHeatCapacityDifference) {
    for (const TableState& s : StateTable()) {
        const QuanelProperties x = PropertiesOf(s.temperature, s.pressure, s.fluidCode, s.variantFlag);
        if (x.status != QUANEL_STATUS_OK) continue;
        EXPECT_GT(x.isothermalCompressibility, 0.0) << s.fluidCode << " " << s.temperature << " " << s.pressure;
        EXPECT_GE(x.heatCapacityDifference, 0.0) << s.fluidCode << " " << s.temperature << " " << s.pressure;
    }
    for (std::uint32_t flag : {0u, 1u}) {
        const QuanelProperties x = PropertiesOf(30.0, 2e6, QUANEL_HYDROGEN, flag);
        ASSERT_EQ(x.status, QUANEL_STATUS_OK);
        const double dt = 0.01;
        const double rhoT = (QuanelLiquidDensity(30.0 + dt, 2e6, QUANEL_HYDROGEN, flag) -
                             QuanelLiquidDensity(30.0 - dt, 2e6, QUANEL_HYDROGEN, flag)) /
                            (2.0 * dt);
        EXPECT_GT(rhoT, 0.0) << flag;
        EXPECT_LT(x.thermalExpansion, 0.0) << flag;
        EXPECT_LT(Relative(x.densityTemperatureDerivative, rhoT), 1e-5) << flag;
    }
}

// At low density every record's gas tends to the ideal gas: Z -> 1,
// kappa_T -> 1/P, alpha_P -> 1/T, ln phi, h_res, s_res -> 0, cp - cv -> R;
// at |P| < 1e-16 kPa (density 0) the limits themselves.
TEST(PropertiesLimits, IdealGasAtLowDensity) {
    for (const NamedRecord& r : AllRecords()) {
        const FluidEquation& e = *r.record;
        const double t = 2.0 * e.criticalTemperature, p = 1e-5;
        const QuanelProperties x = PropertiesOf(t, p, r.fluidCode, r.variantFlag);
        ASSERT_EQ(x.status, QUANEL_STATUS_OK) << r.name;
        ASSERT_EQ(x.phase, QUANEL_PHASE_SUPERCRITICAL_GAS_LIKE) << r.name;
        EXPECT_NEAR(x.compressibilityFactor, 1.0, 1e-7) << r.name;
        EXPECT_NEAR(x.isothermalCompressibility * p, 1.0, 1e-7) << r.name;
        EXPECT_NEAR(x.thermalExpansion * t, 1.0, 1e-7) << r.name;
        EXPECT_NEAR(x.lnFugacityCoefficient, 0.0, 1e-7) << r.name;
        EXPECT_NEAR(x.residualEnthalpy / (e.gasConstant * t), 0.0, 1e-7) << r.name;
        EXPECT_NEAR(x.residualEntropy / e.gasConstant, 0.0, 1e-7) << r.name;
        EXPECT_NEAR(x.heatCapacityDifference / e.gasConstant, 1.0, 1e-7) << r.name;

    }
}

// At every |P| < 1e-16 kPa, not only at 0 (+-1e-17, +-5e-324, just below
// 1e-16), below Tc and above it and up to the largest temperatures (where
// R T overflows), the density is 0 and the fields are the ideal gas's
// limits themselves; the input uncertainty's pressure term is 0 for
// uP = 0 (kappa_T is +inf) and +inf for any other uP.
TEST(PropertiesLimits, IdealGasAtEveryPressureBelowTheZeroLine) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    for (const NamedRecord& r : AllRecords()) {
        const FluidEquation& e = *r.record;
        const double temperatures[] = {0.5 * (e.minTemperature + e.criticalTemperature), 2.0 * e.criticalTemperature,
                                       2e307, 1e308, std::numeric_limits<double>::max()};
        const double pressures[] = {0.0, -0.0, 1e-17, -1e-17, 5e-324, -5e-324, std::nextafter(1e-16, 0.0)};
        for (double t : temperatures) {
            for (double p : pressures) {
                const std::string where = std::string(r.name) + " T " + std::to_string(t) + " P " + std::to_string(p);
                const QuanelProperties zero = PropertiesOf(t, p, r.fluidCode, r.variantFlag);
                ASSERT_EQ(zero.status, QUANEL_STATUS_OK) << where;
                EXPECT_EQ(zero.phase, QUANEL_PHASE_NONE) << where;
                EXPECT_EQ(zero.density, 0.0) << where;
                EXPECT_EQ(zero.massDensity, 0.0) << where;
                EXPECT_EQ(zero.compressibilityFactor, 1.0) << where;
                EXPECT_EQ(zero.lnFugacityCoefficient, 0.0) << where;
                EXPECT_EQ(zero.residualEnthalpy, 0.0) << where;
                EXPECT_EQ(zero.residualEntropy, 0.0) << where;
                EXPECT_EQ(zero.isothermalCompressibility, kInf) << where;
                EXPECT_DOUBLE_EQ(zero.thermalExpansion, 1.0 / t) << where;
                EXPECT_DOUBLE_EQ(zero.heatCapacityDifference, e.gasConstant) << where;
                EXPECT_EQ(zero.densityTemperatureDerivative, 0.0) << where;
                EXPECT_DOUBLE_EQ(zero.densityPressureDerivative, 1.0 / (e.gasConstant * t)) << where;
                EXPECT_EQ(zero.pressureTemperatureDerivative, 0.0) << where;
                EXPECT_EQ(QuanelInputUncertainty(t, p, r.fluidCode, r.variantFlag, 0.0, 0.0), 0.0) << where;
                EXPECT_EQ(QuanelInputUncertainty(t, p, r.fluidCode, r.variantFlag, 0.5, 0.0),
                          zero.thermalExpansion * 0.5)
                    << where;
                EXPECT_EQ(QuanelInputUncertainty(t, p, r.fluidCode, r.variantFlag, 0.5, 1.0), kInf) << where;
            }
        }
    }
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The state's fields as QuanelLiquidState gives them, the density with the
// classic bits; no density: every double NaN and the reason.
TEST(PropertiesCall, TheStateOfQuanelLiquidStateAndNaNWithoutADensity) {
    struct Case {
        double t, p;
        std::uint32_t code, flag;
    };
    std::vector<Case> cases;
    for (const TableState& s : StateTable()) cases.push_back({s.temperature, s.pressure, s.fluidCode, s.variantFlag});
    cases.push_back({kNan, 1000.0, 1, 0});
    cases.push_back({100.0, kNan, 1, 0});
    cases.push_back({-5.0, 1000.0, 1, 0});
    cases.push_back({100.0, 1000.0, 9, 0});
    cases.push_back({300.0, 1.0, 0, 0});         // below the liquid spinodal
    cases.push_back({300.0, -10.0, 1, 0});       // above Tc at P < 0
    for (const Case& c : cases) {
        QuanelState state;
        QuanelProperties x;
        const std::int32_t status = QuanelLiquidProperties(c.t, c.p, c.code, c.flag, &x);
        QuanelLiquidState(c.t, c.p, c.code, c.flag, &state);
        ASSERT_EQ(status, x.status);
        ASSERT_EQ(x.status, state.status) << c.code << " " << c.t << " " << c.p;
        ASSERT_EQ(x.phase, state.phase);
        ASSERT_EQ(x.inRange, state.inRange);
        ASSERT_EQ(x.reserved, 0);
        ASSERT_TRUE(SameBits(x.density, QuanelLiquidDensity(c.t, c.p, c.code, c.flag)) || c.code > 5);
        if (x.status != QUANEL_STATUS_OK) {
            const double* fields = &x.density;
            for (int k = 0; k < 14; ++k) ASSERT_TRUE(std::isnan(fields[k])) << "field " << k;
        }
    }
    EXPECT_EQ(QuanelLiquidProperties(250.0, 5000.0, 0, 0, nullptr), QUANEL_STATUS_OK);
}

TEST(PropertiesCall, ArrayElementsHaveTheBitsOfSingleCalls) {
    const std::vector<TableState> table = StateTable();
    for (const NamedRecord& r : AllRecords()) {
        std::vector<double> t, p;
        for (int repeat = 0; repeat < 4; ++repeat) {
            for (const TableState& s : table) {
                if (&RecordOf(s.fluidCode, s.variantFlag) != r.record) continue;
                t.push_back(s.temperature);
                p.push_back(s.pressure);
            }
        }
        std::vector<QuanelProperties> single(t.size());
        std::int64_t densities = 0;
        for (std::size_t i = 0; i < t.size(); ++i) {
            densities += QuanelLiquidProperties(t[i], p[i], r.fluidCode, r.variantFlag, &single[i]) == 0;
        }
        for (std::int32_t threads : {1, 0, 3, 64}) {
            std::vector<QuanelProperties> array(t.size());
            const std::int64_t count = static_cast<std::int64_t>(t.size());
            ASSERT_EQ(QuanelLiquidPropertiesArray(count, t.data(), p.data(), r.fluidCode, r.variantFlag,
                                                  array.data(), threads),
                      densities);
            ASSERT_EQ(std::memcmp(array.data(), single.data(), t.size() * sizeof(QuanelProperties)), 0)
                << r.name << " with " << threads << " threads";
        }
    }
    QuanelProperties untouched{};
    const double t = 100.0, p = 1000.0;
    EXPECT_EQ(QuanelLiquidPropertiesArray(0, &t, &p, 1, 0, &untouched, 1), 0);
    EXPECT_EQ(QuanelLiquidPropertiesArray(1, nullptr, &p, 1, 0, &untouched, 1), 0);
    EXPECT_EQ(untouched.status, 0);
    EXPECT_EQ(untouched.density, 0.0);
}

// A state's properties do not depend on the calls before it: the pairs are
// read right after the solve, before the classification, whose spinodal
// walk below the curves' range runs only for a temperature new to the
// thread.  Each state of the table called twice in a row (the second finds
// the temperature known) and after a state at another temperature below
// the record's range: the same bytes.  The table's states and liquids below
// the minimum temperature, where the classification walks.
TEST(PropertiesCall, DoNotDependOnTheCallsBefore) {
    std::vector<TableState> states = StateTable();
    for (const NamedRecord& r : AllRecords()) {
        for (const double f : {0.3, 0.6, 0.9}) {
            for (const double p : {1.0, 10.0}) {
                states.push_back({r.fluidCode, r.variantFlag, f * r.record->minTemperature,
                                  p * r.record->criticalPressure});
            }
        }
    }
    int solved = 0;
    for (const TableState& s : states) {
        const FluidEquation& e = RecordOf(s.fluidCode, s.variantFlag);
        QuanelProperties first, again, after;
        QuanelLiquidProperties(s.temperature, s.pressure, s.fluidCode, s.variantFlag, &first);
        QuanelLiquidProperties(s.temperature, s.pressure, s.fluidCode, s.variantFlag, &again);
        QuanelProperties other;
        QuanelLiquidProperties(0.5 * e.minTemperature, 2.0 * e.criticalPressure, s.fluidCode, s.variantFlag, &other);
        QuanelLiquidProperties(s.temperature, s.pressure, s.fluidCode, s.variantFlag, &after);
        ASSERT_EQ(std::memcmp(&first, &again, sizeof first), 0) << e.name << " " << s.temperature << " " << s.pressure;
        ASSERT_EQ(std::memcmp(&first, &after, sizeof first), 0) << e.name << " " << s.temperature << " " << s.pressure;
        solved += s.temperature < e.minTemperature && first.status == QUANEL_STATUS_OK;
    }
    EXPECT_GT(solved, 0);  // states below the range were solved
}

// Far above every density of the equations (the found density some 1e117
// mol/L at 5e120 kPa) the terms are cut to 0 by their exponentials; the
// pairs the properties take from the solve must stay finite there, as the
// direct evaluation's are (a cut term's log derivatives overflow).
TEST(PropertiesCall, FiniteFarAboveTheEquationsDensities) {
    for (const NamedRecord& r : AllRecords()) {
        for (const double pressure : {5.1644825177961063e120, 1e200}) {
            QuanelProperties p;
            QuanelLiquidProperties(309.51897138897539, pressure, r.fluidCode, r.variantFlag, &p);
            if (p.status != QUANEL_STATUS_OK) continue;
            const double fields[] = {p.density, p.massDensity, p.compressibilityFactor,
                                     p.densityTemperatureDerivative, p.densityPressureDerivative,
                                     p.isothermalCompressibility, p.thermalExpansion,
                                     p.pressureTemperatureDerivative, p.residualEnthalpy,
                                     p.residualEntropy, p.heatCapacityDifference};
            for (const double f : fields) EXPECT_TRUE(std::isfinite(f)) << r.record->name << " " << pressure;
        }
    }
}

// The enthalpy of vaporisation against the Clapeyron equation
// dPs/dT = (h'' - h') / (T (1/rho'' - 1/rho')), with the slope of the
// library's own saturation pressures, from the triple point to 0.99 Tc.
TEST(VaporisationEnthalpy, ClapeyronEquation) {
    for (const NamedRecord& r : AllRecords()) {
        const FluidEquation& e = *r.record;
        for (double x : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            const double tLow = e.minTemperature * (1.0 + 1e-4);
            const double t = tLow + x * (0.99 * e.criticalTemperature - tLow);
            const double h = 1e-5 * t;
            QuanelSaturationState s, low, high;
            ASSERT_EQ(QuanelSaturation(t, r.fluidCode, r.variantFlag, &s), QUANEL_STATUS_OK) << r.name << " " << t;
            ASSERT_EQ(QuanelSaturation(t - h, r.fluidCode, r.variantFlag, &low), QUANEL_STATUS_OK);
            ASSERT_EQ(QuanelSaturation(t + h, r.fluidCode, r.variantFlag, &high), QUANEL_STATUS_OK);
            const double slope = (high.pressure - low.pressure) / (2.0 * h);
            const double clapeyron = slope * t * (1.0 / s.vapourDensity - 1.0 / s.liquidDensity);
            const double dh = QuanelVaporisationEnthalpy(t, r.fluidCode, r.variantFlag);
            EXPECT_GT(dh, 0.0);
            EXPECT_LT(Relative(dh, clapeyron), 1e-6) << r.name << " at " << t << " K: " << dh << " " << clapeyron;
        }
        // At the equation's own critical point the two phases are one: no
        // enthalpy of vaporisation.  Above it no saturation state, no figure.
        QuanelEquationInfo info{};
        QuanelEquation(r.fluidCode, r.variantFlag, &info);
        const double own = info.ownCriticalTemperature;
        EXPECT_EQ(QuanelVaporisationEnthalpy(own, r.fluidCode, r.variantFlag), 0.0) << r.name;
        EXPECT_TRUE(std::isnan(QuanelVaporisationEnthalpy(std::nextafter(own, 1e9), r.fluidCode, r.variantFlag)));
        EXPECT_TRUE(std::isnan(QuanelVaporisationEnthalpy(0.5 * e.minTemperature, r.fluidCode, r.variantFlag)));
        EXPECT_TRUE(std::isnan(QuanelVaporisationEnthalpy(kNan, r.fluidCode, r.variantFlag)));
    }
    EXPECT_TRUE(std::isnan(QuanelVaporisationEnthalpy(100.0, 7, 0)));
}

// sqrt((alpha_P uT)^2 + (kappa_T uP)^2) with the state's own alpha_P and
// kappa_T; each part alone; NaN for uncertainties that are none and without a
// density.
TEST(InputUncertainty, CombinesExpansionAndCompressibility) {
    struct Case {
        double t, p;
        std::uint32_t code, flag;
    } cases[] = {{250.0, 5000.0, 0, 0}, {90.0, 1000.0, 1, 0}, {25.0, 2000.0, 2, 1}, {300.0, 1e5, 4, 0}};
    for (const Case& c : cases) {
        const QuanelProperties x = PropertiesOf(c.t, c.p, c.code, c.flag);
        ASSERT_EQ(x.status, 0);
        const double both = QuanelInputUncertainty(c.t, c.p, c.code, c.flag, 0.05, 10.0);
        EXPECT_LT(Relative(both, std::hypot(x.thermalExpansion * 0.05, x.isothermalCompressibility * 10.0)), 1e-15);
        EXPECT_EQ(QuanelInputUncertainty(c.t, c.p, c.code, c.flag, 0.05, 0.0), std::fabs(x.thermalExpansion) * 0.05);
        EXPECT_EQ(QuanelInputUncertainty(c.t, c.p, c.code, c.flag, 0.0, 10.0), x.isothermalCompressibility * 10.0);
        EXPECT_EQ(QuanelInputUncertainty(c.t, c.p, c.code, c.flag, 0.0, 0.0), 0.0);
        for (double bad : {-1.0, kNan, std::numeric_limits<double>::infinity()}) {
            EXPECT_TRUE(std::isnan(QuanelInputUncertainty(c.t, c.p, c.code, c.flag, bad, 1.0)));
            EXPECT_TRUE(std::isnan(QuanelInputUncertainty(c.t, c.p, c.code, c.flag, 0.1, bad)));
        }
    }
    ASSERT_EQ(QuanelLiquidProperties(300.0, 1.0, 0, 0, nullptr), QUANEL_STATUS_NO_LIQUID_ROOT);
    EXPECT_TRUE(std::isnan(QuanelInputUncertainty(300.0, 1.0, 0, 0, 0.1, 1.0)));
    EXPECT_TRUE(std::isnan(QuanelInputUncertainty(100.0, 1000.0, 9, 0, 0.1, 1.0)));
}

// The stated uncertainty at the boxes' edges, where boxes overlap, at and
// beside the critical region's edges, below 0 kPa, for records without
// statements; and through the call, whatever the phase.
TEST(StatedUncertainty, BoxesPrecedenceAndCriticalRegion) {
    const FluidEquation& n2 = RecordNamed("NitrogenReference").record[0];
    const FluidEquation& h2 = RecordNamed("HydrogenReference").record[0];
    const FluidEquation& ar = RecordNamed("ArgonReference").record[0];
    const FluidEquation& co2 = RecordNamed("CarbonDioxideReference").record[0];
    const double up = std::nextafter(1.0, 2.0), down = std::nextafter(1.0, 0.0);
    struct Case {
        const FluidEquation* record;
        double t, p, rho;
        double uncertainty, coverage;  // NaN: none
        const char* what;
    };
    const Case cases[] = {
        {&n2, 63.151, 0.0, 30.0, 0.0002, kNan, "the lower corner of the first box"},
        {&n2, 63.151 * down, 0.0, 30.0, kNan, kNan, "just below its temperature"},
        {&n2, 100.0, -1e-300, 30.0, kNan, kNan, "below 0 kPa"},
        {&n2, 100.0, 12000.0, 30.0, 0.0002, kNan, "the first box's upper pressure"},
        {&n2, 100.0, 12000.0 * up, 30.0, kNan, kNan, "just above it"},
        {&n2, 270.0, 12000.0, 10.0, 0.0001, kNan, "the corner of the smallest box"},
        {&n2, 350.0 * up, 12000.0, 10.0, 0.0002, kNan, "beside it, in the two larger ones"},
        {&n2, 300.0, 30000.0, 10.0, 0.0002, kNan, "the second box's edge"},
        {&n2, 300.0, 500000.0, 10.0, kNan, kNan, "between the boxes in pressure"},
        {&n2, 2000.0, 1e6, 10.0, 0.006, kNan, "above 1 GPa"},
        {&co2, 523.0, 30000.0, 10.0, 0.0005, kNan, "a box without the critical rule, at its corner"},
        {&co2, 1.0 * co2.criticalTemperature, 7400.0, co2.criticalDensity, 0.0005, kNan,
         "its critical point: the rule is not the box's"},
        {&h2, 30.0, 2000.0, 35.0, 0.001, 2.0, "liquid hydrogen, k = 2"},
        {&h2, 0.95 * h2.criticalTemperature, 1000.0, 0.5 * h2.criticalDensity, kNan, kNan,
         "the critical region's lower corner"},
        {&h2, 0.95 * h2.criticalTemperature * down, 1000.0, h2.criticalDensity, 0.001, 2.0,
         "just below its temperature"},
        {&h2, 1.10 * h2.criticalTemperature, 1000.0, 1.5 * h2.criticalDensity, kNan, kNan,
         "its upper corner"},
        {&h2, 1.10 * h2.criticalTemperature, 1000.0, 1.5 * h2.criticalDensity * up, 0.001, 2.0,
         "just above its density"},
        {&h2, 300.0, 1000.0, 1.0, 0.0004, 2.0, "the second hydrogen box"},
        {&h2, 250.0, 1000.0, 1.0, 0.0004, 2.0, "where the two hydrogen boxes meet"},
        {&ar, 0.95 * ar.criticalTemperature, 4800.0, ar.criticalDensity, 0.002, kNan,
         "argon's critical region: the box that keeps it"},
        {&ar, 100.0, 1000.0, 33.0, 0.0002, kNan, "liquid argon"},
        {&RecordNamed("NitrogenGerg").record[0], 100.0, 1000.0, 25.0, kNan, kNan, "a GERG-2004 equation"},
        {&RecordNamed("NitrousOxide").record[0], 250.0, 5000.0, 25.0, kNan, kNan, "nitrous oxide"},
        {&n2, kNan, 1000.0, 25.0, kNan, kNan, "NaN"},
    };
    for (const Case& c : cases) {
        const StatedUncertainty u = StatedUncertaintyAt(*c.record, EntryOf(*c.record)->uncertainty, c.t, c.p, c.rho);
        if (std::isnan(c.uncertainty)) {
            EXPECT_TRUE(std::isnan(u.uncertainty)) << c.what << ": " << u.uncertainty;
        } else {
            EXPECT_EQ(u.uncertainty, c.uncertainty) << c.what;
        }
        if (std::isnan(c.coverage)) {
            EXPECT_TRUE(std::isnan(u.coverageFactor)) << c.what;
        } else {
            EXPECT_EQ(u.coverageFactor, c.coverage) << c.what;
        }
    }
    // Through the call: a gas-like hydrogen state inside a box gets its
    // figure; a liquid under tension gets none.
    const QuanelProperties gas = PropertiesOf(100.0, 100.0, QUANEL_HYDROGEN, 0);
    EXPECT_EQ(gas.phase, QUANEL_PHASE_SUPERCRITICAL_GAS_LIKE);
    EXPECT_EQ(gas.equationUncertainty, 0.001);
    EXPECT_EQ(gas.uncertaintyCoverage, 2.0);
    const QuanelProperties tension = PropertiesOf(80.0, -100.0, QUANEL_NITROGEN, 0);
    ASSERT_EQ(tension.status, QUANEL_STATUS_OK);
    EXPECT_TRUE(std::isnan(tension.equationUncertainty));
    EXPECT_TRUE(std::isnan(tension.lnFugacityCoefficient));
    EXPECT_EQ(PropertiesOf(80.0, 100.0, QUANEL_NITROGEN, 0).equationUncertainty, 0.0002);
}

}  // namespace
}  // namespace quanel::testing
