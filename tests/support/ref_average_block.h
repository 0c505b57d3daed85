// Plain scalar model of the block averages, written straight from their
// arithmetic.
#pragma once

#include <stdint.h>

namespace zvopix::test {

// dst = (src1 + src2 + 1) >> 1 over an n x n block.
void RefAverageBlocks(int n, const uint8_t* src1, int32_t src1Pitch, const uint8_t* src2, int32_t src2Pitch,
                      uint8_t* dst, int32_t dstPitch);

}  // namespace zvopix::test
