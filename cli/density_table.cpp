// SPDX-License-Identifier: MIT
#include "cli/density_table.h"

#include <cmath>

#include "cli/number_text.h"

namespace quanel::cli {
namespace {

// Builds the output table as text: a header, a row for a computed state and a row for a rejected
// input line. Both kinds of row fill eight strings in the order of these column names and pass
// through the same joining helper, so the names and the two arrays must change together. Numbers
// are formatted with a point first and then given the dialect's decimal mark.
constexpr std::string_view kColumns[] = {"temperature_K", "pressure_kPa", "fluid",  "variant",
                                         "density_mol_per_L", "status",   "phase", "in_range"};

std::string Row(const std::string (&fields)[8], char separator) {
    std::string row;
    row.reserve(128);
    for (const std::string& field : fields) {
        // Comparing addresses finds the first field, so an empty field elsewhere still gets its
        // separator.
        if (&field != &fields[0]) row += separator;
        row += field;
    }
    row += '\n';
    return row;
}

}  // namespace

std::string TableHeader(CsvDialect dialect) {
    std::string header;
    for (std::string_view column : kColumns) {
        if (!header.empty()) header += dialect.separator;
        header += column;
    }
    return header;
}

QuanelState ComputeState(double temperature, double pressure, std::uint32_t fluidCode, std::uint32_t variantFlag) {
    QuanelState state{};
    QuanelLiquidState(temperature, pressure, fluidCode, variantFlag, &state);
    return state;
}

std::string StatusField(const QuanelState& state, char decimalMark) {
    std::string field = QuanelStatusText(state.status);
    // The pressure is added only when it is finite; otherwise the status word stands alone.
    if (state.status == QUANEL_STATUS_NO_LIQUID_ROOT && std::isfinite(state.spinodalPressure)) {
        field += " below " + WithDecimalMark(PressureText(state.spinodalPressure), decimalMark) + " kPa";
    }
    return field;
}

std::string TableRow(const std::string_view (&fields)[4], const QuanelState& state, CsvDialect dialect) {
    // With any other status the density column stays empty, so a leftover number cannot pass for a
    // result.
    const bool density = state.status == QUANEL_STATUS_OK;
    // The four input fields are echoed as typed, so "250.0" stays "250.0" and is not rewritten
    // from the parsed number.
    const std::string row[8] = {
        std::string(fields[0]),
        std::string(fields[1]),
        std::string(fields[2]),
        std::string(fields[3]),
        density ? WithDecimalMark(DensityText(state.density), dialect.decimalMark) : std::string(),
        StatusField(state, dialect.decimalMark),
        QuanelPhaseText(state.phase),
        state.inRange ? "true" : "false",
    };
    return Row(row, dialect.separator);
}

std::string InvalidRow(const std::string_view (&fields)[4], CsvDialect dialect) {
    // Rejected text may hold any bytes, so it is escaped and cut to the default limit before it
    // enters the table.
    const std::string row[8] = {
        Printable(fields[0]), Printable(fields[1]), Printable(fields[2]), Printable(fields[3]),
        std::string(),        QuanelStatusText(QUANEL_STATUS_INVALID_INPUT),    std::string(),
        "false",
    };
    return Row(row, dialect.separator);
}

}  // namespace quanel::cli
