"""Tests import the package from this source tree and use the library named
by QUANEL_LIBRARY (CTest sets it; by default build/libquanel.so)."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PYTHON_DIR = os.path.dirname(HERE)
sys.path.insert(0, PYTHON_DIR)

_default = os.path.join(os.path.dirname(PYTHON_DIR), "build", "libquanel.so")
if not os.environ.get("QUANEL_LIBRARY") and os.path.exists(_default):
    os.environ["QUANEL_LIBRARY"] = _default
