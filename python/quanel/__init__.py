"""Liquid molar densities of six pure fluids from Helmholtz equations of state.

    >>> import quanel
    >>> quanel.liquid_density(250.0, 5000.0, "co2")     # K, kPa -> mol/L
    24.05964313894595

The work is done by the shared library ``libquanel`` through ctypes; see
:func:`liquid_density` for how the library is found.
"""

from ._density import FLUIDS, fluid_code, liquid_density
from ._library import load_library

__all__ = ["FLUIDS", "fluid_code", "liquid_density", "load_library"]
__version__ = "1.0.0"
