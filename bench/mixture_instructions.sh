#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Instructions per call of the mixture engine on carbon capture states
# (callgrind; bench/mixture_instructions.cpp): one pressure evaluation with
# dP/drho and d2P/drho2 at a held (T, x) and at a new one, the fugacity
# coefficients with their derivatives, and the liquid-branch density solve
# (each state a new temperature and composition; 'no root' decisions included).
#
#   bench/mixture_instructions.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/shell-helpers.sh
build=${1:-build}
program=$build/bench/quanel_mixture_instructions
need_command valgrind valgrind
need_file "$program" "configure $build with the benchmarks and build it: cmake -S . -B $build -DQUANEL_BUILD_BENCHMARKS=ON && cmake --build $build -j"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
pressure=$(callgrind_per_call "$out/run" "*MeasuredPressure(*" "$program" pressure)
fresh=$(callgrind_per_call "$out/run" "*MeasuredPressure(*" "$program" pressure-new)
fugacity=$(callgrind_per_call "$out/run" "quanel::MixtureFugacityAt(*" "$program" fugacity)
density=$(callgrind_per_call "$out/run" "quanel::SolveMixtureDensity(*" "$program" density)
printf '| pressure, held (T, x) | pressure, new (T, x) | fugacity coefficients, new (T, x) | liquid density, new (T, x) |\n|---|---|---|---|\n'
printf '| %s | %s | %s | %s |\n' "$pressure" "$fresh" "$fugacity" "$density"
