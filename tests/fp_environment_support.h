// SPDX-License-Identifier: MIT
// The floating-point environments of hostile callers (exceptions unmasked,
// directed rounding, flush-to-zero, pending flags, 53-bit x87 precision),
// what a caller can observe of its environment, and the check that a call
// handed it back unchanged.
#pragma once

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#define HAVE_X86 1
#else
#define HAVE_X86 0
#endif

namespace quanel::testing {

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

inline Observed Observe() {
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

inline void ExpectSame(const Observed& before, const Observed& after, const char* what) {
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
    int pendingFlags;  // flags set before the calls (masked ones only)
    bool flushToZero;  // MXCSR FTZ and DAZ
    bool x87Double;    // x87 precision control at 53 bits
};

inline const CallerEnvironment kCallers[] = {
    {"default", FE_TONEAREST, 0, 0, false, false},
    {"trapping, rounding up", FE_UPWARD, FE_INVALID | FE_OVERFLOW | FE_DIVBYZERO, 0, false, false},
    {"trapping, toward zero, pending flags", FE_TOWARDZERO, FE_INVALID | FE_DIVBYZERO,
     FE_INEXACT | FE_UNDERFLOW | FE_OVERFLOW, false, false},
    {"downward, flush-to-zero, 53-bit x87", FE_DOWNWARD, 0, FE_INEXACT, true, true},
    {"all traps, flush-to-zero", FE_TONEAREST, FE_INVALID | FE_OVERFLOW | FE_DIVBYZERO | FE_UNDERFLOW, 0, true,
     false},
};

inline void Install(const CallerEnvironment& c) {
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

// A test under each caller's environment, with the default one back after it.
class CallerEnvironmentTest : public ::testing::TestWithParam<CallerEnvironment> {
protected:
    void TearDown() override { std::fesetenv(FE_DFL_ENV); }
};

// The instantiations' names: caller0, caller1, ...
inline std::string CallerName(const ::testing::TestParamInfo<CallerEnvironment>& info) {
    return "caller" + std::to_string(info.index);
}

}  // namespace quanel::testing
