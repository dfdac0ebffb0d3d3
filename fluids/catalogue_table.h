// SPDX-License-Identifier: MIT
// The fluids and records of the catalogue, in catalogue order.
// Generated from fluids/catalogue.csv by fluids/generate/generate_catalogue.py; do not edit.
#pragma once

#include "fluids/catalogue_entry.h"
#include "fluids/curves/argon_gerg.h"
#include "fluids/curves/argon_reference.h"
#include "fluids/curves/carbon_dioxide_gerg.h"
#include "fluids/curves/carbon_dioxide_reference.h"
#include "fluids/curves/hydrogen_gerg.h"
#include "fluids/curves/hydrogen_reference.h"
#include "fluids/curves/nitrogen_gerg.h"
#include "fluids/curves/nitrogen_reference.h"
#include "fluids/curves/nitrous_oxide.h"
#include "fluids/curves/oxygen_gerg.h"
#include "fluids/curves/oxygen_reference.h"
#include "fluids/ideal_gas/argon_gerg.h"
#include "fluids/ideal_gas/argon_reference.h"
#include "fluids/ideal_gas/carbon_dioxide_gerg.h"
#include "fluids/ideal_gas/carbon_dioxide_reference.h"
#include "fluids/ideal_gas/hydrogen_gerg.h"
#include "fluids/ideal_gas/hydrogen_reference.h"
#include "fluids/ideal_gas/nitrogen_gerg.h"
#include "fluids/ideal_gas/nitrogen_reference.h"
#include "fluids/ideal_gas/nitrous_oxide.h"
#include "fluids/ideal_gas/oxygen_gerg.h"
#include "fluids/ideal_gas/oxygen_reference.h"
#include "fluids/records/argon_gerg.h"
#include "fluids/records/argon_reference.h"
#include "fluids/records/carbon_dioxide_gerg.h"
#include "fluids/records/carbon_dioxide_reference.h"
#include "fluids/records/hydrogen_gerg.h"
#include "fluids/records/hydrogen_reference.h"
#include "fluids/records/nitrogen_gerg.h"
#include "fluids/records/nitrogen_reference.h"
#include "fluids/records/nitrous_oxide.h"
#include "fluids/records/oxygen_gerg.h"
#include "fluids/records/oxygen_reference.h"
#include "fluids/uncertainty_table.h"

namespace quanel {

// Code, name, short name, and the positions in kCatalogue of the
// reference equation and the GERG-2004 equation (-1: none, the reference
// equation serves any variant flag).
inline constexpr CatalogueFluid kFluids[] = {
    {0, "carbon dioxide", "co2", 0, 1},
    {1, "nitrogen", "n2", 2, 3},
    {2, "hydrogen", "h2", 4, 5},
    {3, "oxygen", "o2", 6, 7},
    {4, "argon", "ar", 8, 9},
    {5, "nitrous oxide", "n2o", 10, -1},
};

// The term plans, built at compile time in interface/catalogue_plans.cpp.
extern const TermPlan CarbonDioxideReferencePlan;
extern const TermPlan CarbonDioxideGergPlan;
extern const TermPlan NitrogenReferencePlan;
extern const TermPlan NitrogenGergPlan;
extern const TermPlan HydrogenReferencePlan;
extern const TermPlan HydrogenGergPlan;
extern const TermPlan OxygenReferencePlan;
extern const TermPlan OxygenGergPlan;
extern const TermPlan ArgonReferencePlan;
extern const TermPlan ArgonGergPlan;
extern const TermPlan NitrousOxidePlan;

// Record and its companions (compiled curves, term plan, ideal-gas
// part), density uncertainty statements, fluid code, the variant flag
// that selects it, the fluid's names.
inline constexpr CatalogueEntry kCatalogue[] = {
    {&CarbonDioxideReference, &CarbonDioxideReferenceCurves, &CarbonDioxideReferencePlan, &CarbonDioxideReferenceIdealGas,
     {kDensityUncertainty + 0, 1}, 0, 0, "carbon dioxide", "co2"},
    {&CarbonDioxideGerg, &CarbonDioxideGergCurves, &CarbonDioxideGergPlan, &CarbonDioxideGergIdealGas,
     {nullptr, 0}, 0, 1, "carbon dioxide", "co2"},
    {&NitrogenReference, &NitrogenReferenceCurves, &NitrogenReferencePlan, &NitrogenReferenceIdealGas,
     {kDensityUncertainty + 1, 4}, 1, 0, "nitrogen", "n2"},
    {&NitrogenGerg, &NitrogenGergCurves, &NitrogenGergPlan, &NitrogenGergIdealGas,
     {nullptr, 0}, 1, 1, "nitrogen", "n2"},
    {&HydrogenReference, &HydrogenReferenceCurves, &HydrogenReferencePlan, &HydrogenReferenceIdealGas,
     {kDensityUncertainty + 5, 2}, 2, 0, "hydrogen", "h2"},
    {&HydrogenGerg, &HydrogenGergCurves, &HydrogenGergPlan, &HydrogenGergIdealGas,
     {nullptr, 0}, 2, 1, "hydrogen", "h2"},
    {&OxygenReference, &OxygenReferenceCurves, &OxygenReferencePlan, &OxygenReferenceIdealGas,
     {kDensityUncertainty + 7, 1}, 3, 0, "oxygen", "o2"},
    {&OxygenGerg, &OxygenGergCurves, &OxygenGergPlan, &OxygenGergIdealGas,
     {nullptr, 0}, 3, 1, "oxygen", "o2"},
    {&ArgonReference, &ArgonReferenceCurves, &ArgonReferencePlan, &ArgonReferenceIdealGas,
     {kDensityUncertainty + 8, 3}, 4, 0, "argon", "ar"},
    {&ArgonGerg, &ArgonGergCurves, &ArgonGergPlan, &ArgonGergIdealGas,
     {nullptr, 0}, 4, 1, "argon", "ar"},
    {&NitrousOxide, &NitrousOxideCurves, &NitrousOxidePlan, &NitrousOxideIdealGas,
     {nullptr, 0}, 5, 0, "nitrous oxide", "n2o"},
};

}  // namespace quanel
