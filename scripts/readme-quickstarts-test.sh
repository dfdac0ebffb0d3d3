#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks scripts/readme-quickstarts.sh on the sample READMEs of tests/data:
# exactly the blocks a reader would run run, in order, from the clone's root,
# in one shell, with the right Python; a failing command stops the run and
# fails it; a first command with a prompt is refused.
set -euo pipefail
cd "$(dirname "$0")/.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export QUICKSTART_TRACE=$scratch/trace QUICKSTART_CALLER_HOME=$HOME
status=0

# expect_run NAME EXPECTED_STATUS README EXPECTED_TRACE [VAR=VALUE...]
expect_run() {
  local name=$1 expected_status=$2 readme=$3 expected=$4 got=0
  shift 4
  : > "$QUICKSTART_TRACE"
  env "$@" scripts/readme-quickstarts.sh "$readme" > "$scratch/$name.log" 2>&1 || got=$?
  if [[ $expected_status == 0 && $got != 0 || $expected_status != 0 && $got == 0 ]]; then
    echo "FAIL $name: exit status $got"
    cat "$scratch/$name.log"
    status=1
  elif [[ $(cat "$QUICKSTART_TRACE") != "$expected" ]]; then
    echo "FAIL $name: ran"
    cat "$QUICKSTART_TRACE"
    echo "expected"
    echo "$expected"
    status=1
  else
    echo "ok $name"
  fi
}

sample_trace() {
  printf '%s\n' "command 1 from the clone root" "shell 1, HOME apart" "shell 2 sees from-shell-1" \
    "shell 3, tilde fence" "python 1, $1" "python 2, $1"
}
expect_run sample-system-python 0 tests/data/readme_quickstart_sample.md "$(sample_trace "system python")"
expect_run sample-venv 0 tests/data/readme_quickstart_sample.md "$(sample_trace venv)" QUICKSTART_MAKE_VENV=1
expect_run failing 1 tests/data/readme_quickstart_failing.md "$(printf '%s\n' "command 1" "shell 1")"
expect_run prompt 1 tests/data/readme_quickstart_prompt.md ""
grep -q "not a plain command line" "$scratch/prompt.log" || { echo "FAIL prompt: $(cat "$scratch/prompt.log")"; status=1; }
exit $status
