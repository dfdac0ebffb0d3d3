// SPDX-License-Identifier: MIT
#include "eos/special_terms.h"

#include <cmath>

#include "eos/residual_helmholtz.h"
#include "eos/numeric.h"
#include "eos/thresholds.h"
#include "eos/vector_math.h"

namespace quanel {
namespace {

// out[i] = x[i]^y[i] for i = 0 to 3 and x[i] > 0: four at a time where the
// four-lane pow is in use (the same bits).
QUANEL_ALWAYS_INLINE void PositivePowerFour(const double* x, const double* y, double* out) {
    if (VectorMathActive()) return PowFourPositive(x, y, out);
    for (int i = 0; i < 4; ++i) out[i] = RealPower(x[i], y[i]);
}

// The tau side of a special row depends on tau alone: the guarded bracket v
// and the exponent part A_t.  It is kept from one refresh to the next while
// tau does not change, as along the solver's isotherm.  A Gaussian row's
// power of v comes from the batch, its A_t with CompleteGaussian.
void PrepareTauSide(SpecialCacheRow& out, const SpecialTermPlan& plan, double tau, PowerBatch<false>& powers) {
    if (plan.nonAnalytic) {
        const NonAnalyticConstants& n = plan.nonAnalyticConstants;
        double w = 1.0 - tau;
        if (std::fabs(w) < kBracketGuard) w = SignTransfer(kBracketGuard, w);
        out.tauExpPart = -(IntegerPower(w, n.m) * n.bigD);
        out.tauBracket = -w;
        return;
    }
    // A Gaussian row has no distance factor: Psi = 1 with zero derivatives,
    // set here, with the rest of what stays while tau stays.
    out.distancePower = 1.0;
    out.distancePowerD = 0.0;
    out.distancePowerT = 0.0;
    out.distancePowerDT = 0.0;
    out.distancePowerTT = 0.0;
    out.distancePowerDD = 0.0;
    out.distancePowerDDD = 0.0;
    out.distancePowerTTT = 0.0;
    out.distancePowerDTT = 0.0;
    out.distancePowerDDT = 0.0;
    const GaussianConstants& g = plan.gaussian;
    double v = tau - g.gamma;
    if (std::fabs(v) < kBracketGuard) v = kBracketGuard;
    out.tauBracket = v;
    // Gaussian rows with the same gamma and exponent share the power of v.
    if (!g.sharesTauPower) powers.Add(v, plan.tauBracketExponent, &out.tauPower);
}

// Gaussian term n tau^t delta^d exp(c1 (delta - epsilon)^l + c2 (tau - gamma)^m0):
// brackets below the guard become +1e-10 whatever their sign; no distance
// factor.  Rows with the same epsilon and l share the power of u.  The power
// comes from the batch, A_d with CompleteGaussian.
void PrepareGaussian(SpecialCacheRow& out, const SpecialTermPlan& plan, double delta, PowerBatch<false>& powers) {
    const GaussianConstants& g = plan.gaussian;
    double u = delta - g.epsilon;
    if (std::fabs(u) < kBracketGuard) u = kBracketGuard;
    out.deltaBracket = u;
    if (!g.sharesDeltaPower) powers.Add(u, plan.deltaBracketExponent, &out.deltaPower);
}

// A Gaussian row's exponent parts from its powers, once the batch is
// through: a shared power is the row before's.
void CompleteGaussian(SpecialCacheRow& out, const SpecialTermPlan& plan, const SpecialCacheRow* previous,
                      bool tauSide) {
    const GaussianConstants& g = plan.gaussian;
    if (tauSide) {
        if (g.sharesTauPower) out.tauPower = previous->tauPower;
        out.tauExpPart = out.tauPower * g.tauFactor;
    }
    if (g.sharesDeltaPower) out.deltaPower = previous->deltaPower;
    out.deltaExpPart = out.deltaPower * g.deltaFactor;
}

// Non-analytic term n tau^t delta^d Delta^b exp(-C (delta - 1)^m - D (1 - tau)^m)
// with the distance function
//   Delta = theta^2 + B ((delta - 1)^2)^a,   theta = (1 - tau) + A |delta - 1|^(1/beta).
// With u = delta - 1, w = 1 - tau, s = sign(u) and
//   q1 = A/beta |u|^(1/beta - 1),  q2 = A/beta (1/beta - 1) |u|^(1/beta - 2),
//   q3 = A/beta (1/beta - 1) (1/beta - 2) |u|^(1/beta - 3),
// theta's delta derivatives are s q1, q2 and s q3 and its tau derivative is -1,
// so that
//   Delta_d   = s (2 theta q1 + 2a B |u|^(2a-1))
//   Delta_dd  = 2 q1^2 + 2 theta q2 + 2a (2a-1) B |u|^(2a-2)
//   Delta_ddd = s (6 q1 q2 + 2 theta q3 + 2a (2a-1) (2a-2) B |u|^(2a-3))
//   Delta_t = -2 theta,  Delta_tt = 2,  Delta_ttt = 0
//   Delta_dt = -2 s q1,  Delta_ddt = -2 q2,  Delta_dtt = 0.
// Psi = Delta^b then has, with Pk = Delta^(b-k),
//   Psi_d   = b P1 Delta_d                       Psi_t  = b P1 Delta_t
//   Psi_dd  = b (P1 Delta_dd + (b-1) P2 Delta_d^2)
//   Psi_tt  = b (2 P1 + (b-1) P2 Delta_t^2)
//   Psi_dt  = b (P1 Delta_dt + (b-1) P2 Delta_t Delta_d)
//   Psi_ddd = b ((b-1)(b-2) P3 Delta_d^3 + 3 (b-1) P2 Delta_d Delta_dd + P1 Delta_ddd)
//   Psi_ttt = b ((b-1)(b-2) P3 Delta_t^3 + 6 (b-1) P2 Delta_t)
//   Psi_dtt = b ((b-1)(b-2) P3 Delta_t^2 Delta_d + (b-1) P2 (2 Delta_d + 2 Delta_t Delta_dt))
//   Psi_ddt = b ((b-1)(b-2) P3 Delta_d^2 Delta_t
//                + (b-1) P2 (2 Delta_dt Delta_d + Delta_t Delta_dd) + P1 Delta_ddt).
// Brackets below the guard keep their sign (+1e-10 for an exact 0), so the
// divisions by u and v stay finite and Delta stays positive at the critical point.
//
// The powers of |u| depend only on beta (1/beta and its shifts) or on a (the
// shifts of 2a), and Delta and its derivatives only on A, beta, a and B: a row
// that repeats those constants of the row before it takes them over.

void PrepareNonAnalytic(SpecialCacheRow& out, DistancePieces& pieces, const SpecialTermPlan& plan, double delta) {
    const NonAnalyticConstants& n = plan.nonAnalyticConstants;
    const double b = n.b;
    const double beta = n.beta;
    const double bigA = n.bigA;
    const double bigC = n.bigC;
    const double bigB = n.bigB;
    const double a = n.a;

    double u = delta - 1.0;
    if (std::fabs(u) < kBracketGuard) u = SignTransfer(kBracketGuard, u);
    const double w = -out.tauBracket;
    const double absU = std::fabs(u);
    const double s = SignTransfer(1.0, u);

    const bool sameBeta = n.sharesBetaPowers;
    const bool sameA = n.sharesAPowers;
    const bool sameDistance = n.sharesDistance;

    if (!sameBeta) {
        const double bases[4] = {absU, absU, absU, absU};
        const double exponents[4] = {1.0 / beta, 1.0 / beta - 1.0, 1.0 / beta - 2.0, 1.0 / beta - 3.0};
        double powers[4];
        PositivePowerFour(bases, exponents, powers);
        pieces.powBeta = powers[0];
        pieces.powBeta1 = powers[1];
        pieces.powBeta2 = powers[2];
        pieces.powBeta3 = powers[3];
    }
    if (!sameA) {
        const double bases[4] = {u * u, absU, absU, absU};
        const double exponents[4] = {a, 2.0 * a - 1.0, 2.0 * a - 2.0, 2.0 * a - 3.0};
        double powers[4];
        PositivePowerFour(bases, exponents, powers);
        pieces.powSquare = powers[0];
        pieces.powA1 = powers[1];
        pieces.powA2 = powers[2];
        pieces.powA3 = powers[3];
    }
    const double q1 = bigA / beta * pieces.powBeta1;
    const double q2 = bigA / beta * (1.0 / beta - 1.0) * pieces.powBeta2;
    if (!sameDistance) {
        const double theta = pieces.powBeta * bigA + w;
        pieces.theta = theta;
        pieces.distance = theta * theta + pieces.powSquare * bigB;
        pieces.distanceD = s * ((2.0 * bigA * theta / beta) * pieces.powBeta1 + 2.0 * a * bigB * pieces.powA1);
        pieces.distanceDD = 2.0 * (q1 * q1) + 2.0 * a * (2.0 * a - 1.0) * bigB * pieces.powA2 +
                            (1.0 / beta - 1.0) * (2.0 * bigA * theta / beta) * pieces.powBeta2;
        pieces.distanceDT = -s * (2.0 * bigA / beta) * pieces.powBeta1;
        pieces.distanceT = -2.0 * theta;
        const double q3 = bigA / beta * (1.0 / beta - 1.0) * (1.0 / beta - 2.0) * pieces.powBeta3;
        pieces.distanceDDD = s * (6.0 * q1 * q2 + 2.0 * theta * q3 +
                                  2.0 * a * (2.0 * a - 1.0) * (2.0 * a - 2.0) * bigB * pieces.powA3);
        pieces.distanceDDT = -2.0 * q2;
    }
    const double distance = pieces.distance;
    const double distanceD = pieces.distanceD;
    const double distanceDD = pieces.distanceDD;
    const double distanceDT = pieces.distanceDT;
    const double distanceT = pieces.distanceT;

    const double bases[4] = {distance, distance, distance, distance};
    const double exponents[4] = {b - 1.0, b - 2.0, b - 3.0, b};
    double powers[4];
    PositivePowerFour(bases, exponents, powers);
    const double p1 = powers[0];
    const double p2 = powers[1];
    const double p3 = powers[2];
    out.distancePowerDD = b * (p1 * distanceDD + (b - 1.0) * p2 * (distanceD * distanceD));
    out.distancePowerTT = b * (2.0 * p1 + (b - 1.0) * p2 * (distanceT * distanceT));
    out.distancePowerDT = b * (p1 * distanceDT + (b - 1.0) * p2 * distanceT * distanceD);
    out.distancePowerD = b * p1 * distanceD;
    out.distancePowerT = b * p1 * distanceT;
    out.distancePower = powers[3];

    const double b1 = b - 1.0;
    const double b12 = (b - 1.0) * (b - 2.0);
    out.distancePowerDDD = b * (b12 * p3 * (distanceD * distanceD * distanceD) +
                                3.0 * b1 * p2 * distanceD * distanceDD + p1 * pieces.distanceDDD);
    out.distancePowerTTT = b * (b12 * p3 * (distanceT * distanceT * distanceT) + 6.0 * b1 * p2 * distanceT);
    out.distancePowerDTT = b * (b12 * p3 * (distanceT * distanceT) * distanceD +
                                b1 * p2 * (2.0 * distanceD + 2.0 * distanceT * distanceDT));
    out.distancePowerDDT = b * (b12 * p3 * (distanceD * distanceD) * distanceT +
                                b1 * p2 * (2.0 * distanceDT * distanceD + distanceT * distanceDD) +
                                p1 * pieces.distanceDDT);

    out.deltaExpPart = -(IntegerPower(u, n.m) * bigC);
    out.deltaBracket = u;
}

}  // namespace

void PrepareSpecialTerms(const Evaluator& state, double tau, double delta) {
    SpecialTermsCache& cache = state.cache.special;
    CacheMarks& marks = state.cache.marks;
    const TermPlan& plan = *state.plan;
    const int count = state.equation->specialTermCount;
    const bool tauSideKept = marks.specialTauValid && marks.specialTau == tau;
    PowerBatch<false> powers;  // the brackets take either sign
    for (int k = 0; k < count; ++k) {
        SpecialCacheRow& out = cache.rows[k];
        const SpecialTermPlan& row = plan.special[k];
        if (!tauSideKept) PrepareTauSide(out, row, tau, powers);
        if (row.nonAnalytic) {
            PrepareNonAnalytic(out, cache.pieces, row, delta);
        } else {
            PrepareGaussian(out, row, delta, powers);
        }
    }
    powers.Flush();
    for (int k = 0; k < count; ++k) {
        if (plan.special[k].nonAnalytic) continue;
        CompleteGaussian(cache.rows[k], plan.special[k], k > 0 ? &cache.rows[k - 1] : nullptr, !tauSideKept);
    }
    marks.specialTau = tau;
    marks.specialTauValid = true;
}

}  // namespace quanel
