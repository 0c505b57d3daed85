// Plain scalar models of the residual additions, written straight from their
// arithmetic.
#pragma once

#include <stdint.h>

namespace zvopix::test {

// dst = clip(prediction + residual) to 0..255 over an 8x8 block, the
// prediction that of RefCopyBlockHalf; the residual pitch counts bytes and
// needs no alignment.
void RefAddBlock8x8(int32_t axes, int32_t rounding, const int16_t* residual, int32_t residualPitch,
                    const uint8_t* ref, int32_t refPitch, uint8_t* dst, int32_t dstPitch);

// block = clip(block + value) to 0..255 over an 8x8 block, the exact sum.
void RefAddConstant8x8(int16_t value, uint8_t* block, int32_t pitch);

}  // namespace zvopix::test
