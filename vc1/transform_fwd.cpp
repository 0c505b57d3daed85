// The VC-1 forward-transform exports: the pointer checks, then the shape's
// kernel; an in-place form passes its block as source and destination.
#include "vc1/transform_fwd.h"

#include "zvopix/vc1.h"

// Turns one block of spatial samples into coefficients of the same shape, with the shape fixed by
// the entry point and no state kept between calls. The null test has to come first because the
// kernel dereferences its pointers untested. The kernel itself returns only StatusOk, so a null
// pointer is the one failure a caller can see. Pitches count bytes, not samples: tightly packed
// rows of four have pitch 8.
ZVOPIX_EXPORT StatusCode zvoiTransform4x4Fwd_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch) {
    if (!srcDst) return StatusNullPointer;
    return zvopix::TransformFwd4x4_VC1_16s(srcDst, srcDstPitch, srcDst, srcDstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiTransform4x4Fwd_VC1_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                        int32_t dstPitch) {
    if (!src || !dst) return StatusNullPointer;
    return zvopix::TransformFwd4x4_VC1_16s(src, srcPitch, dst, dstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiTransform4x8Fwd_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch) {
    if (!srcDst) return StatusNullPointer;
    // Sharing one pointer works because all eight rows are loaded before the first store.
    return zvopix::TransformFwd4x8_VC1_16s(srcDst, srcDstPitch, srcDst, srcDstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiTransform4x8Fwd_VC1_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                        int32_t dstPitch) {
    if (!src || !dst) return StatusNullPointer;
    return zvopix::TransformFwd4x8_VC1_16s(src, srcPitch, dst, dstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiTransform8x4Fwd_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch) {
    if (!srcDst) return StatusNullPointer;
    return zvopix::TransformFwd8x4_VC1_16s(srcDst, srcDstPitch, srcDst, srcDstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiTransform8x4Fwd_VC1_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                        int32_t dstPitch) {
    if (!src || !dst) return StatusNullPointer;
    // Width comes first in the name: four rows of 16 bytes each are read and written.
    return zvopix::TransformFwd8x4_VC1_16s(src, srcPitch, dst, dstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiTransform8x8Fwd_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch) {
    if (!srcDst) return StatusNullPointer;
    return zvopix::TransformFwd8x8_VC1_16s(srcDst, srcDstPitch, srcDst, srcDstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiTransform8x8Fwd_VC1_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                        int32_t dstPitch) {
    if (!src || !dst) return StatusNullPointer;
    // A block of all ones gives 43 after the row pass, (8 * 21845 + 2048) >> 12, then a first
    // coefficient of 7 and zeros elsewhere.
    return zvopix::TransformFwd8x8_VC1_16s(src, srcPitch, dst, dstPitch);
}
