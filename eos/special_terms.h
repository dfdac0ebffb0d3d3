// SPDX-License-Identifier: MIT
// The critical-region terms: Gaussian (bell-shaped) terms and the non-analytic
// terms built on a distance function from the critical point (tau = delta = 1).
// They follow the ordinary terms in every sum of the evaluator.  Here: the
// pieces of each special term prepared per refresh, and each term's
// contribution to a derivative pair from them.
#pragma once

#include <array>

#include "eos/derivative_pairs.h"
#include "eos/numeric.h"
#include "eos/term_plan.h"

namespace quanel {

// One special term's pieces, prepared on every refresh of the evaluator from
// the current tau and delta (u and v are the guarded brackets; Psi is the
// distance-function factor Delta^b and its partial derivatives, 1 and 0 for a
// Gaussian term).
struct SpecialCacheRow {
    double deltaBracket;      // u: delta - epsilon (Gaussian) or delta - 1
    double tauBracket;        // v: tau - gamma (Gaussian) or tau - 1
    double tauExpPart;        // A_t: exponent part in tau
    double deltaExpPart;      // A_d: exponent part in delta
    double distancePower;     // Psi
    double distancePowerD;    // dPsi/ddelta
    double distancePowerT;    // dPsi/dtau
    double distancePowerDT;   // d2Psi/ddelta dtau
    double distancePowerTT;   // d2Psi/dtau2
    double distancePowerDD;   // d2Psi/ddelta2
    double distancePowerDDD;  // d3Psi/ddelta3
    double distancePowerTTT;  // d3Psi/dtau3
    double distancePowerDTT;  // d3Psi/ddelta dtau2
    double distancePowerDDT;  // d3Psi/ddelta2 dtau
    double deltaPower;        // Gaussian: u^l
    double tauPower;          // Gaussian: v^m0
};

// Work of the non-analytic rows within one refresh: powers of |delta - 1| and
// the distance function with its derivatives, which a row that repeats the
// constants of the row before it takes over.
struct DistancePieces {
    double powBeta, powBeta1, powBeta2, powBeta3;  // |u|^(1/beta), ^(1/beta - 1), ^(1/beta - 2), ^(1/beta - 3)
    double powSquare, powA1, powA2, powA3;         // (u^2)^a, |u|^(2a - 1), ^(2a - 2), ^(2a - 3)
    double theta, distance, distanceD, distanceDD, distanceDDD, distanceDT, distanceDDT, distanceT;
};

struct SpecialTermsCache {
    std::array<SpecialCacheRow, kTermCapacity> rows;
    DistancePieces pieces;
};

struct Evaluator;

// Rewrites the cache row (state.cache.special) of each special term of the
// evaluator's record from tau and delta: the guarded brackets, the exponent
// parts and the distance-function factor Psi = Delta^b with its derivatives
// up to third order.  The tau sides are kept while tau stays where the
// cache's marks say they were prepared.
void PrepareSpecialTerms(const Evaluator& state, double tau, double delta);

// Per-pair sums, indexed by PairSlot.
struct PairSums {
    double at[kPairSlots];
};

// Adds one special term's contributions to the pairs of kPairs, from its
// value E (E = n h Psi, with h the term without its distance factor) and its
// prepared row.  With
//   X_d = d + delta P_d,   Y_d = -d + delta^2 P_dd,   Z_d = 2 d + delta^3 P_ddd,
//   X_t = t + tau P_t,     Y_t = -t + tau^2 P_tt,     Z_t = 2 t + tau^3 P_ttt,
// where P_d, P_dd, P_ddd (P_t, P_tt, P_ttt) are the derivatives of the exponent
// part A_d (A_t), so that delta h'/h = X_d, delta^2 h''/h = X_d^2 + Y_d and
// delta^3 h'''/h = X_d^3 + 3 X_d Y_d + Z_d, and with the scaled derivatives
// of Psi over Psi (R_d = delta Psi_d / Psi, R_dt = tau delta Psi_dt / Psi, ...),
// Leibniz's rule on h Psi gives
//   (0,1)  E (X_d + R_d)
//   (0,2)  E (X_d^2 + Y_d + 2 X_d R_d + R_dd)
//   (0,3)  E (X_d^3 + 3 X_d Y_d + Z_d + 3 (X_d^2 + Y_d) R_d + 3 X_d R_dd + R_ddd)
//   (1,0)  E (X_t + R_t)
//   (2,0)  E (X_t^2 + Y_t + 2 X_t R_t + R_tt)
//   (3,0)  E (X_t^3 + 3 X_t Y_t + Z_t + 3 (X_t^2 + Y_t) R_t + 3 X_t R_tt + R_ttt)
//   (1,1)  X_t E (X_d + R_d) + E (X_d R_t + R_dt)
//   (2,1)  E ((X_t^2 + Y_t)(X_d + R_d) + 2 X_t (X_d R_t + R_dt) + X_d R_tt + R_dtt)
//   (1,2)  E ((X_d^2 + Y_d)(X_t + R_t) + 2 X_d (X_t R_d + R_dt) + X_t R_dd + R_ddt)
// since h factors into a function of tau and a function of delta.  Without
// the distance factor (kDistance false: a Gaussian row, or no non-analytic
// row in the equation) every R is 0 and its terms are left out, which adds a
// zero less and changes no sum.  A term cut to 0 adds 0 to every pair.
template <PairSet kPairs, bool kDistance>
QUANEL_ALWAYS_INLINE void AddSpecialTermContributions(PairSums& sums, const SpecialTermPlan& plan,
                                                      const SpecialCacheRow& p, double e, double tau,
                                                      double delta) {
    if constexpr (Has(kPairs, 0, 0)) sums.at[PairSlot(0, 0)] += e;
    if (e == 0.0) {
        ForEachSlot<kPairs & ~Pairs(0, 0)>([&](int slot) { sums.at[slot] += 0.0; });
        return;
    }
    double xd = 0.0, yd = 0.0, zd = 0.0, rd = 0.0, rdd = 0.0, rddd = 0.0;
    double xt = 0.0, yt = 0.0, zt = 0.0, rt = 0.0, rtt = 0.0, rttt = 0.0;
    double rdt = 0.0, rdtt = 0.0, rddt = 0.0;
    [[maybe_unused]] const double psi = p.distancePower;
    if constexpr (NeedsDeltaSide(kPairs)) {
        const double l = plan.deltaBracketExponent;
        const double u = p.deltaBracket;
        const double pd = l * p.deltaExpPart / u;
        const double pdd = (l - 1.0) * pd / u;
        const double delta2 = delta * delta;
        xd = plan.d + delta * pd;
        yd = -plan.d + delta2 * pdd;
        if constexpr (Has(kPairs, 0, 3)) {
            const double pddd = (l - 2.0) * pdd / u;
            zd = 2.0 * plan.d + delta2 * delta * pddd;
        }
        if constexpr (kDistance) {
            rd = delta * p.distancePowerD / psi;
            rdd = delta2 * p.distancePowerDD / psi;
            if constexpr (Has(kPairs, 0, 3)) rddd = delta2 * delta * p.distancePowerDDD / psi;
        }
    }
    if constexpr (NeedsTauSide(kPairs)) {
        const double m0 = plan.tauBracketExponent;
        const double v = p.tauBracket;
        const double pt = m0 * p.tauExpPart / v;
        const double ptt = (m0 - 1.0) * pt / v;
        const double pttt = (m0 - 2.0) * ptt / v;
        const double tau2 = tau * tau;
        const double tau3 = tau2 * tau;
        const double delta2 = delta * delta;
        xt = plan.t + tau * pt;
        yt = -plan.t + tau2 * ptt;
        zt = 2.0 * plan.t + tau3 * pttt;
        if constexpr (kDistance) {
            rt = tau * p.distancePowerT / psi;
            rtt = tau2 * p.distancePowerTT / psi;
            rdt = tau * delta * p.distancePowerDT / psi;
            rttt = tau3 * p.distancePowerTTT / psi;
            rdtt = tau2 * delta * p.distancePowerDTT / psi;
            rddt = tau * delta2 * p.distancePowerDDT / psi;
        }
    }
    // The bracketed factors of the table, without and then with the R terms.
    double d1 = xd;
    double d2 = SecondOverValue(xd, yd);
    double d3 = ThirdOverValue(xd, yd, zd);
    double t1 = xt;
    double t2 = SecondOverValue(xt, yt);
    double t3 = ThirdOverValue(xt, yt, zt);
    if constexpr (kDistance) {
        d1 = d1 + rd;
        d3 = d3 + 3.0 * d2 * rd + 3.0 * xd * rdd + rddd;
        d2 = d2 + 2.0 * xd * rd + rdd;
        t1 = t1 + rt;
        t3 = t3 + 3.0 * t2 * rt + 3.0 * xt * rtt + rttt;
        t2 = t2 + 2.0 * xt * rt + rtt;
    }
    if constexpr (Has(kPairs, 0, 1)) sums.at[PairSlot(0, 1)] += e * d1;
    if constexpr (Has(kPairs, 0, 2)) sums.at[PairSlot(0, 2)] += e * d2;
    if constexpr (Has(kPairs, 0, 3)) sums.at[PairSlot(0, 3)] += e * d3;
    if constexpr (Has(kPairs, 1, 0)) sums.at[PairSlot(1, 0)] += e * t1;
    if constexpr (Has(kPairs, 2, 0)) sums.at[PairSlot(2, 0)] += e * t2;
    if constexpr (Has(kPairs, 3, 0)) sums.at[PairSlot(3, 0)] += e * t3;
    if constexpr (Has(kPairs, 1, 1)) {
        double mixed = xt * (e * d1);
        if constexpr (kDistance) mixed = mixed + e * (xd * rt + rdt);
        sums.at[PairSlot(1, 1)] += mixed;
    }
    if constexpr (Has(kPairs, 2, 1)) {
        double mixed = SecondOverValue(xt, yt) * d1;
        if constexpr (kDistance) mixed = mixed + 2.0 * xt * (xd * rt + rdt) + xd * rtt + rdtt;
        sums.at[PairSlot(2, 1)] += e * mixed;
    }
    if constexpr (Has(kPairs, 1, 2)) {
        double mixed = SecondOverValue(xd, yd) * t1;
        if constexpr (kDistance) mixed = mixed + 2.0 * xd * (xt * rd + rdt) + xt * rdd + rddt;
        sums.at[PairSlot(1, 2)] += e * mixed;
    }
}

}  // namespace quanel
