# SPDX-License-Identifier: MIT
"""Liquid molar densities of six pure fluids from Helmholtz equations of state.

    >>> import quanel
    >>> quanel.liquid_density(250.0, 5000.0, "co2")     # K, kPa -> mol/L
    24.05964313894595

Units: K, kPa, mol/L.  NumPy arrays are computed in one library call;
liquid_state says what each density is (phase, range, reason),
liquid_properties adds its derivatives, compressibility, expansion, fugacity
coefficient, residual enthalpy and entropy and the equation's stated
uncertainty, input_uncertainty the density uncertainty of uncertain inputs;
saturation, saturation_temperature and equation give the equation's
saturation state (with the enthalpy of vaporisation) and published data;
thermo gives the whole state (cp, cv, the speed of sound, enthalpy,
entropy, the Joule-Thomson coefficient, ...) on the liquid, vapour or
stable branch, saturation_thermo both saturated phases.
mixture, bubble_point and dew_point the states, bubble and dew points of
GERG-2008 mixtures of carbon dioxide, nitrogen, hydrogen, oxygen and argon;
flash their split into liquid and vapour at (T, P);
phase_envelope their phase envelopes.

The work is done by the bundled extended library ``libquanel-ext`` through
ctypes; QUANEL_LIBRARY (the path of a libquanel, whose folder holds
libquanel-ext too) or QUANEL_EXT_LIBRARY (the extended library's own path)
load another build instead.
"""

from ._arguments import FLUIDS, fluid_code
from ._density import liquid_density, liquid_state
from ._envelope import PhaseEnvelope, phase_envelope
from ._equation import equation
from ._flash import Flash, flash
from ._errors import NoDensityError, NoSaturationError
from ._library import load_library
from ._mixture import (MixtureState, NoMixtureStateError, SaturationPoint, bubble_point, bubble_temperature,
                       dew_point, dew_temperature, mixture)
from ._properties import input_uncertainty, liquid_properties
from ._results import (Equation, LiquidProperties, LiquidState, Saturation, SaturationTemperature, SaturationThermo,
                       Thermo)
from ._saturation import saturation, saturation_temperature
from ._thermo import BRANCHES, saturation_thermo, thermo
from ._version import __version__

__all__ = ["BRANCHES", "FLUIDS", "Equation", "LiquidProperties", "LiquidState", "MixtureState", "NoDensityError",
           "NoMixtureStateError", "NoSaturationError", "PhaseEnvelope", "Saturation", "SaturationPoint", "SaturationTemperature",
           "SaturationThermo", "Thermo", "bubble_point", "bubble_temperature", "dew_point", "dew_temperature",
           "equation", "fluid_code", "input_uncertainty", "liquid_density", "liquid_properties", "liquid_state",
           "load_library", "mixture", "phase_envelope", "saturation", "saturation_temperature", "saturation_thermo",
           "thermo", "Flash", "flash"]
