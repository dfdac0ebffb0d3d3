// SPDX-License-Identifier: MIT
// The extended library's answers in its public types: a state (the classic
// call's density with its class, solver/state_classification.h), a
// saturation state and a saturation temperature
// (solver/saturation_state.h), an equation's data; and the words of the
// status and phase codes.
#pragma once

#include <cstdint>

#include "eos/active_equation.h"
#include "fluids/fluid_equation.h"
#include "quanel_ext.h"
#include "solver/saturation_state.h"
#include "solver/state_classification.h"

namespace quanel {

// A thread's working state for states: the engine's working state and the
// pressures of the last temperature classified.
struct StateWorkspace {
    ActiveEquation engine{};
    TemperatureMemo memo{};
};

// The record of a fluid code and variant flag (low bytes only), or nullptr
// for a fluid code above 5.
const FluidEquation* EquationOf(std::uint32_t fluidCode, std::uint32_t variantFlag);

// The state at (temperature, pressure) of the equation; its density has the
// bits of the classic call.  `workspace` is the calling thread's.
QuanelState LiquidStateOf(const FluidEquation* equation, StateWorkspace& workspace, double temperature,
                          double pressure);

// The density alone, as the classic call gives it.
double LiquidDensityOf(const FluidEquation* equation, ActiveEquation& state, double temperature, double pressure);

// The saturation state at `temperature` of the record of a fluid code and
// variant flag (low bytes only); `solveIn` is asked for a working state only
// where a record has no compiled curves.
QuanelSaturationState SaturationOf(std::uint32_t fluidCode, std::uint32_t variantFlag, ActivatedState solveIn,
                                   double temperature);

// The saturation temperature at `pressure` (written to `temperature`, NaN
// where there is none) with the saturation state there.
QuanelSaturationState SaturationTemperatureOf(std::uint32_t fluidCode, std::uint32_t variantFlag, double pressure,
                                              double& temperature);

QuanelEquationInfo EquationInfoOf(std::uint32_t fluidCode, std::uint32_t variantFlag);

// The words of a QUANEL_STATUS_ code ("ok", "no liquid root", ...) and of a
// QUANEL_PHASE_ code ("" for none, "liquid", "metastable liquid", ...);
// "unknown status" / "unknown phase" for other values.  Static strings.
const char* StatusText(int status);
const char* PhaseText(int phase);

}  // namespace quanel
