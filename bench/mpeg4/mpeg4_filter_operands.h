// Operands of the H.261, H.263 and MPEG-4 picture-filter benchmarks, one set
// shared by their files: edge filters run in place on a frame-like plane whose
// lines hold steps that both filter modes act on.
#pragma once

#include <stdint.h>

#include <vector>

#include "bench/mc/mc_bench.h"

namespace zvopix::bench {

struct FilterPlane {
    static constexpr int32_t kPitch = 64;
    std::vector<uint8_t> plane = RandomBytes(kPitch * 40, 7);
    FilterPlane() {
        // Rows 16..31 step up by 6 over rows 0..15 with noise of +-1 in the
        // even columns; the odd columns keep random samples.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < kPitch; x += 2)
                plane[static_cast<size_t>(y * kPitch + x)] =
                    static_cast<uint8_t>(100 + (y >= 16 ? 6 : 0) + (plane[static_cast<size_t>(y * kPitch + x)] % 3));
    }
    uint8_t* edge() { return plane.data() + 16 * kPitch + 16; }
};

inline FilterPlane& Filters() {
    static FilterPlane f;
    return f;
}

// The block operands of the filters that write a separate output.
inline BlockOperands& FilterOperands() {
    static BlockOperands ops;
    return ops;
}

}  // namespace zvopix::bench
