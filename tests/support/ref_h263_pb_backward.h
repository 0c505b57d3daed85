// Plain scalar model of the H.263 PB-frame backward prediction. Pitches in bytes.
#pragma once

#include <stdint.h>

namespace zvopix::test {

void RefAddBackPredPB(const uint8_t* src, int32_t srcPitch, int32_t width, int32_t height, uint8_t* srcDst,
                      int32_t srcDstPitch, int32_t position);

}  // namespace zvopix::test
