// SPDX-License-Identifier: MIT
// Calls the exported function once on each benchmark state of one fluid and
// equation; run under callgrind with --toggle-collect=QuanelLiquidDensity to
// count the instructions per call.
//
//   quanel_instructions STATES.csv FLUID_CODE VARIANT_FLAG
//   quanel_instructions --records      the catalogue's records, one a line:
//                                      name, fluid code, variant flag
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/liquid_states.h"
#include "fluids/catalogue_table.h"
#include "quanel.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--records") == 0) {
        for (const quanel::CatalogueEntry& r : quanel::kCatalogue) {
            std::printf("%s %u %u\n", r.record->name, static_cast<unsigned>(r.fluidCode),
                        static_cast<unsigned>(r.variantFlag));
        }
        return 0;
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s STATES.csv FLUID_CODE VARIANT_FLAG | --records\n", argv[0]);
        return 2;
    }
    const unsigned code = static_cast<unsigned>(std::atoi(argv[2]));
    const unsigned flag = static_cast<unsigned>(std::atoi(argv[3]));
    std::vector<double> temperatures, pressures;
    for (const quanel::bench::LiquidState& s : quanel::bench::ReadLiquidStates(argv[1])) {
        if (s.fluidCode == code) {
            temperatures.push_back(s.temperature);
            pressures.push_back(s.pressure);
        }
    }
    double sum = 0.0;
    for (std::size_t i = 0; i < temperatures.size(); ++i) {
        sum += QuanelLiquidDensity(temperatures[i], pressures[i], code, flag);
    }
    std::printf("%zu calls, sum of densities %.17g\n", temperatures.size(), sum);
    return 0;
}
