# SPDX-License-Identifier: MIT
"""saturation and saturation_temperature: the vapour-liquid equilibrium of an
equation at a temperature, or at a pressure, for scalars, sequences and
NumPy arrays.

A scalar goes to the single calls (QuanelSaturation,
QuanelSaturationTemperature, QuanelVaporisationEnthalpy); a sequence or an
array to the library in one call for the saturation states
(QuanelSaturationArray or QuanelSaturationTemperatureArray) and one for the
enthalpies of vaporisation (QuanelVaporisationEnthalpyArray), whatever its
size: no Python loop over the elements, each element the bits of the
single calls.
"""

import ctypes
from typing import Any, Sequence, Union

from . import _arguments as arguments
from ._density import _numeric_array
from ._errors import NoSaturationError
from ._library import load_library
from ._results import Saturation, SaturationTemperature
from ._structures import SaturationRecord
from ._texts import reasons

#: A temperature or pressure argument: a number, a sequence of numbers or a
#: NumPy array.
Values = Union[float, Sequence[float], Any]

_DOUBLE_P = ctypes.POINTER(ctypes.c_double)
_RECORD_P = ctypes.POINTER(SaturationRecord)


class _Values(arguments.Shaped):
    """One argument's values as contiguous doubles for the library, and
    the result buffers of its shape."""

    def __init__(self, value, name):
        self.name = name
        if arguments.is_numpy_array(value):
            import numpy

            self.numpy = numpy
            array = _numeric_array(numpy, value, name)
            self.shape = array.shape
            # Contiguous, aligned native doubles (anything else is copied).
            self.values = numpy.require(array, numpy.float64, ["C", "A"]).reshape(-1)
            self.count = self.values.size
            self.pointer = self.values.ctypes.data_as(_DOUBLE_P)
            return
        self.numpy = None
        if arguments.is_sequence(value):
            values = [arguments.real(v, name) for v in value]
            self.shape = len(values)
        else:
            values = [arguments.real(value, name)]
            self.shape = None
        self.count = len(values)
        self.values = (ctypes.c_double * self.count)(*values)
        self.pointer = ctypes.cast(self.values, _DOUBLE_P)

    def doubles(self):
        """A buffer of count doubles and the pointer the library writes through."""
        if self.numpy is not None:
            buffer = self.numpy.empty(self.count)
            return buffer, buffer.ctypes.data_as(_DOUBLE_P)
        buffer = (ctypes.c_double * self.count)()
        return buffer, ctypes.cast(buffer, _DOUBLE_P)

    def records(self):
        """A buffer of count saturation records and its pointer."""
        if self.numpy is not None:
            buffer = self.numpy.empty(self.count, dtype=self.numpy.dtype(SaturationRecord))
            return buffer, buffer.ctypes.data_as(_RECORD_P)
        buffer = (SaturationRecord * self.count)()
        return buffer, ctypes.cast(buffer, _RECORD_P)


    def fields(self, records):
        """The pressures, liquid and vapour densities and reasons of the
        records, each in the input's shape."""
        if self.numpy is not None:
            return (self.shaped(records["pressure"]), self.shaped(records["liquidDensity"]),
                    self.shaped(records["vapourDensity"]), self.shaped(self.numpy.array(reasons())[records["status"]]))
        texts = reasons()
        return (self.shaped(r.pressure for r in records), self.shaped(r.liquidDensity for r in records),
                self.shaped(r.vapourDensity for r in records), self.shaped(texts[r.status] for r in records))

    def statuses(self, records):
        return records["status"] if self.numpy is not None else [r.status for r in records]


class _Call:
    """A call's arguments, checked in the order of the signature, and its values."""

    def __init__(self, value, name, fluid, gerg, errors, threads):
        self.code = arguments.fluid_code(fluid)
        self.flag = arguments.variant_flag(gerg)
        self.raising = arguments.raises(errors)
        self.threads = arguments.thread_count(threads)
        self.library = load_library()
        self.values = _Values(value, name)

    def check(self, found, records):
        """With errors="raise", NoSaturationError for the first element
        without a saturation state when the library found fewer than all."""
        values = self.values
        if not self.raising or found == values.count:
            return
        statuses = values.statuses(records)
        flat = next(i for i, status in enumerate(statuses) if status != 0)
        raise NoSaturationError(reasons()[int(statuses[flat])], values.name, float(values.values[flat]), self.code,
                                bool(self.flag), values.index(flat))

    def enthalpies(self, pointer):
        """h'' - h' at the count temperatures behind pointer."""
        values = self.values
        enthalpy, out = values.doubles()
        self.library.QuanelVaporisationEnthalpyArray(values.count, pointer, self.code, self.flag, out, self.threads)
        return values.shaped(enthalpy)


def saturation(temperature: Values, fluid: Union[str, int], gerg: bool = False, *, errors: str = "nan",
               threads: int = 1) -> Saturation:
    """The saturation state at temperature (K): a Saturation of the pressure
    (kPa), the liquid and vapour densities (mol/L) and the reason ("ok", or
    why there is none: "no saturation state" above the equation's own
    critical temperature (``equation(...).own_critical_temperature``) and
    below its minimum temperature, "invalid input"; the numbers are NaN
    then) and the enthalpy of vaporisation h'' - h' (J/mol) at the saturated
    densities.  fluid and gerg as for liquid_density.

    A scalar gives scalar fields, a sequence lists, a NumPy array arrays of
    its shape; each element has the bits of the scalar call.  Where there is
    no saturation state the numbers are NaN (errors="nan") or
    NoSaturationError is raised for the first such element
    (errors="raise").  threads as for liquid_density.
    """
    call = _Call(temperature, "temperature", fluid, gerg, errors, threads)
    values = call.values
    if values.shape is None:
        t = values.values[0]
        record = SaturationRecord()
        call.library.QuanelSaturation(t, call.code, call.flag, ctypes.byref(record))
        call.check(int(record.status == 0), [record])
        return Saturation(record.pressure, record.liquidDensity, record.vapourDensity, reasons()[record.status],
                          call.library.QuanelVaporisationEnthalpy(t, call.code, call.flag))
    records, out = values.records()
    found = call.library.QuanelSaturationArray(values.count, values.pointer, call.code, call.flag, out,
                                               call.threads)
    call.check(found, records)
    return Saturation(*values.fields(records), call.enthalpies(values.pointer))


def saturation_temperature(pressure: Values, fluid: Union[str, int], gerg: bool = False, *, errors: str = "nan",
                           threads: int = 1) -> SaturationTemperature:
    """The saturation state at the temperature where the saturation pressure
    is pressure (kPa): a SaturationTemperature of that temperature (K), the
    saturation pressure there (kPa), the liquid and vapour densities (mol/L)
    and the reason ("ok", or "no saturation state" above the equation's own
    critical pressure and below the saturation pressure at its minimum
    temperature, "invalid input" for a pressure that is not finite; the
    numbers are NaN then) and the enthalpy of vaporisation h'' - h' (J/mol)
    there.  fluid and gerg as for liquid_density.

    Scalars, sequences and NumPy arrays, errors and threads as for
    saturation.
    """
    call = _Call(pressure, "pressure", fluid, gerg, errors, threads)
    values = call.values
    if values.shape is None:
        record = SaturationRecord()
        t = ctypes.c_double()
        call.library.QuanelSaturationTemperature(values.values[0], call.code, call.flag, ctypes.byref(t),
                                                 ctypes.byref(record))
        call.check(int(record.status == 0), [record])
        return SaturationTemperature(t.value, record.pressure, record.liquidDensity, record.vapourDensity,
                                     reasons()[record.status],
                                     call.library.QuanelVaporisationEnthalpy(t.value, call.code, call.flag))
    records, out = values.records()
    temperatures, t_out = values.doubles()
    found = call.library.QuanelSaturationTemperatureArray(values.count, values.pointer, call.code, call.flag, t_out,
                                                          out, call.threads)
    call.check(found, records)
    return SaturationTemperature(values.shaped(temperatures), *values.fields(records),
                                 call.enthalpies(t_out))
