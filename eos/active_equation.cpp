#include "eos/active_equation.h"

#include "eos/catalogue_index.h"

namespace quanel {

void ActivateEquation(ActiveEquation& state, const FluidEquation& equation, std::int32_t& status) {
    status = 0;
    state.equation = &equation;
    state.noNonAnalyticTerms = 1;

    state.reducingTemperature = equation.reducingTemperature;
    state.reducingDensity = equation.reducingDensity;
    state.gasConstant = equation.gasConstant;

    // Every special row is visited; exact comparisons with zero.
    for (std::int32_t k = 0; k < equation.specialTermCount; ++k) {
        const auto& c = equation.specialTerms[k].column;
        if (c[5] != 0.0 && c[6] != 0.0 && c[7] != 0.0) state.noNonAnalyticTerms = 0;
    }

    state.index = CatalogueExponentIndex(equation);
    if (state.index == nullptr) {
        BuildExponentIndex(state.builtIndex, equation);
        state.index = &state.builtIndex;
    }
    state.plan = CatalogueTermPlan(equation);
    if (state.plan == nullptr) {
        BuildTermPlan(state.builtPlan, equation, *state.index);
        state.plan = &state.builtPlan;
    }

    // Invalidate the evaluation cache: the evaluator only works at delta above
    // 1e-10, so a lastDelta of 0 never counts as the same point, and the first
    // evaluation rewrites the term values and the delta tables before it reads
    // them.  The tau table is rewritten only for a tau more than 1e-12 away
    // from lastTau = 0, so a first evaluation at a smaller tau reads it: its
    // rows in use start at 0.  Rows beyond the counts are never read.
    EvaluationCache& cache = state.cache;
    cache.lastDelta = 0.0;
    cache.lastTau = 0.0;
    cache.specialTauValid = false;
    for (int r = 0; r < state.index->tauExponentCount; ++r) cache.tauLogPower[r] = 0.0;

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
