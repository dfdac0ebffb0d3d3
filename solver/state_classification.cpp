// SPDX-License-Identifier: MIT
#include "solver/state_classification.h"

#include <cmath>
#include <limits>

#include "eos/compiled_curves.h"
#include "fluids/compiled_curves_data.h"
#include "solver/liquid_density.h"
#include "solver/liquid_spinodal.h"

namespace quanel {
namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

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
// Below the equation's own critical temperature (above the stored one) the
// solver's side is not the root's: on or above the region line, below the
// dense branch's lowest pressure, it returns the gas-like root, which lies
// below the own critical density.
StatePhase SupercriticalPhase(ActiveEquation& state, double temperature, double pressure, double density) {
    const CriticalParameters critical = GetCriticalParametersOrDefaults(state);
    const CompiledCurves* curves = state.curves;
    const bool belowOwnTc = curves != nullptr && temperature < curves->criticalTemperature;
    const bool gasLike = belowOwnTc ? density < curves->criticalDensity
                         : temperature == critical.temperature ? density < critical.density
                                                               : IsGasLikeSupercritical(critical, temperature, pressure);
    return gasLike ? StatePhase::kSupercriticalGasLike : StatePhase::kSupercriticalDense;
}

// Above the own critical temperature but below the stored one the isotherm
// has one root; where it lies below the own critical density it is a
// vapour, not a liquid.
bool AboveOwnCriticalTemperature(const ActiveEquation& state, double temperature) {
    return state.curves != nullptr && temperature >= state.curves->criticalTemperature;
}

bool BelowOwnCriticalDensityAboveOwnTc(const ActiveEquation& state, double temperature, double density) {
    return AboveOwnCriticalTemperature(state, temperature) && density < state.curves->criticalDensity;
}

}  // namespace

StateOutcome ClassifyState(const FluidEquation& e, ActiveEquation& state, TemperatureMemo& memo, double temperature,
                           double pressure, const DensityResult& call) {
    StateOutcome out{call.density, kNone, kNone, StateStatus::kNotConverged, StatePhase::kNone,
                     InRecordRange(e, temperature, pressure)};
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
        } else if (belowTc && BelowOwnCriticalDensityAboveOwnTc(state, temperature, call.density)) {
            out.phase = StatePhase::kVapour;
        } else if (belowTc) {
            out.phase = pressure < out.saturationPressure ? StatePhase::kMetastableLiquid : StatePhase::kLiquid;
        } else {
            out.phase = SupercriticalPhase(state, temperature, pressure, call.density);
        }
        return out;
    }
    if (belowTc && pressure < 0.0 && AboveOwnCriticalTemperature(state, temperature)) {
        out.status = StateStatus::kNoRoot;  // the one root rises from P = 0
    } else if (belowTc) {
        out.status = pressure < out.spinodalPressure ? StateStatus::kNoLiquidRoot : StateStatus::kNotConverged;
    } else {
        out.status = pressure < 0.0 ? StateStatus::kNoRoot : StateStatus::kNotConverged;
    }
    return out;
}

bool InRecordRange(const FluidEquation& e, double temperature, double pressure) {
    return temperature >= e.minTemperature && temperature <= e.maxTemperature && pressure > 0.0 &&
           pressure <= e.maxPressure;
}

}  // namespace quanel
