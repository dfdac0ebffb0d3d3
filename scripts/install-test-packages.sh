#!/usr/bin/env bash
# Installs (as root, from Debian's packages) what the build and every test
# need: compilers, GoogleTest, Google Benchmark, pytest, NumPy, venv,
# setuptools and Dask for the Python package, clang with
# its sanitizer and fuzzer runtimes, the mingw-w64 cross compilers and wine
# with 32-bit support.  Installs only what is missing.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
apt_options=(-y -o DPkg::Lock::Timeout=600)

# install_missing [--no-install-recommends] PACKAGE...
install_missing() {
  local extra=() missing=() package
  if [[ ${1-} == --no-install-recommends ]]; then extra=("$1"); shift; fi
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  if ((${#missing[@]})); then
    apt-get update -o DPkg::Lock::Timeout=600
    apt-get install "${extra[@]}" "${apt_options[@]}" "${missing[@]}"
  fi
}

install_missing cmake g++ libc6-dev make binutils libgtest-dev libgmock-dev libbenchmark-dev python3-pytest python3-numpy \
  python3-venv python3-setuptools python3-wheel python3-dask python3-distributed \
  pkg-config clang libclang-rt-14-dev valgrind

# The Windows DLLs' tests run under wine, whose 32-bit half needs the i386
# architecture.
dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
install_missing --no-install-recommends g++-mingw-w64-i686-win32 g++-mingw-w64-x86-64-win32 wine wine32:i386 wine64
