// SPDX-License-Identifier: MIT
// The density of a mixture at (T, P, x) on one branch of its isotherm:
// the liquid/dense branch (continuous with the compressed liquid, from high
// density down to its spinodal, the first minimum of P) or the vapour branch
// (continuous with the dilute gas, from zero density up to its spinodal, the
// first maximum).  On an isotherm without spinodals both branches are the
// whole isotherm and give its one root.
// Units: T in K, P in kPa, rho in mol/L.
#pragma once

#include <cstdint>

#include "eos/mixture_helmholtz.h"

namespace quanel {

enum class MixtureBranch : std::int32_t { kLiquid = 0, kVapour = 1 };

inline constexpr std::int32_t kMixtureDensitySolved = 0;
// P lies below the liquid branch's spinodal pressure (liquid), above the
// vapour branch's (vapour): the branch has no root.
inline constexpr std::int32_t kMixtureNoRootOnBranch = 1;
// The iteration reached its bound (or the start found no point on the branch).
inline constexpr std::int32_t kMixtureDensityNotConverged = 2;

struct MixtureDensity {
    double density;         // mol/L; NaN unless solved
    std::int32_t status;    // kMixtureDensity...
    std::int32_t evaluations;  // pressure evaluations spent
};

// The root of P(T, rho, x) = P on the branch: Newton steps kept inside the
// bracket found so far (bisection where a step leaves it), from a liquid start
// of corresponding states at T / T_r(x) and the ideal gas P/(R T), at most 0.5 rho_r(x), for
// the vapour (a step up on the vapour branch at most 1.5 times the density).  Where an
// iterate lies beyond the branch (dP/drho <= 0), the branch's spinodal
// between it and the branch's nearest point is found by Newton steps on
// dP/drho; its pressure decides whether the branch has a root.  At most
// kMixtureDensityEvaluationLimit evaluations; P > 0 and T > 0 expected (the
// caller checks them), x as SetMixtureConditions takes it.
inline constexpr std::int32_t kMixtureDensityEvaluationLimit = 80;
MixtureDensity SolveMixtureDensity(MixtureEquation& state, double temperature, double pressure, const double* x,
                                   MixtureBranch branch);
// The same from `start`, a density on the branch at nearly the same (T, P, x)
// (the root of the previous step of an iteration that moves them a little),
// in place of the built start; a start that is not finite and positive, or
// where P does not rise (off the branch), falls back to the built start.
// The root is the same to rounding; fewer evaluations where the start is close.
MixtureDensity SolveMixtureDensity(MixtureEquation& state, double temperature, double pressure, const double* x,
                                   MixtureBranch branch, double start);

}  // namespace quanel
