// SPDX-License-Identifier: MIT
// The catalogue's data, checked through the physics the equations must give.
#include <gtest/gtest.h>

#include "test_support.h"

namespace quanel::testing {
namespace {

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
