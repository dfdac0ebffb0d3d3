# SPDX-License-Identifier: MIT
"""What the functions return: a liquid state, a saturation state, an equation."""

import dataclasses
import re
from typing import Any, NamedTuple


class LiquidState(NamedTuple):
    """A liquid density with what it is.

    For a scalar input each field is a scalar; for sequences, lists; for
    NumPy arrays, arrays of the broadcast shape.
    """

    density: Any              #: mol/L; NaN where there is none
    phase: Any                #: "liquid", "metastable liquid", "supercritical dense", "supercritical gas-like"; "" without a density and for the 0 at zero pressure
    in_range: Any             #: True inside the equation's stated range of temperature and pressure
    reason: Any               #: "ok" with a density, else why there is none, e.g. "no liquid root"
    saturation_pressure: Any  #: kPa at the temperature; NaN at or above Tc, below the minimum temperature and above the equation's own critical temperature
    spinodal_pressure: Any    #: kPa: the lowest pressure of the liquid branch at the temperature; NaN where none


class LiquidProperties(NamedTuple):
    """A liquid density with its properties, from the residual part of the
    equation at the state, and the equation's stated uncertainty.

    For a scalar input each field is a scalar; for sequences, lists; for
    NumPy arrays, arrays of the broadcast shape.  Every number is NaN where
    there is no density.  See docs/properties.md.
    """

    density: Any                          #: mol/L, the bits of liquid_density
    mass_density: Any                     #: kg/m3
    compressibility_factor: Any           #: Z = P / (rho R T), with the given P
    density_temperature_derivative: Any   #: (d rho / d T) at constant P, mol/(L K)
    density_pressure_derivative: Any      #: (d rho / d P) at constant T, mol/(L kPa)
    isothermal_compressibility: Any       #: kappa_T, 1/kPa
    thermal_expansion: Any                #: alpha_P, 1/K (negative where the liquid contracts on warming)
    pressure_temperature_derivative: Any  #: (d P / d T) at constant density, kPa/K
    ln_fugacity_coefficient: Any          #: ln phi; NaN at P < 0
    residual_enthalpy: Any                #: h - h(ideal gas), J/mol
    residual_entropy: Any                 #: s - s(ideal gas) at the same T and density, J/(mol K)
    heat_capacity_difference: Any         #: cp - cv, J/(mol K)
    equation_uncertainty: Any             #: relative (0.0005 is 0.05 %); NaN where the publication states none
    uncertainty_coverage: Any             #: coverage factor k of that figure; NaN where none is stated
    phase: Any                            #: as LiquidState.phase
    in_range: Any                         #: as LiquidState.in_range
    reason: Any                           #: as LiquidState.reason


class Saturation(NamedTuple):
    """The saturation state at a temperature; NaN values where there is none.

    For a scalar input each field is a scalar; for a sequence, a list; for a
    NumPy array, an array of its shape.
    """

    pressure: Any           #: kPa
    liquid_density: Any     #: mol/L
    vapour_density: Any     #: mol/L
    reason: Any             #: "ok", or why there is none, e.g. "no saturation state"
    vaporisation_enthalpy: Any = float("nan")  #: h'' - h', J/mol


class SaturationTemperature(NamedTuple):
    """The saturation state at the temperature where the saturation pressure
    is the one given; NaN values where there is none.

    For a scalar input each field is a scalar; for a sequence, a list; for a
    NumPy array, an array of its shape.
    """

    temperature: Any        #: K
    pressure: Any           #: kPa, the saturation pressure there
    liquid_density: Any     #: mol/L
    vapour_density: Any     #: mol/L
    reason: Any             #: "ok", or why there is none, e.g. "no saturation state"
    vaporisation_enthalpy: Any = float("nan")  #: h'' - h', J/mol


@dataclasses.dataclass(frozen=True)
class Equation:
    """An equation of state: its publication, range of validity and constants.

    Units: K, kPa, mol/L, g/mol, J/(mol K).
    """

    name: str
    formula: str
    publication: str
    min_temperature: float
    max_temperature: float
    max_pressure: float
    max_density: float
    critical_temperature: float
    critical_pressure: float
    critical_density: float
    triple_temperature: float
    triple_pressure: float
    triple_density: float
    molar_mass: float
    gas_constant: float
    reducing_temperature: float
    reducing_density: float
    own_critical_temperature: float  #: where the equation's own dP/drho and d2P/drho2 vanish
    own_critical_pressure: float     #: the end of its saturation curve
    own_critical_density: float
    fluid_code: int
    gerg: bool
    term_count: int
    special_term_count: int


def snake_case(name):
    """criticalTemperature -> critical_temperature."""
    return re.sub(r"(?<!^)(?=[A-Z])", "_", name).lower()


class Thermo(NamedTuple):
    """The whole state on a branch of the isotherm: the residual part and
    the equation's ideal-gas part at the branch's root.

    h, s, u and g share one zero point for every equation: the ideal gas at
    298.15 K and 101.325 kPa has h = 0 and s = 0 (docs/properties.md gives
    each equation's offset to its publication's own zero point).  For a
    scalar input each field is a scalar; for sequences, lists; for NumPy
    arrays, arrays of the broadcast shape.  Every number is NaN where there
    is no density but saturation_pressure and spinodal_pressure, given where
    the temperature has them.
    """

    density: Any                     #: mol/L; on the liquid branch the bits of liquid_density
    mass_density: Any                #: kg/m3
    compressibility_factor: Any      #: Z = P / (rho R T), with the given P
    isochoric_heat_capacity: Any     #: cv, J/(mol K)
    isobaric_heat_capacity: Any      #: cp, J/(mol K)
    speed_of_sound: Any              #: m/s
    enthalpy: Any                    #: J/mol
    entropy: Any                     #: J/(mol K)
    internal_energy: Any             #: J/mol
    gibbs_energy: Any                #: J/mol
    joule_thomson_coefficient: Any   #: (dT/dP) at constant h, K/kPa
    isentropic_exponent: Any         #: -(v/P)(dP/dv) at constant s = w^2 M rho / P
    isothermal_compressibility: Any  #: kappa_T, 1/kPa
    thermal_expansion: Any           #: alpha_P, 1/K
    ln_fugacity_coefficient: Any     #: ln phi
    ideal_gas_heat_capacity: Any     #: cp0 at T, J/(mol K)
    saturation_pressure: Any         #: kPa at T; NaN where there is none
    equation_uncertainty: Any        #: relative; NaN where the publication states none
    uncertainty_coverage: Any        #: coverage factor k of that figure
    spinodal_pressure: Any           #: kPa: the spinodal of the branch whose root is returned; NaN where none
    phase: Any                       #: "liquid", "metastable liquid", "vapour", "metastable vapour", ...
    in_range: Any                    #: True inside the equation's stated range
    reason: Any                      #: "ok", or why there is no density ("no vapour root", ...)
    branch: Any                      #: the branch asked for: "liquid", "vapour" or "stable"


class SaturationThermo(NamedTuple):
    """The two saturated phases at a temperature, each a Thermo: the liquid
    on the liquid branch, the vapour on the vapour branch, at the pressure
    and densities of saturation()."""

    liquid: Thermo
    vapour: Thermo
