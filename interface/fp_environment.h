// SPDX-License-Identifier: MIT
// The floating-point environment of one call of the exported function.
//
// A host may call with exceptions unmasked (Delphi programs, trapping
// Fortran), with directed rounding, flush-to-zero, or (32-bit Windows
// processes built by MSVC) the x87 unit at 53-bit precision, where the C
// runtime's x87 exp, log and pow lose accuracy.  The library computes in a
// fixed environment of its own: all exceptions masked, round to nearest, no
// flush-to-zero, x87 precision control at 64 bits (the library's arithmetic
// is SSE2 doubles; the x87 setting serves the C runtime's x87 functions).
// On return the caller's environment comes back exactly: the x87 control
// word and exception flags, MXCSR with its flags, so the library's own
// exception flags never reach a host that polls them.  No system calls: a
// handful of instructions on each side.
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
    unsigned short x87Control;
    unsigned short x87Status;
    unsigned int mxcsr;
#else
    std::fenv_t environment;
#endif
};

#if QUANEL_FP_X86
// x87: all six exceptions masked, precision control 64 bits, round to nearest.
inline constexpr unsigned short kLibraryX87Control = 0x037F;
// x87 status word: the six exception flags, stack fault and the pending
// exception summary.  The condition codes and the stack top are the
// computation's scratch state, as they are across any call.
inline constexpr unsigned short kX87FlagBits = 0x00FF;
inline constexpr unsigned short kX87PendingException = 0x0080;
// SSE: all six exceptions masked, round to nearest, no flush-to-zero and no
// denormals-are-zero; the low six bits are the flags.
inline constexpr unsigned int kLibraryMxcsr = 0x1F80;
inline constexpr unsigned int kMxcsrFlagBits = 0x003F;

// The slow path, taken only when the caller had x87 flags of its own and the
// computation changed them (32-bit Windows, whose C runtime computes exp,
// log and pow on the x87): the caller's flags back into the live status word.
inline void RestoreX87Flags(unsigned short callerStatus) noexcept {
    unsigned char image[28];
    __asm__ __volatile__("fnstenv %0" : "=m"(image) : : "memory");
    const unsigned short status = static_cast<unsigned short>(image[4] | (image[5] << 8));
    const unsigned short restored =
        static_cast<unsigned short>((status & ~kX87FlagBits) | (callerStatus & kX87FlagBits));
    image[4] = static_cast<unsigned char>(restored & 0xFF);
    image[5] = static_cast<unsigned char>(restored >> 8);
    __asm__ __volatile__("fldenv %0" : : "m"(image) : "memory");
}
#endif

// Saves the caller's environment and installs the library's.  Each control
// register is written only when it differs from the library's setting:
// FNSTENV, FLDENV and FNCLEX cost tens of nanoseconds each, a sizeable share
// of a call.
inline void EnterLibraryFpEnvironment(SavedFpEnvironment& saved) noexcept {
#if QUANEL_FP_X86
    __asm__ __volatile__("fnstcw %0" : "=m"(saved.x87Control) : : "memory");
    __asm__ __volatile__("fnstsw %0" : "=m"(saved.x87Status) : : "memory");
    __asm__ __volatile__("stmxcsr %0" : "=m"(saved.mxcsr) : : "memory");
    // A pending unmasked x87 exception would fire at the first x87
    // instruction of the C runtime; the caller's flags are in `saved`.
    if (saved.x87Status & kX87PendingException) __asm__ __volatile__("fnclex" : : : "memory");
    if (saved.x87Control != kLibraryX87Control) {
        __asm__ __volatile__("fldcw %0" : : "m"(kLibraryX87Control) : "memory");
    }
    // The caller's SSE flags may stay set while the library computes: the
    // computation reads no flags, and they are restored below.
    if ((saved.mxcsr & ~kMxcsrFlagBits) != kLibraryMxcsr) {
        __asm__ __volatile__("ldmxcsr %0" : : "m"(kLibraryMxcsr) : "memory");
    }
#else
    std::feholdexcept(&saved.environment);
    std::fesetround(FE_TONEAREST);
#endif
}

// Puts the caller's environment back as it was: control words, MXCSR and
// the exception flags, so that none of the library's flags leak.
inline void LeaveLibraryFpEnvironment(const SavedFpEnvironment& saved) noexcept {
#if QUANEL_FP_X86
    unsigned int mxcsr;
    __asm__ __volatile__("stmxcsr %0" : "=m"(mxcsr) : : "memory");
    if (mxcsr != saved.mxcsr) __asm__ __volatile__("ldmxcsr %0" : : "m"(saved.mxcsr) : "memory");
    unsigned short status;
    __asm__ __volatile__("fnstsw %0" : "=m"(status) : : "memory");
    if ((status ^ saved.x87Status) & kX87FlagBits) {
        if ((saved.x87Status & kX87FlagBits) == 0) {
            __asm__ __volatile__("fnclex" : : : "memory");
        } else {
            RestoreX87Flags(saved.x87Status);
        }
    }
    if (saved.x87Control != kLibraryX87Control) {
        __asm__ __volatile__("fldcw %0" : : "m"(saved.x87Control) : "memory");
    }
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

// Pins every value of a result object (a struct of the public header): the
// object is held in memory at this point, so whatever computes any of its
// fields happens before it.
template <class Result>
inline void FpBarrierObject(Result& result) noexcept {
    __asm__ __volatile__("" : "+m"(result) : : "memory");
}

}  // namespace quanel
