// SPDX-License-Identifier: MIT
// The first zero of dP/drho met when an isotherm is followed in density from
// a point where dP/drho > 0, towards lower densities (the liquid spinodal) or
// higher ones (the vapour spinodal).
#pragma once

#include <cstdint>

#include "eos/active_equation.h"
#include "eos/pressure.h"

namespace quanel {

struct SlopeZero {
    double density;    // mol/L, within about 1e-13 relative of the zero
    double pressure;   // kPa, there
    double curvature;  // d2P/drho2 there, kPa L^2/mol^2
    bool found;
};

enum class Walk { kDown, kUp };

// From `start` in the direction `walk`, never past `stop` (mol/L).  Newton
// steps on dP/drho in ln(rho), at most `maxStep` long, while dP/drho falls
// along the walk; where it rises instead (past a dip that did not reach 0)
// the walk goes on in steps of `dipStep`, short enough not to pass over the
// next dip.  Once a step crosses the zero, Newton steps from the
// latest point, with bisection where they leave the bracket, close in to
// about 1e-13 in ln(rho).  Gives up after `evaluationLimit` evaluations.
// Adds its evaluations (P, dP/drho and d2P/drho2 at one density) to
// `evaluations`.  `ends`, when given, holds the values at `start` and at
// `stop`, which the walk then takes instead of evaluating there.
struct KnownEnds {
    PressureDerivatives start;
    PressureDerivatives stop;
};
SlopeZero FindSlopeZero(ActiveEquation& state, double temperature, double start, double stop, Walk walk, double maxStep,
                        double dipStep, int evaluationLimit, std::int32_t& evaluations,
                        const KnownEnds* ends = nullptr);

// The step in ln(rho) that the walk takes from a point with dP/drho > 0
// before it meets the zero (without the clip at `stop`).
double WalkStep(double density, const PressureDerivatives& at, Walk walk, double maxStep, double dipStep);

// Whether the walk from `from` (mol/L) would step straight on to a point
// `span` = ln(to / from) away and find dP/drho above 0 there (`atTo`): then,
// as far as the walk can tell, no zero lies between them, and that point
// needs no walk of its own.
bool WalkReachesInOneStep(double from, const PressureDerivatives& atFrom, double span, const PressureDerivatives& atTo,
                          Walk walk, double maxStep, double dipStep);

}  // namespace quanel
