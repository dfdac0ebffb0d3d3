// SPDX-License-Identifier: MIT
// The saturation state of a record at a temperature, and the saturation
// temperature at a pressure, from the entry's compiled curves
// (eos/compiled_curves.h): input checks and the status of the answer.
#pragma once

#include "eos/compiled_curves.h"
#include "fluids/catalogue_entry.h"
#include "solver/state_outcome.h"

namespace quanel {

// The saturation state at `temperature` (written to `state`, NaN where there
// is none): kOk from the record's minimum temperature up to the equation's
// own critical temperature, kNoSaturation outside, kInvalidInput for a
// temperature not finite and above 0, kUnknownFluid without an entry.
StateStatus SaturationOf(const CatalogueEntry* entry, double temperature, CurveSaturation& state);

// The saturation temperature at `pressure` (written to `temperature`, NaN
// where there is none) with the saturation state there: kOk from the
// saturation pressure at the minimum temperature up to the own critical
// pressure, kNoSaturation outside, kInvalidInput for a pressure not finite,
// kUnknownFluid without an entry.
StateStatus SaturationTemperatureOf(const CatalogueEntry* entry, double pressure, double& temperature,
                                    CurveSaturation& state);

}  // namespace quanel
