// SPDX-License-Identifier: MIT
// The Linux build's answers on the state table, for the Windows hosts to
// compare with: reads the table, calls the shared library for each state and
// writes the inputs and the density as bit patterns (exact whatever the
// reader's decimal conversion does), with the decimal values for people.
//
//   quanel-linux-results states.csv results.csv
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "../bits.h"
#include "quanel.h"

using quanel::testing::Bits;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s states.csv results.csv\n", argv[0]);
        return 2;
    }
    std::FILE* in = std::fopen(argv[1], "r");
    std::FILE* out = std::fopen(argv[2], "w");
    if (!in || !out) {
        std::fprintf(stderr, "cannot open %s or %s\n", argv[1], argv[2]);
        return 2;
    }
    char line[256];
    int rows = 0;
    std::fgets(line, sizeof line, in);  // header
    std::fprintf(out, "fluidCode,variantFlag,temperature_bits,pressure_bits,density_bits,kind,temperature_K,"
                      "pressure_kPa,density_mol_per_L\n");
    while (std::fgets(line, sizeof line, in)) {
        unsigned code = 0, flag = 0;
        char t[64], p[64], kind[32];
        if (std::sscanf(line, "%u,%u,%63[^,],%63[^,],%31s", &code, &flag, t, p, kind) != 5) {
            std::fprintf(stderr, "bad line: %s", line);
            return 2;
        }
        const double temperature = std::strtod(t, nullptr);
        const double pressure = std::strtod(p, nullptr);
        const double density = QuanelLiquidDensity(temperature, pressure, code, flag);
        std::fprintf(out, "%u,%u,%016" PRIx64 ",%016" PRIx64 ",%016" PRIx64 ",%s,%.17g,%.17g,%.17g\n", code, flag,
                     Bits(temperature), Bits(pressure), Bits(density), kind, temperature, pressure, density);
        ++rows;
    }
    std::fclose(in);
    if (std::fclose(out) != 0 || rows == 0) return 1;
    std::printf("%d states\n", rows);
    return 0;
}
