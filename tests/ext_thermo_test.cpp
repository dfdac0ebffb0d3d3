// SPDX-License-Identifier: MIT
// The whole state (QuanelThermo, QuanelThermoArray, QuanelSaturationThermo)
// against oracles that share no formula with it: the property call's
// residual properties, finite differences of the library's own states at
// constant entropy and constant enthalpy, the integral of cp0 in the
// ideal-gas limit, the saturation state and Clapeyron's coexistence (equal
// pressure and Gibbs energy); arrays against single calls; bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "bits.h"
#include "quanel.h"
#include "quanel_ext.h"
#include "state_table_rows.h"

namespace quanel::testing {
namespace {

QuanelThermoState ThermoOf(double t, double p, std::uint32_t code, std::uint32_t flag, std::int32_t branch) {
    QuanelThermoState out;
    std::memset(&out, 0x5A, sizeof out);
    QuanelThermo(t, p, code, flag, branch, &out);
    return out;
}

double Relative(double got, double expected) { return std::fabs(got - expected) / std::fabs(expected); }

std::string Where(const TableState& s, std::int32_t branch) {
    return "fluid " + std::to_string(s.fluidCode) + "/" + std::to_string(s.variantFlag) + " at " +
           std::to_string(s.temperature) + " K, " + std::to_string(s.pressure) + " kPa, branch " +
           std::to_string(branch);
}

// The doubles of a whole state, in field order.
std::vector<double> Doubles(const QuanelThermoState& t) {
    return {t.density,
            t.massDensity,
            t.compressibilityFactor,
            t.isochoricHeatCapacity,
            t.isobaricHeatCapacity,
            t.speedOfSound,
            t.enthalpy,
            t.entropy,
            t.internalEnergy,
            t.gibbsEnergy,
            t.jouleThomsonCoefficient,
            t.isentropicExponent,
            t.isothermalCompressibility,
            t.thermalExpansion,
            t.lnFugacityCoefficient,
            t.idealGasHeatCapacity,
            t.saturationPressure,
            t.equationUncertainty,
            t.uncertaintyCoverage,
            t.spinodalPressure};
}

// Whether every double but the saturation and spinodal pressures is NaN.
bool NothingButThePressures(const QuanelThermoState& t) {
    std::vector<double> d = Doubles(t);
    for (std::size_t i = 0; i < d.size(); ++i) {
        const bool pressureField = i == 16 || i == 19;
        if (!pressureField && !std::isnan(d[i])) return false;
    }
    return true;
}

const std::int32_t kBranches[] = {QUANEL_BRANCH_LIQUID, QUANEL_BRANCH_VAPOUR, QUANEL_BRANCH_STABLE};

// On the liquid branch the state is QuanelLiquidState's (density bits,
// status, phase, range, pressures) and the residual properties are
// QuanelLiquidProperties' bits; cp - cv is the property call's
// T alpha^2 / (rho kappa) (another formula of the same derivatives) to
// rounding; u, g and the isentropic exponent are h - P/rho, h - T s and
// w^2 M rho / P.  Every state of the state table.
TEST(ThermoLiquidBranch, IsTheLiquidStateWithItsProperties) {
    for (const TableState& s : StateTable()) {
        const double t = s.temperature, p = s.pressure;
        const QuanelThermoState x = ThermoOf(t, p, s.fluidCode, s.variantFlag, QUANEL_BRANCH_LIQUID);
        QuanelState state;
        QuanelProperties props;
        QuanelLiquidState(t, p, s.fluidCode, s.variantFlag, &state);
        QuanelLiquidProperties(t, p, s.fluidCode, s.variantFlag, &props);
        const std::string where = Where(s, 0);
        ASSERT_EQ(x.status, state.status) << where;
        EXPECT_EQ(x.inRange, state.inRange) << where;
        EXPECT_EQ(x.branch, QUANEL_BRANCH_LIQUID) << where;
        EXPECT_EQ(Bits(x.density), Bits(state.density)) << where;
        // From the stored to the own critical temperature (both included)
        // the branch names its root against the own isotherm.
        QuanelEquationInfo info;
        QuanelEquation(s.fluidCode, s.variantFlag, &info);
        if (t < std::fmin(info.criticalTemperature, info.ownCriticalTemperature) ||
            t > std::fmax(info.criticalTemperature, info.ownCriticalTemperature)) {
            EXPECT_EQ(x.phase, state.phase) << where;
            EXPECT_EQ(Bits(x.saturationPressure), Bits(state.saturationPressure)) << where;
            EXPECT_EQ(Bits(x.spinodalPressure), Bits(state.spinodalPressure)) << where;
        }
        if (x.status != QUANEL_STATUS_OK) {
            EXPECT_TRUE(NothingButThePressures(x)) << where;
            continue;
        }
        EXPECT_EQ(Bits(x.massDensity), Bits(props.massDensity)) << where;
        EXPECT_EQ(Bits(x.compressibilityFactor), Bits(props.compressibilityFactor)) << where;
        EXPECT_EQ(Bits(x.isothermalCompressibility), Bits(props.isothermalCompressibility)) << where;
        EXPECT_EQ(Bits(x.thermalExpansion), Bits(props.thermalExpansion)) << where;
        EXPECT_EQ(Bits(x.lnFugacityCoefficient), Bits(props.lnFugacityCoefficient)) << where;
        EXPECT_EQ(Bits(x.equationUncertainty), Bits(props.equationUncertainty)) << where;
        EXPECT_EQ(Bits(x.uncertaintyCoverage), Bits(props.uncertaintyCoverage)) << where;
        if (x.density == 0.0) continue;  // the ideal-gas limits, tested below
        const double cpcv = x.isobaricHeatCapacity - x.isochoricHeatCapacity;
        EXPECT_LE(std::fabs(cpcv - props.heatCapacityDifference),
                  1e-12 * std::fabs(x.isobaricHeatCapacity) + 1e-13 * std::fabs(props.heatCapacityDifference))
            << where;
        const double scale = std::fabs(x.enthalpy) + std::fabs(t * x.entropy) + std::fabs(p / x.density);
        EXPECT_LE(std::fabs(x.internalEnergy - (x.enthalpy - p / x.density)), 1e-12 * scale) << where;
        EXPECT_LE(std::fabs(x.gibbsEnergy - (x.enthalpy - t * x.entropy)), 1e-12 * scale) << where;
        if (p > 0.0) {
            const double exponent = x.speedOfSound * x.speedOfSound * x.massDensity / (1000.0 * p);
            EXPECT_LT(Relative(x.isentropicExponent, exponent), 1e-13) << where;
        }
        EXPECT_GT(x.idealGasHeatCapacity, 0.0) << where;
    }
}

// The temperature at pressure `p` where `property` (entropy or enthalpy,
// whose T derivative at constant P is cp / T or cp) takes `target`, by
// Newton steps from `t` on `branch`; NaN when a step leaves the branch or
// the phase `phase` (the stable branch across the saturation curve).
template <class Property, class Slope>
double TemperatureAt(double t, double p, std::uint32_t code, std::uint32_t flag, std::int32_t branch,
                     std::int32_t phase, double target, Property property, Slope slope) {
    for (int step = 0; step < 6; ++step) {
        const QuanelThermoState x = ThermoOf(t, p, code, flag, branch);
        if (x.status != QUANEL_STATUS_OK || x.phase != phase) return std::numeric_limits<double>::quiet_NaN();
        t -= (property(x) - target) / slope(x, t);
    }
    return t;
}

// w^2 = (dP/drho)_s and mu_JT = (dT/dP)_h against central differences of
// the library's own states: P moved by +-dP, the temperature found where s
// (or h) is the state's, the density (or the temperature) differenced.  On
// every state of the state table with a density that is stable (cv > 0,
// kappa_T > 0: not the states near 2 GPa where some equations' cv turns
// negative) and whose neighbourhood is smooth (both ends on the same phase,
// cp within 1 % of the state's, the isotherm's density nearly linear over
// the step), and not within 1 % of Tc, where the differences lose their
// digits.  P moves the density by 1e-6 of itself (1e-4 in a gas, for mu,
// whose T differences are small there): the differences carry less than
// 1e-7 of truncation and rounding (mu up to 1e-6 near 2 GPa, where it
// changes fast with P); a wrong term or unit is off by far more.
TEST(ThermoDerivatives, SoundSpeedAndJouleThomsonMatchDifferencesAtConstantEntropyAndEnthalpy) {
    const auto entropy = [](const QuanelThermoState& x) { return x.entropy; };
    const auto entropySlope = [](const QuanelThermoState& x, double t) { return x.isobaricHeatCapacity / t; };
    const auto enthalpy = [](const QuanelThermoState& x) { return x.enthalpy; };
    const auto enthalpySlope = [](const QuanelThermoState& x, double) { return x.isobaricHeatCapacity; };
    int compared = 0;
    for (const TableState& s : StateTable()) {
        for (std::int32_t branch : kBranches) {
            const double t = s.temperature, p = s.pressure;
            const QuanelThermoState x = ThermoOf(t, p, s.fluidCode, s.variantFlag, branch);
            if (x.status != QUANEL_STATUS_OK || x.density == 0.0 || !(p > 0.0)) continue;
            if (!(x.isochoricHeatCapacity > 0.0 && x.isothermalCompressibility > 0.0)) continue;
            const double dp = 1e-6 / x.isothermalCompressibility;
            const QuanelThermoState low = ThermoOf(t, p - dp, s.fluidCode, s.variantFlag, branch);
            const QuanelThermoState high = ThermoOf(t, p + dp, s.fluidCode, s.variantFlag, branch);
            if (low.phase != x.phase || high.phase != x.phase ||
                Relative(low.isobaricHeatCapacity, x.isobaricHeatCapacity) > 0.01 ||
                Relative(high.isobaricHeatCapacity, x.isobaricHeatCapacity) > 0.01 ||
                std::fabs(high.density + low.density - 2.0 * x.density) > 1e-3 * (high.density - low.density)) {
                continue;
            }
            QuanelEquationInfo info;
            QuanelEquation(s.fluidCode, s.variantFlag, &info);
            if (std::fabs(t / info.criticalTemperature - 1.0) < 0.01) continue;
            const std::string where = Where(s, branch);
            const double dpMu = (x.density < info.criticalDensity ? 1e-4 : 1e-6) / x.isothermalCompressibility;
            const double tsLow = TemperatureAt(t, p - dp, s.fluidCode, s.variantFlag, branch, x.phase, x.entropy, entropy,
                                               entropySlope);
            const double tsHigh = TemperatureAt(t, p + dp, s.fluidCode, s.variantFlag, branch, x.phase, x.entropy, entropy,
                                                entropySlope);
            const double thLow = TemperatureAt(t, p - dpMu, s.fluidCode, s.variantFlag, branch, x.phase, x.enthalpy,
                                               enthalpy, enthalpySlope);
            const double thHigh = TemperatureAt(t, p + dpMu, s.fluidCode, s.variantFlag, branch, x.phase, x.enthalpy,
                                                enthalpy, enthalpySlope);
            if (std::isnan(tsLow + tsHigh + thLow + thHigh)) continue;
            const QuanelThermoState sLow = ThermoOf(tsLow, p - dp, s.fluidCode, s.variantFlag, branch);
            const QuanelThermoState sHigh = ThermoOf(tsHigh, p + dp, s.fluidCode, s.variantFlag, branch);
            const double dpdrho = 2.0 * dp / (sHigh.density - sLow.density);  // kPa L/mol = J/mol
            const double w2 = 1000.0 * dpdrho / info.molarMass;                // m^2/s^2
            EXPECT_LT(Relative(x.speedOfSound * x.speedOfSound, w2), 1e-6) << where << ": " << std::sqrt(w2);
            const double mu = (thHigh - thLow) / (2.0 * dpMu);
            EXPECT_LE(std::fabs(x.jouleThomsonCoefficient - mu), 1e-5 * std::fabs(mu) + 1e-10)
                << where << ": " << mu;
            ++compared;
        }
    }
    EXPECT_GT(compared, 0);
}

// In the ideal-gas limit (P = 1e-8 kPa, where the residual part adds about
// (B - T dB/dT) P, less than 1e-8 J/mol) h is the integral of cp0 from 298.15 K and s that of
// cp0 / T less R ln(P / 101.325 kPa): the one zero point of every
// equation, and cp0 its own heat capacity (Simpson's rule over 2000
// intervals of the call's own cp0, from its zero-pressure states).
TEST(ThermoIdealGasLimit, EnthalpyAndEntropyAreTheIntegralsOfCp0FromTheZeroPoint) {
    const std::uint32_t records[][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1},
                                        {3, 0}, {3, 1}, {4, 0}, {4, 1}, {5, 0}};
    const double p = 1e-8;
    for (const auto& r : records) {
        QuanelEquationInfo info;
        QuanelEquation(r[0], r[1], &info);
        for (double t : {info.minTemperature + 10.0, 298.15, info.criticalTemperature + 1.0, 500.0,
                         info.maxTemperature}) {
            const TableState where{r[0], r[1], t, p};
            const QuanelThermoState x = ThermoOf(t, p, r[0], r[1], QUANEL_BRANCH_STABLE);
            const QuanelThermoState gas = ThermoOf(t, p, r[0], r[1], QUANEL_BRANCH_VAPOUR);
            ASSERT_EQ(x.status, QUANEL_STATUS_OK) << Where(where, 2);
            const int n = 2000;
            const double step = (t - 298.15) / n;
            double h = 0.0, s = 0.0;
            for (int i = 0; i <= n; ++i) {
                const double ti = 298.15 + i * step;
                const double weight = (i == 0 || i == n) ? 1.0 : (i % 2 ? 4.0 : 2.0);
                const double cp0 = ThermoOf(ti, 0.0, r[0], r[1], QUANEL_BRANCH_STABLE).idealGasHeatCapacity;
                h += weight * cp0;
                s += weight * cp0 / ti;
            }
            h *= step / 3.0;
            s = s * step / 3.0 - info.gasConstant * std::log(p / 101.325);
            EXPECT_LE(std::fabs(x.enthalpy - h), 1e-6 + 1e-10 * std::fabs(h)) << Where(where, 2);
            EXPECT_LE(std::fabs(x.entropy - s), 1e-8 + 1e-10 * std::fabs(s)) << Where(where, 2);
            EXPECT_LT(Relative(x.isobaricHeatCapacity, x.idealGasHeatCapacity), 1e-7) << Where(where, 2);
            EXPECT_EQ(std::memcmp(&gas.density, &x.density, sizeof(double)), 0) << Where(where, 1);
        }
    }
}

// The stable branch is the liquid branch's state at P >= Psat and the
// vapour branch's below, bit for bit, below the own critical temperature;
// above it all three branches are one.  A vapour root lies on the rising
// vapour branch (kappa_T > 0), at or below the saturated vapour's density
// at P <= Psat and above it in the metastable vapour, with the vapour
// spinodal at or above P; status 7 only above it.
TEST(ThermoBranches, StableIsTheLiquidOrTheVapourByTheSaturationPressure) {
    for (const TableState& s : StateTable()) {
        const double t = s.temperature, p = s.pressure;
        const QuanelThermoState liquid = ThermoOf(t, p, s.fluidCode, s.variantFlag, QUANEL_BRANCH_LIQUID);
        const QuanelThermoState vapour = ThermoOf(t, p, s.fluidCode, s.variantFlag, QUANEL_BRANCH_VAPOUR);
        const QuanelThermoState stable = ThermoOf(t, p, s.fluidCode, s.variantFlag, QUANEL_BRANCH_STABLE);
        QuanelEquationInfo info;
        QuanelEquation(s.fluidCode, s.variantFlag, &info);
        const std::string where = Where(s, 2);
        QuanelSaturationState sat;
        const bool twoPhases = t < info.ownCriticalTemperature &&
                               QuanelSaturation(t, s.fluidCode, s.variantFlag, &sat) == QUANEL_STATUS_OK;
        if (!twoPhases) continue;
        const QuanelThermoState& expected = p >= sat.pressure ? liquid : vapour;
        std::vector<double> a = Doubles(stable), b = Doubles(expected);
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (i == 16 || i == 19) continue;  // the pressures, below the stored Tc the same too
            EXPECT_EQ(Bits(a[i]), Bits(b[i])) << where << ", field " << i;
        }
        EXPECT_EQ(stable.status, expected.status) << where;
        if (vapour.status == QUANEL_STATUS_OK && vapour.density > 0.0) {
            EXPECT_GT(vapour.isothermalCompressibility, 0.0) << where;
            if (p <= sat.pressure) {
                EXPECT_LE(vapour.density, sat.vapourDensity * (1.0 + 1e-9)) << where;
            } else {
                EXPECT_GE(vapour.density, sat.vapourDensity * (1.0 - 1e-9)) << where;
            }
            EXPECT_GE(vapour.spinodalPressure, p * (1.0 - 1e-9)) << where;
            EXPECT_EQ(vapour.phase, p > sat.pressure ? QUANEL_PHASE_METASTABLE_VAPOUR : QUANEL_PHASE_VAPOUR)
                << where;
        }
        if (vapour.status == QUANEL_STATUS_NO_VAPOUR_ROOT) {
            EXPECT_GT(p, vapour.spinodalPressure) << where;
            EXPECT_TRUE(NothingButThePressures(vapour)) << where;
        }
    }
}

// P below 1e-16 kPa: density 0 with the ideal-gas limits.
TEST(ThermoIdealGasLimit, ZeroPressureGivesTheIdealGas) {
    for (std::int32_t branch : kBranches) {
        const QuanelThermoState x = ThermoOf(300.0, 0.0, QUANEL_NITROGEN, 0, branch);
        ASSERT_EQ(x.status, QUANEL_STATUS_OK);
        EXPECT_EQ(x.phase, QUANEL_PHASE_NONE);
        EXPECT_EQ(x.density, 0.0);
        EXPECT_EQ(x.compressibilityFactor, 1.0);
        EXPECT_EQ(x.isobaricHeatCapacity, x.idealGasHeatCapacity);
        EXPECT_TRUE(std::isinf(x.entropy) && x.entropy > 0.0);
        EXPECT_TRUE(std::isinf(x.gibbsEnergy) && x.gibbsEnergy < 0.0);
        EXPECT_TRUE(std::isfinite(x.enthalpy) && std::isfinite(x.speedOfSound) &&
                    std::isfinite(x.jouleThomsonCoefficient));
        EXPECT_EQ(x.branch, branch);
    }
}

// Element i of an array call has the bits of the single call, on every
// branch and over several threads; elements without a density (bad input
// among them) too, and the count is that of the densities.  (In the
// ExtThreads suite, which the thread sanitizer's build runs.)
TEST(ExtThreads, ThermoArrayElementsAreTheSingleCallsBits) {
    std::vector<TableState> table = StateTable();
    for (std::uint32_t code = 0; code <= 6; ++code) {
        for (std::uint32_t flag : {0u, 1u}) {
            std::vector<double> t, p;
            for (const TableState& s : table) {
                if (s.fluidCode == code && s.variantFlag == flag) {
                    t.push_back(s.temperature);
                    p.push_back(s.pressure);
                }
            }
            for (double bad : {std::numeric_limits<double>::quiet_NaN(), -1.0, 0.0,
                               std::numeric_limits<double>::infinity()}) {
                t.push_back(bad);
                p.push_back(1000.0);
                t.push_back(300.0);
                p.push_back(bad);
            }
            for (std::int32_t branch : {0, 1, 2, 3}) {
                std::vector<QuanelThermoState> single(t.size()), array(t.size());
                std::int64_t densities = 0;
                for (std::size_t i = 0; i < t.size(); ++i) {
                    densities += QuanelThermo(t[i], p[i], code, flag, branch, &single[i]) == QUANEL_STATUS_OK;
                }
                for (std::int32_t threads : {1, 3, 7}) {
                    std::memset(array.data(), 0x5A, array.size() * sizeof array[0]);
                    EXPECT_EQ(QuanelThermoArray(static_cast<std::int64_t>(t.size()), t.data(), p.data(), code, flag,
                                                branch, array.data(), threads),
                              densities);
                    EXPECT_EQ(std::memcmp(array.data(), single.data(), single.size() * sizeof single[0]), 0)
                        << "fluid " << code << "/" << flag << " branch " << branch << " threads " << threads;
                }
            }
        }
    }
    QuanelThermoState untouched;
    std::memset(&untouched, 0x5A, sizeof untouched);
    const double t = 300.0, p = 100.0;
    EXPECT_EQ(QuanelThermoArray(0, &t, &p, 0, 0, 0, &untouched, 1), 0);
    EXPECT_EQ(QuanelThermoArray(1, nullptr, &p, 0, 0, 0, &untouched, 1), 0);
    EXPECT_EQ(QuanelThermoArray(1, &t, &p, 0, 0, 0, nullptr, 1), 0);
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(&untouched)[0], 0x5A);
}

// Bad input gets its status and nothing but NaN, and leaves the thread's
// next state as it would have been.
TEST(ThermoBadInput, GetsAClearStatusAndChangesNothingElse) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case {
        double t, p;
        std::uint32_t code;
        std::int32_t branch;
        std::int32_t status;
    };
    const Case cases[] = {
        {nan, 1000.0, 0, 0, QUANEL_STATUS_INVALID_INPUT},  {inf, 1000.0, 0, 1, QUANEL_STATUS_INVALID_INPUT},
        {-inf, 1000.0, 0, 2, QUANEL_STATUS_INVALID_INPUT}, {-250.0, 1000.0, 1, 0, QUANEL_STATUS_INVALID_INPUT},
        {0.0, 1000.0, 2, 1, QUANEL_STATUS_INVALID_INPUT},  {250.0, nan, 3, 2, QUANEL_STATUS_INVALID_INPUT},
        {250.0, inf, 4, 0, QUANEL_STATUS_INVALID_INPUT},   {250.0, -inf, 5, 1, QUANEL_STATUS_INVALID_INPUT},
        {250.0, 5000.0, 6, 0, QUANEL_STATUS_UNKNOWN_FLUID}, {250.0, 5000.0, 0xFFu, 2, QUANEL_STATUS_UNKNOWN_FLUID},
        {250.0, 5000.0, 0, -1, QUANEL_STATUS_INVALID_INPUT}, {250.0, 5000.0, 0, 3, QUANEL_STATUS_INVALID_INPUT},
        {250.0, 5000.0, 0, 0x7FFFFFFF, QUANEL_STATUS_INVALID_INPUT},
        {nan, nan, 6, 7, QUANEL_STATUS_UNKNOWN_FLUID},
    };
    const QuanelThermoState before = ThermoOf(250.0, 5000.0, 0, 0, 0);
    for (const Case& c : cases) {
        QuanelThermoState x = ThermoOf(c.t, c.p, c.code, 0, c.branch);
        const std::string where = std::to_string(c.t) + " K, " + std::to_string(c.p) + " kPa, fluid " +
                                  std::to_string(c.code) + ", branch " + std::to_string(c.branch);
        EXPECT_EQ(x.status, c.status) << where;
        EXPECT_EQ(QuanelThermo(c.t, c.p, c.code, 0, c.branch, nullptr), c.status) << where;
        EXPECT_EQ(x.phase, QUANEL_PHASE_NONE) << where;
        EXPECT_EQ(x.inRange, 0) << where;
        EXPECT_EQ(x.branch, c.branch) << where;
        for (double d : Doubles(x)) EXPECT_TRUE(std::isnan(d)) << where;
        const QuanelThermoState after = ThermoOf(250.0, 5000.0, 0, 0, 0);
        EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0) << where;
    }
}

// Below the liquid spinodal the liquid branch has no density: every double
// NaN but the saturation and spinodal pressures, which explain why.
TEST(ThermoNoDensity, KeepsTheSaturationAndSpinodalPressures) {
    QuanelState state;
    QuanelLiquidState(300.0, 7000.0, QUANEL_CARBON_DIOXIDE, 0, &state);
    ASSERT_GT(state.spinodalPressure, 0.0);
    const double p = 0.9 * state.spinodalPressure;
    const QuanelThermoState x = ThermoOf(300.0, p, QUANEL_CARBON_DIOXIDE, 0, QUANEL_BRANCH_LIQUID);
    QuanelLiquidState(300.0, p, QUANEL_CARBON_DIOXIDE, 0, &state);
    EXPECT_EQ(x.status, QUANEL_STATUS_NO_LIQUID_ROOT);
    EXPECT_TRUE(NothingButThePressures(x));
    EXPECT_EQ(Bits(x.saturationPressure), Bits(state.saturationPressure));
    EXPECT_EQ(Bits(x.spinodalPressure), Bits(state.spinodalPressure));
    EXPECT_GT(x.saturationPressure, x.spinodalPressure);
}

// The two saturated phases: the densities and pressure of QuanelSaturation,
// equal Gibbs energies (the equation's coexistence, to the curves' 1e-11),
// h'' - h' the enthalpy of vaporisation, the liquid's spinodal that of the
// liquid state at Psat; branches and phases as named.  Where there is no
// saturation state, its status and NaN.
TEST(SaturationThermo, GivesBothSaturatedPhasesAtTheSaturationState) {
    const std::uint32_t records[][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1},
                                        {3, 0}, {3, 1}, {4, 0}, {4, 1}, {5, 0}};
    for (const auto& r : records) {
        QuanelEquationInfo info;
        QuanelEquation(r[0], r[1], &info);
        const double tc = info.ownCriticalTemperature;
        for (double f : {0.0, 0.3, 0.7, 0.95, 0.999}) {
            const double t = info.minTemperature + f * (tc - info.minTemperature);
            QuanelSaturationState sat;
            QuanelSaturation(t, r[0], r[1], &sat);
            QuanelThermoState liquid, vapour;
            const std::string where = std::string(info.name) + " at " + std::to_string(t) + " K";
            ASSERT_EQ(QuanelSaturationThermo(t, r[0], r[1], &liquid, &vapour), QUANEL_STATUS_OK) << where;
            EXPECT_EQ(Bits(liquid.density), Bits(sat.liquidDensity)) << where;
            EXPECT_EQ(Bits(vapour.density), Bits(sat.vapourDensity)) << where;
            EXPECT_EQ(Bits(liquid.saturationPressure), Bits(sat.pressure)) << where;
            EXPECT_EQ(Bits(vapour.saturationPressure), Bits(sat.pressure)) << where;
            EXPECT_EQ(liquid.phase, QUANEL_PHASE_LIQUID) << where;
            EXPECT_EQ(vapour.phase, QUANEL_PHASE_VAPOUR) << where;
            EXPECT_EQ(liquid.branch, QUANEL_BRANCH_LIQUID) << where;
            EXPECT_EQ(vapour.branch, QUANEL_BRANCH_VAPOUR) << where;
            EXPECT_EQ(liquid.status, QUANEL_STATUS_OK) << where;
            EXPECT_EQ(vapour.status, QUANEL_STATUS_OK) << where;
            const double rt = info.gasConstant * t;
            EXPECT_LT(std::fabs(liquid.gibbsEnergy - vapour.gibbsEnergy) / rt, 1e-9) << where;
            EXPECT_LT(Relative(vapour.enthalpy - liquid.enthalpy, QuanelVaporisationEnthalpy(t, r[0], r[1])), 1e-11)
                << where;
            EXPECT_LT(liquid.entropy, vapour.entropy) << where;
            QuanelState atPsat;
            QuanelLiquidState(t, sat.pressure, r[0], r[1], &atPsat);
            EXPECT_EQ(Bits(liquid.spinodalPressure), Bits(atPsat.spinodalPressure)) << where;
        }
        QuanelThermoState liquid, vapour;
        for (double t : {tc + 1.0, info.minTemperature - 1.0}) {
            const std::int32_t status = QuanelSaturationThermo(t, r[0], r[1], &liquid, &vapour);
            EXPECT_EQ(status, QUANEL_STATUS_NO_SATURATION) << info.name << " at " << t;
            EXPECT_EQ(liquid.status, status);
            EXPECT_EQ(vapour.status, status);
            for (double d : Doubles(liquid)) EXPECT_TRUE(std::isnan(d));
            for (double d : Doubles(vapour)) EXPECT_TRUE(std::isnan(d));
        }
    }
    QuanelThermoState liquid, vapour;
    EXPECT_EQ(QuanelSaturationThermo(250.0, 6, 0, &liquid, &vapour), QUANEL_STATUS_UNKNOWN_FLUID);
    EXPECT_EQ(QuanelSaturationThermo(std::numeric_limits<double>::quiet_NaN(), 0, 0, &liquid, &vapour),
              QUANEL_STATUS_INVALID_INPUT);
    EXPECT_EQ(QuanelSaturationThermo(250.0, 0, 0, nullptr, nullptr), QUANEL_STATUS_OK);
}

}  // namespace
}  // namespace quanel::testing
