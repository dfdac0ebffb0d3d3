// SPDX-License-Identifier: MIT
// The engine's whole state on top of a liquid state: LiquidStateOf alone
// (`state`), or LiquidStateOf and then the ideal-gas part and
// ThermoPropertiesAt at its density (`thermo`), once on each benchmark state
// of one fluid and equation, in file order; run under callgrind with
// --toggle-collect on BenchLiquidState or BenchThermoState
// (bench/thermo_instructions.sh).
//
//   quanel_thermo_instructions state|thermo STATES.csv FLUID_CODE VARIANT_FLAG
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/liquid_states.h"
#include "eos/thermo_properties.h"
#include "interface/density_call.h"
#include "interface/selection.h"

// The counted calls; not inlined, so that callgrind sees them.
[[gnu::noinline]] double BenchLiquidState(const quanel::CatalogueEntry* e, quanel::StateWorkspace& w, double t,
                                          double p) {
    return quanel::LiquidStateOf(e, w, t, p).density;
}

[[gnu::noinline]] double BenchThermoState(const quanel::CatalogueEntry* e, const quanel::IdealGasPart& part,
                                          quanel::StateWorkspace& w, double t, double p) {
    const quanel::StateOutcome s = quanel::LiquidStateOf(e, w, t, p);
    if (s.status != quanel::StateStatus::kOk) return s.density;
    return quanel::ThermoPropertiesAt(w.engine, part, t, s.density, p).speedOfSound;
}

int main(int argc, char** argv) {
    const bool thermo = argc == 5 && std::strcmp(argv[1], "thermo") == 0;
    if (argc != 5 || (!thermo && std::strcmp(argv[1], "state") != 0)) {
        std::fprintf(stderr, "usage: %s state|thermo STATES.csv FLUID_CODE VARIANT_FLAG\n", argv[0]);
        return 2;
    }
    const auto code = static_cast<std::uint32_t>(std::atoi(argv[3]));
    const auto flag = static_cast<std::uint32_t>(std::atoi(argv[4]));
    const quanel::CatalogueEntry* e = quanel::SelectEntry(code, flag);
    if (e == nullptr) return 2;
    const quanel::IdealGasPart& part = *e->idealGas;
    auto workspace = std::make_unique<quanel::StateWorkspace>();
    std::size_t calls = 0;
    double sum = 0.0;
    for (const quanel::bench::LiquidState& s : quanel::bench::ReadLiquidStates(argv[2])) {
        if (s.fluidCode != code) continue;
        sum += thermo ? BenchThermoState(e, part, *workspace, s.temperature, s.pressure)
                      : BenchLiquidState(e, *workspace, s.temperature, s.pressure);
        ++calls;
    }
    std::printf("%zu calls, sum %.17g\n", calls, sum);
    return 0;
}
