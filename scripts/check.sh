#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the library, the tool, the tests and the benchmarks in build/
# (Release; a folder that scripts/quick-start.sh made gets them switched on)
# and runs every test, the Python package and the installed-package consumer
# test among them, and once more with the C library's plain variants of exp,
# log and pow.  Needs the packages of scripts/install-test-packages.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/shell-helpers.sh
jobs=$(build_jobs)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUANEL_BUILD_TESTS=ON -DQUANEL_BUILD_BENCHMARKS=ON \
  -DQUANEL_BUILD_TOOLS=ON -DQUANEL_INSTALL=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
# Once more where the C library runs its plain variants of exp, log and pow
# (no fused multiply-adds, as on a CPU without FMA): the four-lane exp and
# pow stand aside and every result follows the C library's scalar calls
# (the density dump with the rows of that variant, docs/testing.md).
if [[ $(build/tests/quanel-dump-densities --libm-variant) != other ]]; then
  GLIBC_TUNABLES=glibc.cpu.hwcaps=-FMA,-AVX2 ctest --test-dir build --output-on-failure -j "$jobs"
fi
