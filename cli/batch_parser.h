// SPDX-License-Identifier: MIT
// The rows of `quanel-density --batch`: CSV lines with the columns
// temperature (K), pressure (kPa), fluid (code or name), variant (0 or 1).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cli/density_table.h"
#include "cli/units.h"

namespace quanel::cli {

struct BatchRow {
    double temperature;      // K
    double pressure;         // kPa
    std::uint32_t fluidCode;  // 0 to 5
    std::uint32_t variantFlag;  // 0 reference equation, 1 GERG-2004
    // The first four fields as written, without surrounding blanks and
    // quotes (empty where the line has fewer), for echoing; filled for kError
    // as well.  `fields` views `values`.
    std::string values[4];
    std::string_view fields[4];
};

enum class LineKind {
    kRow,     // a row to compute
    kHeader,  // the first line, not numeric: skipped
    kBlank,   // nothing but blanks: skipped
    kError,   // malformed: the message says where and why
};

// Finds the dialect of a batch from its first lines: ';'-separated when the
// first line that is not blank holds more ';' than ',' outside quotes, else
// ','; where that line holds neither (a header of one column), the next line
// that is not blank decides.  A ';' file's decimal
// mark is that of the first temperature or pressure field that reads as a
// number with a decimal point or a decimal comma; a decimal comma where no
// line has one.
class DialectDetector {
public:
    // Takes the next line (without its line feed); true once the dialect is
    // known, after which no more lines are needed.
    bool Feed(std::string_view line);
    // The dialect, final once Feed returned true or the input ended.
    CsvDialect Dialect() const { return dialect_; }

private:
    CsvDialect dialect_;
    std::uint64_t lines_ = 0;
    bool separatorKnown_ = false;
    bool oneColumnHeader_ = false;  // the first line that is not blank has no separator
};

// Reads the lines of one batch in order.  A line is split at the dialect's
// separator; a field may be quoted ("co2", "a ""b""", "250,5" in the ';'
// dialect), but a quoted field does not run over a line end; blanks
// (spaces, tabs) around a field, one carriage return at the end of the line
// and a UTF-8 byte-order mark at the start of the first line are ignored, and a line of nothing but blanks is skipped.  Numbers use the
// dialect's decimal mark.  The first line is a header when neither its
// temperature nor its pressure field is a number; any later line must be a
// row.  A temperature or pressure may carry its unit ("20C", "350 bar"),
// and a header may name a column's unit ("temperature_C", "pressure_bar");
// such a field is echoed as its value in K or kPa.
class BatchParser {
public:
    explicit BatchParser(CsvDialect dialect = {}) : dialect_(dialect) {}

    // `line` without its line feed.  For kRow, `row` is filled; for kError,
    // `row.fields` and `message`, which reads "line N, field K (name): ..." or
    // "line N: ...".
    LineKind Parse(std::string_view line, BatchRow& row, std::string& message);

    // The number of the line parsed last, from 1.
    std::uint64_t LineNumber() const { return lineNumber_; }

private:
    // Reads the units a header names ("temperature_C", "pressure_bar");
    // false with the message where it names one that its column cannot take.
    bool HeaderUnits(std::size_t count, const std::string_view (&fields)[4], std::string& message);

    CsvDialect dialect_;
    std::uint64_t lineNumber_ = 0;
    // The units of the temperature and pressure fields without one of their
    // own: K and kPa, or those the header names.
    const Unit* units_[2] = {&DefaultUnit(Quantity::kTemperature), &DefaultUnit(Quantity::kPressure)};
};

}  // namespace quanel::cli
