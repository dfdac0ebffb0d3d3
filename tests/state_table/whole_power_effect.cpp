// SPDX-License-Identifier: MIT
// Measures what a pow that computes whole-number powers by repeated squaring
// in double precision (as the 64-bit mingw-w64 runtime does, up to a few
// units in the last place off) does to the densities of the state table.
// This program, and only it, defines its own pow, which the shared library's
// calls reach: whole-number exponents go to repeated squaring, all others to
// the C library's pow.  The library itself replaces no runtime function.
//
//   quanel-whole-power-effect linux_results.csv
#include <dlfcn.h>

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "quanel.h"

namespace {

using PowFunction = double (*)(double, double);

bool gSquaring = false;

PowFunction LibraryPow() {
    static const PowFunction f = reinterpret_cast<PowFunction>(dlsym(RTLD_NEXT, "pow"));
    return f;
}

double Squaring(double x, long n) {
    double result = 1.0;
    if (n < 0) {
        x = 1.0 / x;
        n = -n;
    }
    while (n) {
        if (n & 1) result *= x;
        n >>= 1;
        if (n) x *= x;
    }
    return result;
}

double FromBits(std::uint64_t b) {
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

}  // namespace

extern "C" double pow(double x, double y) {
    if (gSquaring && std::isfinite(x) && y == std::nearbyint(y) && std::fabs(y) <= 64.0) {
        return Squaring(x, static_cast<long>(y));
    }
    return LibraryPow()(x, y);
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s linux_results.csv\n", argv[0]);
        return 2;
    }
    std::FILE* in = std::fopen(argv[1], "r");
    if (!in) return 2;
    char line[512];
    if (!std::fgets(line, sizeof line, in)) return 2;
    struct Largest {
        double difference = 0.0;
        int count = 0, changed = 0, nanFlips = 0;
        char where[200] = "";
    } ordinary, nearCritical, edge;
    while (std::fgets(line, sizeof line, in)) {
        unsigned code, flag;
        std::uint64_t tBits, pBits, dBits;
        char kind[32];
        if (std::sscanf(line, "%u,%u,%" SCNx64 ",%" SCNx64 ",%" SCNx64 ",%31[^,]", &code, &flag, &tBits, &pBits,
                        &dBits, kind) != 6) {
            return 2;
        }
        const double t = FromBits(tBits), p = FromBits(pBits);
        gSquaring = false;
        const double exact = QuanelLiquidDensity(t, p, code, flag);
        gSquaring = true;
        const double squared = QuanelLiquidDensity(t, p, code, flag);
        gSquaring = false;
        Largest& s = std::strcmp(kind, "near-critical") == 0 ? nearCritical
                     : std::strcmp(kind, "nan-edge") == 0    ? edge
                                                             : ordinary;
        ++s.count;
        if (std::isnan(exact) != std::isnan(squared)) ++s.nanFlips;
        if (std::isnan(exact) || std::isnan(squared)) continue;
        if (std::memcmp(&exact, &squared, sizeof exact) != 0) ++s.changed;
        const double d = std::fabs(squared - exact) / std::fabs(exact);
        if (d > s.difference) {
            s.difference = d;
            std::snprintf(s.where, sizeof s.where, "fluid %u flag %u T=%.17g K P=%.17g kPa", code, flag, t, p);
        }
    }
    std::fclose(in);
    const struct {
        const char* name;
        const Largest* s;
    } groups[] = {{"ordinary", &ordinary}, {"near-critical", &nearCritical}, {"nan-edge", &edge}};
    std::printf("whole-number powers by repeated squaring, against the C library's pow:\n");
    for (const auto& g : groups) {
        std::printf("  %-13s %3d states: %d densities changed, %d NaN flips, largest relative change %.3g (%s)\n",
                    g.name, g.s->count, g.s->changed, g.s->nanFlips, g.s->difference, g.s->where);
    }
    return 0;
}
