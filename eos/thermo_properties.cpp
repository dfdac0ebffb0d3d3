// SPDX-License-Identifier: MIT
#include "eos/thermo_properties.h"

#include <cmath>
#include <limits>

#include "eos/residual_helmholtz.h"

namespace quanel {
namespace {

// The probe density of the zero-density limits, as eos/pressure.cpp's
// second virial coefficient: mol/L.
constexpr double kZeroDensityProbe = 1e-8;

// -(d1 + d2 + t1d1) / (heat^2 - tt slope) / (R rho): (dT/dP)_h in K/kPa.
double JouleThomson(const PropertySums& s, double tt, double gasConstant, double density) {
    // heat and slope are rebuilt from the sums, so tt is the one input that must already hold
    // ideal plus residual part. Since cv = -R tt, tt is negative for a positive cv, and the
    // denominator stays positive when slope reaches 0.
    const double heat = 1.0 + s.d1 - s.t1d1;
    const double slope = 1.0 + 2.0 * s.d1 + s.d2;
    return -(s.d1 + s.d2 + s.t1d1) / ((heat * heat - tt * slope) * (gasConstant * density));
}

}  // namespace

ThermoProperties ThermoPropertiesAt(ActiveEquation& state, const IdealGasTemperatureTerms& ideal,
                                    double temperature, double density, double pressure) {
    // The null pointer makes the overload below evaluate the residual pairs itself.
    return ThermoPropertiesAt(state, ideal, temperature, density, pressure, nullptr);
}

ThermoProperties ThermoPropertiesAt(ActiveEquation& state, const IdealGasTemperatureTerms& ideal,
                                    double temperature, double density, double pressure, const PropertySums* sums) {
    const double tau = state.reducingTemperature / temperature;
    const double delta = density / state.reducingDensity;
    const double r = state.gasConstant;
    const double molarMass = state.equation->molarMass;  // g/mol
    const double rt = r * temperature;
    ThermoProperties p;
    p.density = density;
    p.massDensity = density * molarMass;
    p.idealGasHeatCapacity = r * (1.0 - ideal.t2);
    // Only an exact 0 comes here, where the general formulas would take log(0) and divide 0 by 0.
    // The pressure and sums arguments go unread.
    if (density == 0.0) {
        constexpr double kInfinity = std::numeric_limits<double>::infinity();
        // With ideal.t2 = -2.5, cv0 is 2.5 R, cp0 is 3.5 R and the isentropic exponent 1.4.
        const double cv0 = -ideal.t2 * r;
        p.compressibilityFactor = 1.0;
        p.isochoricHeatCapacity = cv0;
        p.isobaricHeatCapacity = p.idealGasHeatCapacity;
        p.isentropicExponent = p.idealGasHeatCapacity / cv0;
        // rt / molarMass is in J/g, and the factor 1000 turns it into J/kg, which is m2/s2.
        p.speedOfSound = std::sqrt(1000.0 * rt / molarMass * p.isentropicExponent);
        p.enthalpy = (1.0 + ideal.t1) * rt;
        p.internalEnergy = ideal.t1 * rt;
        p.entropy = kInfinity;
        p.gibbsEnergy = -kInfinity;
        p.isothermalCompressibility = kInfinity;
        p.thermalExpansion = 1.0 / temperature;
        p.lnFugacityCoefficient = 0.0;
        // The numerator of the coefficient vanishes in proportion to density, so its quotient by
        // density has a finite limit. The same probe must therefore set delta here and be the
        // divisor below. A reducing density of 10 mol/L gives delta = 1e-9, still above
        // kDeltaGuard.
        const PropertySums probe = ResidualPropertySums(state, tau, kZeroDensityProbe / state.reducingDensity);
        p.jouleThomsonCoefficient = JouleThomson(probe, ideal.t2 + probe.t2, r, kZeroDensityProbe);
        return p;
    }
    // Given sums are taken unchecked, so they must belong to this same tau and delta.
    const PropertySums s = sums != nullptr ? *sums : ResidualPropertySums(state, tau, delta);
    const double heat = 1.0 + s.d1 - s.t1d1;
    const double slope = 1.0 + 2.0 * s.d1 + s.d2;
    const double tt = ideal.t2 + s.t2;
    const double lnDelta = std::log(delta);
    // Equals slope cp / cv. Where it is negative, the square root below yields NaN.
    const double soundFactor = slope - heat * heat / tt;  // w^2 M / (1000 R T)
    // The product runs left to right on purpose: using rt could change the last bit, and Z has to
    // match PropertiesAt exactly.
    p.compressibilityFactor = pressure / (density * r * temperature);
    p.isochoricHeatCapacity = -tt * r;
    p.isobaricHeatCapacity = p.isochoricHeatCapacity + heat * heat / slope * r;
    p.speedOfSound = std::sqrt(1000.0 * rt / molarMass * soundFactor);
    p.enthalpy = (1.0 + ideal.t1 + s.t1 + s.d1) * rt;
    p.entropy = (ideal.t1 + s.t1 - lnDelta - ideal.a0 - s.a) * r;
    p.internalEnergy = (ideal.t1 + s.t1) * rt;
    // This is h - T s, in which ideal.t1 and s.t1 cancel.
    p.gibbsEnergy = (1.0 + lnDelta + ideal.a0 + s.a + s.d1) * rt;
    p.jouleThomsonCoefficient = JouleThomson(s, tt, r, density);
    p.isentropicExponent = density * rt * soundFactor / pressure;
    p.isothermalCompressibility = 1.0 / (density * (slope * (r * temperature)));
    p.thermalExpansion = heat / (slope * temperature);
    // Z carries the caller's pressure, so a pressure of 0 gives +infinity here.
    p.lnFugacityCoefficient = s.a + s.d1 - std::log(p.compressibilityFactor);
    return p;
}

ThermoProperties ThermoPropertiesAt(ActiveEquation& state, const IdealGasPart& part, double temperature,
                                    double density, double pressure) {
    // tau is formed by the same quotient as in the called overload, so ideal and residual parts
    // share one value.
    return ThermoPropertiesAt(state, IdealGasAt(part, state.reducingTemperature / temperature), temperature,
                              density, pressure);
}

}  // namespace quanel
