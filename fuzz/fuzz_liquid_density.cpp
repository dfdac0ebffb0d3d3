// SPDX-License-Identifier: MIT
// libFuzzer target: any 25 bytes as one call of the library.
//
//   bytes  0..7   temperature, the raw bits of a double (NaN payloads,
//                 infinities, subnormals, huge and negative values all occur)
//   bytes  8..15  pressure, likewise
//   bytes 16..19  fluidCode, all four bytes of the slot
//   bytes 20..23  variantFlag, all four bytes of the slot
//   byte  24      the selection left by earlier calls: 0 none, 1 to 11 a
//                 record in catalogue order (taken modulo 12)
// in the machine's byte order; shorter inputs are padded with zero bytes.
//
// Aborts when a call breaks what the library promises: a result that is
// neither NaN nor a finite density of at least 0; anything but 0 at
// |P| < 1e-16 kPa and a valid temperature; anything but NaN for invalid
// input or without an equation; a finite density, other than the 0 of
// |P| < 1e-16 kPa, that is no root: anywhere, P(T, rho) evaluated afresh
// must miss the pressure by at most 1e-6 max(|P|, rho R T) and pass the
// check of solver/root_check.h, and within the record's temperature range
// and up to its maximum pressure meet it to 1e-8 relative (or
// 1e-12 rho R T); more work than 9 start-value evaluations,
// 40 + 40 iterations and 60 evaluations on the liquid branch; different bits
// from a repeated call or from the exported function.  The sanitizers the
// target is built with report the rest.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fluids/catalogue.h"
#include "eos/pressure.h"
#include "interface/density_call.h"
#include "solver/root_check.h"
#include "quanel.h"

namespace {

using quanel::CatalogueEntry;

constexpr std::size_t kInputSize = 25;

// No selection, then every record of the catalogue.
constexpr std::size_t kSelections = std::size(quanel::kCatalogue) + 1;
constexpr auto kEarlierSelection = [] {
    std::array<const CatalogueEntry*, kSelections> selections{};
    for (std::size_t r = 0; r < std::size(quanel::kCatalogue); ++r) selections[r + 1] = &quanel::kCatalogue[r];
    return selections;
}();

struct Arguments {
    double temperature;
    double pressure;
    std::uint32_t fluidCode;
    std::uint32_t variantFlag;
    unsigned earlierIndex;  // into kEarlierSelection
    const CatalogueEntry* earlier;
};

Arguments Decode(const std::uint8_t* data, std::size_t size) {
    std::uint8_t bytes[kInputSize] = {};
    std::memcpy(bytes, data, size < kInputSize ? size : kInputSize);
    Arguments a{};
    std::memcpy(&a.temperature, bytes, 8);
    std::memcpy(&a.pressure, bytes + 8, 8);
    std::memcpy(&a.fluidCode, bytes + 16, 4);
    std::memcpy(&a.variantFlag, bytes + 20, 4);
    a.earlierIndex = static_cast<unsigned>(bytes[24] % kSelections);
    a.earlier = kEarlierSelection[a.earlierIndex];
    return a;
}

std::uint64_t Bits(double x) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof x);
    return bits;
}

[[noreturn]] void Fail(const char* what, const Arguments& a, double density) {
    std::fprintf(stderr,
                 "%s: T %.17g K, P %.17g kPa, fluidCode 0x%08x, variantFlag 0x%08x, earlier selection %u -> %.17g\n",
                 what, a.temperature, a.pressure, static_cast<unsigned>(a.fluidCode),
                 static_cast<unsigned>(a.variantFlag), a.earlierIndex, density);
    std::abort();
}

// One working state for all inputs, as a host thread keeps one.
quanel::ActiveEquation gState{};
// The pressure oracle's own.
quanel::ActiveEquation gOracle{};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Arguments a = Decode(data, size);
    const CatalogueEntry* selection = a.earlier;
    quanel::SolverWork counts{};
    const quanel::DensityResult result =
        quanel::LiquidDensityCall(selection, gState, a.temperature, a.pressure, a.fluidCode, a.variantFlag, &counts);
    const double d = result.density;

    if (counts.startEvaluations > 9 || counts.liquidIterations > 40 || counts.vapourIterations > 40 ||
        counts.branchEvaluations > 60) {
        Fail("work above the solver's bounds", a, d);
    }
    if (!std::isnan(d) && !(std::isfinite(d) && d >= 0.0)) Fail("neither NaN nor a finite density >= 0", a, d);
    const bool validInput = std::isfinite(a.temperature) && a.temperature > 0.0 && std::isfinite(a.pressure);
    if ((selection == nullptr || !validInput) && !std::isnan(d)) {
        Fail("a density without equation or valid input", a, d);
    }
    if (selection != nullptr && validInput && std::fabs(a.pressure) < 1e-16 && d != 0.0) {
        Fail("not 0 at zero pressure", a, d);
    }

    // Every finite density, other than the 0 of |P| < 1e-16 kPa, is a root:
    // evaluated afresh, its pressure misses P by at most 1e-6 max(|P|, rho R T)
    // and passes one of the clauses of solver/root_check.h; within the
    // record's range it meets P to 1e-8 relative (or 1e-12 rho R T).
    if (std::isfinite(d) && !(std::fabs(a.pressure) < 1e-16)) {
        quanel::ActivateEntry(gOracle, *selection);
        const double computed = quanel::Pressure(gOracle, a.temperature, d);
        const double rhoRT = d * gOracle.gasConstant * a.temperature;
        const double miss = std::fabs(computed - a.pressure);
        if (!(miss <= 1e-6 * std::fmax(std::fabs(a.pressure), rhoRT)) ||
            !quanel::IsEvaluatedRoot(gOracle, a.temperature, a.pressure, d)) {
            Fail("a density that is no root", a, d);
        }
        const quanel::FluidEquation& record = *selection->record;
        if (a.temperature >= record.minTemperature && a.temperature <= record.maxTemperature &&
            std::fabs(a.pressure) <= record.maxPressure &&
            !(miss <= std::fmax(1e-8 * std::fabs(a.pressure), 1e-12 * rhoRT))) {
            Fail("a density in range that misses its pressure", a, d);
        }
    }

    const CatalogueEntry* again = a.earlier;
    const double repeated =
        quanel::LiquidDensityCall(again, gState, a.temperature, a.pressure, a.fluidCode, a.variantFlag).density;
    if (Bits(repeated) != Bits(d) || again != selection) Fail("a repeated call differs", a, repeated);

    // The exported function's own selection is whatever earlier inputs left;
    // a code of 0 to 5 makes it irrelevant.
    if ((a.fluidCode & 0xFFu) <= 5u) {
        const double exported = QuanelLiquidDensity(a.temperature, a.pressure, a.fluidCode, a.variantFlag);
        if (Bits(exported) != Bits(d)) Fail("the exported function differs", a, exported);
    }
    return 0;
}
