// Level-scale tables of H.264 scaling matrices: the inverse table is the weight
// times normAdjust, the forward table the quantisation factor divided by the
// weight. Built once per matrix and QP % 6, so plain scalar code.
#include "h264/residual/level_scale.h"

#include "core/base.h"
#include "zvopix/h264_residual.h"

namespace zvopix {
namespace {

// floor(factor / w) for weights 1..255; a weight of 0 gives `zeroWeight`.
ZVOPIX_INLINE int16_t ForwardEntry(int16_t factor, uint8_t w, int16_t zeroWeight) {
    // Table factors are positive, so integer division already rounds down: 13107 with weight 16
    // gives 819. The zero test must come first, as it is what prevents a division by zero.
    return w ? static_cast<int16_t>(factor / w) : zeroWeight;
}

}  // namespace

// Both output tables are filled with 16 entries in raster order, so the weights must be in raster
// order too.
StatusCode GenScaleLevel4x4_H264(const uint8_t* scaleMatrix, int16_t* invLevelScale, int16_t* fwdLevelScale,
                                 int32_t qpRem) {
    const auto& norm = normAdjust4x4[qpRem];
    const auto& quant = QuantFactor4x4[qpRem];
    // The product always fits 16 bits: the largest is 255 x 29 = 7395. A flat weight of 16 turns
    // norm 10 into 160.
    for (int p = 0; p < 16; ++p) invLevelScale[p] = static_cast<int16_t>(scaleMatrix[p] * norm[p]);
    // A zero weight stores 1 here, while the 8x8 builder stores 2.
    for (int p = 0; p < 16; ++p) fwdLevelScale[p] = ForwardEntry(quant[p], scaleMatrix[p], 1);
    return StatusOk;
}

// Only the input matrix has a row step; both outputs are packed, with row r starting at entry 8r.
StatusCode GenScaleLevel8x8_H264(const uint8_t* scaleMatrix, int32_t scaleStep, int16_t* invLevelScale,
                                 int16_t* fwdLevelScale, int32_t qpRem) {
    const auto& norm = normAdjust8x8[qpRem];
    const auto& quant = QuantFactor8x8[qpRem];
    for (int r = 0; r < 8; ++r) {
        const uint8_t* w = Row(scaleMatrix, scaleStep, r);
        // The largest product is 255 x 58 = 14790, so the narrowing loses nothing.
        for (int c = 0; c < 8; ++c) invLevelScale[8 * r + c] = static_cast<int16_t>(w[c] * norm[8 * r + c]);
        for (int c = 0; c < 8; ++c) fwdLevelScale[8 * r + c] = ForwardEntry(quant[8 * r + c], w[c], 2);
    }
    return StatusOk;
}

}  // namespace zvopix

ZVOPIX_EXPORT StatusCode zvoiGenScaleLevel4x4_H264_8u16s_C1(const uint8_t* pScaleMatrix, int16_t* pInvLevelScale,
                                                           int16_t* pFwdLevelScale, int32_t qpRem) {
    if (!pScaleMatrix || !pInvLevelScale || !pFwdLevelScale) return StatusNullPointer;
    // qpRem indexes six-row tables directly, so it must be bounded before the call.
    if (qpRem < 0 || qpRem > 5) return StatusOutOfRange;
    return zvopix::GenScaleLevel4x4_H264(pScaleMatrix, pInvLevelScale, pFwdLevelScale, qpRem);
}

ZVOPIX_EXPORT StatusCode zvoiGenScaleLevel8x8_H264_8u16s_D2(const uint8_t* pScaleMatrix, int32_t scaleStep,
                                                           int16_t* pInvLevelScale, int16_t* pFwdLevelScale,
                                                           int32_t qpRem) {
    if (!pScaleMatrix || !pInvLevelScale || !pFwdLevelScale) return StatusNullPointer;
    // The same range as for 4x4, but reported with a different status code.
    if (qpRem < 0 || qpRem > 5) return StatusBadQuantiser;
    return zvopix::GenScaleLevel8x8_H264(pScaleMatrix, scaleStep, pInvLevelScale, pFwdLevelScale, qpRem);
}
