// MPEG-2 quantisers and inverse quantisers of one block in place.
#include "mpeg2dv/mpeg2_quant.h"

#include "zvopix/mpeg2dv.h"

namespace zvopix {
namespace {

// The intra quantiser, qp above 0; the default matrix where none is given.
StatusCode QuantIntraMpeg2(int16_t* srcDst, int32_t qp, const float* reciprocalWeights, int32_t* levelCount) {
    // With qp 8, k is 2, so a coefficient of 100 with reciprocal weight 0.0625 gives 12.5,
    // truncated to 12.
    const float k = 16.0f / static_cast<float>(qp);
    *levelCount = QuantFloatMpeg2<true>(srcDst, k, reciprocalWeights ? reciprocalWeights : DefaultIntraReciprocals);
    return StatusOk;
}

// The non-intra quantiser, qp above 0; the flat integer form where no matrix
// is given.
StatusCode QuantInterMpeg2(int16_t* srcDst, int32_t qp, const float* reciprocalWeights, int32_t* levelCount) {
    *levelCount = reciprocalWeights
                      ? QuantFloatMpeg2<false>(srcDst, 16.0f / static_cast<float>(qp), reciprocalWeights)
                      : QuantFlatMpeg2(srcDst, qp);
    return StatusOk;
}

}  // namespace
}  // namespace zvopix

ZVOPIX_EXPORT StatusCode zvoiQuantIntra_MPEG2_16s_C1I(int16_t* srcDst, int32_t qp, const float* reciprocalWeights,
                                                      int32_t* levelCount) {
    using namespace zvopix;
    // reciprocalWeights may be null, which selects the default intra matrix.
    if (!srcDst || !levelCount) return StatusNullPointer;
    if (qp == 0) return StatusDivisionByZero;
    if (qp < 0) return StatusOutOfRange;
    // Coefficient 0 is kept as it is and left out of the level count.
    return QuantIntraMpeg2(srcDst, qp, reciprocalWeights, levelCount);
}

ZVOPIX_EXPORT StatusCode zvoiQuant_MPEG2_16s_C1I(int16_t* srcDst, int32_t qp, const float* reciprocalWeights,
                                                 int32_t* levelCount) {
    using namespace zvopix;
    // A null reciprocalWeights selects the integer form. With qp 8 its reciprocal is 65540 / 8 =
    // 8192, so 100 becomes 819200 >> 16 = 12.
    if (!srcDst || !levelCount) return StatusNullPointer;
    if (qp == 0) return StatusDivisionByZero;
    // Both qp errors return before the block or the count is written.
    if (qp < 0) return StatusOutOfRange;
    return QuantInterMpeg2(srcDst, qp, reciprocalWeights, levelCount);
}

ZVOPIX_EXPORT StatusCode zvoiQuantInvIntra_MPEG2_16s_C1I(int16_t* srcDst, int32_t qp, const int16_t* weights) {
    using namespace zvopix;
    // Unlike the non-intra inverse, this one insists on a weight matrix.
    if (!srcDst || !weights) return StatusNullPointer;
    if (qp < 0) return StatusOutOfRange;
    // Only the low 16 bits of qp are used, so 65537 acts as 1.
    return QuantInvMpeg2<true>(srcDst, static_cast<uint32_t>(qp) & 0xFFFFu, weights);
}

ZVOPIX_EXPORT StatusCode zvoiQuantInv_MPEG2_16s_C1I(int16_t* srcDst, int32_t qp, const int16_t* weights) {
    using namespace zvopix;
    // Null weights stand for 16 everywhere. Level 3 with qp 8 then gives (3 * 128 + 64) >> 4 = 28.
    if (!srcDst) return StatusNullPointer;
    // A qp of 0 is accepted, as nothing is divided by it. All products become 0, and mismatch
    // control then sets coefficient 63 to 1.
    if (qp < 0) return StatusOutOfRange;
    return QuantInvMpeg2<false>(srcDst, static_cast<uint32_t>(qp) & 0xFFFFu, weights);
}
