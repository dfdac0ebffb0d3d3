// SPDX-License-Identifier: MIT
#include "solver/saturation_state.h"

#include <limits>

#include "solver/saturation.h"

namespace quanel {
namespace {

// Gives two lookups whose failures carry NaN values and an outcome. A temperature is
// range-checked, then solved by iteration in the state the callback supplies. A pressure is first
// turned into a temperature by the curves, and that temperature is looked up again for the
// densities.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

SaturationAnswer None(SaturationOutcome outcome) { return {kNone, kNone, kNone, outcome}; }

}  // namespace

SaturationAnswer SolvedSaturationAt(const FluidEquation& equation, ActivatedState solveIn, double temperature) {
    if (temperature < equation.minTemperature) return None(SaturationOutcome::kBelowMinimumTemperature);
    // Written as a negation so that a NaN temperature, which passes the test above, stops here,
    // before solveIn is called.
    if (!(temperature < equation.criticalTemperature)) return None(SaturationOutcome::kAboveCriticalTemperature);
    const SaturationState s = FindSaturation(solveIn(equation), temperature);
    if (!s.converged) return None(SaturationOutcome::kNotConverged);
    return {s.pressure, s.liquidDensity, s.vapourDensity, SaturationOutcome::kFound};
}

OwnCriticalPoint EquationCriticalPoint(const CompiledCurves* curves) {
    return curves != nullptr ? OwnCriticalPointOf(*curves) : OwnCriticalPoint{kNone, kNone, kNone};
}

SaturationTemperatureAnswer SaturationTemperatureAt(const CompiledCurves* curves, double pressure) {
    const SaturationTemperatureAnswer none{kNone, None(SaturationOutcome::kOutsidePressures)};
    if (curves == nullptr) return none;
    const CurveSaturationTemperature t = SaturationTemperatureFromCurves(*curves, pressure);
    if (!t.found) return none;
    SaturationAnswer s = SaturationAt(*curves, t.temperature);
    // A refusal by the second lookup also ends as kOutsidePressures, so a temperature is returned
    // only together with kFound.
    if (s.outcome != SaturationOutcome::kFound) return none;
    return {t.temperature, s};
}

}  // namespace quanel
