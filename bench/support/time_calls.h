// The timed loop of a kernel, export or model, called through a function
// pointer the compiler cannot see through, and its cycles per call
// (bench/support/cycles.h); and the registration of such a call by name.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/cycles.h"

namespace zvopix::bench {

template <class R, class... P, class... A>
void TimeCalls(benchmark::State& state, R (*fn)(P...), A... args) {
    R (*volatile call)(P...) = fn;
    for (auto _ : state) {
        call(args...);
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

// Registers `name` as the timed call fn(args...), the arguments kept for the
// whole run.
template <class R, class... P, class... A>
void RegisterCall(const std::string& name, R (*fn)(P...), A... args) {
    benchmark::RegisterBenchmark(name.c_str(),
                                 [fn, args...](benchmark::State& state) { TimeCalls(state, fn, args...); });
}

// The same as "<name>/<variant>" ("simd" or "ref").
template <class R, class... P, class... A>
void RegisterCall(const std::string& name, const char* variant, R (*fn)(P...), A... args) {
    RegisterCall(name + "/" + variant, fn, args...);
}

}  // namespace zvopix::bench
