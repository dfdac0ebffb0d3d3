// SPDX-License-Identifier: MIT
// The records' ideal-gas parts by record, for the tests (the catalogue does
// not carry them yet).
#pragma once

#include <cstring>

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
#include "fluids/fluid_equation.h"

namespace quanel::testing {

// The ideal-gas part of a record, by its name; nullptr for an unknown one.
inline const IdealGasPart* IdealGasPartOf(const FluidEquation& record) {
    struct Named {
        const char* name;
        const IdealGasPart* part;
    };
    static constexpr Named kParts[] = {
        {"CarbonDioxideReference", &CarbonDioxideReferenceIdealGas},
        {"CarbonDioxideGerg", &CarbonDioxideGergIdealGas},
        {"NitrogenReference", &NitrogenReferenceIdealGas},
        {"NitrogenGerg", &NitrogenGergIdealGas},
        {"HydrogenReference", &HydrogenReferenceIdealGas},
        {"HydrogenGerg", &HydrogenGergIdealGas},
        {"OxygenReference", &OxygenReferenceIdealGas},
        {"OxygenGerg", &OxygenGergIdealGas},
        {"ArgonReference", &ArgonReferenceIdealGas},
        {"ArgonGerg", &ArgonGergIdealGas},
        {"NitrousOxide", &NitrousOxideIdealGas},
    };
    for (const Named& n : kParts) {
        if (std::strcmp(n.name, record.name) == 0) return n.part;
    }
    return nullptr;
}

}  // namespace quanel::testing
