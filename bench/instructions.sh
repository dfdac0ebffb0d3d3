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
source scripts/shell-helpers.sh
build=${1:-build}
program=$build/bench/quanel_instructions
states=bench/liquid_states.csv
need_command valgrind valgrind
need_command callgrind_annotate valgrind
need_file "$program" "configure $build with the benchmarks and build it: cmake -S . -B $build -DQUANEL_BUILD_BENCHMARKS=ON && cmake --build $build -j"
records_text=$("$program" --records)
mapfile -t records <<<"$records_text"
[[ -n $records_text && ${#records[@]} -gt 0 ]] || { echo "$0: $program --records names no record" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
printf '| record | instructions per call | exp | log | pow | exp + log + pow | four-lane exp and pow | the rest |\n|---|---|---|---|---|---|---|---|\n'
for entry in "${records[@]}"; do
  read -r name code flag <<<"$entry"
  if ! LD_BIND_NOW=1 valgrind --tool=callgrind --toggle-collect=QuanelLiquidDensity \
    --callgrind-out-file="$out/$name.out" "$program" "$states" "$code" "$flag" >"$out/$name.log" 2>&1; then
    cat "$out/$name.log" >&2
    echo "$0: the run of $name failed" >&2
    exit 1
  fi
  calls=$(grep -o '^[0-9]* calls' "$out/$name.log" | grep -o '^[0-9]*') || true
  total=$(grep '^summary:' "$out/$name.out" | awk '{print $2}')
  [[ $calls -gt 0 && $total -gt 0 ]] 2>/dev/null || { echo "$0: $name: no call counted" >&2; cat "$out/$name.log" >&2; exit 1; }
  # Inclusive counts of the C library's entry points, per call.
  inclusive=$(callgrind_annotate --inclusive=yes "$out/$name.out" 2>/dev/null)
  share() { awk -v f="$1" '$0 ~ f"@@GLIBC" {gsub(",", "", $1); s += $1} END {print s + 0}' <<<"$inclusive"; }
  exp=$(share ':exp'); log=$(share ':log'); pow=$(share ':pow')
  # The four-lane exp and pow's own counts (eos/vector_math.cpp; their
  # scalar calls for lanes off the main path are in the columns before).
  lanes=$(callgrind_annotate "$out/$name.out" 2>/dev/null | awk '
    /(ExpFourVector|PowFourVector|ScaledExpVector|ExpFour|PowFour|PowFourPositive|ScaledExpInPlace|WindowedScaledExpInPlace)(<[a-z]+>)?\(/ {
      gsub(",", "", $1); s += $1 } END {print s + 0}')
  per() { echo $(( ($1 + calls / 2) / calls )); }
  libm=$((exp + log + pow))
  printf '| %s | %s | %s | %s | %s | %s (%s %%) | %s (%s %%) | %s |\n' "$name" "$(per "$total")" "$(per "$exp")" \
    "$(per "$log")" "$(per "$pow")" "$(per "$libm")" "$((100 * libm / total))" "$(per "$lanes")" \
    "$((100 * lanes / total))" "$(per $((total - libm - lanes)))"
done
