// SPDX-License-Identifier: MIT
#include "eos/vector_math.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && defined(__GLIBC__) && !defined(_WIN32) && (defined(__GNUC__) || defined(__clang__))
#define QUANEL_VECTOR_MATH 1
#include <immintrin.h>
#if __has_include(<sys/platform/x86.h>)
// The header is C: its functions return _Bool, which clang's C++ lacks.
#if defined(__clang__)
#define _Bool bool
#endif
#include <sys/platform/x86.h>
#undef _Bool
#define QUANEL_GLIBC_CPU_FEATURES 1
#endif
#include "eos/vector_math_tables.h"
#else
#define QUANEL_VECTOR_MATH 0
#endif

namespace quanel {
namespace detail {
bool vectorMathOn = false;
}  // namespace detail

namespace {

bool qualified = false;

#if QUANEL_VECTOR_MATH

std::uint64_t BitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Only these functions use AVX2 and FMA; they run only after the CPU check.
#define QUANEL_AVX2_FMA __attribute__((target("avx2,fma")))

// exp(x) = 2^(k/128) exp(r), x = k ln2/128 + r, |r| <= ln2/256: 128/ln2, ln2/128
// in two parts (the first with trailing zeros, so that k ln2_hi/128 is exact),
// the shift 1.5 2^52 that rounds to a whole k, the polynomial's coefficients.
constexpr double kInvLn2N = 0x1.71547652b82fep7;
constexpr double kNegLn2HiN = -0x1.62e42fefa0000p-8;
constexpr double kNegLn2LoN = -0x1.cf79abc9e3b3ap-47;
constexpr double kShift = 0x1.8p52;
constexpr double kC2 = 0x1.ffffffffffdbdp-2;
constexpr double kC3 = 0x1.555555555543cp-3;
constexpr double kC4 = 0x1.55555cf172b91p-5;
constexpr double kC5 = 0x1.1111167a4d017p-7;
// ln x = k ln2 + log c + log1p(z/c - 1): ln2 in two parts, the polynomial
// log1p(r) - r - A0 r^2 = A0 r^3 (A1 + A2 r + A0 r^2 (A3 + A4 r + A0 r^2 (A5 + A6 r)))
// with A0 = -1/2, and the start of the intervals of z.
constexpr double kLn2Hi = 0x1.62e42fefa3800p-1;
constexpr double kLn2Lo = 0x1.ef35793c76730p-45;
constexpr double kA0 = -0x1p-1;
constexpr double kA1 = -0x1.5555555555560p-1;
constexpr double kA2 = 0x1.0000000000006p-1;
constexpr double kA3 = 0x1.999999959554ep-1;
constexpr double kA4 = -0x1.555555529a47ap-1;
constexpr double kA5 = -0x1.2495b9b4845e9p+0;
constexpr double kA6 = 0x1.0002b8b263fc3p+0;
constexpr long long kLogOffset = 0x3fe6955500000000LL;

// Four values from four scalar loads: values just stored one by one are
// forwarded to scalar loads, not to a wider load that spans them (the empty
// statements keep the compiler from merging the loads into one).
QUANEL_AVX2_FMA inline __m256d LoadLanes(const double* p) {
    __m128d low = _mm_load_sd(p);
    __m128d high = _mm_load_sd(p + 2);
    __asm__("" : "+x"(low), "+x"(high));
    low = _mm_loadh_pd(low, p + 1);
    high = _mm_loadh_pd(high, p + 3);
    return _mm256_insertf128_pd(_mm256_castpd128_pd256(low), high, 1);
}

// The first n lanes from p, the others 1.0 (an argument of the main path).
QUANEL_AVX2_FMA inline __m256d LoadFirstLanes(const double* p, int n) {
    return _mm256_setr_pd(p[0], n > 1 ? p[1] : 1.0, n > 2 ? p[2] : 1.0, 1.0);
}

QUANEL_AVX2_FMA inline __m256d Magnitude(__m256d x) {
    return _mm256_andnot_pd(_mm256_set1_pd(-0.0), x);
}

// The lanes (bit i) whose exp takes the main path: 2^-54 <= |x| < 512.
QUANEL_AVX2_FMA inline int ExpMainLanes(__m256d x) {
    const __m256d m = Magnitude(x);
    const __m256d in = _mm256_and_pd(_mm256_cmp_pd(m, _mm256_set1_pd(0x1p-54), _CMP_GE_OQ),
                                     _mm256_cmp_pd(m, _mm256_set1_pd(512.0), _CMP_LT_OQ));
    return _mm256_movemask_pd(in);
}

// The main path of exp(x + tail): k from the shift (x 128/ln2 + shift fused),
// r = x - k ln2_hi/128 - k ln2_lo/128 (both fused), plus the tail for pow;
// 2^(j/128) = H (1 + T) from the table, j = k mod 128;
// T + r + r^2 (C2 + r C3) + r^4 (C4 + r C5) with the products of r^2 and
// r^4 fused into their sums; the result scale + scale tmp (fused), the
// scale's exponent raised by k >> 7 through its bits (for pow also its sign
// set where the result is negative: adding 1 << 63 to the bits of k << 45).
template <bool kTail>
QUANEL_AVX2_FMA inline __m256d ExpMain(__m256d x, __m256d tail, __m256i sign = _mm256_setzero_si256()) {
    const __m256d shift = _mm256_set1_pd(kShift);
    __m256d kd = _mm256_fmadd_pd(x, _mm256_set1_pd(kInvLn2N), shift);
    const __m256i ki = _mm256_castpd_si256(kd);
    kd = _mm256_sub_pd(kd, shift);
    __m256d r = _mm256_fmadd_pd(kd, _mm256_set1_pd(kNegLn2HiN), x);
    r = _mm256_fmadd_pd(kd, _mm256_set1_pd(kNegLn2LoN), r);
    if constexpr (kTail) r = _mm256_add_pd(tail, r);
    const __m256i index = _mm256_slli_epi64(_mm256_and_si256(ki, _mm256_set1_epi64x(127)), 1);
    const __m256d tableTail = _mm256_i64gather_pd(reinterpret_cast<const double*>(kExpTable), index, 8);
    __m256i scaleBits = _mm256_i64gather_epi64(reinterpret_cast<const long long*>(kExpTable + 1), index, 8);
    scaleBits = _mm256_add_epi64(scaleBits, _mm256_slli_epi64(ki, 45));
    if constexpr (kTail) scaleBits = _mm256_xor_si256(scaleBits, sign);
    const __m256d r2 = _mm256_mul_pd(r, r);
    const __m256d low = _mm256_fmadd_pd(r, _mm256_set1_pd(kC3), _mm256_set1_pd(kC2));
    const __m256d first = _mm256_add_pd(r, tableTail);
    const __m256d high = _mm256_fmadd_pd(r, _mm256_set1_pd(kC5), _mm256_set1_pd(kC4));
    const __m256d partial = _mm256_fmadd_pd(low, r2, first);
    const __m256d r4 = _mm256_mul_pd(r2, r2);
    const __m256d sum = _mm256_fmadd_pd(high, r4, partial);
    const __m256d scale = _mm256_castsi256_pd(scaleBits);
    return _mm256_fmadd_pd(scale, sum, scale);
}

// ln x as hi + lo for x a positive normal number: x = 2^k z, z in
// [0x1.69555p-1, 0x1.69555p0), r = z (1/c) - 1 fused (exact);
// t1 = k ln2_hi + log c and lo1 = k ln2_lo + (the rest of log c), both fused;
// t2 = t1 + r; hi = t2 + A0 r^2 with its rounding error (A0 r) r - A0 r^2
// (fused) and those of t2 and hi; the polynomial's product with A0 r^3 fused
// into the sum of the low parts.
QUANEL_AVX2_FMA inline void LogMain(__m256d x, __m256d& hi, __m256d& lo) {
    const __m256i ix = _mm256_castpd_si256(x);
    const __m256i tmp = _mm256_sub_epi64(ix, _mm256_set1_epi64x(kLogOffset));
    const __m256i i = _mm256_and_si256(_mm256_srli_epi64(tmp, 45), _mm256_set1_epi64x(127));
    const __m256i exponentField =
        _mm256_and_si256(tmp, _mm256_set1_epi64x(static_cast<long long>(0xfff0000000000000ULL)));
    const __m256d z = _mm256_castsi256_pd(_mm256_sub_epi64(ix, exponentField));
    // k = tmp >> 52 (arithmetic): the upper half of each lane shifted by 20.
    const __m256i upper = _mm256_srai_epi32(tmp, 20);
    const __m256i packed = _mm256_permutevar8x32_epi32(upper, _mm256_setr_epi32(1, 3, 5, 7, 1, 3, 5, 7));
    const __m256d kd = _mm256_cvtepi32_pd(_mm256_castsi256_si128(packed));
    const __m256i row = _mm256_add_epi64(i, _mm256_slli_epi64(i, 1));
    const double* table = &kLogTable[0].inverse;
    const __m256d inverse = _mm256_i64gather_pd(table, row, 8);
    const __m256d logHead = _mm256_i64gather_pd(table + 1, row, 8);
    const __m256d logRest = _mm256_i64gather_pd(table + 2, row, 8);

    const __m256d r = _mm256_fmadd_pd(z, inverse, _mm256_set1_pd(-1.0));
    const __m256d t1 = _mm256_fmadd_pd(kd, _mm256_set1_pd(kLn2Hi), logHead);
    const __m256d lo1 = _mm256_fmadd_pd(kd, _mm256_set1_pd(kLn2Lo), logRest);
    const __m256d ar = _mm256_mul_pd(r, _mm256_set1_pd(kA0));
    const __m256d q1 = _mm256_fmadd_pd(r, _mm256_set1_pd(kA2), _mm256_set1_pd(kA1));
    const __m256d q3 = _mm256_fmadd_pd(r, _mm256_set1_pd(kA4), _mm256_set1_pd(kA3));
    const __m256d t2 = _mm256_add_pd(r, t1);
    const __m256d ar2 = _mm256_mul_pd(r, ar);
    const __m256d ar3 = _mm256_mul_pd(r, ar2);
    const __m256d lo3 = _mm256_fmsub_pd(ar, r, ar2);
    const __m256d lo2 = _mm256_add_pd(_mm256_sub_pd(t1, t2), r);
    const __m256d q5 = _mm256_fmadd_pd(r, _mm256_set1_pd(kA6), _mm256_set1_pd(kA5));
    const __m256d head = _mm256_add_pd(t2, ar2);
    const __m256d lo4 = _mm256_add_pd(_mm256_sub_pd(t2, head), ar2);
    const __m256d q35 = _mm256_fmadd_pd(q5, ar2, q3);
    const __m256d polynomial = _mm256_fmadd_pd(ar2, q35, q1);
    __m256d low = _mm256_add_pd(lo1, lo2);
    low = _mm256_add_pd(low, lo3);
    low = _mm256_add_pd(low, lo4);
    low = _mm256_fmadd_pd(ar3, polynomial, low);
    hi = _mm256_add_pd(head, low);
    lo = _mm256_add_pd(_mm256_sub_pd(head, hi), low);
}

// pow(x, y) on the main path, and its lanes (bit i): x a normal number,
// positive or with y whole (then pow(|x|, y), negative for an odd y),
// 2^-65 <= |y| < 2^63 and y ln|x| on the exp's main path.
// exp(y hi + y lo) as exp(ehi + elo), ehi = y hi, elo = y lo + (y hi - ehi),
// both fused.
// Without kNegative a negative x is left to the scalar call.
template <bool kNegative>
QUANEL_AVX2_FMA inline __m256d PowMain(__m256d x, __m256d y, int& lanes) {
    const __m256d base = kNegative ? Magnitude(x) : x;
    // Negative x: only with a whole y, the sign that of an odd one.
    const __m256d negative = _mm256_cmp_pd(x, _mm256_setzero_pd(), _CMP_LT_OQ);
    __m256i sign = _mm256_setzero_si256();
    __m256d signAllowed = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    if (kNegative && _mm256_movemask_pd(negative) != 0) {
        const __m256d whole =
            _mm256_cmp_pd(_mm256_round_pd(y, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC), y, _CMP_EQ_OQ);
        const __m256d half = _mm256_mul_pd(y, _mm256_set1_pd(0.5));
        const __m256d odd = _mm256_andnot_pd(
            _mm256_cmp_pd(_mm256_round_pd(half, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC), half, _CMP_EQ_OQ), whole);
        sign = _mm256_castpd_si256(_mm256_and_pd(_mm256_and_pd(negative, odd), _mm256_set1_pd(-0.0)));
        signAllowed = _mm256_or_pd(_mm256_andnot_pd(negative, signAllowed), whole);
    }
    __m256d hi, lo;
    LogMain(base, hi, lo);
    const __m256d ehi = _mm256_mul_pd(y, hi);
    const __m256d elo = _mm256_fmadd_pd(y, lo, _mm256_fmsub_pd(hi, y, ehi));
    const __m256d m = Magnitude(y);
    const __m256d in = _mm256_and_pd(
        _mm256_and_pd(_mm256_cmp_pd(base, _mm256_set1_pd(0x1p-1022), _CMP_GE_OQ),
                      _mm256_cmp_pd(base, _mm256_set1_pd(0x1.fffffffffffffp1023), _CMP_LE_OQ)),
        _mm256_and_pd(_mm256_cmp_pd(m, _mm256_set1_pd(0x1p-65), _CMP_GE_OQ),
                      _mm256_cmp_pd(m, _mm256_set1_pd(0x1p63), _CMP_LT_OQ)));
    lanes = _mm256_movemask_pd(_mm256_and_pd(in, signAllowed)) & ExpMainLanes(ehi);
    return ExpMain<true>(ehi, elo, sign);
}

QUANEL_AVX2_FMA void ExpFourVector(const double* x, double* out) {
    const __m256d v = LoadLanes(x);
    const int lanes = ExpMainLanes(v);
    _mm256_storeu_pd(out, ExpMain<false>(v, v));
    if (lanes != 15) {
        for (int i = 0; i < 4; ++i) {
            if ((lanes & (1 << i)) == 0) out[i] = std::exp(x[i]);
        }
    }
}

template <bool kNegative>
QUANEL_AVX2_FMA void PowFourVector(const double* x, const double* y, double* out) {
    int lanes = 0;
    const __m256d result = PowMain<kNegative>(LoadLanes(x), LoadLanes(y), lanes);
    _mm256_storeu_pd(out, result);
    if (lanes != 15) {
        for (int i = 0; i < 4; ++i) {
            if ((lanes & (1 << i)) == 0) out[i] = std::pow(x[i], y[i]);
        }
    }
}

QUANEL_AVX2_FMA void ScaledExpVector(double* value, const double* coefficient, int stride, int count) {
    int k = 0;
    for (; k + 4 <= count; k += 4) {
        const __m256d x = LoadLanes(value + k);
        const double* c = coefficient + static_cast<std::ptrdiff_t>(k) * stride;
        const __m256d n = _mm256_setr_pd(c[0], c[stride], c[2 * stride], c[3 * stride]);
        const int lanes = ExpMainLanes(x);
        const __m256d e = ExpMain<false>(x, x);
        if (lanes == 15) {
            _mm256_storeu_pd(value + k, _mm256_mul_pd(n, e));
        } else {
            alignas(32) double lane[4];
            _mm256_store_pd(lane, e);
            for (int i = 0; i < 4; ++i) {
                const double exponential = (lanes & (1 << i)) != 0 ? lane[i] : std::exp(value[k + i]);
                value[k + i] = c[i * stride] * exponential;
            }
        }
    }
    const int rest = count - k;
    if (rest > 0) {
        const __m256d x = LoadFirstLanes(value + k, rest);
        const int lanes = ExpMainLanes(x);
        alignas(32) double lane[4];
        _mm256_store_pd(lane, ExpMain<false>(x, x));
        const double* c = coefficient + static_cast<std::ptrdiff_t>(k) * stride;
        for (int i = 0; i < rest; ++i) {
            const double exponential = (lanes & (1 << i)) != 0 ? lane[i] : std::exp(value[k + i]);
            value[k + i] = c[i * stride] * exponential;
        }
    }
}

// n exp(x) for `count` lanes of x, 0 for a lane outside the window (floor,
// ceiling) (its exp not taken), a NaN included.
QUANEL_AVX2_FMA inline void WindowedScaledExpLanes(__m256d x, const double* c, int stride, double* value, int count,
                                                   double floor, double ceiling) {
    const __m256d n = _mm256_setr_pd(c[0], count > 1 ? c[stride] : 0.0, count > 2 ? c[2 * stride] : 0.0,
                                     count > 3 ? c[3 * stride] : 0.0);
    const __m256d inside = _mm256_and_pd(_mm256_cmp_pd(x, _mm256_set1_pd(floor), _CMP_GT_OQ),
                                         _mm256_cmp_pd(x, _mm256_set1_pd(ceiling), _CMP_LT_OQ));
    x = _mm256_blendv_pd(_mm256_set1_pd(1.0), x, inside);
    const int lanes = ExpMainLanes(x);
    const __m256d product = _mm256_and_pd(_mm256_mul_pd(n, ExpMain<false>(x, x)), inside);
    if (lanes == 15 && count == 4) {
        _mm256_storeu_pd(value, product);
        return;
    }
    alignas(32) double lane[4];
    alignas(32) double argument[4];
    _mm256_store_pd(lane, product);
    _mm256_store_pd(argument, x);
    const int in = _mm256_movemask_pd(inside);
    for (int i = 0; i < count; ++i) {
        if ((lanes & (1 << i)) == 0 && (in & (1 << i)) != 0) lane[i] = c[i * stride] * std::exp(argument[i]);
        value[i] = lane[i];
    }
}

QUANEL_AVX2_FMA void WindowedScaledExpVector(double* value, const double* coefficient, int stride, int count,
                                             double floor, double ceiling) {
    int k = 0;
    for (; k + 4 <= count; k += 4) {
        WindowedScaledExpLanes(LoadLanes(value + k), coefficient + static_cast<std::ptrdiff_t>(k) * stride, stride,
                               value + k, 4, floor, ceiling);
    }
    const int rest = count - k;
    if (rest > 0) {
        WindowedScaledExpLanes(LoadFirstLanes(value + k, rest), coefficient + static_cast<std::ptrdiff_t>(k) * stride,
                               stride, value + k, rest, floor, ceiling);
    }
}

// A fixed sequence of arguments for the load-time check.
struct Sequence {
    std::uint64_t state;
    double Next(double low, double high) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double unit = static_cast<double>(state >> 11) * 0x1p-53;
        return low + (high - low) * unit;
    }
};

bool SameBits(double a, double b) { return BitsOf(a) == BitsOf(b); }

// The scalar calls at run time: the arguments read through volatile, so
// that no compiler folds a call on fixed arguments by its own arithmetic.
double RuntimeExp(double x) {
    volatile double argument = x;
    return std::exp(argument);
}

double RuntimePow(double x, double y) {
    volatile double base = x;
    volatile double power = y;
    return std::pow(base, power);
}

bool ExpAgrees(const double* x) {
    double out[4];
    ExpFourVector(x, out);
    for (int i = 0; i < 4; ++i) {
        if (!SameBits(out[i], RuntimeExp(x[i]))) return false;
    }
    return true;
}

bool PowAgrees(const double* x, const double* y) {
    double out[4];
    double positive[4];
    PowFourVector<true>(x, y, out);
    PowFourVector<false>(x, y, positive);
    for (int i = 0; i < 4; ++i) {
        const double expected = RuntimePow(x[i], y[i]);
        if (!SameBits(out[i], expected) || !SameBits(positive[i], expected)) return false;
    }
    return true;
}

// Arguments where one multiply-add alone decides the bits: computed with it
// rounded twice instead of once, the result differs.  Found by a scalar model
// of the algorithm (tests/vector_math_test.cpp has it) among random and
// rounding-of-k arguments: for exp, the fused shift that rounds k (eight, at
// x 128/ln2 next to a half), the fused r^2 (C2 + r C3) + (T + r) and the
// fused final scale + scale tmp (three each); for pow, r = z/c - 1, the
// rounding error of A0 r^2, the polynomial's product with A0 r^3, the k of
// exp(y ln x) (eight), the exp's r^4 product and its final one.  The other
// multiply-adds are exact or decide no bit on millions of arguments.
constexpr double kDecisiveExp[16] = {
    -0x1.fa4fc00b8894cp+6, -0x1.ae378ab44aa37p+6, -0x1.f0699aa53d685p+6, -0x1.58f5b93038d4cp+6,
    0x1.c5d1033c541edp+5,  0x1.69703796065abp+7,  -0x1.92094415d7396p+6, 0x1.e0c3b02c8b1ap+5,
    -0x1.bcc0ef59bc5e1p+5, 0x1.8d761b07e97cep+5,  0x1.000af3a549b24p+5,  0x1.335d04574a0f4p+4,
    -0x1.885666dabfcbdp+5, 0x1.e0c3b02c8b1ap+5,   -0x1.bcc0ef59bc5e1p+5, 0x1.69703796065abp+7};
constexpr double kDecisivePow[2][24] = {
    {0x1.0a3ea903380cfp+1, 0x1.d3bb880ec809bp+3, 0x1.cb714e1cd49c1p+4, 0x1.270448e73b48p+3,
     0x1.a522e23b61da6p+4, 0x1.91532cc8d8fc1p+4, 0x1.038b2567bfc95p+4, 0x1.3ebc4c80c2f5dp+1,
     0x1.731b87a031c84p+3, 0x1.b890b28738092p-7, 0x1.34e9cb6fc3833p+2, 0x1.d642f5324908ap+4,
     0x1.3427312116423p-1, 0x1.2aa5c56f43d67p+4, 0x1.a2c74ee551846p+3, 0x1.bed06a0e1b4a4p+4,
     0x1.aa73c0d4cfad5p+4, 0x1.1c3cbb2c33d65p+4, 0x1.0f7e6f3d29659p+2, 0x1.592a03780e6bp+4,
     0x1.7d37d2ff254efp+4, 0x1.1263a40e66a73p+2, 0x1.0a3ea903380cfp+1, 0x1.b890b28738092p-7},
    {0x1.69ecf4374547ap+2,  -0x1.c8babb06fa847p+2, 0x1.a8a2fc16fd818p+2,  -0x1.99f34e0448221p+2,
     0x1.358f65b0d78b6p+2,  0x1.f88e50f749ca2p+2,  -0x1.0e66b64e4286ep+2, -0x1.ea9f64a853e74p+0,
     -0x1.d59dba5f8780fp+2, -0x1.f75086e04a9cp+0,  -0x1.15675c10cb98ep-1, 0x1.1baf7f077f1cbp+3,
     0x1.699b160f27b38p+3,  0x1.58d5f3a931166p-4,  -0x1.8e01e7752051p+3,  0x1.69a290756c48p+3,
     0x1.16847078a5bd1p+3,  -0x1.874f48adf326ep+2, -0x1.80df9c420044p+0,  -0x1.78b87963b809cp+2,
     -0x1.858a0be3326eep+2, 0x1.fb276526ec9ecp+1,  0x1.69ecf4374547ap+2,  -0x1.f75086e04a9cp+0}};

// The four-lane functions against the scalar calls on 3,692 fixed
// arguments: exp on the evaluator's range and beyond, on the arguments whose
// k lies next to a rounding boundary (x 128/ln2 within a few ulps of a half,
// where fusing the product into the shift decides k), on the special
// classes and the decisive arguments; pow on the special terms' range, near
// x = 1, on far exponents, the decisive arguments and the special classes.
bool SelfCheck() {
    Sequence sequence{0x9e3779b97f4a7c15ULL};
    double x[4];
    double y[4];
    for (int n = 0; n < 256; ++n) {
        for (double& v : x) v = sequence.Next(-60.0, 60.0);
        if (!ExpAgrees(x)) return false;
    }
    for (int n = 0; n < 64; ++n) {
        for (double& v : x) v = sequence.Next(-745.5, 710.0);
        if (!ExpAgrees(x)) return false;
    }
    for (int n = -1600; n < 1600; n += 16) {
        const double boundary = (n + 0.5) / kInvLn2N;
        x[0] = std::nextafter(boundary, -1e300);
        x[1] = boundary;
        x[2] = std::nextafter(boundary, 1e300);
        x[3] = std::nextafter(x[2], 1e300);
        if (!ExpAgrees(x)) return false;
    }
    const double specials[] = {0.0,    -0.0,        0x1p-60,  -0x1p-60, 0x1p-54,   -0x1p-54,  511.9,     -511.9,
                               512.0,  -512.0,      709.78,   709.79,   -708.39,   -708.40,   -744.44,   -745.13,
                               -745.2, 1e300,       -1e300,   INFINITY, -INFINITY, NAN,       0x1p-1074, 1.0};
    for (int n = 0; n < 24; n += 4) {
        if (!ExpAgrees(specials + n)) return false;
    }
    for (int n = 0; n < 256; ++n) {
        for (int i = 0; i < 4; ++i) {
            x[i] = sequence.Next(1e-4, 30.0);
            y[i] = sequence.Next(-8.0, 8.0);
        }
        if (!PowAgrees(x, y)) return false;
    }
    for (int n = 0; n < 64; ++n) {
        for (int i = 0; i < 4; ++i) {
            x[i] = 1.0 + sequence.Next(-0.03, 0.03);
            y[i] = sequence.Next(-40.0, 40.0);
        }
        if (!PowAgrees(x, y)) return false;
    }
    for (int n = 0; n < 64; ++n) {
        for (int i = 0; i < 4; ++i) {
            x[i] = std::ldexp(sequence.Next(1.0, 2.0), static_cast<int>(sequence.Next(-1000.0, 1000.0)));
            y[i] = sequence.Next(-0.7, 0.7);
        }
        if (!PowAgrees(x, y)) return false;
    }
    for (int n = 0; n < 16; n += 4) {
        if (!ExpAgrees(kDecisiveExp + n)) return false;
    }
    for (int n = 0; n < 24; n += 4) {
        if (!PowAgrees(kDecisivePow[0] + n, kDecisivePow[1] + n)) return false;
    }
    const double bases[] = {0.0, -0.0, -2.0, -2.0, INFINITY, NAN, 1.0, 0x1p-1070, 2.0, 2.0, 2.0, 0.5};
    const double powers[] = {0.5, -1.0, 3.0, 0.5, 0.5, 2.0, 7.0, 0.5, 0.0, 1e-70, 1e70, NAN};
    for (int n = 0; n < 12; n += 4) {
        if (!PowAgrees(bases + n, powers + n)) return false;
    }
    return true;
}

bool CpuQualifies() {
    // Decided from a static initializer, which may run before the compiler
    // runtime's own CPU detection.
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) return false;
#if QUANEL_GLIBC_CPU_FEATURES
    // The C library's own view of the usable features, which picked its
    // variants of exp and pow (GLIBC_TUNABLES=glibc.cpu.hwcaps=-FMA,-AVX2
    // takes them away).
    if (!CPU_FEATURE_ACTIVE(AVX2) || !CPU_FEATURE_ACTIVE(FMA)) return false;
#endif
    return true;
}

bool Decide() { return CpuQualifies() && SelfCheck(); }

#else

bool Decide() { return false; }

#endif

// Decided when the library is loaded.
const bool decided = [] {
    qualified = Decide();
    detail::vectorMathOn = qualified;
    return qualified;
}();

}  // namespace

bool VectorMathQualified() { return qualified; }

void UseVectorMath(bool on) { detail::vectorMathOn = on && qualified; }

#if QUANEL_VECTOR_MATH

void ExpFour(const double* x, double* out) { ExpFourVector(x, out); }

void PowFour(const double* x, const double* y, double* out) { PowFourVector<true>(x, y, out); }

void PowFourPositive(const double* x, const double* y, double* out) { PowFourVector<false>(x, y, out); }

void ScaledExpInPlace(double* value, const double* coefficient, int stride, int count) {
    ScaledExpVector(value, coefficient, stride, count);
}

void WindowedScaledExpInPlace(double* value, const double* coefficient, int stride, int count, double floor,
                              double ceiling) {
    WindowedScaledExpVector(value, coefficient, stride, count, floor, ceiling);
}

#else

void ExpFour(const double* x, double* out) {
    for (int i = 0; i < 4; ++i) out[i] = std::exp(x[i]);
}

void PowFour(const double* x, const double* y, double* out) {
    for (int i = 0; i < 4; ++i) out[i] = std::pow(x[i], y[i]);
}

void PowFourPositive(const double* x, const double* y, double* out) { PowFour(x, y, out); }

void ScaledExpInPlace(double* value, const double* coefficient, int stride, int count) {
    for (int k = 0; k < count; ++k) {
        value[k] = coefficient[static_cast<std::ptrdiff_t>(k) * stride] * std::exp(value[k]);
    }
}

void WindowedScaledExpInPlace(double* value, const double* coefficient, int stride, int count, double floor,
                              double ceiling) {
    for (int k = 0; k < count; ++k) {
        const double x = value[k];
        const double n = coefficient[static_cast<std::ptrdiff_t>(k) * stride];
        value[k] = (x > floor && x < ceiling) ? n * std::exp(x) : 0.0;
    }
}

#endif

}  // namespace quanel
