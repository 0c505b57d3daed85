// The timed loop of a row's kernel or model, called through its function
// pointer, and its cycles per call (bench/support/cycles.h).
#pragma once

#include <benchmark/benchmark.h>

#include "bench/support/cycles.h"

namespace zvopix::bench {

template <class R, class... P, class... A>
void TimeCalls(benchmark::State& state, R (*fn)(P...), A... args) {
    for (auto _ : state) {
        fn(args...);
        benchmark::ClobberMemory();
    }
    ReportCycles(state, fn, args...);
}

// A row whose kernel and model take the same arguments: "/ref" times the model.
template <class Row, class... A>
void TimeRow(benchmark::State& state, const Row& row, bool useRef, A... args) {
    if (useRef) TimeCalls(state, row.ref, args...);
    else TimeCalls(state, row.fn, args...);
}

}  // namespace zvopix::bench
