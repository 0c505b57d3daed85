// Registration shared by the VC-1 benchmarks: each row times one call through a
// plain function pointer and reports its cycles per call.
#pragma once

#include <string>
#include <tuple>

#include "bench/support/bench_util.h"
#include "bench/support/cycles.h"

namespace zvopix::bench {

template <class R, class... P, class... A>
void RegisterCall(const std::string& name, R (*fn)(P...), A... args) {
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
        R (*volatile call)(P...) = fn;
        for (auto _ : state) {
            call(args...);
            benchmark::ClobberMemory();
        }
        ReportCycles(state, fn, args...);
    });
}

// A 16-byte aligned array that a benchmark keeps for its whole run.
template <class T, size_t N>
struct alignas(16) Aligned {
    T v[N];
};

}  // namespace zvopix::bench
