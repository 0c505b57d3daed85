// The VC-1 inverse-quantisation exports: the pointer checks, the inter block
// size, then the kernel of the kind and shape. Nothing is written on failure.
#include "vc1/quant_inv.h"

#include "zvopix/vc1.h"

namespace {

using zvopix::QuantInvKernel_VC1;

// Scales quantised VC-1 levels back to coefficients and reports how many columns and rows the
// non-zero results span. The exports differ only in the kernel or table they name and in whether
// source and destination are the same block; the two helpers here do the checking and the call.
// Intra blocks are fixed at 8x8 and use one kernel directly, while inter blocks choose among four
// by size. doubleQuant is passed on without a range check, and the kernel uses its low 16 bits.
ZVOPIX_INLINE StatusCode IntraQuantInv(QuantInvKernel_VC1 kernel, const int16_t* src, int32_t srcPitch, int16_t* dst,
                                       int32_t dstPitch, int32_t doubleQuant, NonZeroExtent* extent) {
    // The extent is a required output, so a null one is refused before any coefficient is written.
    if (!src || !dst || !extent) return StatusNullPointer;
    return kernel(src, srcPitch, dst, dstPitch, doubleQuant, extent);
}

ZVOPIX_INLINE StatusCode InterQuantInv(const QuantInvKernel_VC1* table, const int16_t* src, int32_t srcPitch,
                                       int16_t* dst, int32_t dstPitch, int32_t doubleQuant, RegionSize blockSize,
                                       NonZeroExtent* extent) {
    if (!src || !dst || !extent) return StatusNullPointer;
    // The size must be settled before the lookup, since the table has just four entries: a height
    // of 16 with width 8 would give slot 8 + 2 - 3 = 7.
    if (blockSize.height != 4 && blockSize.height != 8) return StatusBadSize;
    if (blockSize.width != 4 && blockSize.width != 8) return StatusBadSize;
    // Slots run 4x4, 8x4, 4x8, 8x8 as width x height, so 4x8 is 4 + 1 - 3 = 2. An inter block with
    // only zero results reports an extent of 0 by 0; a single non-zero result at column 2, row 1
    // reports width 3, height 2.
    return table[zvopix::QuantInvInterSlot_VC1(blockSize)](src, srcPitch, dst, dstPitch, doubleQuant, extent);
}

}  // namespace

// Passing the block as both source and destination works because the kernel loads each row vector
// before storing over it.
ZVOPIX_EXPORT StatusCode zvoiQuantInvIntraUniform_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch,
                                                        int32_t doubleQuant, NonZeroExtent* extent) {
    return IntraQuantInv(zvopix::QuantInvIntraUniform8x8_VC1_16s, srcDst, srcDstPitch, srcDst, srcDstPitch,
                         doubleQuant, extent);
}

// The destination may be src itself or a separate block. One that starts some rows further down
// inside src would overwrite levels before they are read.
ZVOPIX_EXPORT StatusCode zvoiQuantInvIntraUniform_VC1_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                       int32_t dstPitch, int32_t doubleQuant, NonZeroExtent* extent) {
    return IntraQuantInv(zvopix::QuantInvIntraUniform8x8_VC1_16s, src, srcPitch, dst, dstPitch, doubleQuant, extent);
}

// Non-uniform scaling also moves each non-zero level away from zero by half of doubleQuant: with
// 6, a level of -3 becomes -18 - 3 = -21, where the uniform kind stops at -18. The DC is stored
// unscaled in both kinds.
ZVOPIX_EXPORT StatusCode zvoiQuantInvIntraNonuniform_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch,
                                                        int32_t doubleQuant, NonZeroExtent* extent) {
    return IntraQuantInv(zvopix::QuantInvIntraNonuniform8x8_VC1_16s, srcDst, srcDstPitch, srcDst, srcDstPitch,
                         doubleQuant, extent);
}

ZVOPIX_EXPORT StatusCode zvoiQuantInvIntraNonuniform_VC1_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                       int32_t dstPitch, int32_t doubleQuant, NonZeroExtent* extent) {
    return IntraQuantInv(zvopix::QuantInvIntraNonuniform8x8_VC1_16s, src, srcPitch, dst, dstPitch, doubleQuant, extent);
}

// Inter blocks have no special DC, so the first coefficient is scaled like the rest.
ZVOPIX_EXPORT StatusCode zvoiQuantInvInterUniform_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch,
                                                        int32_t doubleQuant, RegionSize blockSize,
                                                        NonZeroExtent* extent) {
    return InterQuantInv(zvopix::QuantInvInterUniformKernels_VC1, srcDst, srcDstPitch, srcDst, srcDstPitch,
                         doubleQuant, blockSize, extent);
}

ZVOPIX_EXPORT StatusCode zvoiQuantInvInterUniform_VC1_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                       int32_t dstPitch, int32_t doubleQuant, RegionSize blockSize,
                                                       NonZeroExtent* extent) {
    return InterQuantInv(zvopix::QuantInvInterUniformKernels_VC1, src, srcPitch, dst, dstPitch, doubleQuant,
                         blockSize, extent);
}

// A zero level stays zero here too, because the added half takes the sign of the level, so the
// offset never widens the extent by itself.
ZVOPIX_EXPORT StatusCode zvoiQuantInvInterNonuniform_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch,
                                                        int32_t doubleQuant, RegionSize blockSize,
                                                        NonZeroExtent* extent) {
    return InterQuantInv(zvopix::QuantInvInterNonuniformKernels_VC1, srcDst, srcDstPitch, srcDst, srcDstPitch,
                         doubleQuant, blockSize, extent);
}

ZVOPIX_EXPORT StatusCode zvoiQuantInvInterNonuniform_VC1_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                       int32_t dstPitch, int32_t doubleQuant, RegionSize blockSize,
                                                       NonZeroExtent* extent) {
    return InterQuantInv(zvopix::QuantInvInterNonuniformKernels_VC1, src, srcPitch, dst, dstPitch, doubleQuant,
                         blockSize, extent);
}
