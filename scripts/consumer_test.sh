#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build in BUILD_DIR (default build) into a scratch prefix and
# builds and runs examples/c (both programs) against it, once through find_package(Quanel)
# and once through pkg-config as the README does it: the library's folder
# (pkg-config's libdir) goes into the program's run path, so the program
# runs without LD_LIBRARY_PATH.  The Debian packages are tested installed
# (scripts/package-tests.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cc=${CC:-cc}
source "$root/scripts/shell-helpers.sh"
need_command "$cc" gcc
need_command pkg-config pkg-config
need_command readelf binutils
need_file "$build/CMakeCache.txt" "not a configured build folder"

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
libdir=$(PKG_CONFIG_PATH= PKG_CONFIG_LIBDIR=$(echo "$scratch"/prefix/lib*/pkgconfig | tr ' ' ':') \
  pkg-config --variable=libdir quanel)
test -e "$libdir/libquanel.so.1"
readelf -d "$libdir/libquanel.so" | grep -q 'SONAME.*libquanel\.so\.1'
# The tool's manual page, where man finds it below the prefix.
if [[ -e $build/quanel-density ]]; then
  cmp <(gzip -dc "$scratch/prefix/share/man/man1/quanel-density.1.gz") "$build/cli/quanel-density.1"
fi

echo "== find_package(Quanel)"
cmake -S "$root/examples/c" -B "$scratch/cmake" -DCMAKE_PREFIX_PATH="$scratch/prefix" >/dev/null
cmake --build "$scratch/cmake" >/dev/null
"$scratch/cmake/density_example"
"$scratch/cmake/ext_example"

echo "== pkg-config"
export PKG_CONFIG_PATH="$scratch/prefix/lib/pkgconfig" PKG_CONFIG_LIBDIR=
# shellcheck disable=SC2046
"$cc" -std=c99 -Wall -Wextra -Wpedantic -Werror -o "$scratch/pc_example" "$root/examples/c/density_example.c" \
  $(pkg-config --cflags --libs quanel) -Wl,-rpath,"$(pkg-config --variable=libdir quanel)" -lm
env -u LD_LIBRARY_PATH "$scratch/pc_example"
# The extended library's example: quanel-ext's flags bring both headers'
# folder and link both libraries.
# shellcheck disable=SC2046
"$cc" -std=c99 -Wall -Wextra -Wpedantic -Werror -o "$scratch/pc_ext_example" "$root/examples/c/ext_example.c" \
  $(pkg-config --cflags --libs quanel-ext) -Wl,-rpath,"$(pkg-config --variable=libdir quanel-ext)" -lm
env -u LD_LIBRARY_PATH "$scratch/pc_ext_example"
for soname in libquanel-ext.so.1 libquanel.so.1; do
  readelf -d "$scratch/pc_ext_example" | grep -q "NEEDED.*\[${soname//./\\.}\]"
done
