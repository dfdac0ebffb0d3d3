#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the test packages (scripts/install-test-packages.sh, through sudo
# when not root) and runs every test: the Linux suite (build/), the whole
# suite under AddressSanitizer and UndefinedBehaviorSanitizer and the
# threaded tests under ThreadSanitizer, a one-minute fuzzing run, the Windows
# DLLs under wine, the Debian packages and the Windows archives, and the
# README's quick starts in a fresh clone (also as a user with sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-test-packages.sh
scripts/check.sh
scripts/sanitizers.sh
scripts/fuzz.sh 60
scripts/windows-tests.sh
scripts/package-tests.sh
scripts/readme-quickstarts-test.sh
scripts/readme-quickstarts.sh README.md
scripts/sudo-user-test.sh
