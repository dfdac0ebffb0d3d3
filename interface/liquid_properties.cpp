// SPDX-License-Identifier: MIT
#include "interface/liquid_properties.h"

#include <cmath>
#include <limits>

#include "interface/density_call.h"
#include "interface/saturation_call.h"

namespace quanel {
namespace {

// Extends a solved liquid state with residual properties and the effect of input uncertainties,
// and a saturation state with its enthalpy of vaporisation. LiquidStateOf comes first and leaves
// workspace.engine set up for the record; PropertiesAt then reads that same engine, so nothing
// else may use the workspace between the two calls. Where the first step yields no density, the
// answer is this quiet NaN.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

}  // namespace

PropertiesOutcome LiquidPropertiesOf(const CatalogueEntry* entry, StateWorkspace& workspace, double temperature,
                                     double pressure) {
    // The pairs are read from the solve's last evaluation before the
    // classification moves the engine.
    const DensityResult call = SolvedStateDensity(entry, workspace, temperature, pressure);
    const PropertySums sums = call.status == StateStatus::kOk
                                  ? SolvedDensitySums(workspace.engine, temperature, call.density, false)
                                  : PropertySums{};
    const StateOutcome state = ClassifiedStateOf(entry, workspace, temperature, pressure, call);
    if (state.status != StateStatus::kOk) {
        return {state,
                kNone,
                {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
                {kNone, kNone}};
    }
    const FluidEquation& e = *entry->record;
    const double rho = state.density;
    return {state,
            rho * e.molarMass,  // mol/L times g/mol is g/L = kg/m3
            PropertiesFromSums(workspace.engine, sums, temperature, rho, pressure),
            entry->uncertainty.count == 0 ? StatedUncertainty{kNone, kNone}  // a record without statements
                                          : StatedUncertaintyAt(e, entry->uncertainty, temperature, pressure, rho)};
}

double VaporisationEnthalpyOf(const CatalogueEntry* entry, double temperature) {
    // The saturation state decides where there is one (and every input's
    // status); the enthalpy is its own expansion on the same pieces.
    CurveSaturation s{};
    if (SaturationOf(entry, temperature, s) != StateStatus::kOk) return kNone;
    const CurveVaporisationEnthalpy h = VaporisationEnthalpyFromCurves(*entry->curves, temperature);
    return h.found ? h.enthalpy : kNone;
}

double InputUncertaintyOf(const CatalogueEntry* entry, StateWorkspace& workspace, double temperature,
                          double pressure, double temperatureUncertainty, double pressureUncertainty) {
    if (!(std::isfinite(temperatureUncertainty) && temperatureUncertainty >= 0.0 &&
          std::isfinite(pressureUncertainty) && pressureUncertainty >= 0.0)) {
        return kNone;
    }
    const DensityResult call = SolvedStateDensity(entry, workspace, temperature, pressure);
    const PropertySums sums = call.status == StateStatus::kOk
                                  ? SolvedDensitySums(workspace.engine, temperature, call.density, false)
                                  : PropertySums{};
    const StateOutcome s = ClassifiedStateOf(entry, workspace, temperature, pressure, call);
    if (s.status != StateStatus::kOk) return kNone;
    const StateProperties p = PropertiesFromSums(workspace.engine, sums, temperature, s.density, pressure);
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
