// Names and registration shared by the motion-compensation benchmarks, which
// take their operands from the core block benchmarks (BlockOperands).
#pragma once

#include <benchmark/benchmark.h>

#include <stdint.h>

#include <string>

#include "bench/core/block_operands.h"
#include "bench/support/bench_util.h"
#include "bench/support/cycles.h"

namespace zvopix::bench {

// The name part of position index 0..3.
inline const char* PositionName(int i) {
    static const char* const kNames[4] = {"Full", "V", "H", "HV"};
    return kNames[i & 3];
}

// Registers "<name>/<variant>": the timed loop calls fn(args...), and the
// cycles-per-call counter measures the same call through a function pointer.
template <class R, class... P, class... A>
void RegisterCall(const std::string& name, const char* variant, R (*fn)(P...), A... args) {
    benchmark::RegisterBenchmark((name + "/" + variant).c_str(), [=](benchmark::State& state) {
        R (*volatile call)(P...) = fn;
        for (auto _ : state) {
            call(args...);
            benchmark::ClobberMemory();
        }
        ReportCycles(state, fn, args...);
    });
}

}  // namespace zvopix::bench
