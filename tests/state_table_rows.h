// SPDX-License-Identifier: MIT
// The rows of the state table (fluid code, variant flag, temperature in K,
// pressure in kPa), in file order, for the tests that walk every state.
// QUANEL_STATE_TABLE names the table's file.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace quanel::testing {

struct TableState {
    std::uint32_t fluidCode;
    std::uint32_t variantFlag;
    double temperature;
    double pressure;
};

inline std::vector<TableState> StateTable() {
    std::vector<TableState> states;
    std::ifstream in(QUANEL_STATE_TABLE);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        char* end = nullptr;
        TableState s{};
        s.fluidCode = static_cast<std::uint32_t>(std::strtoul(line.c_str(), &end, 10));
        s.variantFlag = static_cast<std::uint32_t>(std::strtoul(end + 1, &end, 10));
        s.temperature = std::strtod(end + 1, &end);
        s.pressure = std::strtod(end + 1, &end);
        states.push_back(s);
    }
    return states;
}

}  // namespace quanel::testing
