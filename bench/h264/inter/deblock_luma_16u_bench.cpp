// The 16-bit luma deblocking exports against the per-line model at bit depth
// 10, on a macroblock whose lines all pass the sample decision (small steps
// across the edges), the same with bS 4 on the macroblock edge, and on random
// samples.
#include "bench/h264/inter/deblock_operands.h"
#include "tests/support/ref_h264_deblock.h"
#include "zvopix.h"

namespace {

using namespace zvopix::test;
using namespace zvopix::bench;

void RefLuma(const EdgeFilterRecord_16u* r, bool vertical) {
    const int maxValue = (1 << r->bitDepth) - 1;
    for (int e = 0; e < 4; ++e)
        for (int i = 0; i < 16; ++i) {
            const int seg = 4 * e + i / 4;
            const RefLineParams prm{r->strength[seg], r->strength[seg] == 4, r->alpha[e ? 1 : 0], r->beta[e ? 1 : 0],
                                    r->clip[seg]};
            if (vertical) RefFilterLine_16u(r->srcDst + i * r->pitch + 4 * e, 1, false, prm, maxValue);
            else RefFilterLine_16u(r->srcDst + 4 * e * r->pitch + i, r->pitch, false, prm, maxValue);
        }
}
void RefLumaHor(const EdgeFilterRecord_16u* r) { RefLuma(r, false); }
void RefLumaVer(const EdgeFilterRecord_16u* r) { RefLuma(r, true); }
void RefLumaMBAFF(const EdgeFilterRecord_16u* r) {
    if (r->alpha[0] == 0) return;
    for (int y = 0; y < 8; ++y)
        RefFilterLine_16u(r->srcDst + y * r->pitch, 1, false,
                          RefLineParams{r->strength[y / 2], r->strength[y / 2] == 4, r->alpha[0], r->beta[0], r->clip[y / 2]},
                          (1 << r->bitDepth) - 1);
}

const int kRegistered = [] {
    RegisterDeblock_16u({
        {"FilterDeblockingLumaHorEdge", zvoiFilterDeblockingLumaHorEdge_H264_16u_C1IR, RefLumaHor},
        {"FilterDeblockingLumaVerEdge", zvoiFilterDeblockingLumaVerEdge_H264_16u_C1IR, RefLumaVer},
        {"FilterDeblockingLumaVerEdgeMBAFF", zvoiFilterDeblockingLumaVerEdgeMBAFF_H264_16u_C1IR, RefLumaMBAFF},
    });
    return 0;
}();

}  // namespace
