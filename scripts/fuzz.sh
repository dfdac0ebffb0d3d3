#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fuzzes for SECONDS (default 60) with both fuzzers of build-asan/
# (scripts/sanitizers.sh builds them), side by side for the same SECONDS:
# quanel_fuzz, the classic call, from fuzz/corpus/, and quanel_fuzz_extended,
# the extended library and the tool's batch reader, from fuzz/corpus_extended/.
# New inputs go to scratch directories; an input that breaks a check is kept
# as build-asan/fuzz-crash-* (build-asan/fuzz-extended-crash-*) and fails the
# run.  First, fuzz/check_exports.sh: the extended target calls every
# exported function.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/shell-helpers.sh
fuzz/check_exports.sh
need_file build-asan/fuzz/quanel_fuzz "run scripts/sanitizers.sh first, which builds the fuzzer"
seconds=${1:-60}
for fuzzer in quanel_fuzz quanel_fuzz_extended; do
  if [[ ! -x build-asan/fuzz/$fuzzer ]]; then
    echo "fuzz.sh: build-asan/fuzz/$fuzzer is missing; scripts/sanitizers.sh builds it" >&2
    exit 1
  fi
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/classic" "$scratch/extended"
export ASAN_OPTIONS=strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
build-asan/fuzz/quanel_fuzz -max_len=25 -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix=build-asan/fuzz- "$scratch/classic" fuzz/corpus >"$scratch/classic.log" 2>&1 &
classic=$!
build-asan/fuzz/quanel_fuzz_extended -max_len=256 -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix=build-asan/fuzz-extended- "$scratch/extended" fuzz/corpus_extended >"$scratch/extended.log" 2>&1 &
extended=$!
status=0
wait "$classic" || status=1
wait "$extended" || status=1
for log in classic extended; do
  echo "== $log"
  # The run's end: its statistics, or what broke.
  grep -v '^#[0-9]\|^INFO\|NEW_FUNC\|^\s*"' "$scratch/$log.log" | tail -40
done
exit "$status"
