// SPDX-License-Identifier: MIT
// The saturation rows and why there is no saturation state.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "cli/number_text.h"
#include "cli/saturation_table.h"
#include "quanel_ext.h"
#include "cli_test_support.h"

namespace {

using namespace quanel::cli;
using namespace quanel::cli::testing;

// The rows carry the extended library's saturation state, bit for bit.
TEST(SaturationTable, RowsAreTheLibrarysSaturationStates) {
    const struct {
        double temperature;
        std::uint32_t fluid, variant;
    } cases[] = {{250, 0, 0}, {250, 0, 1}, {100, 1, 0}, {20, 2, 1}, {200, 0, 0}, {304.1282, 0, 0}, {350, 0, 0},
                 {-1, 0, 0}};
    for (const auto& c : cases) {
        QuanelSaturationState expected{};
        QuanelSaturation(c.temperature, c.fluid, c.variant, &expected);
        const std::string row = SaturationRow(c.temperature, ComputeSaturation(c.temperature, c.fluid, c.variant));
        std::vector<std::string> fields;
        std::istringstream in(row);
        for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
        ASSERT_EQ(fields.size(), 5u) << row;
        EXPECT_EQ(fields[0], ShortestText(c.temperature));
        EXPECT_EQ(fields[4], std::string(QuanelStatusText(expected.status)) + "\n");
        const double values[] = {expected.pressure, expected.liquidDensity, expected.vapourDensity};
        for (int i = 0; i < 3; ++i) {
            if (expected.status != QUANEL_STATUS_OK) {
                EXPECT_EQ(fields[1 + i], "") << row;
            } else {
                EXPECT_EQ(std::strtod(fields[1 + i].c_str(), nullptr), values[i]) << row;
            }
        }
    }
    EXPECT_EQ(SaturationRow(350, ComputeSaturation(350, 0, 0)), "350,,,,no saturation state\n");
    EXPECT_EQ(SaturationRow(-1, ComputeSaturation(-1, 0, 0)), "-1,,,,invalid input\n");
    // At a saturation temperature the pressure is written as asked for, not
    // as the state's pressure at the solved temperature (101.32500000000002
    // for nitrogen at 101.325 kPa).
    for (const auto& [pressure, fluid] : {std::pair{101.325, 1u}, std::pair{1785.0, 0u}, std::pair{50.0, 2u}}) {
        double t = 0.0;
        const QuanelSaturationState state = ComputeSaturationTemperature(pressure, fluid, 0, t);
        ASSERT_EQ(state.status, QUANEL_STATUS_OK);
        const std::string row = SaturationRow(t, state, pressure);
        EXPECT_EQ(row.rfind(ShortestText(t) + "," + ShortestText(pressure) + "," + DensityText(state.liquidDensity), 0),
                  0u) << row;
    }
}

// The number after the last ", " of a message (before its unit).
double LimitIn(const std::string& message) {
    return std::strtod(message.c_str() + message.rfind(", ") + 2, nullptr);
}

// Every "no saturation state" says why, with the limit it passed: the
// equation's own critical temperature or pressure, the minimum temperature
// or the saturation pressure there; written with seven (temperatures) or
// five (pressures) significant digits, and with more where those would
// contradict the input (an input one ulp past the limit, or the limit
// rounded: 7377.3 kPa lies above the critical pressure 7377.298373... kPa of
// carbon dioxide).
TEST(SaturationTable, NoSaturationStateSaysWhy) {
    for (std::uint32_t fluid = 0; fluid <= 5; ++fluid) {
        for (std::uint32_t variant = 0; variant <= (fluid == 5 ? 0u : 1u); ++variant) {
            QuanelEquationInfo e{};
            QuanelEquation(fluid, variant, &e);
            char own[32], lowest[32];
            std::snprintf(own, sizeof own, "%.7g K", e.ownCriticalTemperature);
            std::snprintf(lowest, sizeof lowest, "%.7g K", e.minTemperature);
            const std::string aboveTc = "no saturation state: above the equation's critical temperature, ";
            const std::string belowMin = "no saturation state: below the minimum temperature, ";
            const double hot = 1.001 * e.ownCriticalTemperature, cold = 0.99 * e.minTemperature;
            EXPECT_EQ(NoSaturationAtTemperature(hot, ComputeSaturation(hot, fluid, variant), e), aboveTc + own);
            EXPECT_EQ(NoSaturationAtTemperature(cold, ComputeSaturation(cold, fluid, variant), e), belowMin + lowest);
            for (double t : {std::nextafter(e.ownCriticalTemperature, 1e300), std::strtod(own, nullptr)}) {
                if (!(t > e.ownCriticalTemperature)) continue;
                const std::string why = NoSaturationAtTemperature(t, ComputeSaturation(t, fluid, variant), e);
                ASSERT_EQ(why.rfind(aboveTc, 0), 0u) << why;
                EXPECT_LT(LimitIn(why), t) << why;
            }
            double t = 0.0;
            const std::string abovePc = "no saturation state: above the equation's critical pressure, ";
            const double high = 1.01 * e.ownCriticalPressure;
            EXPECT_EQ(NoSaturationAtPressure(high, ComputeSaturationTemperature(high, fluid, variant, t), e),
                      abovePc + PressureText(e.ownCriticalPressure) + " kPa");
            for (double p : {std::nextafter(e.ownCriticalPressure, 1e300),
                             std::strtod(PressureText(e.ownCriticalPressure).c_str(), nullptr), 7377.3}) {
                if (!(p > e.ownCriticalPressure)) continue;
                const std::string why = NoSaturationAtPressure(p, ComputeSaturationTemperature(p, fluid, variant, t), e);
                ASSERT_EQ(why.rfind(abovePc, 0), 0u) << why;
                EXPECT_LT(LimitIn(why), p) << why;
            }
            const QuanelSaturationState s = ComputeSaturation(e.minTemperature, fluid, variant);
            const double low = 0.5 * s.pressure;
            EXPECT_EQ(NoSaturationAtPressure(low, ComputeSaturationTemperature(low, fluid, variant, t), e),
                      "no saturation state: below the saturation pressure at the minimum temperature, " +
                          PressureText(s.pressure) + " kPa at " + ShortestText(e.minTemperature) + " K");
            EXPECT_EQ(NoSaturationAtTemperature(-1.0, ComputeSaturation(-1.0, fluid, variant), e), "invalid input");
        }
    }
    // The case of the report: carbon dioxide at 7377.3 kPa.
    QuanelEquationInfo co2{};
    QuanelEquation(0, 0, &co2);
    double t = 0.0;
    EXPECT_EQ(NoSaturationAtPressure(7377.3, ComputeSaturationTemperature(7377.3, 0, 0, t), co2),
              "no saturation state: above the equation's critical pressure, 7377.298 kPa");
}

}  // namespace
