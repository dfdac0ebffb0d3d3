// SPDX-License-Identifier: MIT
// The residual Helmholtz energy of a mixture and its derivatives,
//   alpha_r(delta, tau, x) = sum_i x_i alpha_r,oi(delta, tau)
//                          + sum_{i<j} x_i x_j F_ij alpha_r,ij(delta, tau),
//   delta = rho v_r(x),  tau = T_r(x) / T   (eos/mixture_reducing.h),
// each component's alpha_r,oi its pure equation at the mixture's delta and
// tau, alpha_r,ij the pair's departure function.
//
// The components' terms are all n tau^t delta^d exp(-delta^c) with whole d
// and c: they are grouped by (d, c), the groups shared by every component.
// What depends on tau alone (each group's sum of n tau^t, t n tau^t and
// t (t - 1) n tau^t, per component and weighted by x) is formed once per
// (T, x); what depends on delta (delta^d from a power table, each distinct
// exp(-delta^c) once, each group's delta derivatives) once per evaluation;
// then one pass over the groups.  This arithmetic is its own, not the pure
// evaluator's term by term: the one-component limit agrees with the pure
// equation to rounding, not to the bit.
//
// The working state remembers its composition, its (T, x) and the parts that
// depend on them, compared by exact equality; nothing allocates or throws.
#pragma once

#include <cstdint>

#include "eos/mixture_model.h"
#include "eos/mixture_reducing.h"

namespace quanel {

// Distinct (d, c) of all components together; terms of a component; the
// largest d and c, tau exponent and departure terms of a pair.
inline constexpr int kMixtureGroupCapacity = 40;
inline constexpr int kMixtureTermCapacity = 40;
inline constexpr int kMixtureMaxDeltaPower = 12;
inline constexpr int kMixtureMaxWholeTau = 40;
inline constexpr int kMixtureDepartureCapacity = 4;
inline constexpr int kDepartureTermCapacity = 12;
inline constexpr int kDepartureQuarterLimit = 32;

struct MixtureTerm {
    double coefficient;      // n
    double exponent;         // t
    double exponentLessOne;  // t - 1
    std::int32_t group;  // its (d, c) group
    std::int32_t whole;  // t = whole + eighths / 8
    std::int32_t eighths;
};

struct MixtureGroup {
    std::int32_t delta;  // d
    std::int32_t power;  // c, 0 for no exponential
};

// A pair with a departure function: its components, F and the terms.
struct ActiveDeparture {
    std::int32_t first;
    std::int32_t second;
    double weight;  // F_ij
    std::int32_t termCount;
    DepartureTerm terms[kDepartureTermCapacity];
    bool wholeTau[kDepartureTermCapacity];  // 8 t whole and small: from the tau tables
    // The distinct (eta, epsilon) of the Gaussian factors exp(-eta (delta -
    // epsilon)^2), each term's place among them (-1: none); where every
    // linear factor exp(-beta (delta - gamma)) has the same gamma and 4 beta
    // whole (at most kDepartureQuarterLimit), each term's 4 beta (0: none),
    // else -1 (an exponential of its own).
    std::int32_t gaussianCount;
    double gaussianEta[kDepartureTermCapacity];
    double gaussianEpsilon[kDepartureTermCapacity];
    std::int32_t gaussian[kDepartureTermCapacity];
    bool sharedGamma;
    double gamma;
    std::int32_t quarterMax;
    std::int32_t quarters[kDepartureTermCapacity];
    // A term without exponential: its group (d, 0), whose tau sums carry it
    // (x_i x_j F n tau^t); -1 for the others.
    std::int32_t polynomialGroup[kDepartureTermCapacity];
};

// alpha_r and its scaled derivatives at (delta, tau, x):
//   a = alpha_r, d1 = delta a_delta, d2 = delta^2 a_deltadelta,
//   d3 = delta^3 a_deltadeltadelta, t1 = tau a_tau, t2 = tau^2 a_tautau,
//   dt = delta tau a_deltatau.
struct MixtureResidual {
    double a, d1, d2, d3, t1, t2, dt;
};

// The derivatives in the mole fractions at constant delta and tau, each x_i
// taken as independent:
//   x[i]  = d alpha_r/dx_i,  dx[i] = delta d2 alpha_r/ddelta dx_i,
//   tx[i] = tau d2 alpha_r/dtau dx_i,  xx[i][j] = d2 alpha_r/dx_i dx_j.
struct MixtureCompositionDerivatives {
    double x[kMixtureComponents];
    double dx[kMixtureComponents];
    double tx[kMixtureComponents];
    double xx[kMixtureComponents][kMixtureComponents];
};

// What depends on (T, x): tau and each group's tau-only sums, per component
// and weighted by x.
struct MixtureTemperatureCache {
    double temperature;
    double tau;
    bool full;  // everything below; else mixtureA and the departures' A alone
    // Per component, by its place in componentGroups (its groups alone).
    double componentA[kMixtureComponents][kMixtureGroupCapacity];  // sum n tau^t
    double componentB[kMixtureComponents][kMixtureGroupCapacity];  // sum t n tau^t
    double mixtureA[kMixtureGroupCapacity];  // sum_i x_i componentA[i]
    double mixtureB[kMixtureGroupCapacity];
    double mixtureC[kMixtureGroupCapacity];  // sum_i x_i sum t (t - 1) n tau^t
    // Per departure and term: n tau^t, t n tau^t, t (t - 1) n tau^t.
    double departureA[kMixtureDepartureCapacity][kDepartureTermCapacity];
    double departureB[kMixtureDepartureCapacity][kDepartureTermCapacity];
    double departureC[kMixtureDepartureCapacity][kDepartureTermCapacity];
};

struct MixtureEquation {
    double gasConstant;  // J/(mol K), the components' common R
    ReducingConstants reducing;
    std::int32_t groupCount;
    MixtureGroup groups[kMixtureGroupCapacity];
    std::int32_t highestWholeTau;    // the tables' extent: whole part of t,
    std::int32_t highestDeltaPower;  // the largest d and c
    // The distinct c of the groups (c = 0 first), each group's place among
    // them and its d as a double.
    std::int32_t decayCount;
    std::int32_t decayPowers[kMixtureMaxDeltaPower + 1];
    std::int32_t groupDecay[kMixtureGroupCapacity];
    double groupDelta[kMixtureGroupCapacity];
    std::int32_t termCount[kMixtureComponents];
    // Each component's terms by group (the groups by index, the terms of one
    // group in their equation's order: the per-group sums keep their bits);
    // its groups in that order, and where each group's run of terms ends.
    MixtureTerm terms[kMixtureComponents][kMixtureTermCapacity];
    std::int32_t componentGroupCount[kMixtureComponents];
    std::int32_t componentGroups[kMixtureComponents][kMixtureGroupCapacity];
    std::int32_t componentGroupEnd[kMixtureComponents][kMixtureGroupCapacity];
    std::int32_t departureCount;
    ActiveDeparture departures[kMixtureDepartureCapacity];

    // The composition the caches hold (compared by exact equality) and what
    // depends on it alone.
    bool haveComposition;
    bool haveReducingFirst;        // the reducing functions' first derivatives
    bool haveReducingDerivatives;  // their first and second derivatives
    double composition[kMixtureComponents];
    ReducingFunctions reducingFunctions;
    bool haveTemperature;
    MixtureTemperatureCache temperature;
};

// Activation statuses.
inline constexpr std::int32_t kMixtureActivated = 0;
inline constexpr std::int32_t kMixtureUnsupportedModel = 1;

// Builds the working state of a model; status kMixtureUnsupportedModel (and
// a state that must not be used) where a component holds a term outside the
// GERG-2004 form, its gas constant differs from the others', a pair is
// repeated, joins a component with itself or names a departure function
// that is not there, or a table does not fit.
void ActivateMixture(MixtureEquation& state, const MixtureModel& model, std::int32_t& status);

// Makes the caches hold the composition x (kMixtureComponents mole fractions,
// summing to 1; not checked) and the temperature T (K): the reducing
// functions, tau and the tau-only factors; with `full` also the reducing
// functions' first and second derivatives and the tau-only factors of every
// component (also those with x_i = 0) and of the tau derivatives, else only
// the x-weighted sums the delta derivatives need.  Nothing is recomputed where x and T equal the held
// ones exactly (and what is held is at least what is asked for).
void SetMixtureConditions(MixtureEquation& state, double temperature, const double* x, bool full);

// As SetMixtureConditions with `full`, but of the reducing functions'
// derivatives the first alone: what the fugacity coefficients need without
// their derivatives (MixtureLnPhiAt).  A later call with `full` at the same
// x and T adds the second derivatives and keeps the rest.
void SetMixtureConditionsForLnPhi(MixtureEquation& state, double temperature, const double* x);

// alpha_r and its delta and tau derivatives at (T, rho) for the held
// composition (SetMixtureConditions first); `order` 2 fills a, d1, d2 only
// (t1, t2, dt, d3 are left zero), 3 also d3, 4 everything (which needs the
// conditions set with `full`).
MixtureResidual MixtureResidualAt(const MixtureEquation& state, double density, int order);

// Everything at once for the held composition (SetMixtureConditions with
// `full`): the residual (order 4) and the composition derivatives; with
// `thirdDelta` false d3 is not formed (left zero: the fugacity coefficients
// do not need it), the rest with the same bits.
void MixtureResidualWithComposition(const MixtureEquation& state, double density, MixtureResidual& residual,
                                    MixtureCompositionDerivatives& composition, bool thirdDelta = true);

// What ln phi alone needs, for the held composition (SetMixtureConditions
// with `full`, or SetMixtureConditionsForLnPhi): of the residual a, d1, d2
// and t1 (the rest zero), and gradient[i] = d alpha_r/dx_i; each with the
// bits of MixtureResidualWithComposition.
void MixtureResidualWithGradient(const MixtureEquation& state, double density, MixtureResidual& residual,
                                 double* gradient);

// delta of a density for the held composition.
inline double MixtureDelta(const MixtureEquation& state, double density) {
    return density * state.reducingFunctions.volume;
}

}  // namespace quanel
