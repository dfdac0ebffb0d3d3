#!/usr/bin/env bash
# Builds and runs every test: the Linux suite (build/), the whole suite under
# AddressSanitizer and UndefinedBehaviorSanitizer and the threaded tests under
# ThreadSanitizer, a one-minute fuzzing run, and the Windows DLLs under wine.
# The packages come from scripts/install-test-packages.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/check.sh
scripts/sanitizers.sh
scripts/fuzz.sh 60
scripts/windows-tests.sh
