// SPDX-License-Identifier: MIT
// The mixture states, bubble and dew points of the extended library: the
// input checked and the composition normalised here, the answers from the
// mixture solvers (solver/mixture_density.h, solver/mixture_saturation.h,
// solver/mixture_stability.h) in a thread's mixture workspace.
// Units: T in K, P in kPa, rho in mol/L.
#pragma once

#include <cstdint>

#include "interface/state_workspace.h"

namespace quanel {

// Why a mixture state has or has no density.  The values are the public
// status codes (checked in interface/public_answers.h).
enum class MixtureStatus : std::int32_t {
    kOk = 0,
    kInvalidInput = 1,   // x, the branch, T or P refused
    kNoLiquidRoot = 3,   // liquid branch: P below its spinodal pressure
    kNotConverged = 5,   // the density iteration reached its bound
    kNoSaturation = 6,   // bubble and dew points: none at this T (or P)
    kNoVapourRoot = 7,   // vapour branch: P above its spinodal pressure
    kTwoPhase = 8,       // stable branch: no single phase is stable
};

// Where (T, P, x) lies; the values are the public phase codes.
enum class MixtureStatePhase : std::int32_t {
    kNone = 0,
    kLiquid = 1,
    kSupercriticalDense = 3,
    kSupercriticalGasLike = 4,
    kVapour = 5,
    kTwoPhase = 7,
};

// The branches asked for (the public branch codes).
inline constexpr std::int32_t kMixtureBranchLiquid = 0;
inline constexpr std::int32_t kMixtureBranchVapour = 1;
inline constexpr std::int32_t kMixtureBranchStable = 2;

struct MixtureStateOutcome {
    double density;                       // mol/L
    double massDensity;                   // kg/m3
    double molarMass;                     // g/mol
    double compressibilityFactor;         // P / (rho R T)
    double densityTemperatureDerivative;  // (d rho/d T)_P,x
    double densityPressureDerivative;     // (d rho/d P)_T,x
    double isothermalCompressibility;     // 1/kPa
    double thermalExpansion;              // 1/K
    double bubblePressure;                // kPa
    double dewPressure;
    double lowerDewPressure;
    double upperBubblePressure;
    MixtureStatus status;
    MixtureStatePhase phase;
    bool stable;
    std::int32_t branch;
};

// The composition checked and normalised: 5 finite mole fractions >= 0
// summing to 1 within 1e-9, each divided by the sum; false (x untouched)
// otherwise, or for a null pointer.
bool NormalisedComposition(const double* moleFractions, double* x);

// The state of x (as given: NormalisedComposition inside) at (T, P) on the
// branch.
MixtureStateOutcome MixtureStateOf(MixtureWorkspace& workspace, double temperature, double pressure,
                                   const double* moleFractions, std::int32_t branch);

// The density alone, the bits of MixtureStateOf's (NaN where it has none).
double MixtureDensityOf(MixtureWorkspace& workspace, double temperature, double pressure,
                        const double* moleFractions, std::int32_t branch);

// A bubble (dew: `dew`) point at T (`atPressure` false) or at P (true):
// `value` the pressure (temperature), `incipient` the incipient phase's 5
// mole fractions (may be null); NaNs unless kOk.
MixtureStatus MixtureSaturationOf(MixtureWorkspace& workspace, bool dew, bool atPressure, double given,
                                  const double* moleFractions, double& value, double* incipient);

}  // namespace quanel
