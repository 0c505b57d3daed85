// Rounded averages of two 8-bit blocks, in place and into a third block.
#include "core/average_block.h"
#include "zvopix/core.h"

namespace zvopix {
namespace {

// Exposes rounded averaging of 16x16 and 8x8 byte blocks as C entry points. Each export hands a
// fixed kernel and its own operands to one of two CheckedAverage overloads, which returns
// StatusNullPointer for a null block and otherwise the kernel's status. The kernels test nothing
// themselves, so the null check has to come before the call; pitches pass through unexamined.
ZVOPIX_INLINE StatusCode CheckedAverage(AverageBlockKernel kernel, const uint8_t* src, int32_t srcPitch,
                                        uint8_t* srcDst, int32_t srcDstPitch) {
    if (!srcDst || !src) return StatusNullPointer;
    return kernel(src, srcPitch, srcDst, srcDstPitch);
}

// Picked over the in-place overload by kernel type and operand count. The dst block may be either
// source itself, provided the pitch is the same too.
ZVOPIX_INLINE StatusCode CheckedAverage(AverageTwoBlocksKernel kernel, const uint8_t* src1, int32_t src1Pitch,
                                        const uint8_t* src2, int32_t src2Pitch, uint8_t* dst, int32_t dstPitch) {
    if (!src1 || !src2 || !dst) return StatusNullPointer;
    return kernel(src1, src1Pitch, src2, src2Pitch, dst, dstPitch);
}

}  // namespace
}  // namespace zvopix

using namespace zvopix;

ZVOPIX_EXPORT StatusCode zvoiAverage16x16_8u_C1IR(const uint8_t* src, int32_t srcPitch, uint8_t* srcDst,
                                                  int32_t srcDstPitch) {
    // Halves round up: a src sample of 5 and a srcDst sample of 8 give (5 + 8 + 1) >> 1 = 7, which
    // replaces the 8.
    return CheckedAverage(AverageBlock16x16_8u, src, srcPitch, srcDst, srcDstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiAverage8x8_8u_C1IR(const uint8_t* src, int32_t srcPitch, uint8_t* srcDst,
                                                int32_t srcDstPitch) {
    return CheckedAverage(AverageBlock8x8_8u, src, srcPitch, srcDst, srcDstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiAverage16x16_8u_C1R(const uint8_t* src1, int32_t src1Pitch, const uint8_t* src2,
                                                 int32_t src2Pitch, uint8_t* dst, int32_t dstPitch) {
    return CheckedAverage(AverageTwoBlocks16x16_8u, src1, src1Pitch, src2, src2Pitch, dst, dstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiAverage8x8_8u_C1R(const uint8_t* src1, int32_t src1Pitch, const uint8_t* src2,
                                               int32_t src2Pitch, uint8_t* dst, int32_t dstPitch) {
    return CheckedAverage(AverageTwoBlocks8x8_8u, src1, src1Pitch, src2, src2Pitch, dst, dstPitch);
}
