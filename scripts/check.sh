#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the library, the tool, the tests and the benchmarks in build/
# (Release; a folder that scripts/quick-start.sh made gets them switched on)
# and runs every test, the Python package and the installed-package consumer
# test among them.  Needs the packages of scripts/install-test-packages.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/shell-helpers.sh
jobs=$(build_jobs)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUANEL_BUILD_TESTS=ON -DQUANEL_BUILD_BENCHMARKS=ON \
  -DQUANEL_BUILD_TOOLS=ON -DQUANEL_INSTALL=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
