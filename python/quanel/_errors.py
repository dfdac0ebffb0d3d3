# SPDX-License-Identifier: MIT
"""The exceptions of errors="raise"."""

from ._arguments import fluid_name


class NoDensityError(ValueError):
    """There is no liquid density at a state (raised with ``errors="raise"``).

    Attributes: ``reason``, the library's text for why (``"no liquid root"``,
    ``"invalid input"``, ``"no root"``, ``"not converged"``); ``temperature``
    (K) and ``pressure`` (kPa) of the state; ``fluid`` (its code); ``gerg``;
    ``index``, the position of the state in the array (a tuple for NumPy
    input, an int for a sequence, None for scalars).  From thermo, the
    message names the branch ("no density on the vapour branch").
    """

    def __init__(self, reason, temperature, pressure, fluid, gerg, index=None, branch="liquid"):
        where = "" if index is None else f" at index {index}"
        what = "no liquid density" if branch == "liquid" else f"no density on the {branch} branch"
        super().__init__(f"{what}{where}: T = {temperature!r} K, P = {pressure!r} kPa, {fluid_name(fluid)}"
                         f"{' (GERG-2004)' if gerg else ''}: {reason}")
        self.reason = reason
        self.temperature = temperature
        self.pressure = pressure
        self.fluid = fluid
        self.gerg = gerg
        self.index = index


class NoSaturationError(ValueError):
    """There is no saturation state at a temperature or a pressure (raised
    by saturation and saturation_temperature with ``errors="raise"``).

    Attributes: ``reason``, the library's text for why (``"no saturation
    state"``, ``"invalid input"``); ``temperature`` (K, for saturation) or
    ``pressure`` (kPa, for saturation_temperature), the other None;
    ``fluid`` (its code); ``gerg``; ``index``, the position of the element in
    the array (a tuple for NumPy input, an int for a sequence, None for
    scalars).
    """

    def __init__(self, reason, name, value, fluid, gerg, index=None):
        where = "" if index is None else f" at index {index}"
        given = f"T = {value!r} K" if name == "temperature" else f"P = {value!r} kPa"
        super().__init__(f"no saturation state{where}: {given}, {fluid_name(fluid)}"
                         f"{' (GERG-2004)' if gerg else ''}: {reason}")
        self.reason = reason
        self.temperature = value if name == "temperature" else None
        self.pressure = value if name == "pressure" else None
        self.fluid = fluid
        self.gerg = gerg
        self.index = index
