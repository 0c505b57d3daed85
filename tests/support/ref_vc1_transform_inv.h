// Plain scalar models of the VC-1 inverse transforms, written straight from
// their arithmetic. Blocks are 16-bit values at byte pitches of any value.
#pragma once

#include <stdint.h>

namespace zvopix::test {

// The full w x h inverse transform: rows (sat16((sum + 4) >> 3)), then columns
// with the 16-bit wrapping even pair and 64 (65 on rows 4-7 of 8-row blocks).
void RefTransformInv_VC1(int w, int h, const int16_t* src, int32_t srcPitch, int16_t* dst, int32_t dstPitch);

// The DC-only computation: ((gh * ((gw * X00 + 4) >> 3) + 64) >> 7) in 32 bits everywhere.
void RefTransformInvDC_VC1(int w, int h, const int16_t* src, int16_t* dst, int32_t dstPitch);

}  // namespace zvopix::test
