// The chroma block exports: both chroma planes of a block predicted from its
// eighth-sample vector anywhere around the reference frame, samples outside the
// frame replaced by the nearest frame sample.
#include "zvopix/h264_inter.h"
#include "h264/inter/fetch_ref_block.h"
#include "h264/inter/interpolate_chroma.h"
#include "h264/inter/interpolate_chroma_16u.h"

namespace zvopix {
namespace {

// The mask checks of both forms, then the sizes their kernels and the 17-row
// temporary serve, then the frame size.
template <class Record>
ZVOPIX_INLINE StatusCode CheckChromaBlock(const Record* r, bool anyEvenWidth) {
    if (!r || !r->src0 || !r->src1 || !r->dst0 || !r->dst1) return StatusNullPointer;
    const int32_t w = r->blockWidth, h = r->blockHeight;
    if ((h & 1) != 0 || (w & ~14) != 0) return StatusBadSize;
    const bool served = anyEvenWidth ? w >= 2 && h >= 2 : ChromaSizeServed_8u(w, h);
    if (!served || h > 16) return StatusBadSize;
    if (r->frameWidth < 1 || r->frameHeight < 1) return StatusBadSize;
    return StatusOk;
}

// U from src0 into dst0, then V from src1 into dst1, with the kernel `kernel`;
// through a fetched copy of the area at `area` (rows of 16 samples) when it
// crosses a frame edge. The second fetch sees the start the first one left.
template <class T, class Record>
ZVOPIX_INLINE void PredictPlanes(const Record* r, InterpKernelArgs& a, InterpKernel kernel, T* area) {
    a.width = r->blockWidth;
    a.height = r->blockHeight;
    const int64_t startX = int64_t{r->blockX} + (r->mvX >> 3), startY = int64_t{r->blockY} + (r->mvY >> 3);
    const int32_t flags = SetNeededArea(a, startX, startY, a.dx ? a.width + 1 : a.width,
                                        a.dy ? a.height + 1 : a.height, r->frameWidth, r->frameHeight);
    const T* const planes[2] = {r->src0, r->src1};
    T* const dsts[2] = {r->dst0, r->dst1};
    for (int p = 0; p < 2; ++p) {
        if (flags == 0) {
            a.src = SampleRow(planes[p], r->srcPitch, a.startY) + a.startX;
            a.srcStep = r->srcPitch;
        } else {
            a.src = planes[p];
            a.srcStep = r->srcPitch;
            a.dst = area;
            a.dstStep = 16;
            if constexpr (sizeof(T) == 1) FetchRefBlock_8u(flags, &a);
            else FetchRefBlock_16u(flags, &a);
            a.src = area;
            a.srcStep = 16;
        }
        a.dst = dsts[p];
        a.dstStep = r->dstPitch;
        kernel(&a);
    }
}

}  // namespace

ZVOPIX_EXPORT StatusCode zvoiInterpolateChromaBlock_H264_8u_P2R(const MotionBlockRecord_8u* r) {
    if (const StatusCode s = CheckChromaBlock(r, false); s != StatusOk) return s;
    InterpKernelArgs a;
    a.dx = r->mvX & 7;
    a.dy = r->mvY & 7;
    alignas(16) uint8_t area[17 * 16];
    PredictPlanes(r, a, InterpChromaKernels_8u[static_cast<size_t>(InterpChromaSlot(r->blockWidth, a.dx, a.dy))],
                  area);
    return StatusOk;
}

ZVOPIX_EXPORT StatusCode zvoiInterpolateChromaBlock_H264_16u_P2R(const MotionBlockRecord_16u* r) {
    if (const StatusCode s = CheckChromaBlock(r, true); s != StatusOk) return s;
    InterpKernelArgs a;
    a.dx = r->mvX & 7;
    a.dy = r->mvY & 7;
    a.bitDepth = r->bitDepth;
    alignas(64) uint16_t area[17 * 16];
    PredictPlanes(r, a, InterpChromaBlockKernels_16u[static_cast<size_t>((a.dy ? 2 : 0) | (a.dx ? 1 : 0))], area);
    return StatusOk;
}

}  // namespace zvopix
