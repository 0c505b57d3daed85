// The high-bit-depth chroma interpolation exports: plain, and with the rows
// above the first or below the last frame row replaced by that row.
#include "zvopix/h264_inter.h"
#include "h264/inter/interpolate_chroma_16u.h"

namespace zvopix {
namespace {

// Shared by all three exports, so the kernels, which check nothing themselves, see only sizes and
// fractions they can serve.
ZVOPIX_INLINE StatusCode CheckChroma16(const SubpelBlockRecord_16u* r) {
    if (!r || !r->src || !r->dst) return StatusNullPointer;
    // Steps count samples; the signed compare also turns away zero and negative steps.
    if (r->srcStep < 8 || r->dstStep < 8) return StatusBadPitch;
    // The unsigned cast makes a negative fraction huge, so one compare enforces 0..7.
    if (static_cast<uint32_t>(r->dx) > 7 || static_cast<uint32_t>(r->dy) > 7) return StatusBadArgument;
    const auto served = [](int32_t v) { return v == 2 || v == 4 || v == 8 || v == 16; };
    // The cap of 16 also keeps the edge forms' needed rows within their 17-row scratch.
    if (!served(r->height) || !served(r->width)) return StatusBadSize;
    return StatusOk;
}

template <EdgeRowsSide kSide>
StatusCode InterpolateChromaEdge16(const SubpelBlockRecord_16u* r, int32_t count) {
    if (const StatusCode s = CheckChroma16(r); s != StatusOk) return s;
    // 17 rows of 32 samples: the area of a 16 x 16 block with both fractions.
    alignas(64) uint16_t area[17 * 32];
    // A fraction needs one more column or row: 16 x 8 with dx 3, dy 0 takes 17 columns by 8 rows.
    const EdgeRowsArea<uint16_t> a = {r->src, r->srcStep, area, 32, r->dx != 0 ? r->width + 1 : r->width,
                                      r->dy != 0 ? r->height + 1 : r->height};
    // The frame row to repeat, relative to src. For height 8 and count 3, Top repeats row 3 over
    // rows 0..2, and Bottom repeats row 4 from row 5 down. 64-bit arithmetic keeps extreme counts
    // from overflowing. The final 0 says that chroma, unlike the six-tap luma filter, needs no
    // rows above the block.
    BuildEdgeRows<kSide>(a, kSide == EdgeRowsSide::Top ? int64_t{count} : int64_t{r->height} - 1 - count, 0);
    // Only the source changes in this copy; the caller's record stays untouched.
    SubpelBlockRecord_16u fromArea = *r;
    fromArea.src = area;
    fromArea.srcStep = 32;
    return InterpChromaKernels_16u[static_cast<size_t>(InterpChromaSlot_16u(r->dx, r->dy))](&fromArea);
}

}  // namespace

ZVOPIX_EXPORT StatusCode zvoiInterpolateChroma_H264_16u_C1R(const SubpelBlockRecord_16u* r) {
    if (const StatusCode s = CheckChroma16(r); s != StatusOk) return s;
    // The source is read in place, so a nonzero dx or dy needs a readable column right of the
    // block or row below it.
    return InterpChromaKernels_16u[static_cast<size_t>(InterpChromaSlot_16u(r->dx, r->dy))](r);
}

ZVOPIX_EXPORT StatusCode zvoiInterpolateChromaTop_H264_16u_C1R(const SubpelBlockRecord_16u* r, int32_t count) {
    return InterpolateChromaEdge16<EdgeRowsSide::Top>(r, count);
}

ZVOPIX_EXPORT StatusCode zvoiInterpolateChromaBottom_H264_16u_C1R(const SubpelBlockRecord_16u* r, int32_t count) {
    return InterpolateChromaEdge16<EdgeRowsSide::Bottom>(r, count);
}

}  // namespace zvopix
