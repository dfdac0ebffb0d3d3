// SPDX-License-Identifier: MIT
// The flash of the extended library: T, P and the composition checked (the
// composition normalised as for the mixture states), the answer from the
// mixture flash (solver/mixture_flash.h) in a thread's mixture workspace.
// Units: T in K, P in kPa, densities in mol/L.
#pragma once

#include <cstdint>

#include "interface/mixture_call.h"
#include "interface/state_workspace.h"

namespace quanel {

struct FlashOutcome {
    double vapourFraction;
    double liquid[kMixtureComponents];
    double vapour[kMixtureComponents];
    double liquidDensity;  // mol/L
    double vapourDensity;  // mol/L
    MixtureStatus status;  // kOk, kInvalidInput or kNotConverged
    std::int32_t phaseCount;  // 1 or 2; 0 for refused input
};

// The flash of moleFractions (as given: NormalisedComposition inside) at
// (T, P); NaNs unless kOk.
FlashOutcome FlashOf(MixtureWorkspace& workspace, double temperature, double pressure, const double* moleFractions);

}  // namespace quanel
