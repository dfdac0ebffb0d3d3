// SPDX-License-Identifier: MIT
// A thread's working state for the extended library's states.
#pragma once

#include "eos/active_equation.h"
#include "solver/state_classification.h"

namespace quanel {

// The engine's working state and the pressures of the last temperature
// classified.
struct StateWorkspace {
    ActiveEquation engine{};
    TemperatureMemo memo{};
};

}  // namespace quanel
