// SPDX-License-Identifier: MIT
// The fluids and records of the catalogue, in catalogue order.
// Generated from fluids/catalogue.csv by fluids/generate_catalogue.py; do not edit.
#pragma once

#include "fluids/catalogue_entry.h"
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

namespace quanel {

// Code, name, short name, and the positions in kCatalogueRecords of the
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

// Record, fluid code, the variant flag that selects it.
inline constexpr CatalogueRecord kCatalogueRecords[] = {
    {&CarbonDioxideReference, 0, 0},
    {&CarbonDioxideGerg, 0, 1},
    {&NitrogenReference, 1, 0},
    {&NitrogenGerg, 1, 1},
    {&HydrogenReference, 2, 0},
    {&HydrogenGerg, 2, 1},
    {&OxygenReference, 3, 0},
    {&OxygenGerg, 3, 1},
    {&ArgonReference, 4, 0},
    {&ArgonGerg, 4, 1},
    {&NitrousOxide, 5, 0},
};

}  // namespace quanel
