"""Finding and loading the shared library."""

import ctypes
import ctypes.util
import os
import struct
import sys

_NAMES = {
    "win32": ["quanel.dll"],
    "darwin": ["libquanel.1.dylib", "libquanel.dylib"],
}
_DEFAULT_NAMES = ["libquanel.so.1", "libquanel.so"]

_library = None


def _library_names():
    return _NAMES.get(sys.platform, _DEFAULT_NAMES)


def _loader_name(platform, pointer_size):
    # The 32-bit Windows DLL uses the stdcall convention; everywhere else the
    # function has the platform's C convention.
    return "WinDLL" if platform == "win32" and pointer_size == 4 else "CDLL"


def _loader():
    return getattr(ctypes, _loader_name(sys.platform, struct.calcsize("P")))


def _candidates():
    """Where to look, in order: QUANEL_LIBRARY, beside the package, the system."""
    explicit = os.environ.get("QUANEL_LIBRARY")
    if explicit:
        return [explicit], True
    here = os.path.dirname(os.path.abspath(__file__))
    found = [os.path.join(here, name) for name in _library_names()]
    found = [path for path in found if os.path.exists(path)]
    system = ctypes.util.find_library("quanel")
    return found + ([system] if system else []) + _library_names(), False


def load_library():
    """Returns the loaded library with QuanelLiquidDensity's signature set.

    Looks at the environment variable QUANEL_LIBRARY (a path to the library;
    when it is set, nothing else is tried), then for the library next to this
    package, then on the system's library path.  Raises OSError when none
    loads.
    """
    global _library
    if _library is not None:
        return _library
    candidates, explicit = _candidates()
    errors = []
    for candidate in candidates:
        try:
            library = _loader()(candidate)
        except OSError as error:
            errors.append(f"{candidate}: {error}")
            continue
        function = library.QuanelLiquidDensity
        function.argtypes = [ctypes.c_double, ctypes.c_double, ctypes.c_uint32, ctypes.c_uint32]
        function.restype = ctypes.c_double
        _library = library
        return library
    where = "QUANEL_LIBRARY" if explicit else "QUANEL_LIBRARY (not set), the package folder and the system path"
    raise OSError("cannot load the quanel library from " + where + ":\n  " + "\n  ".join(errors))
