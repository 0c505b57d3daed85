// MPEG-4 quarter-sample block copies: the exports over the kernel tables.
#include "mpeg4/mpeg4_copy_qp.h"
#include "zvopix/mpeg4.h"

using namespace zvopix;

// Each export turns position and rounding into a slot of the 32-entry kernel table for its block
// size and dispatches on it. The slot keeps four bits of position and one of rounding, so
// out-of-range values wrap instead of failing.
ZVOPIX_EXPORT StatusCode zvoiCopy16x16QP_MPEG4_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                                      int32_t dstPitch, int32_t position, int32_t rounding) {
    if (!src || !dst) return StatusNullPointer;
    return TailDispatch<CopyBlock16x16QPKernels>(QuarterSampleSlot(position, rounding), src, srcPitch, dst,
                                                 dstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiCopy16x8QP_MPEG4_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                                     int32_t dstPitch, int32_t position, int32_t rounding) {
    if (!src || !dst) return StatusNullPointer;
    // Position 6 with rounding 1 gives slot 13, the kernel with DX 2, DY 1 and R 1.
    return TailDispatch<CopyBlock16x8QPKernels>(QuarterSampleSlot(position, rounding), src, srcPitch, dst,
                                                dstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiCopy8x8QP_MPEG4_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                                    int32_t dstPitch, int32_t position, int32_t rounding) {
    if (!src || !dst) return StatusNullPointer;
    // Slots 0 and 1 both hold the full-sample copy, so rounding changes nothing at position 0.
    return TailDispatch<CopyBlock8x8QPKernels>(QuarterSampleSlot(position, rounding), src, srcPitch, dst,
                                               dstPitch);
}
