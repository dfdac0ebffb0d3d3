# SPDX-License-Identifier: MIT
"""Finding and loading the extended library, which does the package's work.

Where it is looked for, in order:

* ``QUANEL_EXT_LIBRARY``: the path of the extended library itself;
* ``QUANEL_LIBRARY``: the path of the classic library ``libquanel`` (or the
  folder holding it); the extended library is taken from the same folder, as
  a build or an install puts them side by side;
* the copy bundled inside this package by ``pip install``;
* the system's library path.

When either variable is set, nothing else is tried.
"""

import ctypes
import ctypes.util
import os
import struct
import sys

from ._structures import (EnvelopePointRecord, EnvelopeRecord, EquationRecord, FlashRecord, MixtureRecord,
                          PropertiesRecord, SaturationRecord, StateRecord, ThermoRecord)

_EXT_NAMES = {
    "win32": ["quanel-ext.dll", "libquanel-ext.dll"],
    "darwin": ["libquanel-ext.1.dylib", "libquanel-ext.dylib"],
}
_DEFAULT_EXT_NAMES = ["libquanel-ext.so.1", "libquanel-ext.so"]

_library = None


def _ext_names(platform=None):
    return _EXT_NAMES.get(platform or sys.platform, _DEFAULT_EXT_NAMES)


def _loader_name(platform, pointer_size):
    # The 32-bit Windows DLLs use the stdcall convention; everywhere else the
    # functions have the platform's C convention.
    return "WinDLL" if platform == "win32" and pointer_size == 4 else "CDLL"


def _loader():
    return getattr(ctypes, _loader_name(sys.platform, struct.calcsize("P")))


def _candidates(environ=os.environ, package_folder=os.path.dirname(os.path.abspath(__file__))):
    """The paths to try, in order, and a description of where they come from."""
    explicit = environ.get("QUANEL_EXT_LIBRARY")
    if explicit:
        return [explicit], "QUANEL_EXT_LIBRARY"
    classic = environ.get("QUANEL_LIBRARY")
    if classic:
        folder = classic if os.path.isdir(classic) else os.path.dirname(classic)
        folder = os.path.abspath(folder)
        return [os.path.join(folder, name) for name in _ext_names()], "the folder of QUANEL_LIBRARY"
    bundled = [os.path.join(package_folder, name) for name in _ext_names()]
    bundled = [path for path in bundled if os.path.exists(path)]
    system = ctypes.util.find_library("quanel-ext")
    return (bundled + ([system] if system else []) + _ext_names(),
            "the package folder and the system path (QUANEL_LIBRARY not set)")


def _declare(library):
    """Sets the argument and result types of every function the package calls."""
    c_double_p = ctypes.POINTER(ctypes.c_double)
    signatures = {
        "QuanelLiquidState": (ctypes.c_int32, [ctypes.c_double, ctypes.c_double, ctypes.c_uint32, ctypes.c_uint32,
                                               ctypes.POINTER(StateRecord)]),
        "QuanelLiquidStates": (ctypes.c_int64, [ctypes.c_int64, c_double_p, c_double_p, ctypes.c_uint32,
                                                ctypes.c_uint32, ctypes.POINTER(StateRecord), ctypes.c_int32]),
        "QuanelDensities": (ctypes.c_int64, [ctypes.c_int64, c_double_p, c_double_p, ctypes.c_uint32,
                                             ctypes.c_uint32, c_double_p, ctypes.c_int32]),
        "QuanelSaturation": (ctypes.c_int32, [ctypes.c_double, ctypes.c_uint32, ctypes.c_uint32,
                                              ctypes.POINTER(SaturationRecord)]),
        "QuanelSaturationTemperature": (ctypes.c_int32, [ctypes.c_double, ctypes.c_uint32, ctypes.c_uint32, c_double_p,
                                                         ctypes.POINTER(SaturationRecord)]),
        "QuanelEquation": (ctypes.c_int32, [ctypes.c_uint32, ctypes.c_uint32, ctypes.POINTER(EquationRecord)]),
        "QuanelStatusText": (ctypes.c_char_p, [ctypes.c_int32]),
        "QuanelPhaseText": (ctypes.c_char_p, [ctypes.c_int32]),
        "QuanelExtVersion": (ctypes.c_char_p, []),
        "QuanelLiquidProperties": (ctypes.c_int32, [ctypes.c_double, ctypes.c_double, ctypes.c_uint32,
                                                    ctypes.c_uint32, ctypes.POINTER(PropertiesRecord)]),
        "QuanelLiquidPropertiesArray": (ctypes.c_int64, [ctypes.c_int64, c_double_p, c_double_p, ctypes.c_uint32,
                                                         ctypes.c_uint32, ctypes.POINTER(PropertiesRecord),
                                                         ctypes.c_int32]),
        "QuanelVaporisationEnthalpy": (ctypes.c_double, [ctypes.c_double, ctypes.c_uint32, ctypes.c_uint32]),
        "QuanelInputUncertainty": (ctypes.c_double, [ctypes.c_double, ctypes.c_double, ctypes.c_uint32,
                                                     ctypes.c_uint32, ctypes.c_double, ctypes.c_double]),
        "QuanelSaturationArray": (ctypes.c_int64, [ctypes.c_int64, c_double_p, ctypes.c_uint32, ctypes.c_uint32,
                                                   ctypes.POINTER(SaturationRecord), ctypes.c_int32]),
        "QuanelSaturationTemperatureArray": (ctypes.c_int64, [ctypes.c_int64, c_double_p, ctypes.c_uint32,
                                                              ctypes.c_uint32, c_double_p,
                                                              ctypes.POINTER(SaturationRecord), ctypes.c_int32]),
        "QuanelVaporisationEnthalpyArray": (ctypes.c_int64, [ctypes.c_int64, c_double_p, ctypes.c_uint32,
                                                             ctypes.c_uint32, c_double_p, ctypes.c_int32]),
        "QuanelThermo": (ctypes.c_int32, [ctypes.c_double, ctypes.c_double, ctypes.c_uint32, ctypes.c_uint32,
                                          ctypes.c_int32, ctypes.POINTER(ThermoRecord)]),
        "QuanelThermoArray": (ctypes.c_int64, [ctypes.c_int64, c_double_p, c_double_p, ctypes.c_uint32,
                                               ctypes.c_uint32, ctypes.c_int32, ctypes.POINTER(ThermoRecord),
                                               ctypes.c_int32]),
        "QuanelSaturationThermo": (ctypes.c_int32, [ctypes.c_double, ctypes.c_uint32, ctypes.c_uint32,
                                                    ctypes.POINTER(ThermoRecord), ctypes.POINTER(ThermoRecord)]),
        "QuanelMixtureArray": (ctypes.c_int64, [ctypes.c_int64, c_double_p, c_double_p, c_double_p, ctypes.c_int32,
                                                ctypes.c_int32, ctypes.POINTER(MixtureRecord), ctypes.c_int32]),
        "QuanelBubblePoint": (ctypes.c_int32, [ctypes.c_double, c_double_p, c_double_p, c_double_p]),
        "QuanelDewPoint": (ctypes.c_int32, [ctypes.c_double, c_double_p, c_double_p, c_double_p]),
        "QuanelBubbleTemperature": (ctypes.c_int32, [ctypes.c_double, c_double_p, c_double_p, c_double_p]),
        "QuanelDewTemperature": (ctypes.c_int32, [ctypes.c_double, c_double_p, c_double_p, c_double_p]),
        "QuanelFlashTP": (ctypes.c_int32, [ctypes.c_double, ctypes.c_double, c_double_p, ctypes.POINTER(FlashRecord)]),
        "QuanelFlashArray": (ctypes.c_int64, [ctypes.c_int64, c_double_p, c_double_p, c_double_p, ctypes.c_int32,
                                              ctypes.POINTER(FlashRecord), ctypes.c_int32]),
        "QuanelPhaseEnvelope": (ctypes.c_int32, [c_double_p, ctypes.c_int32, ctypes.POINTER(EnvelopePointRecord),
                                                 ctypes.POINTER(EnvelopeRecord)]),
    }
    for name, (result, arguments) in signatures.items():
        function = getattr(library, name)
        function.restype = result
        function.argtypes = arguments


def load_library():
    """The loaded extended library (``libquanel-ext``), its functions declared.

    Looked for as the module documentation of ``quanel._library`` says:
    ``QUANEL_EXT_LIBRARY``, then beside ``QUANEL_LIBRARY``, then inside the
    package, then on the system path.  Raises OSError naming every path tried
    when none loads.
    """
    global _library
    if _library is not None:
        return _library
    candidates, where = _candidates()
    errors = []
    for candidate in candidates:
        try:
            library = _loader()(candidate)
            _declare(library)
        except (OSError, AttributeError) as error:
            errors.append(f"{candidate}: {error}")
            continue
        _library = library
        return library
    raise OSError("cannot load the quanel extended library from " + where + ":\n  " + "\n  ".join(errors))
