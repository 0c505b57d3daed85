// Plain scalar models of the H.263 two-times interpolation and decimation, from
// the per-sample formulas (fill mode, the edge-mode border cases, the copied
// edges of the one-axis doublings). Pitches in bytes.
#pragma once

#include <stdint.h>

namespace zvopix::test {

// rounding 0..1; fill 0..255, or negative for edge mode.
void RefUpsampleFour_H263(const uint8_t* src, int32_t srcPitch, int32_t width, int32_t height, uint8_t* dst,
                          int32_t dstPitch, int32_t rounding, int32_t fill);
// direction 3 both, 2 vertical, anything else horizontal.
void RefSpatialInterpolation_H263(const uint8_t* src, int32_t srcPitch, int32_t width, int32_t height, uint8_t* dst,
                                  int32_t dstPitch, int32_t direction);
void RefDownsampleFour_H263(const uint8_t* src, int32_t srcPitch, int32_t width, int32_t height, uint8_t* dst,
                            int32_t dstPitch, int32_t rounding);

}  // namespace zvopix::test
