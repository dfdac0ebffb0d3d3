// SPDX-License-Identifier: MIT
// What a density of the liquid-root call is: its phase, whether the state
// lies in the record's range and, where there is no density, why; with the
// saturation and liquid-spinodal pressures at the temperature.  The
// pressures come from the record's compiled curves inside its temperature
// range (nothing iterates); below the minimum temperature the spinodal walk
// gives the spinodal pressure and there is no saturation state.
#pragma once

#include "eos/active_equation.h"
#include "fluids/fluid_equation.h"

namespace quanel {

enum class StatePhase {
    kNone,                  // no density, or the 0 of a pressure below 1e-16 kPa
    kLiquid,                // T < Tc, P at or above the saturation pressure (or none)
    kMetastableLiquid,      // T < Tc, P below the saturation pressure
    kSupercriticalDense,    // T >= Tc, the dense root
    kSupercriticalGasLike,  // T >= Tc, the gas-like root
    kVapour,                // T < Tc, the vapour (the one root between own and stored Tc below the own Dc)
    kMetastableVapour,      // T < Tc, the vapour branch above the saturation pressure
};

enum class StateReason {
    kDensity,        // a density
    kNoLiquidRoot,   // T < Tc, P below the liquid spinodal pressure
    kNoRoot,         // T >= Tc (or above the own critical temperature), P negative
    kNotConverged,   // an iteration gave up otherwise
};

// The saturation and liquid-spinodal pressures (kPa) at one temperature;
// NaN where there is none.
struct TemperaturePressures {
    double saturation;
    double spinodal;
};

// The pressures of the last temperature a thread classified, with its
// record, so that the states of an isotherm below the minimum temperature
// walk to the spinodal once.  They depend on the record and the temperature
// alone: reused, they are the bits a new evaluation gives.
struct TemperatureMemo {
    const FluidEquation* equation = nullptr;
    double temperature = 0.0;
    TemperaturePressures pressures{};
};

struct StateClass {
    double saturationPressure;  // kPa at T; NaN at or above Tc, below Tmin, and above the own Tc
    double spinodalPressure;    // kPa at T; NaN at or above Tc and where the branch has none
    StatePhase phase;
    StateReason reason;
    bool inRange;  // Tmin <= T <= Tmax and 0 < P <= Pmax
};

// The class of the liquid-root call's result at (T, P): `solved` whether it
// gave a density, `density` that density.  `state` is the working state the
// call activated for `equation` (T finite and above 0, P finite).
StateClass ClassifyState(const FluidEquation& equation, ActiveEquation& state, TemperatureMemo& memo,
                         double temperature, double pressure, bool solved, double density);

}  // namespace quanel
