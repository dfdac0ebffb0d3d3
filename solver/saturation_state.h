// SPDX-License-Identifier: MIT
// The saturation state of a record at a temperature, and the saturation
// temperature at a pressure: from the record's compiled curves
// (eos/compiled_curves.h), without iterating; a record without compiled
// curves is solved by FindSaturation (solver/saturation.h).
#pragma once

#include "eos/active_equation.h"
#include "eos/compiled_curves.h"
#include "fluids/fluid_equation.h"

namespace quanel {

// The equation's own critical point, where its saturation curve ends; NaN
// for a record without compiled curves (nullptr).
OwnCriticalPoint EquationCriticalPoint(const CompiledCurves* curves);

enum class SaturationOutcome {
    kFound,
    kBelowMinimumTemperature,   // T below the record's minimum temperature
    kAboveCriticalTemperature,  // T above the equation's own critical temperature
    kOutsidePressures,          // P outside the saturation curve's pressures
    kNotConverged,              // an iteration gave up (records without curves only)
};

struct SaturationAnswer {
    double pressure;       // kPa
    double liquidDensity;  // mol/L
    double vapourDensity;  // mol/L
    SaturationOutcome outcome;  // the values are NaN unless kFound
};

// A working state activated for the record, asked for only where a record
// has no compiled curves and its saturation state is solved.
using ActivatedState = ActiveEquation& (*)(const FluidEquation& equation);

// T [K], finite and above 0: the saturation state from the record's minimum
// temperature up to the equation's own critical temperature, where it is
// the critical point itself, from the record's compiled curves.
inline SaturationAnswer SaturationAt(const CompiledCurves& curves, double temperature) {
    const CurveSaturation s = SaturationFromCurves(curves, temperature);
    if (s.found) return {s.pressure, s.liquidDensity, s.vapourDensity, SaturationOutcome::kFound};
    const double none = s.pressure;  // NaN
    return {none, none, none,
            temperature < CurvesMinTemperature(curves) ? SaturationOutcome::kBelowMinimumTemperature
                                                       : SaturationOutcome::kAboveCriticalTemperature};
}

// The same for a record without compiled curves: solved below its stored
// critical temperature, in the state `solveIn` gives.
SaturationAnswer SolvedSaturationAt(const FluidEquation& equation, ActivatedState solveIn, double temperature);

struct SaturationTemperatureAnswer {
    double temperature;  // K; NaN unless found
    SaturationAnswer saturation;  // the saturation state at that temperature
};

// P [kPa], finite: the temperature at which the saturation pressure is P,
// from the saturation pressure at the minimum temperature up to the own
// critical pressure (else kOutsidePressures), with the saturation state
// there.  A record without compiled curves has none (kOutsidePressures).
SaturationTemperatureAnswer SaturationTemperatureAt(const CompiledCurves* curves, double pressure);

}  // namespace quanel
