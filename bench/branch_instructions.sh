#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Instructions per call of the states on the vapour and stable branches
# (interface/branch_state.h) against the liquid state (LiquidStateOf, the
# work of QuanelLiquidState) on the record's benchmark liquid states, per
# record (bench/branch_instructions.cpp): the vapour branch and the stable
# branch on vapour states, the stable branch on the liquid states.  The goal:
# at most 1.5 times the liquid state.
#
#   bench/branch_instructions.sh [BUILD_DIR]      (default: build)
#
# Needs valgrind and a build with QUANEL_BUILD_BENCHMARKS=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/shell-helpers.sh
build=${1:-build}
program=$build/bench/quanel_branch_instructions
states=bench/liquid_states.csv
instruction_bench_setup "$build" "$program"
count() {  # function mode name code flag: instructions per call
  callgrind_per_call "$out/$3.$2" "$1" "$program" "$2" "$states" "$4" "$5"
}
printf '| record | liquid state | vapour branch | ratio | stable, vapour states | ratio | stable, liquid states | ratio |\n'
printf '|---|---|---|---|---|---|---|---|\n'
worst=0
for entry in "${records[@]}"; do
  read -r name code flag <<<"$entry"
  liquid=$(count "BenchLiquidState*" liquid "$name" "$code" "$flag")
  vapour=$(count "BenchBranchState*" vapour "$name" "$code" "$flag")
  stable=$(count "BenchBranchState*" stable "$name" "$code" "$flag")
  stableliquid=$(count "BenchBranchState*" stableliquid "$name" "$code" "$flag")
  a=$(ratio "$vapour" "$liquid"); b=$(ratio "$stable" "$liquid"); c=$(ratio "$stableliquid" "$liquid")
  printf '| %s | %s | %s | %s | %s | %s | %s | %s |\n' "$name" "$liquid" "$vapour" "$a" "$stable" "$b" \
    "$stableliquid" "$c"
  worst=$(awk -v a="$a" -v b="$b" -v c="$c" -v w="$worst" 'BEGIN {m = w; if (a > m) m = a; if (b > m) m = b;
                                                                  if (c > m) m = c; print m}')
done
awk -v w="$worst" 'BEGIN {exit !(w <= 1.5)}' || { echo "ratio $worst above 1.5" >&2; exit 1; }
