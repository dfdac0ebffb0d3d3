// SPDX-License-Identifier: MIT
// Numeric helpers shared by the evaluator and the solver.
#pragma once

#include <cmath>

// For the few small helpers of the evaluator's inner loops, which must be
// inlined whatever the optimisation level.
#if defined(__GNUC__) || defined(__clang__)
#define QUANEL_ALWAYS_INLINE [[gnu::always_inline]] inline
#else
#define QUANEL_ALWAYS_INLINE inline
#endif

namespace quanel {

// x raised to the real power y, with the standard library's semantics: a
// negative x with a whole-number y gives the signed integer power.
inline double RealPower(double x, double y) { return std::pow(x, y); }

// The magnitude of a with the sign of b; any b >= 0, a zero of either sign
// included, gives +|a|.
inline double SignTransfer(double a, double b) { return b >= 0.0 ? std::fabs(a) : -std::fabs(a); }

// x raised to the whole power n by repeated squaring; n = 0 gives 1.
inline double IntegerPower(double x, int n) {
    double result = 1.0;
    // The magnitude as unsigned, so that the most negative n has one too.
    unsigned int bits = static_cast<unsigned int>(n);
    if (n < 0) {
        x = 1.0 / x;
        bits = 0u - bits;
    }
    while (bits != 0) {
        if ((bits & 1u) != 0) result *= x;
        bits >>= 1;
        if (bits != 0) x *= x;
    }
    return result;
}

}  // namespace quanel
