// The pictures of the deinterlacer benchmarks, SD and HD: sources carry two
// spare rows above and below, which the border-less calls read.
#pragma once

#include <benchmark/benchmark.h>

#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

#include "bench/support/bench_util.h"
#include "bench/support/register_rows.h"

namespace zvopix::bench {

struct DeinterlacePicture {
    DeinterlacePicture(int w, int h)
        : w(w), h(h), src(RandomBytes(static_cast<size_t>(w) * (h + 4))), dst(static_cast<size_t>(w) * (h + 4)) {}
    const uint8_t* s() const { return src.data() + 2 * w; }
    uint8_t* d() { return dst.data() + 2 * w; }
    int w, h;
    std::vector<uint8_t> src, dst;
};

// Registers "<name> <w>x<h>/ref" and "/simd" of run(state, w, h, useRef) at
// 720x576 and 1920x1080, in microseconds.
inline void RegisterDeinterlace(const char* name, void (*run)(benchmark::State&, int, int, bool)) {
    for (const auto& [w, h] : {std::pair{720, 576}, std::pair{1920, 1080}}) {
        const std::string key = std::string(name) + " " + std::to_string(w) + "x" + std::to_string(h);
        for (auto* b : zvopix::bench::RegisterRefAndSimd(key, run, w, h)) b->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace zvopix::bench
