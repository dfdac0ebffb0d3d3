# SPDX-License-Identifier: MIT
"""The package's build backend (PEP 517), standard library only.

pip runs it for `pip install .`: it builds libquanel and libquanel-ext with
CMake (Release, no tests, tools or benchmarks) in a temporary folder and
writes a wheel of the package `quanel` with both libraries inside, so that
`import quanel` needs no environment variable.  It needs only the Python
that runs pip, CMake and a C++ compiler: no setuptools, no wheel package, no
network.  The wheel is tagged py3-none-<platform>: the libraries do not use
Python's C API.

Why a backend of its own rather than a wheel made by the CMake build: `pip
install .` runs a build backend in any case, and one that needs nothing but
the interpreter works with every Python on PATH, in a fresh virtual
environment, offline and with or without build isolation, in one command;
a wheel from the CMake build would need a second command and a known
folder.  It writes no source distribution and no editable install: the
package is installed from a checkout, and the libraries are built for it.

CMAKE_BUILD_PARALLEL_LEVEL sets the build's parallel jobs (default 4).
"""

import base64
import hashlib
import os
import re
import shutil
import subprocess
import sys
import sysconfig
import tempfile
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PACKAGE = os.path.join(ROOT, "python", "quanel")
NAME = "quanel"

# The package's metadata (core metadata 2.1).
SUMMARY = "Liquid molar densities of six pure fluids from multiparameter Helmholtz equations of state"
REQUIRES_PYTHON = ">=3.8"
EXTRAS = {"numpy": ["numpy"], "dask": ["numpy", "dask", "distributed"]}

# The libraries' file names as the package loads them, per platform.
LIBRARIES = {
    "win32": ["quanel.dll", "libquanel-ext.dll"],
    "darwin": ["libquanel.1.dylib", "libquanel-ext.1.dylib"],
}
DEFAULT_LIBRARIES = ["libquanel.so.1", "libquanel-ext.so.1"]


def version():
    """The project version, from the top-level CMakeLists.txt."""
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as cmake_lists:
        return re.search(r"project\(quanel VERSION ([0-9.]+)", cmake_lists.read()).group(1)


def version_module():
    """The package's _version_generated.py: its template with the project version."""
    with open(os.path.join(PACKAGE, "_version_generated.py.in"), encoding="utf-8") as template:
        return template.read().replace("@PROJECT_VERSION@", version())


def platform_tag():
    return re.sub(r"[^A-Za-z0-9]", "_", sysconfig.get_platform())


def metadata():
    lines = ["Metadata-Version: 2.1", f"Name: {NAME}", f"Version: {version()}", f"Summary: {SUMMARY}",
             "License: MIT", f"Requires-Python: {REQUIRES_PYTHON}"]
    for extra, requirements in EXTRAS.items():
        lines.append(f"Provides-Extra: {extra}")
        lines.extend(f'Requires-Dist: {requirement}; extra == "{extra}"' for requirement in requirements)
    return "\n".join(lines) + "\n"


def wheel_file():
    return ("Wheel-Version: 1.0\nGenerator: quanel_build\nRoot-Is-Purelib: false\n"
            f"Tag: py3-none-{platform_tag()}\n")


def build_libraries(destination):
    """Configures and builds the two shared libraries, copies them to `destination`."""
    jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "4")
    cmake = shutil.which("cmake")
    if cmake is None:
        raise RuntimeError("quanel: building the libraries needs CMake and a C++ compiler (Debian: apt-get install "
                           "cmake g++ make)")
    with tempfile.TemporaryDirectory(prefix="quanel-cmake-") as build:
        subprocess.run([cmake, "-S", ROOT, "-B", build, "-DCMAKE_BUILD_TYPE=Release", "-DQUANEL_BUILD_TESTS=OFF",
                        "-DQUANEL_BUILD_TOOLS=OFF", "-DQUANEL_BUILD_BENCHMARKS=OFF", "-DQUANEL_INSTALL=OFF"],
                       check=True, stdout=sys.stderr)
        subprocess.run([cmake, "--build", build, "--target", "quanel", "quanel_ext", "-j", jobs], check=True,
                       stdout=sys.stderr)
        for name in LIBRARIES.get(sys.platform, DEFAULT_LIBRARIES):
            # The soname link's target, copied under the soname.
            shutil.copyfile(os.path.realpath(os.path.join(build, name)), os.path.join(destination, name))


def _record_line(archive_name, data):
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode("ascii")
    return f"{archive_name},sha256={digest},{len(data)}"


def _write_dist_info(directory):
    dist_info = os.path.join(directory, f"{NAME}-{version()}.dist-info")
    os.makedirs(dist_info, exist_ok=True)
    for name, text in (("METADATA", metadata()), ("WHEEL", wheel_file()), ("top_level.txt", NAME + "\n")):
        with open(os.path.join(dist_info, name), "w", encoding="utf-8", newline="\n") as out:
            out.write(text)
    shutil.copyfile(os.path.join(ROOT, "LICENSE"), os.path.join(dist_info, "LICENSE"))
    return os.path.basename(dist_info)


# PEP 517 hooks.

def get_requires_for_build_wheel(config_settings=None):
    return []


def prepare_metadata_for_build_wheel(metadata_directory, config_settings=None):
    return _write_dist_info(metadata_directory)


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    with tempfile.TemporaryDirectory(prefix="quanel-wheel-") as staging:
        package = os.path.join(staging, NAME)
        os.makedirs(package)
        for name in sorted(os.listdir(PACKAGE)):
            if (name.endswith(".py") and name != "_version_generated.py") or name == "py.typed":
                shutil.copyfile(os.path.join(PACKAGE, name), os.path.join(package, name))
        with open(os.path.join(package, "_version_generated.py"), "w", encoding="utf-8", newline="\n") as out:
            out.write(version_module())
        build_libraries(package)
        dist_info = _write_dist_info(staging)
        wheel_name = f"{NAME}-{version()}-py3-none-{platform_tag()}.whl"
        records = []
        with zipfile.ZipFile(os.path.join(wheel_directory, wheel_name), "w", zipfile.ZIP_DEFLATED) as wheel:
            for folder in (NAME, dist_info):
                for name in sorted(os.listdir(os.path.join(staging, folder))):
                    archive_name = f"{folder}/{name}"
                    with open(os.path.join(staging, folder, name), "rb") as source:
                        data = source.read()
                    info = zipfile.ZipInfo(archive_name, date_time=(1980, 1, 1, 0, 0, 0))
                    info.compress_type = zipfile.ZIP_DEFLATED
                    # Libraries executable, the rest readable.
                    mode = 0o755 if name in LIBRARIES.get(sys.platform, DEFAULT_LIBRARIES) else 0o644
                    info.external_attr = (0o100000 | mode) << 16
                    wheel.writestr(info, data)
                    records.append(_record_line(archive_name, data))
            records.append(f"{dist_info}/RECORD,,")
            wheel.writestr(zipfile.ZipInfo(f"{dist_info}/RECORD", date_time=(1980, 1, 1, 0, 0, 0)),
                           "\n".join(records) + "\n")
    return wheel_name
