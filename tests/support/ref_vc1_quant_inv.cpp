/*
 * Multiplies a block of levels by the quantiser, pushing nonzero ones half a step further in the
 * nonuniform case, and tracks how far right and down the nonzero products reach.
 */
#include "tests/support/ref_vc1_quant_inv.h"

#include <stddef.h>
#include <string.h>

#include <vector>

namespace zvopix::test {

NonZeroExtent RefQuantInv_VC1(bool nonuniform, bool intra, int w, int h, const int16_t* src, int32_t srcPitch,
                              int16_t* dst, int32_t dstPitch, int32_t doubleQuant) {
    const int32_t q = static_cast<int16_t>(static_cast<uint32_t>(doubleQuant) & 0xFFFF);
    const int32_t halfStep = q >> 1;
    // All levels are copied before the first store, so dst may overlap src even at another pitch.
    std::vector<int16_t> levels(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        memcpy(&levels[static_cast<size_t>(y * w)],
               reinterpret_cast<const uint8_t*>(src) + static_cast<ptrdiff_t>(srcPitch) * y, 2 * static_cast<size_t>(w));
    NonZeroExtent extent = {0, intra ? 1 : 0};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int32_t c = levels[static_cast<size_t>(y * w + x)];
            int32_t v = c * q;
            // With q 5 the half step is 2, so level -3 gives -15 - 2 = -17, while level 0 stays 0.
            if (nonuniform) v += (c > 0 ? 1 : (c < 0 ? -1 : 0)) * halfStep;
            const int16_t scaled = static_cast<int16_t>(static_cast<uint32_t>(v) & 0xFFFF);
            // The test sees the product after wrapping: 256 * 256 becomes 0 and does not count.
            // For an intra DC it sees the scaled value, although the unscaled one is stored.
            if (scaled != 0) {
                if (x + 1 > extent.width) extent.width = x + 1;
                if (y + 1 > extent.height) extent.height = y + 1;
            }
            const int16_t out = (intra && x == 0 && y == 0) ? static_cast<int16_t>(c) : scaled;
            memcpy(reinterpret_cast<uint8_t*>(dst) + static_cast<ptrdiff_t>(dstPitch) * y + 2 * x, &out, 2);
        }
    return extent;
}

}  // namespace zvopix::test
