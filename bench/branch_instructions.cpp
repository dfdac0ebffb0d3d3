// SPDX-License-Identifier: MIT
// The states on a branch (interface/branch_state.h) against the liquid
// state, per record, run under callgrind with --toggle-collect on the
// counted function (bench/branch_instructions.sh):
//
//   quanel_branch_instructions liquid STATES.csv CODE FLAG   LiquidStateOf on the record's benchmark states
//   quanel_branch_instructions vapour STATES.csv CODE FLAG   the vapour branch on vapour states
//   quanel_branch_instructions stable STATES.csv CODE FLAG   the stable branch on the same vapour states
//   quanel_branch_instructions stableliquid STATES.csv CODE FLAG
//                                                            the stable branch on the benchmark states
//
// The vapour states: fixed pseudo-random temperatures from the minimum to
// 0.999 of the own critical temperature, two in three at pressures up to
// the saturation pressure (the stable vapour), one in three between it and
// the vapour spinodal pressure (metastable).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/fixed_uniform.h"
#include "bench/liquid_states.h"
#include "eos/compiled_curves.h"
#include "fluids/compiled_curves_data.h"
#include "interface/branch_state.h"
#include "interface/density_call.h"
#include "interface/selection.h"

// The counted calls; not inlined, so that callgrind sees them.
[[gnu::noinline]] double BenchLiquidState(const quanel::CatalogueEntry* e, quanel::StateWorkspace& w, double t,
                                          double p) {
    return quanel::LiquidStateOf(e, w, t, p).density;
}

[[gnu::noinline]] double BenchBranchState(const quanel::CatalogueEntry* e, quanel::StateWorkspace& w, double t,
                                          double p, std::int32_t branch) {
    return quanel::StateOnBranch(e, w, t, p, branch).density;
}

namespace {

constexpr int kVapourStates = 200;
constexpr auto kVapour = static_cast<std::int32_t>(quanel::StateBranch::kVapour);
constexpr auto kStable = static_cast<std::int32_t>(quanel::StateBranch::kStable);

using quanel::bench::Uniform;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s liquid|vapour|stable|stableliquid STATES.csv CODE FLAG\n", argv[0]);
        return 2;
    }
    const char* mode = argv[1];
    const auto code = static_cast<std::uint32_t>(std::atoi(argv[3]));
    const auto flag = static_cast<std::uint32_t>(std::atoi(argv[4]));
    const quanel::CatalogueEntry* e = quanel::SelectEntry(code, flag);
    if (e == nullptr || e->curves == nullptr) return 2;
    const quanel::CompiledCurves* curves = e->curves;
    auto workspace = std::make_unique<quanel::StateWorkspace>();
    std::size_t calls = 0;
    double sum = 0.0;
    if (std::strcmp(mode, "liquid") == 0 || std::strcmp(mode, "stableliquid") == 0) {
        const bool stable = mode[0] == 's';
        for (const quanel::bench::LiquidState& s : quanel::bench::ReadLiquidStates(argv[2])) {
            if (s.fluidCode != code) continue;
            sum += stable ? BenchBranchState(e, *workspace, s.temperature, s.pressure, kStable)
                          : BenchLiquidState(e, *workspace, s.temperature, s.pressure);
            ++calls;
        }
    } else if (std::strcmp(mode, "vapour") == 0 || std::strcmp(mode, "stable") == 0) {
        const std::int32_t branch = mode[0] == 'v' ? kVapour : kStable;
        Uniform u;
        std::vector<double> t(kVapourStates), p(kVapourStates);
        for (int i = 0; i < kVapourStates; ++i) {
            t[i] = quanel::CurvesMinTemperature(*curves) + (0.999 * curves->criticalTemperature - quanel::CurvesMinTemperature(*curves)) * u();
            const double saturation = quanel::SaturationFromCurves(*curves, t[i]).pressure;
            const double spinodal = quanel::VapourSpinodalFromCurves(*curves, t[i]).pressure;
            p[i] = i % 3 == 2 ? saturation + (spinodal - saturation) * u() : saturation * u();
        }
        for (int i = 0; i < kVapourStates; ++i) {
            sum += BenchBranchState(e, *workspace, t[i], p[i], branch);
            ++calls;
        }
    } else {
        return 2;
    }
    std::printf("%zu calls, sum %.17g\n", calls, sum);
    return 0;
}
