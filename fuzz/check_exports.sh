#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a function the public headers export is not called by the
# extended fuzz target: every QUANEL_EXT_API (QUANEL_API) declaration of
# include/quanel_ext.h (include/quanel.h) must appear in fuzz/fuzz_extended.cpp
# as a call, NAME( outside a comment.
set -euo pipefail
cd "$(dirname "$0")/.."
target=fuzz/fuzz_extended.cpp
# The names declared exported: each declaration starts a line with the
# export macro; the name is the identifier before its first '(' (on that line
# or a later one).
exports=$(awk '
  /^(QUANEL_EXT_API|QUANEL_API)[[:space:]]/ { text = ""; open = 1 }
  open { text = text " " $0
         if (index(text, "(")) {
           sub(/[[:space:]]*\(.*/, "", text); n = split(text, words, /[[:space:]*]+/); print words[n]; open = 0 } }
' include/quanel_ext.h include/quanel.h | sort -u)
if [[ -z $exports ]]; then
  echo "check_exports.sh: no exported function found in include/quanel_ext.h or include/quanel.h" >&2
  exit 1
fi
# The target without its // comments.
code=$(sed -E 's://.*$::' "$target")
missing=0
for name in $exports; do
  if ! grep -q -E "(^|[^A-Za-z0-9_])$name[[:space:]]*\(" <<<"$code"; then
    echo "check_exports.sh: $name is exported but $target never calls it" >&2
    missing=1
  fi
done
if [[ $missing -ne 0 ]]; then
  echo "check_exports.sh: FAIL" >&2
  exit 1
fi
echo "check_exports.sh: $target calls all $(wc -w <<<"$exports") exported functions"
