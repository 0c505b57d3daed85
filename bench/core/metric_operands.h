// Operands of the block-metric benchmarks: the plane of the SAD and sub-block
// SAD rows, and the planes and outputs of the squared-difference,
// sums-of-differences and block-statistics rows.
#pragma once

#include <stdint.h>

#include <vector>

#include "bench/support/bench_util.h"

namespace zvopix::bench {

constexpr int kSadPlaneSide = 48;

// A random plane of samples whose first sample is 16-byte aligned: the current
// block is at its start, the reference one sample right and one row down.
template <class T>
struct SadPlane {
    std::vector<T> storage =
        RandomValues<T>(kSadPlaneSide * kSadPlaneSide + 16, 0, (int64_t{1} << (8 * sizeof(T))) - 1);
    const T* cur() const {
        const uintptr_t a = reinterpret_cast<uintptr_t>(storage.data());
        return storage.data() + ((16 - (a & 15)) & 15) / sizeof(T);
    }
    const T* ref() const { return cur() + kSadPlaneSide + 1; }
    static constexpr int32_t kPitch = kSadPlaneSide * static_cast<int32_t>(sizeof(T));
};

constexpr int32_t kStatsPitch = 64;  // bytes, for 8-bit and 16-bit operands alike

struct StatsOperands {
    std::vector<uint8_t> a = RandomBytes(kStatsPitch * 32, 1);
    std::vector<uint8_t> b = RandomBytes(kStatsPitch * 32, 2);
    std::vector<uint8_t> c = RandomBytes(kStatsPitch * 32, 3);
    std::vector<uint16_t> wa = RandomValues<uint16_t>(kStatsPitch * 16, 0, 65535, 4);
    std::vector<uint16_t> wb = RandomValues<uint16_t>(kStatsPitch * 16, 0, 65535, 5);
    std::vector<int16_t> sa = RandomValues<int16_t>(kStatsPitch * 16, -32768, 32767, 6);
    int16_t diff[256];
    int16_t sums16[16];
    int32_t sums32[16];
    int32_t srcSum[4] = {8000, 8100, 8200, 8300};
    int32_t var[4], mean[4], out;
};

// One set for the whole run, built on first use.
inline StatsOperands& StatsData() {
    static StatsOperands d;
    return d;
}

}  // namespace zvopix::bench
