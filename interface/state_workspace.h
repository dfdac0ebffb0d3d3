// SPDX-License-Identifier: MIT
// A thread's working states for the extended library's states.
#pragma once

#include "eos/active_equation.h"
#include "solver/mixture_saturation.h"
#include "solver/mixture_stability.h"
#include "solver/state_classification.h"

namespace quanel {

// The engine's working state and the pressures of the last temperature
// classified.
struct StateWorkspace {
    ActiveEquation engine{};
    TemperatureMemo memo{};
};

// The mixture engine's working states (activated on a thread's first
// mixture call, status kept) and the bubble and dew pressures of the last
// (T, x) (compared by exact equality of the normalised mole fractions).
struct MixtureWorkspace {
    MixturePhaseWork phases{};
    bool activated = false;
    std::int32_t activation = 0;
    bool remembered = false;
    double temperature = 0.0;
    double x[kMixtureComponents] = {};
    MixtureSaturationPressures pressures{};
};

}  // namespace quanel
