#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's first command as a user with sudo: a throwaway user with
# passwordless sudo runs scripts/quick-start.sh in a fresh clone it owns.
# Only the package installation may be elevated, so every file of the build
# belongs to the user.  Before sudo is there, the same user's elevation must
# fail with a message, not with "sudo: command not found".
# Run as root; installs sudo if it is missing and removes the user, the
# sudoers entry and whatever it installed afterwards, leaving the machine's
# package list and accounts as they were.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source scripts/shell-helpers.sh
[[ $(id -u) == 0 ]] || { echo "$(basename "$0"): run as root (it adds and removes a user)" >&2; exit 1; }
user=quanel-sudo-test
sudoers=/etc/sudoers.d/$user
getent passwd "$user" >/dev/null && { echo "user $user exists already" >&2; exit 1; }
[[ ! -e $sudoers ]] || { echo "$sudoers exists already" >&2; exit 1; }

before=$(installed_packages)
work=$(mktemp -d)
restore() {
  local status=$?
  rm -f "$sudoers"
  if getent passwd "$user" >/dev/null; then
    userdel -r "$user" 2>/dev/null || true
  fi
  rm -rf "$work"
  purge_added "$before" || status=1
  exit "$status"
}
trap restore EXIT

useradd --create-home --shell /bin/bash "$user"
as_user() {
  runuser -u "$user" -- env -i HOME="/home/$user" USER="$user" PATH=/usr/local/bin:/usr/bin:/bin \
    ${QUANEL_JOBS:+QUANEL_JOBS="$QUANEL_JOBS"} "$@"
}
git clone --quiet "$root" "$work/clone"
chown -R "$user:" "$work"

if ! command -v sudo >/dev/null; then
  echo "== a user without sudo"
  if as_user bash -c 'cd "$1" && source scripts/shell-helpers.sh && as_root true' _ "$work/clone" 2>"$work/error"; then
    echo "FAIL: elevation succeeded without sudo" >&2
    exit 1
  fi
  grep -q "run it as root or install sudo" "$work/error" || { echo "FAIL: $(cat "$work/error")" >&2; exit 1; }
  install_missing sudo
fi
printf '%s ALL=(ALL) NOPASSWD:ALL\n' "$user" > "$sudoers"
chmod 0440 "$sudoers"

echo "== elevation through sudo"
[[ $(as_user bash -c 'cd "$1" && source scripts/shell-helpers.sh && as_root id -u' _ "$work/clone") == 0 ]] ||
  { echo "FAIL: as_root did not run as root through sudo" >&2; exit 1; }

echo "== scripts/quick-start.sh as $user"
output=$(as_user bash -c 'cd "$1" && scripts/quick-start.sh' _ "$work/clone")
echo "$output" | tail -n 1
[[ $(echo "$output" | tail -n 1) == 24.059643138945951 ]] || { echo "FAIL: quick start printed: $output" >&2; exit 1; }
foreign=$(find "$work/clone" ! -user "$user" | head -n 5)
[[ -z $foreign ]] || { echo "FAIL: files not owned by $user: $foreign" >&2; exit 1; }
echo "sudo user test passed"
