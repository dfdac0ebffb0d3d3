"""Finding and loading the shared library; the package without NumPy."""

import os
import shutil
import subprocess
import sys

import quanel
from quanel import _library

PYTHON_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run_python(code, env_changes, cwd):
    env = {k: v for k, v in os.environ.items() if k != "QUANEL_LIBRARY"}
    env.update(env_changes)
    env["PYTHONDONTWRITEBYTECODE"] = "1"
    return subprocess.run([sys.executable, "-c", code], env=env, cwd=cwd, capture_output=True, text=True)


def test_quanel_library_names_the_library(tmp_path):
    result = run_python("import quanel; print(quanel.liquid_density(250, 5000, 'co2'))",
                        {"QUANEL_LIBRARY": os.environ["QUANEL_LIBRARY"], "PYTHONPATH": PYTHON_DIR}, tmp_path)
    assert result.returncode == 0, result.stderr
    assert float(result.stdout) == quanel.liquid_density(250.0, 5000.0, "co2")


def test_a_wrong_quanel_library_is_an_error_naming_it(tmp_path):
    missing = str(tmp_path / "no-such-libquanel.so")
    result = run_python("import quanel; quanel.liquid_density(250, 5000, 'co2')",
                        {"QUANEL_LIBRARY": missing, "PYTHONPATH": PYTHON_DIR}, tmp_path)
    assert result.returncode != 0
    assert "OSError" in result.stderr and missing in result.stderr


def test_the_library_beside_the_package_is_found(tmp_path):
    package = tmp_path / "quanel"
    shutil.copytree(os.path.join(PYTHON_DIR, "quanel"), package, ignore=shutil.ignore_patterns("__pycache__"))
    shutil.copy(os.path.realpath(os.environ["QUANEL_LIBRARY"]), package / "libquanel.so.1")
    result = run_python("import quanel, quanel._library as l; print(quanel.liquid_density(250, 5000, 'co2'));"
                        " print(l.load_library()._name)", {"PYTHONPATH": str(tmp_path)}, tmp_path)
    assert result.returncode == 0, result.stderr
    density, name = result.stdout.split()
    assert float(density) == quanel.liquid_density(250.0, 5000.0, "co2")
    assert name == str(package / "libquanel.so.1")


def test_works_without_numpy(tmp_path):
    code = ("import sys; sys.modules['numpy'] = None\n"
            "import quanel\n"
            "print(quanel.liquid_density([250, 300], 5000, 'co2'), quanel.liquid_density(250, 5000, 'co2'))\n"
            "assert sys.modules['numpy'] is None\n")
    result = run_python(code, {"QUANEL_LIBRARY": os.environ["QUANEL_LIBRARY"], "PYTHONPATH": PYTHON_DIR}, tmp_path)
    assert result.returncode == 0, result.stderr
    assert result.stdout.startswith("[24.0596")


def test_stdcall_loader_only_for_32_bit_windows():
    assert _library._loader_name("win32", 4) == "WinDLL"
    assert _library._loader_name("win32", 8) == "CDLL"
    assert _library._loader_name("linux", 4) == "CDLL"
    assert _library._loader_name("linux", 8) == "CDLL"
