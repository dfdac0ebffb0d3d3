// SPDX-License-Identifier: MIT
// The rows of the mixture model's pair table (fluids/mixture_pairs.h,
// generated from fluids/tables/mixture_pairs.csv and the departure functions'
// tables): the binary parameters of the reducing functions and the
// departure functions.
#pragma once

#include <cstdint>

namespace quanel {

// One term of a departure function,
//   n * delta^d * tau^t * exp(-eta * (delta - epsilon)^2 - beta * (delta - gamma)),
// without the exponential factor where eta = beta = 0.
struct DepartureTerm {
    double coefficient;  // n
    double deltaExponent;  // d, a whole number
    double tauExponent;    // t
    double eta;
    double epsilon;
    double beta;
    double gamma;
};

// A departure function alpha_r,ij(delta, tau): termCount terms.
struct DepartureFunction {
    const char* name;
    std::int32_t termCount;
    const DepartureTerm* terms;
};

// A pair of components i, j (fluid codes, in the table's order: beta belongs
// to this order) with the binary parameters of the reducing functions,
//   1/rho_r += 2 x_i x_j beta_v gamma_v (x_i + x_j) / (beta_v^2 x_i + x_j) v_ij,
//   T_r     += 2 x_i x_j beta_T gamma_T (x_i + x_j) / (beta_T^2 x_i + x_j) T_ij,
// and the departure function weighted by F (departure -1 where F = 0).
struct MixturePair {
    std::uint32_t first;   // fluid code of component i
    std::uint32_t second;  // fluid code of component j
    double betaV;
    double gammaV;
    double betaT;
    double gammaT;
    double weight;               // F_ij
    std::int32_t departure;      // index into the departure functions, -1: none
};

}  // namespace quanel
