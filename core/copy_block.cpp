// Full- and half-sample block copies: the exports over the copy kernel tables.
#include "core/copy_block.h"
#include "zvopix/core.h"

namespace zvopix {
namespace {

// Stops null pointers here because the kernels dereference without checking. Pitches pass through
// untested; a negative one walks the rows towards lower addresses.
ZVOPIX_INLINE StatusCode CheckedCopy(CopyBlockKernel kernel, const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                     int32_t dstPitch) {
    if (!src || !dst) return StatusNullPointer;
    return kernel(src, srcPitch, dst, dstPitch);
}

}  // namespace
}  // namespace zvopix

using namespace zvopix;

ZVOPIX_EXPORT StatusCode zvoiCopy16x16_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                              int32_t dstPitch) {
    // This is slot 0 of the 16x16 table, the same kernel the half-sample export runs for a
    // full-sample position with either rounding.
    return CheckedCopy(CopyBlock16x16_8u, src, srcPitch, dst, dstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiCopy8x8_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                            int32_t dstPitch) {
    return CheckedCopy(CopyBlock8x8_8u, src, srcPitch, dst, dstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiCopy16x16HP_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                                int32_t dstPitch, int32_t axes, int32_t rounding) {
    if (!src || !dst) return StatusNullPointer;
    // With axes 3 and rounding 1 the slot is 3 * 2 + 1 = 7. Only bit 0 of rounding counts, so 2
    // acts like 0.
    return TailDispatch<CopyBlock16x16Kernels>(AxesRoundingSlot(axes, rounding), src, srcPitch, dst, dstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiCopy16x8HP_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                               int32_t dstPitch, int32_t axes, int32_t rounding) {
    if (!src || !dst) return StatusNullPointer;
    // On a one-axis position, samples 1 and 2 give 2 with rounding 0 and 1 with rounding 1.
    return TailDispatch<CopyBlock16x8Kernels>(AxesRoundingSlot(axes, rounding), src, srcPitch, dst, dstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiCopy8x4HP_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                              int32_t dstPitch, int32_t axes, int32_t rounding) {
    if (!src || !dst) return StatusNullPointer;
    // The 8-wide kernels skip the alignment tests of the 16-wide ones and take the unaligned path
    // for every pointer and pitch.
    return TailDispatch<CopyBlock8x4Kernels>(AxesRoundingSlot(axes, rounding), src, srcPitch, dst, dstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiCopy8x8HP_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                              int32_t dstPitch, int32_t axes, int32_t rounding) {
    if (!src || !dst) return StatusNullPointer;
    // Slots run from 0 to 7, one per table entry, so axes and rounding need no error status.
    return TailDispatch<CopyBlock8x8Kernels>(AxesRoundingSlot(axes, rounding), src, srcPitch, dst, dstPitch);
}
