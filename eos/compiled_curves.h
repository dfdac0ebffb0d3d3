// SPDX-License-Identifier: MIT
// A record's saturation and liquid-spinodal curves, compiled in: piecewise
// Chebyshev expansions of the equation's own curves from the record's minimum
// temperature up to the equation's own critical point (where dP/drho and
// d2P/drho2 vanish together), generated once at extended precision by
// fluids/generate/generate_curves.py.  Evaluating them iterates nothing and allocates
// nothing.  The curves are handed in (a record's, from its catalogue entry);
// their fields (fluids/compiled_curves_data.h) hold the equation's own
// critical point, which may differ from the stored critical constants of the
// record.
#pragma once

#include "fluids/compiled_curves_data.h"

namespace quanel {

// The lowest temperature of the curves: the record's minimum temperature.
double CurvesMinTemperature(const CompiledCurves& curves);

// The saturation state at T: found for minimum temperature <= T <= own
// critical temperature (at the own critical temperature the critical point
// itself); otherwise found is false and the values are NaN.  The library's
// one saturation state: the calls of the extended library answer with it
// (the iterative oracle, solver/saturation.h, has its own for its tests).
struct CurveSaturation {
    double pressure;       // kPa
    double liquidDensity;  // mol/L
    double vapourDensity;  // mol/L
    bool found;
};
CurveSaturation SaturationFromCurves(const CompiledCurves& curves, double temperature);

// The enthalpy of vaporisation h'' - h' (J/mol) at T: found over the same
// temperatures as the saturation state, 0 at the own critical temperature;
// the equation's residual part at the two saturated densities, to about
// 1e-12 relative up to 1e-4 of the own critical temperature below it.
struct CurveVaporisationEnthalpy {
    double enthalpy;  // J/mol
    bool found;
};
CurveVaporisationEnthalpy VaporisationEnthalpyFromCurves(const CompiledCurves& curves, double temperature);

// The liquid spinodal at T (the first dP/drho = 0 walking down in density
// from the record's maximum density): found over the same temperatures as
// the saturation state.
struct CurveSpinodal {
    double pressure;  // kPa
    double density;   // mol/L
    bool found;
};
CurveSpinodal LiquidSpinodalFromCurves(const CompiledCurves& curves, double temperature);

// Whether P lies below the liquid spinodal pressure at T by more than the
// curve's error can explain: true only for minimum temperature <= T <= own
// critical temperature and P < spinodal pressure - margin, the margin being
// kSpinodalMargin times max(|spinodal pressure|, own critical pressure).
// Cheap where P is above the highest spinodal pressure of the piece that
// holds T: then no expansion is summed.
inline constexpr double kSpinodalMargin = 1e-6;
bool ClearlyBelowLiquidSpinodal(const CompiledCurves& curves, double temperature, double pressure);

// The vapour spinodal at T (walking up in density from the dilute gas, the
// first dP/drho = 0: the highest pressure of the vapour branch), found over
// the same temperatures as the saturation state.
CurveSpinodal VapourSpinodalFromCurves(const CompiledCurves& curves, double temperature);

// Whether P lies above the vapour spinodal pressure at T by more than the
// curve's error can explain: true only for minimum temperature <= T < own
// critical temperature and P > spinodal pressure + kSpinodalMargin times the
// own critical pressure.  Cheap where P is below the lowest vapour spinodal
// pressure of the piece that holds T: then no expansion is summed.
bool ClearlyAboveVapourSpinodal(const CompiledCurves& curves, double temperature, double pressure);

// ln p (p in kPa) of the saturation pressure at T, the sum that the saturation
// state exponentiates: for minimum temperature <= T <= own critical
// temperature, NaN outside.
double LogSaturationPressureFromCurves(const CompiledCurves& curves, double temperature);

// The saturation temperature at a pressure (kPa): found for pressures from
// the saturation pressure at the minimum temperature (ln p not below the
// curves' lowest, which is ln p there as summed) up to the own critical
// pressure.  A piece lookup and one Chebyshev sum of the compiled inverse of
// the ln p curve, no iteration: at the saturation pressure of a temperature
// it gives that temperature back to 1e-12 relative (the expansions'
// tolerance is 1e-14), and it does not fall as the pressure rises across
// the ends of its pieces.
struct CurveSaturationTemperature {
    double temperature;  // K
    bool found;
};
CurveSaturationTemperature SaturationTemperatureFromCurves(const CompiledCurves& curves, double pressure);

// The saturation temperature at a pressure (kPa) with the saturation state
// there: the temperature and whether it is found as from
// SaturationTemperatureFromCurves, the state that of SaturationFromCurves at
// the temperature, bit for bit (its piece taken from the inverse's instead of
// a second search).
struct CurveSaturationAtPressure {
    double temperature;  // K
    CurveSaturation state;
    bool found;
};
CurveSaturationAtPressure SaturationAtPressureFromCurves(const CompiledCurves& curves, double pressure);

}  // namespace quanel
