#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the README's Python command (its one line beginning `python3 -m venv`)
# verbatim in a copy of this checkout, with and without
# --system-site-packages, and checks the package in .venv from another folder
# with no QUANEL_LIBRARY:
#   python-readme-command.sh debian   `python3` is Debian's /usr/bin/python3
#   python-readme-command.sh other    `python3` is the first on this PATH,
#                                     which must not be Debian's; without one
#                                     the test is skipped (status 77)
# QUANEL_CLASSIC_LIBRARY names a libquanel whose bits the package's must be.
set -euo pipefail
repository=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:?usage: python-readme-command.sh debian|other}
classic=${QUANEL_CLASSIC_LIBRARY:?QUANEL_CLASSIC_LIBRARY must name a built libquanel}
[[ -e $classic ]] || { echo "$0: no library $classic" >&2; exit 1; }

case $mode in
  debian) export PATH=/usr/bin:$PATH ;;
  other)
    if ! command -v python3 >/dev/null; then
      echo "skipped: no python3 on PATH"
      exit 77
    fi
    found=$(python3 -c 'import os, sys; print(os.path.realpath(sys.executable))')
    if [[ $found == "$(realpath /usr/bin/python3)" ]]; then
      echo "skipped: the python3 first on PATH is Debian's ($found); no other interpreter to try"
      exit 77
    fi ;;
  *) echo "usage: python-readme-command.sh debian|other" >&2; exit 2 ;;
esac
echo "python3: $(python3 -c 'import os, sys; print(os.path.realpath(sys.executable), sys.version.split()[0])')"

command=$(grep -m1 '^python3 -m venv' "$repository/README.md") ||
  { echo "$0: README.md has no line beginning 'python3 -m venv'" >&2; exit 1; }
if [[ $command == *--system-site-packages* ]]; then
  variants=("$command" "${command/ --system-site-packages/}")
else
  variants=("$command" "${command/python3 -m venv/python3 -m venv --system-site-packages}")
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/elsewhere"
for variant in "${variants[@]}"; do
  echo "== $variant"
  rm -rf "$work/source"
  mkdir "$work/source"
  tar -C "$repository" --exclude=./.git --exclude=./.venv --exclude='./build*' -cf - . | tar -C "$work/source" -xf -
  (cd "$work/source" && bash -e -c "$variant")
  (cd "$work/elsewhere" && env -u QUANEL_LIBRARY -u QUANEL_EXT_LIBRARY PYTHONDONTWRITEBYTECODE=1 \
    "$work/source/.venv/bin/python" - "$classic" <<'PYTHON'
"""The installed package against the classic library: the same bits for
scalars, sequences and (with NumPy) arrays; without NumPy, the package
still imports and the array path is the only one missing."""
import ctypes
import os
import struct
import sys

import quanel

here = os.path.dirname(os.path.abspath(quanel.__file__))
assert "source" in here and "site-packages" in here, f"quanel imported from {here}, not the venv's install"
classic = ctypes.CDLL(sys.argv[1])
classic.QuanelLiquidDensity.restype = ctypes.c_double
classic.QuanelLiquidDensity.argtypes = [ctypes.c_double, ctypes.c_double, ctypes.c_uint32, ctypes.c_uint32]


def bits(x):
    return struct.pack("<d", x)


states = [(250.0, 5000.0, "co2", 0, 0), (250.0, 1000.0, "co2", 0, 0), (90.0, 1000.0, "n2", 1, 1),
          (20.0, 500.0, "h2", 2, 0), (300.0, 8000.0, "n2o", 5, 0), (120.0, 3000.0, "ar", 4, 1)]
for t, p, name, code, gerg in states:
    expected = classic.QuanelLiquidDensity(t, p, code, gerg)
    got = quanel.liquid_density(t, p, name, gerg=bool(gerg))
    assert bits(got) == bits(expected), (t, p, name, gerg, got, expected)
temperatures = [220.0 + 10 * i for i in range(9)]
sequence = quanel.liquid_density(temperatures, 8000.0, "n2o")
assert [bits(x) for x in sequence] == [bits(classic.QuanelLiquidDensity(t, 8000.0, 5, 0)) for t in temperatures]
state = quanel.liquid_state(250.0, 1000.0, "co2")
assert state.phase == "metastable liquid" and state.saturation_pressure > 1000.0, state
saturation = quanel.saturation(250.0, "co2")
assert abs(saturation.pressure - state.saturation_pressure) <= 1e-9 * saturation.pressure, saturation
try:
    import numpy
except ImportError:
    print("no NumPy here: scalars, sequences, states and saturation checked; arrays need NumPy")
else:
    array = quanel.liquid_density(numpy.array(temperatures), 8000.0, "n2o")
    assert [bits(x) for x in array] == [bits(x) for x in sequence]
    print("NumPy", numpy.__version__, "present: arrays checked too")
print("ok:", sys.executable, sys.version.split()[0], "quanel from", here)
PYTHON
  )
done
