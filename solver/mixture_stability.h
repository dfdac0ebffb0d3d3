// SPDX-License-Identifier: MIT
// Whether a phase of a mixture is stable, and where a state (T, P, z) lies
// against the mixture's two-phase region.
//
// The tangent-plane test of a phase z at (T, P) with density rho: with
// d_i = ln z_i + ln phi_i(z), the modified tangent-plane distance of trial
// mole numbers W (w = W / sum W)
//   tm(W) = 1 + sum_i W_i (ln W_i + ln phi_i(w) - d_i - 1)
// is minimised by successive substitution, ln W_i <- d_i - ln phi_i(w), with
// Newton's steps in alpha_i = 2 sqrt(W_i) once it has settled (while each
// lowers tm, its Hessian positive definite), from
// several trials: the same composition on the other branch of the isotherm,
// a vapour-like and a liquid-like trial from Raoult's K of the components'
// vapour pressures, and one near each pure component present.  Every
// stationary point has tm = 1 - sum W = tpd / (sum W); z is unstable where
// any trial reaches tm < -kUnstableDistance.
// Units: T in K, P in kPa, rho in mol/L.  Nothing allocates; every iteration
// is bounded.
#pragma once

#include <cstdint>

#include "solver/mixture_density.h"
#include "solver/mixture_saturation.h"

namespace quanel {

inline constexpr double kUnstableDistance = 1e-9;

struct MixtureStability {
    bool stable;
    double distance;  // the lowest tm reached (0 where no trial left z)
    double trial[kMixtureComponents];  // the trial phase that reached it
    double trialDensity;               // mol/L
    std::int32_t evaluations;          // fugacity evaluations spent
};

// The test of the phase z at (T, P) whose density (a root of P on `branch`)
// is `density`.  Uses both working states of `work`.
MixtureStability MixtureStabilityTest(MixturePhaseWork& work, double temperature, double pressure, const double* z,
                                      double density, MixtureBranch branch);

// The same test from one trial phase alone (mole fractions `trial`, on
// `trialBranch`): unstable where that trial reaches tm < -kUnstableDistance;
// stable here means only that this trial did not.
MixtureStability MixtureTrialStabilityTest(MixturePhaseWork& work, double temperature, double pressure,
                                           const double* z, double density, const double* trial,
                                           MixtureBranch trialBranch);

// The bubble and dew pressures of z at T: `bubble` the lowest bubble
// pressure, `upperBubble` the upper one where the bubble curve turns back,
// `dew` the dew pressure (the upper one in the retrograde band, where there
// is no bubble point at T and the dew curve passes T twice), `lowerDew` the
// lower dew pressure of that band; NaN where there is none.
struct MixtureSaturationPressures {
    double bubble;
    double upperBubble;
    double dew;
    double lowerDew;
};
MixtureSaturationPressures MixtureSaturationPressuresAt(MixturePhaseWork& work, double temperature, const double* z);

enum class MixturePhase : std::int32_t {
    kLiquid = 1,
    kVapour = 2,
    kTwoPhase = 3,
    kSupercriticalDense = 4,
    kSupercriticalGasLike = 5,
};

// Where (T, P, z) lies: liquid at P >= the bubble pressure (up to the upper
// bubble pressure, above which two phases), vapour at P <= the dew pressure,
// two phases between; in the retrograde band vapour at P <= the lower dew
// pressure, two phases up to the upper, above it supercritical by density;
// where the pressures do not decide (no bubble point at T and one dew point,
// above the dew pressure; neither point), the stable root decides: two
// phases where the tangent-plane test finds it unstable, else supercritical
// dense or gas-like by its density against the reducing density rho_r(z).
// One component: liquid at P >= Psat, vapour below; above its critical
// temperature supercritical by density.
struct MixturePhaseAnswer {
    MixturePhase phase;
    double stableDensity;  // mol/L, the root of lowest Gibbs energy; NaN in two phases
    MixtureBranch stableBranch;
};
MixturePhaseAnswer MixturePhaseOf(MixturePhaseWork& work, double temperature, double pressure, const double* z,
                                  const MixtureSaturationPressures& pressures);

// Whether a root at (T, P, z) (its density) is the stable phase, from the
// phase of the state: in two phases no root is; elsewhere the root of the
// phase found is, any other root is not.  What the tangent-plane test finds
// for that root (the tests hold them equal), without its cost where the
// bubble and dew pressures decide the phase.
bool MixtureRootIsStable(const MixturePhaseAnswer& phase, double density);

}  // namespace quanel
