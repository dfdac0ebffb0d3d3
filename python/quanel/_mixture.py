# SPDX-License-Identifier: MIT
"""mixture, bubble_point, dew_point, bubble_temperature and dew_temperature:
states, bubble and dew points of GERG-2008 mixtures of carbon dioxide,
nitrogen, hydrogen, oxygen and argon (docs/mixtures.md).

A composition is a dict of fluid names (or codes 0 to 4) to mole fractions,
the missing ones 0, or a sequence of five mole fractions in fluid-code order
(CO2, N2, H2, O2, Ar); the fractions must sum to 1 within 1e-9.  For
mixture, a NumPy array of shape (n, 5) (or a sequence of n compositions)
gives one composition per state.  The states go to the library in one call
(QuanelMixtureArray): no Python loop over them.
"""

import ctypes
import numbers
from typing import Any, NamedTuple

from . import _arguments as arguments
from ._density import _States
from ._library import load_library
from ._structures import MixtureRecord
from ._texts import phases, reasons

COMPONENTS = ("co2", "n2", "h2", "o2", "ar")
BRANCHES = {"liquid": 0, "vapour": 1, "vapor": 1, "stable": 2}
_DOUBLE_P = ctypes.POINTER(ctypes.c_double)


class MixtureState(NamedTuple):
    """A state of a mixture on the branch asked for.

    For a scalar input each field is a scalar; for sequences, lists; for
    NumPy arrays, arrays of the broadcast shape.  Every property is NaN where
    the branch has no root (or, on the stable branch, in two phases).
    """

    density: Any                         #: mol/L
    mass_density: Any                    #: kg/m3
    molar_mass: Any                      #: g/mol of the mixture
    compressibility_factor: Any          #: P / (rho R T)
    density_temperature_derivative: Any  #: (d rho/d T) at constant P and x, mol/(L K)
    density_pressure_derivative: Any     #: (d rho/d P) at constant T and x, mol/(L kPa)
    isothermal_compressibility: Any      #: 1/kPa
    thermal_expansion: Any               #: 1/K
    bubble_pressure: Any                 #: kPa at T, the lowest; NaN where the mixture has none
    dew_pressure: Any                    #: kPa at T, the highest; NaN where none
    lower_dew_pressure: Any              #: kPa, the second dew pressure of a retrograde band; NaN elsewhere
    upper_bubble_pressure: Any           #: kPa, where the bubble curve turns back; NaN elsewhere
    phase: Any                           #: where (T, P, x) lies: "liquid", "vapour", "two phases", "supercritical dense", "supercritical gas-like"
    stable: Any                          #: True where the root returned is the stable phase
    reason: Any                          #: "ok", or why there is no density ("no liquid root", "two phases", ...)


class SaturationPoint(NamedTuple):
    """A bubble or dew point: its temperature (K) and pressure (kPa), the
    incipient phase's mole fractions as a dict of the five short names, and
    "ok" or why there is none (NaNs then)."""

    temperature: float
    pressure: float
    incipient: dict
    reason: str


class NoMixtureStateError(ValueError):
    """No density, or no bubble or dew point, where errors="raise".

    Attributes: ``reason``, the library's text; ``temperature`` (K),
    ``pressure`` (kPa) (the one not given None for a bubble or dew point);
    ``composition``, the five mole fractions; ``index``, the position of the
    state in the array (None for scalars).
    """

    def __init__(self, reason, temperature, pressure, composition, index=None):
        where = "" if index is None else f" at index {index}"
        given = ", ".join(f"{name} = {value!r}" for name, value in (("T", temperature), ("P", pressure))
                          if value is not None)
        super().__init__(f"no mixture state{where}: {given}, x = {list(composition)}: {reason}")
        self.reason = reason
        self.temperature = temperature
        self.pressure = pressure
        self.composition = tuple(composition)
        self.index = index


def _component(key):
    code = arguments.fluid_code(key)
    if code >= len(COMPONENTS):
        raise ValueError(f"{key!r} is no component of the mixtures; use {', '.join(COMPONENTS)}")
    return code


def _one_composition(value):
    """Five floats in fluid-code order from a dict or a sequence of five."""
    if isinstance(value, dict):
        x = [0.0] * len(COMPONENTS)
        for key, fraction in value.items():
            code = _component(key)
            x[code] += arguments.real(fraction, "a mole fraction")
        return x
    if arguments.is_numpy_array(value):
        value = value.tolist()
    if arguments.is_sequence(value) and len(value) == len(COMPONENTS) and not any(
            arguments.is_sequence(v) or isinstance(v, dict) for v in value):
        return [arguments.real(v, "a mole fraction") for v in value]
    raise TypeError("a composition is a dict of component names to mole fractions or a sequence of five "
                    f"(CO2, N2, H2, O2, Ar), not {value!r}")


def _compositions(value):
    """(one flat list of 5 n floats, n or None for one composition)."""
    if arguments.is_numpy_array(value) and value.ndim == 2:
        rows = value.tolist()
    elif isinstance(value, dict) or (arguments.is_sequence(value) and len(value) == len(COMPONENTS) and all(
            isinstance(v, numbers.Real) for v in value)) or (arguments.is_numpy_array(value) and value.ndim == 1):
        return _one_composition(value), None
    elif arguments.is_sequence(value):
        rows = list(value)
    else:
        raise TypeError(f"a composition is a dict or a sequence of five mole fractions, not {value!r}")
    flat = []
    for row in rows:
        flat.extend(_one_composition(row))
    return flat, len(rows)


def _branch(branch):
    if isinstance(branch, str) and branch.lower() in BRANCHES:
        return BRANCHES[branch.lower()]
    raise ValueError(f"branch must be one of {', '.join(BRANCHES)}, not {branch!r}")


_FIELDS = (("density", "density"), ("mass_density", "massDensity"), ("molar_mass", "molarMass"),
           ("compressibility_factor", "compressibilityFactor"),
           ("density_temperature_derivative", "densityTemperatureDerivative"),
           ("density_pressure_derivative", "densityPressureDerivative"),
           ("isothermal_compressibility", "isothermalCompressibility"), ("thermal_expansion", "thermalExpansion"),
           ("bubble_pressure", "bubblePressure"), ("dew_pressure", "dewPressure"),
           ("lower_dew_pressure", "lowerDewPressure"), ("upper_bubble_pressure", "upperBubblePressure"))


def mixture(temperature, pressure, composition, *, branch: str = "liquid", errors: str = "nan",
            threads: int = 1) -> MixtureState:
    """The state of a mixture at temperature (K) and pressure (kPa).

    composition: a dict such as {"co2": 0.96, "n2": 0.02, "o2": 0.01,
    "ar": 0.005, "h2": 0.005}, a sequence of five mole fractions (CO2, N2,
    H2, O2, Ar), or one composition per state (a NumPy array of shape
    (n, 5) or a sequence of n compositions).  branch: "liquid" (the liquid
    or dense root), "vapour" (the root continuous with the dilute gas) or
    "stable" (the stable phase; "two phases" where none is).  Returns a
    MixtureState; each element has the bits of a single QuanelMixture call.
    errors="raise" raises NoMixtureStateError for the first state without a
    density.  threads: as for liquid_density.
    """
    code = _branch(branch)
    raising = arguments.raises(errors)
    count_threads = arguments.thread_count(threads)
    library = load_library()
    flat, rows = _compositions(composition)
    states = _States(temperature, pressure)
    if rows is not None and rows != states.count:
        if states.count != 1 or states.shape is not None and states.numpy is None:
            raise ValueError(f"{rows} compositions for {states.count} states")
        states = _States([states.temperatures[0]] * rows, [states.pressures[0]] * rows)
    x = (ctypes.c_double * len(flat))(*flat)
    numpy = states.numpy
    if numpy is not None:
        records = numpy.empty(states.count, dtype=numpy.dtype(MixtureRecord))
        out = records.ctypes.data_as(ctypes.POINTER(MixtureRecord))
    else:
        records = (MixtureRecord * states.count)()
        out = records
    found = library.QuanelMixtureArray(states.count, states.t_pointer, states.p_pointer,
                                       ctypes.cast(x, _DOUBLE_P), 1 if rows is None else 0, code, out,
                                       count_threads)
    texts, words = reasons(), phases()
    statuses = records["status"] if numpy is not None else [r.status for r in records]
    if raising and found < states.count:
        flat_index = next(i for i, s in enumerate(statuses) if s != 0)
        row = flat[:5] if rows is None else flat[5 * flat_index:5 * flat_index + 5]
        raise NoMixtureStateError(texts[statuses[flat_index]], float(states.temperatures[flat_index]),
                                  float(states.pressures[flat_index]), row, states.index(flat_index))
    if numpy is not None:
        values = {name: states.shaped(numpy.ascontiguousarray(records[field])) for name, field in _FIELDS}
        return MixtureState(**values, phase=states.shaped(numpy.array(words)[records["phase"]]),
                            stable=states.shaped(records["stable"] != 0),
                            reason=states.shaped(numpy.array(texts)[records["status"]]))
    values = {name: states.shaped(getattr(r, field) for r in records) for name, field in _FIELDS}
    return MixtureState(**values, phase=states.shaped(words[r.phase] for r in records),
                        stable=states.shaped(r.stable != 0 for r in records),
                        reason=states.shaped(texts[r.status] for r in records))


def _saturation_point(function, given, composition, errors, at_pressure):
    raising = arguments.raises(errors)
    value = arguments.real(given, "pressure" if at_pressure else "temperature")
    x = (ctypes.c_double * 5)(*_one_composition(composition))
    library = load_library()
    result = ctypes.c_double()
    incipient = (ctypes.c_double * 5)()
    status = getattr(library, function)(value, ctypes.cast(x, _DOUBLE_P), ctypes.byref(result),
                                        ctypes.cast(incipient, _DOUBLE_P))
    reason = reasons()[status]
    if raising and status != 0:
        raise NoMixtureStateError(reason, None if at_pressure else value, value if at_pressure else None, list(x))
    t, p = (result.value, value) if at_pressure else (value, result.value)
    return SaturationPoint(t, p, dict(zip(COMPONENTS, incipient)), reason)


def bubble_point(temperature: float, composition, *, errors: str = "nan") -> SaturationPoint:
    """The bubble point of the liquid `composition` at temperature (K): the
    pressure (kPa; the lowest where the bubble curve turns back) and the
    incipient vapour.  "no saturation state" (NaNs) where the mixture has no
    bubble point at T; errors="raise" raises NoMixtureStateError then."""
    return _saturation_point("QuanelBubblePoint", temperature, composition, errors, False)


def dew_point(temperature: float, composition, *, errors: str = "nan") -> SaturationPoint:
    """The dew point of the vapour `composition` at temperature (K): the
    pressure and the incipient liquid, as bubble_point."""
    return _saturation_point("QuanelDewPoint", temperature, composition, errors, False)


def bubble_temperature(pressure: float, composition, *, errors: str = "nan") -> SaturationPoint:
    """The bubble temperature of the liquid `composition` at pressure (kPa)."""
    return _saturation_point("QuanelBubbleTemperature", pressure, composition, errors, True)


def dew_temperature(pressure: float, composition, *, errors: str = "nan") -> SaturationPoint:
    """The dew temperature of the vapour `composition` at pressure (kPa)."""
    return _saturation_point("QuanelDewTemperature", pressure, composition, errors, True)
