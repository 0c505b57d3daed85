// Half-sample predictions of 16x16, 16x8, 8x8 and 8x4 blocks averaged into the
// destination in place.
#include "mc/interpolate_average.h"

#include "zvopix/mc.h"

namespace zvopix {
namespace {

ZVOPIX_INLINE StatusCode InterpAverageCall(const std::array<AverageBlockKernel, 8>& table, const uint8_t* src,
                                           int32_t srcPitch, uint8_t* srcDst, int32_t srcDstPitch, int32_t position,
                                           int32_t rounding) {
    if (!src || !srcDst) return StatusNullPointer;
    table[HalfSampleSlot(position, rounding)](src, srcPitch, srcDst, srcDstPitch);
    return StatusOk;
}

}  // namespace
}  // namespace zvopix

using namespace zvopix;

ZVOPIX_EXPORT StatusCode zvoiInterpolateAverage16x16_8u_C1IR(const uint8_t* src, int32_t srcPitch, uint8_t* srcDst,
                                                             int32_t srcDstPitch, int32_t position,
                                                             int32_t rounding) {
    return InterpAverageCall(InterpAverageKernels16x16, src, srcPitch, srcDst, srcDstPitch, position, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiInterpolateAverage16x8_8u_C1IR(const uint8_t* src, int32_t srcPitch, uint8_t* srcDst,
                                                            int32_t srcDstPitch, int32_t position,
                                                            int32_t rounding) {
    return InterpAverageCall(InterpAverageKernels16x8, src, srcPitch, srcDst, srcDstPitch, position, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiInterpolateAverage8x8_8u_C1IR(const uint8_t* src, int32_t srcPitch, uint8_t* srcDst,
                                                           int32_t srcDstPitch, int32_t position, int32_t rounding) {
    return InterpAverageCall(InterpAverageKernels8x8, src, srcPitch, srcDst, srcDstPitch, position, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiInterpolateAverage8x4_8u_C1IR(const uint8_t* src, int32_t srcPitch, uint8_t* srcDst,
                                                           int32_t srcDstPitch, int32_t position, int32_t rounding) {
    return InterpAverageCall(InterpAverageKernels8x4, src, srcPitch, srcDst, srcDstPitch, position, rounding);
}
