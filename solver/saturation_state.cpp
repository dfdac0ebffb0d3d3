// SPDX-License-Identifier: MIT
#include "solver/saturation_state.h"

#include <limits>

#include "solver/saturation.h"

namespace quanel {
namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

SaturationAnswer None(SaturationOutcome outcome) { return {kNone, kNone, kNone, outcome}; }

SaturationAnswer FromCurves(const CompiledCurves& curves, double temperature) {
    if (temperature < CurvesMinTemperature(curves)) return None(SaturationOutcome::kBelowMinimumTemperature);
    const CurveSaturation s = SaturationFromCurves(curves, temperature);
    if (!s.found) return None(SaturationOutcome::kAboveCriticalTemperature);
    return {s.pressure, s.liquidDensity, s.vapourDensity, SaturationOutcome::kFound};
}

// A record without compiled curves: solved below its stored critical
// temperature.
SaturationAnswer Solved(const FluidEquation& equation, ActivatedState solveIn, double temperature) {
    if (temperature < equation.minTemperature) return None(SaturationOutcome::kBelowMinimumTemperature);
    if (!(temperature < equation.criticalTemperature)) return None(SaturationOutcome::kAboveCriticalTemperature);
    const SaturationState s = FindSaturation(solveIn(equation), temperature);
    if (!s.converged) return None(SaturationOutcome::kNotConverged);
    return {s.pressure, s.liquidDensity, s.vapourDensity, SaturationOutcome::kFound};
}

}  // namespace

OwnCriticalPoint EquationCriticalPoint(const CompiledCurves* curves) {
    return curves != nullptr ? OwnCriticalPointOf(*curves) : OwnCriticalPoint{kNone, kNone, kNone};
}

SaturationAnswer SaturationAt(const FluidEquation& equation, const CompiledCurves* curves, ActivatedState solveIn,
                              double temperature) {
    return curves != nullptr ? FromCurves(*curves, temperature) : Solved(equation, solveIn, temperature);
}

SaturationTemperatureAnswer SaturationTemperatureAt(const CompiledCurves* curves, double pressure) {
    const SaturationTemperatureAnswer none{kNone, None(SaturationOutcome::kOutsidePressures)};
    if (curves == nullptr) return none;
    const CurveSaturationTemperature t = SaturationTemperatureFromCurves(*curves, pressure);
    if (!t.found) return none;
    SaturationAnswer s = FromCurves(*curves, t.temperature);
    if (s.outcome != SaturationOutcome::kFound) return none;
    return {t.temperature, s};
}

}  // namespace quanel
