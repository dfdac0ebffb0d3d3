# SPDX-License-Identifier: MIT
"""flash: the split of a GERG-2008 mixture at (T, P) into liquid and vapour
(docs/mixtures.md), one state or arrays of states in one library call
(QuanelFlashArray), compositions as for mixture()."""

import ctypes
from typing import Any, NamedTuple

from . import _arguments as arguments
from ._density import _States
from ._library import load_library
from ._mixture import COMPONENTS, NoMixtureStateError, _compositions
from ._structures import FlashRecord
from ._texts import reasons

_DOUBLE_P = ctypes.POINTER(ctypes.c_double)


class Flash(NamedTuple):
    """The flash of a stream.

    For a scalar input each field is a scalar and the compositions are dicts
    of the five short names; for sequences, lists (of dicts); for NumPy
    arrays, arrays of the broadcast shape (the compositions with a last axis
    of 5, fluid-code order).  One phase: vapour_fraction 0 (liquid or dense)
    or 1 (vapour or gas-like), that phase's composition the stream's, the
    other phase's composition and density NaN.
    """

    vapour_fraction: Any  #: molar, 0 to 1
    liquid: Any           #: mole fractions of the liquid (the denser phase)
    vapour: Any           #: mole fractions of the vapour
    liquid_density: Any   #: mol/L
    vapour_density: Any   #: mol/L
    phase_count: Any      #: 1 or 2 (0 for refused input)
    reason: Any           #: "ok", or why there is no answer ("invalid input", "not converged")


def flash(temperature, pressure, composition, *, errors: str = "nan", threads: int = 1) -> Flash:
    """The flash of `composition` at temperature (K) and pressure (kPa):
    whether it splits, the vapour fraction, each phase's composition and
    density.  composition as for mixture() (one for all states, or one per
    state).  Each element has the bits of a single QuanelFlashTP call.
    errors="raise" raises NoMixtureStateError for the first state without an
    answer.  threads: as for liquid_density."""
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
        records = numpy.empty(states.count, dtype=numpy.dtype(FlashRecord))
        out = records.ctypes.data_as(ctypes.POINTER(FlashRecord))
    else:
        records = (FlashRecord * states.count)()
        out = records
    found = library.QuanelFlashArray(states.count, states.t_pointer, states.p_pointer, ctypes.cast(x, _DOUBLE_P),
                                     1 if rows is None else 0, out, count_threads)
    texts = reasons()
    statuses = records["status"] if numpy is not None else [r.status for r in records]
    if raising and found < states.count:
        flat_index = next(i for i, s in enumerate(statuses) if s != 0)
        row = flat[:5] if rows is None else flat[5 * flat_index:5 * flat_index + 5]
        raise NoMixtureStateError(texts[statuses[flat_index]], float(states.temperatures[flat_index]),
                                  float(states.pressures[flat_index]), row, states.index(flat_index))
    if numpy is not None:
        shape = () if states.shape is None else tuple(states.shape)

        def phases(field):
            values = numpy.ascontiguousarray(records[field])
            return values.reshape(shape + (5,)) if shape else dict(zip(COMPONENTS, values[0].tolist()))

        return Flash(states.shaped(numpy.ascontiguousarray(records["vapourFraction"])), phases("liquid"),
                     phases("vapour"), states.shaped(numpy.ascontiguousarray(records["liquidDensity"])),
                     states.shaped(numpy.ascontiguousarray(records["vapourDensity"])),
                     states.shaped(numpy.ascontiguousarray(records["phaseCount"])),
                     states.shaped(numpy.array(texts)[records["status"]]))
    return Flash(states.shaped(r.vapourFraction for r in records),
                 states.shaped(dict(zip(COMPONENTS, r.liquid)) for r in records),
                 states.shaped(dict(zip(COMPONENTS, r.vapour)) for r in records),
                 states.shaped(r.liquidDensity for r in records), states.shaped(r.vapourDensity for r in records),
                 states.shaped(r.phaseCount for r in records), states.shaped(texts[r.status] for r in records))
