// SPDX-License-Identifier: MIT
// The rows of the density uncertainty table (fluids/uncertainty_table.h,
// generated from fluids/tables/density_uncertainty.csv): one statement of a
// publication, a box in temperature and pressure.
#pragma once

#include <cstdint>
#include <limits>

#include "fluids/fluid_equation.h"

namespace quanel {

// The coverage factor of a statement that names none.
inline constexpr double kNoCoverageFactor = std::numeric_limits<double>::quiet_NaN();

struct UncertaintyBox {
    const FluidEquation* record;
    double minTemperature;  // K, included
    double maxTemperature;  // K, included
    double minPressure;     // kPa, included
    double maxPressure;     // kPa, included
    double uncertainty;     // relative: 0.0005 is 0.05 % of the density
    double coverageFactor;  // k of the figure; kNoCoverageFactor where none is stated
    bool outsideCriticalRegionOnly;  // the statement leaves out the critical region
};

// A record's statements: `count` rows of the table from `first` (none: nullptr, 0).
struct UncertaintyBoxes {
    const UncertaintyBox* first;
    std::int32_t count;
};

}  // namespace quanel
