// SPDX-License-Identifier: MIT
// Writes the densities of the shared library over a fixed set of states as
// bit patterns, so that two builds can be compared bit for bit with `diff`:
// the state table of the Windows comparison, the benchmark's liquid states
// with both equations of each fluid, and a dense grid over every record (its
// temperature range and log-spaced pressures, with the edges where the solver
// changes its course).  The committed dump (densities.csv beside this file)
// is the record of what every change did to the densities.
//
//   quanel-dump-densities states.csv > densities.csv
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "quanel.h"
#include "../sweep_grid.h"
#include "../test_support.h"

namespace quanel::testing {
namespace {

void Row(const char* set, std::uint32_t code, std::uint32_t flag, double t, double p) {
    const double density = QuanelLiquidDensity(t, p, code, flag);
    std::printf("%s,%u,%u,%016" PRIx64 ",%016" PRIx64 ",%016" PRIx64 ",%.17g,%.17g,%.17g\n", set, code, flag,
                Bits(t), Bits(p), Bits(density), t, p, density);
}

int Dump(const char* stateTable) {
    std::printf("set,fluidCode,variantFlag,temperature_bits,pressure_bits,density_bits,temperature_K,pressure_kPa,"
                "density_mol_per_L\n");
    std::ifstream in(stateTable);
    std::string line;
    if (!std::getline(in, line)) {
        std::fprintf(stderr, "cannot read %s\n", stateTable);
        return 2;
    }
    while (std::getline(in, line)) {
        unsigned code = 0, flag = 0;
        double t = 0.0, p = 0.0;
        if (std::sscanf(line.c_str(), "%u,%u,%lf,%lf", &code, &flag, &t, &p) == 4) Row("table", code, flag, t, p);
    }
    for (const BenchState& s : LiquidStates()) {
        Row("bench", s.fluidCode, 0, s.temperature, s.pressure);
        if (s.fluidCode != 5) Row("bench", s.fluidCode, 1, s.temperature, s.pressure);
    }
    for (const NamedRecord& r : AllRecords()) {
        for (double t : SweepTemperatures(*r.record, 60)) {
            for (double p : SweepPressures(*r.record, t, 40)) Row("grid", r.fluidCode, r.variantFlag, t, p);
        }
    }
    return 0;
}

}  // namespace
}  // namespace quanel::testing

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s states.csv > densities.csv\n", argv[0]);
        return 2;
    }
    return quanel::testing::Dump(argv[1]);
}
