// SPDX-License-Identifier: MIT
// The reducing functions of the mixture, in the mole fractions x:
//   v_r(x) = 1/rho_r(x) = sum_i x_i^2 v_c,i + sum_{i<j} K_v,ij f(beta_v,ij; x_i, x_j)
//   T_r(x)              = sum_i x_i^2 T_c,i + sum_{i<j} K_T,ij f(beta_T,ij; x_i, x_j)
//   f(beta; x_i, x_j)   = x_i x_j (x_i + x_j) / (beta^2 x_i + x_j)
//   K_v,ij = 2 beta_v gamma_v (v_c,i^(1/3) + v_c,j^(1/3))^3 / 8,  K_T,ij = 2 beta_T gamma_T (T_c,i T_c,j)^(1/2)
// with their first and second derivatives in x_i, each mole fraction taken
// as independent (both functions are homogeneous of degree 2 in x, so these
// are the derivatives in the mole numbers of the same expressions in n).  A
// pair with x_i = x_j = 0 contributes nothing to the values and the first
// derivatives; the second derivatives are those of each first derivative
// along x_j, which there differ with the order (the pair's f is not twice
// differentiable at the origin): d(df/dx_i)/dx_j = 1, d(df/dx_j)/dx_i = 1/beta^2.
// Units: v in L/mol, T in K.
#pragma once

#include <cstdint>

#include "eos/mixture_model.h"

namespace quanel {

inline constexpr int kMixturePairCapacity = kMixtureComponents * (kMixtureComponents - 1) / 2;

struct ReducingPair {
    std::int32_t first;
    std::int32_t second;
    double betaV2;   // beta_v^2
    double weightV;  // K_v
    double betaT2;   // beta_T^2
    double weightT;  // K_T
};

// What depends on the model alone.
struct ReducingConstants {
    double criticalVolume[kMixtureComponents];       // 1/rho_c,i, L/mol
    double criticalTemperature[kMixtureComponents];  // T_c,i, K
    std::int32_t pairCount;
    ReducingPair pairs[kMixturePairCapacity];
};

// The reducing functions at one composition.
struct ReducingFunctions {
    double volume;       // v_r = 1/rho_r, L/mol
    double temperature;  // T_r, K
    double volumeX[kMixtureComponents];         // dv_r/dx_i
    double temperatureX[kMixtureComponents];    // dT_r/dx_i
    double volumeXX[kMixtureComponents][kMixtureComponents];       // d(dv_r/dx_i)/dx_j
    double temperatureXX[kMixtureComponents][kMixtureComponents];  // d(dT_r/dx_i)/dx_j
};

// The constants of the model's components and pairs: each component's
// reducing temperature and density, each pair's weights.  A pair of a
// component with itself, or the same pair twice, is left to the caller
// (ActivateMixture refuses both).
void BuildReducingConstants(const MixtureModel& model, ReducingConstants& constants);

// v_r and T_r; with `derivatives`, their first and second derivatives too
// (else those fields are left as they are).
void EvaluateReducingFunctions(const ReducingConstants& constants, const double* x, bool derivatives,
                               ReducingFunctions& out);

// v_r, T_r and their first derivatives alone (the second derivatives left as
// they are), the bits of EvaluateReducingFunctions with `derivatives`.
void EvaluateReducingFirstDerivatives(const ReducingConstants& constants, const double* x, ReducingFunctions& out);

// The second derivatives alone (the rest left as it is), with the same bits.
void EvaluateReducingSecondDerivatives(const ReducingConstants& constants, const double* x, ReducingFunctions& out);

}  // namespace quanel
