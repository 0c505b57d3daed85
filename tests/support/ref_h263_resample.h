// Plain scalar model of the H.263 reference picture resampling: every sample's
// position formed directly from its row and column (no steps), 32-bit terms
// wrapping as the function defines them. Fill values as the export resolves
// them (negative: clip).
#pragma once

#include <stdint.h>

namespace zvopix::test {

struct RefPicture {
    const uint8_t* plane[3];
    int32_t pitch[3];
};

void RefResample_H263(const RefPicture& src, int32_t srcWidth, int32_t srcHeight, uint8_t* const dst[3],
                      const int32_t dstPitch[3], int32_t dstWidth, int32_t dstHeight, const int16_t p[8],
                      int32_t accuracy, int32_t rounding, const int32_t fill[3]);

}  // namespace zvopix::test
