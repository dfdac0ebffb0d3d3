// SPDX-License-Identifier: MIT
#include "cli/mixture_batch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "cli/fluid_names.h"
#include "cli/number_text.h"

namespace quanel::cli {
namespace {

// Computes mixture states for CSV input and for generated tables, and writes both in one layout.
// MixtureBatch::Take gets one line at a time: the first line that is not blank goes to ReadHeader,
// which records where each column is and its unit, and later lines are split, converted, computed
// and written by MixtureRow. A line that cannot be read yields an error message, and InvalidRow
// can then build a row from the fields the last split left in values_. WriteMixtureTable skips the
// parsing and computes in chunks. MixtureTableHeader, MixtureRow and InvalidRow must agree on the
// columns and their order.
constexpr int kComponents = 5;
// The UTF-8 byte order mark that some programs put at the start of a text file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Index 0 is temperature and 1 is pressure; units_, tp and echo follow the same order.
constexpr Quantity kQuantities[2] = {Quantity::kTemperature, Quantity::kPressure};
// Indexed by the branch code, so the order of the words must follow the codes.
constexpr const char* kBranchWords[] = {"liquid", "vapour", "stable"};
// States computed by one library call of a table.
constexpr std::size_t kChunk = 256;

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A line cut into fields as a pure batch line is: quoted fields ("a ""b""",
// the separator inside), blanks around a field dropped.  Returns an empty
// text, or why the quoting is faulty.
std::string Split(std::string_view line, char separator, std::vector<std::string>& values) {
    // `values` is reused from line to line. It is filled as far as the line goes even when the
    // quoting is faulty, so a caller can still show the fields.
    values.clear();
    std::string why;
    std::size_t at = 0;
    while (true) {
        // Each turn adds a field before looking at the text. An empty line therefore gives one
        // empty field, and a separator at the end gives an empty last one.
        values.emplace_back();
        std::string& value = values.back();
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        // A quote opens a quoted field only as the first character after blanks; further on in an
        // unquoted field it is plain text.
        if (at < line.size() && line[at] == '"') {
            bool closed = false;
            for (++at; at < line.size(); ++at) {
                if (line[at] != '"') {
                    value.push_back(line[at]);
                } else if (at + 1 < line.size() && line[at + 1] == '"') {
                    // A doubled quote stands for one quote and does not close the field, so "a
                    // ""b""" in quotes gives a "b".
                    value.push_back('"');
                    ++at;
                } else {
                    closed = true;
                    ++at;
                    break;
                }
            }
            while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
            // Only the first fault is kept, and fields are counted from 1. The loop goes on after
            // it to collect the rest of the fields.
            if (why.empty() && !closed) why = "field " + std::to_string(values.size()) + ": a quote that is not closed on its line";
            if (why.empty() && at < line.size() && line[at] != separator) {
                why = "field " + std::to_string(values.size()) + ": text after the closing quote";
            }
            // Text after a closing quote is skipped up to the next separator. An unclosed quote
            // has used up the line, so nothing is found and the split ends.
            const std::size_t next = line.find(separator, at);
            if (next == std::string_view::npos) return why;
            at = next + 1;
            continue;
        }
        const std::size_t next = line.find(separator, at);
        value = std::string(Trim(line.substr(at, next == std::string_view::npos ? next : next - at)));
        if (next == std::string_view::npos) return why;
        at = next + 1;
    }
}

std::string Number(double v, char mark) { return std::isnan(v) ? std::string() : WithDecimalMark(DensityText(v), mark); }

// The component of a column "x_NAME"; -1 where it is none.
int CompositionColumn(std::string_view name) {
    // At least one character must follow "x_".
    if (name.size() < 3 || (name[0] != 'x' && name[0] != 'X') || name[1] != '_') return -1;
    std::uint32_t code = 0;
    // ParseFluid also takes digits, so "x_0" means the same column as "x_co2". A fluid with code 5
    // or above is known but is no component of the mixture.
    if (!ParseFluid(name.substr(2), code) || code >= kComponents) return -1;
    return static_cast<int>(code);
}

std::string_view WithoutLineEnd(std::string_view line, bool first) {
    // Takes off the '\r' that a line ending in "\r\n" keeps when it is cut at '\n'.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (first && line.substr(0, kByteOrderMark.size()) == kByteOrderMark) line.remove_prefix(kByteOrderMark.size());
    return line;
}

}  // namespace

bool IsMixtureHeader(std::string_view line, CsvDialect dialect) {
    std::vector<std::string> values;
    // Faulty quoting is ignored here, since ReadHeader splits the header again and reports it.
    Split(WithoutLineEnd(line, true), dialect.separator, values);
    for (const std::string& v : values) {
        // The name after "x_" is not checked. A misspelt component still marks a mixture header,
        // and ReadHeader then names the bad column instead of the line passing for another kind of
        // header.
        if (v.size() > 2 && (v[0] == 'x' || v[0] == 'X') && v[1] == '_') return true;
    }
    return false;
}

std::string MixtureTableHeader(bool properties, CsvDialect dialect) {
    const char s = dialect.separator;
    std::string header = std::string("temperature_K") + s + "pressure_kPa";
    // The std::string around "x_" is needed: a char added to a literal would move the pointer, not
    // join text.
    for (int i = 0; i < kComponents; ++i) header += s + std::string("x_") + std::string(FluidShortName(i));
    for (const char* column : {"branch", "density_mol_per_L", "status", "phase", "stable", "bubble_pressure_kPa",
                               "dew_pressure_kPa"}) {
        header += s + std::string(column);
    }
    // Nine more columns between the dew pressure and the note, for 24 in all instead of 15.
    if (properties) {
        for (const char* column : {"mass_density_kg_per_m3", "molar_mass_g_per_mol", "Z", "drho_dT_P", "drho_dP_T",
                                   "kappa_T", "alpha_P", "lower_dew_pressure_kPa", "upper_bubble_pressure_kPa"}) {
            header += s + std::string(column);
        }
    }
    return header + s + "note";
}

std::string MixtureNote(const QuanelMixtureState& state, const double* x, double pressure, char decimalMark) {
    switch (state.status) {
        case QUANEL_STATUS_OK:
            return {};
        // The status does not say which input was wrong, so the causes are tested in turn: the
        // fractions, their sum, and what remains is temperature or pressure.
        case QUANEL_STATUS_INVALID_INPUT: {
            double sum = 0.0;
            bool bad = false;
            for (int i = 0; i < kComponents; ++i) {
                sum += x[i];
                // The negated comparison catches NaN as well as negative values; isfinite adds
                // infinity.
                bad = bad || !(x[i] >= 0.0) || !std::isfinite(x[i]);
            }
            if (bad) return "a mole fraction is negative or not finite";
            // Fractions of 0.5 and 0.4 end here, with a note that they sum to 0.9.
            if (!(std::fabs(sum - 1.0) <= 1e-9)) {
                return "the mole fractions sum to " + WithDecimalMark(ShortestText(sum), decimalMark) +
                       ", not 1 within 1e-9";
            }
            return "T must be above 0 K and P above 0 kPa, both finite";
        }
        case QUANEL_STATUS_TWO_PHASE:
            return "between the bubble and dew pressures no single phase is stable";
        case QUANEL_STATUS_NO_LIQUID_ROOT:
            return "below the liquid branch's spinodal pressure at " +
                   WithDecimalMark(ShortestText(pressure), decimalMark) + " kPa";
        case QUANEL_STATUS_NO_VAPOUR_ROOT:
            return "above the vapour branch's spinodal pressure";
        // Other statuses have no special explanation and use the library's own text.
        default:
            return QuanelStatusText(state.status);
    }
}

// Temperature, pressure and fractions come in as texts, so that a batch can repeat what was typed
// instead of a reformatted number.
std::string MixtureRow(std::string_view temperature, std::string_view pressure, const std::string (&x)[5],
                       std::int32_t branch, const QuanelMixtureState& state, double statePressure, bool properties,
                       CsvDialect dialect) {
    const char s = dialect.separator, mark = dialect.decimalMark;
    std::string row = CsvField(temperature, s) + s + CsvField(pressure, s);
    for (const std::string& v : x) row += s + CsvField(v, s);
    // A branch code outside 0 to 2 leaves the field empty.
    row += s + std::string(branch >= 0 && branch <= 2 ? kBranchWords[branch] : "");
    row += s + Number(state.density, mark);
    row += s + std::string(QuanelStatusText(state.status));
    row += s + std::string(state.phase != QUANEL_PHASE_NONE ? QuanelPhaseText(state.phase) : "");
    // With invalid input there is no state to judge, so the field stays empty rather than saying
    // "false".
    row += s + std::string(state.status == QUANEL_STATUS_INVALID_INPUT ? "" : state.stable ? "true" : "false");
    row += s + Number(state.bubblePressure, mark) + s + Number(state.dewPressure, mark);
    if (properties) {
        // The order must be that of the extra columns in MixtureTableHeader.
        for (double v : {state.massDensity, state.molarMass, state.compressibilityFactor,
                         state.densityTemperatureDerivative, state.densityPressureDerivative,
                         state.isothermalCompressibility, state.thermalExpansion, state.lowerDewPressure,
                         state.upperBubblePressure}) {
            row += s + Number(v, mark);
        }
    }
    double fractions[kComponents];
    for (int i = 0; i < kComponents; ++i) {
        // The note needs numbers, so the texts are read back here. One that is no number becomes
        // NaN, which MixtureNote counts as a bad fraction.
        if (!ParseFiniteNumber(x[i], mark, fractions[i])) fractions[i] = std::nan("");
    }
    // The note goes through CsvField because its text can contain a separator, as in "sum to 0.9,
    // not 1".
    return row + s + CsvField(MixtureNote(state, fractions, statePressure, mark), s) + '\n';
}

bool MixtureBatch::ReadHeader(std::string_view line, std::string& message) {
    const std::string why = Split(line, dialect_.separator, values_);
    const std::string at = "line " + std::to_string(lineNumber_) + " (the header): ";
    if (!why.empty()) {
        message = at + why;
        return false;
    }
    // Take holds each later line to this number of fields.
    columns_ = values_.size();
    for (std::size_t c = 0; c < columns_; ++c) {
        const std::string_view name = values_[c];
        const int component = CompositionColumn(name);
        // Points to the member that records this column's position, so one test below finds
        // duplicates of any kind.
        int* slot = nullptr;
        if (component >= 0) {
            slot = &xColumn_[component];
        } else if (name == "branch") {
            slot = &branchColumn_;
        } else {
            // Splits "temperature_K" into a quantity and a unit. Without '_' the whole name is the
            // quantity and units_ keeps the unit it had.
            const std::size_t cut = name.find('_');
            const std::string_view head = name.substr(0, cut);
            const int f = head == "temperature" || head == "T" ? 0 : head == "pressure" || head == "P" ? 1 : -1;
            if (f < 0) {
                message = at + "'" + Printable(name) +
                          "' is not a column of a mixture batch (temperature, pressure, x_co2, x_n2, x_h2, x_o2, "
                          "x_ar, branch)";
                return false;
            }
            if (cut != std::string_view::npos) {
                const Unit* unit = FindUnit(name.substr(cut + 1));
                // The unit must also fit the quantity: a temperature unit after "pressure_" is
                // refused.
                if (unit == nullptr || unit->quantity != kQuantities[f]) {
                    message = at + "the header names the unit '" + Printable(name.substr(cut + 1)) + "' (" +
                              std::string(f == 0 ? "temperature" : "pressure") + " takes " +
                              UnitChoices(kQuantities[f]) + ")";
                    return false;
                }
                units_[f] = unit;
            }
            slot = f == 0 ? &temperatureColumn_ : &pressureColumn_;
        }
        // A negative position means not seen yet. "T" and "temperature_K" share a position, so
        // giving both counts as a duplicate.
        if (*slot >= 0) {
            message = at + "the column '" + Printable(name) + "' is given twice";
            return false;
        }
        *slot = static_cast<int>(c);
    }
    // The other columns are optional: a component without a column counts as 0, and without a
    // branch column the batch's own branch holds.
    if (temperatureColumn_ < 0 || pressureColumn_ < 0) {
        message = at + "a mixture batch needs a temperature and a pressure column";
        return false;
    }
    return true;
}

MixtureBatch::Result MixtureBatch::Take(std::string_view line, std::ostream& out, std::string& message) {
    // Blank lines count too, so the numbers in messages are those of the input.
    ++lineNumber_;
    line = WithoutLineEnd(line, lineNumber_ == 1);
    if (Trim(line).empty()) return Result::kSkipped;
    if (!headerRead_) {
        // Set before the header is read, so a faulty header is not tried again; headerValid_ tells
        // whether it was accepted. Data lines need the positions ReadHeader sets, so they can
        // follow only an accepted header.
        headerRead_ = true;
        if (!ReadHeader(line, message)) return Result::kError;
        headerValid_ = true;
        out << MixtureTableHeader(properties_, dialect_) << '\n';
        // The header gives no state, so it is reported like a blank line although output was
        // written.
        return Result::kSkipped;
    }
    const std::string at = "line " + std::to_string(lineNumber_);
    const std::string why = Split(line, dialect_.separator, values_);
    if (!why.empty()) {
        message = at + ", " + why;
        return Result::kError;
    }
    // Too many fields are refused as well as too few, since either may mean that values have
    // slipped into the wrong column.
    if (values_.size() != columns_) {
        message = at + ": expected " + std::to_string(columns_) + " fields as the header, found " +
                  std::to_string(values_.size());
        return Result::kError;
    }
    const char mark = dialect_.decimalMark;
    double tp[2] = {0.0, 0.0};
    std::string echo[2];
    const int tpColumns[2] = {temperatureColumn_, pressureColumn_};
    for (int f = 0; f < 2; ++f) {
        const std::string& text = values_[static_cast<std::size_t>(tpColumns[f])];
        std::string unit;
        // The column's unit is passed along, and `unit` comes back non-empty where the field names
        // a unit of its own.
        const QuantityReading reading = ReadQuantity(text, kQuantities[f], *units_[f], mark, false, tp[f], unit);
        const std::string field = at + ", field " + std::to_string(tpColumns[f] + 1) + " (" +
                                  (f == 0 ? "temperature" : "pressure") + "): ";
        if (reading == QuantityReading::kNotNumber) {
            message = field + (text.empty() ? std::string("empty") : "'" + Printable(text) + "'") +
                      " is not a finite number in " + units_[f]->name;
            return Result::kError;
        }
        if (reading != QuantityReading::kOk) {
            message = field + QuantityError(text, kQuantities[f], reading, unit);
            return Result::kError;
        }
        // The output columns are in fixed units. The typed text is repeated only where it is
        // already in the default unit; otherwise the converted value is written. Units are
        // compared by address, so units_ must point to the same object that DefaultUnit returns.
        echo[f] = unit.empty() && units_[f] == &DefaultUnit(kQuantities[f]) ? text
                                                                              : WithDecimalMark(ShortestText(tp[f]), mark);
    }
    double x[kComponents] = {};
    std::string xText[kComponents];
    for (int i = 0; i < kComponents; ++i) {
        // An absent component enters the calculation as 0 and is written as "0".
        if (xColumn_[i] < 0) {
            xText[i] = "0";
            continue;
        }
        const std::string& text = values_[static_cast<std::size_t>(xColumn_[i])];
        // Only the number format is checked here. A negative fraction or a wrong sum goes on to
        // the library and gives a row with a status and a note, not an error.
        if (!ParseFiniteNumber(text, mark, x[i])) {
            message = at + ", field " + std::to_string(xColumn_[i] + 1) + " (x_" + std::string(FluidShortName(i)) + "): " +
                      (text.empty() ? std::string("empty") : "'" + Printable(text) + "'") +
                      " is not a mole fraction";
            return Result::kError;
        }
        xText[i] = text;
    }
    // A branch given in the line replaces the batch's branch for that line only; an empty field
    // keeps it.
    std::int32_t branch = branch_;
    if (branchColumn_ >= 0) {
        const std::string& text = values_[static_cast<std::size_t>(branchColumn_)];
        if (text == "liquid") {
            branch = QUANEL_BRANCH_LIQUID;
        } else if (text == "vapour" || text == "vapor") {
            branch = QUANEL_BRANCH_VAPOUR;
        } else if (text == "stable") {
            branch = QUANEL_BRANCH_STABLE;
        } else if (!text.empty()) {
            message = at + ", field " + std::to_string(branchColumn_ + 1) + " (branch): '" + Printable(text) +
                      "' is not liquid, vapour or stable";
            return Result::kError;
        }
    }
    QuanelMixtureState state{};
    // The outcome is read from state.status, which MixtureRow writes out. A state that could not
    // be computed is still a kRow; kError is kept for lines that cannot be read.
    QuanelMixture(tp[0], tp[1], x, branch, &state);
    out << MixtureRow(echo[0], echo[1], xText, branch, state, tp[1], properties_, dialect_);
    return Result::kRow;
}

// Uses the fields of the last line split, so it must be called before Take gets another line.
std::string MixtureBatch::InvalidRow(std::string_view why) const {
    const char s = dialect_.separator;
    auto field = [&](int column) {
        // The position can be negative for a column the header lacks, or past the end when the
        // line had too few fields; both give an empty field.
        return column >= 0 && static_cast<std::size_t>(column) < values_.size()
                   ? CsvField(Printable(values_[static_cast<std::size_t>(column)]), s)
                   : std::string();
    };
    std::string row = field(temperatureColumn_) + s + field(pressureColumn_);
    for (int i = 0; i < kComponents; ++i) row += s + (xColumn_[i] < 0 ? std::string("0") : field(xColumn_[i]));
    // After the branch come an empty density, the status, and then empty phase, stable, bubble and
    // dew pressure fields.
    row += s + field(branchColumn_) + s + s + QuanelStatusText(QUANEL_STATUS_INVALID_INPUT) + s + s + s + s;
    // One separator for each of the nine property columns, all left empty.
    if (properties_) row += std::string(9, s);
    return row + s + CsvField(why, s) + '\n';
}

void WriteMixtureTable(std::uint64_t count, const std::function<void(std::uint64_t, double&, double&)>& point,
                       const double* x, std::int32_t branch, bool properties, std::ostream& out) {
    out << MixtureTableHeader(properties, {}) << '\n';
    std::string xText[kComponents];
    // The composition is the same for the whole table, so its texts are made once.
    for (int i = 0; i < kComponents; ++i) xText[i] = ShortestText(x[i]);
    double t[kChunk], p[kChunk];
    QuanelMixtureState states[kChunk];
    for (std::uint64_t first = 0; first < count; first += kChunk) {
        // The last chunk may be shorter: 600 points are computed as 256, 256 and 88. A count of 0
        // writes the header alone.
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, count - first));
        // `point` gives temperature and pressure for a row number counted over the whole table,
        // not within the chunk.
        for (std::size_t k = 0; k < n; ++k) point(first + k, t[k], p[k]);
        QuanelMixtureArray(static_cast<std::int64_t>(n), t, p, x, 1, branch, states, 1);
        for (std::size_t k = 0; k < n; ++k) {
            // Rows are written in the order of their numbers, each with its own status, so one
            // failed state does not stop the table.
            out << MixtureRow(ShortestText(t[k]), ShortestText(p[k]), xText, branch, states[k], p[k], properties, {});
        }
    }
}

}  // namespace quanel::cli
