#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fuzzes the library for SECONDS (default 60) from the seed corpus with the
# fuzzer of build-asan/ (scripts/sanitizers.sh builds it).  New inputs go to a
# scratch directory; an input that breaks a check is kept as
# build-asan/fuzz-crash-* and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/shell-helpers.sh
need_file build-asan/fuzz/quanel_fuzz "run scripts/sanitizers.sh first, which builds the fuzzer"
seconds=${1:-60}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export ASAN_OPTIONS=strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
build-asan/fuzz/quanel_fuzz -max_len=25 -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix=build-asan/fuzz- "$scratch" fuzz/corpus
