// SPDX-License-Identifier: MIT
// The term plan of an equation: everything the evaluator needs about its
// terms that does not depend on tau or delta, decoded once from the record.
// It holds the exponent index, one record per ordinary term, one decoded
// record per special term (named constants per kind) and how each (l, gamma)
// pair's argument gamma delta^l is formed.  Built at activation, or ahead of
// time by whoever knows a record in advance.
#pragma once

#include <array>
#include <cstdint>

#include "eos/exponent_index.h"
#include "eos/thresholds.h"
#include "fluids/fluid_equation.h"

namespace quanel {

// A factor h of a term with scaled logarithmic derivatives X, Y and Z in one
// variable x has the scaled derivatives
//   x dh/dx / h = X,   x^2 d2h/dx2 / h = X^2 + Y,   x^3 d3h/dx3 / h = X^3 + 3 X Y + Z.
constexpr double SecondOverValue(double x, double y) { return x * x + y; }
constexpr double ThirdOverValue(double x, double y, double z) { return x * x * x + 3.0 * x * y + z; }

// With G = gamma delta^l the scaled log-derivatives of delta^d exp(-G) are
//   X = d - l G,  Y = -d - l (l - 1) G,  Z = 2 d - l (l - 1) (l - 2) G.
// A term without exponential factor has G = 0 at every point, so its X, Y and
// Z, and with them X, X^2 + Y and X^3 + 3 X Y + Z, are constants, formed here
// by the very same operations the evaluator applies.
struct OrdinaryTermPlan {
    double coefficient;     // n
    double t;               // t
    double d;               // d
    double l;               // l
    double negativeD;       // -d
    double ll1;             // l (l - 1)
    double twoD;            // 2 d
    double ll12;            // l (l - 1) (l - 2)
    double plain1;          // X            (terms without exponential factor)
    double plain2;          // X^2 + Y
    double plain3;          // X^3 + 3 X Y + Z
    std::int32_t tauIndex;  // positions in the exponent lists
    std::int32_t deltaIndex;
    std::int32_t expPairIndex;
    bool plain;             // no exponential factor: G is always 0
};

struct LogDerivatives {
    double x, y, z;
};

// X, Y and Z of an ordinary term at G = gamma delta^l.
constexpr LogDerivatives OrdinaryLogDerivatives(const OrdinaryTermPlan& p, double g) {
    return {p.d - p.l * g, p.negativeD - p.ll1 * g, p.twoD - p.ll12 * g};
}

// Constants of a Gaussian term
//   n tau^t delta^d exp(deltaFactor (delta - epsilon)^l + tauFactor (tau - gamma)^m0).
struct GaussianConstants {
    double deltaFactor;  // negative in the catalogue, used as stored
    double tauFactor;    // likewise
    double gamma;        // shift of tau
    double epsilon;      // shift of delta
    // Taken over from the row before, when it is Gaussian with the same
    // epsilon and l (same u^l) or the same gamma and m0 (same v^m0).
    bool sharesDeltaPower = false;
    bool sharesTauPower = false;
};

// Constants of a non-analytic term
//   n tau^t delta^d Delta^b exp(-C (delta - 1)^m - D (1 - tau)^m),
//   Delta = theta^2 + B ((delta - 1)^2)^a,  theta = (1 - tau) + A |delta - 1|^(1/beta).
struct NonAnalyticConstants {
    double b;
    double beta;
    double bigA;
    double bigC;
    double bigD;
    double bigB;
    double a;
    int m;  // whole exponent of both brackets
    // Taken over from the row before, when it is non-analytic with the same
    // beta (powers of |u| in 1/beta), the same a (powers in 2a), or the same
    // A, beta, a and B (the same Delta and its derivatives).
    bool sharesBetaPowers = false;
    bool sharesAPowers = false;
    bool sharesDistance = false;
};

// One special term: what both kinds have, and the constants of its kind.
// The brackets u (in delta) and v (in tau) are raised to deltaBracketExponent
// and tauBracketExponent in the exponent parts, whose derivatives follow
// from the same two numbers.
struct SpecialTermPlan {
    double coefficient;           // n
    double t;
    double d;
    double deltaBracketExponent;  // Gaussian: l; non-analytic: m
    double tauBracketExponent;    // Gaussian: m0; non-analytic: m
    std::int32_t tauIndex;        // positions in the exponent lists
    std::int32_t deltaIndex;
    bool nonAnalytic;
    GaussianConstants gaussian;        // Gaussian rows only
    NonAnalyticConstants nonAnalyticConstants;  // non-analytic rows only
};

// How gamma delta^l of an (l, gamma) pair of the exponent index is formed:
// 0 for l = 0, from delta, delta^2, delta^3 or delta^4 for l = 1 to 4 (each
// within 1e-20), else from the real power.
enum class ExpArgumentForm : std::uint8_t { kZero, kDelta, kSquare, kCube, kFourth, kPower };

// The ordinary terms' constants that the step of the properties' tau pairs
// reads (eos/residual_helmholtz.cpp), one array per constant with term k at
// k, so that two neighbouring terms load as one pair: the values of their
// OrdinaryTermPlan.
struct OrdinaryColumns {
    std::array<double, kTermCapacity> t;
    std::array<double, kTermCapacity> d;
    std::array<double, kTermCapacity> l;
    std::array<double, kTermCapacity> negativeD;
    std::array<double, kTermCapacity> ll1;
    std::array<double, kTermCapacity> twoD;
    std::array<double, kTermCapacity> ll12;
    std::array<std::int32_t, kTermCapacity> expPairIndex;
};

struct TermPlan {
    ExponentIndex index;
    std::array<OrdinaryTermPlan, kTermCapacity> ordinary;
    OrdinaryColumns columns;
    std::array<SpecialTermPlan, kTermCapacity> special;
    std::array<ExpArgumentForm, kTermCapacity> expArgumentForm;  // per (l, gamma) pair
    // Some special row is non-analytic: only then does the distance factor
    // Delta^b enter the terms.
    bool hasNonAnalyticTerms;
};

namespace detail {

constexpr double Magnitude(double x) { return x < 0.0 ? -x : x; }

constexpr SpecialTermPlan DecodeSpecialRow(const FluidEquation& equation, const ExponentIndex& index, int k) {
    const int r = equation.termCount + k;
    const TermRow& row = equation.terms[r];
    const auto& c = equation.specialTerms[k].column;
    SpecialTermPlan p{};
    p.coefficient = row.coefficient;
    p.t = row.tauExponent;
    p.d = row.deltaExponent;
    p.tauIndex = index.tauIndex[r];
    p.deltaIndex = index.deltaIndex[r];
    p.nonAnalytic = IsNonAnalyticRow(equation.specialTerms[k]);
    // The columns c0 to c7 by kind.
    if (p.nonAnalytic) {
        // Both brackets take the whole exponent m of the row's l, in the value
        // and in the derivatives alike.
        const int m = static_cast<int>(row.expExponent);
        p.deltaBracketExponent = m;
        p.tauBracketExponent = m;
        p.nonAnalyticConstants = {.b = c[1], .beta = c[2], .bigA = c[3], .bigC = c[4], .bigD = c[5], .bigB = c[6],
                                  .a = c[7], .m = m};
    } else {
        p.deltaBracketExponent = row.expExponent;
        p.tauBracketExponent = c[0];
        p.gaussian = {.deltaFactor = c[1], .tauFactor = c[2], .gamma = c[3], .epsilon = c[4]};
    }
    return p;
}

// Marks what a special row can take over from the row before it.
constexpr void MarkSharedWork(SpecialTermPlan& p, const SpecialTermPlan& before) {
    if (!p.nonAnalytic && !before.nonAnalytic) {
        p.gaussian.sharesDeltaPower = before.gaussian.epsilon == p.gaussian.epsilon &&
                                      before.deltaBracketExponent == p.deltaBracketExponent;
        p.gaussian.sharesTauPower =
            before.gaussian.gamma == p.gaussian.gamma && before.tauBracketExponent == p.tauBracketExponent;
    }
    if (p.nonAnalytic && before.nonAnalytic) {
        const NonAnalyticConstants& b = before.nonAnalyticConstants;
        NonAnalyticConstants& n = p.nonAnalyticConstants;
        n.sharesBetaPowers = b.beta == n.beta;
        n.sharesAPowers = b.a == n.a;
        n.sharesDistance = n.sharesBetaPowers && n.sharesAPowers && b.bigA == n.bigA && b.bigB == n.bigB;
    }
}

constexpr ExpArgumentForm FormOf(double l) {
    auto near = [l](double whole) { return Magnitude(l - whole) < kWholeExponent; };
    return near(0.0)   ? ExpArgumentForm::kZero
           : near(1.0) ? ExpArgumentForm::kDelta
           : near(2.0) ? ExpArgumentForm::kSquare
           : near(3.0) ? ExpArgumentForm::kCube
           : near(4.0) ? ExpArgumentForm::kFourth
                       : ExpArgumentForm::kPower;
}

}  // namespace detail

constexpr void BuildTermPlan(TermPlan& plan, const FluidEquation& equation) {
    ExponentIndex& index = plan.index;
    BuildExponentIndex(index, equation);
    for (int k = 0; k < equation.termCount; ++k) {
        const TermRow& row = equation.terms[k];
        OrdinaryTermPlan& p = plan.ordinary[k];
        const double d = row.deltaExponent;
        const double l = row.expExponent;
        p.coefficient = row.coefficient;
        p.t = row.tauExponent;
        p.d = d;
        p.l = l;
        p.negativeD = -d;
        p.ll1 = l * (l - 1.0);
        p.twoD = 2.0 * d;
        p.ll12 = l * (l - 1.0) * (l - 2.0);
        p.tauIndex = index.tauIndex[k];
        p.deltaIndex = index.deltaIndex[k];
        p.expPairIndex = index.expPairIndex[k];
        p.plain = detail::FormOf(index.expPairs[index.expPairIndex[k]].exponent) == ExpArgumentForm::kZero;
        plan.columns.t[k] = p.t;
        plan.columns.d[k] = p.d;
        plan.columns.l[k] = p.l;
        plan.columns.negativeD[k] = p.negativeD;
        plan.columns.ll1[k] = p.ll1;
        plan.columns.twoD[k] = p.twoD;
        plan.columns.ll12[k] = p.ll12;
        plan.columns.expPairIndex[k] = p.expPairIndex;
        const LogDerivatives f = OrdinaryLogDerivatives(p, 0.0);
        p.plain1 = f.x;
        p.plain2 = SecondOverValue(f.x, f.y);
        p.plain3 = ThirdOverValue(f.x, f.y, f.z);
    }
    for (int r = 0; r < index.expPairCount; ++r) plan.expArgumentForm[r] = detail::FormOf(index.expPairs[r].exponent);
    plan.hasNonAnalyticTerms = false;
    for (int k = 0; k < equation.specialTermCount; ++k) {
        SpecialTermPlan& p = plan.special[k];
        p = detail::DecodeSpecialRow(equation, index, k);
        if (k > 0) detail::MarkSharedWork(p, plan.special[k - 1]);
        plan.hasNonAnalyticTerms = plan.hasNonAnalyticTerms || p.nonAnalytic;
    }
}

}  // namespace quanel
