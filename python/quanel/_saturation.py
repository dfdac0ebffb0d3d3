# SPDX-License-Identifier: MIT
"""saturation: the vapour-liquid equilibrium of an equation at a temperature."""

import ctypes
from typing import Union

from . import _arguments as arguments
from ._library import load_library
from ._results import Saturation
from ._structures import SaturationRecord
from ._texts import reasons


def saturation(temperature: float, fluid: Union[str, int], gerg: bool = False) -> Saturation:
    """The saturation state at temperature (K): a Saturation of the pressure
    (kPa), the liquid and vapour densities (mol/L) and the reason ("ok", or
    why there is none: "no saturation state" at or above the critical
    temperature and below the equation's minimum temperature, "invalid input",
    "not converged"; the numbers are NaN then) and the enthalpy of
    vaporisation h'' - h' (J/mol) at the saturated densities.  fluid and gerg
    as for liquid_density.
    """
    code = arguments.fluid_code(fluid)
    flag = arguments.variant_flag(gerg)
    t = arguments.real(temperature, "temperature")
    record = SaturationRecord()
    library = load_library()
    library.QuanelSaturation(t, code, flag, ctypes.byref(record))
    return Saturation(record.pressure, record.liquidDensity, record.vapourDensity, reasons()[record.status],
                      library.QuanelVaporisationEnthalpy(t, code, flag))
