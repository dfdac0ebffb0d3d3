// SPDX-License-Identifier: MIT
// exp and pow four at a time with the C library's bits.
//
// On x86-64 with glibc, where the CPU has AVX2 and FMA and the C library's
// loader picked its FMA variants of exp and pow (the same decision: the
// features glibc holds usable, GLIBC_TUNABLES included), the four-lane
// functions perform exactly the operations of the C library's scalar exp and
// pow (2^(k/128) scaling from a table of 128 pairs, a degree-5 polynomial;
// for pow the logarithm in double-double from a table of 128 intervals), the
// fused multiply-adds where that variant has them.  A lane outside the main
// path (|x| below 2^-54 or from 512 on, NaN and infinities; for pow an x that
// is not a positive normal number, |y| below 2^-65 or from 2^63 on, a
// product y ln x outside the exp's main path) takes the scalar call.  The
// decision is made once, when the library is loaded, and only after the
// four-lane functions returned the scalar calls' bits on a fixed set of
// arguments; elsewhere (other CPUs and C libraries, the Windows DLLs) the
// callers keep their scalar calls.
#pragma once

#include "eos/numeric.h"

namespace quanel {

namespace detail {
extern bool vectorMathOn;
}  // namespace detail

// Whether the four-lane functions are in use.
inline bool VectorMathActive() { return detail::vectorMathOn; }

// Whether this CPU and C library qualify and the load-time check passed
// (independent of UseVectorMath).
bool VectorMathQualified();

// Switches the four-lane functions off (or back on where they qualify), for
// the tests that compare both routes.  Not to be called while another thread
// evaluates.
void UseVectorMath(bool on);

// out[i] = std::exp(x[i]) for i = 0 to 3, only where VectorMathQualified().
void ExpFour(const double* x, double* out);

// out[i] = std::pow(x[i], y[i]) for i = 0 to 3, only where VectorMathQualified().
void PowFour(const double* x, const double* y, double* out);

// The same, a little cheaper where every x is positive: a negative x takes
// the scalar call.
void PowFourPositive(const double* x, const double* y, double* out);

// value[k] = coefficient[k * stride] * std::exp(value[k]) for k < count, the
// products as the scalar loop forms them; only where VectorMathQualified().
void ScaledExpInPlace(double* value, const double* coefficient, int stride, int count);

// The same inside the window floor < value[k] < ceiling, else (a NaN
// included) value[k] = 0 without taking the exp.
void WindowedScaledExpInPlace(double* value, const double* coefficient, int stride, int count, double floor,
                              double ceiling);

// Powers x^y gathered from a loop and taken four at a time where the
// four-lane pow is in use (each destination written at the latest by
// Flush), else each at once; kPositive where every x is positive.
template <bool kPositive>
struct PowerBatch {
    double base[4];
    double exponent[4];
    double* destination[4];
    int count = 0;

    void Add(double x, double y, double* to) {
        if (!VectorMathActive()) {
            *to = RealPower(x, y);
            return;
        }
        base[count] = x;
        exponent[count] = y;
        destination[count] = to;
        if (++count == 4) Flush();
    }

    void Flush() {
        if (count == 0) return;
        // One power alone costs less by the scalar call.
        if (count == 1) {
            *destination[0] = RealPower(base[0], exponent[0]);
            count = 0;
            return;
        }
        // Unused lanes: an argument of pow's main path.
        for (int i = count; i < 4; ++i) {
            base[i] = 2.0;
            exponent[i] = 2.0;
        }
        double result[4];
        if constexpr (kPositive) {
            PowFourPositive(base, exponent, result);
        } else {
            PowFour(base, exponent, result);
        }
        for (int i = 0; i < count; ++i) *destination[i] = result[i];
        count = 0;
    }
};

}  // namespace quanel
