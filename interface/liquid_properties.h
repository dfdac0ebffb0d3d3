// SPDX-License-Identifier: MIT
// A liquid state with its properties: the state of LiquidStateOf, the
// properties of the residual part at its density, and the stated
// uncertainty; the enthalpy of vaporisation at the saturated densities; the
// density uncertainty that the inputs' uncertainties give.
#pragma once

#include <cstdint>

#include "fluids/fluid_equation.h"
#include "interface/liquid_state.h"
#include "quanel_ext.h"

namespace quanel {

// The properties at (temperature, pressure) of the equation; status, phase,
// inRange and the density as LiquidStateOf gives them, every double NaN
// where there is no density.  `workspace` is the calling thread's.
QuanelProperties LiquidPropertiesOf(const FluidEquation* equation, StateWorkspace& workspace, double temperature,
                                    double pressure);

// h'' - h' at the saturation state of SaturationOf, J/mol; NaN where it has
// none.  `activated` gives the working state activated for the record.
double VaporisationEnthalpyOf(std::uint32_t fluidCode, std::uint32_t variantFlag, ActivatedState activated,
                              double temperature);

// sqrt((alpha_P uT)^2 + (kappa_T uP)^2) at the state, relative; NaN without a
// density and for an input uncertainty that is not a finite number of 0 or
// more.
double InputUncertaintyOf(const FluidEquation* equation, StateWorkspace& workspace, double temperature,
                          double pressure, double temperatureUncertainty, double pressureUncertainty);

}  // namespace quanel
