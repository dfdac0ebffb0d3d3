// The saturation state of the active equation at a temperature: the pressure
// and the two densities at which liquid and vapour have equal pressure and
// equal Gibbs energy.
#pragma once

#include <cstdint>

#include "eos/active_equation.h"

namespace quanel {

struct SaturationState {
    double pressure;       // kPa (the vapour side's, which keeps its digits at low T)
    double liquidDensity;  // mol/L
    double vapourDensity;  // mol/L
    bool converged;        // false: the values are NaN
};

// temperature [K], from the record's minimum temperature up to below Tc.
SaturationState FindSaturation(ActiveEquation& state, double temperature);

}  // namespace quanel
