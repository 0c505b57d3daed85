// Plain scalar models of the H.263 reduced-resolution update scaling of 16-bit
// residual blocks. Pitches in bytes, values read and written bytewise.
#pragma once

#include <stdint.h>

namespace zvopix::test {

void RefUpsampleFour8x8(const int16_t* src, int32_t srcPitch, int16_t* dst, int32_t dstPitch);
void RefDownsampleFour16x16(const int16_t* src, int32_t srcPitch, int16_t* dst, int32_t dstPitch);

}  // namespace zvopix::test
