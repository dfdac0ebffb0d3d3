// SPDX-License-Identifier: MIT
// The saturation rows and why there is no saturation state.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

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
}

// Every "no saturation state" says why, with the limit it passed: the
// equation's own critical temperature or pressure, the minimum temperature
// or the saturation pressure there.
TEST(SaturationTable, NoSaturationStateSaysWhy) {
    for (std::uint32_t fluid = 0; fluid <= 5; ++fluid) {
        for (std::uint32_t variant = 0; variant <= (fluid == 5 ? 0u : 1u); ++variant) {
            QuanelEquationInfo e{};
            QuanelEquation(fluid, variant, &e);
            char own[32], lowest[32];
            std::snprintf(own, sizeof own, "%.7g K", e.ownCriticalTemperature);
            std::snprintf(lowest, sizeof lowest, "%.7g K", e.minTemperature);
            const double hot = std::nextafter(e.ownCriticalTemperature, 1e300), cold = 0.99 * e.minTemperature;
            EXPECT_EQ(NoSaturationAtTemperature(hot, ComputeSaturation(hot, fluid, variant), e),
                      std::string("no saturation state: above the equation's critical temperature, ") + own);
            EXPECT_EQ(NoSaturationAtTemperature(cold, ComputeSaturation(cold, fluid, variant), e),
                      std::string("no saturation state: below the minimum temperature, ") + lowest);
            double t = 0.0;
            const double high = 1.01 * e.ownCriticalPressure;
            EXPECT_EQ(NoSaturationAtPressure(high, ComputeSaturationTemperature(high, fluid, variant, t), e),
                      "no saturation state: above the equation's critical pressure, " +
                          PressureText(e.ownCriticalPressure) + " kPa");
            const QuanelSaturationState s = ComputeSaturation(e.minTemperature, fluid, variant);
            const double low = 0.5 * s.pressure;
            EXPECT_EQ(NoSaturationAtPressure(low, ComputeSaturationTemperature(low, fluid, variant, t), e),
                      "no saturation state: below the saturation pressure at the minimum temperature, " +
                          PressureText(s.pressure) + " kPa at " + ShortestText(e.minTemperature) + " K");
            EXPECT_EQ(NoSaturationAtTemperature(-1.0, ComputeSaturation(-1.0, fluid, variant), e), "invalid input");
        }
    }
}

}  // namespace
