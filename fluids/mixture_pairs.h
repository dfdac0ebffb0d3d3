// SPDX-License-Identifier: MIT
// The GERG-2008 mixture model's pairs of the five GERG-2004 components:
// the binary parameters of the reducing functions and the departure
// functions, in table order.
// Generated from fluids/tables/mixture_pairs.csv and the departure functions' tables by fluids/generate/generate_mixture.py; do not edit.
#pragma once

#include "fluids/mixture_pair.h"

namespace quanel {

// Kunz and Wagner (2012), J. Chem. Eng. Data 57, 3032: the binary-specific departure function of nitrogen + carbon dioxide: n, d, t, eta, epsilon, beta, gamma.
inline constexpr DepartureTerm kDepartureNitrogenCarbonDioxide[] = {
    {0.28661625028399, 2.0, 1.85, 0.0, 0.0, 0.0, 0.0},
    {-0.10919833861247, 3.0, 1.40, 0.0, 0.0, 0.0, 0.0},
    {-1.1374032082270, 1.0, 3.20, 0.25, 0.5, 0.75, 0.5},
    {0.76580544237358, 1.0, 2.50, 0.25, 0.5, 1.0, 0.5},
    {0.0042638000926819, 1.0, 8.00, 0.0, 0.5, 2.0, 0.5},
    {0.17673538204534, 2.0, 3.75, 0.0, 0.5, 3.0, 0.5},
};

// The departure functions, by the index a pair names.
inline constexpr DepartureFunction kMixtureDepartures[] = {
    {"nitrogen-carbon dioxide", 6, kDepartureNitrogenCarbonDioxide},
};

// Kunz and Wagner (2012), J. Chem. Eng. Data 57, 3032 (GERG-2008): the binary parameters of the reducing functions, unchanged from GERG-2004 (Kunz et al. 2007, GERG TM15)
// Component i, component j (fluid codes), beta_v, gamma_v, beta_T, gamma_T,
// F, departure function (-1: none).
inline constexpr MixturePair kMixturePairs[] = {
    {1, 0, 0.977794634, 1.047578256, 1.005894529, 1.107654104, 1.0, 0},  // nitrogen + carbon dioxide
    {1, 2, 0.972532065, 0.970115357, 0.946134337, 1.175696583, 0.0, -1},  // nitrogen + hydrogen
    {1, 3, 0.999521770, 0.997082328, 0.997190589, 0.995157044, 0.0, -1},  // nitrogen + oxygen
    {1, 4, 1.004166412, 1.002212182, 0.999069843, 0.990034831, 0.0, -1},  // nitrogen + argon
    {0, 2, 0.904142159, 1.152792550, 0.942320195, 1.782924792, 0.0, -1},  // carbon dioxide + hydrogen
    {0, 3, 1.0, 1.0, 1.0, 1.0, 0.0, -1},  // carbon dioxide + oxygen
    {0, 4, 1.008392428, 1.029205465, 0.996512863, 1.050971635, 0.0, -1},  // carbon dioxide + argon
    {2, 3, 1.0, 1.0, 1.0, 1.0, 0.0, -1},  // hydrogen + oxygen
    {2, 4, 1.0, 1.0, 1.0, 1.0, 0.0, -1},  // hydrogen + argon
    {3, 4, 0.999746847, 0.993907223, 1.000023103, 0.990430423, 0.0, -1},  // oxygen + argon
};

}  // namespace quanel
