// SPDX-License-Identifier: MIT
// The tool's CSV output of states: one row per state with the density, the
// status, the phase and whether the state lies in the equation's range.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "quanel_ext.h"

namespace quanel::cli {

// How a CSV file writes its fields and numbers: ',' with a decimal point, or
// ';' with a decimal point or a decimal comma.
struct CsvDialect {
    char separator = ',';
    char decimalMark = '.';
};

// `text` as one CSV field: as it is, or quoted ("...", a quote inside
// doubled) where it holds the separator, a quote or a line end, or starts
// or ends with a blank.
std::string CsvField(std::string_view text, char separator);

// The header line (without '\n') of a table of states without property
// columns:
//   temperature_K,pressure_kPa,fluid,variant,density_mol_per_L,status,phase,in_range,note
std::string TableHeader(CsvDialect dialect);

// Its columns up to in_range, after which come the property columns, if
// any, and the note (NoteHeader).
std::string StateColumnsHeader(CsvDialect dialect);

// The last column of every table of states, with its leading separator:
// ",note".
std::string NoteHeader(CsvDialect dialect);

// `row` (ending in '\n') with `note` as its last field.
std::string WithNote(std::string row, std::string_view note, char separator);

// The state as QuanelLiquidState gives it; its density has the bits of the
// classic function.
QuanelState ComputeState(double temperature, double pressure, std::uint32_t fluidCode, std::uint32_t variantFlag);

// The note field of a state: for "no liquid root" where the liquid branch
// ends, "liquid branch ends at 3374.2 kPa" (with the dialect's decimal mark,
// and with the digits that set it apart from `pressure`, the state's); for
// "no vapour root", "vapour branch ends at 2879.8 kPa"; empty otherwise.
std::string NoteField(const QuanelState& state, double pressure, char decimalMark);

// The fields of a row up to in_range, ending in '\n' (TableRow without its
// note), and those of an invalid row (InvalidRow without its note): the
// property columns go after them, then the note.
std::string StateFields(const std::string_view (&fields)[4], const QuanelState& state, CsvDialect dialect);
std::string InvalidFields(const std::string_view (&fields)[4], CsvDialect dialect);

// One CSV row, ending in '\n': the four given fields (quoted where they
// need it), the density with 17 significant digits (empty where there is
// none), the status word, the phase word (empty where there is none),
// "true" or "false", and the note field.  `pressure` is the state's, in kPa.
std::string TableRow(const std::string_view (&fields)[4], const QuanelState& state, CsvDialect dialect,
                     double pressure = std::numeric_limits<double>::quiet_NaN());

// The row of an input line that is not a valid state: its fields made
// printable, no density, status "invalid input", no phase, not in range, and
// `why` as its note.
std::string InvalidRow(const std::string_view (&fields)[4], CsvDialect dialect, std::string_view why = {});

}  // namespace quanel::cli
