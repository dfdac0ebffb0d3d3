// SPDX-License-Identifier: MIT
// Writes the densities of the shared library over a fixed set of states as
// bit patterns, with each state's status, phase and range flag from the
// extended library: the state table of the Windows comparison, the
// benchmark's liquid states with both equations of each fluid, a dense grid
// over every record (its temperature range and log-spaced pressures, with the
// edges where the solver changes its course), and every record's range edges
// on either side (minimum and maximum temperature and maximum pressure, each
// exactly, one double away and a millionth away).  The committed dump
// (densities.csv beside this file) is the record of what every change did to
// the states; the CTest density_dump fails on any changed bit or code.
//
//   quanel-dump-densities states.csv [densities.csv]   (default: stdout)
//   quanel-dump-densities states.csv rows.csv --rows-differing-from densities.csv
//   quanel-dump-densities --libm-variant
//
// Exits 1 when an extended-library density is not the classic call's bits.
// The second form writes only the header and the rows that differ from a
// dump of the same states (the committed dump for the C library's plain
// variants, densities_plain_libm.csv, is recorded so); the third prints
// which variant of exp the C library runs: "fma" (glibc's FMA variant),
// "plain" (its variant without fused multiply-adds, as on a CPU without FMA
// or with GLIBC_TUNABLES=glibc.cpu.hwcaps=-FMA,-AVX2) or "other".
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "quanel.h"
#include "quanel_ext.h"
#include "../sweep_grid.h"
#include "../test_support.h"

namespace quanel::testing {
namespace {

struct Dump {
    std::FILE* out;
    bool sameBits = true;

    void Row(const char* set, std::uint32_t code, std::uint32_t flag, double t, double p) {
        const double density = QuanelLiquidDensity(t, p, code, flag);
        QuanelState state{};
        QuanelLiquidState(t, p, code, flag, &state);
        if (Bits(state.density) != Bits(density)) {
            std::fprintf(stderr, "extended density differs: %u,%u,%.17g K,%.17g kPa: %.17g against %.17g\n", code,
                         flag, t, p, state.density, density);
            sameBits = false;
        }
        std::fprintf(out, "%s,%u,%u,%016" PRIx64 ",%016" PRIx64 ",%016" PRIx64 ",%d,%d,%d,%.17g,%.17g,%.17g\n", set,
                     code, flag, Bits(t), Bits(p), Bits(density), state.status, state.phase, state.inRange, t, p,
                     density);
    }
};

// Exactly x, the doubles next to it, and x (1 -+ 1e-6).
std::vector<double> EdgeValues(double x) {
    return {x * (1.0 - 1e-6), Below(x), x, Above(x), x * (1.0 + 1e-6)};
}

// A record's range edges on either side: every edge temperature (and the
// middle of the range) with every edge pressure and the critical pressure.
void RangeEdges(Dump& dump, const NamedRecord& r) {
    const FluidEquation& e = *r.record;
    std::vector<double> temperatures = EdgeValues(e.minTemperature);
    for (double t : EdgeValues(e.maxTemperature)) temperatures.push_back(t);
    temperatures.push_back(0.5 * (e.minTemperature + e.maxTemperature));
    std::vector<double> pressures = EdgeValues(e.maxPressure);
    pressures.push_back(e.criticalPressure);
    for (double t : Sorted(temperatures)) {
        for (double p : Sorted(pressures)) dump.Row("edge", r.fluidCode, r.variantFlag, t, p);
    }
}

int Write(const char* stateTable, std::FILE* out) {
    Dump dump{out};
    std::fprintf(out, "set,fluidCode,variantFlag,temperature_bits,pressure_bits,density_bits,status,phase,in_range,"
                      "temperature_K,pressure_kPa,density_mol_per_L\n");
    std::ifstream in(stateTable);
    std::string line;
    if (!std::getline(in, line)) {
        std::fprintf(stderr, "cannot read %s\n", stateTable);
        return 2;
    }
    while (std::getline(in, line)) {
        unsigned code = 0, flag = 0;
        double t = 0.0, p = 0.0;
        if (std::sscanf(line.c_str(), "%u,%u,%lf,%lf", &code, &flag, &t, &p) == 4) dump.Row("table", code, flag, t, p);
    }
    for (const BenchState& s : LiquidStates()) {
        dump.Row("bench", s.fluidCode, 0, s.temperature, s.pressure);
        if (s.fluidCode != 5) dump.Row("bench", s.fluidCode, 1, s.temperature, s.pressure);
    }
    for (const NamedRecord& r : AllRecords()) {
        for (double t : SweepTemperatures(*r.record, 60)) {
            for (double p : SweepPressures(*r.record, t, 40)) dump.Row("grid", r.fluidCode, r.variantFlag, t, p);
        }
    }
    for (const NamedRecord& r : AllRecords()) RangeEdges(dump, r);
    return dump.sameBits ? 0 : 1;
}

// Which variant of exp the C library runs, from arguments where glibc's
// variant with fused multiply-adds and its plain one round differently.
const char* ExpVariant() {
    struct Case {
        double x, fused, plain;
    };
    const Case cases[] = {{0x1.7edf9c6160bfap+1, 0x1.3e8d7ad195265p+4, 0x1.3e8d7ad195264p+4},
                          {0x1.63b44fe6aa888p+0, 0x1.00d074a7f3811p+2, 0x1.00d074a7f381p+2},
                          {-0x1.1156858a2ffe2p+1, 0x1.e41c4b4b5f935p-4, 0x1.e41c4b4b5f936p-4}};
    int fused = 0, plain = 0;
    for (const Case& c : cases) {
        volatile double x = c.x;
        const double e = std::exp(x);
        fused += Bits(e) == Bits(c.fused);
        plain += Bits(e) == Bits(c.plain);
    }
    return fused == 3 ? "fma" : plain == 3 ? "plain" : "other";
}

// Copies the header and the lines of `dump` that differ from those of
// `reference` (the same states in the same order) to `out`.
int DifferingRows(std::FILE* dump, const char* reference, std::FILE* out) {
    std::ifstream in(reference);
    std::string expected;
    char buffer[4096];
    bool header = true;
    while (std::fgets(buffer, sizeof buffer, dump) != nullptr) {
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n') line.pop_back();
        if (!std::getline(in, expected)) {
            std::fprintf(stderr, "%s has fewer rows than the dump\n", reference);
            return 2;
        }
        if (header || line != expected) std::fprintf(out, "%s\n", line.c_str());
        header = false;
    }
    return 0;
}

}  // namespace
}  // namespace quanel::testing

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--libm-variant") == 0) {
        std::printf("%s\n", quanel::testing::ExpVariant());
        return 0;
    }
    const bool differing = argc == 5 && std::strcmp(argv[3], "--rows-differing-from") == 0;
    if (argc != 2 && argc != 3 && !differing) {
        std::fprintf(stderr,
                     "usage: %s states.csv [densities.csv]\n"
                     "       %s states.csv rows.csv --rows-differing-from densities.csv\n"
                     "       %s --libm-variant\n",
                     argv[0], argv[0], argv[0]);
        return 2;
    }
    std::FILE* out = argc >= 3 ? std::fopen(argv[2], "w") : stdout;
    if (out == nullptr) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 2;
    }
    std::FILE* dump = differing ? std::tmpfile() : out;
    if (dump == nullptr) {
        std::fprintf(stderr, "cannot open a temporary file\n");
        return 2;
    }
    int status = quanel::testing::Write(argv[1], dump);
    if (differing) {
        std::rewind(dump);
        const int rows = quanel::testing::DifferingRows(dump, argv[4], out);
        if (rows != 0) status = rows;
        std::fclose(dump);
    }
    if (std::fclose(out) != 0) {
        std::fprintf(stderr, "cannot write the dump\n");
        return 2;
    }
    return status;
}
