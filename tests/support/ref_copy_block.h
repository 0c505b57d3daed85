// Plain scalar model of the full- and half-sample block copies, written
// straight from their arithmetic.
#pragma once

#include <stdint.h>

namespace zvopix::test {

// The w x h prediction (w, h at most 16) at position axes (bit 0 right
// neighbour, bit 1 the row below) with rounding (bit 0: 0 rounds halves up, 1
// down).
void RefCopyBlockHalf(int w, int h, int32_t axes, int32_t rounding, const uint8_t* src, int32_t srcPitch,
                      uint8_t* dst, int32_t dstPitch);

}  // namespace zvopix::test
