# SPDX-License-Identifier: MIT
"""Checking and converting the arguments every function shares."""

import numbers

from ._catalogue import FLUIDS as _CATALOGUE

#: Accepted fluid names (lower case) and their codes: the short name, the
#: name, and the name with '-' for its spaces.
FLUIDS = {}
for _code, _name, _short, _has_gerg in _CATALOGUE:
    for _spelling in (_short, _name, _name.replace(" ", "-")):
        FLUIDS[_spelling] = _code
_CODES = tuple(code for code, *_ in _CATALOGUE)
_NAMES = {code: name for code, name, *_ in _CATALOGUE}
_HAS_GERG = {code: has_gerg for code, _, _, has_gerg in _CATALOGUE}


def fluid_code(fluid):
    """The code of a fluid given by name (any case, '-' for spaces) or by code."""
    if isinstance(fluid, str):
        try:
            return FLUIDS[fluid.lower()]
        except KeyError:
            raise ValueError(f"unknown fluid {fluid!r}; use one of {', '.join(FLUIDS)} or a code "
                             f"{_CODES[0]} to {_CODES[-1]}") from None
    if isinstance(fluid, numbers.Integral) and not _is_bool(fluid) and int(fluid) in _CODES:
        return int(fluid)
    raise ValueError(f"unknown fluid {fluid!r}; use a code {_CODES[0]} to {_CODES[-1]} or one of {', '.join(FLUIDS)}")


def fluid_name(code):
    return _NAMES[code]


def has_gerg(code):
    return _HAS_GERG[code]


def _is_bool(value):
    kind = type(value)
    return isinstance(value, bool) or (kind.__module__ == "numpy" and kind.__name__ in ("bool_", "bool"))


def variant_flag(gerg):
    """0 for the reference equation, 1 for GERG-2004, from a bool, NumPy bool or 0/1."""
    if _is_bool(gerg):
        return 1 if gerg else 0
    if isinstance(gerg, numbers.Integral) and int(gerg) in (0, 1):
        return int(gerg)
    raise TypeError(f"gerg must be True, False, 0 or 1, not {gerg!r}")


def raises(errors):
    """True for errors="raise", False for errors="nan"."""
    if errors == "nan":
        return False
    if errors == "raise":
        return True
    raise ValueError(f"errors must be 'nan' or 'raise', not {errors!r}")


def thread_count(threads):
    """The worker-thread count for the library: 0 one per core, else that many."""
    if _is_bool(threads) or not isinstance(threads, numbers.Integral):
        raise TypeError(f"threads must be a whole number, not {threads!r}")
    if threads < 0:
        raise ValueError(f"threads must be 0 (one per core) or more, not {threads}")
    return min(int(threads), 2**31 - 1)


def real(value, name):
    """A real number as a float; bools, strings and other types are refused."""
    if isinstance(value, numbers.Real) and not _is_bool(value):
        return float(value)
    raise TypeError(f"{name} must be a real number or an array of them, not {type(value).__name__}")


def is_numpy_array(value):
    return type(value).__module__ == "numpy" and type(value).__name__ == "ndarray"


def is_sequence(value):
    return not isinstance(value, (str, bytes)) and hasattr(value, "__len__") and hasattr(value, "__getitem__")


class Shaped:
    """Results in the shape of the input they answer: a subclass sets
    `numpy` (the module where the input holds a NumPy array, else None) and
    `shape` (the array's shape, a sequence's length, or None for a scalar)."""

    def index(self, flat):
        """The position of the flat index `flat` in the caller's input."""
        if self.numpy is not None:
            return tuple(int(i) for i in self.numpy.unravel_index(flat, self.shape))
        return None if self.shape is None else flat

    def shaped(self, values):
        """Flat results as the input's shape: an array, a list or a scalar."""
        if self.numpy is not None:
            return self.numpy.ascontiguousarray(values).reshape(self.shape)
        values = list(values)
        return values if self.shape is not None else values[0]
