/*
 * Predicts a block from whole source samples, or from averages with the right neighbour, the row
 * below or both. RefCopyBlockHalf asks Predict for one sample at a time and stores the block only
 * when it is complete. Averaging reads one column or row beyond the block, so the source must hold
 * it.
 */
#include "tests/support/ref_copy_block.h"

#include "core/base.h"

namespace zvopix::test {
namespace {

int Sample(const uint8_t* src, int32_t pitch, int x, int y) { return Row(src, pitch, y)[x]; }

int Predict(int32_t axes, int32_t rounding, const uint8_t* src, int32_t pitch, int x, int y) {
    // Averaging 10 and 11 gives 22 >> 1 = 11 with r = 0 and 10 with r = 1; four samples summing to
    // 42 give 11 and 10.
    const int r = rounding & 1;
    switch (axes & 3) {
        case 0:
            return Sample(src, pitch, x, y);
        case 1:
            return (Sample(src, pitch, x, y) + Sample(src, pitch, x + 1, y) + 1 - r) >> 1;
        case 2:
            return (Sample(src, pitch, x, y) + Sample(src, pitch, x, y + 1) + 1 - r) >> 1;
        default:
            return (Sample(src, pitch, x, y) + Sample(src, pitch, x + 1, y) + Sample(src, pitch, x, y + 1) +
                    Sample(src, pitch, x + 1, y + 1) + 2 - r) >>
                   2;
    }
}

}  // namespace

void RefCopyBlockHalf(int w, int h, int32_t axes, int32_t rounding, const uint8_t* src, int32_t srcPitch,
                      uint8_t* dst, int32_t dstPitch) {
    // The whole prediction first, so that a destination overlapping the
    // source reads the source as it was.
    uint8_t pred[16 * 16];
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pred[y * w + x] = static_cast<uint8_t>(Predict(axes, rounding, src, srcPitch, x, y));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) Row(dst, dstPitch, y)[x] = pred[y * w + x];
}

}  // namespace zvopix::test
