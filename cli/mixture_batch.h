// SPDX-License-Identifier: MIT
// Rows of GERG-2008 mixture states: `--batch` input whose header names
// composition columns (x_co2,x_n2,x_h2,x_o2,x_ar, any subset, the others 0),
// and the tables `--mixture MIXTURE --isobar/--isotherm`.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/density_table.h"
#include "cli/units.h"
#include "quanel_ext.h"

namespace quanel::cli {

// Whether a batch's first line that is not blank is a mixture header: one of
// its fields is a composition column "x_NAME".
bool IsMixtureHeader(std::string_view line, CsvDialect dialect);

// The header line (without '\n') of a table of mixture states:
//   temperature_K,pressure_kPa,x_co2,x_n2,x_h2,x_o2,x_ar,branch,density_mol_per_L,
//   status,phase,stable,bubble_pressure_kPa,dew_pressure_kPa[,property columns],note
std::string MixtureTableHeader(bool properties, CsvDialect dialect);

// One row (ending in '\n'): `temperature` and `pressure` as written (K, kPa),
// the five mole fractions as written, the branch word, the state's columns,
// then `note` (the reason where the state has no density).
std::string MixtureRow(std::string_view temperature, std::string_view pressure, const std::string (&x)[5],
                       std::int32_t branch, const QuanelMixtureState& state, double statePressure, bool properties,
                       CsvDialect dialect);

// The reason a mixture state has no density, for the note column: empty
// where it has one.
std::string MixtureNote(const QuanelMixtureState& state, const double* x, double pressure, char decimalMark);

// Reads the lines of a mixture batch after its dialect is known: the first
// line that is not blank is the header (columns temperature or T, pressure or
// P, with a unit as in "temperature_C"; x_NAME; optionally branch; in any
// order), each later line a row.
class MixtureBatch {
public:
    MixtureBatch(CsvDialect dialect, std::int32_t branch, bool properties)
        : dialect_(dialect), branch_(branch), properties_(properties) {}

    enum class Result { kSkipped, kRow, kError };
    // Takes the next line (without its line feed); a row goes to `out` as it
    // is computed.  kError: `message` says where and why, nothing is written.
    Result Take(std::string_view line, std::ostream& out, std::string& message);
    // The row of a line that is not a valid state, `why` its note.
    std::string InvalidRow(std::string_view why) const;
    // Whether the header has been read and names a valid set of columns.
    bool HeaderValid() const { return headerValid_; }

private:
    bool ReadHeader(std::string_view line, std::string& message);

    CsvDialect dialect_;
    std::int32_t branch_;
    bool properties_;
    std::uint64_t lineNumber_ = 0;
    bool headerRead_ = false, headerValid_ = false;
    // The column of temperature, pressure, each x and the branch (-1: none).
    int temperatureColumn_ = -1, pressureColumn_ = -1, branchColumn_ = -1;
    int xColumn_[5] = {-1, -1, -1, -1, -1};
    std::size_t columns_ = 0;
    const Unit* units_[2] = {&DefaultUnit(Quantity::kTemperature), &DefaultUnit(Quantity::kPressure)};
    std::vector<std::string> values_;  // the fields of the line read last
};

// Runs a mixture table (an isobar or an isotherm at one composition):
// `point(i, T, P)` gives state i of `count`; the states are computed through
// QuanelMixtureArray (one composition) a chunk at a time.  Writes the header
// and one row per state.
void WriteMixtureTable(std::uint64_t count, const std::function<void(std::uint64_t, double&, double&)>& point,
                       const double* x, std::int32_t branch, bool properties, std::ostream& out);

}  // namespace quanel::cli
