// SPDX-License-Identifier: MIT
// The catalogue's data, checked through the physics the equations must give.
#include <gtest/gtest.h>

#include "interface/selection.h"
#include "test_support.h"

namespace quanel::testing {
namespace {

// Each entry holds its own record's companions: curves solved for that
// record, a term plan, the uncertainty statements that name
// it (all of them), and the fluid's names; selection by fluid code and flag
// returns that entry, keying on the low byte of the flag being nonzero (a
// flag of 2 or 0x80 selects as 1 does, one of 0x100 as 0 does).
TEST(Catalogue, EachEntryHoldsItsRecordsCompanionsAndIsSelectedOnce) {
    for (const NamedRecord& r : AllRecords()) {
        const CatalogueEntry& entry = *r.entry;
        ASSERT_NE(entry.curves, nullptr) << r.name;
        EXPECT_EQ(entry.curves->record, r.record) << r.name;
        ASSERT_NE(entry.plan, nullptr) << r.name;  // its bits against a run-time build: tests/exponent_index_test.cpp
        int boxes = 0;
        for (const UncertaintyBox& box : kDensityUncertainty) boxes += box.record == r.record;
        EXPECT_EQ(entry.uncertainty.count, boxes) << r.name;
        for (std::int32_t k = 0; k < entry.uncertainty.count; ++k) {
            EXPECT_EQ(entry.uncertainty.first[k].record, r.record) << r.name;
        }
        const CatalogueFluid& fluid = kFluids[entry.fluidCode];
        EXPECT_STREQ(entry.fluidName, fluid.name) << r.name;
        EXPECT_STREQ(entry.fluidShortName, fluid.shortName) << r.name;

        EXPECT_EQ(SelectEntry(r.fluidCode, r.variantFlag), &entry) << r.name;
        EXPECT_EQ(SelectEntry(r.fluidCode | 0x100u, r.variantFlag), &entry) << r.name;
        const bool gerg = r.variantFlag != 0;
        for (std::uint32_t flag : {1u, 2u, 3u, 0x80u, 0xFFu, 0x1FEu}) {
            if (gerg || fluid.gergRecord < 0) {
                EXPECT_EQ(SelectEntry(r.fluidCode, flag), &entry) << r.name << " " << flag;
            }
        }
        for (std::uint32_t flag : {0u, 0x100u, 0xFF00u}) {
            if (!gerg) {
                EXPECT_EQ(SelectEntry(r.fluidCode, flag), &entry) << r.name << " " << flag;
            }
        }
    }
    for (std::uint32_t code : {6u, 7u, 0xFFu, 0x106u}) EXPECT_EQ(SelectEntry(code, 0), nullptr) << code;
}

// P(Tc, Dc) reproduces the stored critical pressure within 1e-4 relative for
// nine records; the GERG-2004 oxygen and argon equations give a pressure some
// tenths of a percent below theirs.  A wrong digit in a coefficient usually
// shows here.
TEST(Catalogue, CriticalPressureComesBackAtTheCriticalPoint) {
    struct Case {
        const char* record;
        double deviation;  // expected P(Tc, Dc) / Pc - 1
        double tolerance;
    };
    const Case cases[] = {
        {"CarbonDioxideReference", 0.0, 1e-4}, {"CarbonDioxideGerg", 0.0, 1e-4}, {"NitrogenReference", 0.0, 1e-4},
        {"NitrogenGerg", 0.0, 1e-4},           {"HydrogenReference", 0.0, 1e-4}, {"HydrogenGerg", 0.0, 1e-4},
        {"OxygenReference", 0.0, 1e-4},        {"OxygenGerg", -4.47e-3, 1e-5},   {"ArgonReference", 0.0, 1e-4},
        {"ArgonGerg", -4.13e-3, 1e-5},         {"NitrousOxide", 0.0, 1e-4},
    };
    for (const Case& c : cases) {
        const FluidEquation& equation = *RecordNamed(c.record).record;
        auto state = Activated(equation);
        const double p = Pressure(*state, equation.criticalTemperature, equation.criticalDensity);
        EXPECT_NEAR(p / equation.criticalPressure - 1.0, c.deviation, c.tolerance) << c.record;
    }
}

// Pressure and dP/drho of the GERG-2004 records at four states each, the
// critical point among them, against check values of the same pure-fluid
// equations (T K, rho mol/L, P kPa, dP/drho kPa L/mol).
TEST(Catalogue, GergRecordsMatchTheirCheckValues) {
    struct Case {
        const char* record;
        double temperature, density, pressure, slope;
    };
    const Case cases[] = {
        {"CarbonDioxideGerg", 250.0, 25.0, 18079.575956430072, 16344.615361754486},
        {"CarbonDioxideGerg", 400.0, 5.0, 12849.537875614456, 2051.3961393373484},
        {"CarbonDioxideGerg", 220.0, 27.0, 11275.650699064528, 22974.532331284001},
        {"NitrogenGerg", 100.0, 25.0, 2607.3958680846804, 5046.5576066164731},
        {"NitrogenGerg", 300.0, 5.0, 12654.237183100437, 2670.1834185515227},
        {"NitrogenGerg", 70.0, 30.0, 1006.1498151390182, 13689.050950530214},
        {"HydrogenGerg", 20.0, 36.5, 2090.2095207335014, 1870.0026255227499},
        {"HydrogenGerg", 300.0, 5.0, 13487.433820257058, 2925.4860838793288},
        {"HydrogenGerg", 50.0, 30.0, 14474.859909412569, 1476.3319331779783},
        {"OxygenGerg", 154.595, 13.63, 5038.949507930638, -1.1493775893543066},
        {"OxygenGerg", 100.0, 34.5, 4858.1382375233916, 12145.504283225313},
        {"OxygenGerg", 60.0, 41.0, 27180.536732293745, 32697.122835878268},
        {"ArgonGerg", 150.687, 13.407429659, 4859.6317702378856, -1.24410523047163},
        {"ArgonGerg", 100.0, 33.5, 6463.4745180741938, 10998.97529832478},
        {"ArgonGerg", 90.0, 35.5, 13511.117408723923, 15555.664122354448},
    };
    for (const Case& c : cases) {
        const FluidEquation& equation = *RecordNamed(c.record).record;
        auto state = Activated(equation);
        const double rt = equation.gasConstant * c.temperature;
        EXPECT_NEAR(Pressure(*state, c.temperature, c.density), c.pressure, 1e-9 * c.pressure) << c.record;
        EXPECT_NEAR(PressureDensityDerivative(*state, c.temperature, c.density), c.slope,
                    1e-9 * std::fmax(std::fabs(c.slope), rt))
            << c.record;
    }
}

// Column 5 alone decides the kind of a special row, at |c5| >= 1e-12; in the
// catalogue only terms 40 to 42 of the carbon dioxide reference equation are
// non-analytic.
TEST(Catalogue, NonAnalyticRowsAreMarkedByColumnFive) {
    struct Case {
        double c5, c6, c7;
        bool nonAnalytic;
    };
    const Case cases[] = {
        {0.0, 0.0, 0.0, false},     {0.0, 0.3, 3.5, false},  {9.9e-13, 1.0, 1.0, false},
        {-9.9e-13, 1.0, 1.0, false}, {1e-12, 0.0, 0.0, true}, {-1e-12, 0.0, 0.0, true},
        {275.0, 0.3, 3.5, true},
    };
    for (const Case& c : cases) {
        SpecialTermRow row{};
        row.column[5] = c.c5;
        row.column[6] = c.c6;
        row.column[7] = c.c7;
        EXPECT_EQ(IsNonAnalyticRow(row), c.nonAnalytic) << c.c5 << " " << c.c6 << " " << c.c7;
    }
    for (const NamedRecord& r : AllRecords()) {
        const FluidEquation& e = *r.record;
        for (int k = 0; k < e.specialTermCount; ++k) {
            const int term = e.termCount + k + 1;
            const bool expected = r.record == &CarbonDioxideReference && term >= 40;
            EXPECT_EQ(IsNonAnalyticRow(e.specialTerms[k]), expected) << r.name << " term " << term;
        }
    }
}

TEST(Catalogue, OxygenAndArgonGergShareOneFunctionalForm) {
    ASSERT_EQ(OxygenGerg.termCount, ArgonGerg.termCount);
    for (int k = 0; k < OxygenGerg.termCount; ++k) {
        EXPECT_EQ(OxygenGerg.terms[k].tauExponent, ArgonGerg.terms[k].tauExponent) << k;
        EXPECT_EQ(OxygenGerg.terms[k].deltaExponent, ArgonGerg.terms[k].deltaExponent) << k;
        EXPECT_EQ(OxygenGerg.terms[k].expExponent, ArgonGerg.terms[k].expExponent) << k;
        EXPECT_NE(OxygenGerg.terms[k].coefficient, ArgonGerg.terms[k].coefficient) << k;
    }
}

}  // namespace
}  // namespace quanel::testing
