// Plain scalar model of the VC-1 inverse quantisers and their extent.
#pragma once

#include <stdint.h>

#include "zvopix/types.h"

namespace zvopix::test {

// Dequantises the w x h block (intra: 8x8 with the DC kept) and returns the extent.
NonZeroExtent RefQuantInv_VC1(bool nonuniform, bool intra, int w, int h, const int16_t* src, int32_t srcPitch,
                              int16_t* dst, int32_t dstPitch, int32_t doubleQuant);

}  // namespace zvopix::test
