// H.264 8x8 integer transforms: the encoder's forward transform (rows, then
// columns, no scaling) and the decoder's inverse transform with the rounded
// residual added to a prediction. Blocks are 64 values row by row, no pitch.
#pragma once

#include "core/base.h"

namespace zvopix {

// Forward transform, exact in 32 bits.
StatusCode FwdTransform8x8_H264_16s32s(const int16_t* pSrc, int32_t* pDst);
// Forward transform with every sum saturated to 16 bits; pDst may equal pSrc.
StatusCode FwdTransform8x8_H264_16s(const int16_t* pSrc, int16_t* pDst);
StatusCode FwdTransform8x8InPlace_H264_16s(int16_t* pSrcDst);

// Inverse transform in saturating 16-bit arithmetic, residual (r + 32) >> 6 added
// to an 8-bit prediction and clipped to 0..255.
StatusCode InvTransformAdd8x8_H264_16s8u(const uint8_t* pPred, int32_t predStep, const int16_t* pSrc, uint8_t* pDst,
                                         int32_t dstStep);

// What the high-bit-depth export hands to its kernel: room for the block between
// the passes, then the rounding constant and the upper clip bound in four lanes.
struct InvTransform8x8Scratch_32s {
    alignas(16) int32_t block[64];
    alignas(16) int32_t round[4];
    alignas(16) int32_t clipMax[4];
};

// Inverse transform in wrapping 32-bit arithmetic; leaves the unrounded residual
// in pSrcDst, then writes clip(pred + ((r + 32) >> 6), 0, clipMax) to pDst.
StatusCode InvTransformAdd8x8_H264_32s16u(const uint16_t* pPred, int32_t predStep, int32_t* pSrcDst, uint16_t* pDst,
                                          int32_t dstStep, InvTransform8x8Scratch_32s* scratch);

}  // namespace zvopix
