// Plain scalar models of the VC-1 overlap smoothing, in-loop deblocking and
// range mapping, written straight from their arithmetic.
#pragma once

#include <stdint.h>

namespace zvopix::test {

// One smoothed line: x[0..3] become y[0..3] with saturating 16-bit sums in the
// order of the edge's direction.
void RefSmoothLine_VC1(const int16_t x[4], int r0, bool vertical, int16_t y[4]);

// Horizontal edge: `columns` 8 (chroma) or 16 (luma, halves enabled by flags).
void RefSmoothHorEdge_VC1(int columns, int32_t flags, const int16_t* src1, int32_t src1Pitch, const int16_t* src2,
                          int32_t src2Pitch, uint8_t* dst, int32_t dstPitch);

// Vertical edge: `rows` 8 (chroma) or 16 (luma with its layout and flags); the
// 16-bit results are stored back into the sources. A layout outside 0..3 or
// luma flags 0 do nothing.
void RefSmoothVerEdge_VC1(int rows, int32_t layout, int32_t flags, int16_t* src1, int32_t src1Pitch, int16_t* src2,
                          int32_t src2Pitch, uint8_t* dst, int32_t dstPitch);

// One edge of `lines` 16 (luma) or 8 (chroma), horizontal or vertical.
void RefDeblock_VC1(int lines, bool vertical, uint8_t* srcDst, int32_t quant, int32_t pitch, int32_t flags);

void RefRangeMap_VC1(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch, int w, int h,
                     int32_t rangeMap);

}  // namespace zvopix::test
