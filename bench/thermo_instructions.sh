#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Instructions per call of the whole state (ThermoStateOf, the work of
# QuanelThermo) against the liquid state alone (LiquidStateOf, the work of
# QuanelLiquidState) on the record's 20 benchmark states (liquid states, in
# file order): on the liquid branch on those states; on the vapour and
# stable branches on their vapour counterparts (each temperature at half its
# saturation pressure), against the same liquid states.  The goal: at most
# 1.5 times on every branch.
#
#   bench/thermo_instructions.sh [BUILD_DIR]      (default: build)
#
# Needs valgrind and a build with QUANEL_BUILD_BENCHMARKS=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/shell-helpers.sh
build=${1:-build}
program=$build/bench/quanel_thermo_instructions
states=bench/liquid_states.csv
instruction_bench_setup "$build" "$program"
count() {  # function mode name code flag [branch]: instructions per call
  callgrind_per_call "$out/$3.$2${6:-}" "$1" "$program" "$2" "$states" "$4" "$5" ${6:+"$6"}
}
printf '| record | liquid state | whole state, liquid | ratio | vapour (vapour states) | ratio | stable (vapour states) | ratio |\n'
printf '|---|---|---|---|---|---|---|---|\n'
worst=0
for entry in "${records[@]}"; do
  read -r name code flag <<<"$entry"
  state=$(count "BenchLiquidState*" state "$name" "$code" "$flag")
  row="| $name | $state"
  for branch in 0 1 2; do
    mode=thermo
    [[ $branch == 0 ]] || mode=vapour
    thermo=$(count "BenchThermoState*" "$mode" "$name" "$code" "$flag" "$branch")
    ratio=$(ratio "$thermo" "$state")
    row="$row | $thermo | $ratio"
    worst=$(awk -v a="$ratio" -v b="$worst" 'BEGIN {print (a > b) ? a : b}')
  done
  printf '%s |\n' "$row"
done
awk -v w="$worst" 'BEGIN {exit !(w <= 1.5)}' || { echo "ratio $worst above 1.5" >&2; exit 1; }
