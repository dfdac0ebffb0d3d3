// SPDX-License-Identifier: MIT
// Density of the active equation at a given temperature and pressure, by a
// bounded Newton-type iteration in x = ln(molar volume) on the pressure
// equation, started from a saturated-liquid (Rackett) or ideal-gas estimate.
#pragma once

#include <cstdint>

#include "eos/active_equation.h"
#include "eos/pressure.h"
#include "solver/solver_work.h"
#include "solver/state_outcome.h"

namespace quanel {

// Request codes for `phase`.
inline constexpr std::int32_t kForceLiquid = -1;  // liquid side, whatever T and P
inline constexpr std::int32_t kForceVapour = -2;  // vapour side, whatever T and P
inline constexpr std::int32_t kLiquidRoot = 1;    // region rules; liquid side below Tc and Pc
// 2 or any other positive value: region rules; vapour side below Tc and Pc.
// 0 or another negative value: region rules; below Tc and Pc the start density
// decides (liquid side at or above Dc), and is then required.

// What a solved density is: a root of the pressure equation, P(T, rho) =
// pressure.  Below Tc on the liquid side it lies on the liquid branch, the
// segment of the isotherm continuous with the dense liquid, from the liquid
// spinodal (solver/liquid_spinodal.h) up, on its stable side: dP/drho > 0
// there, never a root just past the spinodal.  At the spinodal pressure, to
// the compiled curves' accuracy (1e-12 of the larger of its size and Pc) and
// within the root check's tolerance, the spinodal density stands for the
// root, above or below that pressure.  The iteration can converge on a short
// rising segment just behind the spinodal where one lies at the same
// pressure (the carbon dioxide reference equation near 0.999 Tc, up to 1e-6
// below the spinodal pressure).  The one exception is the 0 of
// |P| < kZeroPressure.  kNoLiquidRoot below Tc means the branch has no root
// at that pressure (or the input is invalid).
//
// The verdicts left in `errorCode` (solver/state_outcome.h):
//   kOk            a density;
//   kInvalidInput  below Tc and Pc with a phase code that needs a start
//                  density and none given; `density` is not written;
//   kNoLiquidRoot  the liquid side used up its 40 iterations below Tc, or its
//                  iterate ran away to a density above 1e8 mol/L, and below
//                  Tc the liquid branch has no root at the pressure either;
//                  `density` holds the last iterate;
//   kNotConverged  the vapour side used up its 40 iterations; `density`
//                  holds the last iterate.

// Above the critical temperature, a state below the line
// ((T/Tc - 1) 7 + 1) 0.99 Pc is gas-like: the solver takes the vapour side.
bool IsGasLikeSupercritical(const CriticalParameters& critical, double temperature, double pressure);

// The last iterate a converged liquid-side or vapour-side iteration
// evaluated, from whose step the result came: the result is `density` itself
// on the vapour side and one corrected Newton step from it on the liquid
// side.  Not held for any other result (the liquid branch, the ideal gas,
// the zero-pressure 0) or when the solve ends without one.
struct LastIterate {
    double density;          // mol/L
    PressureDerivatives at;  // the pressure and its density derivatives there
    bool held;
};

// temperature [K], pressure [kPa]; density [mol/L] is the start density on
// entry when hasStartDensity is 1 and the result on exit.
//
// Below 1e-8 kPa: a phase other than 1 gives the ideal-gas density P / (R T)
// (density unchanged when T <= 0); phase 1 gives 0 when |P| < kZeroPressure and
// solves any other pressure.  Otherwise the side is chosen by the region
// rules: above Tc, a pressure below the line ((T/Tc - 1) 7 + 1) 0.99 Pc is
// gas-like (vapour side), anything on or above it, or at or above Pc, is
// liquid-like.  At or above Tc the liquid side hands over to the vapour side
// when its iterate passes a density of e^5 mol/L or after 40 iterations.
// A liquid-side convergence is accepted only where the plain Newton step
// |(P - Pcalc) / (P1 rho)| is at most twice the corrected step, or the
// pressure is met to 1e-12 max(|P|, rho R T): near the spinodal the corrected
// step vanishes whatever the pressure error.  Below Tc, when the liquid side
// ends without a root, the liquid branch decides: its root above the liquid
// spinodal where the branch reaches the pressure (solver/liquid_branch.h).
// Below Tc a converged root whose dP/drho, by the last iterate's slope and
// curvature, is within 1e-6 R T of 0 has dP/drho evaluated; where it is
// below 1e-9 R T (the root may lie past the spinodal) the branch's root on
// the stable side of the spinodal between the last iterate and the root
// replaces it.  At most 9 start-value evaluations, 40 + 40 iterations and
// then 60 evaluations on the liquid branch (that check's included).  `work`, when given, receives the counts;
// `last`, when given, the last iterate.
void SolveLiquidDensity(ActiveEquation& state, double temperature, double pressure, std::int32_t phase,
                        std::int32_t hasStartDensity, double& density, StateStatus& errorCode,
                        SolverWork* work = nullptr, LastIterate* last = nullptr);

}  // namespace quanel
