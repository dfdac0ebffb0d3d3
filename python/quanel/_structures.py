# SPDX-License-Identifier: MIT
"""The extended library's result records, field for field as the C header
declares them; NumPy views arrays of them through the same layout."""

import ctypes


class StateRecord(ctypes.Structure):
    """QuanelState: a liquid density with its phase, range and reason (40 bytes)."""

    _fields_ = [
        ("density", ctypes.c_double),             # mol/L; NaN where there is none
        ("saturationPressure", ctypes.c_double),  # kPa
        ("spinodalPressure", ctypes.c_double),    # kPa
        ("status", ctypes.c_int32),
        ("phase", ctypes.c_int32),
        ("inRange", ctypes.c_int32),
        ("reserved", ctypes.c_int32),
    ]


class SaturationRecord(ctypes.Structure):
    """QuanelSaturationState: the saturation pressure and densities at T (32 bytes)."""

    _fields_ = [
        ("pressure", ctypes.c_double),       # kPa
        ("liquidDensity", ctypes.c_double),  # mol/L
        ("vapourDensity", ctypes.c_double),  # mol/L
        ("status", ctypes.c_int32),
        ("reserved", ctypes.c_int32),
    ]


class EquationRecord(ctypes.Structure):
    """QuanelEquationInfo: an equation's publication, range and constants (424 bytes)."""

    _fields_ = [
        ("name", ctypes.c_char * 48),
        ("formula", ctypes.c_char * 16),
        ("publication", ctypes.c_char * 192),
        ("minTemperature", ctypes.c_double),       # K
        ("maxTemperature", ctypes.c_double),       # K
        ("maxPressure", ctypes.c_double),          # kPa
        ("maxDensity", ctypes.c_double),           # mol/L
        ("criticalTemperature", ctypes.c_double),  # K
        ("criticalPressure", ctypes.c_double),     # kPa
        ("criticalDensity", ctypes.c_double),      # mol/L
        ("tripleTemperature", ctypes.c_double),    # K
        ("triplePressure", ctypes.c_double),       # kPa
        ("tripleDensity", ctypes.c_double),        # mol/L
        ("molarMass", ctypes.c_double),            # g/mol
        ("gasConstant", ctypes.c_double),          # J/(mol K)
        ("reducingTemperature", ctypes.c_double),  # K
        ("reducingDensity", ctypes.c_double),      # mol/L
        ("ownCriticalTemperature", ctypes.c_double),
        ("ownCriticalPressure", ctypes.c_double),
        ("ownCriticalDensity", ctypes.c_double),
        ("reservedValue", ctypes.c_double),
        ("fluidCode", ctypes.c_int32),
        ("variantFlag", ctypes.c_int32),
        ("termCount", ctypes.c_int32),
        ("specialTermCount", ctypes.c_int32),
        ("status", ctypes.c_int32),
        ("reserved", ctypes.c_int32),
    ]


class PropertiesRecord(ctypes.Structure):
    """QuanelProperties: a state with its properties and stated uncertainty (128 bytes)."""

    _fields_ = [
        ("density", ctypes.c_double),                        # mol/L
        ("massDensity", ctypes.c_double),                    # kg/m3
        ("compressibilityFactor", ctypes.c_double),          # Z = P / (rho R T)
        ("densityTemperatureDerivative", ctypes.c_double),   # mol/(L K), at constant P
        ("densityPressureDerivative", ctypes.c_double),      # mol/(L kPa), at constant T
        ("isothermalCompressibility", ctypes.c_double),      # 1/kPa
        ("thermalExpansion", ctypes.c_double),               # 1/K
        ("pressureTemperatureDerivative", ctypes.c_double),  # kPa/K, at constant density
        ("lnFugacityCoefficient", ctypes.c_double),
        ("residualEnthalpy", ctypes.c_double),               # J/mol
        ("residualEntropy", ctypes.c_double),                # J/(mol K)
        ("heatCapacityDifference", ctypes.c_double),         # cp - cv, J/(mol K)
        ("equationUncertainty", ctypes.c_double),            # relative
        ("uncertaintyCoverage", ctypes.c_double),            # coverage factor k
        ("status", ctypes.c_int32),
        ("phase", ctypes.c_int32),
        ("inRange", ctypes.c_int32),
        ("reserved", ctypes.c_int32),
    ]


# The doubles of PropertiesRecord after the density, by the names of
# LiquidProperties.
PROPERTY_FIELDS = (
    ("mass_density", "massDensity"),
    ("compressibility_factor", "compressibilityFactor"),
    ("density_temperature_derivative", "densityTemperatureDerivative"),
    ("density_pressure_derivative", "densityPressureDerivative"),
    ("isothermal_compressibility", "isothermalCompressibility"),
    ("thermal_expansion", "thermalExpansion"),
    ("pressure_temperature_derivative", "pressureTemperatureDerivative"),
    ("ln_fugacity_coefficient", "lnFugacityCoefficient"),
    ("residual_enthalpy", "residualEnthalpy"),
    ("residual_entropy", "residualEntropy"),
    ("heat_capacity_difference", "heatCapacityDifference"),
    ("equation_uncertainty", "equationUncertainty"),
    ("uncertainty_coverage", "uncertaintyCoverage"),
)

# The sizes the header states; a mismatch would misread every field.
SIZES = {StateRecord: 40, SaturationRecord: 32, EquationRecord: 424, PropertiesRecord: 128}
for _record, _size in SIZES.items():
    assert ctypes.sizeof(_record) == _size, (_record.__name__, ctypes.sizeof(_record))


class ThermoRecord(ctypes.Structure):
    """QuanelThermoState: the whole state on a branch (176 bytes)."""

    _fields_ = [
        ("density", ctypes.c_double),                    # mol/L
        ("massDensity", ctypes.c_double),                # kg/m3
        ("compressibilityFactor", ctypes.c_double),      # Z = P / (rho R T)
        ("isochoricHeatCapacity", ctypes.c_double),      # cv, J/(mol K)
        ("isobaricHeatCapacity", ctypes.c_double),       # cp, J/(mol K)
        ("speedOfSound", ctypes.c_double),               # m/s
        ("enthalpy", ctypes.c_double),                   # J/mol
        ("entropy", ctypes.c_double),                    # J/(mol K)
        ("internalEnergy", ctypes.c_double),             # J/mol
        ("gibbsEnergy", ctypes.c_double),                # J/mol
        ("jouleThomsonCoefficient", ctypes.c_double),    # K/kPa
        ("isentropicExponent", ctypes.c_double),
        ("isothermalCompressibility", ctypes.c_double),  # 1/kPa
        ("thermalExpansion", ctypes.c_double),           # 1/K
        ("lnFugacityCoefficient", ctypes.c_double),
        ("idealGasHeatCapacity", ctypes.c_double),       # cp0, J/(mol K)
        ("saturationPressure", ctypes.c_double),         # kPa
        ("equationUncertainty", ctypes.c_double),        # relative
        ("uncertaintyCoverage", ctypes.c_double),        # coverage factor k
        ("spinodalPressure", ctypes.c_double),           # kPa
        ("status", ctypes.c_int32),
        ("phase", ctypes.c_int32),
        ("inRange", ctypes.c_int32),
        ("branch", ctypes.c_int32),
    ]


# The doubles of ThermoRecord, by the names of Thermo.
THERMO_FIELDS = (
    ("density", "density"),
    ("mass_density", "massDensity"),
    ("compressibility_factor", "compressibilityFactor"),
    ("isochoric_heat_capacity", "isochoricHeatCapacity"),
    ("isobaric_heat_capacity", "isobaricHeatCapacity"),
    ("speed_of_sound", "speedOfSound"),
    ("enthalpy", "enthalpy"),
    ("entropy", "entropy"),
    ("internal_energy", "internalEnergy"),
    ("gibbs_energy", "gibbsEnergy"),
    ("joule_thomson_coefficient", "jouleThomsonCoefficient"),
    ("isentropic_exponent", "isentropicExponent"),
    ("isothermal_compressibility", "isothermalCompressibility"),
    ("thermal_expansion", "thermalExpansion"),
    ("ln_fugacity_coefficient", "lnFugacityCoefficient"),
    ("ideal_gas_heat_capacity", "idealGasHeatCapacity"),
    ("saturation_pressure", "saturationPressure"),
    ("equation_uncertainty", "equationUncertainty"),
    ("uncertainty_coverage", "uncertaintyCoverage"),
    ("spinodal_pressure", "spinodalPressure"),
)

assert ctypes.sizeof(ThermoRecord) == 176, ctypes.sizeof(ThermoRecord)
class MixtureRecord(ctypes.Structure):
    """QuanelMixtureState: a state of a mixture on a branch, with its bubble
    and dew pressures and phase (112 bytes)."""

    _fields_ = [
        ("density", ctypes.c_double),                       # mol/L
        ("massDensity", ctypes.c_double),                   # kg/m3
        ("molarMass", ctypes.c_double),                     # g/mol
        ("compressibilityFactor", ctypes.c_double),
        ("densityTemperatureDerivative", ctypes.c_double),  # mol/(L K), at constant P and x
        ("densityPressureDerivative", ctypes.c_double),     # mol/(L kPa), at constant T and x
        ("isothermalCompressibility", ctypes.c_double),     # 1/kPa
        ("thermalExpansion", ctypes.c_double),              # 1/K
        ("bubblePressure", ctypes.c_double),                # kPa
        ("dewPressure", ctypes.c_double),
        ("lowerDewPressure", ctypes.c_double),
        ("upperBubblePressure", ctypes.c_double),
        ("status", ctypes.c_int32),
        ("phase", ctypes.c_int32),
        ("stable", ctypes.c_int32),
        ("branch", ctypes.c_int32),
    ]


class FlashRecord(ctypes.Structure):
    """QuanelFlash: the split of a stream at (T, P) into liquid and vapour
    (120 bytes)."""

    _fields_ = [
        ("vapourFraction", ctypes.c_double),  # molar
        ("liquid", ctypes.c_double * 5),      # mole fractions, fluid-code order
        ("vapour", ctypes.c_double * 5),
        ("liquidDensity", ctypes.c_double),   # mol/L
        ("vapourDensity", ctypes.c_double),   # mol/L
        ("reservedValue", ctypes.c_double),
        ("status", ctypes.c_int32),
        ("phaseCount", ctypes.c_int32),
    ]


assert ctypes.sizeof(FlashRecord) == 120, ctypes.sizeof(FlashRecord)

class EnvelopePointRecord(ctypes.Structure):
    """QuanelEnvelopePoint: a point of a phase envelope (72 bytes)."""

    _fields_ = [
        ("temperature", ctypes.c_double),   # K
        ("pressure", ctypes.c_double),      # kPa
        ("density", ctypes.c_double),       # mol/L of the phase of composition z
        ("incipient", ctypes.c_double * 5),  # the other phase's mole fractions
        ("kind", ctypes.c_int32),           # 1 bubble, 2 dew, 3 the critical point
        ("reserved", ctypes.c_int32),
    ]


class EnvelopeRecord(ctypes.Structure):
    """QuanelEnvelope: the critical point, cricondenbar and cricondentherm of an envelope (72 bytes)."""

    _fields_ = [
        ("criticalTemperature", ctypes.c_double),
        ("criticalPressure", ctypes.c_double),
        ("criticalDensity", ctypes.c_double),
        ("cricondenbarTemperature", ctypes.c_double),
        ("cricondenbarPressure", ctypes.c_double),
        ("cricondenthermTemperature", ctypes.c_double),
        ("cricondenthermPressure", ctypes.c_double),
        ("reservedValue", ctypes.c_double),
        ("status", ctypes.c_int32),
        ("pointCount", ctypes.c_int32),
    ]
