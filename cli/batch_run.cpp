// SPDX-License-Identifier: MIT
#include "cli/batch_run.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/batch_parser.h"
#include "cli/density_table.h"
#include "cli/mixture_batch.h"
#include "cli/property_columns.h"
#include "cli/thermo_columns.h"

namespace quanel::cli {
namespace {

enum class LineRead { kLine, kEnd, kTooLong };

// The next line without its line feed, like std::getline, but never more than
// kMaxBatchLineBytes bytes of it: at the next byte, kTooLong, and the stream
// is left there.  A failing stream buffer sets badbit.
LineRead ReadLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    if (!buffer || !in.good()) return LineRead::kEnd;
    try {
        for (bool any = false;; any = true) {
            const int c = buffer->sbumpc();
            if (c == std::char_traits<char>::eof()) {
                in.setstate(std::ios::eofbit);
                return any ? LineRead::kLine : LineRead::kEnd;
            }
            if (c == '\n') return LineRead::kLine;
            if (line.size() == kMaxBatchLineBytes) return LineRead::kTooLong;
            line.push_back(static_cast<char>(c));
        }
    } catch (...) {
        in.setstate(std::ios::badbit);
        return LineRead::kEnd;
    }
}

std::string TooLong(std::uint64_t lineNumber) {
    return "quanel-density: line " + std::to_string(lineNumber) + ": longer than " +
           std::to_string(kMaxBatchLineBytes) + " bytes, the limit of a batch line; the batch stops here\n";
}

}  // namespace

int RunBatch(std::istream& in, std::ostream& out, std::ostream& notes, bool keepGoing,
             const PropertyRequest& request) {
    // The lines up to the one that settles the dialect are held back (a ';'
    // file of whole numbers to its end); the header and the rows follow once
    // it is known.
    std::vector<std::string> held;
    DialectDetector detector;
    bool known = false;
    CsvDialect dialect;
    BatchParser parser;
    BatchRow row{};
    std::string message;
    std::uint64_t lines = 0, rows = 0, badRows = 0;
    bool stopped = false, tooLong = false;
    // A header with composition columns (x_co2, ...) makes a batch of
    // mixture states.
    std::optional<MixtureBatch> mixture;

    // One line: false when the batch stops there.
    auto take = [&](const std::string& line) {
        if (mixture) {
            const MixtureBatch::Result result = mixture->Take(line, out, message);
            if (result == MixtureBatch::Result::kSkipped) return true;
            ++rows;
            if (result == MixtureBatch::Result::kRow) return true;
            ++badRows;
            notes << "quanel-density: " << message << '\n';
            // A faulty header stops the batch, --keep-going or not.
            if (!keepGoing || !mixture->HeaderValid()) return false;
            out << mixture->InvalidRow(message);
            return true;
        }
        const LineKind kind = parser.Parse(line, row, message);
        if (kind == LineKind::kHeader || kind == LineKind::kBlank) return true;
        ++rows;
        if (kind == LineKind::kRow) {
            const QuanelState state =
                StateOnBranch(row.temperature, row.pressure, row.fluidCode, row.variantFlag, request.branch);
            out << StateRow(row.fields, state, request, row.temperature, row.pressure, row.fluidCode,
                            row.variantFlag, dialect);
            return true;
        }
        ++badRows;
        notes << "quanel-density: " << message << '\n';
        if (!keepGoing) return false;
        out << InvalidStateRow(row.fields, request, message, dialect);
        return true;
    };
    // Once the dialect is known (or the input ended): the header, then the
    // lines held back.  False when the batch stops at one of them.
    auto settle = [&] {
        known = true;
        dialect = detector.Dialect();
        parser = BatchParser(dialect);
        for (const std::string& line : held) {
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            if (IsMixtureHeader(line, dialect)) mixture.emplace(dialect, request.branch, request.properties);
            break;
        }
        if (mixture && (request.thermo || request.inputUncertainty)) {
            notes << "quanel-density: a batch of mixture states takes --properties and --branch, not --thermo, "
                     "--mass-basis, --u-temperature or --u-pressure\n";
            return false;
        }
        if (!mixture) out << StateTableHeader(request, dialect) << '\n';
        for (const std::string& line : held) {
            if (!take(line)) return false;
        }
        held.clear();
        return true;
    };

    for (std::string line; !stopped;) {
        const LineRead read = ReadLine(in, line);
        if (read == LineRead::kEnd) break;
        if (read == LineRead::kTooLong) {
            tooLong = true;
            break;
        }
        ++lines;
        if (known) {
            stopped = !take(line);
            continue;
        }
        const bool decided = detector.Feed(line);
        held.push_back(std::move(line));
        if (decided) stopped = !settle();
    }
    if (!known) stopped = !settle();
    out.flush();
    if (stopped) return 2;
    if (tooLong) {
        notes << TooLong(lines + 1);
        return 2;
    }
    if (in.bad()) {
        notes << "quanel-density: the input could not be read to its end\n";
        return 2;
    }
    if (rows == 0) {
        notes << "quanel-density: the input has no data rows ("
              << (lines > 0 ? "a header alone or blank lines" : "it is empty")
              << "; columns are temperature,pressure,fluid,variant separated by ',' or ';')\n";
        return 2;
    }
    return badRows == 0 ? 0 : 2;
}

}  // namespace quanel::cli
