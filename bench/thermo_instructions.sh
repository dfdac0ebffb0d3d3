#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Instructions per call of a liquid state with its whole state (the
# ideal-gas part and ThermoPropertiesAt at the solved density) against the
# liquid state alone (LiquidStateOf, the work of QuanelLiquidState), on the
# same states, per record (its 20 benchmark states, in file order).  The
# goal of the whole-state call built on them: at most 1.5 times.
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
need_command valgrind valgrind
for needed in "$program" "$build/bench/quanel_instructions"; do
  need_file "$needed" "configure $build with the benchmarks and build it: cmake -S . -B $build -DQUANEL_BUILD_BENCHMARKS=ON && cmake --build $build -j"
done
mapfile -t records < <("$build/bench/quanel_instructions" --records)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
count() {  # function mode name code flag: instructions per call
  callgrind_per_call "$out/$3.$2" "$1" "$program" "$2" "$states" "$4" "$5"
}
printf '| record | liquid state | with the whole state | ratio |\n|---|---|---|---|\n'
worst=0
for entry in "${records[@]}"; do
  read -r name code flag <<<"$entry"
  state=$(count "BenchLiquidState*" state "$name" "$code" "$flag")
  thermo=$(count "BenchThermoState*" thermo "$name" "$code" "$flag")
  ratio=$(awk -v a="$thermo" -v b="$state" 'BEGIN {printf "%.3f", a / b}')
  printf '| %s | %s | %s | %s |\n' "$name" "$state" "$thermo" "$ratio"
  worst=$(awk -v a="$ratio" -v b="$worst" 'BEGIN {print (a > b) ? a : b}')
done
awk -v w="$worst" 'BEGIN {exit !(w <= 1.5)}' || { echo "ratio $worst above 1.5" >&2; exit 1; }
