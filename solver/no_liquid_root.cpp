// SPDX-License-Identifier: MIT
#include "solver/no_liquid_root.h"

#include "eos/compiled_curves.h"

namespace quanel {

bool ClearlyNoLiquidRoot(const ActiveEquation& state, double temperature, double pressure) {
    const FluidEquation* equation = state.equation;
    if (equation == nullptr || !(temperature < equation->criticalTemperature)) return false;
    const CompiledCurves* curves = CompiledCurvesOf(*equation);
    return curves != nullptr && ClearlyBelowLiquidSpinodal(*curves, temperature, pressure);
}

}  // namespace quanel
