// SPDX-License-Identifier: MIT
// The extended library under a hostile caller's floating-point environment
// (exceptions unmasked, directed rounding, flush-to-zero, pending flags):
// no function traps, every result has the bits it has under the default
// environment, and the caller gets its environment back unchanged, also
// from array calls whose states are computed on worker threads.  A separate
// program, because a trap ends the process.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fp_environment_support.h"
#include "quanel_ext.h"

namespace quanel::testing {
namespace {

// States whose computation raises invalid, overflow or divide-by-zero inside
// the library (huge and tiny temperatures), and ordinary ones of every kind.
const double kTemperatures[] = {1e300, 1e308, 1e-300, 304.1282, 250.0, 1e5, 400.0, 300.0, 150.687, 90.0};
const double kPressures[] = {1e5, 1.0, 1e5, 7377.3, 5000.0, 1e5, 1e-10, 1.0, 4863.0, -500.0};
constexpr std::size_t kStates = std::size(kTemperatures);

// Everything a round of calls answers, as bytes.
std::vector<unsigned char> Answers() {
    std::vector<unsigned char> bytes;
    auto add = [&bytes](const void* p, std::size_t n) {
        bytes.insert(bytes.end(), static_cast<const unsigned char*>(p), static_cast<const unsigned char*>(p) + n);
    };
    for (std::uint32_t code : {0u, 1u, 4u}) {
        for (std::size_t i = 0; i < kStates; ++i) {
            QuanelState s;
            QuanelLiquidState(kTemperatures[i], kPressures[i], code, 0, &s);
            add(&s, sizeof s);
            QuanelSaturationState saturation;
            QuanelSaturation(kTemperatures[i], code, 1, &saturation);
            add(&saturation, sizeof saturation);
            QuanelProperties properties;
            QuanelLiquidProperties(kTemperatures[i], kPressures[i], code, 0, &properties);
            add(&properties, sizeof properties);
            const double extra[] = {QuanelVaporisationEnthalpy(kTemperatures[i], code, 1),
                                    QuanelInputUncertainty(kTemperatures[i], kPressures[i], code, 0, 0.1, 10.0)};
            add(extra, sizeof extra);
            double temperature;
            QuanelSaturationTemperature(kPressures[i], code, 1, &temperature, &saturation);
            add(&temperature, sizeof temperature);
            add(&saturation, sizeof saturation);
        }
        for (std::int32_t threads : {1, 4}) {
            double d[kStates];
            QuanelState s[kStates];
            QuanelDensities(kStates, kTemperatures, kPressures, code, 0, d, threads);
            QuanelLiquidStates(kStates, kTemperatures, kPressures, code, 0, s, threads);
            add(d, sizeof d);
            add(s, sizeof s);
            QuanelProperties properties[kStates];
            QuanelLiquidPropertiesArray(kStates, kTemperatures, kPressures, code, 0, properties, threads);
            add(properties, sizeof properties);
            QuanelSaturationState saturation[kStates];
            double values[kStates];
            QuanelSaturationArray(kStates, kTemperatures, code, 1, saturation, threads);
            add(saturation, sizeof saturation);
            QuanelSaturationTemperatureArray(kStates, kPressures, code, 1, values, saturation, threads);
            add(values, sizeof values);
            add(saturation, sizeof saturation);
            QuanelVaporisationEnthalpyArray(kStates, kTemperatures, code, 1, values, threads);
            add(values, sizeof values);
        }
    }
    return bytes;
}

class ExtFpEnvironment : public CallerEnvironmentTest {};

TEST_P(ExtFpEnvironment, NoTrapSameResultsCallerEnvironmentKept) {
    std::fesetenv(FE_DFL_ENV);
    const std::vector<unsigned char> expected = Answers();
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0) << "the library's flags leaked";

    const CallerEnvironment& caller = GetParam();
    Install(caller);
    const Observed before = Observe();
    const std::vector<unsigned char> answers = Answers();
    const Observed after = Observe();
    std::fesetenv(FE_DFL_ENV);  // compare and report in a calm environment
    EXPECT_TRUE(answers == expected) << caller.what;
    ExpectSame(before, after, caller.what);
}

INSTANTIATE_TEST_SUITE_P(Callers, ExtFpEnvironment, ::testing::ValuesIn(kCallers), CallerName);

}  // namespace
}  // namespace quanel::testing
