// 4:2:2 to 4:2:0 conversion of a 1920x1080 picture at every rotation, packed
// and planar, against the scalar model.
#include <string>
#include <vector>

#include "bench/support/bench_util.h"
#include "bench/support/register_rows.h"
#include "tests/support/ref_color_convert.h"
#include "zvopix/postproc.h"

namespace {

// Times the packed and planar conversions and their shared scalar model on a full picture. Each
// run allocates its own Buffers, describes the source to the model as a Source422, and then loops
// over either the model or the export that fits the layout. Both write to the same destination
// planes with the same pitches.
constexpr int kW = 1920, kH = 1080;

struct Buffers {
    std::vector<uint8_t> packed = zvopix::bench::RandomBytes(2 * kW * kH);
    std::vector<uint8_t> y = zvopix::bench::RandomBytes(kW * kH), cb = zvopix::bench::RandomBytes(kW / 2 * kH),
                         cr = zvopix::bench::RandomBytes(kW / 2 * kH);
    // Output chroma is halved in both directions, 518,400 bytes a plane, against 1,036,800 for the
    // source's full-height chroma. The sizes hold for turned pictures too, as 540x960 and 960x540
    // need the same space.
    std::vector<uint8_t> dy = std::vector<uint8_t>(kW * kH), dcb = std::vector<uint8_t>(kW * kH / 4),
                         dcr = std::vector<uint8_t>(kW * kH / 4);
};

void Convert(benchmark::State& state, bool packed, int rotation, bool useRef) {
    Buffers b;
    // Rotations 1 and 2 swap the sides, so the output rows become 1080 luma and 540 chroma bytes
    // instead of 1920 and 960.
    const bool turned = rotation == 1 || rotation == 2;
    uint8_t* dst[3] = {b.dy.data(), b.dcb.data(), b.dcr.data()};
    const int32_t dstPitch[3] = {turned ? kH : kW, (turned ? kH : kW) / 2, (turned ? kH : kW) / 2};
    // The planar source is ordered Cb, Y, Cr, unlike the Y, Cb, Cr destination; the pitches below
    // must follow the same order.
    const uint8_t* planes[3] = {b.cb.data(), b.y.data(), b.cr.data()};
    const int32_t planePitch[3] = {kW / 2, kW, kW / 2};
    zvopix::test::Source422 model{packed, {}, {}};
    // Packed samples take two bytes per pixel and use only the first plane entry.
    if (packed) model.plane[0] = b.packed.data(), model.pitch[0] = 2 * kW;
    else
        for (int i = 0; i < 3; ++i) model.plane[i] = planes[i], model.pitch[i] = planePitch[i];
    for (auto _ : state) {
        if (useRef) zvopix::test::RefConvert422To420(model, kW, kH, dst, dstPitch, rotation);
        else if (packed) zvoiCbYCr422ToYCbCr420_Rotate_8u_C2P3R(b.packed.data(), 2 * kW, {kW, kH}, dst, dstPitch, rotation);
        else zvoiCbYCr422ToYCbCr420_Rotate_8u_P3R(planes, planePitch, {kW, kH}, dst, dstPitch, rotation);
        benchmark::ClobberMemory();
    }
}

const int kRegistered = [] {
    for (bool packed : {true, false})
        for (int rotation = 0; rotation < 4; ++rotation) {
            const std::string key = std::string(packed ? "CbYCr422ToYCbCr420_C2P3R" : "CbYCr422ToYCbCr420_P3R") +
                                    " rotation " + std::to_string(rotation);
            // The helper appends useRef as the last argument, which is why Convert takes it last.
            for (auto* b : zvopix::bench::RegisterRefAndSimd(key, Convert, packed, rotation)) b->Unit(benchmark::kMicrosecond);
        }
    return 0;
}();

}  // namespace
