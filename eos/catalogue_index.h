// Exponent indexes of the catalogue's records, built at compile time: the
// index depends only on the record, so activation need not rebuild it.
#pragma once

#include "eos/exponent_index.h"
#include "eos/term_plan.h"
#include "fluids/fluid_equation.h"

namespace quanel {

// The prebuilt index of a catalogue record, or nullptr for any other record.
const ExponentIndex* CatalogueExponentIndex(const FluidEquation& equation);

// The prebuilt term plan of a catalogue record, or nullptr for any other record.
const TermPlan* CatalogueTermPlan(const FluidEquation& equation);

}  // namespace quanel
