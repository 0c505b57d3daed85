/*
 * Predicts blocks from full or half-sample positions, adds residuals and clips to 8 bits.
 * RefMCPrediction does the interpolation for one sample, and the three block functions call it
 * inside their loops. RefMC and RefMCB collect the block in a local buffer before storing it,
 * while RefInterpolateAverage updates its destination sample by sample.
 */
#include "tests/support/ref_mc.h"

#include <string.h>

#include "core/base.h"

namespace zvopix::test {
namespace {

int32_t Sample(const uint8_t* p, int32_t pitch, int x, int y) { return Row(p, pitch, y)[x]; }

// The residual pitch counts bytes and may be odd, so the value is copied out with memcpy instead
// of read through a possibly misaligned pointer.
int32_t ResidualAt(const int16_t* residual, int32_t pitch, int x, int y) {
    int16_t e;
    memcpy(&e, reinterpret_cast<const uint8_t*>(Row(residual, pitch, y)) + 2 * x, 2);
    return e;
}

// Truncating division of a wrapped 32-bit numerator.
int32_t TruncDiv(uint32_t numerator, int32_t divisor) { return static_cast<int32_t>(numerator) / divisor; }

uint8_t Clip(int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

}  // namespace

int32_t RefMCPrediction(const uint8_t* ref, int32_t pitch, int step, int i, int32_t rc, int x, int y) {
    const uint32_t a = static_cast<uint32_t>(Sample(ref, pitch, x, y));
    const uint32_t r = static_cast<uint32_t>(rc);
    switch (i & 3) {
        // The full-sample case ignores rc and reads no neighbour, so the row below and the sample
        // to the right need not exist.
        case 0: return static_cast<int32_t>(a);
        // Division differs from a shift when rc makes the numerator negative: samples 0 and 0 with
        // rc 4 give -3 / 2 = -1, where a shift would give -2.
        case 1: return TruncDiv(a + static_cast<uint32_t>(Sample(ref, pitch, x, y + 1)) + 1u - r, 2);
        case 2: return TruncDiv(a + static_cast<uint32_t>(Sample(ref, pitch, x + step, y)) + 1u - r, 2);
        default: {
            const uint32_t sum = a + static_cast<uint32_t>(Sample(ref, pitch, x + step, y)) +
                                 static_cast<uint32_t>(Sample(ref, pitch, x, y + 1)) +
                                 static_cast<uint32_t>(Sample(ref, pitch, x + step, y + 1));
            return TruncDiv(sum + 2u - r, 4);
        }
    }
}

void RefMC(int w, int h, int step, int i, int32_t rc, const uint8_t* ref, int32_t refPitch,
           const int16_t* residual, int32_t residualPitch, uint8_t* dst, int32_t dstPitch) {
    // Results are packed with stride w and stored after the last reference read, which is what
    // lets dst overlap ref. A block above 256 samples would overrun the buffer.
    uint8_t out[16 * 16];
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t v = static_cast<uint32_t>(RefMCPrediction(ref, refPitch, step, i, rc, x, y)) +
                               static_cast<uint32_t>(ResidualAt(residual, residualPitch, x, y));
            out[y * w + x] = Clip(static_cast<int32_t>(v));
        }
    for (int y = 0; y < h; ++y) memcpy(Row(dst, dstPitch, y), out + y * w, static_cast<size_t>(w));
}

void RefMCB(int w, int h, int step, int iF, int iB, int32_t rc, const uint8_t* refF, int32_t pitchF,
            const uint8_t* refB, int32_t pitchB, const int16_t* residual, int32_t residualPitch, uint8_t* dst,
            int32_t dstPitch) {
    uint8_t out[16 * 16];
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t pF = static_cast<uint32_t>(RefMCPrediction(refF, pitchF, step, iF, rc, x, y));
            const uint32_t pB = static_cast<uint32_t>(RefMCPrediction(refB, pitchB, step, iB, rc, x, y));
            const uint32_t e = static_cast<uint32_t>(ResidualAt(residual, residualPitch, x, y));
            // The residual is doubled so that one shift serves both parts: pF = 10, pB = 13, e =
            // -4 gives 16 >> 1 = 8, the same as 12 - 4.
            out[y * w + x] = Clip(static_cast<int32_t>(pF + pB + 2u * e + 1u) >> 1);
        }
    for (int y = 0; y < h; ++y) memcpy(Row(dst, dstPitch, y), out + y * w, static_cast<size_t>(w));
}

// The two axis bits are swapped to form the position index: axes 1 becomes 2, axes 2 becomes 1,
// and 0 and 3 stay.
void RefInterpolateAverage(int w, int h, int32_t axes, int32_t rounding, const uint8_t* src, int32_t srcPitch,
                           uint8_t* srcDst, int32_t srcDstPitch) {
    // Axes bit 0 is the horizontal half, position index 2.
    const int i = ((axes & 1) << 1) | ((axes >> 1) & 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int32_t p = RefMCPrediction(src, srcPitch, 1, i, rounding & 1, x, y);
            uint8_t& d = Row(srcDst, srcDstPitch, y)[x];
            // This average rounds up whatever the rounding bit says. It is stored at once, so a
            // src overlapping srcDst would feed results into later predictions.
            d = static_cast<uint8_t>((d + p + 1) >> 1);
        }
}

}  // namespace zvopix::test
