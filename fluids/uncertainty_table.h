// SPDX-License-Identifier: MIT
// The density uncertainty the equations' publications state, as boxes in
// temperature and pressure (edges included), in table order.
// Generated from fluids/tables/density_uncertainty.csv by fluids/generate/generate_uncertainty.py; do not edit.
#pragma once

#include "fluids/uncertainty_box.h"
#include "fluids/records/argon_reference.h"
#include "fluids/records/carbon_dioxide_reference.h"
#include "fluids/records/hydrogen_reference.h"
#include "fluids/records/nitrogen_reference.h"
#include "fluids/records/oxygen_reference.h"

namespace quanel {

// Record, T from, T to (K), P from, P to (kPa), relative figure, coverage
// factor (NaN: none stated), whether the critical region is excluded.
inline constexpr UncertaintyBox kDensityUncertainty[] = {
    {&CarbonDioxideReference, 216.592, 523.0, 0.0, 30000.0, 0.0005, kNoCoverageFactor, false},
    {&NitrogenReference, 63.151, 523.0, 0.0, 12000.0, 0.0002, kNoCoverageFactor, false},
    {&NitrogenReference, 240.0, 523.0, 0.0, 30000.0, 0.0002, kNoCoverageFactor, false},
    {&NitrogenReference, 270.0, 350.0, 0.0, 12000.0, 0.0001, kNoCoverageFactor, false},
    {&NitrogenReference, 63.151, 2000.0, 1000000.0, 2200000.0, 0.006, kNoCoverageFactor, false},
    {&HydrogenReference, 13.957, 250.0, 0.0, 40000.0, 0.001, 2.0, true},
    {&HydrogenReference, 250.0, 450.0, 0.0, 300000.0, 0.0004, 2.0, false},
    {&OxygenReference, 54.361, 300.0, 0.0, 80000.0, 0.001, kNoCoverageFactor, true},
    {&ArgonReference, 83.8058, 340.0, 0.0, 12000.0, 0.0002, kNoCoverageFactor, true},
    {&ArgonReference, 235.0, 520.0, 0.0, 30000.0, 0.0003, kNoCoverageFactor, false},
    {&ArgonReference, 83.8058, 700.0, 0.0, 1000000.0, 0.002, kNoCoverageFactor, false},
};

}  // namespace quanel
