// Per-term constants of an equation for the fused evaluation of the delta
// derivatives: everything about an ordinary term that does not depend on tau
// or delta, laid out in one record per term.  Built at compile time for the
// catalogue's records.
#pragma once

#include <array>
#include <cstdint>

#include "eos/exponent_index.h"
#include "fluids/fluid_equation.h"

namespace quanel {

// With G = gamma delta^l the scaled log-derivatives of delta^d exp(-G) are
//   X = d - l G,  Y = -d - l (l - 1) G,  Z = 2 d - l (l - 1) (l - 2) G.
// A term without exponential factor has G = 0 at every point, so its X, Y and
// Z, and with them X, X^2 + Y and X^3 + 3 X Y + Z, are constants, formed here
// by the very same operations the evaluator would apply.
struct OrdinaryTermPlan {
    double coefficient;     // n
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

// How a special row relates to the row before it, so that the refresh can
// take over powers with identical operands instead of recomputing them.
struct SpecialRowPlan {
    bool nonAnalytic;       // |c5| >= 1e-12
    bool sharesDeltaPower;  // Gaussian after Gaussian with the same epsilon and l: same u^l
    bool sharesTauPower;    // Gaussian after Gaussian with the same gamma and m0: same v^m0
    bool sharesBetaPowers;  // non-analytic after non-analytic with the same beta
    bool sharesAPowers;     // ... with the same a
    bool sharesDistance;    // ... with the same A, beta, a and B: the same Delta
};

// How gamma delta^l of an (l, gamma) pair of the exponent index is formed:
// 0 for l = 0, from delta, delta^2, delta^3 or delta^4 for l = 1 to 4 (each
// within 1e-20), else from the real power.
enum class ExpArgumentForm : std::uint8_t { kZero, kDelta, kSquare, kCube, kFourth, kPower };

struct TermPlan {
    std::array<OrdinaryTermPlan, kTermCapacity> ordinary;
    std::array<SpecialRowPlan, kTermCapacity> special;
    std::array<ExpArgumentForm, kTermCapacity> expArgumentForm;  // per (l, gamma) pair
};

constexpr void BuildTermPlan(TermPlan& plan, const FluidEquation& equation, const ExponentIndex& index) {
    for (int k = 0; k < equation.termCount; ++k) {
        const TermRow& row = equation.terms[k];
        OrdinaryTermPlan& p = plan.ordinary[k];
        const double d = row.deltaExponent;
        const double l = row.expExponent;
        p.coefficient = row.coefficient;
        p.d = d;
        p.l = l;
        p.negativeD = -d;
        p.ll1 = l * (l - 1.0);
        p.twoD = 2.0 * d;
        p.ll12 = l * (l - 1.0) * (l - 2.0);
        p.tauIndex = index.tauIndex[k];
        p.deltaIndex = index.deltaIndex[k];
        p.expPairIndex = index.expPairIndex[k];
        const double pairL = index.expPairs[index.expPairIndex[k]].exponent;
        p.plain = (pairL < 0.0 ? -pairL : pairL) < 1e-20;
        const double g = 0.0;
        const double x = d - l * g;
        const double y = -d - l * (l - 1.0) * g;
        const double z = 2.0 * d - l * (l - 1.0) * (l - 2.0) * g;
        p.plain1 = x;
        p.plain2 = x * x + y;
        p.plain3 = x * x * x + 3.0 * x * y + z;
    }
    for (int r = 0; r < index.expPairCount; ++r) {
        const double l = index.expPairs[r].exponent;
        auto near = [l](double whole) { return (l - whole < 0.0 ? whole - l : l - whole) < 1e-20; };
        plan.expArgumentForm[r] = near(0.0)   ? ExpArgumentForm::kZero
                                  : near(1.0) ? ExpArgumentForm::kDelta
                                  : near(2.0) ? ExpArgumentForm::kSquare
                                  : near(3.0) ? ExpArgumentForm::kCube
                                  : near(4.0) ? ExpArgumentForm::kFourth
                                              : ExpArgumentForm::kPower;
    }
    for (int k = 0; k < equation.specialTermCount; ++k) {
        const auto& c = equation.specialTerms[k].column;
        SpecialRowPlan& p = plan.special[k];
        p = SpecialRowPlan{};
        p.nonAnalytic = (c[5] < 0.0 ? -c[5] : c[5]) >= 1e-12;
        if (k == 0) continue;
        const auto& before = equation.specialTerms[k - 1].column;
        const bool previousNonAnalytic = (before[5] < 0.0 ? -before[5] : before[5]) >= 1e-12;
        if (!p.nonAnalytic && !previousNonAnalytic) {
            p.sharesDeltaPower = before[4] == c[4] && equation.terms[equation.termCount + k - 1].expExponent ==
                                                         equation.terms[equation.termCount + k].expExponent;
            p.sharesTauPower = before[3] == c[3] && before[0] == c[0];
        }
        if (p.nonAnalytic && previousNonAnalytic) {
            p.sharesBetaPowers = before[2] == c[2];
            p.sharesAPowers = before[7] == c[7];
            p.sharesDistance = p.sharesBetaPowers && p.sharesAPowers && before[3] == c[3] && before[6] == c[6];
        }
    }
}

}  // namespace quanel
