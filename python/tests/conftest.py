# SPDX-License-Identifier: MIT
"""Which package and libraries the tests run against.

* QUANEL_LIBRARY (or QUANEL_EXT_LIBRARY) set, as CTest does: the package of
  this source tree over that build's libraries;
* otherwise the installed package with its bundled libraries, as after
  `pip install .`;
* with neither, the source package over build/ of this checkout.

Paths are made absolute, since some tests run Python in other folders.
"""

import ctypes
import importlib.util
import os
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
REPOSITORY = os.path.dirname(SOURCE)
CLASSIC_NAME = "libquanel.so.1"
EXT_NAME = "libquanel-ext.so.1"


def _bundled(folder):
    return os.path.exists(os.path.join(folder, EXT_NAME))


for _variable in ("QUANEL_LIBRARY", "QUANEL_EXT_LIBRARY", "QUANEL_TOOL"):
    if os.environ.get(_variable):
        os.environ[_variable] = os.path.abspath(os.environ[_variable])
if not (os.environ.get("QUANEL_LIBRARY") or os.environ.get("QUANEL_EXT_LIBRARY")):
    _found = importlib.util.find_spec("quanel")
    if _found is None or _found.origin is None or not _bundled(os.path.dirname(_found.origin)):
        os.environ["QUANEL_LIBRARY"] = os.path.join(REPOSITORY, "build", "libquanel.so")
if os.environ.get("QUANEL_LIBRARY") or os.environ.get("QUANEL_EXT_LIBRARY"):
    sys.path.insert(0, SOURCE)

import quanel  # noqa: E402

PACKAGE_FOLDER = os.path.dirname(os.path.abspath(quanel.__file__))


def classic_library_path():
    """The classic libquanel of the build under test."""
    explicit = os.environ.get("QUANEL_LIBRARY")
    if explicit:
        return os.path.join(explicit, CLASSIC_NAME) if os.path.isdir(explicit) else explicit
    if os.environ.get("QUANEL_EXT_LIBRARY"):
        return os.path.join(os.path.dirname(os.environ["QUANEL_EXT_LIBRARY"]), CLASSIC_NAME)
    return os.path.join(PACKAGE_FOLDER, CLASSIC_NAME)


@pytest.fixture(scope="session")
def classic():
    """QuanelLiquidDensity of the classic library, loaded apart from the package."""
    function = ctypes.CDLL(classic_library_path()).QuanelLiquidDensity
    function.argtypes = [ctypes.c_double, ctypes.c_double, ctypes.c_uint32, ctypes.c_uint32]
    function.restype = ctypes.c_double
    return function


@pytest.fixture
def run_python():
    """Runs code in a fresh interpreter in `cwd`, importing this package, with
    the environment changed by `changes` (None removes a variable)."""
    import subprocess

    def run(code, cwd, changes=None):
        environment = dict(os.environ)
        environment["PYTHONPATH"] = os.path.dirname(PACKAGE_FOLDER)
        environment["PYTHONDONTWRITEBYTECODE"] = "1"
        for name, value in (changes or {}).items():
            if value is None:
                environment.pop(name, None)
            else:
                environment[name] = value
        return subprocess.run([sys.executable, "-c", code], env=environment, cwd=cwd, capture_output=True,
                              text=True)

    return run
