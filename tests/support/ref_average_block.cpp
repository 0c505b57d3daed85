/*
 * Gives the expected average of two blocks with halves rounded up; the sum is an int, so 255 and
 * 254 give 510 >> 1 = 255 without wrapping.
 */
#include "tests/support/ref_average_block.h"

#include "core/base.h"

namespace zvopix::test {

void RefAverageBlocks(int n, const uint8_t* src1, int32_t src1Pitch, const uint8_t* src2, int32_t src2Pitch,
                      uint8_t* dst, int32_t dstPitch) {
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            Row(dst, dstPitch, y)[x] =
                static_cast<uint8_t>((Row(src1, src1Pitch, y)[x] + Row(src2, src2Pitch, y)[x] + 1) >> 1);
}

}  // namespace zvopix::test
