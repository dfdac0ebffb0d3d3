// SPDX-License-Identifier: MIT
// The two-phase flash of a mixture at (T, P, z): whether the stream splits,
// and into what.
//
// First the tangent-plane test of z's stable root (the root of lowest Gibbs
// energy), from the same composition on the other branch and Wilson-type
// vapour-like and liquid-like trials (K_i = Psat_i(T) / P from the
// components' compiled curves), each by successive substitution on ln W with
// Newton's steps once settled; where that finds z stable but the curvature of
// the Gibbs energy at z is small (near a critical point: a stationary point
// of tm close to z, which substitution from the usual starts misses or
// collapses into the trivial one), the Newton stage: trials displaced from z
// along the direction of least curvature, minimised by Newton's method on tm
// with its full Hessian and a line search (MixtureNewtonStabilityTest).
//
// Where z is unstable, the split from the unstable trial's K (W_i / z_i for a
// lighter trial, z_i / W_i for a denser), Rachford-Rice for the vapour
// fraction, successive substitution on K with the phases' fugacity
// coefficients, then Newton's method on the vapour's mole numbers v_i (the
// liquid's l_i = z_i - v_i) with the analytic Hessian of the Gibbs energy,
//   g_i = ln f_i(vapour) - ln f_i(liquid),
//   H_ij = (delta_ij / y_i - 1 + n d ln phi_i/dn_j (vapour)) / V
//        + (delta_ij / x_i - 1 + n d ln phi_i/dn_j (liquid)) / L,
// until the fugacities agree to rounding.  Where that start collapses to
// the trivial solution or fails: the trial and its mirror through z (first
// near a critical point, where substitution from the trial's K crawls),
// Wilson's K, the incipient phases of the bubble and dew points at T, then
// the split followed in pressure from each of those points (and in the
// retrograde band from the other dew point), where every start at P lies
// where the Gibbs energy's Hessian is indefinite.  Where the stability test
// finds z stable with its lowest tm between -kUnstableDistance and zero
// (just inside a bubble or dew pressure next to a critical point), the
// bubble and dew pressures at T decide, and the split from the curves where
// they place the state in two phases.
// The liquid is the denser phase by mass; a dense
// hydrogen-rich phase above the upper bubble pressure is a vapour here like
// any other lighter phase.
//
// Units: T in K, P in kPa, densities in mol/L.  Nothing allocates; every
// iteration is bounded.
#pragma once

#include <cstdint>

#include "solver/mixture_density.h"
#include "solver/mixture_saturation.h"
#include "solver/mixture_stability.h"

namespace quanel {

inline constexpr std::int32_t kMixtureFlashSolved = 0;
// No density of z, or a split that the stability test asked for and no
// start reached.
inline constexpr std::int32_t kMixtureFlashNotConverged = 1;

struct MixtureFlashResult {
    double vapourFraction;  // molar; 0 (liquid or dense) or 1 (vapour) for one phase
    double liquid[kMixtureComponents];  // NaN where there is no liquid
    double vapour[kMixtureComponents];  // NaN where there is no vapour
    double liquidDensity;  // mol/L; NaN where no liquid
    double vapourDensity;  // mol/L; NaN where no vapour
    double residual;       // the largest |ln f_i(vapour) - ln f_i(liquid)| at the split (0 for one phase)
    std::int32_t status;   // kMixtureFlash...
    std::int32_t phaseCount;  // 1 or 2
    std::int32_t evaluations;  // fugacity evaluations spent
};

// The flash of z (kMixtureComponents mole fractions summing to 1; the caller
// checks and normalises) at T > 0 and P > 0.  Uses both working states of
// `work`.  One phase: the vapour fraction 1 where the stable root is the
// vapour branch's alone, or where the isotherm has one root below the
// reducing density rho_r(z), else 0.
MixtureFlashResult MixtureFlash(MixturePhaseWork& work, double temperature, double pressure, const double* z);

// The Newton stage of the tangent-plane test of z (density `density`, a root
// of P): the smallest eigenvalue of B_ij = delta_ij + sqrt(z_i z_j) n d ln
// phi_i/dn_j at z; where it lies below kNearCriticalCurvature, trials at
// 2 sqrt(W) = 2 sqrt(z) +- s u (u its eigenvector, s from
// kNewtonStageDisplacements) on each branch, minimised by Newton's method
// on tm in alpha = 2 sqrt(W) (full Hessian, shifted where not positive
// definite; halved steps where tm does not fall).  Unstable where a trial
// ends at a stationary point away from z with tm < -kUnstableDistance; a
// negative eigenvalue makes z unstable at once (inside its spinodal), the
// trial along u.  Stable where the curvature is not small (no trial run).
inline constexpr double kNearCriticalCurvature = 0.3;
MixtureStability MixtureNewtonStabilityTest(MixturePhaseWork& work, double temperature, double pressure,
                                            const double* z, double density);

}  // namespace quanel
