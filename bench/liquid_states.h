// SPDX-License-Identifier: MIT
// The benchmark's liquid states (bench/liquid_states.csv): 20 per fluid,
// spread from the triple point to near the critical point, from just above
// saturation to high pressure.  Read by the benchmarks and the tests alike.
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quanel::bench {

struct LiquidState {
    std::uint32_t fluidCode;
    double temperature;  // K
    double pressure;     // kPa
};

// The states of the file (columns fluid code, T, P after one header line), in
// file order; an unreadable file gives none.
inline std::vector<LiquidState> ReadLiquidStates(const std::string& path) {
    std::ifstream in(path);
    std::vector<LiquidState> states;
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        LiquidState s{};
        char comma = 0;
        fields >> s.fluidCode >> comma >> s.temperature >> comma >> s.pressure;
        if (fields) states.push_back(s);
    }
    return states;
}

}  // namespace quanel::bench
