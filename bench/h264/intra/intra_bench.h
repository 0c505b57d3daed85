// The registration the intra benchmarks share: a call on an operand record,
// timed in the loop and then counted in cycles per call, as "<name>/ref" (the
// scalar model) and "<name>/simd"; and the same for the predictors, on a block
// whose neighbours are all present.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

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

constexpr int32_t kPredictPitch = 64;

struct PredictArea {
    std::vector<uint8_t> plane = RandomBytes(kPredictPitch * 20, 11);
    uint8_t* block() { return plane.data() + 2 * kPredictPitch + 16; }
};

// fn(block, kPredictPitch, mode, every neighbour available).
template <class Fn, class Mode>
void RunPredict(benchmark::State& state, Fn fn, Mode mode) {
    PredictArea a;
    TimeCalls(state, fn, a.block(), kPredictPitch, mode, 0x63u);
}

template <class Simd, class Model, class Mode>
void RegisterPredict(const std::string& name, Simd simd, Model model, Mode mode) {
    benchmark::RegisterBenchmark((name + "/ref").c_str(), [=](benchmark::State& s) { RunPredict(s, model, mode); });
    benchmark::RegisterBenchmark((name + "/simd").c_str(), [=](benchmark::State& s) { RunPredict(s, simd, mode); });
}

}  // namespace zvopix::bench
