#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what the build needs (cmake, g++, make; through sudo only when not
# root), builds the library and the tool in build/ (Release) and prints the
# liquid density of carbon dioxide at 250 K and 5000 kPa.  Run again, it only
# rebuilds what changed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/shell-helpers.sh
install_missing cmake g++ make
# A build folder made earlier (by this script or scripts/check.sh) keeps its
# settings; a new one leaves out the tests and benchmarks, whose packages
# scripts/test-all.sh installs.
if [[ ! -f build/CMakeCache.txt ]]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUANEL_BUILD_TESTS=OFF -DQUANEL_BUILD_BENCHMARKS=OFF
fi
cmake --build build -j "$(build_jobs)"
build/quanel-density 250 5000 co2
