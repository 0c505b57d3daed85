#!/usr/bin/env bash
# Installs what is missing, builds the i686 and x86-64 libraries in Release and
# prints the benchmark summary of both.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
jobs=$(nproc)
for preset in i686 x86-64; do
    cmake --preset "$preset" >/dev/null
done
cmake --build --preset i686 -j "$jobs" &
pid=$!
cmake --build --preset x86-64 -j "$jobs"
wait "$pid"
./scripts/bench-summary.sh i686 x86-64
for preset in i686 x86-64; do
    echo "built: $(ls -1 build/$preset/libzvopix.so.* 2>/dev/null | head -n 1) ($preset)"
done
