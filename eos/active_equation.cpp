// SPDX-License-Identifier: MIT
#include "eos/active_equation.h"

#include "eos/compiled_curves.h"

namespace quanel {

void ActivateEquation(ActiveEquation& state, const FluidEquation& equation, std::int32_t& status,
                      const TermPlan* prebuiltPlan) {
    status = 0;
    if (state.equation != &equation) state.curves = CompiledCurvesOf(equation);
    state.equation = &equation;

    state.reducingTemperature = equation.reducingTemperature;
    state.reducingDensity = equation.reducingDensity;
    state.gasConstant = equation.gasConstant;

    state.plan = prebuiltPlan;
    if (state.plan == nullptr) {
        BuildTermPlan(state.builtPlan, equation);
        state.plan = &state.builtPlan;
    }
    state.noNonAnalyticTerms = state.plan->hasNonAnalyticTerms ? 0 : 1;

    // Invalidate the evaluation cache: the evaluator only works at delta above
    // 1e-10, so a lastDelta of 0 never counts as the same point, and the first
    // evaluation rewrites the term values and the delta tables before it reads
    // them.  The tau table is rewritten only for a tau more than 1e-12 away
    // from lastTau = 0, so a first evaluation at a smaller tau reads it: its
    // rows in use start at 0.  Rows beyond the counts are never read.
    EvaluationCache& cache = state.cache;
    cache.lastDelta = 0.0;
    cache.lastTau = 0.0;
    cache.special.tauValid = false;
    for (int r = 0; r < state.plan->index.tauExponentCount; ++r) cache.tauLogPower[r] = 0.0;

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
    if (!(critical.temperature > 0.0)) critical.temperature = 300.0;
    if (!(critical.pressure > 0.0)) critical.pressure = 1000.0;
    if (!(critical.density > 0.0)) critical.density = 10.0;
    return critical;
}

EquationLimits GetEquationLimits(const ActiveEquation& state) {
    return {state.minTemperature, state.maxTemperature, state.maxDensity, state.maxPressure};
}

}  // namespace quanel
