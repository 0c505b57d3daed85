// Half-sample predictions of 16x16, 16x8, 8x8 and 8x4 blocks averaged into the
// destination in place.
#include "mc/interpolate_average.h"

#include "zvopix/mc.h"

using namespace zvopix;

// Exported entry points that hold no pixel code: each rejects null pointers, folds position and
// rounding into one table slot and passes the block to the kernel for that case, whose status it
// returns. The slot is bit 0 of rounding plus twice the two axis bits, so position 3 with rounding
// 1 picks entry 7 of 8.
ZVOPIX_EXPORT StatusCode zvoiInterpolateAverage16x16_8u_C1IR(const uint8_t* src, int32_t srcPitch, uint8_t* srcDst,
                                                             int32_t srcDstPitch, int32_t position,
                                                             int32_t rounding) {
    if (!src || !srcDst) return StatusNullPointer;
    // Rounding acts inside the prediction only; destination 10 and prediction 13 give (10 + 13 +
    // 1) >> 1 = 12 whatever its value.
    return TailDispatch<InterpAverageKernels16x16>(AxesRoundingSlot(position, rounding), src, srcPitch, srcDst,
                                                  srcDstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiInterpolateAverage16x8_8u_C1IR(const uint8_t* src, int32_t srcPitch, uint8_t* srcDst,
                                                            int32_t srcDstPitch, int32_t position,
                                                            int32_t rounding) {
    if (!src || !srcDst) return StatusNullPointer;
    // Both full-sample slots hold one kernel built with rounding 0, as nothing is interpolated
    // there.
    return TailDispatch<InterpAverageKernels16x8>(AxesRoundingSlot(position, rounding), src, srcPitch, srcDst,
                                                  srcDstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiInterpolateAverage8x8_8u_C1IR(const uint8_t* src, int32_t srcPitch, uint8_t* srcDst,
                                                           int32_t srcDstPitch, int32_t position, int32_t rounding) {
    if (!src || !srcDst) return StatusNullPointer;
    return TailDispatch<InterpAverageKernels8x8>(AxesRoundingSlot(position, rounding), src, srcPitch, srcDst,
                                                  srcDstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiInterpolateAverage8x4_8u_C1IR(const uint8_t* src, int32_t srcPitch, uint8_t* srcDst,
                                                           int32_t srcDstPitch, int32_t position, int32_t rounding) {
    if (!src || !srcDst) return StatusNullPointer;
    // With both axes at half-sample, the kernel reads 9 columns by 5 rows of src.
    return TailDispatch<InterpAverageKernels8x4>(AxesRoundingSlot(position, rounding), src, srcPitch, srcDst,
                                                  srcDstPitch);
}
