// SPDX-License-Identifier: MIT
// What a liquid density is: the density of the classic call together with
// its phase, whether the state lies in the equation's range, and where there
// is no density, why; with the saturation and liquid-spinodal pressures at
// the temperature, from the same equation.
#pragma once

#include <cstdint>

#include "eos/active_equation.h"
#include "fluids/fluid_equation.h"
#include "quanel_ext.h"

namespace quanel {

// A thread's working state for classifying states: the engine's working
// state, and the saturation and spinodal pressures of the last temperature
// classified, with its equation, so that the states of one isotherm solve
// them once.  They depend on the equation and the temperature alone: reused,
// they are the bits a new solution gives.
struct StateWorkspace {
    ActiveEquation engine{};
    const FluidEquation* lastEquation = nullptr;
    double lastTemperature = 0.0;
    double lastSaturationPressure = 0.0;
    double lastSpinodalPressure = 0.0;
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

QuanelSaturationState SaturationOf(const FluidEquation* equation, ActiveEquation& state, double temperature);

QuanelEquationInfo EquationInfoOf(std::uint32_t fluidCode, std::uint32_t variantFlag);

// The words of a QUANEL_STATUS_ code ("ok", "no liquid root", ...) and of a
// QUANEL_PHASE_ code ("" for none, "liquid", "metastable liquid", ...);
// "unknown status" / "unknown phase" for other values.  Static strings.
const char* StatusText(int status);
const char* PhaseText(int phase);

}  // namespace quanel
