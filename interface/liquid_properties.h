// SPDX-License-Identifier: MIT
// A liquid state with its properties: the state of LiquidStateOf, the
// properties of the residual part at its density, and the stated
// uncertainty; the enthalpy of vaporisation at the saturated densities; the
// density uncertainty that the inputs' uncertainties give.
#pragma once

#include "eos/derived_properties.h"
#include "fluids/catalogue_entry.h"
#include "fluids/stated_uncertainty.h"
#include "interface/state_workspace.h"
#include "solver/state_outcome.h"

namespace quanel {

// A state with its properties; the properties and the uncertainty are those
// of its density where the state has one (status kOk), NaN otherwise.
struct PropertiesOutcome {
    StateOutcome state;
    double massDensity;  // kg/m3
    StateProperties properties;
    StatedUncertainty uncertainty;
};

// The properties at (temperature, pressure) of the entry's record; the state
// as LiquidStateOf gives it.  `workspace` is the calling thread's.
PropertiesOutcome LiquidPropertiesOf(const CatalogueEntry* entry, StateWorkspace& workspace, double temperature,
                                     double pressure);

// h'' - h' at the saturation state of SaturationOf, J/mol, from the entry's
// compiled curves (VaporisationEnthalpyFromCurves); NaN where it has none.
double VaporisationEnthalpyOf(const CatalogueEntry* entry, double temperature);

// sqrt((alpha_P uT)^2 + (kappa_T uP)^2) at the state, relative; NaN without a
// density and for an input uncertainty that is not a finite number of 0 or
// more.
double InputUncertaintyOf(const CatalogueEntry* entry, StateWorkspace& workspace, double temperature,
                          double pressure, double temperatureUncertainty, double pressureUncertainty);

}  // namespace quanel
