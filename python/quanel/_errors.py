# SPDX-License-Identifier: MIT
"""The exception of errors="raise"."""

from ._arguments import fluid_name


class NoDensityError(ValueError):
    """There is no liquid density at a state (raised with ``errors="raise"``).

    Attributes: ``reason``, the library's text for why (``"no liquid root"``,
    ``"invalid input"``, ``"no root"``, ``"not converged"``); ``temperature``
    (K) and ``pressure`` (kPa) of the state; ``fluid`` (its code); ``gerg``;
    ``index``, the position of the state in the array (a tuple for NumPy
    input, an int for a sequence, None for scalars).
    """

    def __init__(self, reason, temperature, pressure, fluid, gerg, index=None):
        where = "" if index is None else f" at index {index}"
        super().__init__(f"no liquid density{where}: T = {temperature!r} K, P = {pressure!r} kPa, {fluid_name(fluid)}"
                         f"{' (GERG-2004)' if gerg else ''}: {reason}")
        self.reason = reason
        self.temperature = temperature
        self.pressure = pressure
        self.fluid = fluid
        self.gerg = gerg
        self.index = index
