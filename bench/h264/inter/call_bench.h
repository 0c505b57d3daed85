// Registration of a benchmark that times one call with fixed arguments: the
// timed loop calls through a function pointer the compiler cannot see through,
// and the cycles-per-call figure is reported beside it.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/cycles.h"

namespace zvopix::bench {

template <class R, class... P, class... A>
void RegisterCall(const std::string& name, R (*fn)(P...), A... args) {
    benchmark::RegisterBenchmark(name.c_str(), [fn, args...](benchmark::State& state) {
        R (*volatile call)(P...) = fn;
        for (auto _ : state) {
            call(args...);
            benchmark::ClobberMemory();
        }
        ReportCycles(state, fn, args...);
    });
}

}  // namespace zvopix::bench
