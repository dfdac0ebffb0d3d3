// SPDX-License-Identifier: MIT
// The whole state of a fluid at (T, P) on a branch of its isotherm: the
// state of the branch (density with its class), the residual and ideal-gas
// parts together at its density (eos/thermo_properties.h), the stated
// uncertainty; and the two saturated phases at a temperature.
#pragma once

#include <cstdint>

#include "fluids/fluid_equation.h"
#include "fluids/ideal_gas_part.h"
#include "interface/liquid_state.h"
#include "quanel_ext.h"

namespace quanel {

// The ideal-gas part of a record of the catalogue.
const IdealGasPart& IdealGasPartOf(const FluidEquation& equation);

// The whole state at (temperature, pressure) on `branch`
// (QUANEL_BRANCH_...; QUANEL_STATUS_INVALID_INPUT for a branch other than 0
// to 2, after the fluid code, which is checked first); every double NaN
// where there is no density but the saturation and spinodal pressures of
// the branch's state.  `workspace` is the calling thread's.
QuanelThermoState ThermoStateOf(const FluidEquation* equation, StateWorkspace& workspace, double temperature,
                                double pressure, std::int32_t branch);

// The saturated liquid (branch 0, phase liquid) and vapour (branch 1, phase
// vapour) at `temperature`, at the densities and pressure of SaturationOf;
// returns the saturation state's status, which both phases carry.  `solveIn`
// is asked for a working state only where a record has no compiled curves.
std::int32_t SaturationThermoOf(std::uint32_t fluidCode, std::uint32_t variantFlag, StateWorkspace& workspace,
                                ActivatedState solveIn, double temperature, QuanelThermoState& liquid,
                                QuanelThermoState& vapour);

}  // namespace quanel
