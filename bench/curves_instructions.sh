#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Instructions per call of the compiled curves' evaluations, per record,
# averaged over 1,000 temperatures spread over the curves (callgrind):
# SaturationFromCurves, LiquidSpinodalFromCurves, ClearlyBelowLiquidSpinodal
# for an ordinary pressure (the saturation pressure: above every spinodal
# pressure of the piece, no sum) and for one below the spinodal (the sum),
# SaturationTemperatureFromCurves, and SaturationAtPressureFromCurves (the
# temperature with the saturation state there).
#
#   bench/curves_instructions.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/shell-helpers.sh
build=${1:-build}
program=$build/bench/quanel_curves_instructions
need_command valgrind valgrind
need_file "$program" "configure $build with the benchmarks and build it: cmake -S . -B $build -DQUANEL_BUILD_BENCHMARKS=ON && cmake --build $build -j"
mapfile -t records < <("$program" --records)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
count() {  # record mode function: instructions per call
  callgrind_per_call "$out/run" "quanel::$3(*" "$program" "$1" "$2"
}
printf '| record | SaturationFromCurves | LiquidSpinodalFromCurves | ClearlyBelowLiquidSpinodal, ordinary pressure | ClearlyBelowLiquidSpinodal, below the spinodal | SaturationTemperatureFromCurves | SaturationAtPressureFromCurves |\n|---|---|---|---|---|---|---|\n'
for name in "${records[@]}"; do
  saturation=$(count "$name" saturation SaturationFromCurves)
  spinodal=$(count "$name" spinodal LiquidSpinodalFromCurves)
  above=$(count "$name" above ClearlyBelowLiquidSpinodal)
  below=$(count "$name" below ClearlyBelowLiquidSpinodal)
  temperature=$(count "$name" temperature SaturationTemperatureFromCurves)
  at_pressure=$(count "$name" at-pressure SaturationAtPressureFromCurves)
  printf '| %s | %s | %s | %s | %s | %s | %s |\n' "$name" "$saturation" "$spinodal" "$above" "$below" "$temperature" \
    "$at_pressure"
done
