// SPDX-License-Identifier: MIT
#include "interface/envelope_call.h"

#include <limits>

#include "interface/mixture_components.h"

namespace quanel {

// Checks the request, normalises the composition into a local array and traces the envelope into
// the caller's points. The mixture model is activated on the workspace's first accepted request
// and the outcome is kept, so a failed activation is not retried here and later calls return
// kInvalidInput with a NaN summary. Trace statuses other than traced and no saturation become
// kNotConverged.
EnvelopeOutcome PhaseEnvelopeOf(MixtureWorkspace& w, const double* moleFractions, std::int32_t maxPoints,
                                EnvelopePoint* points) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    EnvelopeOutcome out{{kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kEnvelopeNoSaturation, 0, 0},
                        MixtureStatus::kInvalidInput};
    double x[kMixtureComponents];
    if (points == nullptr || maxPoints < kEnvelopeFewestPoints || !NormalisedComposition(moleFractions, x)) {
        return out;
    }
    if (!w.activated) {
        ActivateMixturePhaseWork(w.phases, CatalogueMixtureModel(), CatalogueMixtureCurves().data(), w.activation);
        w.activated = true;
    }
    if (w.activation != kMixtureActivated) return out;
    out.summary = TracePhaseEnvelope(w.phases, x, points, maxPoints);
    out.status = out.summary.status == kEnvelopeTraced        ? MixtureStatus::kOk
                 : out.summary.status == kEnvelopeNoSaturation ? MixtureStatus::kNoSaturation
                                                               : MixtureStatus::kNotConverged;
    return out;
}

}  // namespace quanel
