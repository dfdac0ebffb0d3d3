// The rows of `quanel-density --batch`: CSV lines with the columns
// temperature (K), pressure (kPa), fluid (code or name), variant (0 or 1).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quanel::cli {

struct BatchRow {
    double temperature;      // K
    double pressure;         // kPa
    std::uint32_t fluidCode;  // 0 to 5
    std::uint32_t variantFlag;  // 0 reference equation, 1 GERG-2004
    // The four fields as written (without surrounding blanks), for echoing.
    std::string_view fields[4];
};

enum class LineKind {
    kRow,     // a row to compute
    kHeader,  // the first line, not numeric: skipped
    kBlank,   // nothing but blanks: skipped
    kError,   // malformed: the message says where and why
};

// Reads the lines of one batch in order.  A line is split at commas; blanks
// (spaces, tabs) around a field and one carriage return at the end of the
// line are ignored, and a line of nothing but blanks is skipped.  The first line is a header when neither its temperature
// nor its pressure field is a number; any later line must be a row.
class BatchParser {
public:
    // `line` without its line feed.  For kRow, `row` is filled and its fields
    // point into `line`; for kError, `message` reads
    // "line N, field K (name): ..." or "line N: ...".
    LineKind Parse(std::string_view line, BatchRow& row, std::string& message);

    // The number of the line parsed last, from 1.
    std::uint64_t LineNumber() const { return lineNumber_; }

private:
    std::uint64_t lineNumber_ = 0;
};

}  // namespace quanel::cli
