// SPDX-License-Identifier: MIT
// What a result of the liquid-root call is: its phase, whether the state
// lies in the record's range and, where there is no density, why; with the
// saturation and liquid-spinodal pressures at the temperature.  The
// pressures come from the record's compiled curves inside its temperature
// range (nothing iterates); below the minimum temperature the spinodal walk
// gives the spinodal pressure and there is no saturation state.
#pragma once

#include "eos/active_equation.h"
#include "fluids/fluid_equation.h"
#include "solver/state_outcome.h"

namespace quanel {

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

// The state at (T, P) whose liquid-root call gave `call` (T finite and above
// 0, P finite; `state` is the working state the call activated for
// `equation`): the call's density, and the status where it gave one.  Where
// it gave none, the status says why from the pressures at T, whatever the
// solve's verdict: below Tc kNoLiquidRoot under the liquid spinodal pressure,
// at or above Tc kNoRoot for a negative pressure, else kNotConverged.
StateOutcome ClassifyState(const FluidEquation& equation, ActiveEquation& state, TemperatureMemo& memo,
                           double temperature, double pressure, const DensityResult& call);

// Whether (T, P) lies in the record's stated range: Tmin <= T <= Tmax and
// 0 < P <= Pmax (a liquid under tension is an extrapolation), whatever the
// phase.
bool InRecordRange(const FluidEquation& equation, double temperature, double pressure);

}  // namespace quanel
