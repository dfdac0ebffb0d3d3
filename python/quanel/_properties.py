# SPDX-License-Identifier: MIT
"""liquid_properties and input_uncertainty for scalars, sequences and NumPy
arrays, through the array call QuanelLiquidPropertiesArray: no Python loop
over the states in the library."""

import ctypes
import math
from typing import Union

from . import _arguments as arguments
from ._density import Values, _Call
from ._results import LiquidProperties
from ._structures import PROPERTY_FIELDS, PropertiesRecord
from ._texts import phases, reasons


def _properties_call(temperature, pressure, fluid, gerg, errors, threads):
    """The call's arguments and its records, computed."""
    call = _Call(temperature, pressure, fluid, gerg, errors, threads)
    states = call.states
    records, out = call.results(PropertiesRecord)
    found = call.library.QuanelLiquidPropertiesArray(states.count, states.t_pointer, states.p_pointer, call.code,
                                                     call.flag, out, call.threads)
    numpy = states.numpy
    call.check(found, lambda: (s != 0 for s in (records["status"] if numpy is not None else
                                                 (r.status for r in records))))
    return call, records


def liquid_properties(temperature: Values, pressure: Values, fluid: Union[str, int], gerg: bool = False, *,
                      errors: str = "nan", threads: int = 1) -> LiquidProperties:
    """The liquid density at temperature (K) and pressure (kPa) with its
    properties and the equation's stated uncertainty.

    Takes the arguments of liquid_state and returns a LiquidProperties: the
    density (mol/L, the bits of liquid_density), mass density (kg/m3), Z,
    (d rho/d T)_P, (d rho/d P)_T, kappa_T, alpha_P, (d P/d T)_rho, ln phi,
    residual enthalpy and entropy, cp - cv, the stated density uncertainty
    (relative) and its coverage factor, and the phase, in_range and reason of
    liquid_state.  Scalars give scalars, sequences lists, NumPy arrays arrays
    of the broadcast shape.  Numbers are NaN where there is no density and
    the uncertainty where the publication states none.  errors="raise"
    raises NoDensityError for the first state without a density.
    """
    call, records = _properties_call(temperature, pressure, fluid, gerg, errors, threads)
    states = call.states
    numpy = states.numpy
    if numpy is not None:
        words = numpy.array(phases())
        texts = numpy.array(reasons())
        numbers = {name: states.shaped(numpy.ascontiguousarray(records[field])) for name, field in PROPERTY_FIELDS}
        return LiquidProperties(density=states.shaped(numpy.ascontiguousarray(records["density"])), **numbers,
                                phase=states.shaped(words[records["phase"]]),
                                in_range=states.shaped(records["inRange"] != 0),
                                reason=states.shaped(texts[records["status"]]))
    words, texts = phases(), reasons()
    numbers = {name: states.shaped(getattr(r, field) for r in records) for name, field in PROPERTY_FIELDS}
    return LiquidProperties(density=states.shaped(r.density for r in records), **numbers,
                            phase=states.shaped(words[r.phase] for r in records),
                            in_range=states.shaped(r.inRange != 0 for r in records),
                            reason=states.shaped(texts[r.status] for r in records))


def _uncertainty(value, name):
    """An input uncertainty: a real number, finite and 0 or more."""
    value = arguments.real(value, name)
    if not (math.isfinite(value) and value >= 0.0):
        raise ValueError(f"{name} must be a finite number of 0 or more, not {value!r}")
    return value


def input_uncertainty(temperature: Values, pressure: Values, fluid: Union[str, int], gerg: bool = False, *,
                      u_temperature: float = 0.0, u_pressure: float = 0.0, errors: str = "nan",
                      threads: int = 1):
    """The relative density uncertainty that the inputs' uncertainties give,
    sqrt((alpha_P u_temperature)^2 + (kappa_T u_pressure)^2), with
    u_temperature in K and u_pressure in kPa (standard uncertainties give a
    standard uncertainty).  NaN where there is no density.

    The arguments of liquid_properties; scalars give a float (the C
    function QuanelInputUncertainty), sequences a list, arrays an array, each
    value the bits of that function.  It is the inputs' share alone: combine
    it with LiquidProperties.equation_uncertainty in quadrature at one
    coverage factor (docs/properties.md).
    """
    u_t = _uncertainty(u_temperature, "u_temperature")
    u_p = _uncertainty(u_pressure, "u_pressure")
    call, records = _properties_call(temperature, pressure, fluid, gerg, errors, threads)
    states = call.states
    numpy = states.numpy
    if states.shape is None:
        return call.library.QuanelInputUncertainty(states.temperatures[0], states.pressures[0], call.code, call.flag,
                                                   u_t, u_p)
    if numpy is not None:
        from_t = records["thermalExpansion"] * u_t
        from_p = records["isothermalCompressibility"] * u_p
        return states.shaped(numpy.sqrt(from_t * from_t + from_p * from_p))

    def combined(r):
        from_t = r.thermalExpansion * u_t
        from_p = r.isothermalCompressibility * u_p
        return math.sqrt(from_t * from_t + from_p * from_p) if r.status == 0 else math.nan

    return states.shaped(combined(r) for r in records)
