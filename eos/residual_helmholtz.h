// SPDX-License-Identifier: MIT
// The residual reduced Helmholtz energy alpha_r(tau, delta) of the active
// equation and its scaled partial derivatives, with the caches that serve
// repeated requests at one point.
#pragma once

#include <array>

#include "eos/derivative_pairs.h"
#include "eos/special_terms.h"
#include "fluids/fluid_equation.h"

namespace quanel {

struct ActiveEquation;

// The evaluator's working state, part of the active equation.
struct EvaluationCache {
    // Activation resets lastTau, lastDelta and the tau table's rows in use;
    // the first evaluation after it rewrites the other tables before reading
    // them.
    double lastTau;    // tau of the last tau-table refresh
    double lastDelta;  // delta of the last delta-table refresh
    std::array<double, kTermCapacity> termValue;      // value of term k, ordinary rows then special rows
    std::array<double, kTermCapacity> tauLogPower;    // t * ln(tau), per tau exponent
    std::array<double, kTermCapacity> deltaLogPower;  // d * ln(delta), per delta exponent
    std::array<double, kTermCapacity> expArgument;    // gamma * delta^l, per (l, gamma) pair

    // Per pair (PairSlot): its sum at the current point, and the ordinary
    // terms' share of a sum whose special terms are still to be added.  The
    // marks are cleared by every refresh.
    std::array<double, kPairSlots> resultCache;
    PairSet resultValid;
    std::array<double, kPairSlots> ordinaryShare;
    PairSet ordinaryShareReady;

    SpecialTermsCache special;
};

// tau^i * delta^j * d^(i+j) alpha_r / dtau^i ddelta^j for the pairs (i, j) =
// (0, 0), (0, 1), (0, 2), (0, 3), (1, 0), (2, 0), (3, 0), (1, 1), (2, 1), (1, 2),
// at tau = Tred / T and delta = rho / Dred.
//
// Returns 0, touching no state, unless delta > 1e-10 and tau > 0 (NaN fails
// both), and for any other pair.  Power tables are refreshed only when tau
// moves by more than 1e-12 or delta by more than 1e-16; a point within 1e-12 in
// tau and 1e-16 in delta of the last refresh counts as the same point, and a
// pair already computed there is answered from the result cache.
double ResidualHelmholtz(ActiveEquation& state, int tauOrder, int deltaOrder, double tau, double delta);

struct DeltaSums {
    double s1;  // delta dalpha_r/ddelta
    double s2;  // delta^2 d2alpha_r/ddelta2 (0 unless asked for)
    double s3;  // delta^3 d3alpha_r/ddelta3 (0 unless asked for)
};

// The pure delta pairs (0, 1) up to (0, highestOrder) at one point, highestOrder
// 1, 2 or 3: at a new point in one pass over the terms, at the same point
// from the cache.  The same bits, and the same results marked in the cache,
// as requesting the pairs one by one from ResidualHelmholtz.  Zero for a
// point the guard refuses.
DeltaSums ResidualDeltaSums(ActiveEquation& state, double tau, double delta, int highestOrder);

struct PropertySums {
    double a;    // alpha_r
    double d1;   // delta dalpha_r/ddelta
    double d2;   // delta^2 d2alpha_r/ddelta2
    double t1;   // tau dalpha_r/dtau
    double t1d1; // tau delta d2alpha_r/dtau ddelta
};

// The pairs (0, 0), (0, 1), (0, 2), (1, 0) and (1, 1) at one point, the
// derivatives that the properties of a state need: at a new point in one
// pass over the terms, at the same point the pairs not yet in the cache in
// one more pass.  The same bits, and the same results marked in the cache,
// as requesting the pairs one by one from ResidualHelmholtz.  Zero for a
// point the guard refuses.
PropertySums ResidualPropertySums(ActiveEquation& state, double tau, double delta);

}  // namespace quanel
