#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The manual page against the tool's --help:
#   man_page_test.sh TOOL MAN_PAGE
# The page renders without a groff warning; its synopsis holds every usage
# line of the help, word for word; every option the help names is in it; its
# version is the tool's.  Skipped (status 77) without groff.
set -euo pipefail
tool=${1:?usage: man_page_test.sh TOOL MAN_PAGE} page=${2:?usage: man_page_test.sh TOOL MAN_PAGE}
if ! command -v groff >/dev/null; then
  echo "skipped: no groff to render $page"
  exit 77
fi
status=0
fail() { echo "FAIL: $*"; status=1; }

warnings=$(groff -man -t -ww -z "$page" 2>&1) || fail "groff failed on $page"
[[ -z $warnings ]] || fail "groff warns on $page: $warnings"
# Plain text, one space between words.
text=$(LC_ALL=C groff -man -t -Tascii -P-cbou "$page" 2>/dev/null | sed 's/  */ /g; s/^ //')
help=$("$tool" --help)

while IFS= read -r usage; do
  grep -qxF "$usage" <<<"$text" || fail "the synopsis lacks the usage line: $usage"
done < <(sed -n '1,/^$/p' <<<"$help" | sed 's/^usage: //; s/^ *//; /^$/d' | sed 's/  */ /g')

for option in $(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
  grep -qF -- "$option" <<<"$text" || fail "the page does not name $option"
done
for fact in "65536 bytes" "not stated" "((T/Tc - 1)"; do
  grep -qF -- "$fact" <<<"$help" || fail "the help lacks '$fact'"
  grep -qF -- "$fact" <<<"$text" || fail "the page lacks '$fact'"
done

version=$("$tool" --version | sed 's/^quanel-density //')
grep -q "^\.TH QUANEL-DENSITY 1 \"[0-9-]*\" \"quanel $version\"" "$page" || fail "the page's version is not $version"
[[ $status == 0 ]] && echo "the manual page matches the help"
exit $status
