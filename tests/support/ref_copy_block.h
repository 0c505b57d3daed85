// Plain scalar models of the half-sample copies, block averages and residual
// additions, written straight from their arithmetic.
#pragma once

#include <stdint.h>

namespace zvopix::test {

// The w x h prediction at position axes (bit 0 right neighbour, bit 1 the row
// below) with rounding (bit 0: 0 rounds halves up, 1 down).
void RefCopyBlockHalf(int w, int h, int32_t axes, int32_t rounding, const uint8_t* src, int32_t srcPitch,
                      uint8_t* dst, int32_t dstPitch);

// dst = (src1 + src2 + 1) >> 1 over an n x n block.
void RefAverageBlocks(int n, const uint8_t* src1, int32_t src1Pitch, const uint8_t* src2, int32_t src2Pitch,
                      uint8_t* dst, int32_t dstPitch);

// dst = clip(prediction + residual) to 0..255 over an 8x8 block; the residual
// pitch counts bytes and needs no alignment.
void RefAddBlock8x8(int32_t axes, int32_t rounding, const int16_t* residual, int32_t residualPitch,
                    const uint8_t* ref, int32_t refPitch, uint8_t* dst, int32_t dstPitch);

// block = clip(block + value) to 0..255 over an 8x8 block, the exact sum.
void RefAddConstant8x8(int16_t value, uint8_t* block, int32_t pitch);

}  // namespace zvopix::test
