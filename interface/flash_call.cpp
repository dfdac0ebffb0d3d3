// SPDX-License-Identifier: MIT
#include "interface/flash_call.h"

#include <cmath>
#include <limits>

#include "interface/mixture_components.h"
#include "solver/mixture_flash.h"

namespace quanel {

// Answers a flash request by filling the outcome with NaN and a refusal first, then replacing
// those values step by step as checks and solver succeed. Temperature, pressure and composition
// are tested before the workspace is touched, so bad input never triggers activation. The
// activation state lives in the workspace and serves later calls on it.
FlashOutcome FlashOf(MixtureWorkspace& w, double temperature, double pressure, const double* moleFractions) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    FlashOutcome out{};
    out.vapourFraction = kNaN;
    for (int i = 0; i < kMixtureComponents; ++i) out.liquid[i] = out.vapour[i] = kNaN;
    out.liquidDensity = out.vapourDensity = kNaN;
    out.status = MixtureStatus::kInvalidInput;
    out.phaseCount = 0;
    double x[kMixtureComponents];
    if (!(std::isfinite(temperature) && temperature > 0.0 && std::isfinite(pressure) && pressure > 0.0) ||
        !NormalisedComposition(moleFractions, x)) {
        return out;
    }
    // The working states, activated on the thread's first mixture call.
    if (!w.activated) {
        ActivateMixturePhaseWork(w.phases, CatalogueMixtureModel(), CatalogueMixtureCurves().data(), w.activation);
        w.activated = true;
    }
    // The activated flag is set even when the model is refused, so a refusal is remembered and
    // later calls return here without another attempt.
    if (w.activation != kMixtureActivated) return out;
    const MixtureFlashResult r = MixtureFlash(w.phases, temperature, pressure, x);
    // Copied before the status test, so a kNotConverged outcome still carries the solver's phase
    // count beside its NaNs.
    out.phaseCount = r.phaseCount;
    if (r.status != kMixtureFlashSolved) {
        out.status = MixtureStatus::kNotConverged;
        return out;
    }
    out.status = MixtureStatus::kOk;
    out.vapourFraction = r.vapourFraction;
    for (int i = 0; i < kMixtureComponents; ++i) {
        out.liquid[i] = r.liquid[i];
        out.vapour[i] = r.vapour[i];
    }
    out.liquidDensity = r.liquidDensity;
    out.vapourDensity = r.vapourDensity;
    return out;
}

}  // namespace quanel
