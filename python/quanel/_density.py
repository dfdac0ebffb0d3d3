# SPDX-License-Identifier: MIT
"""liquid_density and liquid_state for scalars, sequences and NumPy arrays.

The states go to the library in one call (QuanelDensities or
QuanelLiquidStates), whatever their number: no Python loop over them.
"""

import ctypes
from typing import Any, Sequence, Union

from . import _arguments as arguments
from ._errors import NoDensityError
from ._library import load_library
from ._results import LiquidState
from ._structures import StateRecord
from ._texts import phases, reasons

#: A temperature or pressure argument: a number, a sequence of numbers, or a
#: NumPy array (one of the two may be a scalar broadcast against the other).
Values = Union[float, Sequence[float], Any]

_DOUBLE_P = ctypes.POINTER(ctypes.c_double)


class _States(arguments.Shaped):
    """The temperatures and pressures as contiguous doubles for the library."""

    def __init__(self, temperature, pressure):
        if arguments.is_numpy_array(temperature) or arguments.is_numpy_array(pressure):
            import numpy

            self.numpy = numpy
            t, p = numpy.broadcast_arrays(_numeric_array(numpy, temperature, "temperature"),
                                          _numeric_array(numpy, pressure, "pressure"))
            self.shape = t.shape
            # The library takes contiguous, aligned native doubles (a view
            # into a byte buffer at an odd offset is copied).
            self.temperatures = numpy.require(t, numpy.float64, ["C", "A"]).reshape(-1)
            self.pressures = numpy.require(p, numpy.float64, ["C", "A"]).reshape(-1)
            self.count = self.temperatures.size
            self.t_pointer = self.temperatures.ctypes.data_as(_DOUBLE_P)
            self.p_pointer = self.pressures.ctypes.data_as(_DOUBLE_P)
            return
        self.numpy = None
        if arguments.is_sequence(temperature) or arguments.is_sequence(pressure):
            ts = _reals(temperature, "temperature")
            ps = _reals(pressure, "pressure")
            if ts is not None and ps is not None and len(ts) != len(ps):
                raise ValueError(f"{len(ts)} temperatures and {len(ps)} pressures")
            count = len(ts) if ts is not None else len(ps)
            ts = ts if ts is not None else [arguments.real(temperature, "temperature")] * count
            ps = ps if ps is not None else [arguments.real(pressure, "pressure")] * count
            self.shape = count
        else:
            ts = [arguments.real(temperature, "temperature")]
            ps = [arguments.real(pressure, "pressure")]
            self.shape = None
        self.count = len(ts)
        self.temperatures = (ctypes.c_double * self.count)(*ts)
        self.pressures = (ctypes.c_double * self.count)(*ps)
        self.t_pointer = ctypes.cast(self.temperatures, _DOUBLE_P)
        self.p_pointer = ctypes.cast(self.pressures, _DOUBLE_P)

    def first(self, flags):
        """The flat index of the first true flag."""
        return next(i for i, flag in enumerate(flags) if flag)


def _numeric_array(numpy, value, name):
    array = numpy.asarray(value)
    if array.dtype.kind not in "fiu":
        raise TypeError(f"{name} must be real numbers, not an array of {array.dtype}")
    return array


def _reals(value, name):
    if not arguments.is_sequence(value):
        return None
    return [arguments.real(v, name) for v in value]


class _Call:
    """A call's arguments, checked in the order of the signature, its states
    and the library."""

    def __init__(self, temperature, pressure, fluid, gerg, errors, threads):
        self.code = arguments.fluid_code(fluid)
        self.flag = arguments.variant_flag(gerg)
        self.raising = arguments.raises(errors)
        self.threads = arguments.thread_count(threads)
        self.library = load_library()
        self.states = _States(temperature, pressure)

    def results(self, ctype):
        """A result buffer of ctype a state, and the pointer the library
        writes through: a NumPy array for NumPy input, a ctypes array else."""
        states = self.states
        if states.numpy is not None:
            results = states.numpy.empty(states.count, dtype=states.numpy.dtype(ctype))
            return results, results.ctypes.data_as(ctypes.POINTER(ctype))
        results = (ctype * states.count)()
        return results, results

    def check(self, found, missing):
        """With errors="raise", NoDensityError for the first state without a
        density when the library found fewer than all; missing() gives a flag
        a state, true where it has none."""
        if self.raising and found < self.states.count:
            raise self._no_density(self.states.first(missing()))

    def _no_density(self, flat):
        """The NoDensityError for the state at flat index `flat`."""
        record = StateRecord()
        t, p = self.states.temperatures[flat], self.states.pressures[flat]
        self.library.QuanelLiquidState(t, p, self.code, self.flag, ctypes.byref(record))
        return NoDensityError(reasons()[record.status], float(t), float(p), self.code, bool(self.flag),
                              self.states.index(flat))


def liquid_density(temperature: Values, pressure: Values, fluid: Union[str, int], gerg: bool = False, *,
                   errors: str = "nan", threads: int = 1) -> Any:
    """Liquid molar density in mol/L at temperature (K) and pressure (kPa).

    fluid: a name ("co2", "carbon dioxide", "carbon-dioxide", any case) or a
    code 0 to 5 (see ``quanel.FLUIDS``).  gerg: False for the fluid's
    reference equation, True for its GERG-2004 equation (nitrous oxide has
    one equation); True, False, 0, 1 or a NumPy bool, anything else is a
    TypeError.

    Scalars give a float, sequences (one of the two may be a scalar) a list,
    NumPy arrays a float64 array of the broadcast shape.  Each value has the
    bits of the C function QuanelLiquidDensity for the same state.  Where
    there is no density the value is NaN (errors="nan") or NoDensityError is
    raised for the first such state (errors="raise"); liquid_state gives the
    reason for every state.

    threads: worker threads for an array (1, the default, computes in the
    caller's thread, which suits Dask workers and other process pools; 0 one
    per core).
    """
    call = _Call(temperature, pressure, fluid, gerg, errors, threads)
    states = call.states
    densities, out = call.results(ctypes.c_double)
    found = call.library.QuanelDensities(states.count, states.t_pointer, states.p_pointer, call.code, call.flag, out,
                                         call.threads)
    call.check(found, lambda: (d != d for d in densities))
    return states.shaped(densities)


def liquid_state(temperature: Values, pressure: Values, fluid: Union[str, int], gerg: bool = False, *,
                 errors: str = "nan", threads: int = 1) -> LiquidState:
    """The liquid density at temperature (K) and pressure (kPa) with what it is.

    Takes the arguments of liquid_density and returns a LiquidState: density
    (mol/L, the bits of liquid_density), phase ("liquid", "metastable liquid",
    "supercritical dense", "supercritical gas-like"; "" without a density
    and for the 0 that a pressure below 1e-16 kPa gives),
    in_range (inside the equation's stated range), reason ("ok", or why there
    is no density), saturation_pressure and spinodal_pressure (kPa at the
    temperature, NaN where there is none).  Its fields are scalars for
    scalars, lists for sequences and NumPy arrays for arrays.  errors="raise"
    raises NoDensityError for the first state without a density.
    """
    call = _Call(temperature, pressure, fluid, gerg, errors, threads)
    states = call.states
    numpy = states.numpy
    records, out = call.results(StateRecord)
    found = call.library.QuanelLiquidStates(states.count, states.t_pointer, states.p_pointer, call.code, call.flag,
                                            out, call.threads)
    call.check(found, lambda: (s != 0 for s in (records["status"] if numpy is not None else
                                                 (r.status for r in records))))
    if numpy is not None:
        words = numpy.array(phases())
        texts = numpy.array(reasons())
        return LiquidState(
            density=states.shaped(numpy.ascontiguousarray(records["density"])),
            phase=states.shaped(words[records["phase"]]),
            in_range=states.shaped(records["inRange"] != 0),
            reason=states.shaped(texts[records["status"]]),
            saturation_pressure=states.shaped(numpy.ascontiguousarray(records["saturationPressure"])),
            spinodal_pressure=states.shaped(numpy.ascontiguousarray(records["spinodalPressure"])))
    words, texts = phases(), reasons()
    return LiquidState(
        density=states.shaped(r.density for r in records),
        phase=states.shaped(words[r.phase] for r in records),
        in_range=states.shaped(r.inRange != 0 for r in records),
        reason=states.shaped(texts[r.status] for r in records),
        saturation_pressure=states.shaped(r.saturationPressure for r in records),
        spinodal_pressure=states.shaped(r.spinodalPressure for r in records))
