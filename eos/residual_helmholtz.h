// SPDX-License-Identifier: MIT
// The residual reduced Helmholtz energy alpha_r(tau, delta) of the active
// equation and its scaled partial derivatives, with the caches that serve
// repeated requests at one point.
#pragma once

#include <array>

#include "eos/cache_marks.h"
#include "eos/derivative_pairs.h"
#include "eos/special_terms.h"
#include "eos/term_plan.h"
#include "fluids/fluid_equation.h"

namespace quanel {

struct ActiveEquation;

// The evaluator's working state, part of the active equation.
struct EvaluationCache {
    CacheMarks marks;
    std::array<double, kTermCapacity> termValue;      // value of term k, ordinary rows then special rows
    std::array<double, kTermCapacity> tauLogPower;    // t * ln(tau), per tau exponent
    std::array<double, kTermCapacity> deltaLogPower;  // d * ln(delta), per delta exponent
    std::array<double, kTermCapacity> expArgument;    // gamma * delta^l, per (l, gamma) pair

    // Per pair (PairSlot): its sum at the current point, and the ordinary
    // terms' share of a sum whose special terms are still to be added.
    std::array<double, kPairSlots> resultCache;
    std::array<double, kPairSlots> ordinaryShare;

    SpecialTermsCache special;
};

// Marks nothing of the cache as valid, for a newly activated plan: the next
// evaluation refreshes at any point.  The evaluator only works at delta above
// 1e-10, so a lastDelta of 0 never counts as the same point, and the first
// evaluation rewrites the term values and the delta tables before it reads
// them.  The tau table is rewritten only for a tau more than 1e-12 away from
// lastTau = 0, so a first evaluation at a smaller tau reads it: its rows in
// use start at 0.  Rows beyond the counts are never read.
inline void InvalidateEvaluationCache(EvaluationCache& cache, const TermPlan& plan) {
    cache.marks.lastDelta = 0.0;
    cache.marks.lastTau = 0.0;
    cache.marks.specialTauValid = false;
    for (int r = 0; r < plan.index.tauExponentCount; ++r) cache.tauLogPower[r] = 0.0;
}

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

}  // namespace quanel
