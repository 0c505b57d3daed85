// The 8-bit chroma interpolation exports: plain, and with the rows above the
// first or below the last frame row replaced by that row.
#include "zvopix/h264_inter.h"
#include "h264/inter/interpolate_chroma.h"

#include "h264/inter/edge_rows.h"

namespace zvopix {
namespace {

// The pointer, fraction and mask checks; the sizes a kernel serves come after
// them (in the plain form, in the kernel it jumps to).
ZVOPIX_INLINE StatusCode CheckChromaMasks8(const void* src, const void* dst, int32_t dx, int32_t dy, int32_t width,
                                           int32_t height) {
    if (!src || !dst) return StatusNullPointer;
    if ((static_cast<uint32_t>(dx) | static_cast<uint32_t>(dy)) > 7) return StatusBadArgument;
    if (((height & 1) | (width & ~14)) != 0) return StatusBadSize;
    return StatusOk;
}

template <EdgeRowsSide kSide>
StatusCode InterpolateChromaEdge(const uint8_t* src, int32_t srcStep, uint8_t* dst, int32_t dstStep, int32_t dx,
                                 int32_t dy, int32_t count, int32_t width, int32_t height) {
    if (const StatusCode s = CheckChromaMasks8(src, dst, dx, dy, width, height); s != StatusOk) return s;
    if (!ChromaSizeServed_8u(width, height) || height > 16) return StatusBadSize;
    // 17 rows of 16 bytes: the area of an 8 x 16 block with both fractions.
    alignas(16) uint8_t area[17 * 16];
    const EdgeRowsArea<uint8_t> a = {src, srcStep, area, 16, dx != 0 ? width + 1 : width,
                                     dy != 0 ? height + 1 : height};
    BuildEdgeRows<kSide>(a, kSide == EdgeRowsSide::Top ? int64_t{count} : int64_t{height} - 1 - count, 0);
    return InterpChromaPlainKernels_8u[static_cast<size_t>(InterpChromaSlot(width, dx, dy))](
        area, 16, dst, dstStep, dx, dy, width, height);
}

}  // namespace

ZVOPIX_EXPORT StatusCode zvoiInterpolateChroma_H264_8u_C1R(const uint8_t* src, int32_t srcStep, uint8_t* dst,
                                                           int32_t dstStep, int32_t dx, int32_t dy, int32_t width,
                                                           int32_t height) {
    if (const StatusCode s = CheckChromaMasks8(src, dst, dx, dy, width, height); s != StatusOk) return s;
    return InterpChromaPlainKernels_8u[static_cast<size_t>(InterpChromaSlot(width, dx, dy))](
        src, srcStep, dst, dstStep, dx, dy, width, height);
}

ZVOPIX_EXPORT StatusCode zvoiInterpolateChromaTop_H264_8u_C1R(const uint8_t* src, int32_t srcStep, uint8_t* dst,
                                                              int32_t dstStep, int32_t dx, int32_t dy,
                                                              int32_t count, int32_t width, int32_t height) {
    return InterpolateChromaEdge<EdgeRowsSide::Top>(src, srcStep, dst, dstStep, dx, dy, count, width, height);
}

ZVOPIX_EXPORT StatusCode zvoiInterpolateChromaBottom_H264_8u_C1R(const uint8_t* src, int32_t srcStep, uint8_t* dst,
                                                                 int32_t dstStep, int32_t dx, int32_t dy,
                                                                 int32_t count, int32_t width, int32_t height) {
    return InterpolateChromaEdge<EdgeRowsSide::Bottom>(src, srcStep, dst, dstStep, dx, dy, count, width, height);
}

}  // namespace zvopix
