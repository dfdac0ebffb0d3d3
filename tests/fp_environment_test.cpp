// SPDX-License-Identifier: MIT
// The exported function under a hostile caller's floating-point environment:
// exceptions unmasked, directed rounding, flush-to-zero, pending flags.  It
// must not trap, must return the same bits as under the default
// environment, and must hand back the caller's environment unchanged.
// A separate program, because a trap ends the process.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "bits.h"
#include "fp_environment_support.h"
#include "interface/density_call.h"
#include "quanel.h"

namespace quanel::testing {
namespace {

struct State {
    const char* what;
    double temperature;
    double pressure;
    std::uint32_t fluidCode;
    std::uint32_t variantFlag;
    int raises;  // exceptions the computation raises internally (0: none checked)
};

const State kStates[] = {
    {"huge temperature, NaN result", 1e300, 1e5, 0, 0, FE_INVALID | FE_OVERFLOW},
    {"largest temperatures", 1e308, 1.0, 1, 0, FE_OVERFLOW},
    {"tiny temperature, NaN result", 1e-300, 1e5, 1, 0, FE_OVERFLOW},
    {"carbon dioxide critical point", 304.1282, 7377.3, 0, 0, 0},
    {"carbon dioxide critical point, GERG", 304.1282, 7377.3, 0, 1, 0},
    {"nitrogen critical point", 126.192, 3395.8, 1, 0, 0},
    {"argon critical point", 150.687, 4863.0, 4, 0, 0},
    {"ordinary liquid", 250.0, 5000.0, 0, 0, 0},
    {"very hot dense gas", 1e5, 1e5, 2, 0, 0},
    {"low pressure gas-like", 400.0, 1e-10, 0, 0, 0},
    {"no liquid root", 300.0, 1.0, 0, 0, 0},
};

class FpEnvironment : public CallerEnvironmentTest {};

// The chosen states do raise their exceptions when computed without the
// entry's guard, so the trapping callers below really exercise it.
TEST(FpEnvironmentStates, RaiseExceptionsInternally) {
    auto state = std::make_unique<ActiveEquation>();
    for (const State& s : kStates) {
        if (!s.raises) continue;
        const CatalogueEntry* selection = nullptr;
        std::feclearexcept(FE_ALL_EXCEPT);
        (void)LiquidDensityCall(selection, *state, s.temperature, s.pressure, s.fluidCode, s.variantFlag);
        EXPECT_EQ(std::fetestexcept(s.raises), s.raises) << s.what;
    }
    std::feclearexcept(FE_ALL_EXCEPT);
}

TEST_P(FpEnvironment, NoTrapSameResultsCallerEnvironmentKept) {
    std::uint64_t expected[std::size(kStates)];
    std::fesetenv(FE_DFL_ENV);
    for (std::size_t i = 0; i < std::size(kStates); ++i) {
        const State& s = kStates[i];
        expected[i] = Bits(QuanelLiquidDensity(s.temperature, s.pressure, s.fluidCode, s.variantFlag));
    }
    // The library's own flags (inexact at least) must not leak into a
    // caller that starts with none.
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);

    const CallerEnvironment& caller = GetParam();
    Install(caller);
    for (std::size_t i = 0; i < std::size(kStates); ++i) {
        const State& s = kStates[i];
        const Observed before = Observe();
        const double density = QuanelLiquidDensity(s.temperature, s.pressure, s.fluidCode, s.variantFlag);
        const Observed after = Observe();
        std::fesetenv(FE_DFL_ENV);  // compare and report in a calm environment
        EXPECT_EQ(Bits(density), expected[i]) << caller.what << ": " << s.what;
        ExpectSame(before, after, s.what);
        Install(caller);
    }
}

INSTANTIATE_TEST_SUITE_P(Callers, FpEnvironment, ::testing::ValuesIn(kCallers), CallerName);

}  // namespace
}  // namespace quanel::testing
