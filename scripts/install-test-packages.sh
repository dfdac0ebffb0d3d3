#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs (from Debian's packages, through sudo when not root) what the
# build and every test need: compilers, GoogleTest, Google Benchmark, pytest
# and NumPy, mpmath with gmpy2 for the extended-precision curves and their
# check, venv and Dask for the Python package, cffi and LuaJIT for the FFI
# declarations' test, clang with its
# sanitizer and fuzzer runtimes, the Debian packaging tools, the mingw-w64
# cross compilers and wine with 32-bit support.  Installs only what is
# missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/shell-helpers.sh

install_missing cmake g++ libc6-dev make binutils git libgtest-dev libgmock-dev libbenchmark-dev python3-pytest \
  python3-numpy pkg-config clang libclang-rt-14-dev valgrind dpkg-dev file lintian unzip \
  python3-mpmath python3-gmpy2 python3-venv python3-dask python3-distributed python3-cffi luajit

# The Windows DLLs' tests run under wine, whose 32-bit half needs the i386
# architecture.
dpkg --print-foreign-architectures | grep -qx i386 || as_root dpkg --add-architecture i386
install_missing --no-install-recommends g++-mingw-w64-i686-win32 g++-mingw-w64-x86-64-win32 wine wine32:i386 wine64

# The phase envelope's drawing is checked in a real browser (headless
# Chromium, tests/envelope_svg_check.py, with Pillow to read its screenshot);
# its example draws with matplotlib.
install_missing chromium python3-pil python3-matplotlib
