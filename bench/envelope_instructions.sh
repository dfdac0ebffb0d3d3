#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Instructions of a whole phase envelope (QuanelPhaseEnvelope, callgrind;
# bench/envelope_instructions.cpp) for carbon capture streams and air, one
# thread, its mixture working state activated before: a row per stream with
# its point count.
#
#   bench/envelope_instructions.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/shell-helpers.sh
build=${1:-build}
program=$build/bench/quanel_envelope_instructions
need_command valgrind valgrind
need_file "$program" "configure $build with the benchmarks and build it: cmake -S . -B $build -DQUANEL_BUILD_BENCHMARKS=ON && cmake --build $build -j"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
printf '| stream | points | instructions | per point |\n|---|---|---|---|\n'
for stream in co2-n2 ccs oxyfuel co2-h2 air; do
  count=$(callgrind_per_call "$out/run" "*MeasuredEnvelope(*" "$program" "$stream")
  points=$(grep -o '[0-9]* points' "$out/run.log" | grep -o '^[0-9]*')
  printf '| %s | %s | %s | %s |\n' "$stream" "$points" "$count" "$(((count + points / 2) / points))"
done
