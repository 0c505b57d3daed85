#!/usr/bin/env bash
# Runs every benchmark binary of the given build presets and keeps Google
# Benchmark's JSON output in build/<preset>/bench-json/<binary>.json.
set -euo pipefail
cd "$(dirname "$0")/.."
min_time=${ZVOPIX_BENCH_MIN_TIME:-0.05}
for preset in "$@"; do
    out=build/$preset/bench-json
    mkdir -p "$out"
    for bench in build/"$preset"/bin/*_bench; do
        [ -x "$bench" ] || continue
        "$bench" --summary --benchmark_min_time="$min_time" \
            --benchmark_out="$out/$(basename "$bench").json" --benchmark_out_format=json >/dev/null 2>&1
    done
done
