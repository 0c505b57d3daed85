// The 16-bit deblocking exports against the per-line model at bit depth 10, on
// a macroblock whose lines all pass the sample decision (small steps across
// the edges), the same with bS 4 on the macroblock edge, and on random samples.
#include <string>
#include <vector>

#include "bench/h264/inter/call_bench.h"
#include "bench/support/bench_util.h"
#include "tests/support/ref_h264_deblock.h"
#include "zvopix.h"

namespace {

using namespace zvopix::test;
using zvopix::bench::RegisterCall;

// Times eight 16-bit deblocking exports beside a per-line model of each, registered as "/simd" and
// "/ref". A model turns a record into one RefFilterLine_16u call per line of an edge, choosing
// strength, thresholds and clip value by the line's position. Registration builds three records,
// over a smooth or a random plane, and pairs each with all eight exports and models, 48 benchmarks
// in all. Records and planes have static storage because the benchmarks hold pointers to them
// until they run.
constexpr int32_t kPitch = 64;  // samples
constexpr int kBitDepth = 10;

// A 64 x 32 plane; the macroblock at (8, 8). Smooth: levels stepping by 24
// every four samples in both directions with noise of 1, so every line passes.
uint16_t* Plane(bool random) {
    // Each plane is filled once and kept, so the plain and the Intra data sets point at the same
    // smooth samples.
    static std::vector<uint16_t> smooth, noise;
    std::vector<uint16_t>& p = random ? noise : smooth;
    if (p.empty()) {
        p = zvopix::bench::RandomValues<uint16_t>(kPitch * 32, 0, (1 << kBitDepth) - 1);
        if (!random)
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < kPitch; ++x) {
                    uint16_t& v = p[static_cast<size_t>(y * kPitch + x)];
                    // The low bit of the random value stays as noise. In row 8 the level is 400 +
                    // 24 * 3 = 472 left of x = 8 and 496 right of it. Where the pattern wraps from
                    // 4 to 0 the step is 96, at most 97 with noise, still below the alpha of 160.
                    v = static_cast<uint16_t>(400 + 24 * ((x / 4 + y / 4) % 5) + (v & 1));
                }
    }
    // Sample 520. The eight rows and columns before it hold what the filters read on the far side
    // of the macroblock edges.
    return p.data() + 8 * kPitch + 8;
}

// Entry 0 serves the macroblock edge and entry 1 the inner edges.
const uint16_t kAlpha[2] = {160, 160}, kBeta[2] = {48, 48};
const uint16_t kTc0[16] = {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8};
const uint8_t kBs[16] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
// Only edge 0 has strength 4, so the strong filter is limited to it and the inner edges take the
// normal one.
const uint8_t kBsIntra[16] = {4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};

void RefLuma(const EdgeFilterRecord_16u* r, bool vertical) {
    const int maxValue = (1 << r->bitDepth) - 1;
    for (int e = 0; e < 4; ++e)
        for (int i = 0; i < 16; ++i) {
            const int seg = 4 * e + i / 4;
            const RefLineParams prm{r->strength[seg], r->strength[seg] == 4, r->alpha[e ? 1 : 0], r->beta[e ? 1 : 0],
                                    r->clip[seg]};
            // The step argument leads across the edge: 1 along the row for a vertical edge, the
            // pitch down the column for a horizontal one. Edges go in rising order, since
            // filtering one can change samples the next one reads.
            if (vertical) RefFilterLine_16u(r->srcDst + i * r->pitch + 4 * e, 1, false, prm, maxValue);
            else RefFilterLine_16u(r->srcDst + 4 * e * r->pitch + i, r->pitch, false, prm, maxValue);
        }
}
void RefLumaHor(const EdgeFilterRecord_16u* r) { RefLuma(r, false); }
void RefLumaVer(const EdgeFilterRecord_16u* r) { RefLuma(r, true); }

// Chroma edges: line j of edge e takes bS byte bsStep * e + (j >> shift) and
// tc0 entry 4e + (j >> shift); the strong filter where `strong` says.
void RefChroma(const EdgeFilterRecord_16u* r, bool vertical, int edges, int lines, int shift, int bsStep,
               bool (*strong)(const uint8_t* bs, int e, int j)) {
    const int maxValue = (1 << r->bitDepth) - 1;
    for (int e = 0; e < edges; ++e)
        for (int j = 0; j < lines; ++j) {
            const RefLineParams prm{r->strength[bsStep * e + (j >> shift)], strong(r->strength, e, j),
                                    r->alpha[e ? 1 : 0], r->beta[e ? 1 : 0], r->clip[4 * e + (j >> shift)]};
            if (vertical) RefFilterLine_16u(r->srcDst + j * r->pitch + 4 * e, 1, true, prm, maxValue);
            else RefFilterLine_16u(r->srcDst + 4 * e * r->pitch + j, r->pitch, true, prm, maxValue);
        }
}
void RefChromaHor(const EdgeFilterRecord_16u* r) {
    // Bytes 8 to 11 are the strengths of edge 1; when all four are zero the call ends before edge
    // 0 as well.
    if ((r->strength[8] | r->strength[9] | r->strength[10] | r->strength[11]) == 0) return;
    // bs[0] alone selects the strong filter for all eight lines of edge 0, and edge 1 never gets
    // it.
    RefChroma(r, false, 2, 8, 1, 8, [](const uint8_t* bs, int e, int) { return e == 0 && bs[0] == 4; });
}
void RefChromaVer(const EdgeFilterRecord_16u* r) {
    RefChroma(r, true, 2, 8, 1, 8, [](const uint8_t* bs, int e, int j) { return bs[8 * e + (j >> 1)] == 4; });
}
void RefChroma422Hor(const EdgeFilterRecord_16u* r) {
    // The first strength of an edge decides on the strong filter for all its lines, whereas the
    // vertical forms decide line by line.
    RefChroma(r, false, 4, 8, 1, 4, [](const uint8_t* bs, int e, int) { return bs[4 * e] == 4; });
}
void RefChroma422Ver(const EdgeFilterRecord_16u* r) {
    RefChroma(r, true, 2, 16, 2, 8, [](const uint8_t* bs, int e, int j) { return bs[8 * e + (j >> 2)] == 4; });
}
void RefLumaMBAFF(const EdgeFilterRecord_16u* r) {
    // No absolute difference is below zero, so with an alpha of 0 no line could pass.
    if (r->alpha[0] == 0) return;
    // A single edge of eight lines, two to a strength, so only the first four entries are used.
    for (int y = 0; y < 8; ++y)
        RefFilterLine_16u(r->srcDst + y * r->pitch, 1, false,
                          RefLineParams{r->strength[y / 2], r->strength[y / 2] == 4, r->alpha[0], r->beta[0], r->clip[y / 2]},
                          (1 << r->bitDepth) - 1);
}
void RefChromaMBAFF(const EdgeFilterRecord_16u* r) {
    if (r->alpha[0] == 0) return;
    // Four lines with a strength each, half the luma height.
    for (int y = 0; y < 4; ++y)
        RefFilterLine_16u(r->srcDst + y * r->pitch, 1, true,
                          RefLineParams{r->strength[y], r->strength[y] == 4, r->alpha[0], r->beta[0], r->clip[y]},
                          (1 << r->bitDepth) - 1);
}

using Export = StatusCode (*)(const EdgeFilterRecord_16u*);
using Model = void (*)(const EdgeFilterRecord_16u*);

const int kRegistered = [] {
    struct Kernel {
        const char* name;
        Export simd;
        Model ref;
    };
    const Kernel kernels[] = {
        {"FilterDeblockingLumaHorEdge", zvoiFilterDeblockingLumaHorEdge_H264_16u_C1IR, RefLumaHor},
        {"FilterDeblockingLumaVerEdge", zvoiFilterDeblockingLumaVerEdge_H264_16u_C1IR, RefLumaVer},
        {"FilterDeblockingLumaVerEdgeMBAFF", zvoiFilterDeblockingLumaVerEdgeMBAFF_H264_16u_C1IR, RefLumaMBAFF},
        {"FilterDeblockingChromaHorEdge", zvoiFilterDeblockingChromaHorEdge_H264_16u_C1IR, RefChromaHor},
        {"FilterDeblockingChromaVerEdge", zvoiFilterDeblockingChromaVerEdge_H264_16u_C1IR, RefChromaVer},
        {"FilterDeblockingChroma422HorEdge", zvoiFilterDeblockingChroma422HorEdge_H264_16u_C1IR, RefChroma422Hor},
        {"FilterDeblockingChroma422VerEdge", zvoiFilterDeblockingChroma422VerEdge_H264_16u_C1IR, RefChroma422Ver},
        {"FilterDeblockingChromaVerEdgeMBAFF", zvoiFilterDeblockingChromaVerEdgeMBAFF_H264_16u_C1IR, RefChromaMBAFF},
    };
    static std::vector<EdgeFilterRecord_16u> recs;
    // The benchmarks keep pointers into recs, so room is reserved before the first push. A fourth
    // data set needs a larger reserve, or growth would move the records away from those pointers.
    recs.reserve(3);
    struct Data {
        const char* name;
        bool random;
        const uint8_t* bs;
    };
    for (const Data& d : {Data{"", false, kBs}, Data{"Intra", false, kBsIntra}, Data{"Random", true, kBs}}) {
        recs.push_back({Plane(d.random), kPitch, kAlpha, kBeta, kTc0, d.bs, kBitDepth});
        const EdgeFilterRecord_16u* rec = &recs.back();
        for (const Kernel& k : kernels) {
            const std::string name = std::string(k.name) + d.name + "_H264_16u";
            RegisterCall(name + "/simd", k.simd, rec);
            RegisterCall(name + "/ref", k.ref, rec);
        }
    }
    return 0;
}();

}  // namespace
