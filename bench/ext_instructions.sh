#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Instructions per call of the extended library's answers, per record
# (bench/ext_instructions.cpp): QuanelSaturation; QuanelSaturationTemperature
# at the saturation pressures of the same temperatures; QuanelLiquidStates
# against QuanelDensities on the same states of random temperature; the
# classic function below the liquid spinodal against ordinary calls (Psat <=
# P <= Pmax), both for Tmin <= T < Tc.  The goal: both saturation calls at
# most 1,000 instructions on every record.
#
#   bench/ext_instructions.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/shell-helpers.sh
build=${1:-build}
program=$build/bench/quanel_ext_instructions
instruction_bench_setup "$build" "$program"
# Instructions per call of FUNCTION in a run of KIND.
count() {
  local kind=$1 function=$2 code=$3 flag=$4
  callgrind_per_call "$out/$kind" "$function" "$program" "$kind" "$code" "$flag"
}
printf '| record | QuanelSaturation | QuanelSaturationTemperature | QuanelLiquidStates | QuanelDensities | ratio | classic below the spinodal | classic ordinary | ratio |\n'
printf '|---|---|---|---|---|---|---|---|---|\n'
worst=0
for entry in "${records[@]}"; do
  read -r name code flag <<<"$entry"
  saturation=$(count saturation QuanelSaturation "$code" "$flag")
  temperature=$(count temperature QuanelSaturationTemperature "$code" "$flag")
  ((saturation > worst)) && worst=$saturation
  ((temperature > worst)) && worst=$temperature
  states=$(count states QuanelLiquidStates "$code" "$flag")
  densities=$(count densities QuanelDensities "$code" "$flag")
  below=$(count below QuanelLiquidDensity "$code" "$flag")
  ordinary=$(count ordinary QuanelLiquidDensity "$code" "$flag")
  printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' "$name" "$saturation" "$temperature" "$states" \
    "$densities" "$(ratio "$states" "$densities")" "$below" "$ordinary" "$(ratio "$below" "$ordinary")"
done
((worst <= 1000)) || { echo "a saturation call costs $worst instructions, above 1,000" >&2; exit 1; }
