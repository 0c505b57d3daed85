// The luma deblocking exports against the per-line model, on a macroblock whose
// lines all pass the sample decision (bS 2, small steps across the edges) and
// on random samples.
#include <string>

#include "bench/h264/inter/deblock_operands.h"
#include "bench/support/time_calls.h"
#include "tests/support/ref_h264_deblock.h"
#include "zvopix.h"

namespace {

using namespace zvopix::test;
using namespace zvopix::bench;

// Times the luma deblocking exports for both edge directions beside a scalar model, on the smooth
// and the random plane. The model walks a 16x16 macroblock as four edges, four samples apart, and
// filters each edge one line at a time. Two thin wrappers fix the direction, which gives the model
// the argument list of the exports. Registration runs during static initialization and hands each
// benchmark of a plane the same macroblock pointer.
void RefLuma(uint8_t* s, int32_t pitch, const uint8_t* a, const uint8_t* b, const uint8_t* t, const uint8_t* bs,
             bool vertical) {
    for (int e = 0; e < 4; ++e)
        for (int i = 0; i < 16; ++i) {
            const RefLineParams prm{bs[4 * e + i / 4], false, a[e ? 1 : 0], b[e ? 1 : 0], t[4 * e + i / 4]};
            // The step across the edge is 1 for vertical edges and the pitch for horizontal ones;
            // the line index moves the other way.
            if (vertical) RefFilterLine_8u(s + i * pitch + 4 * e, 1, false, prm);
            else RefFilterLine_8u(s + 4 * e * pitch + i, pitch, false, prm);
        }
}
void RefLumaHor(uint8_t* s, int32_t p, const uint8_t* a, const uint8_t* b, const uint8_t* t, const uint8_t* bs) {
    RefLuma(s, p, a, b, t, bs, false);
}
void RefLumaVer(uint8_t* s, int32_t p, const uint8_t* a, const uint8_t* b, const uint8_t* t, const uint8_t* bs) {
    RefLuma(s, p, a, b, t, bs, true);
}

const int kRegistered = [] {
    ForDeblockPlanes_8u([](const std::string& data, uint8_t* mb) {
        const int32_t kPitch = kDeblockPitch;
        const uint8_t *kAlpha = kDeblockAlpha_8u, *kBeta = kDeblockBeta_8u, *kTc0 = kDeblockTc0_8u, *kBs = kDeblockBs_8u;
        RegisterCall("FilterDeblockingLumaHorEdge" + data + "_H264_8u/simd", zvoiFilterDeblockingLuma_HorEdge_H264_8u_C1IR,
                     mb, kPitch, kAlpha, kBeta, kTc0, kBs);
        RegisterCall("FilterDeblockingLumaHorEdge" + data + "_H264_8u/ref", RefLumaHor, mb, kPitch, kAlpha, kBeta, kTc0, kBs);
        RegisterCall("FilterDeblockingLumaVerEdge" + data + "_H264_8u/simd", zvoiFilterDeblockingLuma_VerEdge_H264_8u_C1IR,
                     mb, kPitch, kAlpha, kBeta, kTc0, kBs);
        RegisterCall("FilterDeblockingLumaVerEdge" + data + "_H264_8u/ref", RefLumaVer, mb, kPitch, kAlpha, kBeta, kTc0, kBs);
    });
    return 0;
}();

}  // namespace
