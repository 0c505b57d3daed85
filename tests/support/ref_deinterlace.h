// Plain models of the deinterlacers, written from their arithmetic one sample
// at a time. Rows outside 0 .. h-1 are addressed through the pitch like any
// other, as the functions do.
#pragma once

#include <stdint.h>

namespace zvopix::test {

void RefDeinterlaceEdgeDetect(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch, int w, int h,
                              int field, int copyBorder);

// layout: 1 top strip, 4 middle, 16 bottom, anything else the whole picture.
void RefDeinterlaceTriangle(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch, int w, int h,
                            uint32_t centreWeight, int32_t layout);

void RefDeinterlaceMedian(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch, int w, int h,
                          int32_t threshold, int field, int copyBorder);

}  // namespace zvopix::test
