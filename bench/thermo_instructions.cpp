// SPDX-License-Identifier: MIT
// The whole state against the liquid state: LiquidStateOf alone (`state`,
// the work of QuanelLiquidState), or ThermoStateOf on a branch (`thermo`,
// the work of QuanelThermo: the branch's state, the ideal-gas part and
// ThermoPropertiesAt at its density, the stated uncertainty), once on each
// benchmark state of one fluid and equation, in file order; run under
// callgrind with --toggle-collect on BenchLiquidState or BenchThermoState
// (bench/thermo_instructions.sh).
//
// `vapour` is `thermo` on the states' vapour counterparts: each state's
// temperature at half its saturation pressure (the state itself at and
// above the own critical temperature), where the vapour and stable branches
// have a vapour root to solve.
//
//   quanel_thermo_instructions state|thermo|vapour STATES.csv FLUID_CODE VARIANT_FLAG [BRANCH]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/liquid_states.h"
#include "interface/density_call.h"
#include "interface/saturation_call.h"
#include "interface/selection.h"
#include "interface/thermo_state.h"

// The counted calls; not inlined, so that callgrind sees them.
[[gnu::noinline]] double BenchLiquidState(const quanel::CatalogueEntry* e, quanel::StateWorkspace& w, double t,
                                          double p) {
    return quanel::LiquidStateOf(e, w, t, p).density;
}

[[gnu::noinline]] double BenchThermoState(const quanel::CatalogueEntry* e, quanel::StateWorkspace& w, double t,
                                          double p, std::int32_t branch) {
    return quanel::ThermoStateOf(e, w, t, p, branch).properties.speedOfSound;
}

int main(int argc, char** argv) {
    const bool vapour = (argc == 5 || argc == 6) && std::strcmp(argv[1], "vapour") == 0;
    const bool thermo = vapour || ((argc == 5 || argc == 6) && std::strcmp(argv[1], "thermo") == 0);
    if ((argc != 5 && argc != 6) || (!thermo && std::strcmp(argv[1], "state") != 0)) {
        std::fprintf(stderr, "usage: %s state|thermo|vapour STATES.csv FLUID_CODE VARIANT_FLAG [BRANCH]\n",
                     argv[0]);
        return 2;
    }
    const std::int32_t branch = argc == 6 ? std::atoi(argv[5]) : 0;
    const auto code = static_cast<std::uint32_t>(std::atoi(argv[3]));
    const auto flag = static_cast<std::uint32_t>(std::atoi(argv[4]));
    const quanel::CatalogueEntry* e = quanel::SelectEntry(code, flag);
    if (e == nullptr) return 2;
    auto workspace = std::make_unique<quanel::StateWorkspace>();
    std::size_t calls = 0;
    double sum = 0.0;
    for (const quanel::bench::LiquidState& s : quanel::bench::ReadLiquidStates(argv[2])) {
        if (s.fluidCode != code) continue;
        double pressure = s.pressure;
        if (vapour) {
            quanel::CurveSaturation sat{};
            if (quanel::SaturationOf(e, s.temperature, sat) == quanel::StateStatus::kOk) pressure = 0.5 * sat.pressure;
        }
        sum += thermo ? BenchThermoState(e, *workspace, s.temperature, pressure, branch)
                      : BenchLiquidState(e, *workspace, s.temperature, pressure);
        ++calls;
    }
    std::printf("%zu calls, sum %.17g\n", calls, sum);
    return 0;
}
