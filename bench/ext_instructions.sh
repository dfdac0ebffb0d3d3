#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Instructions per call of the extended library's answers, per record
# (bench/ext_instructions.cpp): QuanelSaturation; QuanelLiquidStates against
# QuanelDensities on the same states of random temperature; the classic
# function below the liquid spinodal against ordinary calls (Psat <= P <=
# Pmax), both for Tmin <= T < Tc.
#
#   bench/ext_instructions.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
program=$build/bench/quanel_ext_instructions
mapfile -t records < <("$build/bench/quanel_instructions" --records)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# Instructions per call of FUNCTION in a run of KIND.
count() {
  local kind=$1 function=$2 code=$3 flag=$4
  LD_BIND_NOW=1 valgrind --tool=callgrind --toggle-collect="$function" \
    --callgrind-out-file="$out/$kind.out" "$program" "$kind" "$code" "$flag" >"$out/$kind.log" 2>&1
  local calls total
  calls=$(grep -o '^[0-9]* calls' "$out/$kind.log" | grep -o '^[0-9]*')
  total=$(grep '^summary:' "$out/$kind.out" | awk '{print $2}')
  echo $(( (total + calls / 2) / calls ))
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", a / b}'; }
printf '| record | QuanelSaturation | QuanelLiquidStates | QuanelDensities | ratio | classic below the spinodal | classic ordinary | ratio |\n'
printf '|---|---|---|---|---|---|---|---|\n'
for entry in "${records[@]}"; do
  read -r name code flag <<<"$entry"
  saturation=$(count saturation QuanelSaturation "$code" "$flag")
  states=$(count states QuanelLiquidStates "$code" "$flag")
  densities=$(count densities QuanelDensities "$code" "$flag")
  below=$(count below QuanelLiquidDensity "$code" "$flag")
  ordinary=$(count ordinary QuanelLiquidDensity "$code" "$flag")
  printf '| %s | %s | %s | %s | %s | %s | %s | %s |\n' "$name" "$saturation" "$states" "$densities" \
    "$(ratio "$states" "$densities")" "$below" "$ordinary" "$(ratio "$below" "$ordinary")"
done
