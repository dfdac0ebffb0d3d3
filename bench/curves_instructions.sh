#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Instructions per call of the compiled curves' evaluations, per record,
# averaged over 1,000 temperatures spread over the curves (callgrind):
# SaturationFromCurves, LiquidSpinodalFromCurves, ClearlyBelowLiquidSpinodal
# for an ordinary pressure (the saturation pressure: above every spinodal
# pressure of the piece, no sum) and for one below the spinodal (the sum),
# and SaturationTemperatureFromCurves.
#
#   bench/curves_instructions.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
program=$build/bench/quanel_curves_instructions
mapfile -t records < <("$program" --records)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
count() {  # record mode function: instructions per call
  LD_BIND_NOW=1 valgrind --tool=callgrind --toggle-collect="quanel::$3(*" \
    --callgrind-out-file="$out/run.out" "$program" "$1" "$2" >"$out/run.log" 2>&1
  local calls total
  calls=$(grep -o '^[0-9]* calls' "$out/run.log" | grep -o '^[0-9]*')
  total=$(grep '^summary:' "$out/run.out" | awk '{print $2}')
  echo $(( (total + calls / 2) / calls ))
}
printf '| record | SaturationFromCurves | LiquidSpinodalFromCurves | ClearlyBelowLiquidSpinodal, ordinary pressure | ClearlyBelowLiquidSpinodal, below the spinodal | SaturationTemperatureFromCurves |\n|---|---|---|---|---|---|\n'
for name in "${records[@]}"; do
  printf '| %s | %s | %s | %s | %s | %s |\n' "$name" "$(count "$name" saturation SaturationFromCurves)" \
    "$(count "$name" spinodal LiquidSpinodalFromCurves)" "$(count "$name" above ClearlyBelowLiquidSpinodal)" \
    "$(count "$name" below ClearlyBelowLiquidSpinodal)" "$(count "$name" temperature SaturationTemperatureFromCurves)"
done
