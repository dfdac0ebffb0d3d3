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

#include "quanel_ext.h"

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#define HAVE_X86 1
#else
#define HAVE_X86 0
#endif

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
        }
        for (std::int32_t threads : {1, 4}) {
            double d[kStates];
            QuanelState s[kStates];
            QuanelDensities(kStates, kTemperatures, kPressures, code, 0, d, threads);
            QuanelLiquidStates(kStates, kTemperatures, kPressures, code, 0, s, threads);
            add(d, sizeof d);
            add(s, sizeof s);
        }
    }
    return bytes;
}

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

struct CallerEnvironment {
    const char* what;
    int rounding;
    int unmasked;      // exceptions that trap
    int pendingFlags;  // flags set before the calls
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

class ExtFpEnvironment : public ::testing::TestWithParam<CallerEnvironment> {
protected:
    void TearDown() override { std::fesetenv(FE_DFL_ENV); }
};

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
    EXPECT_EQ(before.flags, after.flags);
    EXPECT_EQ(before.rounding, after.rounding);
    EXPECT_EQ(0, std::memcmp(&before.environment, &after.environment, sizeof before.environment));
#if HAVE_X86
    EXPECT_EQ(before.x87Control, after.x87Control);
    EXPECT_EQ(before.x87Status, after.x87Status);
    EXPECT_EQ(before.mxcsr, after.mxcsr);
#endif
}

INSTANTIATE_TEST_SUITE_P(Callers, ExtFpEnvironment, ::testing::ValuesIn(kCallers),
                         [](const ::testing::TestParamInfo<CallerEnvironment>& info) {
                             return "caller" + std::to_string(info.index);
                         });

}  // namespace
