// Operands of the residual-coding rows and the timed loop of an in-place row:
// the export ("/simd") or its scalar model ("/ref") called through a function
// pointer, and its cycles per call.
#pragma once

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/bench_util.h"
#include "bench/support/cycles.h"
#include "bench/support/register_rows.h"
#include "bench/support/time_calls.h"

namespace zvopix::bench {

// n coefficients with the sparse, small levels of real streams.
template <class T>
std::vector<T> SparseCoefficients(size_t n, uint64_t seed = 7) {
    test::Rng rng(seed);
    std::vector<T> v(n);
    for (T& c : v) c = static_cast<T>(rng.Range(0, 2) ? 0 : rng.Range(-20, 20));
    return v;
}

// TimeCalls (bench/support/time_calls.h) for a function that works in place:
// restore() puts its operands back ahead of every call, in the timed loop and
// in the cycles figure (both variants pay it alike).
template <class Restore, class R, class... P, class... A>
void TimeCallsRestoring(benchmark::State& state, Restore restore, R (*fn)(P...), A... args) {
    for (auto _ : state) {
        restore();
        fn(args...);
        benchmark::ClobberMemory();
    }
    state.counters["cycles"] = CyclesPerCallWith(restore, fn, args...);
}

template <class Row, class Restore, class... A>
void TimeRowRestoring(benchmark::State& state, const Row& row, bool useRef, Restore restore, A... args) {
    if (useRef) TimeCallsRestoring(state, restore, row.ref, args...);
    else TimeCallsRestoring(state, restore, row.fn, args...);
}

}  // namespace zvopix::bench
