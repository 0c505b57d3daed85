#!/usr/bin/env bash
# Builds the fuzz targets with clang-14 and libFuzzer (AddressSanitizer and
# UBSan) and fuzzes each for a few seconds, starting from the committed seed
# corpus; new inputs go to fuzz/corpus-work/. Exits 0 when every target ran
# clean, 1 when one failed, and 77 (skipped) when clang-14 or its fuzzer
# runtime is not installed.
#   FUZZ_SECONDS  seconds per target (default 3)
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-3}
# Every fuzz/<name>_fuzz.cpp is a target.
targets=()
for source in fuzz/*_fuzz.cpp; do
    name=${source#fuzz/}
    targets+=("${name%_fuzz.cpp}")
done
build=build/fuzz
log=build/test-logs
mkdir -p "$log"

command -v clang++-14 >/dev/null 2>&1 || exit 77
ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || exit 77

# clang refuses a constexpr function that can never be constant, which g++ accepts.
flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g"
flags+=" -Wno-invalid-constexpr"
# The MPEG-4 code lookup tables are built at compile time, past clang's default step limit.
flags+=" -fconstexpr-steps=100000000"
if ! { cmake -S . -B "$build" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
        -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
        -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
        -DBUILD_SHARED_LIBS=OFF -DZVOPIX_BUILD_BENCH=OFF -DZVOPIX_FUZZ_ENGINE=libfuzzer &&
      cmake --build "$build" --target "${targets[@]/#/fuzz_}"; } >"$log/fuzz.build.log" 2>&1; then
    echo "fuzz: build failed"; tail -n 40 "$log/fuzz.build.log"
    exit 1
fi

status=0
for t in "${targets[@]}"; do
    work=fuzz/corpus-work/$t
    mkdir -p "$work"
    if "$build/bin/fuzz_$t" -max_total_time="$seconds" -max_len=2048 -timeout=20 -rss_limit_mb=2560 \
            -print_final_stats=1 "$work" "fuzz/corpus/$t" >"$log/fuzz.$t.log" 2>&1; then
        echo "fuzz: $t ok ($(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$log/fuzz.$t.log" | grep -Eo '[0-9]+$') runs)"
    else
        echo "fuzz: $t FAILED"; grep -E -A30 'ERROR|SUMMARY|deadly|Test unit written' "$log/fuzz.$t.log" | head -n 60
        status=1
    fi
done
exit $status
