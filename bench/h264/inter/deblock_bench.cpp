// The deblocking exports against the per-line model, on a macroblock whose
// lines all pass the sample decision (bS 2, small steps across the edges) and
// on random samples.
#include <string>
#include <vector>

#include "bench/h264/inter/call_bench.h"
#include "bench/support/bench_util.h"
#include "tests/support/ref_h264_deblock.h"
#include "zvopix.h"

namespace {

using namespace zvopix::test;
using zvopix::bench::RegisterCall;

// Times six 8-bit deblocking exports beside per-line models, on a smooth and on a random plane.
// The models loop over edges and lines, pick the strength, thresholds and clip value of a line,
// and leave the filtering to RefFilterLine_8u. The luma and 4:2:0 exports take separate pointers,
// while the 4:2:2 ones take the same values in an EdgeFilterRecord_8u. Planes, tables and records
// have static storage, since the benchmarks run after registration with the pointers stored then.
constexpr int32_t kPitch = 64;

// A 32 x 32 plane; the macroblock at (8, 8). Smooth: levels stepping by 6 every
// four samples in both directions with noise of 1, so every line passes.
uint8_t* Plane(bool random) {
    // Filled on the first request and reused after that, so exports and models for one kind of
    // data work on one buffer.
    static std::vector<uint8_t> smooth, noise;
    std::vector<uint8_t>& p = random ? noise : smooth;
    if (p.empty()) {
        p = zvopix::bench::RandomBytes(kPitch * 32);
        // In row 8 the level is 100 + 6 * 3 = 118 left of x = 8 and 124 right of it, plus the low
        // bit of the random byte. The widest step, where the pattern wraps from 4 to 0, is 24, or
        // 25 with noise.
        if (!random)
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < kPitch; ++x)
                    p[static_cast<size_t>(y * kPitch + x)] = static_cast<uint8_t>(100 + 6 * ((x / 4 + y / 4) % 5) + (p[static_cast<size_t>(y * kPitch + x)] & 1));
    }
    // The offset leaves eight rows above and eight columns to the left, which filtering the
    // macroblock edges reaches into.
    return p.data() + 8 * kPitch + 8;
}

// Index 0 serves the macroblock edge, index 1 the inner ones. Steps of at most 25 stay below alpha
// 40, and neighbours on one side of an edge differ by at most 1, below beta 12.
const uint8_t kAlpha[2] = {40, 40}, kBeta[2] = {12, 12};
const uint8_t kTc0[16] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
const uint8_t kBs[16] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};

void RefLuma(uint8_t* s, int32_t pitch, const uint8_t* a, const uint8_t* b, const uint8_t* t, const uint8_t* bs,
             bool vertical) {
    for (int e = 0; e < 4; ++e)
        for (int i = 0; i < 16; ++i) {
            // The strong flag is fixed at false, which fits kBs, where every strength is 2. Data
            // with strength 4 would need the flag derived from the strength.
            const RefLineParams prm{bs[4 * e + i / 4], false, a[e ? 1 : 0], b[e ? 1 : 0], t[4 * e + i / 4]};
            // Samples across a vertical edge are 1 apart, and across a horizontal edge one pitch
            // apart.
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
    // Two edges of eight lines, two lines to a strength. Chroma edge 1 lies 4 samples in, where
    // luma edge 2 falls at half resolution, hence the strength step of 8.
    RefChroma(s, p, a, b, t, bs, false, 2, 8, 1, 8);
}
void RefChromaVer(uint8_t* s, int32_t p, const uint8_t* a, const uint8_t* b, const uint8_t* t, const uint8_t* bs) {
    RefChroma(s, p, a, b, t, bs, true, 2, 8, 1, 8);
}
void RefChroma422Hor(const EdgeFilterRecord_8u* r) {
    // 4:2:2 chroma keeps the full luma height, so there are four edges, at rows 0, 4, 8 and 12,
    // each with its own four strengths.
    RefChroma(r->srcDst, r->pitch, r->alpha, r->beta, r->clip, r->strength, false, 4, 8, 1, 4);
}
void RefChroma422Ver(const EdgeFilterRecord_8u* r) {
    // Sixteen lines with a shift of 2 give indices 0 to 3, so one strength covers four lines.
    RefChroma(r->srcDst, r->pitch, r->alpha, r->beta, r->clip, r->strength, true, 2, 16, 2, 8);
}

const int kRegistered = [] {
    for (bool random : {false, true}) {
        const std::string data = random ? "Random" : "";
        uint8_t* mb = Plane(random);
        RegisterCall("FilterDeblockingLumaHorEdge" + data + "_H264_8u/simd", zvoiFilterDeblockingLuma_HorEdge_H264_8u_C1IR,
                     mb, kPitch, kAlpha, kBeta, kTc0, kBs);
        RegisterCall("FilterDeblockingLumaHorEdge" + data + "_H264_8u/ref", RefLumaHor, mb, kPitch, kAlpha, kBeta, kTc0, kBs);
        RegisterCall("FilterDeblockingLumaVerEdge" + data + "_H264_8u/simd", zvoiFilterDeblockingLuma_VerEdge_H264_8u_C1IR,
                     mb, kPitch, kAlpha, kBeta, kTc0, kBs);
        RegisterCall("FilterDeblockingLumaVerEdge" + data + "_H264_8u/ref", RefLumaVer, mb, kPitch, kAlpha, kBeta, kTc0, kBs);
        RegisterCall("FilterDeblockingChromaHorEdge" + data + "_H264_8u/simd",
                     zvoiFilterDeblockingChroma_HorEdge_H264_8u_C1IR, mb, kPitch, kAlpha, kBeta, kTc0, kBs);
        RegisterCall("FilterDeblockingChromaHorEdge" + data + "_H264_8u/ref", RefChromaHor, mb, kPitch, kAlpha, kBeta, kTc0, kBs);
        RegisterCall("FilterDeblockingChromaVerEdge" + data + "_H264_8u/simd",
                     zvoiFilterDeblockingChroma_VerEdge_H264_8u_C1IR, mb, kPitch, kAlpha, kBeta, kTc0, kBs);
        RegisterCall("FilterDeblockingChromaVerEdge" + data + "_H264_8u/ref", RefChromaVer, mb, kPitch, kAlpha, kBeta, kTc0, kBs);
        static std::vector<EdgeFilterRecord_8u> recs;
        // Both passes share recs. Reserving before the first push keeps the second push from
        // moving the record that benchmarks registered in the first pass point to.
        recs.reserve(4);
        recs.push_back({mb, kPitch, kAlpha, kBeta, kTc0, kBs});
        const EdgeFilterRecord_8u* rec = &recs.back();
        RegisterCall("FilterDeblockingChroma422HorEdge" + data + "_H264_8u/simd",
                     zvoiFilterDeblockingChroma422HorEdge_H264_8u_C1IR, rec);
        RegisterCall("FilterDeblockingChroma422HorEdge" + data + "_H264_8u/ref", RefChroma422Hor, rec);
        RegisterCall("FilterDeblockingChroma422VerEdge" + data + "_H264_8u/simd",
                     zvoiFilterDeblockingChroma422VerEdge_H264_8u_C1IR, rec);
        RegisterCall("FilterDeblockingChroma422VerEdge" + data + "_H264_8u/ref", RefChroma422Ver, rec);
    }
    return 0;
}();

}  // namespace
