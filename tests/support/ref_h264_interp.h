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

// The needW x needH area at (startX, startY) of a frameW x frameH frame with
// every position clamped into the frame; steps count samples.
void RefFetchArea(const uint8_t* frame, int32_t frameStep, int frameW, int frameH, int startX, int startY,
                  int needW, int needH, uint8_t* dst, int32_t dstStep);
void RefFetchArea(const uint16_t* frame, int32_t frameStep, int frameW, int frameH, int startX, int startY,
                  int needW, int needH, uint16_t* dst, int32_t dstStep);

// d = (d + s + 1) >> 1 over w x h samples, steps in samples.
void RefAverageBlocks(uint16_t* d, int32_t dStep, const uint16_t* s, int32_t sStep, int w, int h);

}  // namespace zvopix::test
