// SPDX-License-Identifier: MIT
// The term plans of the catalogue's records, built at compile time: a plan
// depends only on its record, so activating a catalogue record need not
// build one.
#pragma once

#include "eos/term_plan.h"
#include "fluids/fluid_equation.h"

namespace quanel {

// The prebuilt term plan of a catalogue record, or nullptr for any other record.
const TermPlan* CatalogueTermPlan(const FluidEquation& equation);

}  // namespace quanel
