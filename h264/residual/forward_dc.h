// H.264 forward DC transforms with quantisation: the 4:2:0 chroma (2x2) and
// Intra16x16 luma (4x4) DC blocks with the built-in factor and the level limit.
// No argument checks.
#pragma once

#include "core/base.h"

namespace zvopix {

// 2x2 Hadamard transform in wrapping 16-bit arithmetic (when needTransform),
// then min(32767, (|F| x m + f) >> s) with the sign of F; all four levels and the
// level count are written, StatusLevelOverflow reports a magnitude above 2063.
StatusCode TransformQuantChromaDC2x2_H264_16s(int16_t* pSrcDst, int16_t* pTBlock, uint8_t needTransform, int32_t f,
                                              int32_t m, int32_t s, int8_t* pNumLevels);
// 4x4 Hadamard transform with halving in saturating 16-bit arithmetic, then the
// same quantiser row by row; StatusLevelOverflow stops at the first row over
// the limit, leaving it and the later rows of pSrcDst and both byte outputs as
// they were.
StatusCode TransformQuantLumaDC4x4_H264_16s(int16_t* pSrcDst, int16_t* pTBlock, uint8_t needTransform, int32_t f,
                                            int32_t m, int32_t s, int8_t* pNumLevels, const int16_t* pScanMatrix,
                                            uint8_t* pLastCoeff);

}  // namespace zvopix
