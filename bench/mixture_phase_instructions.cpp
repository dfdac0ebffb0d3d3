// SPDX-License-Identifier: MIT
// Calls one step of the phase check of a mixture on carbon capture states
// (CO2 >= 90 mol %, each of N2, H2, O2, Ar at most 5 %, 220 to 320 K, 2 to
// 20 MPa), each state a new temperature and composition; run under
// callgrind with --toggle-collect on the function to count the instructions
// per call (bench/mixture_phase_instructions.sh).
//
//   quanel_mixture_phase_instructions bubble      MixtureSaturationAtTemperature, bubble point
//   quanel_mixture_phase_instructions dew         the same, dew point
//   quanel_mixture_phase_instructions pressures   MixtureSaturationPressuresAt (bubble, upper bubble, dew)
//   quanel_mixture_phase_instructions stability   MixtureStabilityTest of the liquid-branch root
//   quanel_mixture_phase_instructions phase       MixturePhaseOf with the pressures known
#include <cmath>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "interface/mixture_components.h"
#include "solver/mixture_saturation.h"
#include "solver/mixture_stability.h"

namespace {

constexpr int kCalls = 200;

struct State {
    double t, p, rho;
    double x[quanel::kMixtureComponents];
    quanel::MixtureSaturationPressures pressures;
};

}  // namespace

int main(int argc, char** argv) {
    using namespace quanel;
    const std::string_view mode = argc == 2 ? argv[1] : "";
    if (mode != "bubble" && mode != "dew" && mode != "pressures" && mode != "stability" && mode != "phase") {
        std::fprintf(stderr, "usage: %s bubble|dew|pressures|stability|phase\n", argv[0]);
        return 2;
    }
    auto work = std::make_unique<MixturePhaseWork>();
    std::int32_t status = 0;
    ActivateMixturePhaseWork(*work, CatalogueMixtureModel(), CatalogueMixtureCurves().data(), status);
    std::vector<State> states(kCalls);
    double u[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    const double steps[6] = {0.6180339887498949, 0.4142135623730951, 0.7320508075688772,
                             0.2360679774997897, 0.6457513110645907, 0.1622776601683795};
    int liquids = 0;
    for (State& s : states) {
        for (int k = 0; k < 6; ++k) u[k] = std::fmod(u[k] + steps[k], 1.0);
        s.t = 220.0 + 100.0 * u[0];
        s.p = 2000.0 + 18000.0 * u[1];
        double impurities = 0.0;
        for (int k = 1; k < kMixtureComponents; ++k) {
            s.x[k] = 0.05 * u[k + 1];
            impurities += s.x[k];
        }
        if (impurities > 0.10) {
            for (int k = 1; k < kMixtureComponents; ++k) s.x[k] *= 0.10 / impurities;
            impurities = 0.10;
        }
        s.x[0] = 1.0 - impurities;
        const MixtureDensity d = SolveMixtureDensity(work->parent, s.t, s.p, s.x, MixtureBranch::kLiquid);
        s.rho = d.density;
        liquids += d.status == kMixtureDensitySolved;
        if (mode == "phase") s.pressures = MixtureSaturationPressuresAt(*work, s.t, s.x);
    }
    double sum = 0.0;
    int found = 0;
    long calls = 0;
    long evaluations = 0;
    for (const State& s : states) {
        if (mode == "bubble" || mode == "dew") {
            const MixtureSaturationPoint p = MixtureSaturationAtTemperature(
                *work, mode == "bubble" ? SaturationKind::kBubble : SaturationKind::kDew, s.t, s.x);
            found += p.status == kMixtureSaturationFound;
            evaluations += p.evaluations;
            sum += p.status == kMixtureSaturationFound ? p.pressure : 0.0;
            ++calls;
        } else if (mode == "pressures") {
            const MixtureSaturationPressures p = MixtureSaturationPressuresAt(*work, s.t, s.x);
            found += !std::isnan(p.bubble) || !std::isnan(p.dew);
            sum += std::isnan(p.bubble) ? 0.0 : p.bubble;
            ++calls;
        } else if (mode == "stability") {
            if (std::isnan(s.rho)) continue;
            const MixtureStability r = MixtureStabilityTest(*work, s.t, s.p, s.x, s.rho, MixtureBranch::kLiquid);
            found += r.stable;
            evaluations += r.evaluations;
            sum += r.distance;
            ++calls;
        } else {
            const MixturePhaseAnswer a = MixturePhaseOf(*work, s.t, s.p, s.x, s.pressures);
            found += a.phase == MixturePhase::kTwoPhase;
            sum += std::isnan(a.stableDensity) ? 0.0 : a.stableDensity;
            ++calls;
        }
    }
    std::printf("%ld calls (%d liquid roots, %d found/stable/two-phase, %.2f fugacity evaluations a call; checksum %.6g)\n",
                calls, liquids, found, calls ? static_cast<double>(evaluations) / calls : 0.0, sum);
    return 0;
}
