// SPDX-License-Identifier: MIT
// An independent account of an isotherm's liquid branch for the tests: a walk
// down in density from the record's maximum density in small fixed steps,
// until dP/drho stops being positive.
#pragma once

#include "eos/active_equation.h"
#include "eos/pressure.h"

namespace quanel::testing {

struct WalkedBranch {
    bool spinodal;       // the walk met dP/drho <= 0 above half the critical density
    double lowDensity;   // the last density with dP/drho > 0 (mol/L)
    double lowPressure;  // kPa, there
    double topPressure;  // kPa, at the maximum density
};

// Steps of `step` relative in density.
inline WalkedBranch WalkLiquidBranch(ActiveEquation& state, double t, double step = 1e-3) {
    const double floor = 0.5 * state.equation->criticalDensity;
    double rho = state.maxDensity;
    WalkedBranch walked{false, rho, Pressure(state, t, rho), 0.0};
    walked.topPressure = walked.lowPressure;
    for (;;) {
        const double next = rho * (1.0 - step);
        if (next < floor) break;
        if (!(PressureDensityDerivative(state, t, next) > 0.0)) {
            walked.spinodal = true;
            break;
        }
        rho = next;
    }
    walked.lowDensity = rho;
    walked.lowPressure = Pressure(state, t, rho);
    return walked;
}

}  // namespace quanel::testing
