// The floating-point environment of one call of the exported function.
//
// A host may call with exceptions unmasked (Delphi programs, trapping
// Fortran), with directed rounding, flush-to-zero, or (32-bit Windows
// processes built by MSVC) the x87 unit at 53-bit precision, where the C
// runtime's x87 exp, log and pow lose accuracy.  The library computes in a
// fixed environment of its own: all exceptions masked, round to nearest, no
// flush-to-zero, x87 precision control at 64 bits (the library's arithmetic
// is SSE2 doubles; the x87 setting serves the C runtime's x87 functions).
// On return the caller's environment comes back exactly: x87 control and
// status words, MXCSR with its flags, so the library's own exception flags
// never reach a host that polls them.  No system calls: a handful of
// instructions on each side.
#pragma once

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define QUANEL_FP_X86 1
#else
#define QUANEL_FP_X86 0
#include <cfenv>
#endif

namespace quanel {

struct SavedFpEnvironment {
#if QUANEL_FP_X86
    unsigned char x87[28];  // FNSTENV image: control, status and tag words
    unsigned int mxcsr;
#else
    std::fenv_t environment;
#endif
};

#if QUANEL_FP_X86
// x87: all six exceptions masked, precision control 64 bits, round to nearest.
inline constexpr unsigned short kLibraryX87Control = 0x037F;
// SSE: all six exceptions masked, round to nearest, no flush-to-zero and no
// denormals-are-zero, no flags.
inline constexpr unsigned int kLibraryMxcsr = 0x1F80;
#endif

// Saves the caller's environment and installs the library's.
inline void EnterLibraryFpEnvironment(SavedFpEnvironment& saved) noexcept {
#if QUANEL_FP_X86
    // FNSTENV also masks all x87 exceptions; FNCLEX drops the caller's
    // pending flags from the live status word (they are in the image).
    __asm__ __volatile__("fnstenv %0\n\tfnclex" : "=m"(saved.x87) : : "memory");
    __asm__ __volatile__("fldcw %0" : : "m"(kLibraryX87Control) : "memory");
    __asm__ __volatile__("stmxcsr %0" : "=m"(saved.mxcsr) : : "memory");
    __asm__ __volatile__("ldmxcsr %0" : : "m"(kLibraryMxcsr) : "memory");
#else
    std::feholdexcept(&saved.environment);
    std::fesetround(FE_TONEAREST);
#endif
}

// Puts the caller's environment back as it was, flags included.
inline void LeaveLibraryFpEnvironment(const SavedFpEnvironment& saved) noexcept {
#if QUANEL_FP_X86
    __asm__ __volatile__("ldmxcsr %0" : : "m"(saved.mxcsr) : "memory");
    __asm__ __volatile__("fldenv %0" : : "m"(saved.x87) : "memory");
#else
    std::fesetenv(&saved.environment);
#endif
}

// Pins a value: whatever computes it happens before this point, so the
// compiler cannot move the work past the restore of the caller's
// environment (it is free to move arithmetic across the calls above).
inline void FpBarrier(double& value) noexcept {
#if QUANEL_FP_X86
    __asm__ __volatile__("" : "+x"(value) : : "memory");
#else
    __asm__ __volatile__("" : "+m"(value) : : "memory");
#endif
}

}  // namespace quanel
