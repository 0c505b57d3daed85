// The high-bit-depth luma interpolation exports: plain, and with the rows
// above the first or below the last frame row replaced by that row.
#include "zvopix/h264_inter.h"
#include "h264/inter/interpolate_luma_16u.h"

#include <stddef.h>

#if defined(__i386__)
static_assert(sizeof(SubpelBlockRecord_16u) == 36);
static_assert(sizeof(MotionBlockRecord_16u) == 60 && offsetof(MotionBlockRecord_16u, bitDepth) == 56);
#endif

namespace zvopix {
namespace {

ZVOPIX_INLINE StatusCode CheckLuma16(const SubpelBlockRecord_16u* r) {
    if (!r || !r->src || !r->dst) return StatusNullPointer;
    if (r->srcStep < r->width || r->width > r->dstStep) return StatusBadPitch;
    // The unsigned casts let one comparison refuse negative fractions along with those above 3,
    // which keeps the slot dx * 4 + dy inside the sixteen kernels.
    if (static_cast<uint32_t>(r->dx) > 3 || static_cast<uint32_t>(r->dy) > 3) return StatusBadArgument;
    const auto served = [](int32_t v) { return v == 4 || v == 8 || v == 16; };
    // Of the served sides only 4 and 16 add up to 20, so the sum test refuses exactly 4 x 16 and
    // 16 x 4.
    if (!served(r->height) || !served(r->width) || r->width + r->height == 20) return StatusBadSize;
    if (r->bitDepth < 1 || r->bitDepth > 16) return StatusOutOfRange;
    return StatusOk;
}

template <EdgeRowsSide kSide>
StatusCode InterpolateLumaEdge16(const SubpelBlockRecord_16u* r, int32_t count) {
    if (const StatusCode s = CheckLuma16(r); s != StatusOk) return s;
    // 21 rows of 32 samples: the needed area of a 16 x 16 block.
    alignas(64) uint16_t area[21 * 32];
    // The six-tap filter reaches two samples before and three after its position, so a fraction
    // widens that dimension by 5: 16 x 16 with both fractions needs 21 x 21 samples.
    const int32_t leftCols = r->dx != 0 ? 2 : 0, topRows = r->dy != 0 ? 2 : 0;
    const EdgeRowsArea<uint16_t> a = {SampleRow(r->src, r->srcStep, -topRows) - leftCols, r->srcStep, area, 32,
                                      r->dx != 0 ? r->width + 5 : r->width, r->dy != 0 ? r->height + 5 : r->height};
    // Bottom counts back from the last block row: height 16 and count 3 give row 12. The 64-bit
    // type keeps extreme counts from overflowing.
    BuildEdgeRows<kSide>(a, kSide == EdgeRowsSide::Top ? int64_t{count} : int64_t{r->height} - 1 - count, topRows);
    // The kernel must start at the block's own first sample, area + 66 when both fractions are
    // set, and step by the area's 32 samples instead of srcStep.
    InterpLumaKernels_16u[static_cast<size_t>(r->dx * 4 + r->dy)](area + 32 * topRows + leftCols, r->dst, 32,
                                                                  r->dstStep, r->width, r->height, r->bitDepth);
    return StatusOk;
}

}  // namespace

ZVOPIX_EXPORT StatusCode zvoiInterpolateLuma_H264_16u_C1R(const SubpelBlockRecord_16u* r) {
    if (const StatusCode s = CheckLuma16(r); s != StatusOk) return s;
    // Nothing is copied here, so the caller's buffer must really hold the extra rows and columns a
    // fraction reads.
    InterpLumaKernels_16u[static_cast<size_t>(r->dx * 4 + r->dy)](r->src, r->dst, r->srcStep, r->dstStep, r->width,
                                                                  r->height, r->bitDepth);
    return StatusOk;
}

ZVOPIX_EXPORT StatusCode zvoiInterpolateLumaTop_H264_16u_C1R(const SubpelBlockRecord_16u* r, int32_t count) {
    return InterpolateLumaEdge16<EdgeRowsSide::Top>(r, count);
}

ZVOPIX_EXPORT StatusCode zvoiInterpolateLumaBottom_H264_16u_C1R(const SubpelBlockRecord_16u* r, int32_t count) {
    return InterpolateLumaEdge16<EdgeRowsSide::Bottom>(r, count);
}

}  // namespace zvopix
