// SPDX-License-Identifier: MIT
#include "solver/root_check.h"

#include <cmath>

#include "eos/pressure.h"

namespace quanel {
namespace {

// Decides whether a density counts as a root of the equation of state at a given temperature and
// pressure. A quadratic model about the solver's last iterate is tried first and can only accept;
// otherwise the pressure is evaluated at the density and the clauses run in turn, the costlier
// neighbour evaluations last.
constexpr double kRoundingCap = 1e-6;      // of max(|P|, rho R T)
constexpr int kNeighbourUlps = 4;

double StepsAway(double density, double towards) {
    // nextafter stops at its target, so a tiny density stepped down ends at 0 and never turns
    // negative.
    for (int i = 0; i < kNeighbourUlps; ++i) density = std::nextafter(density, towards);
    return density;
}

}  // namespace

bool InEquationRange(const ActiveEquation& state, double temperature, double pressure) {
    const EquationLimits limits = GetEquationLimits(state);
    return temperature >= limits.minTemperature && temperature <= limits.maxTemperature && pressure > 0.0 &&
           pressure <= limits.maxPressure;
}

RootClause EvaluatedRootClause(ActiveEquation& state, double temperature, double pressure, double density) {
    if (density == 0.0) return std::fabs(pressure) < kZeroPressure ? RootClause::kZeroPressure : RootClause::kNone;
    const double rhoRT = density * state.gasConstant * temperature;
    const PressureRounding at = PressureWithRoundingBound(state, temperature, density);
    const double miss = std::fabs(at.pressure - pressure);
    if (miss <= PressureTolerance(pressure, rhoRT)) return RootClause::kPressureMet;
    // Past this no clause passes a density: the check allows no more.
    const double cap = kRoundingCap * std::fmax(std::fabs(pressure), rhoRT);
    // With P = 100 and rho R T = 2000 the cap is 0.002. Written negated so that a NaN miss is
    // rejected here too.
    if (!(miss <= cap)) return RootClause::kNone;
    if (miss <= at.bound) return RootClause::kWithinRounding;
    if (WithinUlpBracket(state, temperature, pressure, density)) return RootClause::kWithinUlps;
    return RootClause::kNone;
}

bool WithinUlpBracket(ActiveEquation& state, double temperature, double pressure, double density) {
    const double below = Pressure(state, temperature, StepsAway(density, 0.0));
    const double above = Pressure(state, temperature, StepsAway(density, HUGE_VAL));
    // Ordering the two pressures lets the bracket hold whether P rises or falls with density.
    return std::fmin(below, above) <= pressure && pressure <= std::fmax(below, above);
}

bool IsEvaluatedRoot(ActiveEquation& state, double temperature, double pressure, double density) {
    return EvaluatedRootClause(state, temperature, pressure, density) != RootClause::kNone;
}

bool IsRootOfEquation(ActiveEquation& state, double temperature, double pressure, double density,
                      const LastIterate& last) {
    if (last.held && InEquationRange(state, temperature, pressure)) {
        const double step = density - last.density;
        // Second-order Taylor expansion: pressure 100, slope 50, curvature 20 and step 0.01 give
        // 100 + 0.5 + 0.001 = 100.501, with no new evaluation.
        const double model =
            last.at.pressure + last.at.slope * step + 0.5 * last.at.curvature * step * step;
        const double rhoRT = density * state.gasConstant * temperature;
        if (std::fabs(model - pressure) <= PressureTolerance(pressure, rhoRT)) return true;
    }
    return IsEvaluatedRoot(state, temperature, pressure, density);
}

}  // namespace quanel
