// SPDX-License-Identifier: MIT
#include "solver/no_liquid_root.h"

#include "eos/compiled_curves.h"

namespace quanel {

// Rules out a liquid root from the compiled curves alone, answering false without curves or from
// the stored critical temperature up.
bool ClearlyNoLiquidRoot(const ActiveEquation& state, double temperature, double pressure) {
    const CompiledCurves* curves = state.curves;
    return curves != nullptr && temperature < state.equation->criticalTemperature &&
           ClearlyBelowLiquidSpinodal(*curves, temperature, pressure);
}

}  // namespace quanel
