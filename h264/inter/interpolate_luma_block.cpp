// The luma block exports: the prediction of a block from its motion vector
// anywhere around the reference frame, samples outside the frame replaced by
// the nearest frame sample.
#include "zvopix/h264_inter.h"
#include "h264/inter/fetch_ref_block.h"
#include "h264/inter/interpolate_luma.h"
#include "h264/inter/interpolate_luma_16u.h"

namespace zvopix {
namespace {

// The checks common to both forms, the mask check before the served sizes.
template <class Record>
ZVOPIX_INLINE StatusCode CheckLumaBlock(const Record* r, bool width12) {
    if (!r || !r->src0 || !r->dst0) return StatusNullPointer;
    const int32_t w = r->blockWidth, h = r->blockHeight;
    if ((h & 3) != 0 || (w & ~28) != 0) return StatusBadSize;
    const bool servedWidth = w == 4 || w == 8 || w == 16 || (width12 && w == 12);
    if (!servedWidth || h < 4 || h > 16) return StatusBadSize;
    if (r->frameWidth < 1 || r->frameHeight < 1) return StatusBadSize;
    return StatusOk;
}

}  // namespace

ZVOPIX_EXPORT StatusCode zvoiInterpolateLumaBlock_H264_8u_P1R(const MotionBlockRecord_8u* r) {
    if (const StatusCode s = CheckLumaBlock(r, false); s != StatusOk) return s;
    InterpKernelArgs a;
    const int32_t flags = PrepareLumaBlock(r, a);
    alignas(32) uint8_t area[21 * 32];
    PlaceSource(r, a, flags, area);
    InterpLumaKernels_8u[static_cast<size_t>(InterpLumaSlot(a.width, a.dx, a.dy))](&a);
    return StatusOk;
}

ZVOPIX_EXPORT StatusCode zvoiInterpolateLumaBlock_H264_16u_P1R(const MotionBlockRecord_16u* r) {
    if (const StatusCode s = CheckLumaBlock(r, true); s != StatusOk) return s;
    if (r->bitDepth < 1 || r->bitDepth > 16) return StatusOutOfRange;
    InterpKernelArgs a;
    const int32_t flags = PrepareLumaBlock(r, a);
    a.bitDepth = r->bitDepth;
    alignas(64) uint16_t area[21 * 32];
    PlaceSource(r, a, flags, area);
    InterpLumaBlockKernels_16u[static_cast<size_t>(a.dy * 4 + a.dx)](&a);
    return StatusOk;
}

}  // namespace zvopix
