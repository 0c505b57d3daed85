// AVS luma block interpolation at every position, 16x16 and 8x8, block inside
// the frame, against the scalar model; cycles per call through the export; and
// the out-of-frame path (the block straddling the top-left corner) beside it.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/bench_util.h"
#include "bench/support/cycles.h"
#include "bench/support/register_rows.h"
#include "tests/support/ref_avs_interp.h"
#include "zvopix/avs.h"

namespace {

constexpr int kFrame = 64;

void Interp(benchmark::State& state, int size, int pos, bool outside, bool useRef) {
    const std::vector<uint8_t> frame = zvopix::bench::RandomBytes(kFrame * kFrame);
    std::vector<uint8_t> dst(16 * 16);
    const int at = outside ? 0 : 24;
    const int mv = outside ? -4 * 3 : 4;
    const MotionBlockRecord_8u r{frame.data(), nullptr, kFrame, dst.data(), nullptr, 16, kFrame, kFrame,
                                 size, size, at, at, mv + (pos & 3), mv + (pos >> 2)};
    for (auto _ : state) {
        if (useRef) zvopix::test::RefInterpolateLumaBlockAvs(r);
        else zvoiInterpolateLumaBlock_AVS_8u_P1R(&r);
        benchmark::ClobberMemory();
    }
    if (!useRef) zvopix::bench::ReportCycles(state, zvoiInterpolateLumaBlock_AVS_8u_P1R, &r);
}

const int kRegistered = [] {
    for (int size : {16, 8})
        for (int pos = 0; pos < 16; ++pos)
            for (bool outside : {false, true}) {
                if (outside && pos != 0 && pos != 2 && pos != 8 && pos != 10) continue;
                char name[64];
                std::snprintf(name, sizeof name, "InterpLuma%d%d_AVS %dx%d%s", pos & 3, pos >> 2, size, size,
                              outside ? " outside" : "");
                const std::string key = name;
                zvopix::bench::RegisterRefAndSimd(key, Interp, size, pos, outside);
            }
    return 0;
}();

}  // namespace
