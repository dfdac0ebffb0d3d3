# SPDX-License-Identifier: MIT
"""The package's version: the project's, from the project line of the
top-level CMakeLists.txt.

A built package (the wheel, the Debian package) carries it in
``_version_generated.py``, written by its build from
``_version_generated.py.in``; the package in a source checkout reads it from
the checkout's CMakeLists.txt.
"""

import os
import re

try:
    from ._version_generated import __version__
except ImportError:
    def _checkout_version():
        cmake_lists = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                                   "CMakeLists.txt")
        try:
            with open(cmake_lists, encoding="utf-8") as text:
                found = re.search(r"^project\(quanel VERSION ([0-9]+\.[0-9]+\.[0-9]+)", text.read(), re.M)
        except OSError:
            found = None
        return found.group(1) if found else "0+unknown"

    __version__ = _checkout_version()
