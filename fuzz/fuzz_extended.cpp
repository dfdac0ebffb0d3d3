// SPDX-License-Identifier: MIT
// libFuzzer target of the extended library and the tool's batch reader: the
// first byte picks what the rest drives, in the machine's byte order, shorter
// inputs padded with zero bytes.
//
//   0  QuanelLiquidState     T (8 bytes, raw bits), P (8), fluidCode (4), variantFlag (4)
//   1  QuanelLiquidStates    fluidCode (4), variantFlag (4), threads (1: -1 to 2), count (1: 0 to 16),
//                            then T, P (8 + 8) per element
//   2  QuanelDensities       as 1, one more byte after count: the output 0 an array of its own,
//                            1 the temperature array itself, 2 the pressure array itself
//   3  QuanelSaturation      T (8), fluidCode (4), variantFlag (4)
//   4  QuanelEquation        fluidCode (4), variantFlag (4)
//   5  the texts             status (4), phase (4)
//   6  the batch reader      flags (1: bit 0 keep going), then the batch's bytes
//
// Aborts when an answer breaks what the header promises:
//   - a state: its status returned and stored; its density the bits of
//     QuanelLiquidDensity; the status, phase and range flag consistent with
//     each other, with T against Tc and the minimum temperature, P against the
//     saturation and spinodal pressures and the range (quanel_ext.h); the
//     same answer again (the kept isotherm gives the bits of a new solution);
//   - arrays: every element the single call's answer, bit for bit, whatever
//     the threads; the count of densities returned; an output that is
//     exactly an input array computed from the inputs as they were;
//   - saturation: the status by T against Tc and the minimum temperature;
//     a converged state with liquid denser than vapour, both positive, and
//     its pressure the saturation pressure a state at T reports, where the
//     state at that very pressure is a liquid;
//   - an equation: the status by the fluid code, NUL-terminated texts, the
//     codes it was asked for, zero reserved fields, the same bytes again;
//   - texts: never null, "unknown ..." exactly for unknown codes;
//   - a batch: exit status 0 or 2; the table header of a dialect first;
//     every row of 9 fields; every row with a density reproduced, byte for
//     byte, by reading its own first four fields back and computing the
//     state; every note one line starting "quanel-density: ".
// The sanitizers the target is built with report the rest.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>

#include "cli/batch_parser.h"
#include "cli/batch_run.h"
#include "cli/density_table.h"
#include "quanel.h"
#include "quanel_ext.h"

namespace {

constexpr std::size_t kMaxElements = 16;
constexpr double kZeroPressure = 1e-16;  // kPa: below it the density is 0

// The input after its first byte, read field by field, zeros past its end.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    template <class T>
    T Next() {
        std::uint8_t bytes[sizeof(T)] = {};
        for (std::size_t i = 0; i < sizeof(T) && at_ < size_; ++i) bytes[i] = data_[at_++];
        T value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }
    std::string_view Rest() const {
        return {reinterpret_cast<const char*>(data_ + at_), size_ - at_};
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

std::uint64_t Bits(double x) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof x);
    return bits;
}

[[noreturn]] void Fail(const char* what, double t, double p, std::uint32_t code, std::uint32_t flag) {
    std::fprintf(stderr, "%s: T %.17g K, P %.17g kPa, fluidCode 0x%08x, variantFlag 0x%08x\n", what, t, p,
                 static_cast<unsigned>(code), static_cast<unsigned>(flag));
    std::abort();
}

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

bool ValidTemperature(double t) { return std::isfinite(t) && t > 0.0; }

bool Terminated(const char* text, std::size_t size) { return std::memchr(text, '\0', size) != nullptr; }

void CheckState(double t, double p, std::uint32_t code, std::uint32_t flag, const QuanelState& s) {
    auto fail = [&](const char* what) { Fail(what, t, p, code, flag); };
    if (s.reserved != 0 || (s.inRange != 0 && s.inRange != 1)) fail("reserved field or range flag");
    if ((s.status == QUANEL_STATUS_OK) == std::isnan(s.density)) fail("a density without ok, or ok without one");
    if (s.status != QUANEL_STATUS_OK && s.phase != QUANEL_PHASE_NONE) fail("a phase without a density");
    if ((code & 0xFFu) > 5u) {
        if (s.status != QUANEL_STATUS_UNKNOWN_FLUID || s.inRange != 0) fail("an unknown fluid's state");
        return;
    }
    if (Bits(s.density) != Bits(QuanelLiquidDensity(t, p, code, flag))) fail("not the classic call's bits");
    if (!ValidTemperature(t) || !std::isfinite(p)) {
        if (s.status != QUANEL_STATUS_INVALID_INPUT || s.inRange != 0) fail("invalid input not refused");
        return;
    }
    QuanelEquationInfo e{};
    QuanelEquation(code, flag, &e);
    const bool inRange = t >= e.minTemperature && t <= e.maxTemperature && p > 0.0 && p <= e.maxPressure;
    if (s.inRange != (inRange ? 1 : 0)) fail("the range flag");
    const bool zero = std::fabs(p) < kZeroPressure;
    if (s.status == QUANEL_STATUS_OK && zero != (s.phase == QUANEL_PHASE_NONE)) fail("the zero-pressure state");
    if (zero && (s.status != QUANEL_STATUS_OK || s.density != 0.0)) fail("not 0 at zero pressure");
    const bool subcritical = t < e.criticalTemperature;
    if (!subcritical && !(std::isnan(s.saturationPressure) && std::isnan(s.spinodalPressure))) {
        fail("pressures of the two-phase region above Tc");
    }
    // Below Tc a saturation pressure from the minimum temperature up to the
    // own critical temperature (which may lie just below the stored Tc).
    const bool saturated = t >= e.minTemperature && t <= e.ownCriticalTemperature;
    if (subcritical && saturated == std::isnan(s.saturationPressure)) {
        fail("a saturation pressure outside the curve's temperatures, or none inside");
    }
    switch (s.phase) {
        case QUANEL_PHASE_NONE:
            break;
        case QUANEL_PHASE_LIQUID:
            if (!subcritical || p < s.saturationPressure) fail("a liquid that is not one");
            break;
        case QUANEL_PHASE_METASTABLE_LIQUID:
            if (!subcritical || !(p < s.saturationPressure)) fail("a metastable liquid that is not one");
            break;
        case QUANEL_PHASE_SUPERCRITICAL_DENSE:
        case QUANEL_PHASE_SUPERCRITICAL_GAS_LIKE:
            if (subcritical) fail("a supercritical phase below Tc");
            break;
        default:
            fail("an unknown phase");
    }
    switch (s.status) {
        case QUANEL_STATUS_OK:
            break;
        case QUANEL_STATUS_NO_LIQUID_ROOT:
            if (!subcritical || !(p < s.spinodalPressure)) fail("no liquid root where the branch reaches P");
            break;
        case QUANEL_STATUS_NO_ROOT:
            if (subcritical || !(p < 0.0)) fail("no root other than at a negative pressure above Tc");
            break;
        case QUANEL_STATUS_NOT_CONVERGED:
            if (subcritical ? p < s.spinodalPressure : p < 0.0) fail("not converged where there is no root");
            break;
        default:
            fail("a state's status");
    }
}

void State(Reader& in) {
    const double t = in.Next<double>(), p = in.Next<double>();
    const std::uint32_t code = in.Next<std::uint32_t>(), flag = in.Next<std::uint32_t>();
    QuanelState s{};
    if (QuanelLiquidState(t, p, code, flag, &s) != s.status) Fail("returned status", t, p, code, flag);
    CheckState(t, p, code, flag, s);
    QuanelState again{};
    if (QuanelLiquidState(t, p, code, flag, nullptr) != s.status) Fail("status without out", t, p, code, flag);
    QuanelLiquidState(t, p, code, flag, &again);
    if (std::memcmp(&again, &s, sizeof s) != 0) Fail("a repeated state differs", t, p, code, flag);
}

struct Arrays {
    std::uint32_t code, flag;
    std::int32_t threads;
    std::int64_t count;
    double temperature[kMaxElements];
    double pressure[kMaxElements];
};

Arrays ReadArrays(Reader& in, std::uint8_t* output) {
    Arrays a{};
    a.code = in.Next<std::uint32_t>();
    a.flag = in.Next<std::uint32_t>();
    a.threads = static_cast<std::int32_t>(in.Next<std::uint8_t>() % 4u) - 1;
    a.count = in.Next<std::uint8_t>() % (kMaxElements + 1);
    if (output != nullptr) *output = in.Next<std::uint8_t>() % 3u;
    for (std::int64_t i = 0; i < a.count; ++i) {
        a.temperature[i] = in.Next<double>();
        a.pressure[i] = in.Next<double>();
    }
    return a;
}

void States(Reader& in) {
    Arrays a = ReadArrays(in, nullptr);
    QuanelState out[kMaxElements];
    std::memset(out, 0xA5, sizeof out);
    const std::int64_t densities =
        QuanelLiquidStates(a.count, a.temperature, a.pressure, a.code, a.flag, out, a.threads);
    std::int64_t expected = 0;
    for (std::int64_t i = 0; i < a.count; ++i) {
        QuanelState single{};
        QuanelLiquidState(a.temperature[i], a.pressure[i], a.code, a.flag, &single);
        if (std::memcmp(&single, &out[i], sizeof single) != 0) {
            Fail("an array element differs from the single call", a.temperature[i], a.pressure[i], a.code, a.flag);
        }
        CheckState(a.temperature[i], a.pressure[i], a.code, a.flag, out[i]);
        expected += single.status == QUANEL_STATUS_OK;
    }
    if (densities != expected) Fail("the count of densities", std::to_string(densities));
}

void Densities(Reader& in) {
    std::uint8_t output = 0;
    Arrays a = ReadArrays(in, &output);
    double expected[kMaxElements];
    std::int64_t found = 0;
    // An unknown fluid has no density (the classic call would reuse its
    // remembered selection).
    const bool known = (a.code & 0xFFu) <= 5u;
    for (std::int64_t i = 0; i < a.count; ++i) {
        expected[i] = known ? QuanelLiquidDensity(a.temperature[i], a.pressure[i], a.code, a.flag) : NAN;
        found += expected[i] == expected[i];
    }
    const Arrays inputs = a;
    double own[kMaxElements];
    double* out = output == 1 ? a.temperature : output == 2 ? a.pressure : own;
    const std::int64_t densities = QuanelDensities(a.count, a.temperature, a.pressure, a.code, a.flag, out, a.threads);
    for (std::int64_t i = 0; i < a.count; ++i) {
        if (Bits(out[i]) != Bits(expected[i])) {
            Fail("an array density differs from the classic call", inputs.temperature[i], inputs.pressure[i], a.code,
                 a.flag);
        }
    }
    if (densities != found) Fail("the count of densities", std::to_string(densities));
}

void Saturation(Reader& in) {
    const double t = in.Next<double>();
    const std::uint32_t code = in.Next<std::uint32_t>(), flag = in.Next<std::uint32_t>();
    auto fail = [&](const char* what) { Fail(what, t, 0.0, code, flag); };
    QuanelSaturationState s{};
    if (QuanelSaturation(t, code, flag, &s) != s.status) fail("returned status");
    if (s.reserved != 0) fail("reserved field");
    if ((code & 0xFFu) > 5u) {
        if (s.status != QUANEL_STATUS_UNKNOWN_FLUID) fail("an unknown fluid's saturation");
        return;
    }
    if (!ValidTemperature(t)) {
        if (s.status != QUANEL_STATUS_INVALID_INPUT) fail("invalid temperature not refused");
        return;
    }
    QuanelEquationInfo e{};
    QuanelEquation(code, flag, &e);
    // From the minimum temperature up to the equation's own critical
    // temperature every temperature has its saturation state, from the
    // compiled curves: never "not converged".
    const bool twoPhase = t >= e.minTemperature && t <= e.ownCriticalTemperature;
    if (!twoPhase) {
        if (s.status != QUANEL_STATUS_NO_SATURATION) fail("a saturation state outside the two-phase range");
        return;
    }
    if (s.status != QUANEL_STATUS_OK) fail("a saturation status");
    if (!(std::isfinite(s.pressure) && s.pressure > 0.0 && std::isfinite(s.liquidDensity) &&
          s.liquidDensity >= s.vapourDensity && s.vapourDensity > 0.0)) {
        fail("saturation values");
    }
    QuanelState at{};
    QuanelLiquidState(t, s.pressure, code, flag, &at);
    if (Bits(at.saturationPressure) != Bits(s.pressure)) fail("the state's saturation pressure differs");
    if (at.status == QUANEL_STATUS_OK && at.phase != QUANEL_PHASE_LIQUID) {
        fail("the state at the saturation pressure is not a liquid");
    }
}

void Equation(Reader& in) {
    const std::uint32_t code = in.Next<std::uint32_t>(), flag = in.Next<std::uint32_t>();
    auto fail = [&](const char* what) { Fail(what, 0.0, 0.0, code, flag); };
    QuanelEquationInfo e{};
    if (QuanelEquation(code, flag, &e) != e.status || QuanelEquation(code, flag, nullptr) != e.status) {
        fail("returned status");
    }
    QuanelEquationInfo again{};
    QuanelEquation(code, flag, &again);
    if (std::memcmp(&again, &e, sizeof e) != 0) fail("a repeated equation differs");
    if (e.reserved != 0) fail("reserved field");
    const std::uint32_t fluid = code & 0xFFu;
    if (fluid > 5u) {
        if (e.status != QUANEL_STATUS_UNKNOWN_FLUID) fail("an unknown fluid's equation");
        return;
    }
    if (e.status != QUANEL_STATUS_OK) fail("an equation's status");
    if (!Terminated(e.name, sizeof e.name) || !Terminated(e.formula, sizeof e.formula) ||
        !Terminated(e.publication, sizeof e.publication) || e.name[0] == '\0') {
        fail("texts");
    }
    const std::int32_t variant = fluid != 5u && (flag & 0xFFu) != 0u ? 1 : 0;
    if (e.fluidCode != static_cast<std::int32_t>(fluid) || e.variantFlag != variant) fail("the codes");
    if (Bits(e.reservedValue) != 0u) fail("reserved value");
    // The equation's own critical point lies within a few tenths of a kelvin
    // of the stored one, and its saturation curve ends there.
    if (!(std::fabs(e.ownCriticalTemperature - e.criticalTemperature) < 1e-3 * e.criticalTemperature &&
          e.ownCriticalPressure > 0.0 && e.ownCriticalDensity > 0.0)) {
        fail("the own critical point");
    }
    if (!(e.minTemperature < e.criticalTemperature && e.criticalTemperature < e.maxTemperature &&
          e.maxPressure > 0.0 && e.termCount > 0 && e.specialTermCount >= 0)) {
        fail("range and constants");
    }
}

void Texts(Reader& in) {
    const std::int32_t status = in.Next<std::int32_t>(), phase = in.Next<std::int32_t>();
    const char* s = QuanelStatusText(status);
    const char* p = QuanelPhaseText(phase);
    if (s == nullptr || p == nullptr) Fail("a null text", std::to_string(status) + " " + std::to_string(phase));
    const bool knownStatus = status >= QUANEL_STATUS_OK && status <= QUANEL_STATUS_NO_SATURATION;
    const bool knownPhase = phase >= QUANEL_PHASE_NONE && phase <= QUANEL_PHASE_SUPERCRITICAL_GAS_LIKE;
    if (knownStatus == (std::strcmp(s, "unknown status") == 0)) Fail("status text", std::to_string(status));
    if (knownPhase == (std::strcmp(p, "unknown phase") == 0)) Fail("phase text", std::to_string(phase));
}

// The lines of `text` (without their line feeds; a last line without one
// counts).
template <class Each>
void ForEachLine(std::string_view text, Each each) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        each(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

void Batch(Reader& in) {
    const bool keepGoing = (in.Next<std::uint8_t>() & 1u) != 0;
    const std::string_view batch = in.Rest();
    std::istringstream input{std::string(batch)};
    std::ostringstream output, notes;
    const int status = quanel::cli::RunBatch(input, output, notes, keepGoing);
    const std::string out = output.str();
    if (status != 0 && status != 2) Fail("batch exit status", std::to_string(status));

    // The batch's dialect, as its first lines settle it.
    quanel::cli::DialectDetector detector;
    bool known = false;
    ForEachLine(batch, [&](std::string_view line) {
        if (!known) known = detector.Feed(line);
    });
    const quanel::cli::CsvDialect dialect = detector.Dialect();
    const std::size_t headerEnd = out.find('\n');
    if (headerEnd == std::string::npos || out.substr(0, headerEnd) != quanel::cli::TableHeader(dialect)) {
        Fail("not the table header of the batch's dialect", out.substr(0, headerEnd));
    }
    quanel::cli::BatchParser reparser(dialect);
    ForEachLine(std::string_view(out).substr(headerEnd + 1), [&](std::string_view row) {
        // Separators inside a quoted field (a note, an echoed field) do not count.
        std::size_t separators = 0, fourth = std::string_view::npos, sixth = 0;
        bool quoted = false;
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (row[i] == '"') quoted = !quoted;
            if (quoted || row[i] != dialect.separator) continue;
            if (++separators == 4) fourth = i;
            if (separators == 5) sixth = i + 1;
        }
        if (separators != 8) Fail("a row without its 9 fields", std::string(row));
        // An invalid line's echo is made printable (and may be cut): not read back.
        const std::string_view status = row.substr(sixth, row.find(dialect.separator, sixth) - sixth);
        if (status == QuanelStatusText(QUANEL_STATUS_INVALID_INPUT)) return;
        quanel::cli::BatchRow parsed{};
        std::string message;
        if (reparser.Parse(row.substr(0, fourth), parsed, message) != quanel::cli::LineKind::kRow) {
            Fail("a computed row whose fields do not read back", std::string(row) + ": " + message);
        }
        const QuanelState state =
            quanel::cli::ComputeState(parsed.temperature, parsed.pressure, parsed.fluidCode, parsed.variantFlag);
        const std::string again = quanel::cli::TableRow(parsed.fields, state, dialect, parsed.pressure);
        if (again != std::string(row) + "\n") Fail("a row not reproduced from its own fields", std::string(row));
    });
    ForEachLine(notes.str(), [](std::string_view note) {
        if (note.substr(0, 16) != "quanel-density: ") Fail("a note without the tool's name", std::string(note));
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Reader in(data + 1, size - 1);
    switch (data[0] % 7u) {
        case 0: State(in); break;
        case 1: States(in); break;
        case 2: Densities(in); break;
        case 3: Saturation(in); break;
        case 4: Equation(in); break;
        case 5: Texts(in); break;
        default: Batch(in); break;
    }
    return 0;
}
