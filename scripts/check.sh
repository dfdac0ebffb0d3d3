#!/usr/bin/env bash
# Builds the library, the tool and the tests in build/ (Release) and runs
# every test, the Python package and the installed-package consumer test among
# them.  Needs cmake, g++, GoogleTest, Google Benchmark, pkg-config and
# Debian's python3-pytest (python3-numpy for the NumPy tests).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
