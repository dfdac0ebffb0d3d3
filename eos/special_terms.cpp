#include "eos/special_terms.h"

#include <cmath>

#include "eos/numeric.h"

namespace quanel {
namespace {

constexpr double kBracketGuard = 1e-10;     // brackets are kept at least this far from 0
constexpr double kNonAnalyticMark = 1e-12;  // |c5| at or above this: non-analytic row
constexpr double kExponentFloor = -200.0;
constexpr double kExponentCeiling = 100.0;

bool IsNonAnalytic(const SpecialTermRow& row) { return std::fabs(row.column[5]) >= kNonAnalyticMark; }

// The tau side of a special row depends on tau alone: the guarded bracket v
// and the exponent part A_t.  It is kept from one refresh to the next while
// tau does not change, as along the solver's isotherm.
void PrepareTauSide(SpecialCacheRow& out, const SpecialRowPlan& plan, const SpecialTermRow& special,
                    const TermRow& row, double tau, const SpecialCacheRow* previous) {
    const auto& c = special.column;
    if (plan.nonAnalytic) {
        double w = 1.0 - tau;
        if (std::fabs(w) < kBracketGuard) w = SignTransfer(kBracketGuard, w);
        const int m = static_cast<int>(row.expExponent);
        out.tauExpPart = -(IntegerPower(w, m) * c[5]);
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
    double v = tau - c[3];
    if (std::fabs(v) < kBracketGuard) v = kBracketGuard;
    out.tauBracket = v;
    // Gaussian rows with the same gamma and exponent share the power of v.
    const double power = plan.sharesTauPower ? previous->tauPower : RealPower(v, c[0]);
    out.tauPower = power;
    out.tauExpPart = power * c[2];
}

// Gaussian term n tau^t delta^d exp(c1 (delta - epsilon)^l + c2 (tau - gamma)^m0):
// brackets below the guard become +1e-10 whatever their sign; no distance
// factor.  Rows with the same epsilon and l share the power of u.
void PrepareGaussian(SpecialCacheRow& out, const SpecialRowPlan& plan, const SpecialTermRow& special,
                     const TermRow& row, double delta, const SpecialCacheRow* previous) {
    const auto& c = special.column;
    double u = delta - c[4];
    if (std::fabs(u) < kBracketGuard) u = kBracketGuard;
    out.deltaBracket = u;
    const double power = plan.sharesDeltaPower ? previous->deltaPower : RealPower(u, row.expExponent);
    out.deltaPower = power;
    out.deltaExpPart = power * c[1];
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

void PrepareNonAnalytic(SpecialCacheRow& out, DistancePieces& pieces, const SpecialRowPlan& plan,
                        const SpecialTermRow& special, const TermRow& row, double delta) {
    const auto& c = special.column;
    const double b = c[1];
    const double beta = c[2];
    const double bigA = c[3];
    const double bigC = c[4];
    const double bigB = c[6];
    const double a = c[7];

    double u = delta - 1.0;
    if (std::fabs(u) < kBracketGuard) u = SignTransfer(kBracketGuard, u);
    const double w = -out.tauBracket;
    const double absU = std::fabs(u);
    const double s = SignTransfer(1.0, u);

    const bool sameBeta = plan.sharesBetaPowers;
    const bool sameA = plan.sharesAPowers;
    const bool sameDistance = plan.sharesDistance;

    if (!sameBeta) {
        pieces.powBeta = RealPower(absU, 1.0 / beta);
        pieces.powBeta1 = RealPower(absU, 1.0 / beta - 1.0);
        pieces.powBeta2 = RealPower(absU, 1.0 / beta - 2.0);
        pieces.powBeta3 = RealPower(absU, 1.0 / beta - 3.0);
    }
    if (!sameA) {
        pieces.powSquare = RealPower(u * u, a);
        pieces.powA1 = RealPower(absU, 2.0 * a - 1.0);
        pieces.powA2 = RealPower(absU, 2.0 * a - 2.0);
        pieces.powA3 = RealPower(absU, 2.0 * a - 3.0);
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

    const double p1 = RealPower(distance, b - 1.0);
    const double p2 = RealPower(distance, b - 2.0);
    const double p3 = RealPower(distance, b - 3.0);
    out.distancePowerDD = b * (p1 * distanceDD + (b - 1.0) * p2 * (distanceD * distanceD));
    out.distancePowerTT = b * (2.0 * p1 + (b - 1.0) * p2 * (distanceT * distanceT));
    out.distancePowerDT = b * (p1 * distanceDT + (b - 1.0) * p2 * distanceT * distanceD);
    out.distancePowerD = b * p1 * distanceD;
    out.distancePowerT = b * p1 * distanceT;
    out.distancePower = RealPower(distance, b);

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

    const int m = static_cast<int>(row.expExponent);
    out.deltaExpPart = -(IntegerPower(u, m) * bigC);
    out.deltaBracket = u;
}

// Scaled logarithmic derivatives of one special term.  With h the term without
// its distance factor, X, Y, Z are tau^i (or delta^j) times the i-th log
// derivative pieces of h,
//   X_d = d + delta P_d,   Y_d = -d + delta^2 P_dd,   Z_d = 2 d + delta^3 P_ddd,
//   X_t = t + tau P_t,     Y_t = -t + tau^2 P_tt,     Z_t = 2 t + tau^3 P_ttt,
// where P_d, P_dd, P_ddd (P_t, P_tt, P_ttt) are the derivatives of the exponent
// part A_d (A_t), so that delta h'/h = X_d, delta^2 h''/h = X_d^2 + Y_d and
// delta^3 h'''/h = X_d^3 + 3 X_d Y_d + Z_d.  The R are the scaled derivatives
// of Psi over Psi (R_d = delta Psi_d / Psi, R_dt = tau delta Psi_dt / Psi, ...),
// all 0 when the equation has no non-analytic term.
struct SpecialFactors {
    double xd, yd, zd;
    double xt, yt, zt;
    double rd, rdd, rddd;
    double rt, rtt, rttt;
    double rdt, rdtt, rddt;
};

// The delta side: X_d, Y_d, Z_d and R_d, R_dd, R_ddd.
inline void FillDeltaFactors(SpecialFactors& f, const ActiveEquation& state, int k, double delta) {
    const FluidEquation& equation = *state.equation;
    const TermRow& row = equation.terms[equation.termCount + k];
    const SpecialCacheRow& p = state.cache.specialCache[k];
    const double d = row.deltaExponent;
    const double l = row.expExponent;
    const double u = p.deltaBracket;
    const double pd = l * p.deltaExpPart / u;
    const double pdd = (l - 1.0) * pd / u;
    const double pddd = (l - 2.0) * pdd / u;
    const double delta2 = delta * delta;
    const double delta3 = delta2 * delta;
    f.xd = d + delta * pd;
    f.yd = -d + delta2 * pdd;
    f.zd = 2.0 * d + delta3 * pddd;
    if (state.noNonAnalyticTerms == 0) {
        const double psi = p.distancePower;
        f.rd = delta * p.distancePowerD / psi;
        f.rdd = delta2 * p.distancePowerDD / psi;
        f.rddd = delta3 * p.distancePowerDDD / psi;
    } else {
        f.rd = 0.0;
        f.rdd = 0.0;
        f.rddd = 0.0;
    }
}

// The tau side and the mixed pieces: X_t, Y_t, Z_t, R_t, R_tt, R_ttt and
// R_dt, R_dtt, R_ddt.
void FillTauFactors(SpecialFactors& f, const ActiveEquation& state, int k, double tau, double delta) {
    const FluidEquation& equation = *state.equation;
    const TermRow& row = equation.terms[equation.termCount + k];
    const SpecialCacheRow& p = state.cache.specialCache[k];
    const double t = row.tauExponent;
    const double m0 = equation.specialTerms[k].column[0];
    const double v = p.tauBracket;
    const double pt = m0 * p.tauExpPart / v;
    const double ptt = (m0 - 1.0) * pt / v;
    const double pttt = (m0 - 2.0) * ptt / v;
    const double tau2 = tau * tau;
    const double tau3 = tau2 * tau;
    const double delta2 = delta * delta;
    f.xt = t + tau * pt;
    f.yt = -t + tau2 * ptt;
    f.zt = 2.0 * t + tau3 * pttt;
    if (state.noNonAnalyticTerms == 0) {
        const double psi = p.distancePower;
        f.rt = tau * p.distancePowerT / psi;
        f.rtt = tau2 * p.distancePowerTT / psi;
        f.rdt = tau * delta * p.distancePowerDT / psi;
        f.rttt = tau3 * p.distancePowerTTT / psi;
        f.rdtt = tau2 * delta * p.distancePowerDTT / psi;
        f.rddt = tau * delta2 * p.distancePowerDDT / psi;
    } else {
        f.rt = 0.0;
        f.rtt = 0.0;
        f.rdt = 0.0;
        f.rttt = 0.0;
        f.rdtt = 0.0;
        f.rddt = 0.0;
    }
}

double SpecialDelta1(double e, const SpecialFactors& f) { return e * (f.xd + f.rd); }
double SpecialDelta2(double e, const SpecialFactors& f) {
    return e * (f.xd * f.xd + f.yd + 2.0 * f.xd * f.rd + f.rdd);
}
double SpecialDelta3(double e, const SpecialFactors& f, bool nonAnalytic) {
    if (!nonAnalytic) return e * (f.xd * f.xd * f.xd + 3.0 * f.xd * f.yd + f.zd);
    return e * (f.xd * f.xd * f.xd + 3.0 * f.xd * f.yd + f.zd + 3.0 * (f.xd * f.xd + f.yd) * f.rd +
                3.0 * f.xd * f.rdd + f.rddd);
}

}  // namespace

void PrepareSpecialTerms(ActiveEquation& state, double tau, double delta) {
    const FluidEquation& equation = *state.equation;
    EvaluationCache& cache = state.cache;
    const bool tauSideKept = cache.specialTauValid && cache.specialTau == tau;
    DistancePieces& pieces = cache.distancePieces;
    for (int k = 0; k < equation.specialTermCount; ++k) {
        SpecialCacheRow& out = cache.specialCache[k];
        const SpecialRowPlan& plan = state.plan->special[k];
        const SpecialTermRow& special = equation.specialTerms[k];
        const TermRow& row = equation.terms[equation.termCount + k];
        const SpecialCacheRow* previous = k > 0 ? &cache.specialCache[k - 1] : nullptr;
        if (!tauSideKept) PrepareTauSide(out, plan, special, row, tau, previous);
        if (plan.nonAnalytic) {
            PrepareNonAnalytic(out, pieces, plan, special, row, delta);
        } else {
            PrepareGaussian(out, plan, special, row, delta, previous);
        }
    }
    cache.specialTau = tau;
    cache.specialTauValid = true;
}

double AddSpecialTermValues(ActiveEquation& state, double alphaR) {
    EvaluationCache& cache = state.cache;
    const FluidEquation& equation = *state.equation;
    for (int k = 0; k < equation.specialTermCount; ++k) {
        const int r = equation.termCount + k;
        const SpecialCacheRow& p = cache.specialCache[k];
        double x = cache.deltaLogPower[state.index->deltaIndex[r]] + cache.tauLogPower[state.index->tauIndex[r]] +
                   p.tauExpPart + p.deltaExpPart;
        // ln 1 = 0 adds nothing, so Gaussian rows skip the logarithm.
        if (state.noNonAnalyticTerms == 0 && p.distancePower != 1.0) x = x + std::log(p.distancePower);
        const double value =
            (x > kExponentFloor && x < kExponentCeiling) ? equation.terms[r].coefficient * std::exp(x) : 0.0;
        cache.termValue[r] = value;
        alphaR += value;
    }
    return alphaR;
}

// With E the term's value (E = n h Psi) and the factors above, Leibniz's rule
// on h Psi gives
//   (0,1)  E (X_d + R_d)
//   (0,2)  E (X_d^2 + Y_d + 2 X_d R_d + R_dd)
//   (0,3)  E (X_d^3 + 3 X_d Y_d + Z_d + 3 (X_d^2 + Y_d) R_d + 3 X_d R_dd + R_ddd)
//   (1,0)  E (X_t + R_t)
//   (2,0)  E (X_t^2 + Y_t + 2 X_t R_t + R_tt)
//   (3,0)  E (X_t^3 + 3 X_t Y_t + Z_t + 3 (X_t^2 + Y_t) R_t + 3 X_t R_tt + R_ttt)
//   (1,1)  X_t E (X_d + R_d) + E (X_d R_t + R_dt)
//   (2,1)  E ((X_t^2 + Y_t)(X_d + R_d) + 2 X_t (X_d R_t + R_dt) + X_d R_tt + R_dtt)
//   (1,2)  E ((X_d^2 + Y_d)(X_t + R_t) + 2 X_d (X_t R_d + R_dt) + X_t R_dd + R_ddt)
// since h factors into a function of tau and a function of delta.  A Gaussian
// row's (0, 3) has no R terms (its Psi is 1).
double SpecialTermContribution(const ActiveEquation& state, int k, int tauOrder, int deltaOrder, double tau,
                               double delta) {
    const FluidEquation& equation = *state.equation;
    const double e = state.cache.termValue[equation.termCount + k];
    if (e == 0.0) return 0.0;
    SpecialFactors f;
    FillDeltaFactors(f, state, k, delta);
    FillTauFactors(f, state, k, tau, delta);
    switch (tauOrder * 4 + deltaOrder) {
        case 1:  // (0, 1)
            return SpecialDelta1(e, f);
        case 2:  // (0, 2)
            return SpecialDelta2(e, f);
        case 3:  // (0, 3)
            return SpecialDelta3(e, f, IsNonAnalytic(equation.specialTerms[k]));
        case 4:  // (1, 0)
            return e * (f.xt + f.rt);
        case 8:  // (2, 0)
            return e * (f.xt * f.xt + f.yt + 2.0 * f.xt * f.rt + f.rtt);
        case 12:  // (3, 0)
            return e * (f.xt * f.xt * f.xt + 3.0 * f.xt * f.yt + f.zt + 3.0 * (f.xt * f.xt + f.yt) * f.rt +
                        3.0 * f.xt * f.rtt + f.rttt);
        case 5:  // (1, 1)
            return f.xt * (e * (f.xd + f.rd)) + e * (f.xd * f.rt + f.rdt);
        case 9:  // (2, 1)
            return e * ((f.xt * f.xt + f.yt) * (f.xd + f.rd) + 2.0 * f.xt * (f.xd * f.rt + f.rdt) + f.xd * f.rtt +
                        f.rdtt);
        case 6:  // (1, 2)
            return e * ((f.xd * f.xd + f.yd) * (f.xt + f.rt) + 2.0 * f.xd * (f.xt * f.rd + f.rdt) + f.xt * f.rdd +
                        f.rddt);
        default:
            return 0.0;
    }
}

SpecialDeltaParts SpecialTermDeltaContributions(const ActiveEquation& state, int k, double delta, int highestOrder) {
    const FluidEquation& equation = *state.equation;
    const double e = state.cache.termValue[equation.termCount + k];
    if (e == 0.0) return {0.0, 0.0, 0.0};
    if (state.noNonAnalyticTerms != 0 || !state.plan->special[k].nonAnalytic) {
        // Without the distance factor, or in a Gaussian row (whose Psi is 1
        // with zero derivatives), every R is 0, and adding a zero changes no
        // sum: the same contributions in fewer operations.
        const TermRow& row = equation.terms[equation.termCount + k];
        const SpecialCacheRow& p = state.cache.specialCache[k];
        const double d = row.deltaExponent;
        const double l = row.expExponent;
        const double u = p.deltaBracket;
        const double pd = l * p.deltaExpPart / u;
        const double pdd = (l - 1.0) * pd / u;
        const double delta2 = delta * delta;
        const double xd = d + delta * pd;
        const double yd = -d + delta2 * pdd;
        const double second = e * (xd * xd + yd);
        if (highestOrder < 3) return {e * xd, second, 0.0};
        const double pddd = (l - 2.0) * pdd / u;
        const double zd = 2.0 * d + delta2 * delta * pddd;
        return {e * xd, second, e * (xd * xd * xd + 3.0 * xd * yd + zd)};
    }
    SpecialFactors f;
    FillDeltaFactors(f, state, k, delta);
    return {SpecialDelta1(e, f), SpecialDelta2(e, f),
            highestOrder >= 3 ? SpecialDelta3(e, f, IsNonAnalytic(equation.specialTerms[k])) : 0.0};
}

}  // namespace quanel
