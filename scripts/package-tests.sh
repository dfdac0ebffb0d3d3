#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The release packages as their users get them.
#
# Debian: `cpack -G DEB` in build/ (scripts/check.sh's Release build) makes
# libquanel1, libquanel-dev, quanel-tools and python3-quanel; their
# dependencies, stripped binaries and lintian are checked, then they are
# installed with `apt-get install ./*.deb`, used from the shell, from C
# (pkg-config and find_package), from CMake and from /usr/bin/python3, and
# removed again.  The machine's package list must be the same afterwards.
#
# Windows: `cpack -G ZIP` in cross-build folders configured with nothing but
# the toolchain file and -DQUANEL_BUILD_WINDOWS_TESTS=OFF makes
# quanel-<version>-win32.zip and -win64.zip; their contents and imports are
# checked, and the DLLs taken out of them pass the hosts of
# scripts/windows-tests.sh (run first) under wine, the version resource
# included.
#
# Needs root or sudo (apt-get), and the packages of
# scripts/install-test-packages.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source scripts/shell-helpers.sh
jobs=$(build_jobs)
for command in cmake:cmake cpack:cmake dpkg-deb:dpkg dpkg-shlibdeps:dpkg-dev lintian:lintian unzip:unzip \
  readelf:binutils pkg-config:pkg-config cc:gcc wine:wine i686-w64-mingw32-objdump:binutils-mingw-w64-i686 \
  x86_64-w64-mingw32-objdump:binutils-mingw-w64-x86-64 i686-w64-mingw32-g++-win32:g++-mingw-w64-i686-win32 \
  x86_64-w64-mingw32-g++-win32:g++-mingw-w64-x86-64-win32; do
  need_command "${command%%:*}" "${command#*:}"
done
need_file build/CMakeCache.txt "run scripts/check.sh first: the Debian packages come from its build/"
version=$(sed -n 's/^project(quanel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "no project version in CMakeLists.txt" >&2; exit 1; }
major=${version%%.*}
expected_density=24.059643138945951
scratch=$(mktemp -d)
packages=(libquanel$major libquanel-dev quanel-tools python3-quanel)

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# ---------------------------------------------------------------- Debian
echo "== Debian packages from build/"
for package in "${packages[@]}"; do
  if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "installed"; then
    fail "$package is installed already; remove it before this test"
  fi
done
before=$(installed_packages)
cleanup() {
  local status=$?
  # Whatever happened, the packages (and what they brought) go again.
  purge_added "$before" >/dev/null 2>&1 || true
  rm -rf "$scratch"
  exit "$status"
}
trap cleanup EXIT

(cd build && cpack -G DEB -B "$scratch/deb" >/dev/null)
debs=()
for package in "${packages[@]}"; do
  deb=$(echo "$scratch"/deb/"${package}"_"${version}"_*.deb)
  [[ -f $deb ]] || fail "cpack made no $package package: $(ls "$scratch/deb")"
  debs+=("$deb")
  printf '%-16s %s\n' "$package" "$(dpkg-deb -f "$deb" Architecture Depends | tr '\n' ' ')"
done
deb_of() { echo "$scratch"/deb/"$1"_"${version}"_*.deb; }
depends_of() { dpkg-deb -f "$(deb_of "$1")" Depends; }
contents_of() { dpkg-deb -c "$(deb_of "$1")" | awk '{print $6}' | sed 's|^\./|/|'; }

# What goes where: runtime files in the library package only, the
# unversioned links with the development files.
lib=/usr/lib
expect_files() {
  local package=$1 file
  shift
  for file in "$@"; do
    contents_of "$package" | grep -qx "$file" || fail "$package lacks $file"
  done
}
expect_files "libquanel$major" $lib/libquanel.so.$major $lib/libquanel-ext.so.$major \
  "/usr/share/doc/libquanel$major/copyright" "/usr/share/doc/libquanel$major/changelog.gz"
expect_files libquanel-dev /usr/include/quanel.h /usr/include/quanel_ext.h $lib/libquanel.so $lib/libquanel-ext.so \
  $lib/pkgconfig/quanel.pc $lib/pkgconfig/quanel-ext.pc $lib/cmake/Quanel/QuanelConfig.cmake \
  /usr/share/quanel/quanel.cdef
expect_files quanel-tools /usr/bin/quanel-density /usr/share/man/man1/quanel-density.1.gz
for package in "${packages[@]}"; do
  expect_files "$package" "/usr/share/doc/$package/README"
done
expect_files python3-quanel /usr/lib/python3/dist-packages/quanel/__init__.py
! contents_of "libquanel$major" | grep -Eq '\.so$|/include/' || fail "libquanel$major holds development files"
[[ $(dpkg-deb -f "$(deb_of python3-quanel)" Architecture) == all ]] || fail "python3-quanel is not Architecture: all"

# Dependencies from dpkg-shlibdeps and between the packages.
depends_of "libquanel$major" | grep -q 'libc6 (>=' || fail "libquanel$major does not depend on libc6"
for runtime in 'libstdc++6 (>=' 'libgcc-s1 (>=' 'libc6 (>='; do
  depends_of quanel-tools | grep -qF "$runtime" || fail "quanel-tools does not depend on $runtime"
done
for package in libquanel-dev python3-quanel; do
  depends_of "$package" | grep -qF "libquanel$major (= $version)" || fail "$package does not depend on libquanel$major (= $version)"
done
depends_of python3-quanel | grep -q 'python3' || fail "python3-quanel does not depend on python3"

# Stripped: no symbol table and no debugging sections in any ELF file.
for deb in "${debs[@]}"; do
  unpacked="$scratch/unpacked/$(basename "$deb" .deb)"
  mkdir -p "$unpacked"
  dpkg-deb -x "$deb" "$unpacked"
  while IFS= read -r -d '' file; do
    if [[ $(head -c 4 "$file" | od -An -c | tr -d ' ') == 177ELF ]]; then
      if readelf -S "$file" | grep -Eq '\.symtab|\.debug_'; then
        fail "$(basename "$deb"): ${file#"$unpacked"} is not stripped"
      fi
    fi
  done < <(find "$unpacked" -type f -print0)
done

echo "== lintian"
lintian --fail-on error --tag-display-limit 0 "${debs[@]}"

echo "== apt-get install ./*.deb"
local_debs=()
for deb in "${debs[@]}"; do local_debs+=("./$(basename "$deb")"); done
(cd "$scratch/deb" && as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=600 \
  "${local_debs[@]}" >/dev/null)

# Every use runs outside the source tree, with nothing pointing at it.
use=$scratch/use
mkdir -p "$use"
cd "$use"
unset LD_LIBRARY_PATH PKG_CONFIG_PATH QUANEL_LIBRARY PYTHONPATH

echo "-- shell"
[[ $(command -v quanel-density) == /usr/bin/quanel-density ]] || fail "quanel-density is not /usr/bin/quanel-density"
[[ $(quanel-density 250 5000 co2) == "$expected_density" ]] || fail "quanel-density 250 5000 co2: $(quanel-density 250 5000 co2)"
[[ $(quanel-density --version) == *"$version"* ]] || fail "quanel-density --version: $(quanel-density --version)"
[[ -f /usr/share/man/man1/quanel-density.1.gz ]] || fail "no /usr/share/man/man1/quanel-density.1.gz installed"
if command -v man >/dev/null; then
  [[ $(man -w quanel-density) == /usr/share/man/man1/quanel-density.1.gz ]] || fail "man does not find quanel-density(1)"
fi
[[ $(quanel-density 250 5000 co2 --properties | tail -n 1) == "250,5000,co2,0,$expected_density,ok,liquid,true,"* ]] ||
  fail "quanel-density 250 5000 co2 --properties: $(quanel-density 250 5000 co2 --properties)"

# expect_loaded PROGRAM SONAME: the loader takes SONAME from the package's
# file (/lib is /usr/lib on a merged-/usr system).
expect_loaded() {
  local found
  found=$(ldd "$1" | sed -n "s|^[[:space:]]*$2 => \([^ ]*\) .*|\1|p")
  [[ -n $found && $(readlink -f "$found") == $(readlink -f "$lib/$2") ]] || fail "$1 loads $2 from '$found'"
}

echo "-- C, pkg-config"
# shellcheck disable=SC2046
cc -std=c99 -Wall -Wextra -Wpedantic -Werror -o pc_example "$root/examples/c/density_example.c" \
  $(pkg-config --cflags --libs quanel) -lm
./pc_example
expect_loaded ./pc_example libquanel.so.$major
# shellcheck disable=SC2046
cc -std=c99 -Wall -Wextra -Wpedantic -Werror -o pc_ext_example "$root/examples/c/ext_example.c" \
  $(pkg-config --cflags --libs quanel-ext) -lm
./pc_ext_example
expect_loaded ./pc_ext_example libquanel-ext.so.$major
expect_loaded ./pc_ext_example libquanel.so.$major

echo "-- C and CMake, find_package(Quanel)"
cmake -S "$root/examples/c" -B cmake_example >/dev/null
cmake --build cmake_example >/dev/null
./cmake_example/density_example
./cmake_example/ext_example
expect_loaded ./cmake_example/ext_example libquanel.so.$major
grep -q "Quanel_DIR:PATH=$lib/cmake/Quanel" cmake_example/CMakeCache.txt || fail "find_package did not take $lib/cmake/Quanel"

echo "-- /usr/bin/python3"
# As a user runs it: Python writes its bytecode beside the module, which the
# package must remove again.
env -u PYTHONDONTWRITEBYTECODE /usr/bin/python3 - "$expected_density" "$lib" <<'EOF'
import os
import sys

import quanel

expected, lib = float(sys.argv[1]), os.path.realpath(sys.argv[2])
assert quanel.__file__.startswith("/usr/lib/python3/dist-packages/quanel/"), quanel.__file__
density = quanel.liquid_density(250.0, 5000.0, "co2")
assert density == expected, density
properties = quanel.liquid_properties(250.0, 5000.0, "co2")
assert properties.density == expected and properties.equation_uncertainty == 0.0005, properties
# The libraries the package loaded are libquanel1's, found by the loader.
with open("/proc/self/maps") as maps:
    mapped = {line.split()[-1] for line in maps if "libquanel" in line}
assert mapped and all(os.path.dirname(os.path.realpath(path)) == lib for path in mapped), mapped
print("python3:", quanel.__file__, density, sorted(mapped))
EOF
[[ $(/usr/bin/python3 -c 'import quanel; print(quanel.__version__)') == "$version" ]] ||
  fail "python3-quanel's version is not $version"

echo "-- cffi, /usr/share/quanel/quanel.cdef"
# The README's example.
[[ $(/usr/bin/python3 - <<'EOF'
import cffi; ffi = cffi.FFI(); ffi.cdef(open("/usr/share/quanel/quanel.cdef").read())
lib = ffi.dlopen("libquanel.so.1")
print(lib.QuanelLiquidDensity(250.0, 5000.0, lib.QUANEL_CARBON_DIOXIDE, lib.QUANEL_REFERENCE))  # 24.05964313894595
EOF
) == 24.05964313894595 ]] || fail "the README's cffi example does not give the density"

echo "== apt-get remove --purge"
cd "$root"
as_root env DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -o DPkg::Lock::Timeout=600 "${packages[@]}" >/dev/null
# Anything apt-get brought in for them goes too.
purge_added "$before" || fail "the machine's packages are not as before the test"
for path in $lib/libquanel.so.$major /usr/bin/quanel-density /usr/lib/python3/dist-packages/quanel /usr/include/quanel.h; do
  [[ ! -e $path ]] || fail "$path is left after the removal"
done

# ---------------------------------------------------------------- Windows
echo "== Windows archives"
results="$root/build/windows-linux-results.csv"
[[ -f $results ]] || fail "no $results: run scripts/windows-tests.sh first"
export WINEDEBUG=-all WINEPREFIX="$scratch/wineprefix" WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
stop_wine() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}
trap 'stop_wine; cleanup' EXIT
mkdir -p "$WINEPREFIX"
wineserver -p
wineboot -i

for arch in i686 x86_64; do
  case $arch in
    i686) bits=32 loader=WinDLL ;;
    x86_64) bits=64 loader=CDLL ;;
  esac
  folder="build/win$bits"  # the folders of the README's Windows section
  cmake -S . -B "$folder" -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/mingw-w64-$arch.cmake" \
    -DQUANEL_BUILD_WINDOWS_TESTS=OFF >/dev/null
  cmake --build "$folder" -j "$jobs" >/dev/null
  rm -f "$folder"/quanel-*.zip
  (cd "$folder" && cpack -G ZIP >/dev/null)
  name="quanel-$version-win$bits"
  zip="$folder/$name.zip"
  [[ -f $zip ]] || fail "cpack made no $zip: $(ls "$folder"/*.zip 2>/dev/null)"
  listed=$(unzip -Z1 "$zip" | grep -v '/$' | sort | tr '\n' ' ')
  wanted=$(printf '%s\n' "$name/LICENSE.txt" "$name/Quanel.bas" "$name/declarations.txt" "$name/quanel-ext.dll" \
    "$name/quanel.dll" "$name/quanel.h" "$name/quanel_ext.h" "$name/quanel.cdef" | sort | tr '\n' ' ')
  [[ $listed == "$wanted" ]] || fail "$zip holds $listed, expected $wanted"
  unzip -q "$zip" -d "$scratch/zip-$arch"
  dlls="$scratch/zip-$arch/$name"
  grep -q "ctypes.$loader(" "$dlls/declarations.txt" || fail "$name/declarations.txt: no ctypes.$loader"
  grep -q 'Declare PtrSafe Function QuanelLiquidDensity Lib' "$dlls/declarations.txt" ||
    fail "$name/declarations.txt: no VBA declaration"
  grep -q 'Declare PtrSafe Function QuanelLiquidProperties Lib "C:\\quanel\\quanel-ext.dll"' "$dlls/declarations.txt" ||
    fail "$name/declarations.txt: no VBA declaration of the properties"
  grep -q '^Public Function QuanelEquationUncertainty(' "$dlls/Quanel.bas" ||
    fail "$name/Quanel.bas: no QuanelEquationUncertainty"
  cmp -s "$dlls/quanel.h" include/quanel.h || fail "$name/quanel.h is not include/quanel.h"
  # The FFI declarations in the DLLs' convention: stdcall on 32-bit Windows.
  stdcall_lines=$(grep -c '__stdcall Quanel[A-Za-z]*(' "$dlls/quanel.cdef" || true)
  function_lines=$(grep -c '^[a-z].* \**\(__stdcall \)\?Quanel[A-Za-z]*(' "$dlls/quanel.cdef" || true)
  if [[ $bits == 32 ]]; then
    [[ $stdcall_lines -gt 0 && $stdcall_lines == "$function_lines" ]] || fail "$name/quanel.cdef: not every function __stdcall"
  else
    [[ $stdcall_lines == 0 && $function_lines -gt 0 ]] || fail "$name/quanel.cdef: __stdcall in a 64-bit archive"
  fi
  cmp -s <(tr -d '\r' < "$dlls/LICENSE.txt") LICENSE || fail "$name/LICENSE.txt is not LICENSE"
  grep -q $'\r$' "$dlls/LICENSE.txt" || fail "$name/LICENSE.txt has no Windows line ends"
  for dll in quanel quanel-ext; do
    cmake -DDLL="$dlls/$dll.dll" -DOBJDUMP="$arch-w64-mingw32-objdump" -P tests/windows/check_imports.cmake
    if "$arch-w64-mingw32-objdump" -h "$dlls/$dll.dll" | grep -Eq ' \.debug_'; then
      fail "$name/$dll.dll is not stripped"
    fi
  done

  echo "-- $name under wine"
  hosts="build-windows-$arch/tests/windows"
  [[ -f $hosts/quanel_dll_host.exe && -f $hosts/quanel_version_host.exe ]] ||
    fail "no Windows hosts in $hosts: run scripts/windows-tests.sh first"
  wine "$hosts/quanel_dll_host.exe" exports "$dlls/quanel.dll"
  wine "$hosts/quanel_dll_host.exe" traps "$dlls/quanel.dll"
  for precision in 53 64; do
    wine "$hosts/quanel_dll_host.exe" table "$dlls/quanel.dll" "$results" $precision
  done
  for dll in quanel quanel-ext; do
    wine "$hosts/quanel_version_host.exe" "$dlls/$dll.dll" "$version"
  done
done
echo "package tests passed"
