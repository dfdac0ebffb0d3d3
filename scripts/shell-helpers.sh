# SPDX-License-Identifier: MIT
# Sourced by the scripts: elevation, package installation, build jobs.
#
# as_root COMMAND...: runs COMMAND directly when this shell is root (a root
# shell on a fresh Debian machine has no sudo), through sudo otherwise.
as_root() {
  if [[ $(id -u) == 0 ]]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "$(basename "$0"): needs root for: $*; run it as root or install sudo" >&2
    return 1
  fi
}

# install_missing [--no-install-recommends] PACKAGE...: installs, from
# Debian's archive, the packages that are not installed yet; does nothing
# (and asks for no privileges) when all are.
install_missing() {
  local extra=() missing=() package
  if [[ ${1-} == --no-install-recommends ]]; then extra=("$1"); shift; fi
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  if ((${#missing[@]})); then
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -o DPkg::Lock::Timeout=600
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=600 "${extra[@]}" "${missing[@]}"
  fi
}

# Parallel build jobs: QUANEL_JOBS, else one per core.
build_jobs() {
  echo "${QUANEL_JOBS:-$(nproc 2>/dev/null || echo 2)}"
}

# The installed packages, one "name:architecture" a line, sorted: a snapshot
# to compare the machine with after a test that installs packages.
installed_packages() {
  dpkg-query -W -f='${db:Status-Abbrev} ${Package}:${Architecture}\n' | sed -n 's/^ii *//p' | sort
}

# purge_added SNAPSHOT: purges every package installed since SNAPSHOT (an
# output of installed_packages) and fails when the list still differs.
purge_added() {
  local added
  # An empty snapshot would name every package as added.
  [[ -n $1 ]] || { echo "purge_added: empty snapshot" >&2; return 1; }
  added=$(comm -13 <(echo "$1") <(installed_packages))
  if [[ -n $added ]]; then
    # sudo refuses its removal while root has no password unless told so.
    # shellcheck disable=SC2086
    as_root env SUDO_FORCE_REMOVE=yes DEBIAN_FRONTEND=noninteractive apt-get purge -y -o DPkg::Lock::Timeout=600 \
      $added >/dev/null || true
  fi
  if [[ $1 != "$(installed_packages)" ]]; then
    echo "the installed packages differ from before:" >&2
    diff <(echo "$1") <(installed_packages) >&2 || true
    return 1
  fi
}

# need_command COMMAND PACKAGE: stops the script with a message when COMMAND
# is not on PATH, naming the Debian package that has it.
need_command() {
  command -v "$1" >/dev/null 2>&1 && return 0
  echo "$(basename "$0"): needs $1, which is not on PATH (Debian: apt-get install $2;" \
    "scripts/install-test-packages.sh installs every package the tests need)" >&2
  exit 1
}

# need_file PATH HOW: stops the script with a message when PATH is missing,
# saying how to make it.
need_file() {
  [[ -e $1 ]] && return 0
  echo "$(basename "$0"): no $1: $2" >&2
  exit 1
}

# callgrind_per_call OUT FUNCTION PROGRAM [ARGUMENT ...]: runs PROGRAM under
# callgrind counting the instructions inside FUNCTION (its calls and what
# they call), into OUT.out and OUT.log, and prints the instructions per call
# (PROGRAM prints "N calls").  Fails loudly when the run fails or counts no
# call; call it in an assignment, so that set -e stops the script then.
callgrind_per_call() {
  local out=$1 function=$2
  shift 2
  if ! LD_BIND_NOW=1 valgrind --tool=callgrind --toggle-collect="$function" --callgrind-out-file="$out.out" \
    "$@" >"$out.log" 2>&1; then
    cat "$out.log" >&2
    echo "$(basename "$0"): the run of $* failed" >&2
    return 1
  fi
  local calls total
  calls=$(grep -o '^[0-9]* calls' "$out.log" | grep -o '^[0-9]*') || true
  total=$(grep '^summary:' "$out.out" | awk '{print $2}')
  if ! [[ $calls -gt 0 && $total -gt 0 ]] 2>/dev/null; then
    cat "$out.log" >&2
    echo "$(basename "$0"): $*: no call of $function counted" >&2
    return 1
  fi
  echo $(((total + calls / 2) / calls))
}

# instruction_bench_setup BUILD PROGRAM: the common start of the scripts that
# count instructions per call, record by record: stops the script unless
# valgrind, PROGRAM and BUILD's quanel_instructions are there; sets records
# (one "name code flag" a line, from quanel_instructions --records) and out
# (a scratch directory, removed when the script exits).
instruction_bench_setup() {
  local build=$1 program=$2 needed
  need_command valgrind valgrind
  for needed in "$program" "$build/bench/quanel_instructions"; do
    need_file "$needed" "configure $build with the benchmarks and build it: cmake -S . -B $build -DQUANEL_BUILD_BENCHMARKS=ON && cmake --build $build -j"
  done
  # shellcheck disable=SC2034  # records is the caller's
  mapfile -t records < <("$build/bench/quanel_instructions" --records)
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
}

# ratio A B: A / B to three decimals.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", a / b}'; }
