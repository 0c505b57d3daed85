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

// The needed area of the block's vector: it starts at the block displaced by
// the vector's integer part (taken in 64 bits) and is one column and one row
// larger than the block for a horizontal and a vertical fraction.
struct ChromaArea {
    int64_t startX, startY;
    int32_t needW, needH;
};

template <class Record>
ZVOPIX_INLINE ChromaArea NeededArea(const Record* r, int32_t dx, int32_t dy) {
    return {int64_t{r->blockX} + (r->mvX >> 3), int64_t{r->blockY} + (r->mvY >> 3), r->blockWidth + (dx != 0),
            r->blockHeight + (dy != 0)};
}

template <class Record>
ZVOPIX_INLINE bool InsideFrame(const Record* r, const ChromaArea& c) {
    return c.startX >= 0 && c.startY >= 0 && c.startX + c.needW <= r->frameWidth &&
           c.startY + c.needH <= r->frameHeight;
}

// The out-of-frame path: U from src0 into dst0, then V from src1 into dst1,
// each through a copy of its area fetched into `area` (rows of 16 samples);
// the second fetch sees the start the first one left. a holds the kernel
// fields but the pointers and steps.
template <class T, class Record>
ZVOPIX_INLINE void PredictThroughArea(const Record* r, InterpKernelArgs& a, const ChromaArea& c, InterpKernel kernel,
                                      T* area) {
    const int32_t flags = SetNeededArea(a, c.startX, c.startY, c.needW, c.needH, r->frameWidth, r->frameHeight);
    const T* const planes[2] = {r->src0, r->src1};
    T* const dsts[2] = {r->dst0, r->dst1};
    for (int p = 0; p < 2; ++p) {
        a.src = planes[p];
        a.srcStep = r->srcPitch;
        a.dst = area;
        a.dstStep = 16;
        if constexpr (sizeof(T) == 1) FetchRefBlock_8u(flags, &a);
        else FetchRefBlock_16u(flags, &a);
        a.src = area;
        a.srcStep = 16;
        a.dst = dsts[p];
        a.dstStep = r->dstPitch;
        kernel(&a);
    }
}

__attribute__((noinline)) StatusCode PredictChromaOutside_8u(const MotionBlockRecord_8u* r, int32_t dx, int32_t dy) {
    InterpKernelArgs a;
    a.dx = dx;
    a.dy = dy;
    a.width = r->blockWidth;
    a.height = r->blockHeight;
    alignas(16) uint8_t area[17 * 16];
    PredictThroughArea(r, a, NeededArea(r, dx, dy),
                       InterpChromaKernels_8u[static_cast<size_t>(InterpChromaSlot(r->blockWidth, dx, dy))], area);
    return StatusOk;
}

__attribute__((noinline)) StatusCode PredictChromaOutside_16u(const MotionBlockRecord_16u* r, int32_t dx, int32_t dy) {
    InterpKernelArgs a;
    a.dx = dx;
    a.dy = dy;
    a.width = r->blockWidth;
    a.height = r->blockHeight;
    a.bitDepth = r->bitDepth;
    alignas(64) uint16_t area[17 * 16];
    PredictThroughArea(r, a, NeededArea(r, dx, dy),
                       InterpChromaBlockKernels_16u[static_cast<size_t>(InterpChromaSlot_16u(dx, dy))], area);
    return StatusOk;
}

}  // namespace

// An area inside the frame is read in place: the kernel of the block's slot,
// in its operand form, runs for U and then, as the export's last act, for V.
ZVOPIX_EXPORT StatusCode zvoiInterpolateChromaBlock_H264_8u_P2R(const MotionBlockRecord_8u* r) {
    if (const StatusCode s = CheckChromaBlock(r, false); s != StatusOk) return s;
    const int32_t dx = r->mvX & 7, dy = r->mvY & 7;
    const ChromaArea c = NeededArea(r, dx, dy);
    if (!InsideFrame(r, c)) return PredictChromaOutside_8u(r, dx, dy);
    const ptrdiff_t offset = static_cast<ptrdiff_t>(c.startY) * r->srcPitch + static_cast<ptrdiff_t>(c.startX);
    const InterpChromaPlainKernel kernel =
        InterpChromaPlainKernels_8u[static_cast<size_t>(InterpChromaSlot(r->blockWidth, dx, dy))];
    kernel(r->src0 + offset, r->srcPitch, r->dst0, r->dstPitch, dx, dy, r->blockWidth, r->blockHeight);
    return kernel(r->src1 + offset, r->srcPitch, r->dst1, r->dstPitch, dx, dy, r->blockWidth, r->blockHeight);
}

ZVOPIX_EXPORT StatusCode zvoiInterpolateChromaBlock_H264_16u_P2R(const MotionBlockRecord_16u* r) {
    if (const StatusCode s = CheckChromaBlock(r, true); s != StatusOk) return s;
    const int32_t dx = r->mvX & 7, dy = r->mvY & 7;
    const ChromaArea c = NeededArea(r, dx, dy);
    if (!InsideFrame(r, c)) return PredictChromaOutside_16u(r, dx, dy);
    const ptrdiff_t offset = static_cast<ptrdiff_t>(c.startY) * r->srcPitch + static_cast<ptrdiff_t>(c.startX);
    const InterpChromaOperandKernel16 kernel =
        InterpChromaOperandKernels_16u[static_cast<size_t>(InterpChromaSlot_16u(dx, dy))];
    kernel(r->src0 + offset, r->srcPitch, r->dst0, r->dstPitch, dx, dy, r->blockWidth, r->blockHeight);
    return kernel(r->src1 + offset, r->srcPitch, r->dst1, r->dstPitch, dx, dy, r->blockWidth, r->blockHeight);
}

}  // namespace zvopix
