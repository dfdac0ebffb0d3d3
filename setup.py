# SPDX-License-Identifier: MIT
"""Builds libquanel and libquanel-ext with CMake (Release, no tests, tools or
benchmarks) in a temporary folder and bundles both inside the package, so
that `import quanel` needs no environment variable.

    python3 -m venv --system-site-packages .venv
    .venv/bin/pip install --no-index --no-build-isolation .

CMAKE_BUILD_PARALLEL_LEVEL sets the build's parallel jobs (default 4).
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

from setuptools import setup
from setuptools.command.build_py import build_py
from setuptools.dist import Distribution

HERE = os.path.dirname(os.path.abspath(__file__))
# setuptools' own build folder; `build/` is the CMake build of the README.
BUILD_BASE = os.path.join(HERE, "build-python")

# The libraries' file names as the package loads them, per platform.
LIBRARIES = {
    "win32": ["quanel.dll", "libquanel-ext.dll"],
    "darwin": ["libquanel.1.dylib", "libquanel-ext.1.dylib"],
}
DEFAULT_LIBRARIES = ["libquanel.so.1", "libquanel-ext.so.1"]


def version():
    """The project version, from the top-level CMakeLists.txt."""
    with open(os.path.join(HERE, "CMakeLists.txt"), encoding="utf-8") as cmake_lists:
        return re.search(r"project\(quanel VERSION ([0-9.]+)", cmake_lists.read()).group(1)


def build_libraries(destination):
    """Configures and builds the two shared libraries, copies them to `destination`."""
    jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "4")
    with tempfile.TemporaryDirectory(prefix="quanel-cmake-") as build:
        subprocess.run(["cmake", "-S", HERE, "-B", build, "-DCMAKE_BUILD_TYPE=Release", "-DQUANEL_BUILD_TESTS=OFF",
                        "-DQUANEL_BUILD_TOOLS=OFF", "-DQUANEL_BUILD_BENCHMARKS=OFF", "-DQUANEL_INSTALL=OFF"],
                       check=True)
        subprocess.run(["cmake", "--build", build, "--target", "quanel", "quanel_ext", "-j", jobs], check=True)
        os.makedirs(destination, exist_ok=True)
        for name in LIBRARIES.get(sys.platform, DEFAULT_LIBRARIES):
            # The soname link's target, copied under the soname.
            shutil.copyfile(os.path.realpath(os.path.join(build, name)), os.path.join(destination, name))


class BuildPyWithLibraries(build_py):
    def run(self):
        super().run()
        build_libraries(os.path.join(self.build_lib, "quanel"))


class BinaryDistribution(Distribution):
    """The package holds native libraries: a platform wheel, installed to platlib."""

    def has_ext_modules(self):
        return True


commands = {"build_py": BuildPyWithLibraries}
try:
    from wheel.bdist_wheel import bdist_wheel

    class PlatformWheel(bdist_wheel):
        # The libraries do not use Python's C API: any Python 3, this platform.
        def get_tag(self):
            return ("py3", "none", super().get_tag()[2])

    commands["bdist_wheel"] = PlatformWheel
except ImportError:
    pass

os.makedirs(BUILD_BASE, exist_ok=True)
setup(
    version=version(),
    cmdclass=commands,
    distclass=BinaryDistribution,
    options={"build": {"build_base": BUILD_BASE}, "egg_info": {"egg_base": BUILD_BASE}},
)
