// The 16-bit chroma deblocking exports (4:2:0 and 4:2:2) against the per-line
// model at bit depth 10, on a macroblock whose lines all pass the sample
// decision (small steps across the edges), the same with bS 4 on the
// macroblock edge, and on random samples.
#include "bench/h264/inter/deblock_operands.h"
#include "tests/support/ref_h264_deblock.h"
#include "zvopix.h"

namespace {

using namespace zvopix::test;
using namespace zvopix::bench;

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
    if ((r->strength[8] | r->strength[9] | r->strength[10] | r->strength[11]) == 0) return;
    RefChroma(r, false, 2, 8, 1, 8, [](const uint8_t* bs, int e, int) { return e == 0 && bs[0] == 4; });
}
void RefChromaVer(const EdgeFilterRecord_16u* r) {
    RefChroma(r, true, 2, 8, 1, 8, [](const uint8_t* bs, int e, int j) { return bs[8 * e + (j >> 1)] == 4; });
}
void RefChroma422Hor(const EdgeFilterRecord_16u* r) {
    RefChroma(r, false, 4, 8, 1, 4, [](const uint8_t* bs, int e, int) { return bs[4 * e] == 4; });
}
void RefChroma422Ver(const EdgeFilterRecord_16u* r) {
    RefChroma(r, true, 2, 16, 2, 8, [](const uint8_t* bs, int e, int j) { return bs[8 * e + (j >> 2)] == 4; });
}
void RefChromaMBAFF(const EdgeFilterRecord_16u* r) {
    if (r->alpha[0] == 0) return;
    for (int y = 0; y < 4; ++y)
        RefFilterLine_16u(r->srcDst + y * r->pitch, 1, true,
                          RefLineParams{r->strength[y], r->strength[y] == 4, r->alpha[0], r->beta[0], r->clip[y]},
                          (1 << r->bitDepth) - 1);
}

const int kRegistered = [] {
    RegisterDeblock_16u({
        {"FilterDeblockingChromaHorEdge", zvoiFilterDeblockingChromaHorEdge_H264_16u_C1IR, RefChromaHor},
        {"FilterDeblockingChromaVerEdge", zvoiFilterDeblockingChromaVerEdge_H264_16u_C1IR, RefChromaVer},
        {"FilterDeblockingChroma422HorEdge", zvoiFilterDeblockingChroma422HorEdge_H264_16u_C1IR, RefChroma422Hor},
        {"FilterDeblockingChroma422VerEdge", zvoiFilterDeblockingChroma422VerEdge_H264_16u_C1IR, RefChroma422Ver},
        {"FilterDeblockingChromaVerEdgeMBAFF", zvoiFilterDeblockingChromaVerEdgeMBAFF_H264_16u_C1IR, RefChromaMBAFF},
    });
    return 0;
}();

}  // namespace
