// MPEG-2 quantisers and inverse quantisers of one block in place.
#include "mpeg2dv/mpeg2_quant.h"

#include "zvopix/mpeg2dv.h"

ZVOPIX_EXPORT StatusCode zvoiQuantIntra_MPEG2_16s_C1I(int16_t* srcDst, int32_t qp, const float* reciprocalWeights,
                                                      int32_t* levelCount) {
    using namespace zvopix;
    if (!srcDst || !levelCount) return StatusNullPointer;
    if (qp == 0) return StatusDivisionByZero;
    if (qp < 0) return StatusOutOfRange;
    const float k = 16.0f / static_cast<float>(qp);
    *levelCount = QuantFloatMpeg2<true>(srcDst, k, reciprocalWeights ? reciprocalWeights : DefaultIntraReciprocals);
    return StatusOk;
}

ZVOPIX_EXPORT StatusCode zvoiQuant_MPEG2_16s_C1I(int16_t* srcDst, int32_t qp, const float* reciprocalWeights,
                                                 int32_t* levelCount) {
    using namespace zvopix;
    if (!srcDst || !levelCount) return StatusNullPointer;
    if (qp == 0) return StatusDivisionByZero;
    if (qp < 0) return StatusOutOfRange;
    *levelCount = reciprocalWeights
                      ? QuantFloatMpeg2<false>(srcDst, 16.0f / static_cast<float>(qp), reciprocalWeights)
                      : QuantFlatMpeg2(srcDst, qp);
    return StatusOk;
}

ZVOPIX_EXPORT StatusCode zvoiQuantInvIntra_MPEG2_16s_C1I(int16_t* srcDst, int32_t qp, const int16_t* weights) {
    using namespace zvopix;
    if (!srcDst || !weights) return StatusNullPointer;
    if (qp < 0) return StatusOutOfRange;
    QuantInvMpeg2<true>(srcDst, static_cast<uint32_t>(qp) & 0xFFFFu, weights);
    return StatusOk;
}

ZVOPIX_EXPORT StatusCode zvoiQuantInv_MPEG2_16s_C1I(int16_t* srcDst, int32_t qp, const int16_t* weights) {
    using namespace zvopix;
    if (!srcDst) return StatusNullPointer;
    if (qp < 0) return StatusOutOfRange;
    QuantInvMpeg2<false>(srcDst, static_cast<uint32_t>(qp) & 0xFFFFu, weights);
    return StatusOk;
}
