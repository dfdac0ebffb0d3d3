#include "eos/residual_helmholtz.h"

#include <cmath>

#include "eos/numeric.h"
#include "eos/special_terms.h"

namespace quanel {
namespace {

constexpr double kDeltaGuard = 1e-10;       // evaluate only above this delta
constexpr double kSameTau = 1e-12;          // tau moves below this: same point
constexpr double kSameDelta = 1e-16;        // delta moves below this: same point
constexpr double kNegligibleValue = 1e-20;  // (1, 1) skips ordinary terms this small
constexpr double kExponentFloor = -200.0;   // a term's exponent outside (floor, ceiling)
constexpr double kExponentCeiling = 100.0;  //   cuts the term to 0

// Tau table: t * ln(tau) for every distinct tau exponent.
void RefreshTauTable(ActiveEquation& state, double tau) {
    EvaluationCache& cache = state.cache;
    cache.lnTau = std::log(tau);
    cache.lastTau = tau;
    for (int r = 0; r < state.index->tauExponentCount; ++r) {
        cache.tauLogPower[r] = cache.lnTau * state.index->tauExponents[r];
    }
}

// Delta tables: d * ln(delta) for every distinct delta exponent and
// gamma * delta^l for every distinct (l, gamma): 0 for l = 0, delta^1..4 from
// products (l within 1e-20 of a whole number up to 4), else the real power.
void RefreshDeltaTables(ActiveEquation& state, double delta) {
    EvaluationCache& cache = state.cache;
    cache.lnDelta = std::log(delta);
    cache.lastDelta = delta;
    for (int r = 0; r < state.index->deltaExponentCount; ++r) {
        cache.deltaLogPower[r] = cache.lnDelta * state.index->deltaExponents[r];
    }
    cache.delta2 = delta * delta;
    cache.delta3 = cache.delta2 * delta;
    cache.delta4 = cache.delta3 * delta;
    for (int r = 0; r < state.index->expPairCount; ++r) {
        const double l = state.index->expPairs[r].exponent;
        const double gamma = state.index->expPairs[r].coefficient;
        double argument;
        switch (state.plan->expArgumentForm[r]) {
            case ExpArgumentForm::kZero:
                argument = 0.0;
                break;
            case ExpArgumentForm::kDelta:
                argument = gamma * delta;
                break;
            case ExpArgumentForm::kSquare:
                argument = cache.delta2 * gamma;
                break;
            case ExpArgumentForm::kCube:
                argument = cache.delta3 * gamma;
                break;
            case ExpArgumentForm::kFourth:
                argument = cache.delta4 * gamma;
                break;
            default:
                argument = RealPower(delta, l) * gamma;
                break;
        }
        cache.expArgument[r] = argument;
    }
}

// value[k] = n_k exp(value[k]), in a loop of its own that keeps nothing in
// the registers that exp may overwrite: the coefficient is read after the
// call.
[[gnu::noinline]] void ScaledExponentials(double* value, const OrdinaryTermPlan* plan, int count) {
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
// the probe sum.  Returns alpha_r of the ordinary terms when asked to (the
// fused pass forms it itself).
template <bool kSum>
double ValueOrdinaryTerms(ActiveEquation& state) {
    EvaluationCache& cache = state.cache;
    const int count = state.equation->termCount;
    const OrdinaryTermPlan* plan = state.plan->ordinary.data();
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
    } else {
        for (int k = 0; k < count; ++k) {
            const double x = value[k];
            value[k] = (x > kExponentFloor && x < kExponentCeiling) ? plan[k].coefficient * std::exp(x) : 0.0;
        }
    }
    double alphaR = 0.0;
    if (kSum) {
        for (int k = 0; k < count; ++k) alphaR += value[k];
    }
    return alphaR;
}

QUANEL_ALWAYS_INLINE bool IsSamePoint(const EvaluationCache& cache, double tau, double delta) {
    return std::fabs(tau - cache.lastTau) < kSameTau && std::fabs(delta - cache.lastDelta) < kSameDelta;
}

// A new point: clear the marks, refresh the tables that moved and prepare the
// special terms.
void RefreshTables(ActiveEquation& state, double tau, double delta) {
    EvaluationCache& cache = state.cache;
    cache.resultValid.reset();
    cache.ordinaryThirdReady = false;
    if (std::fabs(tau - cache.lastTau) > kSameTau) RefreshTauTable(state, tau);
    if (std::fabs(delta - cache.lastDelta) > kSameDelta) RefreshDeltaTables(state, delta);
    PrepareSpecialTerms(state, tau, delta);
}

// A new point for the general evaluator: the tables, then every term's value;
// alpha_r goes to slot (0, 0).
void Refresh(ActiveEquation& state, double tau, double delta) {
    EvaluationCache& cache = state.cache;
    RefreshTables(state, tau, delta);
    double alphaR = ValueOrdinaryTerms<true>(state);
    alphaR = AddSpecialTermValues(state, alphaR);
    cache.resultCache[0] = alphaR;
    cache.resultValid[0] = true;
}

// Scaled logarithmic delta derivatives of delta^d exp(-gamma delta^l), with
// G = gamma delta^l:
//   X = d - l G,  Y = -d - l (l - 1) G,  Z = 2 d - l (l - 1) (l - 2) G,
// so that for the term value E
//   delta   dE/ddelta     = E X
//   delta^2 d2E/ddelta2   = E (X^2 + Y)
//   delta^3 d3E/ddelta3   = E (X^3 + 3 X Y + Z).
struct OrdinaryFactors {
    double x;
    double y;
    double z;
};

OrdinaryFactors GetOrdinaryFactors(const ActiveEquation& state, int k) {
    const TermRow& row = state.equation->terms[k];
    const double g = state.cache.expArgument[state.index->expPairIndex[k]];
    const double d = row.deltaExponent;
    const double l = row.expExponent;
    return {d - l * g, -d - l * (l - 1.0) * g, 2.0 * d - l * (l - 1.0) * (l - 2.0) * g};
}

double OrdinaryDelta1(double e, const OrdinaryFactors& f) { return e * f.x; }
double OrdinaryDelta2(double e, const OrdinaryFactors& f) { return e * (f.x * f.x + f.y); }
double OrdinaryDelta3(double e, const OrdinaryFactors& f) { return e * (f.x * f.x * f.x + 3.0 * f.x * f.y + f.z); }

// Sum over all rows of the contributions to delta^j d^j alpha_r / ddelta^j,
// keeping the per-row parts of j = 1 and j = 2.
double PureDeltaSum(ActiveEquation& state, int deltaOrder, double tau, double delta) {
    EvaluationCache& cache = state.cache;
    const FluidEquation& equation = *state.equation;
    double* parts = deltaOrder == 1 ? cache.deltaParts1.data()
                    : deltaOrder == 2 ? cache.deltaParts2.data()
                                      : nullptr;
    double sum = 0.0;
    for (int k = 0; k < equation.termCount; ++k) {
        const double e = cache.termValue[k];
        double part = 0.0;
        if (e != 0.0) {
            const OrdinaryFactors f = GetOrdinaryFactors(state, k);
            if (deltaOrder == 1) {
                part = OrdinaryDelta1(e, f);
            } else if (deltaOrder == 2) {
                part = OrdinaryDelta2(e, f);
            } else {
                part = OrdinaryDelta3(e, f);
            }
        }
        if (parts != nullptr) parts[k] = part;
        sum += part;
    }
    for (int k = 0; k < equation.specialTermCount; ++k) {
        const double part = SpecialTermContribution(state, k, 0, deltaOrder, tau, delta);
        if (parts != nullptr) parts[equation.termCount + k] = part;
        sum += part;
    }
    return sum;
}

// Sum over all rows of the contributions to tau^i d^i alpha_r / dtau^i,
// keeping the per-row parts of i = 1.  For an ordinary term tau^i d^i E/dtau^i
// is E t, E t (t - 1) and E t (t - 1) (t - 2).
double PureTauSum(ActiveEquation& state, int tauOrder, double tau, double delta) {
    EvaluationCache& cache = state.cache;
    const FluidEquation& equation = *state.equation;
    double* parts = tauOrder == 1 ? cache.tauParts1.data() : nullptr;
    double sum = 0.0;
    for (int k = 0; k < equation.termCount; ++k) {
        const double e = cache.termValue[k];
        const double t = equation.terms[k].tauExponent;
        double part = 0.0;
        if (e != 0.0) {
            if (tauOrder == 1) {
                part = e * t;
            } else if (tauOrder == 2) {
                part = e * t * (t - 1.0);
            } else {
                part = e * t * (t - 1.0) * (t - 2.0);
            }
        }
        if (parts != nullptr) parts[k] = part;
        sum += part;
    }
    for (int k = 0; k < equation.specialTermCount; ++k) {
        const double part = SpecialTermContribution(state, k, tauOrder, 0, tau, delta);
        if (parts != nullptr) parts[equation.termCount + k] = part;
        sum += part;
    }
    return sum;
}

// Mixed pairs from the per-row parts of the pure sums of the same call:
//   (1, 1): tauParts1 * deltaParts1 / E  (= E t X), rows with |E| <= 1e-20 left out
//   (2, 1): t (t - 1) deltaParts1         (= E t (t - 1) X)
//   (1, 2): t deltaParts2                 (= E t (X^2 + Y))
// followed by the special rows' own contributions.
double MixedSum(ActiveEquation& state, int tauOrder, int deltaOrder, double tau, double delta) {
    const EvaluationCache& cache = state.cache;
    const FluidEquation& equation = *state.equation;
    double sum = 0.0;
    for (int k = 0; k < equation.termCount; ++k) {
        const double t = equation.terms[k].tauExponent;
        if (tauOrder == 1 && deltaOrder == 1) {
            const double e = cache.termValue[k];
            if (std::fabs(e) > kNegligibleValue) sum += cache.tauParts1[k] * cache.deltaParts1[k] / e;
        } else if (tauOrder == 2) {
            sum += t * (t - 1.0) * cache.deltaParts1[k];
        } else {
            sum += t * cache.deltaParts2[k];
        }
    }
    for (int k = 0; k < equation.specialTermCount; ++k) {
        sum += SpecialTermContribution(state, k, tauOrder, deltaOrder, tau, delta);
    }
    return sum;
}

}  // namespace

double ResidualHelmholtz(ActiveEquation& state, int tauOrder, int deltaOrder, double tau, double delta) {
    if (!(delta > kDeltaGuard && tau > 0.0)) return 0.0;
    if (tauOrder < 0 || deltaOrder < 0 || tauOrder + deltaOrder > 3) return 0.0;
    EvaluationCache& cache = state.cache;
    const int slot = tauOrder + 4 * deltaOrder;

    if (IsSamePoint(cache, tau, delta)) {
        if (cache.resultValid[slot]) return cache.resultCache[slot];
    } else {
        Refresh(state, tau, delta);
    }

    double result = cache.resultCache[0];
    if (deltaOrder > 0) result = PureDeltaSum(state, deltaOrder, tau, delta);
    if (tauOrder > 0) result = PureTauSum(state, tauOrder, tau, delta);
    if (tauOrder > 0 && deltaOrder > 0) result = MixedSum(state, tauOrder, deltaOrder, tau, delta);

    cache.resultCache[slot] = result;
    cache.resultValid[slot] = true;
    return result;
}

namespace {

// Contributions of the ordinary terms to the pure delta pairs, from the term
// plan: the same operations as OrdinaryFactors and OrdinaryDelta1..3.
struct OrdinaryDeltaParts {
    double first, second, third;
};

QUANEL_ALWAYS_INLINE OrdinaryDeltaParts OrdinaryDeltaContributions(const OrdinaryTermPlan& p, double e, double g) {
    if (e == 0.0) return {0.0, 0.0, 0.0};
    if (p.plain) return {e * p.plain1, e * p.plain2, e * p.plain3};
    const double x = p.d - p.l * g;
    const double y = p.negativeD - p.ll1 * g;
    const double z = p.twoD - p.ll12 * g;
    return {e * x, e * (x * x + y), e * (x * x * x + 3.0 * x * y + z)};
}

// The ordinary terms' share of the third pair does not depend on the delta of
// the request, only on the stored values; it is formed with the first two and
// kept, so that a request for the third pair at the same point (the solver's
// first iteration usually lands on its start value) only adds the special
// terms' shares.
template <bool kThird>
DeltaSums FusedDeltaSums(ActiveEquation& state, double delta) {
    EvaluationCache& cache = state.cache;
    const FluidEquation& equation = *state.equation;
    const OrdinaryTermPlan* plan = state.plan->ordinary.data();
    DeltaSums sums{0.0, 0.0, 0.0};
    double alphaR = 0.0;
    for (int k = 0; k < equation.termCount; ++k) {
        const double e = cache.termValue[k];
        alphaR += e;
        const OrdinaryDeltaParts parts = OrdinaryDeltaContributions(plan[k], e, cache.expArgument[plan[k].expPairIndex]);
        sums.s1 += parts.first;
        sums.s2 += parts.second;
        sums.s3 += parts.third;
    }
    cache.resultCache[0] = AddSpecialTermValues(state, alphaR);
    cache.resultValid[0] = true;
    cache.ordinaryThirdSum = sums.s3;
    cache.ordinaryThirdReady = true;
    if (!kThird) sums.s3 = 0.0;
    for (int k = 0; k < equation.specialTermCount; ++k) {
        const SpecialDeltaParts parts = SpecialTermDeltaContributions(state, k, delta, kThird ? 3 : 2);
        sums.s1 += parts.first;
        sums.s2 += parts.second;
        sums.s3 += parts.third;
    }
    return sums;
}

// The third pure delta pair alone from the stored term values.
double FusedThirdDeltaSum(const ActiveEquation& state, double delta) {
    const EvaluationCache& cache = state.cache;
    const FluidEquation& equation = *state.equation;
    const OrdinaryTermPlan* plan = state.plan->ordinary.data();
    double sum = 0.0;
    if (cache.ordinaryThirdReady) {
        sum = cache.ordinaryThirdSum;
    } else {
        for (int k = 0; k < equation.termCount; ++k) {
            sum += OrdinaryDeltaContributions(plan[k], cache.termValue[k],
                                                    cache.expArgument[plan[k].expPairIndex])
                       .third;
        }
    }
    for (int k = 0; k < equation.specialTermCount; ++k) {
        sum += SpecialTermDeltaContributions(state, k, delta, 3).third;
    }
    return sum;
}

}  // namespace

DeltaSums ResidualDeltaSums(ActiveEquation& state, double tau, double delta, int highestOrder) {
    if (!(delta > kDeltaGuard && tau > 0.0)) return {0.0, 0.0, 0.0};
    EvaluationCache& cache = state.cache;
    const bool third = highestOrder >= 3;
    if (IsSamePoint(cache, tau, delta)) {
        // Pairs computed at this point come from the cache; the others from the
        // stored term values, exactly as separate requests would.
        if (third && cache.resultValid[4] && cache.resultValid[8] && !cache.resultValid[12]) {
            const double s3 = FusedThirdDeltaSum(state, delta);
            cache.resultCache[12] = s3;
            cache.resultValid[12] = true;
            return {cache.resultCache[4], cache.resultCache[8], s3};
        }
        const double s1 = ResidualHelmholtz(state, 0, 1, tau, delta);
        const double s2 = ResidualHelmholtz(state, 0, 2, tau, delta);
        return {s1, s2, third ? ResidualHelmholtz(state, 0, 3, tau, delta) : 0.0};
    }

    RefreshTables(state, tau, delta);
    (void)ValueOrdinaryTerms<false>(state);
    const DeltaSums sums = third ? FusedDeltaSums<true>(state, delta) : FusedDeltaSums<false>(state, delta);
    cache.resultCache[4] = sums.s1;
    cache.resultValid[4] = true;
    cache.resultCache[8] = sums.s2;
    cache.resultValid[8] = true;
    if (third) {
        cache.resultCache[12] = sums.s3;
        cache.resultValid[12] = true;
    }
    return sums;
}

}  // namespace quanel
