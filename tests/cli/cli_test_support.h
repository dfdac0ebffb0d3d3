// SPDX-License-Identifier: MIT
// What the tool's test files share: an equation's data, a batch run on a
// string, the lines of an output.
#pragma once

#include <cstddef>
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

// The header of the tables of states up to in_range: the property columns
// come next, then the note (kHeader: without property columns).
inline constexpr const char* kStateColumns =
    "temperature_K,pressure_kPa,fluid,variant,density_mol_per_L,status,phase,in_range";
inline constexpr const char* kHeader =
    "temperature_K,pressure_kPa,fluid,variant,density_mol_per_L,status,phase,in_range,note";

// The fields of one CSV line read as a spreadsheet reads them: a quoted
// field's quotes dropped and its doubled quotes made single.
inline std::vector<std::string> CsvFields(const std::string& line, char separator = ',') {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            fields.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == separator && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

}  // namespace quanel::cli::testing
