// SPDX-License-Identifier: MIT
#include "eos/residual_helmholtz.h"

#include <cfloat>
#include <cmath>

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

// The term sums: the one loop over the terms of the plan.  The ordinary
// terms' shares of the pairs of kOrdinary are formed from the stored values
// and the delta tables; the pairs of kComplete are then completed with the
// special terms' contributions and stored as results.  A pair of kComplete
// outside kOrdinary starts from its share kept by an earlier pass at this
// point; a pair of kOrdinary outside kComplete keeps its share for a later
// one.
template <PairSet kOrdinary, PairSet kComplete>
void SumTerms(const Evaluator& state, double tau, double delta) {
    EvaluationCache& cache = state.cache;
    const FluidEquation& equation = *state.equation;
    PairSums sums;
    ForEachSlot<kOrdinary>([&](int slot) { sums.at[slot] = 0.0; });
    ForEachSlot<kComplete & ~kOrdinary>([&](int slot) { sums.at[slot] = cache.ordinaryShare[slot]; });

    if constexpr (kOrdinary != 0) {
        const OrdinaryTermPlan* plan = state.plan->ordinary.data();
        for (int k = 0; k < equation.termCount; ++k) {
            AddOrdinaryTermContributions<kOrdinary>(sums, plan[k], cache.termValue[k],
                                                    cache.expArgument[plan[k].expPairIndex]);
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

QUANEL_ALWAYS_INLINE bool Admitted(double tau, double delta) { return delta > kDeltaGuard && tau > 0.0; }

constexpr PairSet kAlpha = Pairs(0, 0);
constexpr PairSet kDelta1 = Pairs(0, 1);
constexpr PairSet kDelta12 = Pairs(0, 1) | Pairs(0, 2);
constexpr PairSet kDelta123 = Pairs(0, 1) | Pairs(0, 2) | Pairs(0, 3);
constexpr PairSet kTauPairs = Pairs(1, 0) | Pairs(2, 0) | Pairs(1, 1);
constexpr PairSet kProperties = kAlpha | kDelta12 | kTauPairs;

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

}  // namespace quanel
