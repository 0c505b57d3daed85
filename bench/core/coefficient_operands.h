// The coefficient blocks of the transform and scan benchmarks: two random
// blocks, a sparse one and the outputs, one set for the whole run.
#pragma once

#include <stdint.h>

#include <vector>

#include "bench/support/bench_util.h"

namespace zvopix::bench {

struct CoefficientBuffers {
    std::vector<int16_t> u = RandomValues<int16_t>(64, -512, 511, 1);
    std::vector<int16_t> v = RandomValues<int16_t>(64, -512, 511, 2);
    std::vector<int16_t> sparse = [] {
        std::vector<int16_t> b(64, 0);
        b[0] = 300, b[1] = -40, b[8] = 25, b[9] = 7, b[17] = -3;
        return b;
    }();
    alignas(16) uint8_t dst8[16 * 8];
    alignas(16) int16_t dst16[16 * 8];
    alignas(16) int16_t work[64];
};

inline CoefficientBuffers& B() {
    static CoefficientBuffers b;
    return b;
}

}  // namespace zvopix::bench
