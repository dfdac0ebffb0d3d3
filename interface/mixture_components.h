// SPDX-License-Identifier: MIT
// The mixture model of the catalogue: the GERG-2004 records of the fluid
// codes 0 to 4 (carbon dioxide, nitrogen, hydrogen, oxygen, argon) as the
// components, in fluid-code order, and the GERG-2008 pair table.
#pragma once

#include <array>

#include "eos/mixture_model.h"
#include "fluids/compiled_curves_data.h"

namespace quanel {

// The model every mixture activation is handed; component i is fluid code i.
const MixtureModel& CatalogueMixtureModel();

// The compiled saturation curves of the model's components (their GERG-2004
// records'), in component order: the starts of the bubble and dew points.
using MixtureComponentCurves = std::array<const CompiledCurves*, kMixtureComponents>;
const MixtureComponentCurves& CatalogueMixtureCurves();

}  // namespace quanel
