// SPDX-License-Identifier: MIT
#include "solver/state_classification.h"

#include <cmath>
#include <limits>

#include "eos/compiled_curves.h"
#include "solver/liquid_density.h"
#include "solver/liquid_spinodal.h"
#include "solver/saturation.h"

namespace quanel {
namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
constexpr double kZeroPressure = 1e-16;  // kPa: the call's density there is 0

bool InRange(const FluidEquation& e, double temperature, double pressure) {
    return temperature >= e.minTemperature && temperature <= e.maxTemperature && pressure > 0.0 &&
           pressure <= e.maxPressure;
}

// Below the stored Tc.  From the curves inside the record's temperature
// range (none above the own critical temperature, as in the hydrogen
// reference equation's band just below its stored Tc); below it the walk to
// the spinodal and no saturation state.  A record without curves solves both.
TemperaturePressures PressuresBelowTc(const FluidEquation& e, ActiveEquation& state, double temperature) {
    const CompiledCurves* curves = state.curves;
    if (curves != nullptr && temperature >= CurvesMinTemperature(*curves)) {
        return {SaturationFromCurves(*curves, temperature).pressure,
                LiquidSpinodalFromCurves(*curves, temperature).pressure};
    }
    const double spinodal = FindLiquidSpinodal(state, temperature).pressure;
    if (curves != nullptr || temperature < e.minTemperature) return {kNone, spinodal};
    return {FindSaturation(state, temperature).pressure, spinodal};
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
    const bool belowOwnTc = curves != nullptr && temperature < OwnCriticalPointOf(*curves).temperature;
    const bool gasLike = belowOwnTc ? density < OwnCriticalPointOf(*curves).density
                         : temperature == critical.temperature ? density < critical.density
                                                               : IsGasLikeSupercritical(critical, temperature, pressure);
    return gasLike ? StatePhase::kSupercriticalGasLike : StatePhase::kSupercriticalDense;
}

// Above the own critical temperature but below the stored one the isotherm
// has one root; where it lies below the own critical density it is a
// vapour, not a liquid.
bool AboveOwnCriticalTemperature(const ActiveEquation& state, double temperature) {
    return state.curves != nullptr && temperature >= OwnCriticalPointOf(*state.curves).temperature;
}

bool BelowOwnCriticalDensityAboveOwnTc(const ActiveEquation& state, double temperature, double density) {
    return AboveOwnCriticalTemperature(state, temperature) && density < OwnCriticalPointOf(*state.curves).density;
}

}  // namespace

StateClass ClassifyState(const FluidEquation& e, ActiveEquation& state, TemperatureMemo& memo, double temperature,
                         double pressure, bool solved, double density) {
    StateClass out{kNone, kNone, StatePhase::kNone, StateReason::kNotConverged, InRange(e, temperature, pressure)};
    const bool belowTc = temperature < e.criticalTemperature;
    if (belowTc) {
        if (memo.equation != &e || memo.temperature != temperature) {
            memo.pressures = PressuresBelowTc(e, state, temperature);
            memo.equation = &e;
            memo.temperature = temperature;
        }
        out.saturationPressure = memo.pressures.saturation;
        out.spinodalPressure = memo.pressures.spinodal;
    }
    if (solved) {
        out.reason = StateReason::kDensity;
        if (std::fabs(pressure) < kZeroPressure) {
            out.phase = StatePhase::kNone;  // the zero-pressure 0 is no root of any phase
        } else if (belowTc && BelowOwnCriticalDensityAboveOwnTc(state, temperature, density)) {
            out.phase = StatePhase::kVapour;
        } else if (belowTc) {
            out.phase = pressure < out.saturationPressure ? StatePhase::kMetastableLiquid : StatePhase::kLiquid;
        } else {
            out.phase = SupercriticalPhase(state, temperature, pressure, density);
        }
        return out;
    }
    if (belowTc && pressure < 0.0 && AboveOwnCriticalTemperature(state, temperature)) {
        out.reason = StateReason::kNoRoot;  // the one root rises from P = 0
    } else if (belowTc) {
        out.reason = pressure < out.spinodalPressure ? StateReason::kNoLiquidRoot : StateReason::kNotConverged;
    } else {
        out.reason = pressure < 0.0 ? StateReason::kNoRoot : StateReason::kNotConverged;
    }
    return out;
}

}  // namespace quanel
