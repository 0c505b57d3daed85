#!/usr/bin/env bash
# Runs every benchmark binary of the given build presets briefly and prints the
# table of kernels against their baselines.
set -euo pipefail
cd "$(dirname "$0")/.."
min_time=${ZVOPIX_BENCH_MIN_TIME:-0.05}
for preset in "$@"; do
    echo "== benchmarks: $preset =="
    for bench in build/"$preset"/bin/*_bench; do
        [ -x "$bench" ] || continue
        "$bench" --summary --benchmark_min_time="$min_time" 2>/dev/null | sed '/^$/d'
    done
done
