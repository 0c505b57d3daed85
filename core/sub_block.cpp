// Plain subtraction of two blocks into signed 16-bit differences: the exports
// over the kernels of core/sub_block.h.
#include "core/sub_block.h"
#include "zvopix/core.h"

using namespace zvopix;

// Each export checks its three pointers and calls the one kernel bound to its block size and
// sample type, which returns StatusOk. Pitches count bytes, also for 16-bit samples. Alignment is
// no precondition: where it matters, the kernel tests it at run time and picks its own path.
ZVOPIX_EXPORT StatusCode zvoiSub16x16_8u16s_C1R(const uint8_t* src1, int32_t src1Pitch, const uint8_t* src2,
                                                int32_t src2Pitch, int16_t* dst, int32_t dstPitch) {
    if (!src1 || !src2 || !dst) return StatusNullPointer;
    return SubBlock16x16_8u16s(src1, src1Pitch, src2, src2Pitch, dst, dstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiSub8x8_8u16s_C1R(const uint8_t* src1, int32_t src1Pitch, const uint8_t* src2,
                                              int32_t src2Pitch, int16_t* dst, int32_t dstPitch) {
    if (!src1 || !src2 || !dst) return StatusNullPointer;
    // The 8-bit sources are loaded unaligned on both paths, so dst and dstPitch alone decide
    // whether aligned stores are used.
    return SubBlock8x8_8u16s(src1, src1Pitch, src2, src2Pitch, dst, dstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiSub4x4_8u16s_C1R(const uint8_t* src1, int32_t src1Pitch, const uint8_t* src2,
                                              int32_t src2Pitch, int16_t* dst, int32_t dstPitch) {
    if (!src1 || !src2 || !dst) return StatusNullPointer;
    return SubBlock4x4_8u16s(src1, src1Pitch, src2, src2Pitch, dst, dstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiSub8x8_16u16s_C1R(const uint16_t* src1, int32_t src1Pitch, const uint16_t* src2,
                                               int32_t src2Pitch, int16_t* dst, int32_t dstPitch) {
    if (!src1 || !src2 || !dst) return StatusNullPointer;
    // Differences wrap instead of saturating: 65535 - 0 is stored as -1. Aligned access needs all
    // three pointers and pitches to be multiples of 16.
    return SubBlock8x8_16u16s(src1, src1Pitch, src2, src2Pitch, dst, dstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiSub4x4_16u16s_C1R(const uint16_t* src1, int32_t src1Pitch, const uint16_t* src2,
                                               int32_t src2Pitch, int16_t* dst, int32_t dstPitch) {
    if (!src1 || !src2 || !dst) return StatusNullPointer;
    // Each row is 8 bytes on both sides, so the kernel skips the alignment test.
    return SubBlock4x4_16u16s(src1, src1Pitch, src2, src2Pitch, dst, dstPitch);
}
