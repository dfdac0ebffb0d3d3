# SPDX-License-Identifier: MIT
"""thermo and saturation_thermo: the whole state on a branch of the
isotherm (QuanelThermoArray, one library call for any number of states)
and the two saturated phases (QuanelSaturationThermo)."""

import ctypes
from typing import Union

from . import _arguments as arguments
from ._density import Values, _Call
from ._errors import NoDensityError
from ._library import load_library
from ._results import SaturationThermo, Thermo
from ._saturation import _Values
from ._structures import THERMO_FIELDS, ThermoRecord
from ._texts import phases, reasons

#: The branches by name, in the order of their codes (QUANEL_BRANCH_...).
BRANCHES = ("liquid", "vapour", "stable")


def _branch_code(branch):
    """The code of a branch name; "vapor" is taken for "vapour"."""
    if not isinstance(branch, str):
        raise TypeError(f"branch must be one of {', '.join(map(repr, BRANCHES))}, not {branch!r}")
    name = "vapour" if branch == "vapor" else branch
    if name not in BRANCHES:
        raise ValueError(f"branch must be one of {', '.join(map(repr, BRANCHES))}, not {branch!r}")
    return BRANCHES.index(name)


def _fields(shaped, numpy, records):
    """A Thermo of the records, each field through shaped()."""
    if numpy is not None:
        words, texts, names = numpy.array(phases()), numpy.array(reasons()), numpy.array(BRANCHES)
        numbers = {name: shaped(numpy.ascontiguousarray(records[field])) for name, field in THERMO_FIELDS}
        return Thermo(**numbers, phase=shaped(words[records["phase"]]), in_range=shaped(records["inRange"] != 0),
                      reason=shaped(texts[records["status"]]), branch=shaped(names[records["branch"]]))
    words, texts = phases(), reasons()
    numbers = {name: shaped(getattr(r, field) for r in records) for name, field in THERMO_FIELDS}
    return Thermo(**numbers, phase=shaped(words[r.phase] for r in records),
                  in_range=shaped(r.inRange != 0 for r in records), reason=shaped(texts[r.status] for r in records),
                  branch=shaped(BRANCHES[r.branch] for r in records))


def thermo(temperature: Values, pressure: Values, fluid: Union[str, int], gerg: bool = False, *,
           branch: str = "liquid", errors: str = "nan", threads: int = 1) -> Thermo:
    """The whole state at temperature (K) and pressure (kPa) on a branch of
    the isotherm: density, mass density, Z, cv, cp, the speed of sound,
    enthalpy, entropy, internal and Gibbs energy, the Joule-Thomson
    coefficient, the isentropic exponent, kappa_T, alpha_P, ln phi, cp0, the
    saturation and spinodal pressures, the stated uncertainty, phase,
    in_range, reason and branch (a Thermo).

    branch: "liquid" (the default: the root of liquid_density), "vapour"
    (below the critical temperature the root on the vapour branch, up to the
    vapour spinodal pressure; "no vapour root" above it) or "stable" (the
    phase that is stable at T and P).  fluid, gerg, errors and threads as
    for liquid_density; scalars give scalar fields, sequences lists, NumPy
    arrays arrays of the broadcast shape, computed in one library call, each
    element the bits of the scalar call.  errors="raise" raises
    NoDensityError for the first state without a density.
    """
    code = _branch_code(branch)
    call = _Call(temperature, pressure, fluid, gerg, errors, threads)
    states = call.states
    records, out = call.results(ThermoRecord)
    found = call.library.QuanelThermoArray(states.count, states.t_pointer, states.p_pointer, call.code, call.flag,
                                           code, out, call.threads)
    numpy = states.numpy
    if call.raising and found < states.count:
        statuses = records["status"] if numpy is not None else [r.status for r in records]
        flat = states.first(s != 0 for s in statuses)
        raise NoDensityError(reasons()[int(statuses[flat])], float(states.temperatures[flat]),
                             float(states.pressures[flat]), call.code, bool(call.flag), states.index(flat),
                             BRANCHES[code])
    return _fields(states.shaped, numpy, records)


def saturation_thermo(temperature: Values, fluid: Union[str, int], gerg: bool = False) -> SaturationThermo:
    """The two saturated phases at temperature (K), each a Thermo at the
    saturation pressure and the densities of saturation(): the liquid
    (branch "liquid", phase "liquid") and the vapour (branch "vapour", phase
    "vapour"); vapour.enthalpy - liquid.enthalpy is the enthalpy of
    vaporisation.  Where there is no saturation state every number is NaN
    and reason says why.  Scalars, sequences and NumPy arrays as for
    saturation.
    """
    code = arguments.fluid_code(fluid)
    flag = arguments.variant_flag(gerg)
    values = _Values(temperature, "temperature")
    library = load_library()
    numpy = values.numpy
    if numpy is not None:
        liquid = numpy.empty(values.count, dtype=numpy.dtype(ThermoRecord))
        vapour = numpy.empty(values.count, dtype=numpy.dtype(ThermoRecord))
        pointer = ctypes.POINTER(ThermoRecord)
        base_l, base_v = liquid.ctypes.data, vapour.ctypes.data
        size = ctypes.sizeof(ThermoRecord)
        for i, t in enumerate(values.values.tolist()):
            library.QuanelSaturationThermo(t, code, flag, ctypes.cast(base_l + i * size, pointer),
                                           ctypes.cast(base_v + i * size, pointer))
    else:
        liquid = (ThermoRecord * values.count)()
        vapour = (ThermoRecord * values.count)()
        for i in range(values.count):
            library.QuanelSaturationThermo(values.values[i], code, flag, ctypes.byref(liquid[i]),
                                           ctypes.byref(vapour[i]))
    return SaturationThermo(_fields(values.shaped, numpy, liquid), _fields(values.shaped, numpy, vapour))
