// Reduction of a 1920x1080 packed 4:2:2 picture to RGB at every zoom, sampled
// and averaged, against the scalar model.
#include <string>
#include <vector>

#include "bench/support/bench_util.h"
#include "bench/support/register_rows.h"
#include "tests/support/ref_color_convert.h"
#include "zvopix/postproc.h"

namespace {

// Times the combined reduction, colour conversion and rotation against its model for each zoom and
// interpolation mode. Source and destination are allocated before the timed loop and used by
// whichever side is selected. The output shrinks with the square of the zoom, from 960x540 pixels
// at zoom 2 to 240x135 at zoom 8, while the source stays the same.
constexpr int kW = 1920, kH = 1080;

void Resize(benchmark::State& state, int zoom, int interpolation, int rotation, bool useRef) {
    const std::vector<uint8_t> src = zvopix::bench::RandomBytes(2 * kW * kH);
    // One 16-bit value per output pixel; the count is the same whether or not the picture is
    // turned.
    std::vector<uint16_t> dst(static_cast<size_t>(kW / zoom) * (kH / zoom));
    const bool turned = rotation == 1 || rotation == 2;
    // The pitch is in bytes, hence the factor 2: at zoom 2 it is 1920 upright and 1080 when the
    // sides are swapped.
    const int32_t pitch = 2 * (turned ? kH / zoom : kW / zoom);
    for (auto _ : state) {
        if (useRef)
            zvopix::test::RefResizeCCRotate(src.data(), 2 * kW, kW, kH, dst.data(), pitch, zoom, interpolation, 0,
                                            rotation);
        else
            zvoiResizeCCRotate_8u_C2R(src.data(), 2 * kW, {kW, kH}, dst.data(), pitch, zoom, interpolation, 0,
                                      rotation);
        benchmark::ClobberMemory();
    }
}

// Rotations 0 and 1 stand for one upright and one turned layout. With three zooms and two modes
// that makes 12 keys, or 24 rows.
const int kRegistered = [] {
    for (int zoom : {2, 4, 8})
        for (int interpolation : {1, 2})
            for (int rotation : {0, 1}) {
                const std::string key = "ResizeCCRotateZoom" + std::to_string(zoom) + "_8u16u " +
                                        (interpolation == 2 ? "average" : "sample") + " rotation " +
                                        std::to_string(rotation);
                for (auto* b : zvopix::bench::RegisterRefAndSimd(key, Resize, zoom, interpolation, rotation)) b->Unit(benchmark::kMicrosecond);
            }
    return 0;
}();

}  // namespace
