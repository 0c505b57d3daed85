// Plain scalar models of the H.264 luma and chroma interpolation, written
// straight from the standard's sample formulas in 64-bit integers.
#pragma once

#include <stdint.h>

namespace zvopix::test {

// The w x h quarter-sample luma prediction at fractions (dx, dy) of the block
// whose integer sample G(0, 0) is src, clipped to 0..(1 << bitDepth) - 1.
// Steps count samples. Only the samples the position's formula uses are read.
void RefInterpolateLuma(const uint8_t* src, int32_t srcStep, uint8_t* dst, int32_t dstStep, int dx, int dy,
                        int w, int h);
void RefInterpolateLuma(const uint16_t* src, int32_t srcStep, uint16_t* dst, int32_t dstStep, int dx, int dy,
                        int w, int h, int bitDepth);

// The eighth-sample chroma prediction ((8 - dx)(8 - dy) A + dx (8 - dy) B +
// (8 - dx) dy C + dx dy D + 32) >> 6 of a w x h block; steps count samples.
// Reads column w only with dx, row h only with dy.
void RefInterpolateChroma(const uint8_t* src, int32_t srcStep, uint8_t* dst, int32_t dstStep, int dx, int dy,
                          int w, int h);
void RefInterpolateChroma(const uint16_t* src, int32_t srcStep, uint16_t* dst, int32_t dstStep, int dx, int dy,
                          int w, int h);

}  // namespace zvopix::test
