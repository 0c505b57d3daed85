// The 8-bit luma interpolation: each of the 48 kernels of the table through the
// plain export, square blocks of its width, against the scalar model; the Top
// and Bottom forms at 16x16 beside them. The source is a padded plane with the
// block at an unaligned column.
#include <string>

#include "bench/support/bench_util.h"
#include "bench/support/register_rows.h"
#include "bench/support/time_calls.h"
#include "tests/support/ref_h264_interp.h"
#include "zvopix.h"

namespace {

constexpr int32_t kPitch = 64;

struct LumaPlanes {
    std::vector<uint8_t> src = zvopix::bench::RandomBytes(kPitch * 40);
    alignas(16) uint8_t dst[16 * 16];
    const uint8_t* g() const { return src.data() + 3 * kPitch + 5; }
};

void RefLuma(const uint8_t* src, int32_t srcStep, uint8_t* dst, int32_t dstStep, int32_t dx, int32_t dy,
             int32_t width, int32_t height) {
    zvopix::test::RefInterpolateLuma(src, srcStep, dst, dstStep, dx, dy, width, height);
}

using PlainFn = void (*)(const uint8_t*, int32_t, uint8_t*, int32_t, int32_t, int32_t, int32_t, int32_t);

void Plain(benchmark::State& state, int w, int dx, int dy, bool useRef) {
    LumaPlanes p;
    if (useRef) zvopix::bench::TimeCalls(state, PlainFn{RefLuma}, p.g(), kPitch, +p.dst, int32_t{16}, dx, dy, w, w);
    else zvopix::bench::TimeCalls(state, zvoiInterpolateLuma_H264_8u_C1R, p.g(), kPitch, +p.dst, int32_t{16}, dx, dy, w, w);
}

// Top (count 2) and Bottom (count 2), 16x16.
void Edge(benchmark::State& state, bool top, int dx, int dy) {
    LumaPlanes p;
    const auto fn = top ? zvoiInterpolateLumaTop_H264_8u_C1R : zvoiInterpolateLumaBottom_H264_8u_C1R;
    zvopix::bench::TimeCalls(state, fn, p.g(), kPitch, +p.dst, int32_t{16}, dx, dy, int32_t{2}, int32_t{16},
                             int32_t{16});
}

const bool kRegistered = [] {
    for (int w : {16, 8, 4})
        for (int dy = 0; dy < 4; ++dy)
            for (int dx = 0; dx < 4; ++dx) {
                const std::string key = "InterpLuma" + std::to_string(w) + "Dx" + std::to_string(dx) + "Dy" +
                                        std::to_string(dy) + "_8u " + std::to_string(w) + "x" + std::to_string(w);
                zvopix::bench::RegisterRefAndSimd(key, Plain, w, dx, dy);
            }
    for (int pos : {0, 2, 8, 10, 5, 6})
        for (int top = 1; top >= 0; --top) {
            const std::string key = std::string(top ? "zvoiInterpolateLumaTop" : "zvoiInterpolateLumaBottom") +
                                    "_H264_8u_C1R Dx" + std::to_string(pos & 3) + "Dy" + std::to_string(pos >> 2) +
                                    " 16x16";
            benchmark::RegisterBenchmark((key + "/simd").c_str(), Edge, top == 1, pos & 3, pos >> 2);
        }
    return true;
}();

}  // namespace
