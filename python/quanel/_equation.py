# SPDX-License-Identifier: MIT
"""equation: the published data of an equation of state."""

import ctypes
import dataclasses
from typing import Union

from . import _arguments as arguments
from ._library import load_library
from ._results import Equation, snake_case
from ._structures import EquationRecord

# Equation's fields that are not the record's own, under another name.
_RENAMED = {"gerg": "variantFlag"}


def equation(fluid: Union[str, int], gerg: bool = False) -> Equation:
    """The equation of state used for a fluid (and gerg, as for
    liquid_density): its record name, formula, publication, range of
    validity (min/max temperature K, max pressure kPa, max density mol/L),
    critical, triple-point and reducing constants (K, kPa, mol/L), molar mass
    (g/mol), gas constant (J/(mol K)) and its numbers of terms.  A value the
    equation does not state is NaN (the GERG-2004 equations' triple pressure
    and density).
    """
    code = arguments.fluid_code(fluid)
    flag = arguments.variant_flag(gerg)
    record = EquationRecord()
    load_library().QuanelEquation(code, flag, ctypes.byref(record))
    by_name = {snake_case(name): getattr(record, name) for name, _ in EquationRecord._fields_}
    values = {}
    for field in dataclasses.fields(Equation):
        value = getattr(record, _RENAMED[field.name]) if field.name in _RENAMED else by_name[field.name]
        values[field.name] = value.decode() if isinstance(value, bytes) else field.type(value)
    return Equation(**values)
