// SPDX-License-Identifier: MIT
// The four-lane exp and pow: in use exactly where the C library runs its FMA
// variants on a CPU with AVX2; there the same bits as std::exp and std::pow
// on every special class and millions of random arguments, tables that are
// the C library's byte for byte, and every density the scalar route's bits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#if defined(__GLIBC__) && defined(__x86_64__)
#include <link.h>
#endif

#include "eos/vector_math.h"
#include "interface/density_call.h"
#include "test_support.h"

#if defined(__GLIBC__) && defined(__x86_64__)
#include "eos/vector_math_tables.h"
#endif

namespace quanel::testing {
namespace {

std::uint64_t BitsOfDouble(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

double FromBits(std::uint64_t b) {
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

#if defined(__GLIBC__) && defined(__x86_64__)

// The C library's exp on its main path (2^-54 <= |x| < 512), written out in
// scalar arithmetic, with the multiply-adds fused (the FMA variant) or not.
double ExpModel(double x, bool fused) {
    const auto madd = [fused](double a, double b, double c) { return fused ? std::fma(a, b, c) : a * b + c; };
    const double shift = 0x1.8p52;
    double kd = madd(x, 0x1.71547652b82fep7, shift);
    const std::uint64_t ki = BitsOfDouble(kd);
    kd -= shift;
    double r = madd(kd, -0x1.62e42fefa0000p-8, x);
    r = madd(kd, -0x1.cf79abc9e3b3ap-47, r);
    const std::uint64_t j = ki % 128;
    const double tail = FromBits(kExpTable[2 * j]);
    const double scale = FromBits(kExpTable[2 * j + 1] + (ki << 45));
    const double r2 = r * r;
    const double first = madd(r2, madd(r, 0x1.555555555543cp-3, 0x1.ffffffffffdbdp-2), tail + r);
    const double sum = madd(r2 * r2, madd(r, 0x1.1111167a4d017p-7, 0x1.55555cf172b91p-5), first);
    return madd(scale, sum, scale);
}

// Arguments where the two variants differ, and which of them std::exp follows.
struct VariantEvidence {
    int differing = 0;
    int followsFused = 0;
    int followsPlain = 0;
};

VariantEvidence ExpVariantEvidence() {
    VariantEvidence evidence;
    std::mt19937_64 random(24);
    std::uniform_real_distribution<double> argument(-40.0, 40.0);
    for (int n = 0; n < 200000 && evidence.differing < 200; ++n) {
        const double x = argument(random);
        const double fused = ExpModel(x, true);
        const double plain = ExpModel(x, false);
        if (BitsOfDouble(fused) == BitsOfDouble(plain)) continue;
        ++evidence.differing;
        const std::uint64_t library = BitsOfDouble(std::exp(x));
        evidence.followsFused += library == BitsOfDouble(fused);
        evidence.followsPlain += library == BitsOfDouble(plain);
    }
    return evidence;
}

bool CpuHasAvx2AndFma() { return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"); }

// Whether the bytes occur in a readable segment of the loaded C math library.
bool InLoadedMathLibrary(const void* bytes, std::size_t size) {
    struct Search {
        const void* bytes;
        std::size_t size;
        bool libraryFound;
        bool found;
    } search{bytes, size, false, false};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            Search& s = *static_cast<Search*>(data);
            if (info->dlpi_name == nullptr || std::strstr(info->dlpi_name, "/libm.so") == nullptr) return 0;
            s.libraryFound = true;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD || (segment.p_flags & PF_R) == 0) continue;
                const void* start = reinterpret_cast<const void*>(info->dlpi_addr + segment.p_vaddr);
                if (memmem(start, segment.p_filesz, s.bytes, s.size) != nullptr) s.found = true;
            }
            return 0;
        },
        &search);
    return search.found;
}

#endif

// Whether the CPU has AVX2 and FMA and the C library follows its FMA variant:
// where the four-lane functions must give the scalar calls' bits.
bool FourLanesApply() {
#if defined(__GLIBC__) && defined(__x86_64__)
    static const bool applies = [] {
        const VariantEvidence evidence = ExpVariantEvidence();
        return CpuHasAvx2AndFma() && evidence.differing > 0 && evidence.followsFused == evidence.differing;
    }();
    return applies;
#else
    return false;
#endif
}

#define SKIP_WITHOUT_VECTOR_MATH()                                                                            \
    if (!FourLanesApply())                                                                                    \
    GTEST_SKIP() << "no AVX2 and FMA here, or the C library does not run its FMA variants of exp and pow: the " \
                    "four-lane functions are not used and the scalar calls serve"

// The guard: qualified exactly where the CPU has AVX2 and FMA and std::exp
// follows the fused variant on arguments where the two variants differ (with
// GLIBC_TUNABLES=glibc.cpu.hwcaps=-FMA,-AVX2 the C library follows the plain one).
TEST(VectorMath, InUseExactlyWhereTheCLibraryRunsItsFmaVariant) {
#if defined(__GLIBC__) && defined(__x86_64__)
    const VariantEvidence evidence = ExpVariantEvidence();
    ASSERT_GE(evidence.differing, 20);
    // std::exp follows one variant on every such argument.
    ASSERT_TRUE(evidence.followsFused == evidence.differing || evidence.followsPlain == evidence.differing)
        << evidence.followsFused << " fused, " << evidence.followsPlain << " plain of " << evidence.differing;
    const bool fusedVariant = evidence.followsFused == evidence.differing;
    EXPECT_EQ(VectorMathQualified(), fusedVariant && CpuHasAvx2AndFma());
    EXPECT_EQ(VectorMathActive(), VectorMathQualified());
#else
    EXPECT_FALSE(VectorMathQualified());
#endif
}

// The tables are the loaded C library's, byte for byte (the exp's 2^(j/128)
// pairs; the logarithm's rows as that library lays them out, with an unused
// double after 1/c).
TEST(VectorMath, TablesAreTheCLibrarys) {
    SKIP_WITHOUT_VECTOR_MATH();
#if defined(__GLIBC__) && defined(__x86_64__)
    EXPECT_TRUE(InLoadedMathLibrary(kExpTable, sizeof kExpTable));
    double rows[128][4];
    for (int i = 0; i < 128; ++i) {
        rows[i][0] = kLogTable[i].inverse;
        rows[i][1] = 0.0;
        rows[i][2] = kLogTable[i].head;
        rows[i][3] = kLogTable[i].rest;
    }
    EXPECT_TRUE(InLoadedMathLibrary(rows, sizeof rows));
#endif
}

// Compares a batch of four with the scalar calls; counts mismatches and
// reports the first few.
struct Tally {
    long mismatches = 0;
    long checked = 0;

    void Exp(const double* x) {
        double out[4];
        ExpFour(x, out);
        for (int i = 0; i < 4; ++i) Check(out[i], std::exp(x[i]), x[i], 0.0);
    }
    // Both entries: the general one and the one that leaves a negative x to
    // the scalar call.
    void Pow(const double* x, const double* y) {
        double out[4];
        double positive[4];
        PowFour(x, y, out);
        PowFourPositive(x, y, positive);
        for (int i = 0; i < 4; ++i) {
            const double expected = std::pow(x[i], y[i]);
            Check(out[i], expected, x[i], y[i]);
            Check(positive[i], expected, x[i], y[i]);
        }
    }
    void Check(double got, double expected, double x, double y) {
        ++checked;
        if (BitsOfDouble(got) == BitsOfDouble(expected)) return;
        if (++mismatches <= 5) {
            ADD_FAILURE() << std::hexfloat << "x " << x << " y " << y << ": " << got << " against " << expected;
        }
    }
};

std::vector<double> SpecialArguments() {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> values = {0.0,     -0.0,    inf,     -inf,      std::nan(""), -std::nan(""), 0x1p-1074,
                                  -0x1p-1074, 0x1p-1022, -0x1p-1022, 0x1p-54,      -0x1p-54,      0x1p-55,
                                  512.0,   -512.0,  1024.0,  -1024.0,   1e300,        -1e300,        1.0,
                                  -1.0,    0.5,     2.0,     709.782712893384, 709.7827128933841, -708.3964185322641,
                                  -745.1332191019411, -745.1332191019412, -744.44007192138122, 0x1.62e42fefa39efp+9};
    // Edges of the main path and of the results, with their neighbours.
    const double edges[] = {0x1p-54, 512.0, 709.78, -708.39, -744.44, -745.13, 1.0};
    for (double e : edges) {
        for (double s : {e, -e}) {
            double v = s;
            for (int n = 0; n < 4; ++n) v = std::nextafter(v, -inf);
            for (int n = 0; n < 9; ++n) {
                values.push_back(v);
                v = std::nextafter(v, inf);
            }
        }
    }
    return values;
}

// exp: every special class (zeros, NaN, infinities, subnormal arguments and
// results, the overflow and underflow edges, the edges of the main path),
// the arguments whose k lies next to a rounding boundary, and four million
// random ones over the evaluator's range, the whole range of exp and every
// bit pattern.
TEST(VectorMath, ExpHasTheCLibrarysBits) {
    SKIP_WITHOUT_VECTOR_MATH();
    Tally tally;
    std::vector<double> values = SpecialArguments();
    while (values.size() % 4 != 0) values.push_back(3.0);
    for (std::size_t i = 0; i < values.size(); i += 4) tally.Exp(&values[i]);
    // The rounding of k: x 128/ln2 within two ulps of a half.
    for (int n = -96000; n < 96000; n += 3) {
        const double boundary = (n + 0.5) / 0x1.71547652b82fep7;
        double x[4] = {std::nextafter(std::nextafter(boundary, -1e300), -1e300), std::nextafter(boundary, -1e300),
                       std::nextafter(boundary, 1e300), std::nextafter(std::nextafter(boundary, 1e300), 1e300)};
        tally.Exp(x);
        x[0] = boundary;
        tally.Exp(x);
    }
    std::mt19937_64 random(2436);
    std::uniform_real_distribution<double> evaluator(-60.0, 60.0);
    std::uniform_real_distribution<double> whole(-760.0, 720.0);
    std::uniform_real_distribution<double> subnormal(-745.2, -708.3);
    for (int n = 0; n < 1000000; ++n) {
        double x[4];
        switch (n % 4) {
            case 0:
            case 1:
                for (double& v : x) v = evaluator(random);
                break;
            case 2:
                for (double& v : x) v = n % 8 == 2 ? whole(random) : subnormal(random);
                break;
            default:
                for (double& v : x) v = FromBits(random());
        }
        tally.Exp(x);
    }
    EXPECT_EQ(tally.mismatches, 0) << "of " << tally.checked;
}

// pow: x and y over the special terms' range, x near 1, far exponents of x
// and large products y ln x (over- and underflow, subnormal results), every
// special class (zero, negative, subnormal, infinite and NaN x; zero, tiny,
// huge, whole and NaN y), negative x with whole and other y, the rounding
// of k in exp(y ln x) and random bit patterns: two and a quarter million
// pairs.
TEST(VectorMath, PowHasTheCLibrarysBits) {
    SKIP_WITHOUT_VECTOR_MATH();
    Tally tally;
    const std::vector<double> specials = SpecialArguments();
    const double powers[] = {0.0, -0.0, 0.5, -0.5, 1.0, 2.0, 3.0, -3.0, 0x1p-66, 0x1p-65, 0x1p63, 0x1p64, 1e300,
                             std::numeric_limits<double>::infinity(), std::nan(""), 1.0 / 3.0, 7.5, -1074.0};
    for (double y : powers) {
        for (std::size_t i = 0; i + 4 <= specials.size(); i += 4) {
            const double ys[4] = {y, y, y, y};
            tally.Pow(&specials[i], ys);
        }
    }
    std::mt19937_64 random(2437);
    // The rounding of k in exp(y ln x): y ln x within a few ulps of
    // (m + 1/2) ln2/128.
    std::uniform_int_distribution<int> half(-8000, 8000);
    std::uniform_real_distribution<double> anyBase(1e-3, 30.0);
    for (int n = 0; n < 60000; ++n) {
        double x[4];
        double y[4];
        for (int i = 0; i < 4; ++i) {
            x[i] = anyBase(random);
            const double ln = std::log(x[i]);
            y[i] = std::fabs(ln) < 1e-3 ? 1.5 : (half(random) + 0.5) / 0x1.71547652b82fep7 / ln;
            for (int u = 0; u < (n + i) % 3; ++u) y[i] = std::nextafter(y[i], n % 2 == 0 ? 1e300 : -1e300);
        }
        tally.Pow(x, y);
    }
    std::uniform_real_distribution<double> base(1e-6, 40.0);
    std::uniform_real_distribution<double> power(-12.0, 12.0);
    std::uniform_real_distribution<double> nearOne(-1e-3, 1e-3);
    std::uniform_real_distribution<double> binade(1.0, 2.0);
    std::uniform_int_distribution<int> exponent(-1021, 1023);
    std::uniform_real_distribution<double> small(-1.2, 1.2);
    for (int n = 0; n < 500000; ++n) {
        double x[4];
        double y[4];
        for (int i = 0; i < 4; ++i) {
            switch (n % 6) {
                case 0:
                case 1:
                    x[i] = base(random);
                    y[i] = power(random);
                    break;
                case 2:
                    x[i] = 1.0 + nearOne(random);
                    y[i] = 300.0 * power(random);
                    break;
                case 3:
                    x[i] = std::ldexp(binade(random), exponent(random));
                    y[i] = small(random);
                    break;
                case 4:
                    x[i] = FromBits(random() >> 1);
                    y[i] = n % 12 == 4 ? FromBits(random()) : power(random);
                    break;
                default:
                    // Negative x: whole y (odd and even, the sign from the
                    // exp's scale) and others (NaN).
                    x[i] = -base(random);
                    y[i] = std::floor(power(random)) + (n % 12 == 5 ? 0.0 : 0.5 * (i == 3));
            }
        }
        tally.Pow(x, y);
    }
    EXPECT_EQ(tally.mismatches, 0) << "of " << tally.checked;
}

// Every record's density at 20,000 random states (temperatures over the
// record's range and somewhat beyond, pressures log-spaced up to twice its
// limit) is the same bits with the four-lane functions and without.
TEST(VectorMath, DensitiesAreTheScalarRoutesBits) {
    const bool before = VectorMathActive();
    std::mt19937_64 random(2438);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Each route with a working state of its own, so that neither reuses the
    // other's evaluations.
    auto vectorState = std::make_unique<ActiveEquation>();
    auto scalarState = std::make_unique<ActiveEquation>();
    long compared = 0;
    long differing = 0;
    const auto& records = AllRecords();
    for (int n = 0; n < 20000; ++n) {
        const NamedRecord& r = records[static_cast<std::size_t>(n) % records.size()];
        const FluidEquation& e = *r.record;
        const double t = e.minTemperature * 0.9 + (e.maxTemperature * 1.1 - e.minTemperature * 0.9) * unit(random);
        const double p = std::exp(std::log(1.0) + (std::log(2.0 * e.maxPressure) - std::log(1.0)) * unit(random));
        UseVectorMath(true);
        const double vector = LiquidDensityOf(r.entry, *vectorState, t, p);
        UseVectorMath(false);
        const double scalar = LiquidDensityOf(r.entry, *scalarState, t, p);
        ++compared;
        if (BitsOfDouble(vector) != BitsOfDouble(scalar)) {
            if (++differing <= 5) {
                ADD_FAILURE() << r.name << " " << std::hexfloat << t << " K " << p << " kPa: " << vector
                              << " against " << scalar;
            }
        }
    }
    UseVectorMath(before);
    EXPECT_EQ(differing, 0) << "of " << compared;
}

}  // namespace
}  // namespace quanel::testing
