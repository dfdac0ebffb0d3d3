// SPDX-License-Identifier: MIT
#include "eos/mixture_helmholtz.h"

#include <cmath>
#include <type_traits>

#include "eos/numeric.h"
#include "eos/vector_math.h"

namespace quanel {

namespace {

// Whether v is a whole number in [0, limit].
bool IsWholeUpTo(double v, int limit) {
    // A NaN fails the comparisons, so a value that passes can be cast to int without loss. Callers
    // test eighths by scaling both sides: t = 1.625 is tested as 13 against 8 times the limit.
    return v >= 0.0 && v <= static_cast<double>(limit) && v == std::floor(v);
}

// Overwrites the success code set at the start of the activation and empties the counts that drive
// the group and departure loops. Other fields keep whatever was written by then, so a caller has
// to go by the status.
void Refuse(MixtureEquation& state, std::int32_t& status) {
    state.groupCount = 0;
    state.departureCount = 0;
    status = kMixtureUnsupportedModel;
}

// The departure terms' distinct Gaussian factors, and whether their linear
// factors share gamma with 4 beta whole (then powers of one exponential).
void ShareDepartureExponentials(ActiveDeparture& departure) {
    departure.gaussianCount = 0;
    departure.sharedGamma = true;
    departure.quarterMax = 1;
    bool anyLinear = false;
    for (int k = 0; k < departure.termCount; ++k) {
        const DepartureTerm& term = departure.terms[k];
        departure.gaussian[k] = -1;
        if (term.eta != 0.0) {
            int m = 0;
            while (m < departure.gaussianCount &&
                   (departure.gaussianEta[m] != term.eta || departure.gaussianEpsilon[m] != term.epsilon)) {
                ++m;
            }
            if (m == departure.gaussianCount) {
                departure.gaussianEta[m] = term.eta;
                departure.gaussianEpsilon[m] = term.epsilon;
                ++departure.gaussianCount;
            }
            departure.gaussian[k] = m;
        }
        if (term.beta != 0.0) {
            if (anyLinear && term.gamma != departure.gamma) departure.sharedGamma = false;
            // One term outside the pattern ends the sharing for the whole function, because the
            // table of powers belongs to one exponential. Beta 0.75 gives 3 quarters and fits;
            // beta 0.3 gives 1.2 and does not.
            if (!IsWholeUpTo(4.0 * term.beta, kDepartureQuarterLimit) || 4.0 * term.beta < 1.0) {
                departure.sharedGamma = false;
            }
            departure.gamma = term.gamma;
            anyLinear = true;
        }
    }
    // A second pass, because the first can still clear the sharing at its last term, and the
    // quarter counts of linear terms are valid only if it held throughout.
    for (int k = 0; k < departure.termCount; ++k) {
        const DepartureTerm& term = departure.terms[k];
        departure.quarters[k] = term.beta == 0.0 ? 0 : -1;
        if (departure.sharedGamma && term.beta != 0.0) {
            departure.quarters[k] = static_cast<std::int32_t>(4.0 * term.beta);
            if (departure.quarters[k] > departure.quarterMax) departure.quarterMax = departure.quarters[k];
        }
    }
}

}  // namespace

// Turns a model into the tables the evaluation reads, stopping at the first check that fails.
// Terms n tau^t delta^d exp(-delta^c) are grouped by (d, c), since the terms of one group share
// their delta factor. SetMixtureConditions then forms the groups' tau sums for a temperature and
// composition, and the residual functions combine them with the delta factors. The `have` flags
// are cleared first so that nothing cached for an earlier model is reused.
void ActivateMixture(MixtureEquation& state, const MixtureModel& model, std::int32_t& status) {
    status = kMixtureActivated;
    state.haveComposition = false;
    state.haveReducingFirst = false;
    state.haveReducingDerivatives = false;
    state.haveTemperature = false;
    state.groupCount = 0;
    state.highestWholeTau = 1;
    state.highestDeltaPower = 1;
    state.decayCount = 1;
    state.decayPowers[0] = 0;
    state.departureCount = 0;
    for (const FluidEquation* component : model.components) {
        // Components with special terms are refused, as the groups below hold just n tau^t delta^d
        // exp(-delta^c). Written as !(v > 0), the tests on the reducing values also refuse a NaN.
        if (component == nullptr || component->specialTermCount != 0 ||
            component->termCount > kMixtureTermCapacity || component->termCount < 1 ||
            !(component->reducingDensity > 0.0) || !(component->reducingTemperature > 0.0)) {
            return Refuse(state, status);
        }
    }
    state.gasConstant = model.components[0]->gasConstant;
    // Each (d, c)'s group, -1 before its first term.
    int groupOf[kMixtureMaxDeltaPower + 1][kMixtureMaxDeltaPower + 1];
    // The table lives across the components, so equal (d, c) in different components get the same
    // group and need one delta factor.
    for (auto& row : groupOf) {
        for (int& group : row) group = -1;
    }
    for (int i = 0; i < kMixtureComponents; ++i) {
        const FluidEquation& equation = *model.components[i];
        if (equation.gasConstant != state.gasConstant) return Refuse(state, status);
        state.termCount[i] = equation.termCount;
        int termGroup[kMixtureTermCapacity];
        int count[kMixtureGroupCapacity] = {};
        for (int k = 0; k < equation.termCount; ++k) {
            const TermRow& row = equation.terms[k];
            const bool exponential = std::fabs(row.expExponent) >= 1e-20;
            // These checks make the casts below exact and keep the indices within the power
            // tables. A tau exponent must be a multiple of 1/8: 0.875 gives 7 and passes, 0.3
            // gives 2.4 and refuses the whole model. An exponential needs a coefficient of exactly
            // 1, since FormDecays computes exp(-delta^c) without a factor.
            if (!IsWholeUpTo(row.deltaExponent, kMixtureMaxDeltaPower) ||
                (exponential && (!IsWholeUpTo(row.expExponent, kMixtureMaxDeltaPower) || row.expCoefficient != 1.0)) ||
                !IsWholeUpTo(8.0 * row.tauExponent, 8 * kMixtureMaxWholeTau)) {
                return Refuse(state, status);
            }
            const int d = static_cast<int>(row.deltaExponent);
            const int c = exponential ? static_cast<int>(row.expExponent) : 0;
            int& group = groupOf[d][c];
            if (group < 0) {
                if (state.groupCount == kMixtureGroupCapacity) return Refuse(state, status);
                // Groups with the same c share one decay place, so exp(-delta^c) is taken once per
                // distinct c. Groups (1, 0), (2, 1), (3, 1), (2, 2) in that order use places 0, 1,
                // 1, 2.
                int decay = 0;
                while (decay < state.decayCount && state.decayPowers[decay] != c) ++decay;
                if (decay == state.decayCount) state.decayPowers[state.decayCount++] = c;
                state.groupDecay[state.groupCount] = decay;
                state.groupDelta[state.groupCount] = static_cast<double>(d);
                state.groups[state.groupCount] = MixtureGroup{d, c};
                group = state.groupCount++;
            }
            termGroup[k] = group;
            ++count[group];
            if (d > state.highestDeltaPower) state.highestDeltaPower = d;
            if (c > state.highestDeltaPower) state.highestDeltaPower = c;
        }
        // The terms in runs of their groups (the groups by index, the terms
        // of a group in their order).
        int next[kMixtureGroupCapacity];
        int placed = 0;
        int runs = 0;
        for (int group = 0; group < state.groupCount; ++group) {
            if (count[group] == 0) continue;
            // This is a counting sort: terms in groups 0, 1, 0 give starts 0 and 2 and run ends 2
            // and 3, so the third term is stored second. RefreshTemperature walks the runs with
            // one running index and relies on them lying back to back.
            next[group] = placed;
            placed += count[group];
            state.componentGroups[i][runs] = group;
            state.componentGroupEnd[i][runs] = placed;
            ++runs;
        }
        state.componentGroupCount[i] = runs;
        for (int k = 0; k < equation.termCount; ++k) {
            const TermRow& row = equation.terms[k];
            // Exact, as 8 t was checked to be whole: t = 1.625 gives 13, stored as whole part 1
            // and 5 eighths, the indices TauPowers::Of takes.
            const int eighths = static_cast<int>(8.0 * row.tauExponent);
            state.terms[i][next[termGroup[k]]++] = MixtureTerm{
                row.coefficient, row.tauExponent, row.tauExponent - 1.0, termGroup[k], eighths / 8, eighths % 8};
            if (eighths / 8 > state.highestWholeTau) state.highestWholeTau = eighths / 8;
        }
    }
    if (model.pairCount < 0 || model.pairCount > kMixturePairCapacity) return Refuse(state, status);
    for (int k = 0; k < model.pairCount; ++k) {
        const MixturePair& pair = model.pairs[k];
        if (pair.first >= kMixtureComponents || pair.second >= kMixtureComponents || pair.first == pair.second) {
            return Refuse(state, status);
        }
        // (0, 1) and (1, 0) name the same pair, so both orders count as a duplicate. Without this
        // check a repeated pair could add its departure twice.
        for (int m = 0; m < k; ++m) {
            const MixturePair& other = model.pairs[m];
            if ((other.first == pair.first && other.second == pair.second) ||
                (other.first == pair.second && other.second == pair.first)) {
                return Refuse(state, status);
            }
        }
        // Placed after the index and duplicate checks, so those hold for a pair without a
        // departure too. Such a pair takes no departure slot.
        if (pair.departure < 0 || pair.weight == 0.0) continue;
        if (pair.departure >= model.departureCount || state.departureCount == kMixtureDepartureCapacity) {
            return Refuse(state, status);
        }
        const DepartureFunction& function = model.departures[pair.departure];
        if (function.termCount < 0 || function.termCount > kDepartureTermCapacity) return Refuse(state, status);
        ActiveDeparture& active = state.departures[state.departureCount++];
        active.first = static_cast<std::int32_t>(pair.first);
        active.second = static_cast<std::int32_t>(pair.second);
        active.weight = pair.weight;
        active.termCount = function.termCount;
        for (int m = 0; m < function.termCount; ++m) {
            const DepartureTerm& term = function.terms[m];
            if (!IsWholeUpTo(term.deltaExponent, kMixtureMaxDeltaPower) || !(term.tauExponent >= 0.0)) {
                return Refuse(state, status);
            }
            active.terms[m] = term;
            // True for multiples of 1/8, not just whole numbers: 0.5 is read from TauPowers, while
            // 0.3 is accepted here but costs an exponential in RefreshTemperature.
            active.wholeTau[m] = IsWholeUpTo(8.0 * term.tauExponent, 8 * kMixtureMaxWholeTau);
            if (active.wholeTau[m] && static_cast<int>(term.tauExponent) > state.highestWholeTau) {
                state.highestWholeTau = static_cast<int>(term.tauExponent);
            }
            if (static_cast<int>(term.deltaExponent) > state.highestDeltaPower) {
                state.highestDeltaPower = static_cast<int>(term.deltaExponent);
            }
        }
        ShareDepartureExponentials(active);
        // A term without exponential, n delta^d tau^t, belongs to the group
        // (d, 0): its x_i x_j F n tau^t joins that group's tau sums.
        for (int m = 0; m < active.termCount; ++m) {
            const DepartureTerm& term = active.terms[m];
            active.polynomialGroup[m] = -1;
            if (term.eta != 0.0 || term.beta != 0.0) continue;
            const int d = static_cast<int>(term.deltaExponent);
            int group = 0;
            // The search goes over the groups themselves, so a term also finds one that an earlier
            // departure added. A group created here is in no component's runs and gets its tau
            // sums from departures alone.
            while (group < state.groupCount && (state.groups[group].delta != d || state.groups[group].power != 0)) {
                ++group;
            }
            if (group == state.groupCount) {
                if (state.groupCount == kMixtureGroupCapacity) return Refuse(state, status);
                state.groupDecay[group] = 0;
                state.groupDelta[group] = static_cast<double>(d);
                state.groups[state.groupCount++] = MixtureGroup{d, 0};
            }
            active.polynomialGroup[m] = group;
        }
    }
    BuildReducingConstants(model, state.reducing);
}

namespace {

// tau^t for t = whole + eighths / 8 from two tables: the whole powers by
// halving (tau^m = tau^(m/2) tau^(m - m/2), a few roundings at most), the
// eighths from the square roots tau^(1/2), tau^(1/4), tau^(1/8).
struct TauPowers {
    double whole[kMixtureMaxWholeTau + 1];
    double eighth[8];

    TauPowers(double tau, int highest) {
        whole[0] = 1.0;
        whole[1] = tau;
        // Each entry uses smaller ones already in the table: tau^13 = tau^6 tau^7. Entries above
        // `highest` stay unset and must not be read.
        for (int m = 2; m <= highest; ++m) whole[m] = whole[m >> 1] * whole[m - (m >> 1)];
        const double half = std::sqrt(tau);
        const double quarter = std::sqrt(half);
        const double root = std::sqrt(quarter);
        eighth[0] = 1.0;
        eighth[1] = root;
        eighth[2] = quarter;
        eighth[3] = quarter * root;
        eighth[4] = half;
        eighth[5] = half * root;
        eighth[6] = half * quarter;
        eighth[7] = half * quarter * root;
    }
    double Of(int w, int e) const { return whole[w] * eighth[e]; }
};

// Forms the factors that depend on tau and composition alone, so that a change of density costs no
// power of tau. It reads the composition and reducing temperature from the state, so
// PrepareConditions must have set both. With `full` false just the mixtureA group sums are formed,
// enough for the value and its delta derivatives; the B and C sums are then stale, which the
// cache's `full` flag records.
void RefreshTemperature(MixtureEquation& state, double temperature, bool full) {
    MixtureTemperatureCache& cache = state.temperature;
    const double* x = state.composition;
    const double tau = state.reducingFunctions.temperature / temperature;
    const TauPowers powers(tau, state.highestWholeTau);
    cache.temperature = temperature;
    cache.tau = tau;
    cache.full = full;
    const int groups = state.groupCount;
    for (int g = 0; g < groups; ++g) cache.mixtureA[g] = 0.0;
    if (!full) {
        // The pressure's share alone: sum_i x_i n tau^t per group, over the
        // components present.
        for (int i = 0; i < kMixtureComponents; ++i) {
            if (x[i] == 0.0) continue;
            for (int k = 0; k < state.termCount[i]; ++k) {
                const MixtureTerm& term = state.terms[i][k];
                cache.mixtureA[term.group] += x[i] * (term.coefficient * powers.Of(term.whole, term.eighths));
            }
        }
    } else {
        for (int g = 0; g < groups; ++g) {
            cache.mixtureB[g] = 0.0;
            cache.mixtureC[g] = 0.0;
        }
        // Run by run of each component's groups: the sums of one group in
        // registers, then weighted into the mixture's.
        for (int i = 0; i < kMixtureComponents; ++i) {
            const double xi = x[i];
            const MixtureTerm* terms = state.terms[i];
            int k = 0;
            for (int run = 0; run < state.componentGroupCount[i]; ++run) {
                const int g = state.componentGroups[i][run];
                const int end = state.componentGroupEnd[i][run];
                double a = 0.0;
                double b = 0.0;
                double c = 0.0;
                double weighted = cache.mixtureA[g];
                for (; k < end; ++k) {
                    const MixtureTerm& term = terms[k];
                    const double value = term.coefficient * powers.Of(term.whole, term.eighths);
                    // With value = n tau^t, scaled is tau times its first derivative, and the
                    // product with t - 1 below is tau^2 times its second: t = 1.625 gives the
                    // factors 1.625 and 1.015625.
                    const double scaled = term.exponent * value;
                    a += value;
                    b += scaled;
                    c += term.exponentLessOne * scaled;
                    // The same bits as the pressure's share alone, above.
                    weighted += xi * value;
                }
                // Stored unweighted and before the test on xi, because the derivative of alpha_r
                // to an absent component's fraction is needed too and does not vanish with it.
                cache.componentA[i][run] = a;
                cache.componentB[i][run] = b;
                if (xi == 0.0) continue;
                cache.mixtureA[g] = weighted;
                cache.mixtureB[g] += xi * b;
                cache.mixtureC[g] += xi * c;
            }
        }
    }
    const double logTau = std::log(tau);
    for (int p = 0; p < state.departureCount; ++p) {
        const ActiveDeparture& departure = state.departures[p];
        const double weight = x[departure.first] * x[departure.second] * departure.weight;
        // With `full` the factors are formed even for a pair with an absent component, because the
        // derivative to x_i carries x_j alone. Without it the pair's arrays stay stale, and
        // ResidualOfOrder skips the pair by the same weight test.
        if (!full && weight == 0.0) continue;
        for (int k = 0; k < departure.termCount; ++k) {
            const DepartureTerm& term = departure.terms[k];
            double power;
            if (departure.wholeTau[k]) {
                const int eighths = static_cast<int>(8.0 * term.tauExponent);
                power = powers.Of(eighths / 8, eighths % 8);
            } else {
                power = std::exp(term.tauExponent * logTau);
            }
            const double value = term.coefficient * power;
            cache.departureA[p][k] = value;
            cache.departureB[p][k] = term.tauExponent * value;
            cache.departureC[p][k] = term.tauExponent * (term.tauExponent - 1.0) * value;
            const int group = departure.polynomialGroup[k];
            // The group sums take the pair's weight here, while departureA to departureC stay
            // unweighted. DepartureAt must then leave these terms out of the part weighted later,
            // or they would count twice.
            if (group >= 0 && weight != 0.0) {
                cache.mixtureA[group] += weight * value;
                if (full) {
                    cache.mixtureB[group] += weight * cache.departureB[p][k];
                    cache.mixtureC[group] += weight * cache.departureC[p][k];
                }
            }
        }
    }
}

}  // namespace

namespace {

// The conditions with the reducing functions' derivatives to `reducing`
// (0 none, 1 the first, 2 also the second) and the tau-only factors `full`
// or not.  At the held composition the derivatives are added without
// touching the rest: v_r and T_r have the same bits from every path, and so
// do tau and what depends on it.
void PrepareConditions(MixtureEquation& state, double temperature, const double* x, int reducing, bool full) {
    bool same = state.haveComposition;
    for (int i = 0; same && i < kMixtureComponents; ++i) same = state.composition[i] == x[i];
    if (!same) {
        for (int i = 0; i < kMixtureComponents; ++i) state.composition[i] = x[i];
        if (reducing == 1) {
            EvaluateReducingFirstDerivatives(state.reducing, state.composition, state.reducingFunctions);
        } else {
            EvaluateReducingFunctions(state.reducing, state.composition, reducing == 2, state.reducingFunctions);
        }
        state.haveComposition = true;
        state.haveReducingFirst = reducing >= 1;
        state.haveReducingDerivatives = reducing == 2;
        // The temperature factors depend on the composition twice, through T_r in tau and through
        // the weights in the group sums, so a new composition voids them even at an unchanged
        // temperature.
        state.haveTemperature = false;
    } else if (reducing == 2 && !state.haveReducingDerivatives) {
        if (state.haveReducingFirst) {
            EvaluateReducingSecondDerivatives(state.reducing, state.composition, state.reducingFunctions);
        } else {
            EvaluateReducingFunctions(state.reducing, state.composition, true, state.reducingFunctions);
        }
        state.haveReducingFirst = true;
        state.haveReducingDerivatives = true;
    } else if (reducing == 1 && !state.haveReducingFirst) {
        EvaluateReducingFirstDerivatives(state.reducing, state.composition, state.reducingFunctions);
        state.haveReducingFirst = true;
    }
    // A full cache also serves a request without `full`, but not the other way round: one without
    // the B and C sums is rebuilt at the same temperature.
    if (!state.haveTemperature || state.temperature.temperature != temperature ||
        (full && !state.temperature.full)) {
        RefreshTemperature(state, temperature, full);
        state.haveTemperature = true;
    }
}

}  // namespace

// Must follow a successful ActivateMixture and precede the residual functions, which read the
// cached factors without checking them. `full` false suffices for MixtureResidualAt up to order 3;
// order 4 and the functions with composition derivatives need it true.
void SetMixtureConditions(MixtureEquation& state, double temperature, const double* x, bool full) {
    PrepareConditions(state, temperature, x, full ? 2 : 0, full);
}

// Forms the full tau factors but stops at the first derivatives of the reducing functions. A later
// full SetMixtureConditions at the same point adds the second ones and keeps the tau factors.
void SetMixtureConditionsForLnPhi(MixtureEquation& state, double temperature, const double* x) {
    PrepareConditions(state, temperature, x, 1, true);
}

namespace {

// The delta side of one evaluation: delta^k, and for each distinct c of the
// groups E = exp(-delta^c), q = c delta^c, c q and c^2 q (for c = 0: 1 and
// zeros).  Per group of n tau^t delta^d exp(-delta^c), the factor f = delta^d E
// and its scaled derivatives: with u = d - q and D = delta d/ddelta,
//   D f = u f,  D^2 f = (u^2 - c q) f,  D^3 f = (u^3 - 3 c q u - c^2 q) f,
//   delta f' = D f, delta^2 f'' = D^2 f - D f, delta^3 f''' = D^3 f - 3 D^2 f + 2 D f.
struct DeltaSide {
    double power[kMixtureMaxDeltaPower + 1];
    double decay[kMixtureMaxDeltaPower + 1];  // E, by place among the distinct c
    double q[kMixtureMaxDeltaPower + 1];
    double cq[kMixtureMaxDeltaPower + 1];
    double ccq[kMixtureMaxDeltaPower + 1];
};

// The factor f = delta^d E and its scaled derivatives delta^k d^k f / ddelta^k for k = 1 to 3. For
// d = 2, c = 0 at delta = 0.5, u is 2 and f0 = 0.25, f1 = 0.5, f2 = (4 - 2) 0.25 = 0.5, f3 = (8 -
// 12 + 4) 0.25 = 0.
struct GroupFactors {
    double f0, f1, f2, f3;
};

// `power` is indexed by the exponent d itself, but decay, q, cq and ccq by the place of c among
// the distinct powers. Order is a template argument so that the loops below order 3 carry no
// third-derivative work; f3 is then 0.
template <int Order>
QUANEL_ALWAYS_INLINE GroupFactors FactorsOf(const MixtureEquation& state, int g, const DeltaSide& side) {
    const int k = state.groupDecay[g];
    const double f = side.power[state.groups[g].delta] * side.decay[k];
    const double u = state.groupDelta[g] - side.q[k];
    const double u2 = u * u;
    const double m2 = u2 - side.cq[k];
    GroupFactors out;
    out.f0 = f;
    out.f1 = u * f;
    out.f2 = (m2 - u) * f;
    if constexpr (Order >= 3) {
        const double m3 = u * (u2 - 3.0 * side.cq[k]) - side.ccq[k];
        out.f3 = (m3 - 3.0 * m2 + 2.0 * u) * f;
    } else {
        out.f3 = 0.0;
    }
    return out;
}

// The exponentials exp(-delta^c) of the distinct c > 0 (places 1 on; place
// 0 is c = 0), four at a time where the four-lane exp is in use (the same
// bits), a last single one by the scalar call.
void FormDecays(const MixtureEquation& state, DeltaSide& side) {
    side.decay[0] = 1.0;
    int k = 1;
    if (VectorMathActive()) {
        // The condition asks for at least two remaining values. With decayCount 4, places 1 to 3
        // go in one batch with a filler lane; with 6, places 1 to 4 form a batch and place 5 goes
        // to the scalar loop.
        for (; k + 1 < state.decayCount; k += 4) {
            double argument[4];
            double value[4];
            for (int m = 0; m < 4; ++m) {
                // Lanes past the last c take exp(-1), inside the main path.
                argument[m] = k + m < state.decayCount ? -side.power[state.decayPowers[k + m]] : -1.0;
            }
            ExpFour(argument, value);
            for (int m = 0; m < 4 && k + m < state.decayCount; ++m) side.decay[k + m] = value[m];
        }
    }
    for (; k < state.decayCount; ++k) side.decay[k] = std::exp(-side.power[state.decayPowers[k]]);
}

// The decays come last because they read delta^c from the power table, which reaches the highest d
// or c met in the activation. For c = 0 the loop gives q = 0, so such a group keeps u = d.
void FormDeltaSide(const MixtureEquation& state, double delta, DeltaSide& side) {
    side.power[0] = 1.0;
    for (int k = 1; k <= state.highestDeltaPower; ++k) side.power[k] = side.power[k - 1] * delta;
    for (int k = 0; k < state.decayCount; ++k) {
        const int c = state.decayPowers[k];
        const double cc = static_cast<double>(c);
        const double q = cc * side.power[c];
        side.q[k] = q;
        side.cq[k] = cc * q;
        side.ccq[k] = cc * cc * q;
    }
    FormDecays(state, side);
}

template <int Order>
QUANEL_ALWAYS_INLINE void AddTerm(MixtureResidual& total, const MixtureResidual& term) {
    total.a += term.a;
    total.d1 += term.d1;
    total.d2 += term.d2;
    if constexpr (Order >= 3) total.d3 += term.d3;
    if constexpr (Order >= 4) {
        total.t1 += term.t1;
        total.t2 += term.t2;
        total.dt += term.dt;
    }
}

// A departure function's value and scaled derivatives at delta for one
// pair: a = alpha_ij, d1..d3 its delta derivatives (delta^k d^k/ddelta^k),
// t1 = tau d/dtau, t2 = tau^2 d2/dtau2, dt = delta tau d2/ddelta dtau.
// Each term's delta factor g = delta^d exp(-eta (delta - eps)^2 - beta
// (delta - gamma)) has D ln g = d - 2 eta delta (delta - eps) - beta delta =: A,
// D A = -2 eta delta (2 delta - eps) - beta delta =: B,
// D B = -2 eta delta (4 delta - eps) - beta delta =: C;
// D g = A g, D^2 g = (A^2 + B) g, D^3 g = (A^3 + 3 A B + C) g.
// With Polynomial false the terms without exponential (folded into the
// groups' sums) are left out.
// With `all`, that also receives the sum over every term (the folded ones
// too), in the same order: the bits of a pass with Polynomial true.
template <int Order, bool Polynomial>
MixtureResidual DepartureAt(const ActiveDeparture& departure, const double* tauA, const double* tauB,
                            const double* tauC, double delta, const DeltaSide& side,
                            MixtureResidual* all = nullptr) {
    MixtureResidual out{};
    MixtureResidual every{};
    // exp(-eta (delta - eps)^2) once per distinct (eta, eps); exp(-beta (delta
    // - gamma)) as a power of exp(-(delta - gamma)/4) where the terms share
    // gamma and 4 beta is whole.
    double gaussian[kDepartureTermCapacity];
    for (int m = 0; m < departure.gaussianCount; ++m) {
        const double offset = delta - departure.gaussianEpsilon[m];
        gaussian[m] = std::exp(-departure.gaussianEta[m] * offset * offset);
    }
    double linear[kDepartureQuarterLimit + 1];
    if (departure.sharedGamma) {
        linear[0] = 1.0;
        linear[1] = std::exp(-0.25 * (delta - departure.gamma));
        for (int m = 2; m <= departure.quarterMax; ++m) linear[m] = linear[m >> 1] * linear[m - (m >> 1)];
    }
    for (int k = 0; k < departure.termCount; ++k) {
        // A folded term is already in its group's tau sums, so it is kept out of `out`. It is
        // still evaluated when `all` is wanted, because composition derivatives need the complete
        // alpha_ij.
        const bool folded = !Polynomial && departure.polynomialGroup[k] >= 0;
        if (folded && all == nullptr) continue;
        const DepartureTerm& term = departure.terms[k];
        const int d = static_cast<int>(term.deltaExponent);
        double g = side.power[d];
        double a = term.deltaExponent;
        double b = 0.0;
        double c = 0.0;
        if (term.eta != 0.0 || term.beta != 0.0) {
            const double offset = delta - term.epsilon;
            g *= (departure.gaussian[k] >= 0 ? gaussian[departure.gaussian[k]] : 1.0) *
                 (departure.quarters[k] >= 0 ? linear[departure.quarters[k]]
                                             : std::exp(-term.beta * (delta - term.gamma)));
            const double twoEtaDelta = 2.0 * term.eta * delta;
            const double betaDelta = term.beta * delta;
            a -= twoEtaDelta * offset + betaDelta;
            b = -twoEtaDelta * (2.0 * delta - term.epsilon) - betaDelta;
            c = -twoEtaDelta * (4.0 * delta - term.epsilon) - betaDelta;
        }
        const double m2 = a * a + b;
        const double s1 = a * g;
        // D^2 g holds delta g' once more than delta^2 g'', hence the subtraction of a. For a pure
        // power with d = 3 this gives 9 - 3 = 6 = 3 * 2, and the third order 27 - 27 + 6 = 6 = 3 *
        // 2 * 1.
        const double s2 = (m2 - a) * g;
        MixtureResidual contribution{};
        contribution.a = tauA[k] * g;
        contribution.d1 = tauA[k] * s1;
        contribution.d2 = tauA[k] * s2;
        if constexpr (Order >= 3) {
            const double m3 = a * a * a + 3.0 * a * b + c;
            contribution.d3 = tauA[k] * (m3 - 3.0 * m2 + 2.0 * a) * g;
        }
        if constexpr (Order >= 4) {
            contribution.t1 = tauB[k] * g;
            contribution.t2 = tauC[k] * g;
            contribution.dt = tauB[k] * s1;
        }
        if (all != nullptr) AddTerm<Order>(every, contribution);
        if (!folded) AddTerm<Order>(out, contribution);
    }
    if (all != nullptr) *all = every;
    return out;
}

void AddScaled(MixtureResidual& total, double w, const MixtureResidual& part) {
    total.a += w * part.a;
    total.d1 += w * part.d1;
    total.d2 += w * part.d2;
    total.d3 += w * part.d3;
    total.t1 += w * part.t1;
    total.t2 += w * part.t2;
    total.dt += w * part.dt;
}

// Forms the delta side once, multiplies each group's tau sum by its delta factors and adds the
// departure functions with their weights. The tau derivatives pair the B and C sums with f0 and
// the cross derivative pairs B with f1, which is why order 4 needs conditions set with `full`.
template <int Order>
MixtureResidual ResidualOfOrder(const MixtureEquation& state, double density) {
    const MixtureTemperatureCache& cache = state.temperature;
    const double delta = MixtureDelta(state, density);
    DeltaSide side;
    FormDeltaSide(state, delta, side);
    MixtureResidual out{};
    for (int g = 0; g < state.groupCount; ++g) {
        const GroupFactors f = FactorsOf<Order>(state, g, side);
        const double a = cache.mixtureA[g];
        out.a += a * f.f0;
        out.d1 += a * f.f1;
        out.d2 += a * f.f2;
        if constexpr (Order >= 3) out.d3 += a * f.f3;
        if constexpr (Order >= 4) {
            out.t1 += cache.mixtureB[g] * f.f0;
            out.t2 += cache.mixtureC[g] * f.f0;
            out.dt += cache.mixtureB[g] * f.f1;
        }
    }
    const double* x = state.composition;
    for (int p = 0; p < state.departureCount; ++p) {
        const ActiveDeparture& departure = state.departures[p];
        const double w = x[departure.first] * x[departure.second] * departure.weight;
        // More than a shortcut: after a refresh without `full`, the factors of a pair with weight
        // 0 were not formed for this temperature.
        if (w == 0.0) continue;
        AddScaled(out, w,
                  DepartureAt<Order, false>(departure, cache.departureA[p], cache.departureB[p], cache.departureC[p],
                                            delta,
                                     side));
    }
    return out;
}

}  // namespace

// Orders below 2 do the same work as 2. Fields above the chosen order come back 0, so a zero d3 or
// t1 may just mean that it was not asked for.
MixtureResidual MixtureResidualAt(const MixtureEquation& state, double density, int order) {
    if (order <= 2) return ResidualOfOrder<2>(state, density);
    if (order == 3) return ResidualOfOrder<3>(state, density);
    return ResidualOfOrder<4>(state, density);
}

// Fills a, d1, d2 and t1, leaves d3, t2 and dt at 0, and writes kMixtureComponents derivatives of
// alpha_r to the mole fractions. These are taken at constant tau and delta with the fractions
// independent: their sum is not held at 1, and the effect of composition on the reducing functions
// is not included. Conditions with full tau factors are required.
void MixtureResidualWithGradient(const MixtureEquation& state, double density, MixtureResidual& residual,
                                 double* gradient) {
    const MixtureTemperatureCache& cache = state.temperature;
    const double delta = MixtureDelta(state, density);
    DeltaSide side;
    FormDeltaSide(state, delta, side);
    MixtureResidual out{};
    double f0[kMixtureGroupCapacity];
    for (int g = 0; g < state.groupCount; ++g) {
        const GroupFactors f = FactorsOf<2>(state, g, side);
        f0[g] = f.f0;
        const double a = cache.mixtureA[g];
        out.a += a * f.f0;
        out.d1 += a * f.f1;
        out.d2 += a * f.f2;
        out.t1 += cache.mixtureB[g] * f.f0;
    }
    for (int i = 0; i < kMixtureComponents; ++i) {
        double value = 0.0;
        for (int run = 0; run < state.componentGroupCount[i]; ++run) {
            // gradient[i] starts as component i's own residual at the mixture's tau and delta,
            // because sum_i x_i alpha_i is linear in the fractions. componentA is indexed by run,
            // f0 by group.
            value += cache.componentA[i][run] * f0[state.componentGroups[i][run]];
        }
        gradient[i] = value;
    }
    const double* x = state.composition;
    for (int p = 0; p < state.departureCount; ++p) {
        const ActiveDeparture& departure = state.departures[p];
        // `part` receives the complete departure function for the gradient, `folded` just the
        // terms not yet in the group sums for the residual. Order 4 is used because t1 is needed.
        MixtureResidual part;
        const MixtureResidual folded = DepartureAt<4, false>(departure, cache.departureA[p], cache.departureB[p],
                                                             cache.departureC[p], delta, side, &part);
        const int i = departure.first;
        const int j = departure.second;
        const double weight = departure.weight;
        const double w = x[i] * x[j] * weight;
        out.a += w * folded.a;
        out.d1 += w * folded.d1;
        out.d2 += w * folded.d2;
        out.t1 += w * folded.t1;
        // x_i x_j F alpha_ij is differentiated to either fraction. With x_i = 0.25, x_j = 0.75, F
        // = 2 and alpha_ij = -0.1, gradient[i] gains 0.75 * 2 * -0.1 = -0.15 and gradient[j] gains
        // -0.05.
        gradient[i] += x[j] * weight * part.a;
        gradient[j] += x[i] * weight * part.a;
    }
    residual = out;
}

// Goes beyond MixtureResidualWithGradient by t2, dt and, if asked, d3, and by the composition
// derivatives of d1 and t1 and the second ones of alpha_r. These too hold tau and delta constant,
// and the full tau factors are required.
void MixtureResidualWithComposition(const MixtureEquation& state, double density, MixtureResidual& residual,
                                    MixtureCompositionDerivatives& composition, bool thirdDelta) {
    const MixtureTemperatureCache& cache = state.temperature;
    const double delta = MixtureDelta(state, density);
    DeltaSide side;
    FormDeltaSide(state, delta, side);
    MixtureResidual out{};
    double f0[kMixtureGroupCapacity];
    double f1[kMixtureGroupCapacity];
    // The order arrives as the type of an integral_constant, which makes it a compile-time value
    // inside the lambda. f0 and f1 are kept for the component loop that follows.
    const auto groupSums = [&](auto order) {
        for (int g = 0; g < state.groupCount; ++g) {
            const GroupFactors f = FactorsOf<decltype(order)::value>(state, g, side);
            f0[g] = f.f0;
            f1[g] = f.f1;
            const double a = cache.mixtureA[g];
            out.a += a * f.f0;
            out.d1 += a * f.f1;
            out.d2 += a * f.f2;
            if constexpr (decltype(order)::value >= 3) out.d3 += a * f.f3;
            out.t1 += cache.mixtureB[g] * f.f0;
            out.t2 += cache.mixtureC[g] * f.f0;
            out.dt += cache.mixtureB[g] * f.f1;
        }
    };
    if (thirdDelta) {
        groupSums(std::integral_constant<int, 3>{});
    } else {
        groupSums(std::integral_constant<int, 2>{});
    }
    for (int i = 0; i < kMixtureComponents; ++i) {
        double value = 0.0;
        double d1 = 0.0;
        double t1 = 0.0;
        for (int run = 0; run < state.componentGroupCount[i]; ++run) {
            const int g = state.componentGroups[i][run];
            value += cache.componentA[i][run] * f0[g];
            d1 += cache.componentA[i][run] * f1[g];
            t1 += cache.componentB[i][run] * f0[g];
        }
        composition.x[i] = value;
        composition.dx[i] = d1;
        composition.tx[i] = t1;
        // The component part is linear in x, so second derivatives come from departures alone. The
        // diagonal stays 0 because a pair has two different components.
        for (int j = 0; j < kMixtureComponents; ++j) composition.xx[i][j] = 0.0;
    }
    const double* x = state.composition;
    for (int p = 0; p < state.departureCount; ++p) {
        const ActiveDeparture& departure = state.departures[p];
        MixtureResidual part;
        const MixtureResidual folded = DepartureAt<4, false>(departure, cache.departureA[p], cache.departureB[p],
                                                             cache.departureC[p], delta, side, &part);
        const int i = departure.first;
        const int j = departure.second;
        const double weight = departure.weight;
        AddScaled(out, x[i] * x[j] * weight, folded);
        composition.x[i] += x[j] * weight * part.a;
        composition.x[j] += x[i] * weight * part.a;
        composition.dx[i] += x[j] * weight * part.d1;
        composition.dx[j] += x[i] * weight * part.d1;
        composition.tx[i] += x[j] * weight * part.t1;
        composition.tx[j] += x[i] * weight * part.t1;
        composition.xx[i][j] += weight * part.a;
        composition.xx[j][i] += weight * part.a;
    }
    // The departures are evaluated at order 4, so AddScaled has added their d3 without the groups'
    // share; that partial sum is cleared.
    if (!thirdDelta) out.d3 = 0.0;
    residual = out;
}

}  // namespace quanel
