// SPDX-License-Identifier: MIT
#include "cli/batch_parser.h"

#include <cstddef>

#include "cli/fluid_names.h"
#include "cli/number_text.h"

namespace quanel::cli {
namespace {

// Turns the lines of a batch into rows in two passes over the opening lines. A DialectDetector is
// fed from the first line until the separator and decimal mark are settled, and the CsvDialect it
// ends with is given to a BatchParser. The parser must then see the same lines again from the
// first, because both classes count lines themselves to find the byte-order mark, and the parser
// also to find the header. Rows hold views into the caller's line, so their fields last only as
// long as that text does.
constexpr std::size_t kColumns = 4;
constexpr const char* kColumnNames[kColumns] = {"temperature", "pressure", "fluid", "variant"};
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Splits at `separator`, keeps the first kColumns fields (the others empty)
// and returns the number of fields on the line.
std::size_t Split(std::string_view line, char separator, std::string_view (&fields)[kColumns]) {
    // The caller reuses one row for many lines, so fields left by the previous line must not show
    // through on a shorter one.
    for (std::string_view& field : fields) field = {};
    std::size_t count = 0;
    while (true) {
        const std::size_t at = line.find(separator);
        // Counting goes on past the stored fields so that surplus ones are noticed:
        // "250,1000,co2,0," gives 5, the last one empty.
        if (count < kColumns) fields[count] = Trim(line.substr(0, at));
        ++count;
        if (at == std::string_view::npos) return count;
        line.remove_prefix(at + 1);
    }
}

std::string_view WithoutLineEnd(std::string_view line, bool first) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (first && line.substr(0, kByteOrderMark.size()) == kByteOrderMark) line.remove_prefix(kByteOrderMark.size());
    return line;
}

std::string FieldError(std::uint64_t line, std::size_t field, std::string_view text, const std::string& why) {
    std::string message = "line " + std::to_string(line) + ", field " + std::to_string(field + 1) + " (" +
                          kColumnNames[field] + "): ";
    if (text.empty()) return message + "empty, expected " + why;
    return message + "'" + Printable(text) + "' is not " + why;
}

}  // namespace

bool DialectDetector::Feed(std::string_view line) {
    line = WithoutLineEnd(line, ++lines_ == 1);
    if (!separatorKnown_) {
        if (Trim(line).empty()) return false;
        separatorKnown_ = true;
        std::size_t semicolons = 0, commas = 0;
        for (char c : line) {
            semicolons += c == ';';
            commas += c == ',';
        }
        // A tie, or a line with neither character, keeps the default ',' and '.', and nothing
        // further needs detecting.
        if (semicolons <= commas) return true;
        // The decimal comma is provisional. The same line goes on to the field check below, which
        // may change it to a point.
        dialect_ = {';', ','};
    }
    std::string_view fields[kColumns];
    Split(line, ';', fields);
    for (std::size_t f = 0; f < 2; ++f) {
        double value = 0.0;
        // The mark itself must occur in the field: "250" reads under either mark and so decides
        // nothing, while "250,5" confirms the comma already set.
        if (fields[f].find(',') != std::string_view::npos && ParseFiniteNumber(fields[f], ',', value)) return true;
        if (fields[f].find('.') != std::string_view::npos && ParseFiniteNumber(fields[f], '.', value)) {
            dialect_.decimalMark = '.';
            return true;
        }
    }
    return false;
}

LineKind BatchParser::Parse(std::string_view line, BatchRow& row, std::string& message) {
    ++lineNumber_;
    line = WithoutLineEnd(line, lineNumber_ == 1);
    if (Trim(line).empty()) return LineKind::kBlank;

    // The views go straight into the caller's row before any check, so a rejected line can still
    // be echoed.
    std::string_view (&fields)[kColumns] = row.fields;
    const std::size_t count = Split(line, dialect_.separator, fields);
    const char mark = dialect_.decimalMark;
    double temperature = 0.0;
    double pressure = 0.0;
    const bool temperatureOk = ParseFiniteNumber(fields[0], mark, temperature);
    const bool pressureOk = count >= 2 && ParseFiniteNumber(fields[1], mark, pressure);
    if (lineNumber_ == 1 && !temperatureOk && !pressureOk) return LineKind::kHeader;

    const std::string numberWith = mark == '.' ? "" : " with a decimal comma";
    // Checked before the single fields: "250,5,1000,co2,0" split at ',' has 5 fields, and naming
    // one of them as wrong would mislead.
    if (count != kColumns) {
        const char s = dialect_.separator;
        message = "line " + std::to_string(lineNumber_) + ": expected 4 fields (temperature" + s + "pressure" + s +
                  "fluid" + s + "variant), found " + std::to_string(count);
        return LineKind::kError;
    }
    if (!temperatureOk) {
        message = FieldError(lineNumber_, 0, fields[0], "a finite number in K" + numberWith);
        return LineKind::kError;
    }
    if (!pressureOk) {
        message = FieldError(lineNumber_, 1, fields[1], "a finite number in kPa" + numberWith);
        return LineKind::kError;
    }
    std::uint32_t code = 0;
    if (!ParseFluid(fields[2], code)) {
        message = FieldError(lineNumber_, 2, fields[2], "a fluid (" + FluidChoices() + ")");
        return LineKind::kError;
    }
    if (fields[3] != "0" && fields[3] != "1") {
        message = FieldError(lineNumber_, 3, fields[3], "a variant (0 reference, 1 GERG-2004)");
        return LineKind::kError;
    }
    // The numbers are stored only once every check has passed; after an error they still hold
    // those of an earlier row.
    row.temperature = temperature;
    row.pressure = pressure;
    row.fluidCode = code;
    row.variantFlag = fields[3] == "1" ? 1u : 0u;
    return LineKind::kRow;
}

}  // namespace quanel::cli
