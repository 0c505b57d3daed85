// The registration the intra benchmarks share: a call on an operand record,
// timed in the loop and then counted in cycles per call, as "<name>/ref" (the
// scalar model) and "<name>/simd".
#pragma once

#include <string>

#include "bench/support/bench_util.h"
#include "bench/support/time_calls.h"

namespace zvopix::bench {

template <class Operands, void (*Fn)(Operands*)>
void RunOnOperands(benchmark::State& state) {
    Operands o;
    TimeCalls(state, Fn, &o);
}

template <class Operands, void (*Model)(Operands*), void (*Simd)(Operands*)>
void RegisterPair(const char* name) {
    benchmark::RegisterBenchmark((std::string(name) + "/ref").c_str(), RunOnOperands<Operands, Model>);
    benchmark::RegisterBenchmark((std::string(name) + "/simd").c_str(), RunOnOperands<Operands, Simd>);
}

}  // namespace zvopix::bench
