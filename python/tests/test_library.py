# SPDX-License-Identifier: MIT
"""Finding and loading the library; the package without NumPy."""

import os
import shutil

import pytest

import quanel
from quanel import _library
from conftest import CLASSIC_NAME, EXT_NAME, PACKAGE_FOLDER, classic_library_path

PRINT_DENSITY = "import quanel; print(repr(quanel.liquid_density(250, 5000, 'co2')), quanel.load_library()._name)"
DENSITY = repr(quanel.liquid_density(250.0, 5000.0, "co2"))


@pytest.fixture(scope="module")
def libraries(tmp_path_factory):
    """A folder with copies of the build's two libraries, under their sonames."""
    folder = tmp_path_factory.mktemp("libraries")
    classic = os.path.realpath(classic_library_path())
    shutil.copy(classic, folder / CLASSIC_NAME)
    shutil.copy(os.path.realpath(quanel.load_library()._name), folder / EXT_NAME)
    return folder


@pytest.fixture
def bundled_package(tmp_path, libraries):
    """A copy of the package with the libraries inside, as pip installs it."""
    package = tmp_path / "site" / "quanel"
    shutil.copytree(PACKAGE_FOLDER, package, ignore=shutil.ignore_patterns("__pycache__", "*.so*"))
    for name in (CLASSIC_NAME, EXT_NAME):
        shutil.copy(libraries / name, package / name)
    return package


NO_OVERRIDE = {"QUANEL_LIBRARY": None, "QUANEL_EXT_LIBRARY": None}


def test_the_bundled_library_is_used_without_any_variable(run_python, bundled_package, tmp_path):
    result = run_python(PRINT_DENSITY, tmp_path, {**NO_OVERRIDE, "PYTHONPATH": str(bundled_package.parent)})
    assert result.returncode == 0, result.stderr
    assert result.stdout.split() == [DENSITY, str(bundled_package / EXT_NAME)]


@pytest.mark.parametrize("variables,loaded", [
    ({"QUANEL_LIBRARY": "{folder}/" + CLASSIC_NAME}, EXT_NAME),     # the classic library's path
    ({"QUANEL_LIBRARY": "{folder}"}, EXT_NAME),                     # its folder
    ({"QUANEL_LIBRARY": CLASSIC_NAME}, EXT_NAME),                   # relative to the current folder
    ({"QUANEL_EXT_LIBRARY": "{folder}/ext.so"}, "ext.so"),          # the extended library itself
    ({"QUANEL_EXT_LIBRARY": "{folder}/ext.so", "QUANEL_LIBRARY": "/nowhere/libquanel.so"}, "ext.so"),
])
def test_variables_override_the_bundled_library(run_python, bundled_package, libraries, variables, loaded):
    shutil.copy(libraries / EXT_NAME, libraries / "ext.so")
    changes = {**NO_OVERRIDE, "PYTHONPATH": str(bundled_package.parent)}
    changes.update({k: v.format(folder=libraries) for k, v in variables.items()})
    result = run_python(PRINT_DENSITY, libraries, changes)
    assert result.returncode == 0, result.stderr
    assert result.stdout.split() == [DENSITY, os.path.join(str(libraries), loaded)]


@pytest.mark.parametrize("variable", ["QUANEL_LIBRARY", "QUANEL_EXT_LIBRARY"])
def test_an_override_without_a_library_is_an_error_naming_it(run_python, bundled_package, tmp_path, variable):
    missing = str(tmp_path / "empty" / "libquanel.so")
    changes = {**NO_OVERRIDE, "PYTHONPATH": str(bundled_package.parent), variable: missing}
    result = run_python("import quanel; quanel.liquid_density(250, 5000, 'co2')", tmp_path, changes)
    assert result.returncode != 0
    assert "OSError" in result.stderr and variable in result.stderr and os.path.dirname(missing) in result.stderr


def test_works_without_numpy(run_python, tmp_path):
    code = ("import sys; sys.modules['numpy'] = None\n"
            "import quanel\n"
            "print(repr(quanel.liquid_density([250, 300], 5000, 'co2')[0]), quanel.liquid_state(250, 5000, 'co2').reason)\n"
            "assert sys.modules['numpy'] is None\n")
    result = run_python(code, tmp_path)
    assert result.returncode == 0, result.stderr
    assert result.stdout.split() == [DENSITY, "ok"]


def test_versions_agree():
    assert quanel.load_library().QuanelExtVersion().decode() == quanel.__version__


@pytest.mark.parametrize("platform,pointer_size,loader", [
    ("win32", 4, "WinDLL"), ("win32", 8, "CDLL"), ("linux", 4, "CDLL"), ("linux", 8, "CDLL"), ("darwin", 8, "CDLL"),
])
def test_stdcall_loader_only_for_32_bit_windows(platform, pointer_size, loader):
    assert _library._loader_name(platform, pointer_size) == loader
