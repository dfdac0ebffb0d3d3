// SPDX-License-Identifier: MIT
// The residual reduced Helmholtz energy alpha_r(tau, delta) of a record and
// its scaled partial derivatives, with the caches that serve repeated
// requests at one point.  The evaluator is handed the record, its term plan
// and its cache (Evaluator); the working state that holds the cache
// (eos/active_equation.h) hands them over.
#pragma once

#include <array>
#include <cstdint>

#include "eos/cache_marks.h"
#include "eos/derivative_pairs.h"
#include "eos/special_terms.h"
#include "eos/term_plan.h"
#include "fluids/fluid_equation.h"

namespace quanel {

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

// What the evaluator works from: the record (its term counts and
// coefficients), its term plan, whether no special row is non-analytic, and
// the cache it refreshes.
struct Evaluator {
    const FluidEquation* equation;
    const TermPlan* plan;
    std::int32_t noNonAnalyticTerms;  // 1: the distance-function factor is left out of every special term
    EvaluationCache& cache;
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
double ResidualHelmholtz(const Evaluator& state, int tauOrder, int deltaOrder, double tau, double delta);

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
DeltaSums ResidualDeltaSums(const Evaluator& state, double tau, double delta, int highestOrder);

struct DeltaSumRounding {
    double s1;     // delta dalpha_r/ddelta, the bits of ResidualDeltaSums
    double bound;  // a bound on the rounding error of s1 (see below)
};

// S1 at one point with a bound on its rounding error, for telling a root
// from a density whose pressure is lost in the cancellation of large terms.
// A pass of its own over the terms, after ResidualDeltaSums has refreshed
// the point; it changes no result of the evaluator and runs only when asked.
//
// The bound, to first order in the unit roundoff u = 2^-53 (libm's exp, log
// and pow taken as within 1 ulp, 2 u), from each term's (0, 1) contribution
// c = E X (E the term's value, X its factor, X = d - l G for an ordinary
// term with G = gamma delta^l, X = d + delta P_d + R_d for a special one):
//  - the exponent of E is a sum of parts (d ln delta, t ln tau, G; for a
//    special term its exponent parts A_t, A_d and ln Psi), each off by at
//    most 4 u of its magnitude after its own roundings (log 2 u, the product
//    u, the powers of delta or pow a little more for G) and 2 u from the
//    additions; the rounding of tau = Tred / T and delta = rho / Dred
//    themselves (u each) moves it by up to (|t| + |d| + |l G|) u, for a
//    special term (|t| + |d| + |delta P_d| + |tau P_t|) u, the last two
//    also covering the brackets delta - epsilon and tau - gamma.  With w
//    the sum of the parts' magnitudes and of these factors, the exponent is
//    off by at most 6 w u, which exp carries into E as a relative error,
//    plus 3 u for exp and the coefficient product;
//  - X is formed from pieces of magnitudes |d| and |l G| (for a special
//    term |d|, |delta P_d| and |R_d|), off by at most 6 u times their sum;
//  - with m = |E| (|X| + the pieces' magnitudes), c is off by at most
//    (6 w + 11) m u <= (8 w + 9) m u (w >= 1 at every point that matters);
//  - the sum over K terms in order adds at most K u sum(m).
// So |fl(S1) - S1| <= u (sum m (8 w + 9) + K sum m), and `bound` is that
// times 1 + 1/64 for the second-order terms (w u stays below 1e-12).  The
// non-analytic factor Psi enters only through ln Psi and R_d: its own
// cancellation next to the critical point (delta and tau near 1) is not in
// the bound, which is meant for states far from it, where the terms are
// huge beside their sum.  Zero for a point the guard refuses.
DeltaSumRounding ResidualDeltaSumRounding(const Evaluator& state, double tau, double delta);

struct PropertySums {
    double a;    // alpha_r
    double d1;   // delta dalpha_r/ddelta
    double d2;   // delta^2 d2alpha_r/ddelta2
    double t1;   // tau dalpha_r/dtau
    double t1d1; // tau delta d2alpha_r/dtau ddelta
    double t2;   // tau^2 d2alpha_r/dtau2
};

// The pairs (0, 0), (0, 1), (0, 2), (1, 0), (1, 1) and (2, 0) at one point,
// the derivatives that the properties of a state need: at a new point in one
// pass over the terms, at the same point the pairs not yet in the cache in
// one more pass.  The same bits, and the same results marked in the cache,
// as requesting the pairs one by one from ResidualHelmholtz.  Zero for a
// point the guard refuses.
PropertySums ResidualPropertySums(const Evaluator& state, double tau, double delta);

// The pairs of ResidualPropertySums at (tau, delta) from the point of the
// last refresh where that point has the same tau (within 1e-12), its pairs
// (0, 0) to (0, 3) computed, and a delta close to `delta`: the tau pairs
// (1, 0), (1, 1), (1, 2) there (with (2, 0), (2, 1) when withSecondTau; else
// t2 is 0) in one pass over the terms without exponentials, the ordinary
// terms in two lanes, and with h = (delta - delta_l) / delta_l and
// A_ij = tau^i delta^j d^(i+j) alpha_r / dtau^i ddelta^j the step
//   A_ij(delta) = A_ij + h (j A_ij + A_i,j+1)
//                 + h^2 / 2 (j (j - 1) A_ij + 2 j A_i,j+1 + A_i,j+2),
// whose second-order part is taken where its pairs are at hand: for a, d1
// and t1 up to |h| <= 2^-28 (and, with non-analytic terms, |delta -
// delta_l| <= 2^-28 |delta_l - 1|, their brackets' own scale), where the
// remainder of the first-order step of d2, t1d1 and t2 stays at their
// rounding; for every pair, with (0, 4), (1, 3), (2, 2) from one more pass,
// up to |h| <= 2^-24 in a record without special terms.  At the same point
// the pairs of the point (its delta pairs bit for bit).  Elsewhere
// ResidualPropertySums itself.  The tau pairs come in another order of the
// sums than ResidualPropertySums's, so that the values differ from its by
// the rounding of the sums.  Zero for a point the guard refuses.
PropertySums ResidualPropertySumsNearLast(const Evaluator& state, double tau, double delta, bool withSecondTau);

}  // namespace quanel
