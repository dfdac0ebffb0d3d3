#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Instructions per call of QuanelLiquidProperties against QuanelLiquidState
# on the same states, per record (its 20 benchmark states, in file order, so
# that both calls reuse the saturation state of a temperature alike).  The
# goal: at most 1.08 times.
#
#   bench/property_instructions.sh [BUILD_DIR]      (default: build)
#
# Needs valgrind and a build with QUANEL_BUILD_BENCHMARKS=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/shell-helpers.sh
build=${1:-build}
program=$build/bench/quanel_property_instructions
states=bench/liquid_states.csv
instruction_bench_setup "$build" "$program"
count() {  # function mode name code flag: instructions per call
  callgrind_per_call "$out/$3.$2" "$1" "$program" "$2" "$states" "$4" "$5"
}
printf '| record | QuanelLiquidState | QuanelLiquidProperties | ratio |\n|---|---|---|---|\n'
worst=0
for entry in "${records[@]}"; do
  read -r name code flag <<<"$entry"
  state=$(count QuanelLiquidState state "$name" "$code" "$flag")
  properties=$(count QuanelLiquidProperties properties "$name" "$code" "$flag")
  ratio=$(ratio "$properties" "$state")
  printf '| %s | %s | %s | %s |\n' "$name" "$state" "$properties" "$ratio"
  worst=$(awk -v a="$ratio" -v b="$worst" 'BEGIN {print (a > b) ? a : b}')
done
awk -v w="$worst" 'BEGIN {exit !(w <= 1.08)}' || { echo "ratio $worst above 1.08" >&2; exit 1; }
