#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Instructions per call of the mixture phase check on carbon capture states
# (callgrind; bench/mixture_phase_instructions.cpp), each state a new
# temperature and composition: a bubble point, a dew point, the saturation
# pressures of a (T, x) (bubble, upper bubble, dew), the tangent-plane test of
# the liquid-branch root, and the phase of a state with its (T, x)'s
# pressures known.
#
#   bench/mixture_phase_instructions.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/shell-helpers.sh
build=${1:-build}
program=$build/bench/quanel_mixture_phase_instructions
need_command valgrind valgrind
need_file "$program" "configure $build with the benchmarks and build it: cmake -S . -B $build -DQUANEL_BUILD_BENCHMARKS=ON && cmake --build $build -j"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
bubble=$(callgrind_per_call "$out/run" "quanel::MixtureSaturationAtTemperature(*" "$program" bubble)
dew=$(callgrind_per_call "$out/run" "quanel::MixtureSaturationAtTemperature(*" "$program" dew)
pressures=$(callgrind_per_call "$out/run" "quanel::MixtureSaturationPressuresAt(*" "$program" pressures)
stability=$(callgrind_per_call "$out/run" "quanel::MixtureStabilityTest(*" "$program" stability)
phase=$(callgrind_per_call "$out/run" "quanel::MixturePhaseOf(*" "$program" phase)
printf '| bubble point | dew point | saturation pressures of a (T, x) | stability test, liquid root | phase, pressures known |\n|---|---|---|---|---|\n'
printf '| %s | %s | %s | %s | %s |\n' "$bubble" "$dew" "$pressures" "$stability" "$phase"
