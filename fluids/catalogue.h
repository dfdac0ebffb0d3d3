// The eleven equations of state the library carries, as read-only constants.
#pragma once

#include "fluids/fluid_equation.h"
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

// Catalogue order: by fluid code, the reference equation before the GERG-2004 one.
inline constexpr const FluidEquation* kCatalogue[] = {
    &CarbonDioxideReference, &CarbonDioxideGerg, &NitrogenReference, &NitrogenGerg,
    &HydrogenReference,      &HydrogenGerg,      &OxygenReference,   &OxygenGerg,
    &ArgonReference,         &ArgonGerg,         &NitrousOxide,
};

namespace detail {

// The invariants every record keeps and the engine relies on without checking:
// at least one term, room in the per-term tables, and special rows that are
// either Gaussian (columns 5 to 7 zero) or non-analytic (all three nonzero, with
// column 0 equal to the term row's l).
constexpr bool KeepsInvariants(const FluidEquation& equation) {
    const int rows = equation.termCount + equation.specialTermCount;
    if (equation.termCount < 1 || equation.specialTermCount < 0 || rows > kTermCapacity) {
        return false;
    }
    for (int k = 0; k < equation.specialTermCount; ++k) {
        const auto& c = equation.specialTerms[k].column;
        const TermRow& row = equation.terms[equation.termCount + k];
        const bool gaussian = c[5] == 0.0 && c[6] == 0.0 && c[7] == 0.0;
        const bool nonAnalytic = c[5] != 0.0 && c[6] != 0.0 && c[7] != 0.0;
        if (!gaussian && !nonAnalytic) return false;
        if (nonAnalytic && c[0] != row.expExponent) return false;
    }
    return equation.reducingTemperature == equation.criticalTemperature &&
           equation.reducingDensity == equation.criticalDensity;
}

constexpr bool CatalogueKeepsInvariants() {
    for (const FluidEquation* equation : kCatalogue) {
        if (!KeepsInvariants(*equation)) return false;
    }
    return true;
}

static_assert(CatalogueKeepsInvariants(), "a catalogue record breaks an invariant of the engine");

}  // namespace detail

}  // namespace quanel
