# SPDX-License-Identifier: MIT
"""saturation and saturation_temperature: the vapour-liquid equilibrium of an
equation at a temperature, or at a pressure."""

import ctypes
from typing import Union

from . import _arguments as arguments
from ._library import load_library
from ._results import Saturation, SaturationTemperature
from ._structures import SaturationRecord
from ._texts import reasons


def saturation(temperature: float, fluid: Union[str, int], gerg: bool = False) -> Saturation:
    """The saturation state at temperature (K): a Saturation of the pressure
    (kPa), the liquid and vapour densities (mol/L) and the reason ("ok", or
    why there is none: "no saturation state" above the equation's own
    critical temperature (``equation(...).own_critical_temperature``) and
    below its minimum temperature, "invalid input"; the numbers are NaN
    then) and the enthalpy of vaporisation h'' - h' (J/mol) at the saturated
    densities.  fluid and gerg as for liquid_density.
    """
    code = arguments.fluid_code(fluid)
    flag = arguments.variant_flag(gerg)
    t = arguments.real(temperature, "temperature")
    record = SaturationRecord()
    library = load_library()
    library.QuanelSaturation(t, code, flag, ctypes.byref(record))
    return Saturation(record.pressure, record.liquidDensity, record.vapourDensity, reasons()[record.status],
                      library.QuanelVaporisationEnthalpy(t, code, flag))


def saturation_temperature(pressure: float, fluid: Union[str, int], gerg: bool = False) -> SaturationTemperature:
    """The saturation state at the temperature where the saturation pressure
    is pressure (kPa): a SaturationTemperature of that temperature (K), the
    saturation pressure there (kPa), the liquid and vapour densities (mol/L)
    and the reason ("ok", or "no saturation state" above the equation's own
    critical pressure and below the saturation pressure at its minimum
    temperature, "invalid input" for a pressure that is not finite; the
    numbers are NaN then) and the enthalpy of vaporisation h'' - h' (J/mol)
    there.  fluid and gerg as for liquid_density.
    """
    code = arguments.fluid_code(fluid)
    flag = arguments.variant_flag(gerg)
    p = arguments.real(pressure, "pressure")
    record = SaturationRecord()
    temperature = ctypes.c_double()
    library = load_library()
    library.QuanelSaturationTemperature(p, code, flag, ctypes.byref(temperature), ctypes.byref(record))
    return SaturationTemperature(temperature.value, record.pressure, record.liquidDensity, record.vapourDensity,
                                 reasons()[record.status],
                                 library.QuanelVaporisationEnthalpy(temperature.value, code, flag))
