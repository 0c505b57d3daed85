// The 8-bit luma interpolation exports: plain, and with the rows above the
// first or below the last frame row replaced by that row.
#include "zvopix/h264_inter.h"
#include "h264/inter/interpolate_luma.h"

#include "h264/inter/edge_rows.h"

namespace zvopix {
namespace {

// Mask check of width and height, then the sizes a kernel serves: width 4, 8
// or 16 and a positive height (a multiple of 4 by the first check).
ZVOPIX_INLINE StatusCode CheckLuma8(const void* src, const void* dst, int32_t dx, int32_t dy, int32_t width,
                                    int32_t height) {
    if (!src || !dst) return StatusNullPointer;
    if ((static_cast<uint32_t>(dx) | static_cast<uint32_t>(dy)) > 3) return StatusBadArgument;
    if ((height & 3) != 0 || (width & ~28) != 0) return StatusBadSize;
    if ((((1u << 4) | (1u << 8) | (1u << 16)) >> width & 1) == 0 || height <= 0) return StatusBadSize;
    return StatusOk;
}

template <EdgeRowsSide kSide>
StatusCode InterpolateLumaEdge(const uint8_t* src, int32_t srcStep, uint8_t* dst, int32_t dstStep, int32_t dx,
                               int32_t dy, int32_t count, int32_t width, int32_t height) {
    if (const StatusCode s = CheckLuma8(src, dst, dx, dy, width, height); s != StatusOk) return s;
    if (height > 16) return StatusBadSize;
    const int32_t slot = InterpLumaSlot(width, dx, dy);
    const int64_t frameRow = kSide == EdgeRowsSide::Top ? int64_t{count} : int64_t{height} - 1 - count;
    if (dy == 0) {
        // Each output row reads its own source row only: the replaced rows are
        // the frame row's prediction, made with a step of 0, and no copy is needed.
        const int32_t split = static_cast<int32_t>(frameRow < 0 ? 0 : (frameRow > height ? height : frameRow));
        const InterpLumaPlainKernel kernel = InterpLumaPlainKernels_8u[slot];
        const int32_t edgeRows = kSide == EdgeRowsSide::Top ? split : height - split;
        const int32_t ownRows = height - edgeRows;
        uint8_t* const edgeDst = kSide == EdgeRowsSide::Top ? dst : Row(dst, dstStep, split);
        uint8_t* const ownDst = kSide == EdgeRowsSide::Top ? Row(dst, dstStep, split) : dst;
        const uint8_t* const ownSrc = kSide == EdgeRowsSide::Top ? Row(src, srcStep, split) : src;
        if (edgeRows > 0) kernel(SampleRow(src, srcStep, frameRow), 0, edgeDst, dstStep, dx, dy, width, edgeRows);
        if (ownRows > 0) kernel(ownSrc, srcStep, ownDst, dstStep, dx, dy, width, ownRows);
        return StatusOk;
    }
    // 21 rows of 32 bytes: the needed area of a 16 x 16 block.
    alignas(32) uint8_t area[21 * 32];
    const int32_t leftCols = dx != 0 ? 2 : 0, topRows = dy != 0 ? 2 : 0;
    const EdgeRowsArea<uint8_t> a = {Row(src, srcStep, -topRows) - leftCols, srcStep, area, 32,
                            dx != 0 ? width + 5 : width, dy != 0 ? height + 5 : height};
    BuildEdgeRows<kSide>(a, frameRow, topRows);
    InterpKernelArgs args;
    args.src = area + 32 * topRows + leftCols;
    args.srcStep = 32;
    args.dst = dst;
    args.dstStep = dstStep;
    args.height = height;
    InterpLumaKernels_8u[slot](&args);
    return StatusOk;
}

}  // namespace

ZVOPIX_EXPORT StatusCode zvoiInterpolateLuma_H264_8u_C1R(const uint8_t* src, int32_t srcStep, uint8_t* dst,
                                                         int32_t dstStep, int32_t dx, int32_t dy, int32_t width,
                                                         int32_t height) {
    if (const StatusCode s = CheckLuma8(src, dst, dx, dy, width, height); s != StatusOk) return s;
    return InterpLumaPlainKernels_8u[InterpLumaSlot(width, dx, dy)](src, srcStep, dst, dstStep, dx, dy, width,
                                                                     height);
}

ZVOPIX_EXPORT StatusCode zvoiInterpolateLumaTop_H264_8u_C1R(const uint8_t* src, int32_t srcStep, uint8_t* dst,
                                                            int32_t dstStep, int32_t dx, int32_t dy,
                                                            int32_t count, int32_t width, int32_t height) {
    return InterpolateLumaEdge<EdgeRowsSide::Top>(src, srcStep, dst, dstStep, dx, dy, count, width, height);
}

ZVOPIX_EXPORT StatusCode zvoiInterpolateLumaBottom_H264_8u_C1R(const uint8_t* src, int32_t srcStep, uint8_t* dst,
                                                               int32_t dstStep, int32_t dx, int32_t dy,
                                                               int32_t count, int32_t width, int32_t height) {
    return InterpolateLumaEdge<EdgeRowsSide::Bottom>(src, srcStep, dst, dstStep, dx, dy, count, width, height);
}

}  // namespace zvopix
