#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sanitizer builds, with clang (needs clang and libclang-rt-14-dev) and with
# the system's GCC:
#   build-asan/      clang: every test under AddressSanitizer +
#                    UndefinedBehaviorSanitizer (but the allocation count, the
#                    Python package and the installed package), with the two
#                    fuzzers (scripts/fuzz.sh runs them) and their seed corpora;
#   build-gcc-asan/  GCC: the same tests under its AddressSanitizer +
#                    UndefinedBehaviorSanitizer (no fuzzers: libFuzzer is
#                    clang's);
#   build-tsan/      clang: the threaded tests under ThreadSanitizer
#                    (concurrent calls of the classic function, the extended
#                    library's worker threads).
# Any sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/shell-helpers.sh
jobs=$(build_jobs)
need_command clang clang
need_command clang++ clang
need_command cmake cmake
export ASAN_OPTIONS=strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1

CC=clang CXX=clang++ cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUANEL_SANITIZE=address,undefined -DQUANEL_BUILD_FUZZER=ON -DQUANEL_BUILD_BENCHMARKS=OFF -DQUANEL_INSTALL=OFF
cmake --build build-asan -j "$jobs"
# The generated-files check runs no compiled code (it re-solves the curves
# in Python for minutes): the Linux suite runs it, the sanitizer builds not.
ctest --test-dir build-asan --output-on-failure -j "$jobs" -E '^generated_files_are_current$'

CC=gcc CXX=g++ cmake -S . -B build-gcc-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUANEL_SANITIZE=address,undefined -DQUANEL_BUILD_BENCHMARKS=OFF -DQUANEL_INSTALL=OFF
cmake --build build-gcc-asan -j "$jobs"
ctest --test-dir build-gcc-asan --output-on-failure -j "$jobs" -E '^generated_files_are_current$'

CC=clang CXX=clang++ cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUANEL_SANITIZE=thread -DQUANEL_BUILD_TOOLS=OFF -DQUANEL_BUILD_BENCHMARKS=OFF -DQUANEL_INSTALL=OFF
cmake --build build-tsan -j "$jobs" --target quanel_tests quanel_ext_tests
ctest --test-dir build-tsan --output-on-failure -R '^(Threads|ExtThreads|WorkerThreads)\.'
