// The chroma deblocking exports (4:2:0 and 4:2:2) against the per-line model,
// on a macroblock whose lines all pass the sample decision (bS 2, small steps
// across the edges) and on random samples.
#include <string>
#include <vector>

#include "bench/h264/inter/deblock_operands.h"
#include "bench/support/time_calls.h"
#include "tests/support/ref_h264_deblock.h"
#include "zvopix.h"

namespace {

using namespace zvopix::test;
using namespace zvopix::bench;

// Times four 8-bit chroma deblocking exports beside per-line models. RefChroma is the common loop:
// it finds the strength, thresholds and clip value of a line and calls RefFilterLine_8u across the
// edge, while four thin wrappers set the number of edges and lines for 4:2:0 and 4:2:2.
// ForDeblockPlanes_8u hands the registration callback a name suffix and a macroblock pointer, and
// each call registers the exports and models on that data.
void RefChroma(uint8_t* s, int32_t pitch, const uint8_t* a, const uint8_t* b, const uint8_t* t, const uint8_t* bs,
               bool vertical, int edges, int lines, int bsShift, int bsStep) {
    for (int e = 0; e < edges; ++e)
        for (int j = 0; j < lines; ++j) {
            const RefLineParams prm{bs[bsStep * e + (j >> bsShift)], false, a[e ? 1 : 0], b[e ? 1 : 0],
                                    t[4 * e + (j >> bsShift)]};
            if (vertical) RefFilterLine_8u(s + j * pitch + 4 * e, 1, true, prm);
            else RefFilterLine_8u(s + 4 * e * pitch + j, pitch, true, prm);
        }
}
void RefChromaHor(uint8_t* s, int32_t p, const uint8_t* a, const uint8_t* b, const uint8_t* t, const uint8_t* bs) {
    // The strength step of 8 skips the entries of the luma edge that has no 4:2:0 chroma
    // counterpart.
    RefChroma(s, p, a, b, t, bs, false, 2, 8, 1, 8);
}
void RefChromaVer(uint8_t* s, int32_t p, const uint8_t* a, const uint8_t* b, const uint8_t* t, const uint8_t* bs) {
    RefChroma(s, p, a, b, t, bs, true, 2, 8, 1, 8);
}
void RefChroma422Hor(const EdgeFilterRecord_8u* r) {
    // Four horizontal edges, so the strengths are read in steps of 4 and all 16 are used.
    RefChroma(r->srcDst, r->pitch, r->alpha, r->beta, r->clip, r->strength, false, 4, 8, 1, 4);
}
void RefChroma422Ver(const EdgeFilterRecord_8u* r) {
    // Two vertical edges of sixteen lines, four lines to a strength.
    RefChroma(r->srcDst, r->pitch, r->alpha, r->beta, r->clip, r->strength, true, 2, 16, 2, 8);
}

const int kRegistered = [] {
    ForDeblockPlanes_8u([](const std::string& data, uint8_t* mb) {
        const int32_t kPitch = kDeblockPitch;
        const uint8_t *kAlpha = kDeblockAlpha_8u, *kBeta = kDeblockBeta_8u, *kTc0 = kDeblockTc0_8u, *kBs = kDeblockBs_8u;
        RegisterCall("FilterDeblockingChromaHorEdge" + data + "_H264_8u/simd",
                     zvoiFilterDeblockingChroma_HorEdge_H264_8u_C1IR, mb, kPitch, kAlpha, kBeta, kTc0, kBs);
        RegisterCall("FilterDeblockingChromaHorEdge" + data + "_H264_8u/ref", RefChromaHor, mb, kPitch, kAlpha, kBeta, kTc0, kBs);
        RegisterCall("FilterDeblockingChromaVerEdge" + data + "_H264_8u/simd",
                     zvoiFilterDeblockingChroma_VerEdge_H264_8u_C1IR, mb, kPitch, kAlpha, kBeta, kTc0, kBs);
        RegisterCall("FilterDeblockingChromaVerEdge" + data + "_H264_8u/ref", RefChromaVer, mb, kPitch, kAlpha, kBeta, kTc0, kBs);
        static std::vector<EdgeFilterRecord_8u> recs;
        // The registered benchmarks point into recs, so it must not grow past this reserve: the
        // callback may run twice, and a third run needs more room.
        recs.reserve(2);
        recs.push_back({mb, kPitch, kAlpha, kBeta, kTc0, kBs});
        const EdgeFilterRecord_8u* rec = &recs.back();
        RegisterCall("FilterDeblockingChroma422HorEdge" + data + "_H264_8u/simd",
                     zvoiFilterDeblockingChroma422HorEdge_H264_8u_C1IR, rec);
        RegisterCall("FilterDeblockingChroma422HorEdge" + data + "_H264_8u/ref", RefChroma422Hor, rec);
        RegisterCall("FilterDeblockingChroma422VerEdge" + data + "_H264_8u/simd",
                     zvoiFilterDeblockingChroma422VerEdge_H264_8u_C1IR, rec);
        RegisterCall("FilterDeblockingChroma422VerEdge" + data + "_H264_8u/ref", RefChroma422Ver, rec);
    });
    return 0;
}();

}  // namespace
