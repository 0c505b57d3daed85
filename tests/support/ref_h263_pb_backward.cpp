/*
 * Interpolates each source pixel at a half-sample position and averages it into the prediction
 * already held in the destination.
 */
#include "tests/support/ref_h263_pb_backward.h"

#include "core/base.h"

namespace zvopix::test {

void RefAddBackPredPB(const uint8_t* src, int32_t srcPitch, int32_t width, int32_t height, uint8_t* srcDst,
                      int32_t srcDstPitch, int32_t position) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            auto r = [&](int dx, int dy) { return int32_t{Row(src, srcPitch, y + dy)[x + dx]}; };
            int32_t p;
            // Bit 0 adds the right neighbour and bit 1 the lower one, so the source needs an extra
            // column or row in those cases.
            switch (position & 3) {
                case 0: p = r(0, 0); break;
                case 1: p = (r(0, 0) + r(1, 0) + 1) >> 1; break;
                case 2: p = (r(0, 0) + r(0, 1) + 1) >> 1; break;
                default: p = (r(0, 0) + r(1, 0) + r(0, 1) + r(1, 1) + 2) >> 2; break;
            }
            uint8_t& d = Row(srcDst, srcDstPitch, y)[x];
            // This average rounds down, unlike the interpolation: p = 11 and d = 10 give 10.
            d = static_cast<uint8_t>((p + d) >> 1);
        }
}

}  // namespace zvopix::test
