// SPDX-License-Identifier: MIT
#include "interface/liquid_properties.h"

#include <cmath>
#include <limits>

#include "eos/derived_properties.h"
#include "fluids/stated_uncertainty.h"

namespace quanel {
namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

}  // namespace

QuanelProperties LiquidPropertiesOf(const FluidEquation* equation, StateWorkspace& workspace, double temperature,
                                    double pressure) {
    const QuanelState s = LiquidStateOf(equation, workspace, temperature, pressure);
    QuanelProperties out{kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
                         kNone, kNone, kNone, kNone, kNone, s.status, s.phase, s.inRange, 0};
    if (s.status != QUANEL_STATUS_OK) return out;
    const FluidEquation& e = *equation;
    const double rho = s.density;
    const StateProperties p = PropertiesAt(workspace.engine, temperature, rho, pressure);
    const StatedUncertainty u = StatedUncertaintyAt(e, temperature, pressure, rho);
    out.density = rho;
    out.massDensity = rho * e.molarMass;  // mol/L times g/mol is g/L = kg/m3
    out.compressibilityFactor = p.compressibilityFactor;
    out.densityTemperatureDerivative = p.densityTemperatureDerivative;
    out.densityPressureDerivative = p.densityPressureDerivative;
    out.isothermalCompressibility = p.isothermalCompressibility;
    out.thermalExpansion = p.thermalExpansion;
    out.pressureTemperatureDerivative = p.pressureTemperatureDerivative;
    out.lnFugacityCoefficient = p.lnFugacityCoefficient;
    out.residualEnthalpy = p.residualEnthalpy;
    out.residualEntropy = p.residualEntropy;
    out.heatCapacityDifference = p.heatCapacityDifference;
    out.equationUncertainty = u.uncertainty;
    out.uncertaintyCoverage = u.coverageFactor;
    return out;
}

double VaporisationEnthalpyOf(std::uint32_t fluidCode, std::uint32_t variantFlag, ActivatedState activated,
                              double temperature) {
    const QuanelSaturationState s = SaturationOf(fluidCode, variantFlag, activated, temperature);
    if (s.status != QUANEL_STATUS_OK) return kNone;
    ActiveEquation& state = activated(*EquationOf(fluidCode, variantFlag));
    return VaporisationEnthalpyAt(state, temperature, s.liquidDensity, s.vapourDensity);
}

double InputUncertaintyOf(const FluidEquation* equation, StateWorkspace& workspace, double temperature,
                          double pressure, double temperatureUncertainty, double pressureUncertainty) {
    if (!(std::isfinite(temperatureUncertainty) && temperatureUncertainty >= 0.0 &&
          std::isfinite(pressureUncertainty) && pressureUncertainty >= 0.0)) {
        return kNone;
    }
    const QuanelState s = LiquidStateOf(equation, workspace, temperature, pressure);
    if (s.status != QUANEL_STATUS_OK) return kNone;
    const StateProperties p = PropertiesAt(workspace.engine, temperature, s.density, pressure);
    // An input known exactly contributes nothing, even where its
    // coefficient is infinite (kappa_T at density 0).
    const double fromTemperature = temperatureUncertainty == 0.0 ? 0.0 : p.thermalExpansion * temperatureUncertainty;
    const double fromPressure = pressureUncertainty == 0.0 ? 0.0 : p.isothermalCompressibility * pressureUncertainty;
    // One term alone is itself (its square would underflow at 1e308 K, where
    // alpha_P is 1/T); sqrt(x^2) is |x| to the bit wherever it does not.
    if (fromPressure == 0.0) return std::fabs(fromTemperature);
    if (fromTemperature == 0.0) return std::fabs(fromPressure);
    return std::sqrt(fromTemperature * fromTemperature + fromPressure * fromPressure);
}

}  // namespace quanel
