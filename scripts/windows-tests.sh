#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds the 32-bit and the 64-bit quanel.dll with mingw-w64 and runs
# their hosts under wine (headless, in a fresh prefix that is removed
# afterwards).  The state-table tests compare with the Linux build's results
# of this same run, so the Linux build in build/ (scripts/check.sh) comes
# first.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/shell-helpers.sh
jobs=$(build_jobs)
for arch in i686 x86_64; do
  need_command "$arch-w64-mingw32-g++-win32" "g++-mingw-w64-${arch/_/-}-win32"
done
need_command wine wine
need_command wineserver wine
need_file build/tests/quanel-linux-results "run scripts/check.sh first, which builds the Linux results' program"
results="$PWD/build/windows-linux-results.csv"
build/tests/quanel-linux-results tests/state_table/states.csv "$results"
# For comparison with the 64-bit DLL: the same with whole-number powers by
# repeated squaring.
build/tests/quanel-whole-power-effect "$results"

scratch=$(mktemp -d)
export WINEDEBUG=-all WINEPREFIX="$scratch/wineprefix" WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
stop_wine() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  rm -rf "$scratch"
}
trap stop_wine EXIT
# One wine server for all the tests, and the prefix made once up front.
mkdir -p "$WINEPREFIX"
wineserver -p
wineboot -i

for arch in i686 x86_64; do
  cmake -S . -B "build-windows-$arch" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/mingw-w64-$arch.cmake" -DQUANEL_LINUX_RESULTS="$results"
  cmake --build "build-windows-$arch" -j "$jobs"
  ctest --test-dir "build-windows-$arch" --output-on-failure -V
done
