/*
 * Gives expected results for adding a residual or a constant to 8x8 samples. The residual model
 * first builds the whole prediction in a local block, then both models sum in int and saturate
 * through Clip.
 */
#include "tests/support/ref_add_block.h"

#include <string.h>

#include "core/base.h"
#include "tests/support/ref_copy_block.h"

namespace zvopix::test {
namespace {

uint8_t Clip(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

int Residual(const int16_t* residual, int32_t pitch, int x, int y) {
    int16_t e;
    // The byte pitch may be odd, so the value is copied out rather than read through a possibly
    // misaligned int16_t pointer.
    memcpy(&e, reinterpret_cast<const uint8_t*>(Row(residual, pitch, y)) + 2 * x, 2);
    return e;
}

}  // namespace

void RefAddBlock8x8(int32_t axes, int32_t rounding, const int16_t* residual, int32_t residualPitch,
                    const uint8_t* ref, int32_t refPitch, uint8_t* dst, int32_t dstPitch) {
    uint8_t pred[8 * 8];
    RefCopyBlockHalf(8, 8, axes, rounding, ref, refPitch, pred, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            Row(dst, dstPitch, y)[x] = Clip(pred[y * 8 + x] + Residual(residual, residualPitch, x, y));
}

void RefAddConstant8x8(int16_t value, uint8_t* block, int32_t pitch) {
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) Row(block, pitch, y)[x] = Clip(Row(block, pitch, y)[x] + value);
}

}  // namespace zvopix::test
