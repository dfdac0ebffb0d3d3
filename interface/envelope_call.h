// SPDX-License-Identifier: MIT
// The phase envelope of the extended library: the input checked and the
// composition normalised here, the trace from solver/mixture_envelope.h in
// a thread's mixture workspace.
// Units: T in K, P in kPa, rho in mol/L.
#pragma once

#include <cstdint>

#include "interface/mixture_call.h"
#include "solver/mixture_envelope.h"

namespace quanel {

struct EnvelopeOutcome {
    EnvelopeSummary summary;
    MixtureStatus status;  // kOk, kInvalidInput, kNoSaturation, kNotConverged
};

// The envelope of the composition (5 mole fractions, as MixtureStateOf takes
// them) into points[0 .. maxPoints): refused (nothing written) for a
// composition MixtureStateOf refuses, a null points array or maxPoints below
// kEnvelopeFewestPoints.
EnvelopeOutcome PhaseEnvelopeOf(MixtureWorkspace& workspace, const double* moleFractions, std::int32_t maxPoints,
                                EnvelopePoint* points);

}  // namespace quanel
