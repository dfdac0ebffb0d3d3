// SPDX-License-Identifier: MIT
// Calls one mixture evaluation or solve on carbon capture states
// (bench/carbon_capture_states.h), each state a new temperature and
// composition; run under callgrind with
// --toggle-collect on the function to count the instructions per call
// (bench/mixture_instructions.sh).
//
//   quanel_mixture_instructions pressure      MixturePressureWithDensityDerivatives (as
//                                             MeasuredPressure) at the
//                                             state's (T, x) already held (the evaluation alone)
//   quanel_mixture_instructions pressure-new  the same at a new (T, x) (with the tau-only work)
//   quanel_mixture_instructions fugacity      MixtureFugacityAt at a new (T, x)
//   quanel_mixture_instructions density       SolveMixtureDensity, liquid branch, new (T, x)
//   quanel_mixture_instructions dump          every state's liquid and vapour solve (status,
//                                             evaluations, density), to compare builds
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "bench/carbon_capture_states.h"
#include "eos/mixture_helmholtz.h"
#include "eos/mixture_properties.h"
#include "interface/mixture_components.h"
#include "solver/mixture_density.h"

namespace {

constexpr int kCalls = 1000;

// The measured calls, through a function of their own (so that the
// preparing solves are not counted).
[[gnu::noinline]] quanel::MixturePressure MeasuredPressure(quanel::MixtureEquation& state, double t, double rho,
                                                            const double* x) {
    return quanel::MixturePressureWithDensityDerivatives(state, t, rho, x);
}

struct State {
    double t, p, rho;
    double x[quanel::kMixtureComponents];
};

}  // namespace

int main(int argc, char** argv) {
    using namespace quanel;
    const std::string_view mode = argc == 2 ? argv[1] : "";
    if (mode != "pressure" && mode != "pressure-new" && mode != "fugacity" && mode != "density" &&
        mode != "dump") {
        std::fprintf(stderr, "usage: %s pressure|pressure-new|fugacity|density|dump\n", argv[0]);
        return 2;
    }
    auto state = std::make_unique<MixtureEquation>();
    std::int32_t status = 0;
    ActivateMixture(*state, CatalogueMixtureModel(), status);
    // The states (a low-discrepancy sequence) and their liquid-branch
    // densities (2.2 rho_r where there is none), before any counted call.
    std::vector<State> states(kCalls);
    quanel_bench::CarbonCaptureStates sequence;
    int solved = 0;
    long preparingEvaluations = 0;  // pressure evaluations of the preparing solves
    for (State& s : states) {
        const quanel_bench::CarbonCaptureState c = sequence.Next();
        s.t = c.temperature;
        s.p = c.pressure;
        for (int k = 0; k < kMixtureComponents; ++k) s.x[k] = c.x[k];
        const MixtureDensity d = SolveMixtureDensity(*state, s.t, s.p, s.x, MixtureBranch::kLiquid);
        solved += d.status == kMixtureDensitySolved;
        preparingEvaluations += d.evaluations;
        s.rho = d.status == kMixtureDensitySolved ? d.density : 2.2 / state->reducingFunctions.volume;
    }
    double sum = 0.0;
    if (mode == "dump") {
        // Each state's liquid- and vapour-branch solve (status, evaluations,
        // density to the bit), to compare two builds.
        for (const State& s : states) {
            for (const MixtureBranch branch : {MixtureBranch::kLiquid, MixtureBranch::kVapour}) {
                const MixtureDensity d = SolveMixtureDensity(*state, s.t, s.p, s.x, branch);
                std::printf("%d %d %d %.17g %.17g %.17g %.17g\n", static_cast<int>(branch), d.status, d.evaluations,
                            d.density, s.t / state->reducingFunctions.temperature,
                            s.p * state->reducingFunctions.volume /
                                (state->gasConstant * state->reducingFunctions.temperature),
                            d.density * state->reducingFunctions.volume);
            }
        }
        return 0;
    }
    if (mode == "pressure") {
        for (const State& s : states) {
            SetMixtureConditions(*state, s.t, s.x, false);
            sum += MeasuredPressure(*state, s.t, s.rho, s.x).pressure;
        }
    } else if (mode == "pressure-new") {
        for (const State& s : states) {
            state->haveTemperature = false;
            sum += MeasuredPressure(*state, s.t, s.rho, s.x).pressure;
        }
    } else if (mode == "fugacity") {
        MixtureFugacity f;
        for (const State& s : states) {
            MixtureFugacityAt(*state, s.t, s.rho, s.x, f);
            sum += f.lnPhi[0];
        }
    } else {
        for (const State& s : states) {
            const MixtureDensity d = SolveMixtureDensity(*state, s.t, s.p, s.x, MixtureBranch::kLiquid);
            sum += d.status == kMixtureDensitySolved ? d.density : 0.0;
        }
    }
    // The counted function's calls (the density's, those of the preparing
    // solves included).
    long calls = kCalls;
    if (mode == "density") calls += kCalls;
    std::printf("%ld calls (%d liquid roots, %.2f evaluations a solve; checksum %.6g)\n", calls, solved,
                static_cast<double>(preparingEvaluations) / kCalls, sum);
    return 0;
}
