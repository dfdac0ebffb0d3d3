#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the README's quick starts as a reader would, in a fresh clone of this
# repository's HEAD:
#   readme-quickstarts.sh [README]      (default: the clone's README.md)
#
# 1. The first heading whose title contains "Quick start" must hold the two
#    commands as its first two command lines (lines of its code blocks):
#    no prompt, no leading "#", no line continuation; the second runs
#    scripts/test-all.sh.  The first is run; the second is skipped (it is
#    the run this script is part of).
# 2. Every fenced ```sh block under a later heading whose title contains
#    "Quick start" (or under a sub-heading of one) is run, in order, in one
#    bash with `set -e`, from the clone's root.
# 3. Then every fenced ```python block under such headings, each with
#    .venv/bin/python if the clone has .venv by then, else /usr/bin/python3.
#
# HOME is a scratch folder for the whole run, so that what the quick starts
# install under $HOME (an install prefix, a user's site-packages) goes away
# with the clone; PATH is a fresh Debian system's.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
readme=${1:-}
[[ -z $readme ]] || readme=$(cd "$(dirname "$readme")" && pwd)/$(basename "$readme")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
clone=$scratch/clone
git clone --quiet "$root" "$clone"
[[ -n $readme ]] || readme=$clone/README.md
mkdir -p "$scratch/home" "$scratch/parts"

python3 - "$readme" "$scratch/parts" <<'EOF'
"""Splits the README into the first command, the shell script of the quick
starts and their Python blocks."""
import os
import re
import sys

readme, out = sys.argv[1], sys.argv[2]
lines = open(readme, encoding="utf-8").read().splitlines()
MARK = "Quick start"

headings = []          # (level, title) of the enclosing headings
first_heading = None   # line number of the first Quick start heading
in_first = False       # inside the first Quick start heading's own text
command_lines = []     # (line number, text) of its code blocks
shell, python = [], []
fence = None           # (marker, language, start line) of the open fence
block = []
previous_blank = True
in_indented = False


def under_later_quick_start():
    # Some enclosing heading, other than the first one, names a quick start.
    return any(MARK in title and number != first_heading for _, title, number in headings)


for number, line in enumerate(lines, 1):
    if fence:
        if line.strip().startswith(fence[0]) and line.strip().strip(fence[0][0]) == "":
            marker, language, start = fence
            if in_first:
                command_lines.extend(entry for entry in block if entry[1].strip())
            elif under_later_quick_start():
                text = "\n".join(entry[1] for entry in block)
                if language == "sh":
                    shell.append((start, text))
                elif language == "python":
                    python.append((start, text))
            fence, block = None, []
        else:
            block.append((number, line))
        continue
    match = re.match(r"^(```+|~~~+)\s*([^\s`]*)", line)
    if match:
        fence = (match.group(1), match.group(2).lower(), number)
        in_indented = False
        continue
    heading = re.match(r"^(#{1,6})\s+(.*?)\s*#*\s*$", line)
    if heading:
        level = len(heading.group(1))
        while headings and headings[-1][0] >= level:
            headings.pop()
        headings.append((level, heading.group(2), number))
        if first_heading is None and MARK in heading.group(2):
            first_heading = number
        in_first = first_heading == number
        in_indented = False
        previous_blank = True
        continue
    indented = line.startswith("    ") or line.startswith("\t")
    if indented and (previous_blank or in_indented) and line.strip():
        in_indented = True
        if in_first:
            command_lines.append((number, line.strip()))
    elif line.strip():
        in_indented = False
    previous_blank = not line.strip()
if fence:
    sys.exit(f"{readme}:{fence[2]}: code block not closed")

if first_heading is None:
    sys.exit(f'{readme}: no heading contains "{MARK}"')
if len(command_lines) < 2:
    sys.exit(f"{readme}:{first_heading}: the first Quick start heading holds fewer than two command lines")
for number, text in command_lines[:2]:
    if text.startswith(("$", "#", ">")) or text.endswith("\\"):
        sys.exit(f"{readme}:{number}: not a plain command line (prompt, comment or continuation): {text}")
if "scripts/test-all.sh" not in command_lines[1][1]:
    sys.exit(f"{readme}:{command_lines[1][0]}: the second command does not run scripts/test-all.sh: "
             f"{command_lines[1][1]}")

with open(os.path.join(out, "command1.sh"), "w") as f:
    f.write(command_lines[0][1] + "\n")
with open(os.path.join(out, "quickstarts.sh"), "w") as f:
    f.write("set -e\n")
    for start, text in shell:
        f.write(f"echo '-- {os.path.basename(readme)}:{start}'\n{text}\n")
for index, (start, text) in enumerate(python, 1):
    with open(os.path.join(out, f"python-{index:03d}-line-{start}.py"), "w") as f:
        f.write(text + "\n")
print(f"{readme}: command 1 at line {command_lines[0][0]}, {len(shell)} sh and {len(python)} python blocks "
      "under later Quick start headings")
EOF

export HOME=$scratch/home
# The search path of a fresh Debian system, so that `python3` and the other
# commands of the quick starts are Debian's, whatever this machine's own
# set-up puts first.
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
cd "$clone"
echo "== command 1: $(cat "$scratch/parts/command1.sh")"
bash -e "$scratch/parts/command1.sh"
echo "== sh blocks"
bash "$scratch/parts/quickstarts.sh"
for block in "$scratch"/parts/python-*.py; do
  [[ -e $block ]] || continue
  interpreter=/usr/bin/python3
  [[ -e .venv ]] && interpreter=.venv/bin/python
  echo "== python block at line ${block##*-line-}: $interpreter" | sed 's/\.py:/:/'
  "$interpreter" "$block"
done
echo "README quick starts passed"
