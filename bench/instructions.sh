#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Instructions per call of QuanelLiquidDensity, per record, averaged over the
# record's 20 benchmark states: exact and repeatable, unlike times.
#
#   bench/instructions.sh [BUILD_DIR]      (default: build)
#
# Needs valgrind and a build with QUANEL_BUILD_BENCHMARKS=ON (the default for
# a top-level build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
program=$build/bench/quanel_instructions
states=bench/liquid_states.csv
mapfile -t records < <("$program" --records)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
printf '| record | instructions per call | exp | log | pow | exp + log + pow | the rest |\n|---|---|---|---|---|---|---|\n'
for entry in "${records[@]}"; do
  read -r name code flag <<<"$entry"
  LD_BIND_NOW=1 valgrind --tool=callgrind --toggle-collect=QuanelLiquidDensity \
    --callgrind-out-file="$out/$name.out" "$program" "$states" "$code" "$flag" >"$out/$name.log" 2>&1
  calls=$(grep -o '^[0-9]* calls' "$out/$name.log" | grep -o '^[0-9]*')
  total=$(grep '^summary:' "$out/$name.out" | awk '{print $2}')
  # Inclusive counts of the C library's entry points, per call.
  inclusive=$(callgrind_annotate --inclusive=yes "$out/$name.out" 2>/dev/null)
  share() { awk -v f="$1" '$0 ~ f"@@GLIBC" {gsub(",", "", $1); s += $1} END {print s + 0}' <<<"$inclusive"; }
  exp=$(share ':exp'); log=$(share ':log'); pow=$(share ':pow')
  per() { echo $(( ($1 + calls / 2) / calls )); }
  libm=$((exp + log + pow))
  printf '| %s | %s | %s | %s | %s | %s (%s %%) | %s |\n' "$name" "$(per "$total")" "$(per "$exp")" \
    "$(per "$log")" "$(per "$pow")" "$(per "$libm")" "$((100 * libm / total))" "$(per $((total - libm)))"
done
