// SPDX-License-Identifier: MIT
#include "eos/active_equation.h"

namespace quanel {

// Loads one record into the working state that the getters below read. Limits come from the copies
// made here, critical constants through the stored pointer, so activation must come first and the
// record must outlive the state's use.
void ActivateEquation(ActiveEquation& state, const FluidEquation& equation, std::int32_t& status,
                      const TermPlan* plan, const CompiledCurves* curves) {
    status = 0;
    state.curves = curves;
    state.equation = &equation;

    state.reducingTemperature = equation.reducingTemperature;
    state.reducingDensity = equation.reducingDensity;
    state.gasConstant = equation.gasConstant;

    state.plan = plan;
    state.noNonAnalyticTerms = plan->hasNonAnalyticTerms ? 0 : 1;
    // Cache marks identify a point by tau and delta, not by record, so without this the previous
    // record's results could pass as current at the same point.
    InvalidateEvaluationCache(state.cache, *plan);

    state.minTemperature = equation.minTemperature;
    state.maxTemperature = equation.maxTemperature;
    state.maxPressure = equation.maxPressure;
    state.maxDensity = equation.maxDensity;
}

CriticalParameters GetCriticalParameters(const ActiveEquation& state) {
    const FluidEquation& equation = *state.equation;
    return {equation.criticalTemperature, equation.criticalPressure, equation.criticalDensity};
}

CriticalParameters GetCriticalParametersOrDefaults(const ActiveEquation& state) {
    CriticalParameters critical = GetCriticalParameters(state);
    // The negated test also catches NaN, which `<= 0.0` would let through.
    if (!(critical.temperature > 0.0)) critical.temperature = 300.0;
    if (!(critical.pressure > 0.0)) critical.pressure = 1000.0;
    if (!(critical.density > 0.0)) critical.density = 10.0;
    return critical;
}

EquationLimits GetEquationLimits(const ActiveEquation& state) {
    // Positional initialisation: density precedes pressure here, unlike in ActiveEquation.
    return {state.minTemperature, state.maxTemperature, state.maxDensity, state.maxPressure};
}

}  // namespace quanel
