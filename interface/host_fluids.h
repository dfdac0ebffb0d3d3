// SPDX-License-Identifier: MIT
// The catalogue's fluid names for the hosts built with the library (the
// tool): what the public headers do not carry.  Everything else a host needs
// comes through quanel.h and quanel_ext.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fluids/catalogue_table.h"

namespace quanel::hosts {

struct FluidName {
    std::uint32_t code;          // the fluid code, 0 to 5
    std::string_view name;       // "carbon dioxide"
    std::string_view shortName;  // "co2"
    bool hasGerg;                // a GERG-2004 equation of its own (else the reference one serves any flag)
};

inline constexpr std::size_t kFluidCount = std::size(kFluids);

// By fluid code, from the catalogue table (fluids/catalogue.csv).
inline constexpr std::array<FluidName, kFluidCount> kFluidNames = [] {
    std::array<FluidName, kFluidCount> names{};
    for (std::size_t f = 0; f < kFluidCount; ++f) {
        names[f] = {kFluids[f].code, kFluids[f].name, kFluids[f].shortName, kFluids[f].gergRecord >= 0};
    }
    return names;
}();

}  // namespace quanel::hosts
