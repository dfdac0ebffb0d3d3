// SPDX-License-Identifier: MIT
// The working state of one equation of state and the routines that activate it.
//
// Everything here is rebuilt from the selected record on every activation:
// copied constants and limits, the non-analytic flag, where the record's term
// plan and compiled curves are (both live with whoever built them: the
// catalogue's are constants) and the evaluation cache.  The record and its
// companions are handed in; which record is selected is kept apart by the
// caller, since it is the one value that outlives a call.
#pragma once

#include <cstdint>

#include "eos/residual_helmholtz.h"
#include "eos/term_plan.h"
#include "fluids/fluid_equation.h"

namespace quanel {

struct CompiledCurves;

struct ActiveEquation {
    const FluidEquation* equation;
    // The record's compiled curves (eos/compiled_curves.h), or nullptr for a
    // record without them; handed to the activation.
    const CompiledCurves* curves;
    double reducingTemperature;  // K
    double reducingDensity;      // mol/L
    double gasConstant;          // J/(mol K)
    double minTemperature;       // K
    double maxTemperature;       // K
    double maxPressure;          // kPa
    double maxDensity;           // mol/L
    // 1 when no special row is non-analytic; only then is the distance-function
    // factor left out of every special term.
    std::int32_t noNonAnalyticTerms;
    // The term plan of the active record, handed to the activation.
    const TermPlan* plan;
    EvaluationCache cache;
};

// The evaluator's view of the working state: the record, its plan and the
// state's cache.
inline Evaluator EvaluatorOf(ActiveEquation& state) {
    return {state.equation, state.plan, state.noNonAnalyticTerms, state.cache};
}

// The evaluator's results on the working state (eos/residual_helmholtz.h).
inline double ResidualHelmholtz(ActiveEquation& state, int tauOrder, int deltaOrder, double tau, double delta) {
    return ResidualHelmholtz(EvaluatorOf(state), tauOrder, deltaOrder, tau, delta);
}
inline DeltaSums ResidualDeltaSums(ActiveEquation& state, double tau, double delta, int highestOrder) {
    return ResidualDeltaSums(EvaluatorOf(state), tau, delta, highestOrder);
}
inline DeltaSumRounding ResidualDeltaSumRounding(ActiveEquation& state, double tau, double delta) {
    return ResidualDeltaSumRounding(EvaluatorOf(state), tau, delta);
}
inline PropertySums ResidualPropertySums(ActiveEquation& state, double tau, double delta) {
    return ResidualPropertySums(EvaluatorOf(state), tau, delta);
}

// Makes the record the active equation of the working state and sets status
// to 0.  plan must be the record's own term plan (built by BuildTermPlan: at
// compile time for the catalogue, reached through the record's catalogue
// entry) and outlive the state's use; never null.  curves are the record's
// compiled curves, or nullptr for a record without them.  Cannot fail; the
// record is trusted to keep the catalogue's invariants.
void ActivateEquation(ActiveEquation& state, const FluidEquation& equation, std::int32_t& status,
                      const TermPlan* plan, const CompiledCurves* curves);

struct CriticalParameters {
    double temperature;  // K
    double pressure;     // kPa
    double density;      // mol/L
};

// The critical constants of the active record.
CriticalParameters GetCriticalParameters(const ActiveEquation& state);

// As GetCriticalParameters, with each value that is not above 0 (zero,
// negative or NaN) replaced by 300 K, 1000 kPa or 10 mol/L.
CriticalParameters GetCriticalParametersOrDefaults(const ActiveEquation& state);

struct EquationLimits {
    double minTemperature;  // K
    double maxTemperature;  // K
    double maxDensity;      // mol/L
    double maxPressure;     // kPa
};

EquationLimits GetEquationLimits(const ActiveEquation& state);

}  // namespace quanel
