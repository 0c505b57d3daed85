// Plain scalar models of the VC-1 forward transforms and forward quantisers,
// written straight from their arithmetic.
#pragma once

#include <stdint.h>

namespace zvopix::test {

// The w x h forward transform: rows sat16((sum + Rw) >> Sw), then columns
// (sum + Rh) >> Sh, every sum a wrapping 32-bit sum. Byte pitches.
void RefTransformFwd_VC1(int w, int h, const int16_t* src, int32_t srcPitch, int16_t* dst, int32_t dstPitch);

// trunc(x / d) of one coefficient, x = c (uniform) or c - sign(c) * (d >> 1).
int16_t RefQuantLevel_VC1(bool nonuniform, int16_t c, int32_t d);

// The w x h block quantised in place by division (intra: 8x8 with the DC kept).
void RefQuantFwd_VC1(bool nonuniform, bool intra, int w, int h, int16_t* srcDst, int32_t pitch, int32_t d);

}  // namespace zvopix::test
