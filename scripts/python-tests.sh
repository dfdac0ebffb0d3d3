#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the package from a copy of this checkout into a fresh virtual
# environment (offline, without build isolation; NumPy, pytest and Dask from
# the system) and runs python/tests with it from another folder, with no
# QUANEL_LIBRARY: the package must work with the libraries it bundles.
# Arguments go to pytest.  QUANEL_PYTHON names the interpreter.
set -euo pipefail
repository=$(cd "$(dirname "$0")/.." && pwd)
python=${QUANEL_PYTHON:-/usr/bin/python3}
source "$repository/scripts/shell-helpers.sh"
need_command "$python" python3
"$python" -c 'import venv, ensurepip' 2>/dev/null || { echo "$0: $python has no venv (Debian: apt-get install python3-venv)" >&2; exit 1; }
"$python" -c 'import pytest' 2>/dev/null || { echo "$0: $python has no pytest (Debian: apt-get install python3-pytest)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# pip builds in the source folder: build a copy, not the checkout.
mkdir "$work/source"
tar -C "$repository" --exclude=./.git --exclude='./build*' -cf - . | tar -C "$work/source" -xf -
"$python" -m venv --system-site-packages "$work/venv"
"$work/venv/bin/pip" install --quiet --no-index --no-build-isolation "$work/source"

mkdir "$work/elsewhere"
cd "$work/elsewhere"
env -u QUANEL_LIBRARY -u QUANEL_EXT_LIBRARY PYTHONDONTWRITEBYTECODE=1 \
  "$work/venv/bin/python" -m pytest -q -p no:cacheprovider "$repository/python/tests" "$@"
