# SPDX-License-Identifier: MIT
"""The phase envelope of a mixture (QuanelPhaseEnvelope): the dew and bubble
curves traced as one curve through the critical point, as NumPy arrays, with
the critical point, the cricondenbar and the cricondentherm."""

import ctypes
from typing import Any, NamedTuple

from . import _arguments as arguments
from ._library import load_library
from ._mixture import COMPONENTS, NoMixtureStateError, _one_composition
from ._structures import EnvelopePointRecord, EnvelopeRecord
from ._texts import reasons

_DOUBLE_P = ctypes.POINTER(ctypes.c_double)
KINDS = {1: "bubble", 2: "dew", 3: "critical"}


class PhaseEnvelope(NamedTuple):
    """A phase envelope: its points in order along the curve (dew points from
    the low-temperature end, the critical point, bubble points) as arrays,
    and its three points, each a (temperature K, pressure kPa) tuple (the
    critical point with its density, mol/L), NaN where there is none."""

    temperature: Any     #: K, an array
    pressure: Any        #: kPa
    density: Any         #: mol/L of the phase of the mixture's composition
    incipient: Any       #: the other phase's mole fractions, an array of shape (n, 5) in COMPONENTS order
    kind: Any            #: "bubble", "dew" or "critical" for each point
    critical_point: tuple    #: (T, P, rho)
    cricondenbar: tuple      #: (T, P), the highest pressure; NaN where it is an end of the curve
    cricondentherm: tuple    #: (T, P), the highest temperature
    reason: str          #: "ok", or why the envelope is missing or incomplete

    def bubble(self):
        """The bubble curve from the critical point on: (temperatures, pressures)."""
        mask = self.kind != "dew"
        return self.temperature[mask], self.pressure[mask]

    def dew(self):
        """The dew curve up to the critical point: (temperatures, pressures)."""
        mask = self.kind != "bubble"
        return self.temperature[mask], self.pressure[mask]


def phase_envelope(composition, *, max_points: int = 1000, errors: str = "nan") -> PhaseEnvelope:
    """The phase envelope of `composition` (a dict of the short names
    co2, n2, h2, o2, ar or a 5-vector of mole fractions summing to 1).

    At most `max_points` points (100 or more).  Where the library has no
    whole envelope (no dew point at its low-temperature end, or a trace that
    stopped short) the reason says so and the points found stand;
    errors="raise" raises NoMixtureStateError then.  See docs/mixtures.md,
    "The phase envelope".
    """
    import numpy

    raising = arguments.raises(errors)
    count = int(max_points)
    x = (ctypes.c_double * 5)(*_one_composition(composition))
    points = (EnvelopePointRecord * max(count, 1))()
    summary = EnvelopeRecord()
    status = load_library().QuanelPhaseEnvelope(ctypes.cast(x, _DOUBLE_P), count, points, ctypes.byref(summary))
    reason = reasons()[status]
    if raising and status != 0:
        raise NoMixtureStateError(reason, None, None, list(x))
    n = summary.pointCount
    chosen = points[:n]
    return PhaseEnvelope(
        temperature=numpy.array([p.temperature for p in chosen], dtype=float),
        pressure=numpy.array([p.pressure for p in chosen], dtype=float),
        density=numpy.array([p.density for p in chosen], dtype=float),
        incipient=numpy.array([list(p.incipient) for p in chosen], dtype=float).reshape(n, len(COMPONENTS)),
        kind=numpy.array([KINDS[p.kind] for p in chosen], dtype=object),
        critical_point=(summary.criticalTemperature, summary.criticalPressure, summary.criticalDensity),
        cricondenbar=(summary.cricondenbarTemperature, summary.cricondenbarPressure),
        cricondentherm=(summary.cricondenthermTemperature, summary.cricondenthermPressure),
        reason=reason)
