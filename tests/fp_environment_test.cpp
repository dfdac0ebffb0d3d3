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

#include "interface/density_call.h"
#include "quanel.h"

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#define HAVE_X86 1
#else
#define HAVE_X86 0
#endif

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

std::uint64_t Bits(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// What the caller can observe of its environment.
struct Observed {
    std::fenv_t environment;
    int flags;
    int rounding;
#if HAVE_X86
    std::uint16_t x87Control;
    std::uint16_t x87Status;
    std::uint32_t mxcsr;
#endif
};

Observed Observe() {
    Observed o;
    std::memset(&o, 0, sizeof o);
#if HAVE_X86
    __asm__ __volatile__("fnstcw %0" : "=m"(o.x87Control));
    __asm__ __volatile__("fnstsw %0" : "=m"(o.x87Status));
    o.mxcsr = _mm_getcsr();
#endif
    o.flags = std::fetestexcept(FE_ALL_EXCEPT);
    o.rounding = std::fegetround();
    std::fegetenv(&o.environment);
    return o;
}

void ExpectSame(const Observed& before, const Observed& after, const char* what) {
    EXPECT_EQ(before.flags, after.flags) << what;
    EXPECT_EQ(before.rounding, after.rounding) << what;
    EXPECT_EQ(0, std::memcmp(&before.environment, &after.environment, sizeof before.environment)) << what;
#if HAVE_X86
    EXPECT_EQ(before.x87Control, after.x87Control) << what;
    EXPECT_EQ(before.x87Status, after.x87Status) << what;
    EXPECT_EQ(before.mxcsr, after.mxcsr) << what;
#endif
}

// A caller's environment, installed for one test and removed after it.
struct CallerEnvironment {
    const char* what;
    int rounding;
    int unmasked;      // exceptions that trap
    int pendingFlags;  // flags set before the call (masked ones only)
    bool flushToZero;  // MXCSR FTZ and DAZ
    bool x87Double;    // x87 precision control at 53 bits
};

const CallerEnvironment kCallers[] = {
    {"default", FE_TONEAREST, 0, 0, false, false},
    {"trapping, rounding up", FE_UPWARD, FE_INVALID | FE_OVERFLOW | FE_DIVBYZERO, 0, false, false},
    {"trapping, toward zero, pending flags", FE_TOWARDZERO, FE_INVALID | FE_DIVBYZERO,
     FE_INEXACT | FE_UNDERFLOW | FE_OVERFLOW, false, false},
    {"downward, flush-to-zero, 53-bit x87", FE_DOWNWARD, 0, FE_INEXACT, true, true},
    {"all traps, flush-to-zero", FE_TONEAREST, FE_INVALID | FE_OVERFLOW | FE_DIVBYZERO | FE_UNDERFLOW, 0, true,
     false},
};

void Install(const CallerEnvironment& c) {
    std::fesetenv(FE_DFL_ENV);
    std::fesetround(c.rounding);
    if (c.pendingFlags) std::feraiseexcept(c.pendingFlags);
#if HAVE_X86
    if (c.flushToZero) _mm_setcsr(_mm_getcsr() | 0x8040u);
    if (c.x87Double) {
        std::uint16_t cw;
        __asm__ __volatile__("fnstcw %0" : "=m"(cw));
        cw = static_cast<std::uint16_t>((cw & ~0x0300u) | 0x0200u);
        __asm__ __volatile__("fldcw %0" : : "m"(cw));
    }
#endif
    if (c.unmasked) feenableexcept(c.unmasked);
}

class FpEnvironment : public ::testing::TestWithParam<CallerEnvironment> {
protected:
    void TearDown() override { std::fesetenv(FE_DFL_ENV); }
};

// The chosen states do raise their exceptions when computed without the
// entry's guard, so the trapping callers below really exercise it.
TEST(FpEnvironmentStates, RaiseExceptionsInternally) {
    auto state = std::make_unique<ActiveEquation>();
    for (const State& s : kStates) {
        if (!s.raises) continue;
        const FluidEquation* selection = nullptr;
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

INSTANTIATE_TEST_SUITE_P(Callers, FpEnvironment, ::testing::ValuesIn(kCallers),
                         [](const ::testing::TestParamInfo<CallerEnvironment>& info) {
                             return "caller" + std::to_string(info.index);
                         });

}  // namespace
}  // namespace quanel::testing
