// SPDX-License-Identifier: MIT
// The rows of the catalogue table (fluids/catalogue_table.h, generated from
// fluids/catalogue.csv by fluids/generate/generate_catalogue.py): one per fluid and one
// per record, the record's row holding the record with every companion of it.
#pragma once

#include <cstdint>

#include "fluids/compiled_curves_data.h"
#include "fluids/fluid_equation.h"
#include "fluids/ideal_gas_part.h"
#include "fluids/uncertainty_box.h"

namespace quanel {

// The engine's decoding of a record's terms (eos/term_plan.h); each record's
// is built at compile time in interface/catalogue_plans.cpp.
struct TermPlan;

// A fluid as its users name it, and its equations as positions in the
// catalogue (positions rather than addresses, so that the tables can be
// checked at compile time by every compiler, also under the undefined
// behaviour sanitizer, which makes address comparisons non-constant).
struct CatalogueFluid {
    std::uint32_t code;            // the fluid code, 0 to 5
    const char* name;              // "carbon dioxide"
    const char* shortName;         // "co2"
    std::int32_t referenceRecord;  // selected by a zero variant flag
    std::int32_t gergRecord;       // selected by a nonzero one; -1: the reference serves any flag
};

// A record with its companions and the arguments that select it: everything
// a call needs once the fluid code and variant flag have chosen the row.
struct CatalogueEntry {
    const FluidEquation* record;
    const CompiledCurves* curves;      // the record's compiled saturation and liquid-spinodal curves
    const TermPlan* plan;              // the record's term plan, prebuilt
    const IdealGasPart* idealGas;      // the record's ideal-gas part
    UncertaintyBoxes uncertainty;      // the record's density uncertainty statements
    std::uint32_t fluidCode;
    std::uint32_t variantFlag;         // 0 for the reference equation, 1 for the GERG-2004 one
    const char* fluidName;             // "carbon dioxide"
    const char* fluidShortName;        // "co2"
};

}  // namespace quanel
