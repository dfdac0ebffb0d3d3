// SPDX-License-Identifier: MIT
#include "eos/residual_helmholtz.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "eos/numeric.h"
#include "eos/thresholds.h"
#include "eos/vector_math.h"

namespace quanel {
namespace {

// Tau table: t * ln(tau) for every distinct tau exponent.
void RefreshTauTable(EvaluationCache& cache, const ExponentIndex& index, double tau) {
    const double lnTau = std::log(tau);
    cache.marks.lastTau = tau;
    for (int r = 0; r < index.tauExponentCount; ++r) cache.tauLogPower[r] = lnTau * index.tauExponents[r];
}

// Delta tables: d * ln(delta) for every distinct delta exponent and
// gamma * delta^l for every distinct (l, gamma), formed as the plan says:
// 0, from delta and its products up to delta^4, or from the real power.
void RefreshDeltaTables(EvaluationCache& cache, const TermPlan& plan, double delta) {
    const ExponentIndex& index = plan.index;
    const double lnDelta = std::log(delta);
    cache.marks.lastDelta = delta;
    for (int r = 0; r < index.deltaExponentCount; ++r) cache.deltaLogPower[r] = lnDelta * index.deltaExponents[r];
    const double delta2 = delta * delta;
    const double delta3 = delta2 * delta;
    const double delta4 = delta3 * delta;
    // delta^l for the whole exponents l = 1 to 4, at the positions of their forms.
    const double wholePowers[] = {0.0, delta, delta2, delta3, delta4};
    PowerBatch<true> powers;  // delta > 0
    for (int r = 0; r < index.expPairCount; ++r) {
        const ExpArgumentForm form = plan.expArgumentForm[r];
        if (form == ExpArgumentForm::kPower) {
            // delta^l here, times gamma below.
            powers.Add(delta, index.expPairs[r].exponent, &cache.expArgument[r]);
            continue;
        }
        const double gamma = index.expPairs[r].coefficient;
        cache.expArgument[r] = form != ExpArgumentForm::kZero ? wholePowers[static_cast<int>(form)] * gamma : 0.0;
    }
    powers.Flush();
    for (int r = 0; r < index.expPairCount; ++r) {
        if (plan.expArgumentForm[r] == ExpArgumentForm::kPower) {
            cache.expArgument[r] = cache.expArgument[r] * index.expPairs[r].coefficient;
        }
    }
}

// n exp(x) inside the window (floor, ceiling) of the exponent, else 0.
QUANEL_ALWAYS_INLINE double WindowedValue(double coefficient, double x) {
    return (x > kExponentFloor && x < kExponentCeiling) ? coefficient * std::exp(x) : 0.0;
}

// value[k] = n_k exp(value[k]) inside the window, else 0, four at a time
// with the four-lane exp (the same bits); an argument outside the window is
// not taken.  Plan: OrdinaryTermPlan or SpecialTermPlan.
template <class Plan>
void WindowedExponentialsFour(double* value, const Plan* plan, int count) {
    static_assert(sizeof(Plan) % sizeof(double) == 0);
    constexpr int kStride = sizeof(Plan) / sizeof(double);
    WindowedScaledExpInPlace(value, &plan[0].coefficient, kStride, count, kExponentFloor, kExponentCeiling);
}

// value[k] = n_k exp(value[k]), four at a time where the four-lane exp is
// in use (the same bits), else in a loop of its own that keeps nothing in
// the registers that exp may overwrite: the coefficient is read after the
// call.
[[gnu::noinline]] void ScaledExponentials(double* value, const OrdinaryTermPlan* plan, int count) {
    static_assert(sizeof(OrdinaryTermPlan) % sizeof(double) == 0);
    if (VectorMathActive()) {
        constexpr int kStride = sizeof(OrdinaryTermPlan) / sizeof(double);
        return ScaledExpInPlace(value, &plan[0].coefficient, kStride, count);
    }
    for (int k = 0; k < count; ++k) {
        const double exponential = std::exp(value[k]);
        __asm__ __volatile__("" : : : "memory");
        value[k] = plan[k].coefficient * exponential;
    }
}

// Ordinary term values n * exp(d ln delta + t ln tau - gamma delta^l).  The
// exponents are formed in one pass, which also finds their smallest and
// largest; when all lie inside the window (-200, 100), as at every liquid
// state, the exponentials run in a loop with nothing else to test, otherwise
// every term is tested for the cut.  A NaN exponent fails the window through
// the probe sum.
void ValueOrdinaryTerms(EvaluationCache& cache, const TermPlan& termPlan, int count) {
    const OrdinaryTermPlan* plan = termPlan.ordinary.data();
    double* value = cache.termValue.data();
    double lowest = kExponentCeiling;
    double highest = kExponentFloor;
    double probe = 0.0;
    for (int k = 0; k < count; ++k) {
        const double x = cache.deltaLogPower[plan[k].deltaIndex] + cache.tauLogPower[plan[k].tauIndex] -
                         cache.expArgument[plan[k].expPairIndex];
        value[k] = x;
        lowest = x < lowest ? x : lowest;
        highest = x > highest ? x : highest;
        probe += x;
    }
    if (probe == probe && lowest > kExponentFloor && highest < kExponentCeiling) {
        ScaledExponentials(value, plan, count);
    } else if (VectorMathActive()) {
        WindowedExponentialsFour(value, plan, count);
    } else {
        for (int k = 0; k < count; ++k) value[k] = WindowedValue(plan[k].coefficient, value[k]);
    }
}

// Whether special term k carries the distance factor Delta^b.
QUANEL_ALWAYS_INLINE bool CarriesDistanceFactor(const Evaluator& state, int k) {
    return state.noNonAnalyticTerms == 0 && state.plan->special[k].nonAnalytic;
}

// Special term values n exp(d ln delta + t ln tau + A_t + A_d) Delta^b, the
// factor entering the exponent as ln Delta^b: the exponents first, then
// their exponentials.
void ValueSpecialTerms(const Evaluator& state) {
    EvaluationCache& cache = state.cache;
    const FluidEquation& equation = *state.equation;
    double* value = cache.termValue.data() + equation.termCount;
    for (int k = 0; k < equation.specialTermCount; ++k) {
        const SpecialTermPlan& plan = state.plan->special[k];
        const SpecialCacheRow& p = cache.special.rows[k];
        double x = cache.deltaLogPower[plan.deltaIndex] + cache.tauLogPower[plan.tauIndex] + p.tauExpPart +
                   p.deltaExpPart;
        if (CarriesDistanceFactor(state, k)) x = x + std::log(p.distancePower);
        value[k] = x;
    }
    const int count = equation.specialTermCount;
    if (count == 0) return;
    if (VectorMathActive()) return WindowedExponentialsFour(value, state.plan->special.data(), count);
    for (int k = 0; k < count; ++k) value[k] = WindowedValue(state.plan->special[k].coefficient, value[k]);
}

QUANEL_ALWAYS_INLINE bool IsSamePoint(const EvaluationCache& cache, double tau, double delta) {
    return std::fabs(tau - cache.marks.lastTau) < kSameTau && std::fabs(delta - cache.marks.lastDelta) < kSameDelta;
}

// A new point: clear the marks, refresh the tables that moved, prepare the
// special terms and value every term.
void Refresh(const Evaluator& state, double tau, double delta) {
    EvaluationCache& cache = state.cache;
    CacheMarks& marks = cache.marks;
    marks.resultValid = 0;
    marks.ordinaryShareReady = 0;
    if (std::fabs(tau - marks.lastTau) > kSameTau) RefreshTauTable(cache, state.plan->index, tau);
    if (std::fabs(delta - marks.lastDelta) > kSameDelta) RefreshDeltaTables(cache, *state.plan, delta);
    PrepareSpecialTerms(state, tau, delta);
    ValueOrdinaryTerms(cache, *state.plan, state.equation->termCount);
    ValueSpecialTerms(state);
}

// Two doubles side by side, added and multiplied lane by lane (IEEE double
// in each lane, on every machine).
using TwoLanes = double __attribute__((vector_size(16)));

// Two neighbouring entries k, k + 1 of a column as one pair of lanes.
QUANEL_ALWAYS_INLINE TwoLanes LanePair(const double* column, int k) {
    TwoLanes two;
    std::memcpy(&two, column + k, sizeof two);
    return two;
}

// Adds one ordinary term's contributions to the pairs of kPairs.  With E its
// value, t its tau exponent and X, Y, Z the scaled log-derivatives of the
// term plan (G the term's gamma delta^l):
//   (0,0) E   (0,1) E X   (0,2) E (X^2 + Y)   (0,3) E (X^3 + 3 X Y + Z)
//   (1,0) E t   (2,0) E t (t - 1)   (3,0) E t (t - 1) (t - 2)
//   (1,1) (E t)(E X) / E, left out for |E| <= 1e-20
//   (2,1) t (t - 1) (E X)   (1,2) t E (X^2 + Y).
// A term cut to 0 adds 0 to every pair.
template <PairSet kPairs>
QUANEL_ALWAYS_INLINE void AddOrdinaryTermContributions(PairSums& sums, const OrdinaryTermPlan& p, double e,
                                                       double g) {
    if constexpr (Has(kPairs, 0, 0)) sums.at[PairSlot(0, 0)] += e;
    double d1 = 0.0, d2 = 0.0, d3 = 0.0;
    if constexpr (NeedsDeltaSide(kPairs)) {
        if (e != 0.0) {
            if (p.plain) {
                d1 = e * p.plain1;
                d2 = e * p.plain2;
                d3 = e * p.plain3;
            } else {
                const LogDerivatives f = OrdinaryLogDerivatives(p, g);
                d1 = e * f.x;
                d2 = e * SecondOverValue(f.x, f.y);
                if constexpr (Has(kPairs, 0, 3)) d3 = e * ThirdOverValue(f.x, f.y, f.z);
            }
        }
    }
    if constexpr (Has(kPairs, 0, 1)) sums.at[PairSlot(0, 1)] += d1;
    if constexpr (Has(kPairs, 0, 2)) sums.at[PairSlot(0, 2)] += d2;
    if constexpr (Has(kPairs, 0, 3)) sums.at[PairSlot(0, 3)] += d3;
    const double t = p.t;
    const double t1 = e != 0.0 ? e * t : 0.0;
    if constexpr (Has(kPairs, 1, 0)) sums.at[PairSlot(1, 0)] += t1;
    if constexpr (Has(kPairs, 2, 0)) sums.at[PairSlot(2, 0)] += e != 0.0 ? e * t * (t - 1.0) : 0.0;
    if constexpr (Has(kPairs, 3, 0)) sums.at[PairSlot(3, 0)] += e != 0.0 ? e * t * (t - 1.0) * (t - 2.0) : 0.0;
    if constexpr (Has(kPairs, 1, 1)) {
        if (std::fabs(e) > kNegligibleValue) sums.at[PairSlot(1, 1)] += t1 * d1 / e;
    }
    if constexpr (Has(kPairs, 2, 1)) sums.at[PairSlot(2, 1)] += t * (t - 1.0) * d1;
    if constexpr (Has(kPairs, 1, 2)) sums.at[PairSlot(1, 2)] += t * d2;
}

// The tau pairs of the step from the last refresh (ResidualPropertySumsNearLast),
// one ordinary term's share, each formed from E t:
//   (1,0) E t   (1,1) (E t) X   (1,2) (E t)(X^2 + Y)
//   (2,0) E t (t - 1)   (2,1) (E t)(t - 1) X.
// The mixed pairs are those of AddOrdinaryTermContributions in another
// order of the products; a term cut to 0 adds 0.
template <PairSet kPairs>
QUANEL_ALWAYS_INLINE void AddOrdinaryStepContributions(PairSums& sums, const OrdinaryTermPlan& p, double e,
                                                       double g) {
    static_assert((kPairs & ~(Pairs(1, 0) | Pairs(1, 1) | Pairs(1, 2) | Pairs(2, 0) | Pairs(2, 1))) == 0);
    const double et = e * p.t;
    const LogDerivatives f = OrdinaryLogDerivatives(p, g);
    if constexpr (Has(kPairs, 1, 0)) sums.at[PairSlot(1, 0)] += et;
    if constexpr (Has(kPairs, 1, 1)) sums.at[PairSlot(1, 1)] += et * f.x;
    if constexpr (Has(kPairs, 1, 2)) sums.at[PairSlot(1, 2)] += et * SecondOverValue(f.x, f.y);
    if constexpr (Has(kPairs, 2, 0)) sums.at[PairSlot(2, 0)] += et * (p.t - 1.0);
    if constexpr (Has(kPairs, 2, 1)) sums.at[PairSlot(2, 1)] += et * (p.t - 1.0) * f.x;
}

// The ordinary terms' shares of the step's tau pairs (AddOrdinaryStepContributions),
// terms 2i and 2i + 1 in two lanes, each lane summed in term order, then the
// lanes added and an odd last term after them: a fixed order of the sums.
template <PairSet kPairs>
QUANEL_ALWAYS_INLINE void AddOrdinaryStepShares(PairSums& sums, const EvaluationCache& cache, const TermPlan& plan,
                                                int count) {
    TwoLanes s10 = {0.0, 0.0}, s11 = {0.0, 0.0}, s12 = {0.0, 0.0}, s20 = {0.0, 0.0}, s21 = {0.0, 0.0};
    const OrdinaryColumns& c = plan.columns;
    const double* value = cache.termValue.data();
    const double* argument = cache.expArgument.data();
    int k = 0;
    for (; k + 1 < count; k += 2) {
        const TwoLanes e = LanePair(value, k);
        const TwoLanes t = LanePair(c.t.data(), k);
        const TwoLanes g = {argument[c.expPairIndex[k]], argument[c.expPairIndex[k + 1]]};
        const TwoLanes x = LanePair(c.d.data(), k) - LanePair(c.l.data(), k) * g;
        const TwoLanes y = LanePair(c.negativeD.data(), k) - LanePair(c.ll1.data(), k) * g;
        const TwoLanes et = e * t;
        if constexpr (Has(kPairs, 1, 0)) s10 += et;
        if constexpr (Has(kPairs, 1, 1)) s11 += et * x;
        if constexpr (Has(kPairs, 1, 2)) s12 += et * (x * x + y);
        if constexpr (Has(kPairs, 2, 0) || Has(kPairs, 2, 1)) {
            const TwoLanes one = {1.0, 1.0};
            const TwoLanes et1 = et * (t - one);
            if constexpr (Has(kPairs, 2, 0)) s20 += et1;
            if constexpr (Has(kPairs, 2, 1)) s21 += et1 * x;
        }
    }
    if constexpr (Has(kPairs, 1, 0)) sums.at[PairSlot(1, 0)] += s10[0] + s10[1];
    if constexpr (Has(kPairs, 1, 1)) sums.at[PairSlot(1, 1)] += s11[0] + s11[1];
    if constexpr (Has(kPairs, 1, 2)) sums.at[PairSlot(1, 2)] += s12[0] + s12[1];
    if constexpr (Has(kPairs, 2, 0)) sums.at[PairSlot(2, 0)] += s20[0] + s20[1];
    if constexpr (Has(kPairs, 2, 1)) sums.at[PairSlot(2, 1)] += s21[0] + s21[1];
    if (k < count) {
        const OrdinaryTermPlan& p = plan.ordinary[k];
        AddOrdinaryStepContributions<kPairs>(sums, p, value[k], argument[p.expPairIndex]);
    }
}

// The term sums: the one loop over the terms of the plan.  The ordinary
// terms' shares of the pairs of kOrdinary are formed from the stored values
// and the delta tables; the pairs of kComplete are then completed with the
// special terms' contributions and stored as results.  A pair of kComplete
// outside kOrdinary starts from its share kept by an earlier pass at this
// point; a pair of kOrdinary outside kComplete keeps its share for a later
// one.
template <PairSet kOrdinary, PairSet kComplete, bool kStepKind = false>
void SumTerms(const Evaluator& state, double tau, double delta) {
    EvaluationCache& cache = state.cache;
    const FluidEquation& equation = *state.equation;
    PairSums sums;
    ForEachSlot<kOrdinary>([&](int slot) { sums.at[slot] = 0.0; });
    ForEachSlot<kComplete & ~kOrdinary>([&](int slot) { sums.at[slot] = cache.ordinaryShare[slot]; });

    if constexpr (kOrdinary != 0) {
        const OrdinaryTermPlan* plan = state.plan->ordinary.data();
        if constexpr (kStepKind) {
            AddOrdinaryStepShares<kOrdinary>(sums, cache, *state.plan, equation.termCount);
        } else {
            for (int k = 0; k < equation.termCount; ++k) {
                AddOrdinaryTermContributions<kOrdinary>(sums, plan[k], cache.termValue[k],
                                                        cache.expArgument[plan[k].expPairIndex]);
            }
        }
        ForEachSlot<kOrdinary & ~kComplete>([&](int slot) { cache.ordinaryShare[slot] = sums.at[slot]; });
        cache.marks.ordinaryShareReady |= kOrdinary & ~kComplete;
    }

    for (int k = 0; k < equation.specialTermCount; ++k) {
        const SpecialTermPlan& plan = state.plan->special[k];
        const SpecialCacheRow& row = cache.special.rows[k];
        const double e = cache.termValue[equation.termCount + k];
        if (CarriesDistanceFactor(state, k)) {
            AddSpecialTermContributions<kComplete, true>(sums, plan, row, e, tau, delta);
        } else {
            AddSpecialTermContributions<kComplete, false>(sums, plan, row, e, tau, delta);
        }
    }
    ForEachSlot<kComplete>([&](int slot) { cache.resultCache[slot] = sums.at[slot]; });
    cache.marks.resultValid |= kComplete;
}

// One pair at a point already refreshed: from its kept ordinary share when
// there is one, else from all terms.
template <int kSlot>
void CompletePair(const Evaluator& state, double tau, double delta) {
    constexpr PairSet kPair = 1u << kSlot;
    if ((state.cache.marks.ordinaryShareReady & kPair) != 0) {
        SumTerms<0, kPair>(state, tau, delta);
    } else {
        SumTerms<kPair, kPair>(state, tau, delta);
    }
}

void CompletePair(const Evaluator& state, int slot, double tau, double delta) {
    switch (slot) {
        case PairSlot(0, 0): return CompletePair<PairSlot(0, 0)>(state, tau, delta);
        case PairSlot(0, 1): return CompletePair<PairSlot(0, 1)>(state, tau, delta);
        case PairSlot(0, 2): return CompletePair<PairSlot(0, 2)>(state, tau, delta);
        case PairSlot(0, 3): return CompletePair<PairSlot(0, 3)>(state, tau, delta);
        case PairSlot(1, 0): return CompletePair<PairSlot(1, 0)>(state, tau, delta);
        case PairSlot(2, 0): return CompletePair<PairSlot(2, 0)>(state, tau, delta);
        case PairSlot(3, 0): return CompletePair<PairSlot(3, 0)>(state, tau, delta);
        case PairSlot(1, 1): return CompletePair<PairSlot(1, 1)>(state, tau, delta);
        case PairSlot(2, 1): return CompletePair<PairSlot(2, 1)>(state, tau, delta);
        case PairSlot(1, 2): return CompletePair<PairSlot(1, 2)>(state, tau, delta);
        default: return;
    }
}

// The fourth-order pairs of a record without special terms at the point of
// the last refresh, for the second-order step of ResidualPropertySumsNearLast:
//   (0,4) E (X^4 + 6 X^2 Y + 4 X Z + 3 Y^2 + W)   (1,3) t E (X^3 + 3 X Y + Z)
//   (2,2) t (t - 1) E (X^2 + Y),
// with W = -6 d - l (l - 1) (l - 2) (l - 3) G beside X, Y, Z of the term plan.
struct FourthOrderSums {
    double d4;    // delta^4 d4alpha_r/ddelta4
    double t1d3;  // tau delta^3 d4alpha_r/dtau ddelta3
    double t2d2;  // tau^2 delta^2 d4alpha_r/dtau2 ddelta2
};

template <bool kSecondTau>
FourthOrderSums OrdinaryFourthOrderSums(const Evaluator& state) {
    const EvaluationCache& cache = state.cache;
    const OrdinaryTermPlan* plan = state.plan->ordinary.data();
    const OrdinaryColumns& c = state.plan->columns;
    const double* value = cache.termValue.data();
    const double* argument = cache.expArgument.data();
    const int count = state.equation->termCount;
    // Terms 2i and 2i + 1 in two lanes, as AddOrdinaryStepShares sums them.
    TwoLanes d4 = {0.0, 0.0}, t1d3 = {0.0, 0.0}, t2d2 = {0.0, 0.0};
    const TwoLanes one = {1.0, 1.0}, three = {3.0, 3.0}, four = {4.0, 4.0}, six = {6.0, 6.0};
    int k = 0;
    for (; k + 1 < count; k += 2) {
        const TwoLanes e = LanePair(value, k);
        const TwoLanes t = LanePair(c.t.data(), k);
        const TwoLanes g = {argument[c.expPairIndex[k]], argument[c.expPairIndex[k + 1]]};
        const TwoLanes d = LanePair(c.d.data(), k);
        const TwoLanes l = LanePair(c.l.data(), k);
        const TwoLanes ll12 = LanePair(c.ll12.data(), k);
        const TwoLanes x = d - l * g;
        const TwoLanes y = LanePair(c.negativeD.data(), k) - LanePair(c.ll1.data(), k) * g;
        const TwoLanes z = LanePair(c.twoD.data(), k) - ll12 * g;
        const TwoLanes w = -six * d - ll12 * (l - three) * g;
        const TwoLanes x2 = x * x;
        d4 += e * (x2 * x2 + six * x2 * y + four * x * z + three * (y * y) + w);
        t1d3 += t * (e * (x * x * x + three * x * y + z));
        if constexpr (kSecondTau) t2d2 += t * (t - one) * (e * (x2 + y));
    }
    FourthOrderSums sums{d4[0] + d4[1], t1d3[0] + t1d3[1], t2d2[0] + t2d2[1]};
    if (k < count) {
        const OrdinaryTermPlan& p = plan[k];
        const double e = value[k];
        const double g = argument[p.expPairIndex];
        const LogDerivatives f = OrdinaryLogDerivatives(p, g);
        const double w = -6.0 * p.d - p.ll12 * (p.l - 3.0) * g;
        const double x2 = f.x * f.x;
        sums.d4 += e * (x2 * x2 + 6.0 * x2 * f.y + 4.0 * f.x * f.z + 3.0 * (f.y * f.y) + w);
        sums.t1d3 += p.t * (e * ThirdOverValue(f.x, f.y, f.z));
        sums.t2d2 += p.t * (p.t - 1.0) * (e * SecondOverValue(f.x, f.y));
    }
    return sums;
}

QUANEL_ALWAYS_INLINE bool Admitted(double tau, double delta) { return delta > kDeltaGuard && tau > 0.0; }

constexpr PairSet kAlpha = Pairs(0, 0);
constexpr PairSet kDelta1 = Pairs(0, 1);
constexpr PairSet kDelta12 = Pairs(0, 1) | Pairs(0, 2);
constexpr PairSet kDelta123 = Pairs(0, 1) | Pairs(0, 2) | Pairs(0, 3);
constexpr PairSet kTauPairs = Pairs(1, 0) | Pairs(2, 0) | Pairs(1, 1);
constexpr PairSet kProperties = kAlpha | kDelta12 | kTauPairs;
constexpr PairSet kSameFirstTauPairs = Pairs(1, 0) | Pairs(1, 1);
constexpr PairSet kSameTauPairs = kTauPairs;
constexpr PairSet kFirstTauStepPairs = Pairs(1, 0) | Pairs(1, 1) | Pairs(1, 2);
constexpr PairSet kStepPairs = kTauPairs | Pairs(1, 2) | Pairs(2, 1);

}  // namespace

double ResidualHelmholtz(const Evaluator& state, int tauOrder, int deltaOrder, double tau, double delta) {
    if (!Admitted(tau, delta)) return 0.0;
    if (tauOrder < 0 || deltaOrder < 0 || tauOrder + deltaOrder > 3) return 0.0;
    EvaluationCache& cache = state.cache;
    const int slot = PairSlot(tauOrder, deltaOrder);
    if (!IsSamePoint(cache, tau, delta)) {
        // alpha_r comes with every refresh.
        Refresh(state, tau, delta);
        SumTerms<kAlpha, kAlpha>(state, tau, delta);
    }
    if ((cache.marks.resultValid & (1u << slot)) == 0) CompletePair(state, slot, tau, delta);
    return cache.resultCache[slot];
}

DeltaSums ResidualDeltaSums(const Evaluator& state, double tau, double delta, int highestOrder) {
    if (!Admitted(tau, delta)) return {0.0, 0.0, 0.0};
    EvaluationCache& cache = state.cache;
    if (IsSamePoint(cache, tau, delta)) {
        for (int j = 1; j <= highestOrder; ++j) {
            if ((cache.marks.resultValid & Pairs(0, j)) == 0) CompletePair(state, PairSlot(0, j), tau, delta);
        }
    } else {
        Refresh(state, tau, delta);
        // The ordinary terms' share of (0, 3) costs little beside the lower
        // pairs and is kept when not asked for: the solver's first iteration
        // usually lands on the start value, where it only adds the special
        // terms.
        if (highestOrder >= 3) {
            SumTerms<kAlpha | kDelta123, kAlpha | kDelta123>(state, tau, delta);
        } else if (highestOrder == 2) {
            SumTerms<kAlpha | kDelta123, kAlpha | kDelta12>(state, tau, delta);
        } else {
            SumTerms<kAlpha | kDelta1, kAlpha | kDelta1>(state, tau, delta);
        }
    }
    return {cache.resultCache[PairSlot(0, 1)], highestOrder >= 2 ? cache.resultCache[PairSlot(0, 2)] : 0.0,
            highestOrder >= 3 ? cache.resultCache[PairSlot(0, 3)] : 0.0};
}

DeltaSumRounding ResidualDeltaSumRounding(const Evaluator& state, double tau, double delta) {
    const double s1 = ResidualDeltaSums(state, tau, delta, 1).s1;
    if (!Admitted(tau, delta)) return {s1, 0.0};
    const EvaluationCache& cache = state.cache;
    const FluidEquation& equation = *state.equation;
    double weighted = 0.0;  // sum m (8 w + 9)
    double magnitude = 0.0;  // sum m
    const OrdinaryTermPlan* plan = state.plan->ordinary.data();
    for (int k = 0; k < equation.termCount; ++k) {
        const OrdinaryTermPlan& p = plan[k];
        const double e = cache.termValue[k];
        if (e == 0.0) continue;
        const double g = cache.expArgument[p.expPairIndex];
        const double x = p.plain ? p.plain1 : p.d - p.l * g;
        const double pieces = std::fabs(p.d) + std::fabs(p.l * g);
        const double m = std::fabs(e) * (std::fabs(x) + pieces);
        const double w = std::fabs(cache.deltaLogPower[p.deltaIndex]) + std::fabs(cache.tauLogPower[p.tauIndex]) +
                         std::fabs(g) + pieces + std::fabs(p.t);
        weighted += m * (8.0 * w + 9.0);
        magnitude += m;
    }
    for (int k = 0; k < equation.specialTermCount; ++k) {
        const SpecialTermPlan& p = state.plan->special[k];
        const SpecialCacheRow& row = cache.special.rows[k];
        const double e = cache.termValue[equation.termCount + k];
        if (e == 0.0) continue;
        const double pd = p.deltaBracketExponent * row.deltaExpPart / row.deltaBracket;
        const double xd = p.d + delta * pd;
        const bool distance = CarriesDistanceFactor(state, k);
        const double rd = distance ? delta * row.distancePowerD / row.distancePower : 0.0;
        const double pieces = std::fabs(p.d) + std::fabs(delta * pd) + std::fabs(rd);
        const double m = std::fabs(e) * (std::fabs(xd + rd) + pieces);
        // The brackets u and v lose up to u |delta| and u |tau| to the
        // shifts: their exponent parts move by up to |delta P_d| and
        // |tau P_t| times u.
        const double tauSide = std::fabs(tau * p.tauBracketExponent * row.tauExpPart / row.tauBracket);
        double w = std::fabs(cache.deltaLogPower[p.deltaIndex]) + std::fabs(cache.tauLogPower[p.tauIndex]) +
                   std::fabs(row.tauExpPart) + std::fabs(row.deltaExpPart) + pieces + tauSide + std::fabs(p.t);
        if (distance) w += std::fabs(std::log(row.distancePower));
        weighted += m * (8.0 * w + 9.0);
        magnitude += m;
    }
    constexpr double kUnitRoundoff = DBL_EPSILON * 0.5;
    constexpr double kSecondOrder = 1.0 + 1.0 / 64.0;  // w u stays below 1e-12
    const double terms = equation.termCount + equation.specialTermCount;
    return {s1, kSecondOrder * kUnitRoundoff * (weighted + terms * magnitude)};
}

PropertySums ResidualPropertySums(const Evaluator& state, double tau, double delta) {
    if (!Admitted(tau, delta)) return {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    EvaluationCache& cache = state.cache;
    if (!IsSamePoint(cache, tau, delta)) {
        Refresh(state, tau, delta);
        SumTerms<kProperties, kProperties>(state, tau, delta);
    } else if ((cache.marks.resultValid & kProperties) != kProperties) {
        // After a density solve the delta pairs are usually there and the
        // tau pairs are not: those three from the terms in one pass.
        if ((cache.marks.resultValid & kTauPairs) == 0 && (cache.marks.ordinaryShareReady & kTauPairs) == 0) {
            SumTerms<kTauPairs, kTauPairs>(state, tau, delta);
        }
        ForEachSlot<kProperties>([&](int slot) {
            if ((cache.marks.resultValid & (1u << slot)) == 0) CompletePair(state, slot, tau, delta);
        });
    }
    const auto& r = cache.resultCache;
    return {r[PairSlot(0, 0)], r[PairSlot(0, 1)], r[PairSlot(0, 2)], r[PairSlot(1, 0)], r[PairSlot(1, 1)],
            r[PairSlot(2, 0)]};
}

namespace {

// ResidualPropertySumsNearLast with or without the pairs of t2.
template <bool kSecondTau>
PropertySums PropertySumsNearLast(const Evaluator& state, double tau, double delta) {
    EvaluationCache& cache = state.cache;
    const CacheMarks& marks = cache.marks;
    const double last = marks.lastDelta;
    const bool same = IsSamePoint(cache, tau, delta);
    const double step = same ? 0.0 : delta - last;
    const double size = std::fabs(step);
    // The step needs the third delta pair; at the same point the values are
    // those of the point itself.
    const PairSet deltaPairs = same ? kAlpha | kDelta12 : kAlpha | kDelta123;
    const bool ordinaryOnly = state.equation->specialTermCount == 0;
    const bool nonAnalytic = state.noNonAnalyticTerms == 0 && state.plan->hasNonAnalyticTerms;
    const bool firstOrder = size <= kNearLastStep * last &&
                            (!nonAnalytic || size <= kNearLastStep * std::fabs(last - 1.0));
    const bool secondOrder = !firstOrder && ordinaryOnly && size <= kNearLastSecondOrderStep * last;
    if (!(std::fabs(tau - marks.lastTau) < kSameTau) || (marks.resultValid & deltaPairs) != deltaPairs ||
        !(firstOrder || secondOrder) || !(last < kNearLastDeltaCeiling)) {
        return ResidualPropertySums(state, tau, delta);
    }
    // At the same point the tau pairs themselves; a step also needs their
    // delta derivatives (1, 2) and (2, 1).
    constexpr PairSet kSame = kSecondTau ? kSameTauPairs : kSameFirstTauPairs;
    constexpr PairSet kStep = kSecondTau ? kStepPairs : kFirstTauStepPairs;
    const auto& r = cache.resultCache;
    if (same) {
        if ((marks.resultValid & kSame) != kSame) SumTerms<kSame, kSame, true>(state, tau, last);
        return {r[PairSlot(0, 0)], r[PairSlot(0, 1)], r[PairSlot(0, 2)], r[PairSlot(1, 0)], r[PairSlot(1, 1)],
                kSecondTau ? r[PairSlot(2, 0)] : 0.0};
    }
    if ((marks.resultValid & kStep) != kStep) SumTerms<kStep, kStep, true>(state, tau, last);
    const double a = r[PairSlot(0, 0)], d1 = r[PairSlot(0, 1)], d2 = r[PairSlot(0, 2)], d3 = r[PairSlot(0, 3)];
    const double t1 = r[PairSlot(1, 0)], t1d1 = r[PairSlot(1, 1)], t1d2 = r[PairSlot(1, 2)];
    const double h = step / last;
    const double half = 0.5 * h * h;
    // First order in h for d2, t1d1 and t2 unless the step needs the second.
    double d2Step = h * (2.0 * d2 + d3);
    double t1d1Step = h * (t1d1 + t1d2);
    double t2Step = kSecondTau ? h * r[PairSlot(2, 1)] : 0.0;
    if (secondOrder) {
        const FourthOrderSums f = OrdinaryFourthOrderSums<kSecondTau>(state);
        d2Step = d2Step + half * (2.0 * d2 + 4.0 * d3 + f.d4);
        t1d1Step = t1d1Step + half * (2.0 * t1d2 + f.t1d3);
        t2Step = t2Step + half * f.t2d2;
    }
    return {a + (h * d1 + half * d2),
            d1 + (h * (d1 + d2) + half * (2.0 * d2 + d3)),
            d2 + d2Step,
            t1 + (h * t1d1 + half * t1d2),
            t1d1 + t1d1Step,
            kSecondTau ? r[PairSlot(2, 0)] + t2Step : 0.0};
}

}  // namespace

PropertySums ResidualPropertySumsNearLast(const Evaluator& state, double tau, double delta, bool withSecondTau) {
    if (!Admitted(tau, delta)) return {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    return withSecondTau ? PropertySumsNearLast<true>(state, tau, delta)
                         : PropertySumsNearLast<false>(state, tau, delta);
}

}  // namespace quanel
