// SPDX-License-Identifier: MIT
// The outcome of a state: why there is or is no density, the phase, whether
// the state lies in the record's range, and the saturation and liquid-spinodal
// pressures at its temperature.  One vocabulary for the solver, the call and
// the classification; the extended library maps it 1:1 onto its public
// structs (the status values are the QUANEL_STATUS_ codes, the phases the
// QUANEL_PHASE_ codes).
#pragma once

#include <cstdint>

namespace quanel {

// Below 1e-16 kPa in magnitude the liquid-root call's density is 0: the
// zero-pressure line of the solver, the root check and the classification.
inline constexpr double kZeroPressure = 1e-16;  // kPa

enum class StateStatus : std::int32_t {
    kOk = 0,            // a density (or a saturation state, an equation)
    kInvalidInput = 1,  // T not finite and above 0 K, or P not finite; for the solver also a
                        // request that needs a start density and has none
    kUnknownFluid = 2,  // no record: fluid code's low byte above 5 and none selected before
    kNoLiquidRoot = 3,  // the solve: the liquid side found no root and neither did the liquid branch;
                        // the state: T < Tc, P below the liquid spinodal pressure
    kNoRoot = 4,        // the solve: its density is no root of the equation (solver/root_check.h);
                        // the state: T >= Tc, P negative
    kNotConverged = 5,  // an iteration gave up (the solve: the vapour side used up its iterations)
    kNoSaturation = 6,  // saturation: T above the own Tc or below the minimum temperature
    kNoVapourRoot = 7,  // the vapour branch, below the own Tc: P above the vapour spinodal pressure
};

enum class StatePhase : std::int32_t {
    kNone = 0,                  // no density, or the 0 of a pressure below kZeroPressure
    kLiquid = 1,                // T < Tc, P at or above the saturation pressure (or none)
    kMetastableLiquid = 2,      // T < Tc, P below the saturation pressure
    kSupercriticalDense = 3,    // T >= Tc, the dense root
    kSupercriticalGasLike = 4,  // T >= Tc, the gas-like root
    kVapour = 5,                // T < Tc, the vapour branch at or below the saturation pressure (or
                                // none: the one root below the own Dc between the own and the stored Tc)
    kMetastableVapour = 6,      // T < Tc, the vapour branch above the saturation pressure
};

// What the liquid-root call gives: a density and the solve's verdict.
struct DensityResult {
    double density;  // mol/L; a quiet NaN unless status is kOk
    StateStatus status;
};

// A state as the extended library answers it: the call's density with the
// classification's status, phase, range flag and pressures.
struct StateOutcome {
    double density;             // mol/L; NaN unless status is kOk
    double saturationPressure;  // kPa at T; NaN at or above Tc, below Tmin, and above the own Tc
    double spinodalPressure;    // kPa at T of the branch whose root it is (the liquid spinodal, or on the
                                // vapour branch the vapour spinodal); NaN at or above Tc and where none
    StateStatus status;
    StatePhase phase;
    bool inRange;  // Tmin <= T <= Tmax and 0 < P <= Pmax
};

}  // namespace quanel
