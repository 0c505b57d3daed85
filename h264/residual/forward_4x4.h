// H.264 forward 4x4 core transform with quantisation: levels, the number of
// non-zero levels (negated for a non-zero level at position 0) and the last
// scan index. No argument checks.
#pragma once

#include "core/base.h"

namespace zvopix {

// 32-bit levels, QP 0..87; pScaleLevels null selects the built-in factors.
StatusCode TransformQuant4x4_H264_16s32s(const int16_t* pSrc, int32_t* pDst, int32_t QP, int32_t* pNumLevels,
                                         int32_t intra, const int16_t* pScanMatrix, int32_t* pLastCoeff,
                                         const int16_t* pScaleLevels);
// 16-bit levels from a saturating 16-bit transform, QP 0..51.
StatusCode TransformQuant4x4_H264_16s(const int16_t* pSrc, int16_t* pDst, int32_t QP, int32_t* pNumLevels,
                                      int32_t intra, const int16_t* pScanMatrix, int32_t* pLastCoeff,
                                      const int16_t* pScaleLevels);
// In place with offset f, factors (one row of QuantFactor4x4, 32-bit entries)
// and shift s, in wrapping 16-bit arithmetic; StatusLevelOverflow stops at the
// first row holding a magnitude above 2063, leaving that row and the later
// ones transformed but not quantised and both byte outputs unwritten.
StatusCode TransformQuantResidual4x4_H264_16s(int16_t* pSrcDst, int32_t f, const int32_t* factors, int32_t s,
                                              int8_t* pNumLevels, const int16_t* pScanMatrix, uint8_t* pLastCoeff);

}  // namespace zvopix
