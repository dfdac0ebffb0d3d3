#include "cli/batch_run.h"

#include "cli/batch_parser.h"
#include "cli/density_table.h"

namespace quanel::cli {

bool RunBatch(std::istream& in, std::ostream& out, std::string& error) {
    out << kTableHeader << '\n';
    BatchParser parser;
    BatchRow row{};
    std::string line;
    while (std::getline(in, line)) {
        const LineKind kind = parser.Parse(line, row, error);
        if (kind == LineKind::kHeader || kind == LineKind::kBlank) continue;
        if (kind == LineKind::kError) {
            out.flush();
            return false;
        }
        const CallResult result = ComputeDensity(row.temperature, row.pressure, row.fluidCode, row.variantFlag);
        out << TableRow(row.fields[0], row.fields[1], row.fields[2], row.fields[3], result);
    }
    return true;
}

}  // namespace quanel::cli
