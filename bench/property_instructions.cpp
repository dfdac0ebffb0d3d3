// SPDX-License-Identifier: MIT
// Calls QuanelLiquidState or QuanelLiquidProperties once on each benchmark
// state of one fluid and equation, in file order; run under callgrind with
// --toggle-collect on the function to count its instructions per call.
//
//   quanel_property_instructions state|properties STATES.csv FLUID_CODE VARIANT_FLAG
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/liquid_states.h"
#include "quanel_ext.h"

int main(int argc, char** argv) {
    const bool properties = argc == 5 && std::strcmp(argv[1], "properties") == 0;
    if (argc != 5 || (!properties && std::strcmp(argv[1], "state") != 0)) {
        std::fprintf(stderr, "usage: %s state|properties STATES.csv FLUID_CODE VARIANT_FLAG\n", argv[0]);
        return 2;
    }
    const unsigned code = static_cast<unsigned>(std::atoi(argv[3]));
    const unsigned flag = static_cast<unsigned>(std::atoi(argv[4]));
    std::vector<double> temperatures, pressures;
    for (const quanel::bench::LiquidState& s : quanel::bench::ReadLiquidStates(argv[2])) {
        if (s.fluidCode == code) {
            temperatures.push_back(s.temperature);
            pressures.push_back(s.pressure);
        }
    }
    double sum = 0.0;
    for (std::size_t i = 0; i < temperatures.size(); ++i) {
        if (properties) {
            QuanelProperties p;
            QuanelLiquidProperties(temperatures[i], pressures[i], code, flag, &p);
            sum += p.density;
        } else {
            QuanelState s;
            QuanelLiquidState(temperatures[i], pressures[i], code, flag, &s);
            sum += s.density;
        }
    }
    std::printf("%zu calls, sum of densities %.17g\n", temperatures.size(), sum);
    return 0;
}
