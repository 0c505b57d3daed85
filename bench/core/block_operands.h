// Operands and registration shared by the copy, average and addition benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

#include "bench/support/bench_util.h"

namespace zvopix::bench {

// Random 8-bit planes with a frame-like pitch; block operands start at an
// unaligned column, as motion vectors put them, and destinations at an aligned one.
struct BlockOperands {
    static constexpr int32_t kPitch = 64;
    std::vector<uint8_t> planeA = RandomBytes(kPitch * 40, 1);
    std::vector<uint8_t> planeB = RandomBytes(kPitch * 40, 2);
    alignas(16) uint8_t dst[kPitch * 16] = {};
    alignas(16) int16_t residual[256] = {};  // up to 16x16 values

    BlockOperands() {
        const std::vector<int16_t> e = RandomValues<int16_t>(256, -300, 300, 3);
        for (size_t i = 0; i < 256; ++i) residual[i] = e[i];
    }
    const uint8_t* a() const { return planeA.data() + 3 * kPitch + 3; }
    const uint8_t* b() const { return planeB.data() + 5 * kPitch + 7; }
};

// Registers "<name>/ref" and "<name>/simd", each running `call(operands)`.
template <class Ref, class Simd>
void RegisterPair(const std::string& name, Ref ref, Simd simd) {
    const auto run = [](auto call) {
        return [call](benchmark::State& state) {
            BlockOperands ops;
            for (auto _ : state) {
                call(ops);
                benchmark::DoNotOptimize(ops.dst);
                benchmark::ClobberMemory();
            }
        };
    };
    benchmark::RegisterBenchmark((name + "/ref").c_str(), run(std::move(ref)));
    benchmark::RegisterBenchmark((name + "/simd").c_str(), run(std::move(simd)));
}

}  // namespace zvopix::bench
