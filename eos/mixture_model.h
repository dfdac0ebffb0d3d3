// SPDX-License-Identifier: MIT
// What the mixture engine is handed: the pure-substance equations of its
// components and the pair table (binary parameters of the reducing
// functions, departure functions).  The engine names no record; the
// interface fills this from the catalogue.
#pragma once

#include <array>
#include <cstdint>

#include "fluids/fluid_equation.h"
#include "fluids/mixture_pair.h"

namespace quanel {

// Components a mixture may hold.
inline constexpr int kMixtureComponents = 5;

// The components by index (a composition lists its mole fractions in this
// order), and the pairs, whose `first` and `second` are these indices.  Every
// component's equation holds ordinary terms n tau^t delta^d exp(-delta^c)
// only, with whole d and c and 8 t whole (the GERG-2004 form);
// ActivateMixture checks it.
struct MixtureModel {
    std::array<const FluidEquation*, kMixtureComponents> components;
    const MixturePair* pairs;
    std::int32_t pairCount;
    const DepartureFunction* departures;
    std::int32_t departureCount;
};

}  // namespace quanel
