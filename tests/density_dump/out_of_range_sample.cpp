// SPDX-License-Identifier: MIT
// A measurement, not a test: the classic density over a seeded random sample
// of states outside every record's range, with the pressure of each finite
// density, its rounding bound and the clause of solver/root_check.h that
// passes it (-1 for NaN), so that two builds can be compared (diff) and the non-roots
// counted.  Per state one of: T from 1 K up to Tmin with P log-spaced from
// 1e-6 kPa to Pmax (half the states); T in range with P from Pmax to 100 Pmax;
// T from Tmax to 5 Tmax with P from 1e-6 kPa to Pmax; T in range with P from
// -Pmax to 0.
//
//   quanel-out-of-range-sample [COUNT] > sample.csv      (COUNT default 50000)
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "quanel.h"
#include "solver/root_check.h"
#include "../test_support.h"

namespace quanel::testing {
namespace {

// splitmix64: the same sequence on every platform.
struct Random {
    std::uint64_t s = 20261226u;
    std::uint64_t Next() {
        std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    double Between(double a, double b) { return a + (b - a) * Uniform(); }
    double LogBetween(double a, double b) { return std::exp(Between(std::log(a), std::log(b))); }
};

int Sample(long count) {
    std::printf("record,kind,temperature_bits,pressure_bits,density_bits,temperature_K,pressure_kPa,"
                "density_mol_per_L,pressure_at_density_kPa,rounding_bound_kPa,clause\n");
    Random random;
    const auto& records = AllRecords();
    for (long i = 0; i < count; ++i) {
        const NamedRecord& r = records[random.Next() % records.size()];
        const FluidEquation& e = *r.record;
        const double u = random.Uniform();
        double t = 0.0, p = 0.0;
        const char* kind = nullptr;
        if (u < 0.5) {
            kind = "below_Tmin";
            t = random.Between(1.0, e.minTemperature);
            p = random.LogBetween(1e-6, e.maxPressure);
        } else if (u < 0.7) {
            kind = "above_Pmax";
            t = random.Between(e.minTemperature, e.maxTemperature);
            p = random.LogBetween(e.maxPressure, 100.0 * e.maxPressure);
        } else if (u < 0.85) {
            kind = "above_Tmax";
            t = random.Between(e.maxTemperature, 5.0 * e.maxTemperature);
            p = random.LogBetween(1e-6, e.maxPressure);
        } else {
            kind = "negative_P";
            t = random.Between(e.minTemperature, e.maxTemperature);
            p = -random.LogBetween(1e-6, e.maxPressure);
        }
        const double d = QuanelLiquidDensity(t, p, r.fluidCode, r.variantFlag);
        PressureRounding at{std::nan(""), std::nan("")};
        int clause = -1;
        if (std::isfinite(d)) {
            at = PressureWithRoundingBound(*Activated(e), t, d);
            clause = static_cast<int>(EvaluatedRootClause(*Activated(e), t, p, d));
        }
        std::printf("%s,%s,%016" PRIx64 ",%016" PRIx64 ",%016" PRIx64 ",%.17g,%.17g,%.17g,%.17g,%.3g,%d\n", e.name, kind,
                    Bits(t), Bits(p), Bits(d), t, p, d, at.pressure, at.bound, clause);
    }
    return 0;
}

}  // namespace
}  // namespace quanel::testing

int main(int argc, char** argv) {
    return quanel::testing::Sample(argc > 1 ? std::strtol(argv[1], nullptr, 10) : 50000);
}
