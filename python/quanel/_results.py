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


class Saturation(NamedTuple):
    """The saturation state at a temperature; NaN values where there is none."""

    pressure: float         #: kPa
    liquid_density: float   #: mol/L
    vapour_density: float   #: mol/L
    reason: str             #: "ok", or why there is none, e.g. "no saturation state"


class SaturationTemperature(NamedTuple):
    """The saturation state at the temperature where the saturation pressure
    is the one given; NaN values where there is none."""

    temperature: float      #: K
    pressure: float         #: kPa, the saturation pressure there
    liquid_density: float   #: mol/L
    vapour_density: float   #: mol/L
    reason: str             #: "ok", or why there is none, e.g. "no saturation state"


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
