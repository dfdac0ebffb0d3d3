// SPDX-License-Identifier: MIT
// The ideal-gas parts and the whole state of the engine (eos/ideal_gas.h,
// eos/thermo_properties.h): the zero point of every record, the publications'
// own zero points through the offsets, h and s of the ideal gas against the
// integral of cp0, the whole state against the properties of
// QuanelLiquidProperties, the critical region and the zero-density limits.
// Extended precision holds the values themselves
// (tests/extended_thermo_check.py).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <tuple>

#include "eos/compiled_curves.h"
#include "eos/derived_properties.h"
#include "eos/ideal_gas.h"
#include "eos/thermo_properties.h"
#include "interface/density_call.h"
#include "quanel_ext.h"
#include "test_support.h"

namespace quanel::testing {
namespace {

struct Engine {
    std::unique_ptr<ActiveEquation> state = std::make_unique<ActiveEquation>();
    const IdealGasPart* part;

    explicit Engine(const FluidEquation& record) : part(EntryOf(record)->idealGas) {
        std::int32_t status = 0;
        const CatalogueEntry& entry = *EntryOf(record);
        ActivateEquation(*state, record, status, entry.plan, entry.curves);
    }
    ThermoProperties At(double t, double rho, double p) const { return ThermoPropertiesAt(*state, *part, t, rho, p); }
};

// The ideal gas at (T, P): h and s from alpha0 alone, J/mol and J/(mol K).
struct IdealGasState {
    double enthalpy;
    double entropy;
};

IdealGasState IdealGasStateAt(const FluidEquation& e, const IdealGasPart& part, double t, double p) {
    const IdealGasTemperatureTerms f = IdealGasAt(part, e.reducingTemperature / t);
    const double delta = p / (e.gasConstant * t) / e.reducingDensity;
    return {e.gasConstant * t * (1.0 + f.t1), e.gasConstant * (f.t1 - std::log(delta) - f.a0)};
}

// Every record has its ideal-gas part, and the ideal gas at 298.15 K and
// 101.325 kPa has h = 0 and s = 0 to the rounding of a1 and a2 in double.
TEST(IdealGasPart, EveryRecordHasTheOneZeroPoint) {
    for (const NamedRecord& r : AllRecords()) {
        const IdealGasPart* part = r.entry->idealGas;
        ASSERT_NE(part, nullptr) << r.name;
        const IdealGasState zero = IdealGasStateAt(*r.record, *part, kZeroPointTemperature, kZeroPointPressure);
        EXPECT_LT(std::fabs(zero.enthalpy), 1e-10) << r.name;
        EXPECT_LT(std::fabs(zero.entropy), 1e-12) << r.name;
        // The whole state at density 0 is the ideal gas: the same h.
        Engine engine(*r.record);
        EXPECT_EQ(engine.At(kZeroPointTemperature, 0.0, 0.0).enthalpy, zero.enthalpy) << r.name;
    }
}

// The publications' own zero points, through the offsets: the nitrogen and
// oxygen reference equations put h = 8670.0 and 8680.0 J/mol, s = 191.50
// and 205.04 J/(mol K) at the ideal gas at 298.15 K and 101.325 kPa (to their
// printed digits); the carbon dioxide and argon reference equations and the
// GERG-2004 ones use this library's zero point (to the rounding of their
// a1, a2).
TEST(IdealGasPart, OffsetsGiveThePublishedZeroPoints) {
    struct Case {
        const char* record;
        double enthalpy;
        double enthalpyTolerance;
        double entropy;
        double entropyTolerance;
    };
    const Case cases[] = {
        {"NitrogenReference", 8670.0, 0.05, 191.50, 0.005}, {"OxygenReference", 8680.0, 0.05, 205.04, 0.005},
        {"CarbonDioxideReference", 0.0, 4e-6, 0.0, 2e-6},   {"ArgonReference", 0.0, 5e-6, 0.0, 2e-6},
        {"CarbonDioxideGerg", 0.0, 1e-6, 0.0, 1e-8},        {"NitrogenGerg", 0.0, 1e-6, 0.0, 1e-8},
        {"HydrogenGerg", 0.0, 1e-6, 0.0, 1e-8},             {"OxygenGerg", 0.0, 1e-6, 0.0, 1e-8},
        {"ArgonGerg", 0.0, 1e-6, 0.0, 1e-8},
    };
    for (const Case& c : cases) {
        const IdealGasPart& part = *RecordNamed(c.record).entry->idealGas;
        EXPECT_NEAR(part.publishedEnthalpyOffset, c.enthalpy, c.enthalpyTolerance) << c.record;
        EXPECT_NEAR(part.publishedEntropyOffset, c.entropy, c.entropyTolerance) << c.record;
    }
}

// The hydrogen reference and nitrous oxide equations put h = 0 and s = 0 at
// the saturated liquid at the normal boiling point: this library's h and s
// there plus the offsets (to the rounding of their published a1, a2 and the
// saturated liquid density).
TEST(IdealGasPart, OffsetsGiveZeroAtTheNormalBoilingLiquid) {
    for (const char* name : {"HydrogenReference", "NitrousOxide"}) {
        const NamedRecord& r = RecordNamed(name);
        double t = 0.0;
        QuanelSaturationState sat{};
        ASSERT_EQ(QuanelSaturationTemperature(kZeroPointPressure, r.fluidCode, r.variantFlag, &t, &sat), 0) << name;
        Engine engine(*r.record);
        const ThermoProperties liquid = engine.At(t, sat.liquidDensity, sat.pressure);
        EXPECT_NEAR(liquid.enthalpy + engine.part->publishedEnthalpyOffset, 0.0, 1e-6) << name;
        EXPECT_NEAR(liquid.entropy + engine.part->publishedEntropyOffset, 0.0, 1e-8) << name;
    }
}

// h and s of the ideal gas against the integral of cp0 from 298.15 K:
// h(T) = int cp0 dT, s(T, P) = int cp0 / T dT - R ln(P / P0), by 5-point
// Gauss-Legendre on 400 pieces, over each record's range and at two
// pressures; within 1e-9 relative or 1e-6 J/mol (1e-9 J/(mol K)).
TEST(IdealGasPart, EnthalpyAndEntropyAreTheIntegralsOfCp0) {
    constexpr double kNodes[] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                                 0.9061798459386640};
    constexpr double kWeights[] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                   0.2369268850561891, 0.2369268850561891};
    for (const NamedRecord& r : AllRecords()) {
        const FluidEquation& e = *r.record;
        const IdealGasPart& part = *r.entry->idealGas;
        for (const double t : {e.minTemperature, 0.5 * (e.minTemperature + kZeroPointTemperature),
                               e.criticalTemperature, 500.0, e.maxTemperature}) {
            double h = 0.0;
            double s = 0.0;
            constexpr int kPieces = 400;
            const double width = (t - kZeroPointTemperature) / kPieces;
            for (int k = 0; k < kPieces; ++k) {
                const double middle = kZeroPointTemperature + (k + 0.5) * width;
                for (int q = 0; q < 5; ++q) {
                    const double x = middle + 0.5 * width * kNodes[q];
                    const double cp0 = IdealGasHeatCapacity(part, e.gasConstant, e.reducingTemperature, x);
                    h += 0.5 * width * kWeights[q] * cp0;
                    s += 0.5 * width * kWeights[q] * cp0 / x;
                }
            }
            for (const double p : {kZeroPointPressure, 5000.0}) {
                const IdealGasState got = IdealGasStateAt(e, part, t, p);
                const double entropy = s - e.gasConstant * std::log(p / kZeroPointPressure);
                EXPECT_NEAR(got.enthalpy, h, std::fmax(1e-9 * std::fabs(h), 1e-6)) << r.name << " at " << t << " K";
                EXPECT_NEAR(got.entropy, entropy, std::fmax(1e-9 * std::fabs(entropy), 1e-9))
                    << r.name << " at " << t << " K, " << p << " kPa";
            }
        }
    }
}

// At the liquid states of the benchmark, the whole state read as the
// extended library reads it, from the pairs right after the solve
// (SolvedDensitySums): the solve gives the density of QuanelProperties, cp -
// cv is its heatCapacityDifference (to the rounding of the difference), and
// Z, kappa_T, alpha_P, ln phi and the mass density are its bits.
TEST(ThermoProperties, AgreeWithQuanelLiquidProperties) {
    for (const BenchState& b : LiquidStates()) {
        for (const std::uint32_t flag : {0u, 1u}) {
            QuanelProperties expected{};
            if (QuanelLiquidProperties(b.temperature, b.pressure, b.fluidCode, flag, &expected) != 0) continue;
            const FluidEquation* record = nullptr;
            for (const NamedRecord& r : AllRecords()) {
                if (r.fluidCode == b.fluidCode && (r.variantFlag != 0) == (flag != 0 && b.fluidCode != 5)) {
                    record = r.record;
                }
            }
            ASSERT_NE(record, nullptr);
            Engine engine(*record);
            const DensityResult solved = LiquidDensityOfEntry(*EntryOf(*record), *engine.state, b.temperature, b.pressure);
            ASSERT_EQ(Bits(solved.density), Bits(expected.density)) << record->name;
            const PropertySums sums = SolvedDensitySums(*engine.state, b.temperature, solved.density, true);
            const IdealGasTemperatureTerms ideal = IdealGasAt(*engine.part, record->reducingTemperature / b.temperature);
            const ThermoProperties got =
                ThermoPropertiesAt(*engine.state, ideal, b.temperature, expected.density, b.pressure, &sums);
            const double difference = got.isobaricHeatCapacity - got.isochoricHeatCapacity;
            EXPECT_NEAR(difference, expected.heatCapacityDifference, 4e-15 * got.isobaricHeatCapacity)
                << record->name << " at " << b.temperature << " K, " << b.pressure << " kPa";
            EXPECT_EQ(Bits(got.compressibilityFactor), Bits(expected.compressibilityFactor)) << record->name;
            EXPECT_EQ(Bits(got.isothermalCompressibility), Bits(expected.isothermalCompressibility)) << record->name;
            EXPECT_EQ(Bits(got.thermalExpansion), Bits(expected.thermalExpansion)) << record->name;
            EXPECT_EQ(Bits(got.lnFugacityCoefficient), Bits(expected.lnFugacityCoefficient)) << record->name;
            EXPECT_EQ(Bits(got.massDensity), Bits(expected.massDensity)) << record->name;
        }
    }
}

// Near the critical point cp, w and mu_JT are what the equation gives:
// finite and of their sign, cp far above cv, never a silent 0 or NaN; beside
// the equation's own critical point on its critical isochore, and at the
// point itself, where the slope of the isotherm is zero but for rounding.
TEST(ThermoProperties, FiniteValuesAtTheCriticalPoint) {
    for (const NamedRecord& r : AllRecords()) {
        const FluidEquation& e = *r.record;
        const OwnCriticalPoint c = OwnCritical(*r.entry->curves);
        Engine engine(e);
        for (const double factor : {1.0, 1.0 + 1e-6, 1.0 + 1e-3}) {
            const double t = c.temperature * factor;
            const double p = Pressure(*engine.state, t, c.density);
            const ThermoProperties s = engine.At(t, c.density, p);
            for (const double value : {s.isobaricHeatCapacity, s.speedOfSound, s.jouleThomsonCoefficient}) {
                EXPECT_FALSE(std::isnan(value) || value == 0.0) << r.name << " factor " << factor;
            }
            if (factor == 1.0) continue;
            EXPECT_TRUE(std::isfinite(s.isobaricHeatCapacity) && s.isobaricHeatCapacity > 5.0 * s.isochoricHeatCapacity)
                << r.name << " factor " << factor << ": cp " << s.isobaricHeatCapacity;
            EXPECT_TRUE(std::isfinite(s.speedOfSound) && s.speedOfSound > 0.0) << r.name << " factor " << factor;
            EXPECT_TRUE(std::isfinite(s.jouleThomsonCoefficient) && s.jouleThomsonCoefficient > 0.0)
                << r.name << " factor " << factor << ": mu " << s.jouleThomsonCoefficient;
            EXPECT_TRUE(std::isfinite(s.isentropicExponent) && s.isentropicExponent > 0.0) << r.name;
        }
    }
}

// At density 0 the ideal-gas limits, continuous with the states at small
// densities: cp = cp0, cv = cp0 - R, w and the isentropic exponent of the
// ideal gas, h and u the ideal gas's, mu_JT its zero-pressure limit
// (T dB/dT - B) / cp0; s and g infinite.
TEST(ThermoProperties, IdealGasLimitsAtDensityZero) {
    for (const NamedRecord& r : AllRecords()) {
        const FluidEquation& e = *r.record;
        Engine engine(e);
        for (const double t : {e.criticalTemperature, 2.0 * e.criticalTemperature}) {
            const ThermoProperties zero = engine.At(t, 0.0, 0.0);
            const double rho = 1e-7;
            const ThermoProperties small = engine.At(t, rho, Pressure(*engine.state, t, rho));
            EXPECT_EQ(zero.isobaricHeatCapacity, zero.idealGasHeatCapacity) << r.name;
            EXPECT_NEAR(zero.isochoricHeatCapacity, zero.idealGasHeatCapacity - e.gasConstant, 1e-12) << r.name;
            EXPECT_NEAR(zero.isentropicExponent, zero.idealGasHeatCapacity / zero.isochoricHeatCapacity, 1e-15);
            for (const auto& [got, near, what] :
                 {std::tuple{zero.isobaricHeatCapacity, small.isobaricHeatCapacity, "cp"},
                  std::tuple{zero.speedOfSound, small.speedOfSound, "w"},
                  std::tuple{zero.isentropicExponent, small.isentropicExponent, "isentropic exponent"},
                  std::tuple{zero.enthalpy + 1e4, small.enthalpy + 1e4, "h"},
                  std::tuple{zero.jouleThomsonCoefficient, small.jouleThomsonCoefficient, "mu_JT"}}) {
                EXPECT_NEAR(got, near, 1e-7 * std::fabs(near)) << r.name << " at " << t << " K: " << what;
            }
            EXPECT_NE(zero.jouleThomsonCoefficient, 0.0) << r.name;
            EXPECT_EQ(zero.entropy, std::numeric_limits<double>::infinity()) << r.name;
            EXPECT_EQ(zero.gibbsEnergy, -std::numeric_limits<double>::infinity()) << r.name;
            EXPECT_EQ(zero.compressibilityFactor, 1.0) << r.name;
            EXPECT_EQ(zero.lnFugacityCoefficient, 0.0) << r.name;
        }
    }
}

}  // namespace
}  // namespace quanel::testing
