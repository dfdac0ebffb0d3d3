#!/usr/bin/env bash
# Installs the build in BUILD_DIR (default build) into a scratch prefix and
# builds and runs examples/c against it, once through find_package(Quanel)
# and once through pkg-config; then makes the Debian package with cpack,
# checks its contents and builds the example against the unpacked package.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cc=${CC:-cc}

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
libdir=$(PKG_CONFIG_PATH= PKG_CONFIG_LIBDIR=$(echo "$scratch"/prefix/lib*/pkgconfig | tr ' ' ':') \
  pkg-config --variable=libdir quanel)
test -e "$libdir/libquanel.so.1"
readelf -d "$libdir/libquanel.so" | grep -q 'SONAME.*libquanel\.so\.1'

echo "== find_package(Quanel)"
cmake -S "$root/examples/c" -B "$scratch/cmake" -DCMAKE_PREFIX_PATH="$scratch/prefix" >/dev/null
cmake --build "$scratch/cmake" >/dev/null
"$scratch/cmake/density_example"

echo "== pkg-config"
export PKG_CONFIG_PATH= PKG_CONFIG_LIBDIR="$libdir/pkgconfig"
# shellcheck disable=SC2046
"$cc" -std=c99 -Wall -Wextra -Wpedantic -Werror -o "$scratch/pc_example" "$root/examples/c/density_example.c" \
  $(pkg-config --cflags --libs quanel) -lm
LD_LIBRARY_PATH="$libdir" "$scratch/pc_example"

echo "== cpack -G DEB"
(cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/deb" >/dev/null)
deb=$(echo "$scratch"/deb/quanel_*.deb)
contents=$(dpkg-deb -c "$deb")
for file in libquanel.so.1 include/quanel.h cmake/Quanel/QuanelConfig.cmake pkgconfig/quanel.pc bin/quanel-density; do
  grep -q "$file" <<<"$contents" || { echo "missing in $deb: $file"; exit 1; }
done
dpkg-deb -f "$deb" Package Version Depends
dpkg-deb -x "$deb" "$scratch/unpacked"
cmake -S "$root/examples/c" -B "$scratch/cmake-deb" -DCMAKE_PREFIX_PATH="$scratch/unpacked/usr" >/dev/null
cmake --build "$scratch/cmake-deb" >/dev/null
"$scratch/cmake-deb/density_example"
