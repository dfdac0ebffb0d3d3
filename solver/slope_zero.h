// The first zero of dP/drho met when an isotherm is followed in density from
// a point where dP/drho > 0, towards lower densities (the liquid spinodal) or
// higher ones (the vapour spinodal).
#pragma once

#include <cstdint>

#include "eos/active_equation.h"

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
// `evaluations`.
SlopeZero FindSlopeZero(ActiveEquation& state, double temperature, double start, double stop, Walk walk, double maxStep,
                        double dipStep, int evaluationLimit, std::int32_t& evaluations);

}  // namespace quanel
