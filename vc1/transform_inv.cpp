// The VC-1 inverse-transform exports: the pointer checks, then the shape's
// transform; an in-place form is the two-block transform with src = dst.
#include "vc1/transform_inv.h"

#include "zvopix/vc1.h"

// Rebuilds one block of samples from its coefficients, letting the caller's extent decide how much
// of the source is read. The extent is a promise that everything outside the top-left width x
// height is zero; a nonzero coefficient beyond the chosen window is ignored, not reported.
// Whichever path runs, the whole destination block is written and StatusOk returned.
ZVOPIX_EXPORT StatusCode zvoiTransform4x4Inv_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch, NonZeroExtent extent) {
    if (!srcDst) return StatusNullPointer;
    return zvopix::TransformInv_VC1<4, 4>(srcDst, srcDstPitch, srcDst, srcDstPitch, extent);
}

ZVOPIX_EXPORT StatusCode zvoiTransform4x4Inv_VC1_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                        int32_t dstPitch, NonZeroExtent extent) {
    if (!src || !dst) return StatusNullPointer;
    return zvopix::TransformInv_VC1<4, 4>(src, srcPitch, dst, dstPitch, extent);
}

ZVOPIX_EXPORT StatusCode zvoiTransform4x8Inv_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch, NonZeroExtent extent) {
    if (!srcDst) return StatusNullPointer;
    // An extent of 2x2 uses the 4x4 window here, this shape having no smaller one, while 3x5 needs
    // the full transform.
    return zvopix::TransformInv_VC1<4, 8>(srcDst, srcDstPitch, srcDst, srcDstPitch, extent);
}

ZVOPIX_EXPORT StatusCode zvoiTransform4x8Inv_VC1_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                        int32_t dstPitch, NonZeroExtent extent) {
    if (!src || !dst) return StatusNullPointer;
    return zvopix::TransformInv_VC1<4, 8>(src, srcPitch, dst, dstPitch, extent);
}

ZVOPIX_EXPORT StatusCode zvoiTransform8x4Inv_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch, NonZeroExtent extent) {
    if (!srcDst) return StatusNullPointer;
    return zvopix::TransformInv_VC1<8, 4>(srcDst, srcDstPitch, srcDst, srcDstPitch, extent);
}

ZVOPIX_EXPORT StatusCode zvoiTransform8x4Inv_VC1_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                        int32_t dstPitch, NonZeroExtent extent) {
    if (!src || !dst) return StatusNullPointer;
    // With extent 1x1 and a first coefficient of 5, the row step gives (12 * 5 + 4) >> 3 = 8 and
    // every output is (17 * 8 + 64) >> 7 = 1.
    return zvopix::TransformInv_VC1<8, 4>(src, srcPitch, dst, dstPitch, extent);
}

ZVOPIX_EXPORT StatusCode zvoiTransform8x8Inv_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch, NonZeroExtent extent) {
    if (!srcDst) return StatusNullPointer;
    return zvopix::TransformInv_VC1<8, 8>(srcDst, srcDstPitch, srcDst, srcDstPitch, extent);
}

ZVOPIX_EXPORT StatusCode zvoiTransform8x8Inv_VC1_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                        int32_t dstPitch, NonZeroExtent extent) {
    if (!src || !dst) return StatusNullPointer;
    // Both fields must fit a window: 5x1 runs the full transform although only one row is
    // occupied. An extent of 0x0 still reads the first coefficient.
    return zvopix::TransformInv_VC1<8, 8>(src, srcPitch, dst, dstPitch, extent);
}
