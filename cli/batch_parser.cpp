// SPDX-License-Identifier: MIT
#include "cli/batch_parser.h"

#include <cstddef>

#include "cli/fluid_names.h"
#include "cli/number_text.h"
#include "cli/units.h"

namespace quanel::cli {
namespace {

// Turns the lines of a CSV batch into states to compute. DialectDetector is fed the first lines
// until it has settled the separator and the decimal mark; BatchParser then needs that dialect
// before it parses the same lines from the first one on. Both cut a line with Split and look at
// its first two fields as numbers, the parser with units as well. The parser's line counter and
// the units a header sets carry over from line to line, so lines must come in file order.
constexpr std::size_t kColumns = 4;
constexpr const char* kColumnNames[kColumns] = {"temperature", "pressure", "fluid", "variant"};
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Indexed by column: loops over f < 2 rely on temperature being field 0 and pressure field 1.
constexpr Quantity kQuantities[2] = {Quantity::kTemperature, Quantity::kPressure};

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// One line cut into fields at `separator`.  A field may be quoted as
// spreadsheets write it: "co2", a doubled "" for a quote inside, the separator
// inside the quotes; blanks around the quotes are dropped, blanks inside kept.
// The first kColumns fields' contents go to `values` (the others are
// counted only).  A quote that is not closed on the line, or text after the
// closing quote, is `bad` (the field's index) with `why`.
struct SplitLine {
    std::size_t count = 0;
    std::size_t bad = kColumns;  // kColumns: no quoting fault
    const char* why = "";
};

// Walks the line once, one field per turn of the loop. The values are cleared first because
// callers reuse them, so columns the line lacks come out empty rather than left over from the line
// before. Even an empty line counts as one field.
SplitLine Split(std::string_view line, char separator, std::string (&values)[kColumns]) {
    for (std::string& value : values) value.clear();
    SplitLine split;
    std::size_t at = 0;
    while (true) {
        // Null from the fifth field on: such fields are still scanned, so that separators inside
        // their quotes are not counted, but their text is dropped.
        std::string* const value = split.count < kColumns ? &values[split.count] : nullptr;
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        if (at < line.size() && line[at] == '"') {
            bool closed = false;
            for (++at; at < line.size(); ++at) {
                if (line[at] != '"') {
                    if (value) value->push_back(line[at]);
                } else if (at + 1 < line.size() && line[at + 1] == '"') {
                    if (value) value->push_back('"');
                    // Steps over the second quote of a pair, which would otherwise be taken as the
                    // closing one: "a ""b""" yields a "b".
                    ++at;
                } else {
                    closed = true;
                    ++at;
                    break;
                }
            }
            while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
            // Keeps the first fault only, and only within the named columns, since Parse uses the
            // index to look up kColumnNames.
            if (split.bad == kColumns && split.count < kColumns) {
                if (!closed) {
                    split.bad = split.count, split.why = "a quote that is not closed on its line";
                } else if (at < line.size() && line[at] != separator) {
                    split.bad = split.count, split.why = "text after the closing quote";
                }
            }
            // After an unclosed quote `at` is at the line's end, so the search fails and the field
            // is the last one.
            const std::size_t next = line.find(separator, at);
            ++split.count;
            if (next == std::string_view::npos) return split;
            at = next + 1;
            continue;
        }
        const std::size_t next = line.find(separator, at);
        if (value) *value = std::string(Trim(line.substr(at, next == std::string_view::npos ? next : next - at)));
        ++split.count;
        if (next == std::string_view::npos) return split;
        // A separator at the very end leaves `at` equal to the line's size, and the next turn adds
        // an empty field: "300,5000,co2," has 4 fields, the last one empty.
        at = next + 1;
    }
}

// The separators of a line outside its quotes.
void CountSeparators(std::string_view line, std::size_t& semicolons, std::size_t& commas) {
    bool quoted = false;
    for (char c : line) {
        // A doubled quote flips the flag twice, so it leaves the state as it was.
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        semicolons += c == ';';
        commas += c == ',';
    }
}

// The byte-order mark has to go before splitting, or it would stick to the first field and keep a
// temperature there from reading as a number.
std::string_view WithoutLineEnd(std::string_view line, bool first) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (first && line.substr(0, kByteOrderMark.size()) == kByteOrderMark) line.remove_prefix(kByteOrderMark.size());
    return line;
}

std::string FieldStart(std::uint64_t line, std::size_t field) {
    return "line " + std::to_string(line) + ", field " + std::to_string(field + 1) + " (" + kColumnNames[field] +
           "): ";
}

std::string FieldError(std::uint64_t line, std::size_t field, std::string_view text, const std::string& why) {
    std::string message = FieldStart(line, field);
    if (text.empty()) return message + "empty, expected " + why;
    return message + "'" + Printable(text) + "' is not " + why;
}

}  // namespace

// Works in two stages that one line can pass through together: the separator first, then, for ';'
// only, the decimal mark. With ',' the mark can only be a point, so the answer is final at once.
bool DialectDetector::Feed(std::string_view line) {
    line = WithoutLineEnd(line, ++lines_ == 1);
    if (!separatorKnown_) {
        // A first line without either separator (a header of one column)
        // does not decide; the next line that is not blank does, with or
        // without one.
        std::size_t semicolons = 0, commas = 0;
        CountSeparators(line, semicolons, commas);
        if (semicolons == 0 && commas == 0 && (Trim(line).empty() || !oneColumnHeader_)) {
            if (!Trim(line).empty()) oneColumnHeader_ = true;
            return false;
        }
        separatorKnown_ = true;
        // A tie goes to ','. "250,5;3000,2;co2;0" holds 3 semicolons and 2 commas, so it is read
        // as ';'.
        if (semicolons <= commas) return true;
        // The decimal comma is provisional: it stands if the input ends before a number with a
        // mark turns up.
        dialect_ = {';', ','};
    }
    std::string values[kColumns];
    Split(line, ';', values);
    // In "300;101.5;co2;0" the temperature has no mark and decides nothing; the pressure reads
    // with a point and sets '.'. Header words and whole numbers return false, which asks for
    // another line.
    for (std::size_t f = 0; f < 2; ++f) {
        double value = 0.0;
        if (values[f].find(',') != std::string::npos && ParseFiniteNumber(values[f], ',', value)) return true;
        if (values[f].find('.') != std::string::npos && ParseFiniteNumber(values[f], '.', value)) {
            dialect_.decimalMark = '.';
            return true;
        }
    }
    return false;
}

// Stores the units that later lines fall back on where a field has none of its own. A name without
// '_' keeps the default K or kPa.
bool BatchParser::HeaderUnits(std::size_t count, const std::string_view (&fields)[4], std::string& message) {
    // "temperature_C", "T_K", "pressure_bar": the unit after the last '_'.
    for (std::size_t f = 0; f < 2 && f < count; ++f) {
        const std::size_t cut = fields[f].rfind('_');
        if (cut == std::string_view::npos) continue;
        const std::string_view name = fields[f].substr(0, cut), suffix = fields[f].substr(cut + 1);
        const Unit* unit = FindUnit(suffix);
        if (unit != nullptr && unit->quantity == kQuantities[f]) {
            units_[f] = unit;
            continue;
        }
        // A column named for its quantity with a suffix that is no unit of it.
        const bool named = f == 0 ? name == "temperature" || name == "T" : name == "pressure" || name == "P";
        // A unit found here belongs to the other quantity, so it is refused under whatever name
        // the column has. An unknown suffix is refused only after a known name; after another name
        // it is taken as part of the name.
        if (named || unit != nullptr) {
            message = FieldStart(lineNumber_, f) + "the header names the unit '" + Printable(suffix) + "' (" +
                      kColumnNames[f] + " takes " + UnitChoices(kQuantities[f]) + ")";
            return false;
        }
    }
    return true;
}

// Checks run from the line's shape to its contents, and the first fault found is the one reported.
// The numeric members of `row` are set only for kRow; on the other results they keep their earlier
// values. Blank lines are counted too, so the numbers in messages match the file.
LineKind BatchParser::Parse(std::string_view line, BatchRow& row, std::string& message) {
    ++lineNumber_;
    line = WithoutLineEnd(line, lineNumber_ == 1);
    if (Trim(line).empty()) return LineKind::kBlank;

    const SplitLine split = Split(line, dialect_.separator, row.values);
    const std::size_t count = split.count;
    std::string_view (&fields)[kColumns] = row.fields;
    // The views are taken anew for each line because Split has just rewritten the strings they
    // point into.
    for (std::size_t f = 0; f < kColumns; ++f) fields[f] = row.values[f];
    const char mark = dialect_.decimalMark;
    double values[2] = {0.0, 0.0};
    std::string units[2];
    // Starting as kNotNumber lets a first line with a single column still pass as a header.
    QuantityReading readings[2] = {QuantityReading::kNotNumber, QuantityReading::kNotNumber};
    for (std::size_t f = 0; f < 2 && f < count; ++f) {
        readings[f] = ReadQuantity(fields[f], kQuantities[f], *units_[f], mark, false, values[f], units[f]);
    }
    // Tested before the quoting and the field count, so a header may have other than four columns.
    // One field that reads as a number, even a refused one, makes the line a row.
    if (lineNumber_ == 1 && readings[0] == QuantityReading::kNotNumber &&
        readings[1] == QuantityReading::kNotNumber) {
        return HeaderUnits(count, fields, message) ? LineKind::kHeader : LineKind::kError;
    }

    if (split.bad < kColumns) {
        message = "line " + std::to_string(lineNumber_) + ", field " + std::to_string(split.bad + 1) + " (" +
                  kColumnNames[split.bad] + "): " + split.why;
        return LineKind::kError;
    }
    const std::string numberWith = mark == '.' ? "" : " with a decimal comma";
    // From here on all four fields are known to exist.
    if (count != kColumns) {
        const char s = dialect_.separator;
        message = "line " + std::to_string(lineNumber_) + ": expected 4 fields (temperature" + s + "pressure" + s +
                  "fluid" + s + "variant), found " + std::to_string(count);
        return LineKind::kError;
    }
    for (std::size_t f = 0; f < 2; ++f) {
        if (readings[f] == QuantityReading::kOk) continue;
        if (readings[f] == QuantityReading::kNotNumber) {
            message = FieldError(lineNumber_, f, fields[f],
                                 std::string("a finite number in ") + units_[f]->name + numberWith);
        } else {
            message = FieldStart(lineNumber_, f) + QuantityError(fields[f], kQuantities[f], readings[f], units[f]);
        }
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
    // A field with a unit, or under a header that names one, is echoed as its
    // value in K or kPa, the unit of its output column.
    for (std::size_t f = 0; f < 2; ++f) {
        // A plain number under the default units is echoed as typed, so "300.0" keeps its zero;
        // "350 bar" is echoed as its value in kPa, 35000.
        if (units[f].empty() && units_[f] == &DefaultUnit(kQuantities[f])) continue;
        row.values[f] = WithDecimalMark(ShortestText(values[f]), mark);
        // The assignment may move or resize the string, so the old view must not be used again.
        fields[f] = row.values[f];
    }
    row.temperature = values[0];
    row.pressure = values[1];
    row.fluidCode = code;
    row.variantFlag = fields[3] == "1" ? 1u : 0u;
    return LineKind::kRow;
}

}  // namespace quanel::cli
