// SPDX-License-Identifier: MIT
#include "cli/batch_run.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "cli/batch_parser.h"
#include "cli/density_table.h"
#include "cli/property_columns.h"

namespace quanel::cli {

int RunBatch(std::istream& in, std::ostream& out, std::ostream& notes, bool keepGoing,
             const PropertyRequest& request) {
    // The lines up to the one that settles the dialect are held back; a ';'
    // file of whole numbers is held to its end.
    std::vector<std::string> held;
    DialectDetector detector;
    bool anyInput = false;
    for (std::string line; std::getline(in, line);) {
        anyInput = true;
        const bool known = detector.Feed(line);
        held.push_back(std::move(line));
        if (known) break;
    }
    const CsvDialect dialect = detector.Dialect();
    out << TableHeader(dialect) << PropertyHeader(request, dialect) << '\n';

    BatchParser parser(dialect);
    BatchRow row{};
    std::string message;
    std::uint64_t rows = 0, badRows = 0;
    // One line: false when the batch stops there.
    auto take = [&](const std::string& line) {
        const LineKind kind = parser.Parse(line, row, message);
        if (kind == LineKind::kHeader || kind == LineKind::kBlank) return true;
        ++rows;
        if (kind == LineKind::kRow) {
            out << WithPropertyFields(
                TableRow(row.fields, ComputeState(row.temperature, row.pressure, row.fluidCode, row.variantFlag),
                         dialect),
                request, row.temperature, row.pressure, row.fluidCode, row.variantFlag, dialect);
            return true;
        }
        ++badRows;
        notes << "quanel-density: " << message << '\n';
        if (!keepGoing) return false;
        constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
        out << WithPropertyFields(InvalidRow(row.fields, dialect), request, kNone, kNone, 0, 0, dialect);
        return true;
    };

    bool stopped = false;
    for (std::size_t i = 0; i < held.size() && !stopped; ++i) stopped = !take(held[i]);
    held.clear();
    for (std::string line; !stopped && std::getline(in, line);) {
        anyInput = true;
        stopped = !take(line);
    }
    out.flush();
    if (stopped) return 2;
    if (in.bad()) {
        notes << "quanel-density: the input could not be read to its end\n";
        return 2;
    }
    if (anyInput && rows == 0) {
        notes << "quanel-density: the input has no data rows (a header alone or blank lines; columns are "
                 "temperature,pressure,fluid,variant separated by ',' or ';')\n";
        return 2;
    }
    return badRows == 0 ? 0 : 2;
}

}  // namespace quanel::cli
