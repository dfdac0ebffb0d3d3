// SPDX-License-Identifier: MIT
#include "solver/state_classification.h"

#include <cmath>
#include <limits>

#include "eos/compiled_curves.h"
#include "solver/liquid_density.h"
#include "solver/liquid_spinodal.h"

namespace quanel {
namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

bool InRange(const FluidEquation& e, double temperature, double pressure) {
    return temperature >= e.minTemperature && temperature <= e.maxTemperature && pressure > 0.0 &&
           pressure <= e.maxPressure;
}

// Below the stored Tc.  From the curves inside the record's temperature
// range (none above the own critical temperature, as in the hydrogen
// reference equation's band just below its stored Tc); below it the walk to
// the spinodal and no saturation state.
TemperaturePressures PressuresBelowTc(ActiveEquation& state, double temperature) {
    const CompiledCurves* curves = state.curves;
    if (curves != nullptr && temperature >= CurvesMinTemperature(*curves)) {
        return {SaturationFromCurves(*curves, temperature).pressure,
                LiquidSpinodalFromCurves(*curves, temperature).pressure};
    }
    return {kNone, FindLiquidSpinodal(state, temperature).pressure};
}

// At and above Tc the phase names the root the call returned.  Above Tc the
// solver's side gives it: the gas-like root below the region line.  At Tc
// itself the liquid side converges on either root, so the density tells:
// below the critical density it is the gas-like root.
StatePhase SupercriticalPhase(ActiveEquation& state, double temperature, double pressure, double density) {
    const CriticalParameters critical = GetCriticalParametersOrDefaults(state);
    const bool gasLike = temperature == critical.temperature ? density < critical.density
                                                             : IsGasLikeSupercritical(critical, temperature, pressure);
    return gasLike ? StatePhase::kSupercriticalGasLike : StatePhase::kSupercriticalDense;
}

}  // namespace

StateOutcome ClassifyState(const FluidEquation& e, ActiveEquation& state, TemperatureMemo& memo, double temperature,
                           double pressure, const DensityResult& call) {
    StateOutcome out{call.density, kNone, kNone, StateStatus::kNotConverged, StatePhase::kNone,
                     InRange(e, temperature, pressure)};
    const bool belowTc = temperature < e.criticalTemperature;
    if (belowTc) {
        if (memo.equation != &e || memo.temperature != temperature) {
            memo.pressures = PressuresBelowTc(state, temperature);
            memo.equation = &e;
            memo.temperature = temperature;
        }
        out.saturationPressure = memo.pressures.saturation;
        out.spinodalPressure = memo.pressures.spinodal;
    }
    if (call.status == StateStatus::kOk) {
        out.status = StateStatus::kOk;
        if (std::fabs(pressure) < kZeroPressure) {
            out.phase = StatePhase::kNone;  // the zero-pressure 0 is no root of any phase
        } else if (belowTc) {
            out.phase = pressure < out.saturationPressure ? StatePhase::kMetastableLiquid : StatePhase::kLiquid;
        } else {
            out.phase = SupercriticalPhase(state, temperature, pressure, call.density);
        }
        return out;
    }
    if (belowTc) {
        out.status = pressure < out.spinodalPressure ? StateStatus::kNoLiquidRoot : StateStatus::kNotConverged;
    } else {
        out.status = pressure < 0.0 ? StateStatus::kNoRoot : StateStatus::kNotConverged;
    }
    return out;
}

}  // namespace quanel
