#include "interface/selection.h"

#include "fluids/catalogue.h"

namespace quanel {

const FluidEquation* SelectEquation(std::uint8_t fluidCode, std::uint8_t variantFlag,
                                    const FluidEquation* current) {
    static constexpr const FluidEquation* kByCode[6][2] = {
        {&CarbonDioxideReference, &CarbonDioxideGerg},
        {&NitrogenReference, &NitrogenGerg},
        {&HydrogenReference, &HydrogenGerg},
        {&OxygenReference, &OxygenGerg},
        {&ArgonReference, &ArgonGerg},
        {&NitrousOxide, &NitrousOxide},
    };
    if (fluidCode > 5) return current;
    return kByCode[fluidCode][variantFlag != 0 ? 1 : 0];
}

}  // namespace quanel
