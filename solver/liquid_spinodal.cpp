// SPDX-License-Identifier: MIT
#include "solver/liquid_spinodal.h"

#include <cmath>
#include <limits>

#include "eos/compiled_curves.h"
#include "eos/pressure.h"
#include "solver/slope_zero.h"

namespace quanel {
namespace {

// Longest step of the walk down from the maximum density, in ln(rho).
constexpr double kLiquidWalkStep = 0.25;
// Its steps past a dip of dP/drho that stays above 0.
constexpr double kLiquidDipStep = 0.02;
constexpr int kLiquidWalkLimit = 60;
// The walk gives up below half the critical density: no liquid spinodal.
constexpr double kLowestSpinodal = 0.5;
// Within this much of the spinodal pressure (relative to the larger of its
// size and Pc) a root is a square root of the pressure's rounding: there the
// walk's own spinodal brackets it, as it always has, so that its bits stay.
constexpr double kAtTheSpinodal = 1e-8;

}  // namespace

LiquidSpinodal FindLiquidSpinodal(ActiveEquation& state, double temperature, SolverWork* work) {
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    const LiquidSpinodal none{kNone, kNone, kNone, false};
    const CriticalParameters critical = GetCriticalParametersOrDefaults(state);
    if (!(temperature > 0.0 && temperature < critical.temperature)) return none;
    std::int32_t evaluations = 0;
    const SlopeZero zero =
        FindSlopeZero(state, temperature, GetEquationLimits(state).maxDensity, kLowestSpinodal * critical.density,
                      Walk::kDown, kLiquidWalkStep, kLiquidDipStep, kLiquidWalkLimit, evaluations);
    if (work != nullptr) work->branchEvaluations += evaluations;
    if (!zero.found) return none;
    return {zero.density, zero.pressure, zero.curvature, true};
}

LiquidSpinodal CompiledLiquidSpinodal(ActiveEquation& state, double temperature, double pressure, bool& applies,
                                      SolverWork* work) {
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    const LiquidSpinodal none{kNone, kNone, kNone, false};
    applies = false;
    const CompiledCurves* curves = state.curves;
    if (curves == nullptr) return none;
    const FluidEquation* equation = state.equation;
    if (!(temperature < equation->criticalTemperature && temperature >= CurvesMinTemperature(*curves))) return none;
    const CurveSpinodal spinodal = LiquidSpinodalFromCurves(*curves, temperature);
    if (spinodal.found && std::fabs(pressure - spinodal.pressure) <=
                              kAtTheSpinodal * std::fmax(std::fabs(spinodal.pressure), equation->criticalPressure)) {
        return none;
    }
    applies = true;
    if (!spinodal.found) return none;
    const PressureDerivatives at = PressureWithDensityDerivatives(state, temperature, spinodal.density);
    if (work != nullptr) ++work->branchEvaluations;
    // The lower of the curve's pressure and the one evaluated there: the
    // evaluation's rounding must not lift the spinodal above a pressure that
    // lies at it.
    return {spinodal.density, std::fmin(spinodal.pressure, at.pressure), at.curvature, true};
}

bool NoLiquidSpinodalBetween(double from, const PressureDerivatives& atFrom, double span,
                             const PressureDerivatives& atTo) {
    return WalkReachesInOneStep(from, atFrom, span, atTo, Walk::kDown, kLiquidWalkStep, kLiquidDipStep);
}

LiquidSpinodal SpinodalAbove(ActiveEquation& state, double temperature, double from, double to, int evaluationLimit,
                             SolverWork* work, const KnownEnds* ends) {
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    std::int32_t evaluations = 0;
    const SlopeZero zero = FindSlopeZero(state, temperature, from, to, Walk::kDown, kLiquidWalkStep, kLiquidDipStep,
                                         evaluationLimit, evaluations, ends);
    if (work != nullptr) work->branchEvaluations += evaluations;
    if (!zero.found) return {kNone, kNone, kNone, false};
    return {zero.density, zero.pressure, zero.curvature, true};
}

}  // namespace quanel
