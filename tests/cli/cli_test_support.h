// SPDX-License-Identifier: MIT
// What the tool's test files share: an equation's data, a batch run on a
// string, the lines of an output.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/batch_run.h"
#include "quanel_ext.h"

namespace quanel::cli::testing {

// An equation's data through the extended library's export.
inline QuanelEquationInfo Equation(std::uint32_t fluid, std::uint32_t variant) {
    QuanelEquationInfo info{};
    QuanelEquation(fluid, variant, &info);
    return info;
}

// The lines of a text, without their line feeds.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A batch run on `input`: its exit status, output and notes.
struct BatchResult {
    int status;
    std::string out, notes;
};

inline BatchResult Batch(const std::string& input, bool keepGoing = false, const PropertyRequest& request = {}) {
    std::istringstream in(input);
    std::ostringstream out, notes;
    const int status = RunBatch(in, out, notes, keepGoing, request);
    return {status, out.str(), notes.str()};
}

// A row whose pressure field holds a NUL byte.
inline std::string WithNul() { return std::string("250,50\0" "00,co2,0", 16); }

// The header of the tables of states, without the property columns.
inline constexpr const char* kHeader =
    "temperature_K,pressure_kPa,fluid,variant,density_mol_per_L,status,phase,in_range";

}  // namespace quanel::cli::testing
