// Operands of the block benchmarks (copies, averages, additions and the
// motion-compensation families built on them); the timed call of a row is
// bench/support/time_calls.h.
#pragma once

#include <benchmark/benchmark.h>

#include <stdint.h>

#include <vector>

#include "bench/support/bench_util.h"
#include "bench/support/time_calls.h"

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

}  // namespace zvopix::bench
