// H.264 High-profile 8x8 quantisation (coefficients to levels) and
// dequantisation (levels to scaled coefficients) with a caller's level-scale
// table for QP % 6 and qpPer = QP / 6. No argument checks.
#pragma once

#include "core/base.h"

namespace zvopix {

// level = sign(c) x ((|c| x scale + f) >> (12 + qpPer)), f = 682 or 342 << (qpPer + 1),
// 16-bit with the magnitudes limited to 32767; writes the level count (negated
// for a non-zero DC level) and the last scan index. pDst may equal pSrc.
StatusCode QuantLuma8x8_H264_16s(const int16_t* pSrc, int16_t* pDst, int32_t qpPer, int32_t intra,
                                 const int16_t* pScanMatrix, const int16_t* pScaleLevels, int32_t* pNumLevels,
                                 int32_t* pLastCoeff);
// The same for 32-bit coefficients, the product and sum in unsigned 64 bits.
StatusCode QuantLuma8x8_H264_32s(const int32_t* pSrc, int32_t* pDst, int32_t qpPer, int32_t intra,
                                 const int16_t* pScanMatrix, const int16_t* pScaleLevels, int32_t* pNumLevels,
                                 int32_t* pLastCoeff);
// c' = (c x scale) << (qpPer - 6), or (c x scale + 2^(5 - qpPer)) >> (6 - qpPer) below 6.
StatusCode DequantLuma8x8_H264_16s(int16_t* pSrcDst, int32_t qpPer, const int16_t* pScaleLevels);
StatusCode DequantLuma8x8_H264_32s(int32_t* pSrcDst, int32_t qpPer, const int16_t* pScaleLevels);

}  // namespace zvopix
