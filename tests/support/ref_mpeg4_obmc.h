// Plain scalar model of overlapped block motion compensation: the five
// predictions by the half- and quarter-sample copy models, then the weighted blend.
#pragma once

#include <stdint.h>

#include "zvopix/types.h"

namespace zvopix::test {

// The n x n overlapped prediction (n = 8 or 16) with half-sample vectors, or
// with quarter-sample vectors when quarter is set (n = 8 only). The vectors
// are, in order, the block's own, left, right, above and below.
void RefOBMC(int n, bool quarter, const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch,
             const MotionVector16 mv[5], int32_t rounding);

}  // namespace zvopix::test
