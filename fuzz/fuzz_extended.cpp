// SPDX-License-Identifier: MIT
// libFuzzer target of the extended library and the tool's batch reader: every
// function of quanel_ext.h (and the classic QuanelLiquidDensity beside it).
//
// An input: its first byte picks the operation (modulo their count; the
// seeds use the index itself, so a seed keeps its meaning when an operation
// is added at the end of kOperations), its second byte the mode, and the rest
// is what the operation reads, in the machine's byte order, shorter inputs
// padded with zero bytes.
//
// The mode byte:
//   bits 0-2  the caller's floating-point environment of the library calls
//             whose answers are held against the same call in the default
//             environment: 0 the default, 1 to 7 a hostile one (directed
//             rounding, flush-to-zero, exception flags already raised,
//             unmasked exceptions, the x87 unit at 53 bits); the environment
//             must come back exactly and the answers keep their bits;
//   bit 3     the costly calls: arrays over worker threads and of up to 64
//             elements (else at most 4, in the caller's thread), batches
//             repeated to thousands of bytes, and a mixture's phase check
//             (the whole mixture state, its arrays and the stable branch,
//             bubble and dew points; else the mixture's density alone).  Taken only by one input in 64
//             of those that ask, by a hash of the whole input (a mutant of a
//             costly input is costly by that chance alone, so the costly
//             calls stay a small share of the runs however many costly inputs
//             the corpus gathers; make_corpus.py finds a costly seed's nonce
//             in bits 4-7 and its trailing bytes).  QUANEL_FUZZ_CHEAP=1 in
//             the environment turns them off (the speed measurement).
//
//    #  operation                    read after the mode byte
//    0  QuanelLiquidState            T (8 bytes, raw bits), P (8), fluidCode (4), variantFlag (4),
//                                    anchor (1)
//    1  QuanelLiquidStates           fluidCode (4), variantFlag (4), threads (1), count (1), then T, P
//                                    (8 + 8) per element
//    2  QuanelDensities              as 1, one more byte after count: the output 0 an array of its own,
//                                    1 the temperature array itself, 2 the pressure array itself
//    3  QuanelSaturation             T (8), fluidCode (4), variantFlag (4)
//    4  QuanelEquation               fluidCode (4), variantFlag (4)
//    5  the texts                    status (4), phase (4); and QuanelExtVersion
//    6  the batch reader             flags (1: bit 0 keep going, bit 1 --properties, bit 2 the input
//                                    uncertainty column), uncertainties (1: low nibble u(T), high
//                                    nibble u(P), indices into kBatchUncertainties), the batch's bytes
//    7  QuanelLiquidProperties       as 0
//    8  QuanelLiquidPropertiesArray  as 1
//    9  QuanelInputUncertainty       as 0, then u(T) (8), u(P) (8)
//   10  QuanelVaporisationEnthalpy   as 3
//   11  QuanelSaturationTemperature  P (8), fluidCode (4), variantFlag (4)
//   12  QuanelSaturationArray        as 1, the temperatures read, the pressures not used
//   13  QuanelSaturationTemperatureArray
//                                    as 2, the pressures read, the temperatures not used; the output
//                                    0 an array of its own, 1 none (null), 2 the pressure array itself
//   14  QuanelVaporisationEnthalpyArray
//                                    as 2, the temperatures read; the output 0 or 2 an array of its
//                                    own, 1 the temperature array itself
//   15  QuanelMixture                T (8), P (8), five mole fractions (5 x 8), branch (4)
//   16  QuanelMixtureArray           threads (1), count (1), same composition (1), branch (4), then
//                                    T, P (8 + 8) and, without the same composition, five mole
//                                    fractions per element (the first element's read for all with it)
//   17  QuanelMixtureDensities       as 16
//   18  QuanelBubblePoint            T (8), five mole fractions (5 x 8)
//   19  QuanelDewPoint               as 18
//   20  QuanelBubbleTemperature      P (8), five mole fractions (5 x 8)
//   21  QuanelDewTemperature         as 20
//   22  QuanelFlashTP                T (8), P (8), five mole fractions (5 x 8)
//   23  QuanelFlashArray             as 16, the branch read and not used
//   24  QuanelPhaseEnvelope          maxPoints (4, at most 512 taken), five mole fractions (5 x 8)
//
// Anchor: bits 0-1 where P lies: 0 P as read, 1 the state's spinodal pressure
// at T, 2 its saturation pressure at T (where the state has one), each moved
// by bits 2-7 (a signed count, -32 to 31) of ulps: mutation alone would
// hardly meet a pressure to the ulp.
//
// Threads (array operations): the byte's value b gives -1, 0, 1, 2 (b % 4 - 1)
// on a costly input, else 1 or -1 (the caller's thread) by its low bit.
// Count: b % 65 on a costly input (elements past the input's end repeat the
// earlier ones), else b % 5.
//
// Aborts when an answer breaks what the header promises:
//   - a state: its status returned and stored; its density the bits of
//     QuanelLiquidDensity and a root of the equation; the status, phase and
//     range flag consistent with each other, with T against Tc and the
//     minimum temperature, P against the saturation and spinodal pressures
//     and the range (quanel_ext.h); the same answer again;
//   - arrays: every element the single call's answer, bit for bit, whatever
//     the threads; the count of densities returned; an output that is
//     exactly an input array computed from the inputs as they were; nothing
//     written for a count of zero or less or a null array;
//   - properties: the state's status, phase, range flag and density; NaN in
//     every double without a density; with one, the mass density, Z,
//     kappa_T, alpha_P, the derivatives and cp - cv consistent with each
//     other, kappa_T >= 0, every value finite but where the header allows
//     otherwise (kappa_T and what divides by dP/drho infinite at the
//     spinodal, ln phi NaN at P < 0, the stated uncertainty NaN where none
//     applies), the ideal-gas limits at zero pressure;
//   - the input uncertainty: NaN exactly without a density or for an input
//     uncertainty that is not a finite number of 0 or more; otherwise the
//     quadrature of alpha_P u(T) and kappa_T u(P);
//   - saturation: the status by T against the own Tc and the minimum
//     temperature; a state with liquid denser than vapour, both positive,
//     its pressure the saturation pressure a state at T reports, where the
//     state at that very pressure is a liquid;
//   - the saturation temperature: the status by P against the saturation
//     pressures at the minimum temperature and the own critical point; the
//     saturation state at the temperature found has that pressure;
//   - saturation arrays: every element (and temperature) the single call's
//     bits, the count of states; the temperatures written over the
//     pressures, or not at all;
//   - the enthalpy of vaporisation: NaN exactly where QuanelSaturation has
//     no state; 0 or more; Clapeyron's equation, T (1/rho'' - 1/rho') dPsat/dT, to
//     1e-5 well inside the curve;
//   - an equation: the status by the fluid code, NUL-terminated texts, the
//     codes it was asked for, zero reserved fields, the same bytes again;
//   - texts: never null, "unknown ..." exactly for unknown codes; a version;
//   - a batch: exit status 0 or 2; the table header of a dialect first (with
//     the property columns when asked); every row of its fields (9, and the
//     property columns), separators in quoted fields not counted; every row
//     with a density reproduced, byte for byte, by reading its own first
//     four fields back and computing the state (and its properties); every
//     invalid row's property fields empty; every note one line starting
//     "quanel-density: ".
// The sanitizers the target is built with report the rest.
//
// Adding an export: a function of a Reader and the Mode, a row of kOperations
// (at its end), a seed in make_corpus.py; check_exports.sh fails until the
// name is called here.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>

#include <cfenv>

#include "cli/arguments.h"
#include "cli/batch_parser.h"
#include "cli/batch_run.h"
#include "cli/density_table.h"
#include "cli/mixture_batch.h"
#include "cli/property_columns.h"
#include "eos/mixture_properties.h"
#include "eos/pressure.h"
#include "interface/mixture_components.h"
#include "interface/density_call.h"
#include "interface/selection.h"
#include "quanel.h"
#include "quanel_ext.h"
#include "solver/root_check.h"

#if defined(__x86_64__) || defined(__i386__)
#define FUZZ_X86 1
#include <xmmintrin.h>
#else
#define FUZZ_X86 0
#endif

namespace {

constexpr std::size_t kCheapElements = 4;
constexpr std::size_t kMaxElements = 64;
constexpr std::size_t kCostlyBatchBytes = 4096;
constexpr double kZeroPressure = 1e-16;  // kPa: below it the density is 0
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

bool gCheapOnly = false;  // QUANEL_FUZZ_CHEAP: no costly calls

// The input after its first two bytes, read field by field, zeros past its
// end.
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
    bool AtEnd() const { return at_ >= size_; }
    std::string_view Rest() const {
        return {reinterpret_cast<const char*>(data_ + at_), size_ - at_};
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

struct Mode {
    unsigned environment;  // 0 the default floating-point environment, 1 to 7 a hostile one
    bool costly;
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
bool KnownFluid(std::uint32_t code) { return (code & 0xFFu) <= 5u; }

bool Terminated(const char* text, std::size_t size) { return std::memchr(text, '\0', size) != nullptr; }

// a and b agree to `relative` of the larger, both finite.
bool Near(double a, double b, double relative) {
    return std::isfinite(a) && std::isfinite(b) && std::fabs(a - b) <= relative * std::fmax(std::fabs(a), std::fabs(b));
}

bool SameOrNear(double a, double b, double relative) { return a == b || Near(a, b, relative); }

// A value whose products and quotients with the others of a tame state stay
// far from overflow and underflow.
bool Tame(double x) { return x == 0.0 || (std::fabs(x) > 1e-100 && std::fabs(x) < 1e100); }

// --- The caller's floating-point environment --------------------------------

#if FUZZ_X86
struct FpState {
    unsigned int mxcsr;
    unsigned short x87Control;
    unsigned short x87Status;
};

FpState ReadFpState() {
    FpState s{};
    s.mxcsr = _mm_getcsr();
    __asm__ __volatile__("fnstcw %0" : "=m"(s.x87Control) : : "memory");
    __asm__ __volatile__("fnstsw %0" : "=m"(s.x87Status) : : "memory");
    return s;
}

// MXCSR and x87 control word of the hostile environments 1 to 7: flags
// preset (low six bits), masks (bits 7-12), rounding (bits 13-14), FTZ (bit
// 15), DAZ (bit 6).
constexpr FpState kHostile[8] = {
    {0x1F80, 0x037F, 0},  // the default
    {0x5FBF, 0x037F, 0},  // round up, every flag already raised
    {0xBFC0, 0x077F, 0},  // round down, flush-to-zero, denormals-are-zero
    {0x7F80, 0x0E7F, 0},  // round toward zero, x87 at 53 bits rounding toward zero
    {0x0000, 0x037F, 0},  // every exception unmasked
    {0x1FE1, 0x027F, 0},  // denormals-are-zero, the inexact and invalid flags raised, x87 at 53 bits
    {0x4100, 0x037F, 0},  // round up, invalid, divide-by-zero and overflow unmasked
    {0xDF82, 0x0F7F, 0},  // round down, flush-to-zero, the denormal flag raised, x87 round toward zero
};
#endif

// Runs `call` (a library call and nothing else) in the mode's environment,
// then puts the default back; fails unless the library handed the
// environment back exactly.
template <class Call>
void InEnvironment(const Mode& mode, const char* what, Call call) {
    if (mode.environment == 0) {
        call();
        return;
    }
#if FUZZ_X86
    const FpState hostile = kHostile[mode.environment & 7u];
    const FpState saved = ReadFpState();
    _mm_setcsr(hostile.mxcsr);
    __asm__ __volatile__("fldcw %0" : : "m"(hostile.x87Control) : "memory");
    call();
    const FpState after = ReadFpState();
    __asm__ __volatile__("fldcw %0" : : "m"(saved.x87Control) : "memory");
    _mm_setcsr(saved.mxcsr);
    if (after.mxcsr != hostile.mxcsr || after.x87Control != hostile.x87Control ||
        ((after.x87Status ^ saved.x87Status) & 0x00FF) != 0) {
        Fail(what, "the caller's floating-point environment not kept (mode " + std::to_string(mode.environment) +
                       ", MXCSR after " + std::to_string(after.mxcsr) + ")");
    }
#else
    static constexpr int kRounding[4] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
    const int rounding = kRounding[mode.environment & 3u];
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetround(rounding);
    if (mode.environment & 4u) std::feraiseexcept(FE_INEXACT | FE_INVALID);
    const int flags = std::fetestexcept(FE_ALL_EXCEPT);
    call();
    const int roundingAfter = std::fegetround(), flagsAfter = std::fetestexcept(FE_ALL_EXCEPT);
    std::fesetround(FE_TONEAREST);
    std::feclearexcept(FE_ALL_EXCEPT);
    if (roundingAfter != rounding || flagsAfter != flags) {
        Fail(what, "the caller's floating-point environment not kept (mode " + std::to_string(mode.environment) + ")");
    }
#endif
}

// --- States ------------------------------------------------------------------

quanel::ActiveEquation gOracle{};

// A density of `code`'s record is a root of its pressure equation at (t, p),
// to the precision of the evaluation (solver/root_check.h).
void CheckRoot(double t, double p, std::uint32_t code, std::uint32_t flag, double density) {
    if (!(density > 0.0)) return;
    const quanel::CatalogueEntry* e = quanel::SelectEntry(code, flag);
    quanel::ActivateEntry(gOracle, *e);
    const double computed = quanel::Pressure(gOracle, t, density);
    const double rhoRT = density * gOracle.gasConstant * t;
    if (!(std::fabs(computed - p) <= 1e-6 * std::fmax(std::fabs(p), rhoRT)) ||
        !quanel::IsEvaluatedRoot(gOracle, t, p, density)) {
        Fail("a density that is no root", t, p, code, flag);
    }
}

void CheckState(double t, double p, std::uint32_t code, std::uint32_t flag, const QuanelState& s) {
    auto fail = [&](const char* what) { Fail(what, t, p, code, flag); };
    if (s.reserved != 0 || (s.inRange != 0 && s.inRange != 1)) fail("reserved field or range flag");
    if ((s.status == QUANEL_STATUS_OK) == std::isnan(s.density)) fail("a density without ok, or ok without one");
    if (s.status != QUANEL_STATUS_OK && s.phase != QUANEL_PHASE_NONE) fail("a phase without a density");
    if (!KnownFluid(code)) {
        if (s.status != QUANEL_STATUS_UNKNOWN_FLUID || s.inRange != 0) fail("an unknown fluid's state");
        return;
    }
    if (Bits(s.density) != Bits(QuanelLiquidDensity(t, p, code, flag))) fail("not the classic call's bits");
    if (!ValidTemperature(t) || !std::isfinite(p)) {
        if (s.status != QUANEL_STATUS_INVALID_INPUT || s.inRange != 0) fail("invalid input not refused");
        return;
    }
    if (s.status == QUANEL_STATUS_OK && !(std::isfinite(s.density) && s.density >= 0.0)) fail("a density");
    CheckRoot(t, p, code, flag, s.density);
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
        case QUANEL_PHASE_VAPOUR:
            // The one root below the own critical density, above the own
            // critical temperature but below the stored one.
            if (!subcritical || t < e.ownCriticalTemperature || !(s.density < e.ownCriticalDensity)) {
                fail("a vapour from the liquid state");
            }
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
            // Above Tc, or above the own critical temperature below it.
            if ((subcritical && t < e.ownCriticalTemperature) || !(p < 0.0)) {
                fail("no root other than at a negative pressure above Tc");
            }
            break;
        case QUANEL_STATUS_NOT_CONVERGED:
            if (subcritical ? p < s.spinodalPressure : p < 0.0) fail("not converged where there is no root");
            break;
        default:
            fail("a state's status");
    }
}

struct Point {
    double t, p;
    std::uint32_t code, flag;
};

// P moved by `ulps` steps between doubles.
double UlpsAway(double p, int ulps) {
    for (; ulps > 0; --ulps) p = std::nextafter(p, kInfinity);
    for (; ulps < 0; ++ulps) p = std::nextafter(p, -kInfinity);
    return p;
}

Point ReadPoint(Reader& in) {
    Point x{};
    x.t = in.Next<double>();
    x.p = in.Next<double>();
    x.code = in.Next<std::uint32_t>();
    x.flag = in.Next<std::uint32_t>();
    const std::uint8_t anchor = in.Next<std::uint8_t>();
    if ((anchor & 3u) == 1u || (anchor & 3u) == 2u) {
        QuanelState s{};
        QuanelLiquidState(x.t, x.p, x.code, x.flag, &s);
        const double at = (anchor & 3u) == 1u ? s.spinodalPressure : s.saturationPressure;
        if (std::isfinite(at)) x.p = UlpsAway(at, static_cast<std::int8_t>(anchor) >> 2);
    }
    return x;
}

void State(Reader& in, const Mode& mode) {
    const Point x = ReadPoint(in);
    const double t = x.t, p = x.p;
    const std::uint32_t code = x.code, flag = x.flag;
    QuanelState s{};
    if (QuanelLiquidState(t, p, code, flag, &s) != s.status) Fail("returned status", t, p, code, flag);
    CheckState(t, p, code, flag, s);
    if (QuanelLiquidState(t, p, code, flag, nullptr) != s.status) Fail("status without out", t, p, code, flag);
    QuanelState again{};
    InEnvironment(mode, "QuanelLiquidState", [&] { QuanelLiquidState(t, p, code, flag, &again); });
    if (std::memcmp(&again, &s, sizeof s) != 0) Fail("a repeated state differs", t, p, code, flag);
    double classic = 0.0;
    InEnvironment(mode, "QuanelLiquidDensity", [&] { classic = QuanelLiquidDensity(t, p, code, flag); });
    if (KnownFluid(code) && Bits(classic) != Bits(s.density)) Fail("the classic call differs", t, p, code, flag);
}

// --- Arrays ------------------------------------------------------------------

struct Arrays {
    std::uint32_t code, flag;
    std::int32_t threads;
    std::int64_t count;
    double temperature[kMaxElements];
    double pressure[kMaxElements];
};

Arrays ReadArrays(Reader& in, const Mode& mode, std::uint8_t* output) {
    Arrays a{};
    a.code = in.Next<std::uint32_t>();
    a.flag = in.Next<std::uint32_t>();
    const std::uint8_t threads = in.Next<std::uint8_t>(), count = in.Next<std::uint8_t>();
    a.threads = mode.costly ? static_cast<std::int32_t>(threads % 4u) - 1 : (threads & 1u) ? 1 : -1;
    a.count = count % ((mode.costly ? kMaxElements : kCheapElements) + 1);
    if (output != nullptr) *output = in.Next<std::uint8_t>() % 3u;
    std::int64_t read = 0;
    for (std::int64_t i = 0; i < a.count; ++i) {
        if (in.AtEnd() && read > 0) {
            a.temperature[i] = a.temperature[i % read];
            a.pressure[i] = a.pressure[i % read];
            continue;
        }
        a.temperature[i] = in.Next<double>();
        a.pressure[i] = in.Next<double>();
        ++read;
    }
    return a;
}

// Without states or arrays an array call returns 0 and writes nothing.
// (The call's first array is the one it reads first; `readsPressure`: it
// reads the second too.)
template <class Result, class Call>
void CheckRefusals(const Arrays& a, Call call, bool readsPressure = true) {
    Result out[2];
    std::memset(out, 0xA5, sizeof out);
    Result untouched[2];
    std::memcpy(untouched, out, sizeof out);
    const double t[2] = {250.0, 250.0}, p[2] = {5000.0, 5000.0};
    const std::int64_t counts[] = {0, -1, std::numeric_limits<std::int64_t>::min()};
    for (std::int64_t count : counts) {
        if (call(count, t, p, out) != 0) Fail("an array call without states", std::to_string(count));
    }
    if (call(2, nullptr, p, out) != 0 || (readsPressure && call(2, t, nullptr, out) != 0) ||
        call(2, t, p, nullptr) != 0) {
        Fail("an array call with a null array", std::to_string(a.code));
    }
    if (std::memcmp(out, untouched, sizeof out) != 0) Fail("a refused array call wrote", std::to_string(a.code));
}

void States(Reader& in, const Mode& mode) {
    Arrays a = ReadArrays(in, mode, nullptr);
    auto call = [&](std::int64_t count, const double* t, const double* p, QuanelState* out) {
        return QuanelLiquidStates(count, t, p, a.code, a.flag, out, a.threads);
    };
    if (a.count == 0) return CheckRefusals<QuanelState>(a, call);
    QuanelState out[kMaxElements];
    std::memset(out, 0xA5, sizeof out);
    std::int64_t densities = 0;
    InEnvironment(mode, "QuanelLiquidStates", [&] { densities = call(a.count, a.temperature, a.pressure, out); });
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

void Densities(Reader& in, const Mode& mode) {
    std::uint8_t output = 0;
    Arrays a = ReadArrays(in, mode, &output);
    if (a.count == 0) {
        return CheckRefusals<double>(a, [&](std::int64_t count, const double* t, const double* p, double* out) {
            return QuanelDensities(count, t, p, a.code, a.flag, out, a.threads);
        });
    }
    double expected[kMaxElements];
    std::int64_t found = 0;
    // An unknown fluid has no density (the classic call would reuse its
    // remembered selection).
    const bool known = KnownFluid(a.code);
    for (std::int64_t i = 0; i < a.count; ++i) {
        expected[i] = known ? QuanelLiquidDensity(a.temperature[i], a.pressure[i], a.code, a.flag) : kNaN;
        found += expected[i] == expected[i];
    }
    const Arrays inputs = a;
    double own[kMaxElements];
    double* out = output == 1 ? a.temperature : output == 2 ? a.pressure : own;
    std::int64_t densities = 0;
    InEnvironment(mode, "QuanelDensities", [&] {
        densities = QuanelDensities(a.count, a.temperature, a.pressure, a.code, a.flag, out, a.threads);
    });
    for (std::int64_t i = 0; i < a.count; ++i) {
        if (Bits(out[i]) != Bits(expected[i])) {
            Fail("an array density differs from the classic call", inputs.temperature[i], inputs.pressure[i], a.code,
                 a.flag);
        }
    }
    if (densities != found) Fail("the count of densities", std::to_string(densities));
}

// --- Properties --------------------------------------------------------------

void CheckProperties(double t, double p, std::uint32_t code, std::uint32_t flag, const QuanelProperties& r) {
    auto fail = [&](const char* what) { Fail(what, t, p, code, flag); };
    QuanelState s{};
    QuanelLiquidState(t, p, code, flag, &s);
    if (r.status != s.status || r.phase != s.phase || r.inRange != s.inRange || r.reserved != 0) {
        fail("the properties' status, phase or range flag is not the state's");
    }
    const double values[] = {r.density,
                             r.massDensity,
                             r.compressibilityFactor,
                             r.densityTemperatureDerivative,
                             r.densityPressureDerivative,
                             r.isothermalCompressibility,
                             r.thermalExpansion,
                             r.pressureTemperatureDerivative,
                             r.lnFugacityCoefficient,
                             r.residualEnthalpy,
                             r.residualEntropy,
                             r.heatCapacityDifference,
                             r.equationUncertainty,
                             r.uncertaintyCoverage};
    if (r.status != QUANEL_STATUS_OK) {
        for (double v : values) {
            if (!std::isnan(v)) fail("a property without a density");
        }
        return;
    }
    if (Bits(r.density) != Bits(s.density)) fail("the properties' density is not the state's");
    QuanelEquationInfo e{};
    QuanelEquation(code, flag, &e);
    if (Bits(r.massDensity) != Bits(r.density * e.molarMass)) fail("the mass density");
    const double kappa = r.isothermalCompressibility;
    if (!(kappa >= 0.0)) fail("kappa_T negative or NaN with status ok");
    // Where the liquid branch ends (dP/drho = 0) kappa_T is +inf, and with it
    // what divides by dP/drho: drho/dP, drho/dT, alpha_P, cp - cv.
    const bool spinodal = kappa == kInfinity;
    const bool finite = std::isfinite(r.density) && std::isfinite(r.massDensity) &&
                        std::isfinite(r.compressibilityFactor) && std::isfinite(r.pressureTemperatureDerivative) &&
                        std::isfinite(r.residualEnthalpy) && std::isfinite(r.residualEntropy) &&
                        (spinodal || (std::isfinite(r.densityTemperatureDerivative) &&
                                      std::isfinite(r.densityPressureDerivative) &&
                                      std::isfinite(r.thermalExpansion) && std::isfinite(r.heatCapacityDifference)));
    if (!finite) fail("a property not finite with status ok");
    if (std::isnan(r.densityTemperatureDerivative) || std::isnan(r.densityPressureDerivative) ||
        std::isnan(r.thermalExpansion) || std::isnan(r.heatCapacityDifference)) {
        fail("a derivative NaN with status ok");
    }
    // ln phi: NaN exactly at P < 0 (Z < 0).
    if (std::isnan(r.lnFugacityCoefficient) != (p < 0.0 && r.density != 0.0) ||
        std::isinf(r.lnFugacityCoefficient)) {
        fail("ln phi");
    }
    // The stated uncertainty: a coverage factor only with a figure; none for
    // nitrous oxide, the GERG-2004 equations or P < 0.
    const double u = r.equationUncertainty, k = r.uncertaintyCoverage;
    if ((std::isnan(u) && !std::isnan(k)) || (!std::isnan(u) && !(u > 0.0 && u < 1.0)) ||
        (!std::isnan(k) && !(k > 0.0 && k < 10.0))) {
        fail("the equation's uncertainty");
    }
    const bool stated = (code & 0xFFu) != 5u && (flag & 0xFFu) == 0u && p >= 0.0;
    if (!stated && !std::isnan(u)) fail("an uncertainty where none is stated");
    if (r.density == 0.0) {
        // The ideal-gas limits at zero pressure.
        if (r.compressibilityFactor != 1.0 || r.lnFugacityCoefficient != 0.0 || kappa != kInfinity ||
            !SameOrNear(r.thermalExpansion, 1.0 / t, 1e-15) ||
            !SameOrNear(r.heatCapacityDifference, e.gasConstant, 1e-15)) {
            fail("the ideal-gas limits at zero pressure");
        }
        return;
    }
    if (!(Tame(t) && Tame(p) && Tame(r.density) && Tame(kappa) && Tame(r.thermalExpansion) &&
          Tame(r.pressureTemperatureDerivative) && Tame(r.densityPressureDerivative) &&
          Tame(r.densityTemperatureDerivative) && Tame(r.heatCapacityDifference))) {
        return;
    }
    // The relations between them, each a few roundings apart.
    const double rho = r.density;
    if (!Near(r.compressibilityFactor, p / (rho * e.gasConstant * t), 1e-14)) fail("Z is not P / (rho R T)");
    if (!Near(kappa, r.densityPressureDerivative / rho, 1e-14)) fail("kappa_T is not (drho/dP) / rho");
    if (!Near(r.thermalExpansion, -r.densityTemperatureDerivative / rho, 1e-14) && r.thermalExpansion != 0.0) {
        fail("alpha_P is not -(drho/dT) / rho");
    }
    if (!Near(r.densityTemperatureDerivative, -r.pressureTemperatureDerivative * r.densityPressureDerivative, 1e-13) &&
        r.densityTemperatureDerivative != 0.0) {
        fail("drho/dT is not -(dP/dT) (drho/dP)");
    }
    const double cpcv = t * r.thermalExpansion * r.thermalExpansion / (rho * kappa);
    if (Tame(cpcv) && !Near(r.heatCapacityDifference, cpcv, 1e-13)) fail("cp - cv is not T alpha^2 / (rho kappa)");
}

void Properties(Reader& in, const Mode& mode) {
    const Point x = ReadPoint(in);
    const double t = x.t, p = x.p;
    const std::uint32_t code = x.code, flag = x.flag;
    QuanelProperties r{};
    std::int32_t status = -1;
    InEnvironment(mode, "QuanelLiquidProperties", [&] { status = QuanelLiquidProperties(t, p, code, flag, &r); });
    if (status != r.status || QuanelLiquidProperties(t, p, code, flag, nullptr) != status) {
        Fail("returned status", t, p, code, flag);
    }
    QuanelProperties again{};
    QuanelLiquidProperties(t, p, code, flag, &again);
    if (std::memcmp(&again, &r, sizeof r) != 0) Fail("repeated properties differ", t, p, code, flag);
    CheckProperties(t, p, code, flag, r);
}

void PropertiesArray(Reader& in, const Mode& mode) {
    Arrays a = ReadArrays(in, mode, nullptr);
    auto call = [&](std::int64_t count, const double* t, const double* p, QuanelProperties* out) {
        return QuanelLiquidPropertiesArray(count, t, p, a.code, a.flag, out, a.threads);
    };
    if (a.count == 0) return CheckRefusals<QuanelProperties>(a, call);
    QuanelProperties out[kMaxElements];
    std::memset(out, 0xA5, sizeof out);
    std::int64_t densities = 0;
    InEnvironment(mode, "QuanelLiquidPropertiesArray",
                  [&] { densities = call(a.count, a.temperature, a.pressure, out); });
    std::int64_t expected = 0;
    for (std::int64_t i = 0; i < a.count; ++i) {
        QuanelProperties single{};
        QuanelLiquidProperties(a.temperature[i], a.pressure[i], a.code, a.flag, &single);
        if (std::memcmp(&single, &out[i], sizeof single) != 0) {
            Fail("an array element differs from the single call", a.temperature[i], a.pressure[i], a.code, a.flag);
        }
        expected += single.status == QUANEL_STATUS_OK;
    }
    if (densities != expected) Fail("the count of densities", std::to_string(densities));
}

void InputUncertainty(Reader& in, const Mode& mode) {
    const Point x = ReadPoint(in);
    const double t = x.t, p = x.p;
    const std::uint32_t code = x.code, flag = x.flag;
    const double uT = in.Next<double>(), uP = in.Next<double>();
    double u = 0.0;
    InEnvironment(mode, "QuanelInputUncertainty", [&] { u = QuanelInputUncertainty(t, p, code, flag, uT, uP); });
    auto fail = [&](const char* what) {
        std::fprintf(stderr, "u(T) %.17g K, u(P) %.17g kPa: ", uT, uP);
        Fail(what, t, p, code, flag);
    };
    const bool validU = std::isfinite(uT) && uT >= 0.0 && std::isfinite(uP) && uP >= 0.0;
    QuanelProperties r{};
    QuanelLiquidProperties(t, p, code, flag, &r);
    if (!validU || r.status != QUANEL_STATUS_OK) {
        if (!std::isnan(u)) fail("an input uncertainty without a density or with an invalid input uncertainty");
        return;
    }
    if (!(u >= 0.0)) fail("an input uncertainty NaN or negative with a density");
    // An uncertainty of 0 contributes 0, whatever the coefficient.
    const double a = uT == 0.0 ? 0.0 : r.thermalExpansion * uT;
    const double b = uP == 0.0 ? 0.0 : r.isothermalCompressibility * uP;
    if (Tame(a) && Tame(b) && !Near(u, std::sqrt(a * a + b * b), 1e-14)) {
        fail("the input uncertainty is not the quadrature of alpha_P u(T) and kappa_T u(P)");
    }
}

// --- Saturation --------------------------------------------------------------

void CheckSaturationState(const QuanelSaturationState& s, const char* what, double t, std::uint32_t code,
                          std::uint32_t flag) {
    if (s.reserved != 0) Fail(what, t, 0.0, code, flag);
    if (s.status != QUANEL_STATUS_OK) {
        if (!(std::isnan(s.pressure) && std::isnan(s.liquidDensity) && std::isnan(s.vapourDensity))) {
            Fail("saturation values without a saturation state", t, 0.0, code, flag);
        }
        return;
    }
    if (!(std::isfinite(s.pressure) && s.pressure > 0.0 && std::isfinite(s.liquidDensity) &&
          s.liquidDensity >= s.vapourDensity && s.vapourDensity > 0.0)) {
        Fail("saturation values", t, s.pressure, code, flag);
    }
}

void Saturation(Reader& in, const Mode& mode) {
    const double t = in.Next<double>();
    const std::uint32_t code = in.Next<std::uint32_t>(), flag = in.Next<std::uint32_t>();
    auto fail = [&](const char* what) { Fail(what, t, 0.0, code, flag); };
    QuanelSaturationState s{};
    if (QuanelSaturation(t, code, flag, &s) != s.status || QuanelSaturation(t, code, flag, nullptr) != s.status) {
        fail("returned status");
    }
    QuanelSaturationState again{};
    InEnvironment(mode, "QuanelSaturation", [&] { QuanelSaturation(t, code, flag, &again); });
    if (std::memcmp(&again, &s, sizeof s) != 0) fail("a repeated saturation state differs");
    CheckSaturationState(s, "reserved field", t, code, flag);
    if (!KnownFluid(code)) {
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
    // Between the stored Tc and an own critical temperature above it a state
    // is supercritical, without a saturation pressure.
    if (t >= e.criticalTemperature) return;
    QuanelState at{};
    QuanelLiquidState(t, s.pressure, code, flag, &at);
    if (Bits(at.saturationPressure) != Bits(s.pressure)) fail("the state's saturation pressure differs");
    if (at.status == QUANEL_STATUS_OK && at.phase != QUANEL_PHASE_LIQUID) {
        fail("the state at the saturation pressure is not a liquid");
    }
}

void VaporisationEnthalpy(Reader& in, const Mode& mode) {
    const double t = in.Next<double>();
    const std::uint32_t code = in.Next<std::uint32_t>(), flag = in.Next<std::uint32_t>();
    auto fail = [&](const char* what) { Fail(what, t, 0.0, code, flag); };
    double h = 0.0;
    InEnvironment(mode, "QuanelVaporisationEnthalpy", [&] { h = QuanelVaporisationEnthalpy(t, code, flag); });
    QuanelSaturationState s{};
    QuanelSaturation(t, code, flag, &s);
    if (s.status != QUANEL_STATUS_OK) {
        if (!std::isnan(h)) fail("an enthalpy of vaporisation without a saturation state");
        return;
    }
    if (!(std::isfinite(h) && h >= 0.0)) fail("an enthalpy of vaporisation not finite and 0 or more");
    // Clapeyron: h'' - h' = T (v'' - v') dPsat/dT, the slope by a central
    // difference of the compiled curve, well inside it.
    QuanelEquationInfo e{};
    QuanelEquation(code, flag, &e);
    const double step = 1e-5 * t;
    if (!(t - step > e.minTemperature && t < 0.98 * e.ownCriticalTemperature)) return;
    QuanelSaturationState below{}, above{};
    QuanelSaturation(t - step, code, flag, &below);
    QuanelSaturation(t + step, code, flag, &above);
    const double slope = (above.pressure - below.pressure) / (2.0 * step);
    const double clapeyron = t * (1.0 / s.vapourDensity - 1.0 / s.liquidDensity) * slope;
    if (!Near(h, clapeyron, 1e-5)) {
        Fail("the enthalpy of vaporisation misses Clapeyron's equation", t, h - clapeyron, code, flag);
    }
}

void SaturationTemperature(Reader& in, const Mode& mode) {
    const double p = in.Next<double>();
    const std::uint32_t code = in.Next<std::uint32_t>(), flag = in.Next<std::uint32_t>();
    auto fail = [&](const char* what) { Fail(what, 0.0, p, code, flag); };
    double t = 0.0;
    QuanelSaturationState s{};
    std::int32_t status = -1;
    InEnvironment(mode, "QuanelSaturationTemperature",
                  [&] { status = QuanelSaturationTemperature(p, code, flag, &t, &s); });
    double tAgain = 0.0;
    if (status != s.status || QuanelSaturationTemperature(p, code, flag, nullptr, nullptr) != status ||
        QuanelSaturationTemperature(p, code, flag, &tAgain, nullptr) != status || Bits(tAgain) != Bits(t)) {
        fail("returned status or temperature");
    }
    CheckSaturationState(s, "reserved field", t, code, flag);
    if ((status == QUANEL_STATUS_OK) == std::isnan(t)) fail("a saturation temperature without ok, or ok without one");
    if (!KnownFluid(code)) {
        if (status != QUANEL_STATUS_UNKNOWN_FLUID) fail("an unknown fluid's saturation temperature");
        return;
    }
    if (!std::isfinite(p)) {
        if (status != QUANEL_STATUS_INVALID_INPUT) fail("invalid pressure not refused");
        return;
    }
    QuanelEquationInfo e{};
    QuanelEquation(code, flag, &e);
    QuanelSaturationState lowest{};
    QuanelSaturation(e.minTemperature, code, flag, &lowest);
    const double low = lowest.pressure, high = e.ownCriticalPressure;
    // Within rounding of either end the answer may go either way.
    if (p > low * (1.0 + 1e-12) && p < high * (1.0 - 1e-12)) {
        if (status != QUANEL_STATUS_OK) fail("no saturation temperature inside the curve's pressures");
    } else if (p < low * (1.0 - 1e-12) || p > high * (1.0 + 1e-12)) {
        if (status != QUANEL_STATUS_NO_SATURATION) fail("a saturation temperature outside the curve's pressures");
    }
    if (status != QUANEL_STATUS_OK) return;
    if (!(t >= e.minTemperature && t <= e.ownCriticalTemperature)) fail("a saturation temperature off the curve");
    if (!Near(s.pressure, p, 1e-11)) fail("the saturation state's pressure is not P");
    QuanelSaturationState at{};
    QuanelSaturation(t, code, flag, &at);
    if (at.status != QUANEL_STATUS_OK || !Near(at.pressure, p, 1e-11)) {
        fail("the saturation pressure at the saturation temperature is not P");
    }
}

// --- Saturation arrays ------------------------------------------------------

void SaturationArray(Reader& in, const Mode& mode) {
    Arrays a = ReadArrays(in, mode, nullptr);
    auto call = [&](std::int64_t count, const double* t, const double*, QuanelSaturationState* out) {
        return QuanelSaturationArray(count, t, a.code, a.flag, out, a.threads);
    };
    if (a.count == 0) return CheckRefusals<QuanelSaturationState>(a, call, false);
    QuanelSaturationState out[kMaxElements];
    std::memset(out, 0xA5, sizeof out);
    std::int64_t found = 0;
    InEnvironment(mode, "QuanelSaturationArray", [&] { found = call(a.count, a.temperature, nullptr, out); });
    std::int64_t expected = 0;
    for (std::int64_t i = 0; i < a.count; ++i) {
        QuanelSaturationState single{};
        QuanelSaturation(a.temperature[i], a.code, a.flag, &single);
        if (std::memcmp(&single, &out[i], sizeof single) != 0) {
            Fail("an array element differs from the single call", a.temperature[i], 0.0, a.code, a.flag);
        }
        expected += single.status == QUANEL_STATUS_OK;
    }
    if (found != expected) Fail("the count of saturation states", std::to_string(found));
}

void SaturationTemperatureArray(Reader& in, const Mode& mode) {
    std::uint8_t output = 0;
    Arrays a = ReadArrays(in, mode, &output);
    auto call = [&](std::int64_t count, const double* p, double* t, QuanelSaturationState* out) {
        return QuanelSaturationTemperatureArray(count, p, a.code, a.flag, t, out, a.threads);
    };
    if (a.count == 0) {
        return CheckRefusals<QuanelSaturationState>(
            a, [&](std::int64_t count, const double* p, const double*, QuanelSaturationState* out) {
                double t[2];
                return call(count, p, t, out);
            }, false);
    }
    const Arrays inputs = a;
    double own[kMaxElements];
    double* t = output == 1 ? nullptr : output == 2 ? a.pressure : own;
    QuanelSaturationState out[kMaxElements];
    std::memset(out, 0xA5, sizeof out);
    std::int64_t found = 0;
    InEnvironment(mode, "QuanelSaturationTemperatureArray", [&] { found = call(a.count, a.pressure, t, out); });
    std::int64_t expected = 0;
    for (std::int64_t i = 0; i < a.count; ++i) {
        double singleT = 0.0;
        QuanelSaturationState single{};
        QuanelSaturationTemperature(inputs.pressure[i], a.code, a.flag, &singleT, &single);
        if (std::memcmp(&single, &out[i], sizeof single) != 0 || (t != nullptr && Bits(t[i]) != Bits(singleT))) {
            Fail("an array element differs from the single call", 0.0, inputs.pressure[i], a.code, a.flag);
        }
        expected += single.status == QUANEL_STATUS_OK;
    }
    if (found != expected) Fail("the count of saturation temperatures", std::to_string(found));
}

void VaporisationEnthalpyArray(Reader& in, const Mode& mode) {
    std::uint8_t output = 0;
    Arrays a = ReadArrays(in, mode, &output);
    if (a.count == 0) {
        return CheckRefusals<double>(
            a, [&](std::int64_t count, const double* t, const double*, double* out) {
                return QuanelVaporisationEnthalpyArray(count, t, a.code, a.flag, out, a.threads);
            }, false);
    }
    const Arrays inputs = a;
    double own[kMaxElements];
    double* out = output == 1 ? a.temperature : own;
    std::int64_t found = 0;
    InEnvironment(mode, "QuanelVaporisationEnthalpyArray", [&] {
        found = QuanelVaporisationEnthalpyArray(a.count, a.temperature, a.code, a.flag, out, a.threads);
    });
    std::int64_t expected = 0;
    for (std::int64_t i = 0; i < a.count; ++i) {
        const double single = QuanelVaporisationEnthalpy(inputs.temperature[i], a.code, a.flag);
        if (Bits(single) != Bits(out[i])) {
            Fail("an array element differs from the single call", inputs.temperature[i], 0.0, a.code, a.flag);
        }
        expected += !std::isnan(single);
    }
    if (found != expected) Fail("the count of enthalpies", std::to_string(found));
}

// --- The equation and the texts ----------------------------------------------

void Equation(Reader& in, const Mode& mode) {
    const std::uint32_t code = in.Next<std::uint32_t>(), flag = in.Next<std::uint32_t>();
    auto fail = [&](const char* what) { Fail(what, 0.0, 0.0, code, flag); };
    QuanelEquationInfo e{};
    if (QuanelEquation(code, flag, &e) != e.status || QuanelEquation(code, flag, nullptr) != e.status) {
        fail("returned status");
    }
    QuanelEquationInfo again{};
    InEnvironment(mode, "QuanelEquation", [&] { QuanelEquation(code, flag, &again); });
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

void Texts(Reader& in, const Mode&) {
    const std::int32_t status = in.Next<std::int32_t>(), phase = in.Next<std::int32_t>();
    const char* s = QuanelStatusText(status);
    const char* p = QuanelPhaseText(phase);
    if (s == nullptr || p == nullptr) Fail("a null text", std::to_string(status) + " " + std::to_string(phase));
    const bool knownStatus = status >= QUANEL_STATUS_OK && status <= QUANEL_STATUS_TWO_PHASE;
    const bool knownPhase = phase >= QUANEL_PHASE_NONE && phase <= QUANEL_PHASE_TWO_PHASE;
    if (knownStatus == (std::strcmp(s, "unknown status") == 0)) Fail("status text", std::to_string(status));
    if (knownPhase == (std::strcmp(p, "unknown phase") == 0)) Fail("phase text", std::to_string(phase));
    // The version: digits and points, "x.y.z".
    const char* version = QuanelExtVersion();
    if (version == nullptr || std::strspn(version, "0123456789.") != std::strlen(version) ||
        std::count(version, version + std::strlen(version), '.') != 2 || version[0] == '.') {
        Fail("the version", version == nullptr ? "null" : version);
    }
}

// --- The whole state ---------------------------------------------------------

// A whole state: its branch the one asked for; without a density every
// double NaN but the saturation and spinodal pressures, and no phase; with
// one, on the liquid branch of a solved state (`solved`; not a saturated
// phase) the classic call's bits, and u and g consistent with h and s.
void CheckThermo(const QuanelThermoState& x, double t, double p, std::uint32_t code, std::uint32_t flag,
                 std::int32_t branch, bool solved = true) {
    if (x.branch != branch) Fail("the branch field is not the branch asked for", t, p, code, flag);
    const bool validBranch = branch >= QUANEL_BRANCH_LIQUID && branch <= QUANEL_BRANCH_STABLE;
    if (KnownFluid(code) && !validBranch && x.status != QUANEL_STATUS_INVALID_INPUT) {
        Fail("a branch out of range is not invalid input", t, p, code, flag);
    }
    const double others[] = {x.density,          x.massDensity,           x.compressibilityFactor,
                             x.isochoricHeatCapacity, x.isobaricHeatCapacity, x.speedOfSound,
                             x.enthalpy,         x.entropy,               x.internalEnergy,
                             x.gibbsEnergy,      x.jouleThomsonCoefficient, x.isentropicExponent,
                             x.isothermalCompressibility, x.thermalExpansion, x.lnFugacityCoefficient,
                             x.idealGasHeatCapacity, x.equationUncertainty, x.uncertaintyCoverage};
    if (x.status != QUANEL_STATUS_OK) {
        for (double d : others) {
            if (!std::isnan(d)) Fail("a whole state's number without a density", t, p, code, flag);
        }
        if (x.phase != QUANEL_PHASE_NONE) Fail("a phase without a density", t, p, code, flag);
        return;
    }
    if (solved && branch == QUANEL_BRANCH_LIQUID && Bits(x.density) != Bits(QuanelLiquidDensity(t, p, code, flag))) {
        Fail("the liquid branch's density is not the classic call's bits", t, p, code, flag);
    }
    // u = h - P/rho holds with the equation's own pressure at the density,
    // which the call's P matches to the root check's tolerance: in the
    // record's range to 1e-8 of P/rho (far outside it, where the evaluation's
    // rounding is large, not checked).
    if (x.density == 0.0 || !x.inRange || !(Tame(x.enthalpy) && Tame(x.entropy) && Tame(x.density) && Tame(p))) {
        return;
    }
    const double scale = std::fabs(x.enthalpy) + std::fabs(t * x.entropy) + std::fabs(p / x.density);
    if (std::fabs(x.internalEnergy - (x.enthalpy - p / x.density)) > 1e-12 * scale + 1e-8 * std::fabs(p / x.density)) {
        Fail("u is not h - P/rho", t, p, code, flag);
    }
    if (std::fabs(x.gibbsEnergy - (x.enthalpy - t * x.entropy)) > 1e-12 * scale) {
        Fail("g is not h - T s", t, p, code, flag);
    }
}

void Thermo(Reader& in, const Mode& mode) {
    const Point x = ReadPoint(in);
    const double t = x.t, p = x.p;
    const std::uint32_t code = x.code, flag = x.flag;
    const std::int32_t branch = static_cast<std::int32_t>(in.Next<std::uint8_t>() % 6u) - 1;  // -1 to 4
    QuanelThermoState r{};
    std::int32_t status = -1;
    InEnvironment(mode, "QuanelThermo", [&] { status = QuanelThermo(t, p, code, flag, branch, &r); });
    if (status != r.status || QuanelThermo(t, p, code, flag, branch, nullptr) != status) {
        Fail("returned status", t, p, code, flag);
    }
    QuanelThermoState again{};
    QuanelThermo(t, p, code, flag, branch, &again);
    if (std::memcmp(&again, &r, sizeof r) != 0) Fail("a repeated whole state differs", t, p, code, flag);
    CheckThermo(r, t, p, code, flag, branch);
}

void ThermoArray(Reader& in, const Mode& mode) {
    std::uint8_t branchByte = 0;
    Arrays a = ReadArrays(in, mode, &branchByte);
    const std::int32_t branch = branchByte;
    auto call = [&](std::int64_t count, const double* t, const double* p, QuanelThermoState* out) {
        return QuanelThermoArray(count, t, p, a.code, a.flag, branch, out, a.threads);
    };
    if (a.count == 0) return CheckRefusals<QuanelThermoState>(a, call);
    QuanelThermoState out[kMaxElements];
    std::memset(out, 0xA5, sizeof out);
    std::int64_t densities = 0;
    InEnvironment(mode, "QuanelThermoArray", [&] { densities = call(a.count, a.temperature, a.pressure, out); });
    std::int64_t expected = 0;
    for (std::int64_t i = 0; i < a.count; ++i) {
        QuanelThermoState single{};
        QuanelThermo(a.temperature[i], a.pressure[i], a.code, a.flag, branch, &single);
        if (std::memcmp(&single, &out[i], sizeof single) != 0) {
            Fail("an array element differs from the single call", a.temperature[i], a.pressure[i], a.code, a.flag);
        }
        expected += single.status == QUANEL_STATUS_OK;
    }
    if (densities != expected) Fail("the count of densities", std::to_string(densities));
}

// The saturated phases: the saturation state's status, pressure and
// densities (their bits), branches and phases as named, equal Gibbs
// energies.
void SaturationThermo(Reader& in, const Mode& mode) {
    const double t = in.Next<double>();
    const std::uint32_t code = in.Next<std::uint32_t>(), flag = in.Next<std::uint32_t>();
    QuanelThermoState liquid{}, vapour{};
    std::int32_t status = -1;
    InEnvironment(mode, "QuanelSaturationThermo",
                  [&] { status = QuanelSaturationThermo(t, code, flag, &liquid, &vapour); });
    QuanelSaturationState s{};
    QuanelSaturation(t, code, flag, &s);
    if (status != s.status || liquid.status != status || vapour.status != status ||
        QuanelSaturationThermo(t, code, flag, nullptr, nullptr) != status) {
        Fail("the saturated phases' status is not the saturation state's", t, 0.0, code, flag);
    }
    CheckThermo(liquid, t, s.pressure, code, flag, QUANEL_BRANCH_LIQUID, false);
    CheckThermo(vapour, t, s.pressure, code, flag, QUANEL_BRANCH_VAPOUR, false);
    if (status != QUANEL_STATUS_OK) return;
    if (Bits(liquid.density) != Bits(s.liquidDensity) || Bits(vapour.density) != Bits(s.vapourDensity) ||
        Bits(liquid.saturationPressure) != Bits(s.pressure) || Bits(vapour.saturationPressure) != Bits(s.pressure)) {
        Fail("the saturated phases are not at the saturation state", t, s.pressure, code, flag);
    }
    if (liquid.phase != QUANEL_PHASE_LIQUID || vapour.phase != QUANEL_PHASE_VAPOUR) {
        Fail("the saturated phases' phases", t, s.pressure, code, flag);
    }
    QuanelEquationInfo e{};
    QuanelEquation(code, flag, &e);
    if (std::fabs(liquid.gibbsEnergy - vapour.gibbsEnergy) > 1e-8 * e.gasConstant * t) {
        Fail("the saturated phases' Gibbs energies differ", t, s.pressure, code, flag);
    }
}

// --- The batch reader --------------------------------------------------------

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

// The input uncertainties a batch run may be given (the tool takes finite
// values of 0 or more).
constexpr double kBatchUncertainties[16] = {0.0,   0.01, 0.1,  1.0,    1e-300, 1e300, 5e-324, 0.05,
                                            1e-6,  10.0, 1e3,  1.7e308, 2.0,   0.5,   1e-12,  100.0};

void Batch(Reader& in, const Mode& mode) {
    const std::uint8_t flags = in.Next<std::uint8_t>(), uncertainties = in.Next<std::uint8_t>();
    const bool keepGoing = (flags & 1u) != 0;
    quanel::cli::PropertyRequest request{};
    request.properties = (flags & 2u) != 0;
    request.inputUncertainty = request.properties && (flags & 4u) != 0;
    request.uTemperature = kBatchUncertainties[uncertainties & 0x0Fu];
    request.uPressure = kBatchUncertainties[uncertainties >> 4];
    std::string batch(in.Rest());
    // A costly batch: the bytes again and again, to thousands of rows (or,
    // without a line feed, past the bound of a line).
    if (mode.costly && !batch.empty()) {
        const std::size_t target = batch.find('\n') == std::string::npos ? quanel::cli::kMaxBatchLineBytes + 2
                                                                         : kCostlyBatchBytes;
        const std::string once = batch;
        while (batch.size() < target) batch += once;
    }
    std::istringstream input{batch};
    std::ostringstream output, notes;
    const int status = quanel::cli::RunBatch(input, output, notes, keepGoing, request);
    const std::string out = output.str();
    if (status != 0 && status != 2) Fail("batch exit status", std::to_string(status));

    // The batch's dialect, as its first lines settle it (up to a line past
    // the bound, where the batch stops).
    quanel::cli::DialectDetector detector;
    bool known = false;
    ForEachLine(batch, [&](std::string_view line) {
        if (line.size() > quanel::cli::kMaxBatchLineBytes) known = true;
        if (!known) known = detector.Feed(line);
    });
    const quanel::cli::CsvDialect dialect = detector.Dialect();
    const std::size_t headerEnd = out.find('\n');
    // A batch of mixture states (a header with composition columns): a
    // faulty header stops it (status 2) before any output; else every row
    // has the header's fields.
    std::string_view first;
    ForEachLine(batch, [&](std::string_view line) {
        if (first.empty() && line.find_first_not_of(" \t\r") != std::string_view::npos) first = line;
    });
    if (!first.empty() && first.size() <= quanel::cli::kMaxBatchLineBytes &&
        quanel::cli::IsMixtureHeader(first, dialect)) {
        if (out.empty()) {
            if (status != 2) Fail("a mixture batch without output", std::to_string(status));
            return;
        }
        const auto fieldsOf = [&](std::string_view row) {
            std::size_t separators = 0;
            bool quoted = false;
            for (char c : row) {
                if (c == '"') quoted = !quoted;
                separators += !quoted && c == dialect.separator;
            }
            return separators;
        };
        const std::size_t fields = fieldsOf(std::string_view(out).substr(0, headerEnd));
        ForEachLine(std::string_view(out).substr(headerEnd + 1), [&](std::string_view row) {
            if (fieldsOf(row) != fields) Fail("a mixture row without its fields", std::string(row));
        });
        return;
    }
    if (headerEnd == std::string::npos ||
        out.substr(0, headerEnd) != quanel::cli::StateTableHeader(request, dialect)) {
        Fail("not the table header of the batch's dialect", out.substr(0, headerEnd));
    }
    // The state's 8 fields, the property fields, the note.
    const std::size_t properties = (request.properties ? 13 : 0) + (request.inputUncertainty ? 1 : 0);
    const std::size_t fields = 9 + properties;
    quanel::cli::BatchParser reparser(dialect);
    ForEachLine(std::string_view(out).substr(headerEnd + 1), [&](std::string_view row) {
        // Separators inside a quoted field (a note, an echoed field) do not count.
        std::size_t separators = 0, fourth = std::string_view::npos, sixth = 0, eighth = 0, note = 0;
        bool quoted = false;
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (row[i] == '"') quoted = !quoted;
            if (quoted || row[i] != dialect.separator) continue;
            if (++separators == 4) fourth = i;
            if (separators == 5) sixth = i + 1;
            if (separators == 8) eighth = i;
            if (separators == fields - 1) note = i;
        }
        if (separators != fields - 1) Fail("a row without its fields", std::string(row));
        // An invalid line's echo is made printable (and may be cut): not read back.
        const std::string_view status = row.substr(sixth, row.find(dialect.separator, sixth) - sixth);
        if (status == QuanelStatusText(QUANEL_STATUS_INVALID_INPUT)) {
            if (note - eighth != properties) Fail("property fields of an invalid row", std::string(row));
            return;
        }
        quanel::cli::BatchRow parsed{};
        std::string message;
        if (reparser.Parse(row.substr(0, fourth), parsed, message) != quanel::cli::LineKind::kRow) {
            Fail("a computed row whose fields do not read back", std::string(row) + ": " + message);
        }
        const QuanelState state =
            quanel::cli::ComputeState(parsed.temperature, parsed.pressure, parsed.fluidCode, parsed.variantFlag);
        const std::string again = quanel::cli::StateRow(parsed.fields, state, request, parsed.temperature,
                                                        parsed.pressure, parsed.fluidCode, parsed.variantFlag, dialect);
        if (again != std::string(row) + "\n") Fail("a row not reproduced from its own fields", std::string(row));
    });
    ForEachLine(notes.str(), [](std::string_view note) {
        if (note.substr(0, 16) != "quanel-density: ") Fail("a note without the tool's name", std::string(note));
    });
}

// --- Mixtures ----------------------------------------------------------------

void ReadComposition(Reader& in, double* x) {
    for (int i = 0; i < 5; ++i) x[i] = in.Next<double>();
}

std::string MixtureText(double t, double p, const double* x) {
    std::ostringstream text;
    text.precision(17);
    text << "T " << t << " P " << p << " x";
    for (int i = 0; i < 5; ++i) text << ' ' << x[i];
    return text.str();
}

// Whether the composition is one the mixture calls take (finite, >= 0,
// summing to 1 within 1e-9).
bool TakenComposition(const double* x) {
    double sum = 0.0;
    for (int i = 0; i < 5; ++i) {
        if (!(std::isfinite(x[i]) && x[i] >= 0.0)) return false;
        sum += x[i];
    }
    return std::fabs(sum - 1.0) <= 1e-9;
}

// A mixture density is a root of the mixture's pressure with dP/drho > 0
// (within 1e-12 of the root in density: the solve ends on its own estimate
// of the density's error, about 1e-13, which far below the model's range,
// where dP/drho is huge, is the whole of the pressure's miss: CCS at 0.81 K
// and 3968 kPa misses by 0.01 kPa, 1.03e-13 in density against the root
// solved at 40 digits); returns the pressure and its slope there.
quanel::MixturePressure CheckMixtureRoot(double t, double p, const double* x, double density,
                                         const std::string& where) {
    static thread_local quanel::MixtureEquation* equation = [] {
        auto* e = new quanel::MixtureEquation{};
        std::int32_t status = -1;
        quanel::ActivateMixture(*e, quanel::CatalogueMixtureModel(), status);
        return e;
    }();
    double z[5];
    double sum = 0.0;
    for (int i = 0; i < 5; ++i) sum += x[i];
    for (int i = 0; i < 5; ++i) z[i] = x[i] / sum;
    const quanel::MixturePressure at = quanel::MixturePressureWithSlope(*equation, t, density, z);
    if (!(std::fabs(at.pressure - p) <= 1e-9 * p + 1e-12 * density * std::fabs(at.slope)) || !(at.slope > 0.0)) {
        Fail("the density is no root of the mixture's pressure", where + " P(rho) " + std::to_string(at.pressure));
    }
    return at;
}

// The branch of a cheap input: the stable branch needs the phase check (the
// bubble and dew pressures and the tangent-plane test, some hundred times a
// density's work), which only costly inputs take.
std::int32_t CheapBranch(std::int32_t branch, const Mode& mode) {
    return !mode.costly && branch == QUANEL_BRANCH_STABLE ? QUANEL_BRANCH_LIQUID : branch;
}

// A mixture state as the header promises it: the status returned; NaNs and
// phase 0 for refused input; with a density, a root of the mixture's
// pressure (in a working state of the target's own) with dP/drho > 0 and
// the derivatives consistent; two phases only on the stable branch, with
// phase 7; the same answer again.
void CheckMixtureState(double t, double p, const double* x, std::int32_t branch, const QuanelMixtureState& m,
                       std::int32_t returned) {
    const std::string where = MixtureText(t, p, x) + " branch " + std::to_string(branch);
    if (returned != m.status) Fail("QuanelMixture: the status returned and stored differ", where);
    const bool valid = std::isfinite(t) && t > 0.0 && std::isfinite(p) && p > 0.0 && branch >= 0 && branch <= 2 &&
                       TakenComposition(x);
    if (!valid) {
        if (m.status != QUANEL_STATUS_INVALID_INPUT || m.phase != QUANEL_PHASE_NONE || !std::isnan(m.density) ||
            !std::isnan(m.molarMass) || !std::isnan(m.bubblePressure)) {
            Fail("QuanelMixture: refused input not answered with NaNs", where);
        }
        return;
    }
    if (m.branch != branch || (m.stable != 0 && m.stable != 1)) Fail("QuanelMixture: branch or stable flag", where);
    const bool twoPhase = m.status == QUANEL_STATUS_TWO_PHASE;
    if (twoPhase && (branch != QUANEL_BRANCH_STABLE || m.phase != QUANEL_PHASE_TWO_PHASE)) {
        Fail("QuanelMixture: two phases off the stable branch or with another phase", where);
    }
    if (m.phase == QUANEL_PHASE_TWO_PHASE && m.stable != 0) Fail("QuanelMixture: a stable root in two phases", where);
    if (m.status != QUANEL_STATUS_OK) {
        if (!std::isnan(m.density) || !std::isnan(m.compressibilityFactor)) {
            Fail("QuanelMixture: a density without a root", where);
        }
        return;
    }
    if (!(m.density > 0.0) || !std::isfinite(m.density)) Fail("QuanelMixture: the density", where);
    const quanel::MixturePressure at = CheckMixtureRoot(t, p, x, m.density, where);
    // kappa_T = (drho/dP) / rho overflows, as 1/P does, where the density is
    // subnormal (a pressure of 1e-300 kPa and below).
    const bool kappaOverflows = !std::isfinite(m.isothermalCompressibility) && m.density < 1e-300 &&
                                m.isothermalCompressibility > 0.0;
    if (!(std::fabs(m.densityPressureDerivative * at.slope - 1.0) <= 1e-9) ||
        (!kappaOverflows && !(std::fabs(m.isothermalCompressibility * m.density - m.densityPressureDerivative) <=
                              1e-12 * std::fabs(m.densityPressureDerivative)))) {
        Fail("QuanelMixture: dP/drho", where);
    }
}

void Mixture(Reader& in, const Mode& mode) {
    const double t = in.Next<double>(), p = in.Next<double>();
    double x[5];
    ReadComposition(in, x);
    const std::int32_t branch = in.Next<std::int32_t>();
    if (!mode.costly) {
        // The density alone, on the liquid or vapour branch: the solver
        // without the phase check.
        double density = 0.0;
        const std::int32_t cheap = CheapBranch(branch, mode);
        InEnvironment(mode, "QuanelMixtureDensities",
                      [&] { QuanelMixtureDensities(1, &t, &p, x, 1, cheap, &density, 1); });
        if (!std::isnan(density)) {
            if (!(density > 0.0) || !std::isfinite(density)) {
                Fail("QuanelMixtureDensities: the density", MixtureText(t, p, x));
            }
            CheckMixtureRoot(t, p, x, density, "QuanelMixtureDensities " + MixtureText(t, p, x));
        }
        return;
    }
    QuanelMixtureState m{};
    std::int32_t returned = 0;
    InEnvironment(mode, "QuanelMixture", [&] { returned = QuanelMixture(t, p, x, branch, &m); });
    CheckMixtureState(t, p, x, branch, m, returned);
    QuanelMixtureState again{};
    QuanelMixture(t, p, x, branch, &again);
    if (std::memcmp(&again, &m, sizeof m) != 0) Fail("QuanelMixture: not the same answer again", MixtureText(t, p, x));
}

struct MixtureArrays {
    std::int32_t threads, same, branch;
    std::int64_t count;
    double temperature[kMaxElements];
    double pressure[kMaxElements];
    double x[kMaxElements * 5];
};

MixtureArrays ReadMixtureArrays(Reader& in, const Mode& mode) {
    MixtureArrays a{};
    const std::uint8_t threads = in.Next<std::uint8_t>(), count = in.Next<std::uint8_t>();
    a.threads = mode.costly ? static_cast<std::int32_t>(threads % 4u) - 1 : (threads & 1u) ? 1 : -1;
    a.count = count % ((mode.costly ? kMaxElements : kCheapElements) + 1);
    a.same = in.Next<std::uint8_t>() & 1u;
    a.branch = in.Next<std::int32_t>();
    std::int64_t read = 0;
    for (std::int64_t i = 0; i < a.count; ++i) {
        if (in.AtEnd() && read > 0) {
            a.temperature[i] = a.temperature[i % read];
            a.pressure[i] = a.pressure[i % read];
            std::memcpy(a.x + 5 * i, a.x + 5 * (i % read), 5 * sizeof(double));
            continue;
        }
        a.temperature[i] = in.Next<double>();
        a.pressure[i] = in.Next<double>();
        if (!a.same || i == 0) ReadComposition(in, a.x + 5 * i);
        ++read;
    }
    return a;
}

// Every element the single call's bits (state or density), the count of
// densities returned.
void MixtureArray(Reader& in, const Mode& mode) {
    if (!mode.costly) return;  // every element takes the phase check
    MixtureArrays a = ReadMixtureArrays(in, mode);
    QuanelMixtureState out[kMaxElements];
    std::int64_t found = 0;
    InEnvironment(mode, "QuanelMixtureArray", [&] {
        found = QuanelMixtureArray(a.count, a.temperature, a.pressure, a.x, a.same, a.branch, out, a.threads);
    });
    std::int64_t expected = 0;
    for (std::int64_t i = 0; i < a.count; ++i) {
        const double* x = a.x + (a.same ? 0 : 5 * i);
        QuanelMixtureState single{};
        QuanelMixture(a.temperature[i], a.pressure[i], x, a.branch, &single);
        if (std::memcmp(&single, &out[i], sizeof single) != 0) {
            Fail("QuanelMixtureArray: an element differs from the single call",
                 MixtureText(a.temperature[i], a.pressure[i], x));
        }
        expected += single.status == QUANEL_STATUS_OK;
    }
    if (found != expected) Fail("the count of mixture states", std::to_string(found));
}

void MixtureDensities(Reader& in, const Mode& mode) {
    MixtureArrays a = ReadMixtureArrays(in, mode);
    a.branch = CheapBranch(a.branch, mode);
    double out[kMaxElements];
    std::int64_t found = 0;
    InEnvironment(mode, "QuanelMixtureDensities", [&] {
        found = QuanelMixtureDensities(a.count, a.temperature, a.pressure, a.x, a.same, a.branch, out, a.threads);
    });
    std::int64_t expected = 0;
    for (std::int64_t i = 0; i < a.count; ++i) {
        const double* x = a.x + (a.same ? 0 : 5 * i);
        // A costly input holds the element to the whole state's density, a
        // cheap one to the single density call's.
        double single = 0.0;
        if (mode.costly) {
            QuanelMixtureState state{};
            QuanelMixture(a.temperature[i], a.pressure[i], x, a.branch, &state);
            single = state.density;
        } else {
            QuanelMixtureDensities(1, &a.temperature[i], &a.pressure[i], x, 1, a.branch, &single, 1);
        }
        if (Bits(single) != Bits(out[i])) {
            Fail("QuanelMixtureDensities: an element differs from the single call",
                 MixtureText(a.temperature[i], a.pressure[i], x));
        }
        expected += !std::isnan(single);
    }
    if (found != expected) Fail("the count of mixture densities", std::to_string(found));
}

// A bubble or dew point: NaNs without one; with one a positive value and an
// incipient phase of mole fractions in [0, 1] summing to 1; the same again.
template <int Which>
void SaturationPoint(Reader& in, const Mode& mode) {
    const auto call = [](double given, const double* x, double* value, double* incipient) {
        switch (Which) {
            case 0: return QuanelBubblePoint(given, x, value, incipient);
            case 1: return QuanelDewPoint(given, x, value, incipient);
            case 2: return QuanelBubbleTemperature(given, x, value, incipient);
            default: return QuanelDewTemperature(given, x, value, incipient);
        }
    };
    static constexpr const char* kNames[4] = {"QuanelBubblePoint", "QuanelDewPoint", "QuanelBubbleTemperature",
                                              "QuanelDewTemperature"};
    if (!mode.costly) return;  // some hundred times a density's work
    const double given = in.Next<double>();
    double x[5];
    ReadComposition(in, x);
    double value = 0.0, w[5];
    std::int32_t status = 0;
    InEnvironment(mode, kNames[Which], [&] { status = call(given, x, &value, w); });
    const std::string where = std::string(kNames[Which]) + " at " + MixtureText(given, 0.0, x);
    if (status == QUANEL_STATUS_OK) {
        double sum = 0.0;
        for (double wi : w) {
            if (!(wi >= 0.0 && wi <= 1.0)) Fail("an incipient mole fraction outside [0, 1]", where);
            sum += wi;
        }
        if (!(value > 0.0) || !std::isfinite(value) || !(std::fabs(sum - 1.0) <= 1e-9)) {
            Fail("a saturation point without a value or a composition summing to 1", where);
        }
    } else {
        if ((status != QUANEL_STATUS_NO_SATURATION && status != QUANEL_STATUS_INVALID_INPUT) || !std::isnan(value) ||
            !std::isnan(w[0])) {
            Fail("no saturation point but not NaN", where);
        }
        if (TakenComposition(x) && std::isfinite(given) && given > 0.0 && status == QUANEL_STATUS_INVALID_INPUT) {
            Fail("valid input refused", where);
        }
    }
    double again = 0.0;
    if (call(given, x, &again, nullptr) != status || Bits(again) != Bits(value)) {
        Fail("not the same answer again", where);
    }
}

// A flash as the header promises it: the status returned and stored, one
// of OK, invalid input (exactly for input the mixture calls refuse: NaNs,
// phase count 0) and not converged (NaNs); reservedValue 0; one phase: the
// vapour fraction 0 or 1, that phase's composition the normalised z and
// its density a root, the other NaN; two phases: the vapour fraction in
// (0, 1), compositions in [0, 1] summing to 1, the material balance, both
// densities roots, the liquid the denser; the same answer again.
void CheckFlash(double t, double p, const double* x, const QuanelFlash& f, std::int32_t returned) {
    const std::string where = "QuanelFlashTP " + MixtureText(t, p, x);
    if (returned != f.status) Fail("the status returned and stored differ", where);
    if (f.reservedValue != 0.0) Fail("reservedValue not 0", where);
    const bool taken = TakenComposition(x) && std::isfinite(t) && t > 0.0 && std::isfinite(p) && p > 0.0;
    if (f.status != QUANEL_STATUS_OK) {
        if (f.status != QUANEL_STATUS_INVALID_INPUT && f.status != QUANEL_STATUS_NOT_CONVERGED) {
            Fail("a status the flash does not give", where);
        }
        if ((f.status == QUANEL_STATUS_INVALID_INPUT) == taken) Fail("input refused or taken wrongly", where);
        if (f.status == QUANEL_STATUS_INVALID_INPUT && f.phaseCount != 0) Fail("a phase count for refused input", where);
        if (!std::isnan(f.vapourFraction) || !std::isnan(f.liquidDensity) || !std::isnan(f.vapourDensity) ||
            !std::isnan(f.liquid[0]) || !std::isnan(f.vapour[0])) {
            Fail("no flash but not NaN", where);
        }
        return;
    }
    if (!taken) Fail("refused input flashed", where);
    double z[5];
    double sum = 0.0;
    for (int i = 0; i < 5; ++i) sum += x[i];
    for (int i = 0; i < 5; ++i) z[i] = x[i] / sum;
    if (f.phaseCount == 1) {
        const bool vapour = f.vapourFraction == 1.0;
        if (!vapour && f.vapourFraction != 0.0) Fail("one phase with a vapour fraction other than 0 or 1", where);
        const double* present = vapour ? f.vapour : f.liquid;
        const double* missing = vapour ? f.liquid : f.vapour;
        for (int i = 0; i < 5; ++i) {
            if (Bits(present[i]) != Bits(z[i]) || !std::isnan(missing[i])) Fail("one phase's compositions", where);
        }
        const double density = vapour ? f.vapourDensity : f.liquidDensity;
        if (!std::isnan(vapour ? f.liquidDensity : f.vapourDensity)) Fail("the missing phase's density", where);
        CheckMixtureRoot(t, p, z, density, where);
        return;
    }
    if (f.phaseCount != 2) Fail("a phase count other than 1 or 2", where);
    if (!(f.vapourFraction > 0.0 && f.vapourFraction < 1.0)) Fail("two phases outside (0, 1)", where);
    double sl = 0.0, sv = 0.0;
    for (int i = 0; i < 5; ++i) {
        if (!(f.liquid[i] >= 0.0 && f.liquid[i] <= 1.0 && f.vapour[i] >= 0.0 && f.vapour[i] <= 1.0)) {
            Fail("a phase's mole fraction outside [0, 1]", where);
        }
        if (z[i] == 0.0 && (f.liquid[i] != 0.0 || f.vapour[i] != 0.0)) Fail("an absent component in a phase", where);
        sl += f.liquid[i];
        sv += f.vapour[i];
        const double balance = (1.0 - f.vapourFraction) * f.liquid[i] + f.vapourFraction * f.vapour[i];
        if (!(std::fabs(balance - z[i]) <= 1e-12)) Fail("the material balance", where);
    }
    if (!(std::fabs(sl - 1.0) <= 1e-12 && std::fabs(sv - 1.0) <= 1e-12)) Fail("a phase not summing to 1", where);
    if (!(f.liquidDensity >= f.vapourDensity)) Fail("the liquid less dense than the vapour", where);
    CheckMixtureRoot(t, p, f.liquid, f.liquidDensity, where + " (liquid)");
    CheckMixtureRoot(t, p, f.vapour, f.vapourDensity, where + " (vapour)");
}

void Flash(Reader& in, const Mode& mode) {
    if (!mode.costly) return;  // tens of densities' work
    const double t = in.Next<double>(), p = in.Next<double>();
    double x[5];
    ReadComposition(in, x);
    QuanelFlash f{};
    std::int32_t returned = 0;
    InEnvironment(mode, "QuanelFlashTP", [&] { returned = QuanelFlashTP(t, p, x, &f); });
    CheckFlash(t, p, x, f, returned);
    QuanelFlash again{};
    QuanelFlashTP(t, p, x, &again);
    if (std::memcmp(&again, &f, sizeof f) != 0) Fail("QuanelFlashTP: not the same answer again", MixtureText(t, p, x));
}

// Every element the single call's bits, the count of flashes returned.
void FlashArray(Reader& in, const Mode& mode) {
    if (!mode.costly) return;
    MixtureArrays a = ReadMixtureArrays(in, mode);
    QuanelFlash out[kMaxElements];
    std::int64_t found = 0;
    InEnvironment(mode, "QuanelFlashArray", [&] {
        found = QuanelFlashArray(a.count, a.temperature, a.pressure, a.x, a.same, out, a.threads);
    });
    std::int64_t expected = 0;
    for (std::int64_t i = 0; i < a.count; ++i) {
        const double* x = a.x + (a.same ? 0 : 5 * i);
        QuanelFlash single{};
        QuanelFlashTP(a.temperature[i], a.pressure[i], x, &single);
        if (std::memcmp(&single, &out[i], sizeof single) != 0) {
            Fail("QuanelFlashArray: an element differs from the single call",
                 MixtureText(a.temperature[i], a.pressure[i], x));
        }
        expected += single.status == QUANEL_STATUS_OK;
    }
    if (found != expected) Fail("the count of flashes", std::to_string(found));
}

// The phase envelope: with maxPoints below 100 or a refused composition
// status 1 and nothing written (cheap); else (costly: a whole trace) a status
// of the header's, at least 100 points and at most maxPoints on a traced
// envelope, each with a kind 1 to 3, a positive T and P, an incipient phase
// summing to 1, zero reserved fields; one critical point (kind 3) exactly
// where the summary has one; the cricondenbar and cricondentherm no lower
// than any point; the same answer again.
void PhaseEnvelope(Reader& in, const Mode& mode) {
    constexpr std::int32_t kMost = 512;
    static QuanelEnvelopePoint points[kMost];
    static QuanelEnvelopePoint again[kMost];
    const std::int32_t maxPoints = std::min(in.Next<std::int32_t>(), kMost);
    double x[5];
    ReadComposition(in, x);
    const bool refused = maxPoints < 100 || !TakenComposition(x);
    if (!refused && !mode.costly) return;  // a whole envelope: hundreds of bubble points' work
    const std::string where = "QuanelPhaseEnvelope at " + MixtureText(0.0, 0.0, x);
    std::memset(points, 0xA5, sizeof points);
    QuanelEnvelope e{};
    std::int32_t status = 0;
    InEnvironment(mode, "QuanelPhaseEnvelope", [&] { status = QuanelPhaseEnvelope(x, maxPoints, points, &e); });
    if (status != e.status) Fail("the status returned differs from the one stored", where);
    if (refused) {
        for (std::size_t k = 0; k < sizeof points; ++k) {
            if (reinterpret_cast<const unsigned char*>(points)[k] != 0xA5) Fail("refused but points written", where);
        }
        if (status != QUANEL_STATUS_INVALID_INPUT || e.pointCount != 0) Fail("not refused", where);
        return;
    }
    if (status != QUANEL_STATUS_OK && status != QUANEL_STATUS_NO_SATURATION && status != QUANEL_STATUS_NOT_CONVERGED) {
        Fail("a status the header does not give", where);
    }
    if (e.pointCount < 0 || e.pointCount > maxPoints || (status == QUANEL_STATUS_OK && e.pointCount < 100)) {
        Fail("a count of points outside its bounds", where);
    }
    int critical = 0;
    for (std::int32_t k = 0; k < e.pointCount; ++k) {
        const QuanelEnvelopePoint& p = points[k];
        double sum = 0.0;
        for (double w : p.incipient) sum += w;
        if (p.kind < 1 || p.kind > 3 || p.reserved != 0 || !(p.temperature > 0.0) || !(p.pressure > 0.0) ||
            !std::isfinite(p.temperature) || !std::isfinite(p.pressure) || !(std::fabs(sum - 1.0) <= 1e-9)) {
            Fail("an envelope point outside the header's promises", where);
        }
        critical += p.kind == 3;
        if (status == QUANEL_STATUS_OK && (p.pressure > e.cricondenbarPressure * (1.0 + 1e-9) ||
                                           p.temperature > e.cricondenthermTemperature * (1.0 + 1e-9))) {
            Fail("a point above the cricondenbar or the cricondentherm", where);
        }
    }
    if (status == QUANEL_STATUS_OK && critical != (std::isnan(e.criticalTemperature) ? 0 : 1)) {
        Fail("not one critical point exactly where the summary has one", where);
    }
    if (e.reservedValue != 0.0) Fail("a reserved field not zero", where);
    QuanelEnvelope second{};
    if (QuanelPhaseEnvelope(x, maxPoints, again, &second) != status || second.pointCount != e.pointCount ||
        std::memcmp(points, again, sizeof(QuanelEnvelopePoint) * static_cast<std::size_t>(e.pointCount)) != 0) {
        Fail("not the same answer again", where);
    }
}

// --- The operations ----------------------------------------------------------

struct Operation {
    const char* name;
    void (*run)(Reader&, const Mode&);
};

// In the order of the input's first byte; new ones at the end.
constexpr Operation kOperations[] = {
    {"QuanelLiquidState", State},
    {"QuanelLiquidStates", States},
    {"QuanelDensities", Densities},
    {"QuanelSaturation", Saturation},
    {"QuanelEquation", Equation},
    {"QuanelStatusText, QuanelPhaseText, QuanelExtVersion", Texts},
    {"the batch reader", Batch},
    {"QuanelLiquidProperties", Properties},
    {"QuanelLiquidPropertiesArray", PropertiesArray},
    {"QuanelInputUncertainty", InputUncertainty},
    {"QuanelVaporisationEnthalpy", VaporisationEnthalpy},
    {"QuanelSaturationTemperature", SaturationTemperature},
    {"QuanelSaturationArray", SaturationArray},
    {"QuanelSaturationTemperatureArray", SaturationTemperatureArray},
    {"QuanelVaporisationEnthalpyArray", VaporisationEnthalpyArray},
    {"QuanelThermo", Thermo},
    {"QuanelThermoArray", ThermoArray},
    {"QuanelSaturationThermo", SaturationThermo},
    {"QuanelMixture", Mixture},
    {"QuanelMixtureArray", MixtureArray},
    {"QuanelMixtureDensities", MixtureDensities},
    {"QuanelBubblePoint", SaturationPoint<0>},
    {"QuanelDewPoint", SaturationPoint<1>},
    {"QuanelBubbleTemperature", SaturationPoint<2>},
    {"QuanelDewTemperature", SaturationPoint<3>},
    {"QuanelFlashTP", Flash},
    {"QuanelFlashArray", FlashArray},
    {"QuanelPhaseEnvelope", PhaseEnvelope},
};
constexpr std::size_t kOperationCount = sizeof kOperations / sizeof kOperations[0];

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* cheap = std::getenv("QUANEL_FUZZ_CHEAP");
    gCheapOnly = cheap != nullptr && cheap[0] == '1';
    return 0;
}

// The top 6 bits of the input's 64-bit FNV-1a hash are zero.
bool CostlyTicket(const std::uint8_t* data, std::size_t size) {
    std::uint64_t hash = 14695981039346656037u;
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 1099511628211u;
    return (hash >> 58) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const Mode mode{data[1] & 7u, (data[1] & 8u) != 0 && !gCheapOnly && CostlyTicket(data, size)};
    Reader in(data + 2, size - 2);
    kOperations[data[0] % kOperationCount].run(in, mode);
    return 0;
}
