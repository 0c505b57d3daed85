#!/usr/bin/env bash
# Builds and runs every test: the i686 and x86-64 builds (natively and on an
# emulated SSSE3-only processor) and the sanitizer build of the static library.
set -uo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh || exit 1
jobs=$(nproc)
presets=(i686 x86-64 asan)
logdir=build/test-logs
mkdir -p "$logdir"

for p in "${presets[@]}"; do
    cmake --preset "$p" >"$logdir/$p.configure.log" 2>&1 || { cat "$logdir/$p.configure.log"; exit 1; }
done
# The three builds share the machine; each gets every core and the kernel sorts it out.
pids=()
for p in "${presets[@]}"; do
    cmake --build --preset "$p" -j "$jobs" >"$logdir/$p.build.log" 2>&1 &
    pids+=($!)
done
build_failed=0
for i in "${!presets[@]}"; do
    if ! wait "${pids[$i]}"; then
        echo "build of ${presets[$i]} failed:"; tail -n 60 "$logdir/${presets[$i]}.build.log"
        build_failed=1
    fi
done
[ "$build_failed" = 0 ] || { echo "0 passed, 1 failed"; exit 1; }

passed=0 failed=0
for p in "${presets[@]}"; do
    echo "== tests: $p =="
    ctest --preset "$p" -j "$jobs" 2>&1 | tee "$logdir/$p.ctest.log" | grep -E 'tests passed|Failed|\*\*\*|Not Run' || true
    line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$logdir/$p.ctest.log" | tail -n 1)
    if [ -z "$line" ]; then
        echo "ctest of $p gave no result"; failed=$((failed + 1)); continue
    fi
    f=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
    t=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$line")
    passed=$((passed + t - f)); failed=$((failed + f))
    [ "$f" = 0 ] || grep -A200 'The following tests FAILED' "$logdir/$p.ctest.log" || true
done
./scripts/run-fuzz.sh; case $? in 0) passed=$((passed + 1)) ;; 77) ;; *) failed=$((failed + 1)) ;; esac
echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
