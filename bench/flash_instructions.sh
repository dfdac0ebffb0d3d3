#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Instructions per call of the flash (QuanelFlashTP) against the mixture
# density (QuanelMixtureDensities, liquid branch, one state a call) at the
# same carbon capture states (callgrind; bench/flash_instructions.cpp), one
# thread, the thread's mixture working state activated before: the 1,000
# states of bench/carbon_capture_states.h split by the flash's phase count
# into two-phase and one-phase states, each count also as a multiple of the
# density's at the same states.
#
#   bench/flash_instructions.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/shell-helpers.sh
build=${1:-build}
program=$build/bench/quanel_flash_instructions
need_command valgrind valgrind
need_file "$program" "configure $build with the benchmarks and build it: cmake -S . -B $build -DQUANEL_BUILD_BENCHMARKS=ON && cmake --build $build -j"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
flashTwo=$(callgrind_per_call "$out/run" "*MeasuredFlash(*" "$program" flash-two)
flashOne=$(callgrind_per_call "$out/run" "*MeasuredFlash(*" "$program" flash-one)
densityTwo=$(callgrind_per_call "$out/run" "*MeasuredDensity(*" "$program" density-two)
densityOne=$(callgrind_per_call "$out/run" "*MeasuredDensity(*" "$program" density-one)
states=$(grep -o '^[0-9]* calls' "$out/run.log" | grep -o '^[0-9]*')
times() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.1f", a / b}'; }
printf '| states | QuanelMixtureDensities, a state | QuanelFlashTP, a state | flash / density |\n|---|---|---|---|\n'
printf '| two phases | %s | %s | %sx |\n' "$densityTwo" "$flashTwo" "$(times "$flashTwo" "$densityTwo")"
printf '| one phase (%s) | %s | %s | %sx |\n' "$states" "$densityOne" "$flashOne" "$(times "$flashOne" "$densityOne")"
