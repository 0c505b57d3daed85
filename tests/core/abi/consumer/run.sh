#!/usr/bin/env bash
# Installs the built library into a fresh prefix, then builds and runs a small C
# program against it, once through find_package and once through pkg-config.
set -euo pipefail
build=$1 work=$2 src=$3 cc=$4 cflags=$5 ptrsize=$6 shared=$7
rm -rf "$work"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
libdir=$(dirname "$(find "$prefix" -name 'zvopix.pc' -print -quit)")/..
libdir=$(cd "$libdir" && pwd)
[ "$shared" = 1 ] && [ ! -e "$libdir/libzvopix.so.5" ] && { echo "no libzvopix.so.5 installed"; exit 1; }

cmake -S "$src" -B "$work/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_C_FLAGS="$cflags" >/dev/null
cmake --build "$work/cmake" >/dev/null
LD_LIBRARY_PATH="$libdir" "$work/cmake/consumer"

m32=""; [ "$ptrsize" = 4 ] && m32="-m32"
static=""; [ "$shared" = 1 ] || static="--static"
export PKG_CONFIG_PATH="$libdir/pkgconfig"
pc_cflags=$(pkg-config --cflags zvopix)
pc_libs=$(pkg-config $static --libs zvopix)
extra=""; [ "$shared" = 1 ] || extra="-lstdc++"
# shellcheck disable=SC2086
"$cc" $m32 $cflags -std=c99 $pc_cflags "$src/consumer.c" -o "$work/consumer-pc" $pc_libs $extra
LD_LIBRARY_PATH="$libdir" "$work/consumer-pc"
