#include "cli/batch_parser.h"

#include <cstddef>

#include "cli/fluid_names.h"
#include "cli/number_text.h"

namespace quanel::cli {
namespace {

constexpr std::size_t kColumns = 4;
constexpr const char* kColumnNames[kColumns] = {"temperature", "pressure", "fluid", "variant"};

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Splits at commas, keeps the first kColumns fields and returns the number
// of fields on the line.
std::size_t Split(std::string_view line, std::string_view (&fields)[kColumns]) {
    std::size_t count = 0;
    while (true) {
        const std::size_t comma = line.find(',');
        if (count < kColumns) fields[count] = Trim(line.substr(0, comma));
        ++count;
        if (comma == std::string_view::npos) return count;
        line.remove_prefix(comma + 1);
    }
}

std::string FieldError(std::uint64_t line, std::size_t field, std::string_view text, const char* why) {
    std::string message = "line " + std::to_string(line) + ", field " + std::to_string(field + 1) + " (" +
                          kColumnNames[field] + "): ";
    if (text.empty()) return message + "empty, expected " + why;
    return message + "'" + Printable(text) + "' is not " + why;
}

}  // namespace

LineKind BatchParser::Parse(std::string_view line, BatchRow& row, std::string& message) {
    ++lineNumber_;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    if (Trim(line).empty()) return LineKind::kBlank;

    std::string_view fields[kColumns];
    const std::size_t count = Split(line, fields);
    double temperature = 0.0;
    double pressure = 0.0;
    const bool temperatureOk = count >= 1 && ParseFiniteNumber(fields[0], temperature);
    const bool pressureOk = count >= 2 && ParseFiniteNumber(fields[1], pressure);
    if (lineNumber_ == 1 && !temperatureOk && !pressureOk) return LineKind::kHeader;

    if (count != kColumns) {
        message = "line " + std::to_string(lineNumber_) +
                  ": expected 4 fields (temperature,pressure,fluid,variant), found " + std::to_string(count);
        return LineKind::kError;
    }
    if (!temperatureOk) {
        message = FieldError(lineNumber_, 0, fields[0], "a finite number in K");
        return LineKind::kError;
    }
    if (!pressureOk) {
        message = FieldError(lineNumber_, 1, fields[1], "a finite number in kPa");
        return LineKind::kError;
    }
    std::uint32_t code = 0;
    if (!ParseFluid(fields[2], code)) {
        message = FieldError(lineNumber_, 2, fields[2], "a fluid (0-5, co2, n2, h2, o2, ar or n2o)");
        return LineKind::kError;
    }
    if (fields[3] != "0" && fields[3] != "1") {
        message = FieldError(lineNumber_, 3, fields[3], "a variant (0 reference, 1 GERG-2004)");
        return LineKind::kError;
    }
    row.temperature = temperature;
    row.pressure = pressure;
    row.fluidCode = code;
    row.variantFlag = fields[3] == "1" ? 1u : 0u;
    for (std::size_t i = 0; i < kColumns; ++i) row.fields[i] = fields[i];
    return LineKind::kRow;
}

}  // namespace quanel::cli
