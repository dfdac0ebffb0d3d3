// SPDX-License-Identifier: MIT
#include "cli/density_table.h"

#include <cmath>

#include "cli/number_text.h"

namespace quanel::cli {
namespace {

// Builds the CSV text of state tables. A row is made in two steps, the eight columns up to
// in_range and then the note, so that a caller can put property columns in between; TableRow and
// InvalidRow join the two directly, and the header is divided at the same place. Row functions
// render a QuanelState such as ComputeState fills, and the dialect passed along sets the separator
// and the decimal mark.
constexpr std::string_view kColumns[] = {"temperature_K", "pressure_kPa", "fluid",  "variant", "density_mol_per_L",
                                         "status",        "phase",        "in_range", "note"};
// Both the index of the note in kColumns and the number of columns before it, which sizes the row
// arrays below.
constexpr std::size_t kNoteColumn = 8;

// Joins the fields as they are: a field that may need quoting must have been through CsvField
// already.
std::string Row(const std::string (&fields)[kNoteColumn], char separator) {
    std::string row;
    row.reserve(128);
    for (std::size_t i = 0; i < kNoteColumn; ++i) {
        if (i != 0) row += separator;
        row += fields[i];
    }
    row += '\n';
    return row;
}

}  // namespace

// With ';' the text a;"b" becomes "a;""b""", while 250,5 stays bare; with ',' it is quoted. Blanks
// at either end force quotes because a reader such as the batch parser trims them from a bare
// field.
std::string CsvField(std::string_view text, char separator) {
    const bool quote = text.find_first_of(std::string{separator, '"', '\r', '\n'}) != std::string_view::npos ||
                       (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' ||
                                          text.back() == '\t'));
    if (!quote) return std::string(text);
    std::string field = "\"";
    for (char c : text) {
        if (c == '"') field += '"';
        field += c;
    }
    return field + '"';
}

std::string StateColumnsHeader(CsvDialect dialect) {
    std::string header;
    for (std::size_t i = 0; i < kNoteColumn; ++i) {
        if (i != 0) header += dialect.separator;
        header += kColumns[i];
    }
    return header;
}

std::string TableHeader(CsvDialect dialect) { return StateColumnsHeader(dialect) + NoteHeader(dialect); }

// The std::string is needed for the joining, as a char and a string_view have no +.
std::string NoteHeader(CsvDialect dialect) { return dialect.separator + std::string(kColumns[kNoteColumn]); }

// `row` must not be empty, since its last character is removed unseen. An empty note still adds
// its separator, so the number of columns stays the same.
std::string WithNote(std::string row, std::string_view note, char separator) {
    row.pop_back();
    row += separator;
    row += CsvField(note, separator);
    row += '\n';
    return row;
}

QuanelState ComputeState(double temperature, double pressure, std::uint32_t fluidCode, std::uint32_t variantFlag) {
    QuanelState state{};
    QuanelLiquidState(temperature, pressure, fluidCode, variantFlag, &state);
    return state;
}

// A limit that is not finite gives an empty note even when the status reports a missing root.
std::string NoteField(const QuanelState& state, double pressure, char decimalMark) {
    if (state.status == QUANEL_STATUS_NO_LIQUID_ROOT && std::isfinite(state.spinodalPressure)) {
        return "liquid branch ends at " +
               WithDecimalMark(PressureLimitText(state.spinodalPressure, pressure), decimalMark) + " kPa";
    }
    if (state.status == QUANEL_STATUS_NO_VAPOUR_ROOT && std::isfinite(state.spinodalPressure)) {
        return "vapour branch ends at " +
               WithDecimalMark(PressureLimitText(state.spinodalPressure, pressure), decimalMark) + " kPa";
    }
    return std::string();
}

// The density is written only for an OK status; otherwise its field is empty, so no number can be
// mistaken for a result.
std::string StateFields(const std::string_view (&fields)[4], const QuanelState& state, CsvDialect dialect) {
    const bool density = state.status == QUANEL_STATUS_OK;
    const char s = dialect.separator;
    // The order must follow kColumns, which supplies the header.
    const std::string row[kNoteColumn] = {
        CsvField(fields[0], s),
        CsvField(fields[1], s),
        CsvField(fields[2], s),
        CsvField(fields[3], s),
        density ? WithDecimalMark(DensityText(state.density), dialect.decimalMark) : std::string(),
        QuanelStatusText(state.status),
        QuanelPhaseText(state.phase),
        state.inRange ? "true" : "false",
    };
    return Row(row, s);
}

std::string TableRow(const std::string_view (&fields)[4], const QuanelState& state, CsvDialect dialect,
                     double pressure) {
    return WithNote(StateFields(fields, state, dialect), NoteField(state, pressure, dialect.decimalMark),
                    dialect.separator);
}

// Printable runs before CsvField, so that quoting is decided on the text actually written.
std::string InvalidFields(const std::string_view (&fields)[4], CsvDialect dialect) {
    const char s = dialect.separator;
    const std::string row[kNoteColumn] = {
        CsvField(Printable(fields[0]), s),
        CsvField(Printable(fields[1]), s),
        CsvField(Printable(fields[2]), s),
        CsvField(Printable(fields[3]), s),
        std::string(),
        QuanelStatusText(QUANEL_STATUS_INVALID_INPUT),
        std::string(),
        "false",
    };
    return Row(row, s);
}

// `why` often needs the quoting WithNote gives it: the parser's message on a wrong field count
// contains the separator itself.
std::string InvalidRow(const std::string_view (&fields)[4], CsvDialect dialect, std::string_view why) {
    return WithNote(InvalidFields(fields, dialect), why, dialect.separator);
}

}  // namespace quanel::cli
