#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Instructions per state of the public mixture calls on carbon capture
# states (callgrind; bench/mixture_call_instructions.cpp), one thread:
# QuanelMixtureDensities (liquid branch, one composition per state) over the
# 1,000 states of bench/mixture_instructions.sh in one call, its thread's
# mixture working state already activated; the activation itself (a
# thread's first call less a later one), counted once; QuanelMixture on new
# (T, x), and on a sequence that visits each (T, x) at five pressures (its
# first visits, and the visits after them with the bubble and dew pressures
# remembered), each also as a multiple of the density's count.
#
#   bench/mixture_call_instructions.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/shell-helpers.sh
build=${1:-build}
program=$build/bench/quanel_mixture_call_instructions
need_command valgrind valgrind
need_file "$program" "configure $build with the benchmarks and build it: cmake -S . -B $build -DQUANEL_BUILD_BENCHMARKS=ON && cmake --build $build -j"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
states=1000
# The array call's total over its states (the program counts one call).
later=$(callgrind_per_call "$out/run" "*MeasuredDensities(*" "$program" densities)
first=$(callgrind_per_call "$out/run" "*MeasuredDensities(*" "$program" first)
fresh=$(callgrind_per_call "$out/run" "*MeasuredFirstVisit(*" "$program" state-new)
visitFirst=$(callgrind_per_call "$out/run" "*MeasuredFirstVisit(*" "$program" visit-first)
visitAgain=$(callgrind_per_call "$out/run" "*MeasuredVisitAgain(*" "$program" visit-again)
perState=$(((later + states / 2) / states))
activation=$((first - later))
sequence=$(((visitFirst + 4 * visitAgain + 2) / 5))
times() { awk -v a="$1" -v b="$perState" 'BEGIN {printf "%.1f", a / b}'; }
printf '| QuanelMixtureDensities, a state | activation, once a thread | QuanelMixture, new (T, x) | QuanelMixture, (T, x) visited again | QuanelMixture, five pressures a (T, x) |\n'
printf '|---|---|---|---|---|\n'
printf '| %s | %s | %s (%sx) | %s (%sx) | %s (%sx) |\n' "$perState" "$activation" "$fresh" "$(times "$fresh")" \
  "$visitAgain" "$(times "$visitAgain")" "$sequence" "$(times "$sequence")"
