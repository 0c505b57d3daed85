/*
 * Computes averaged, weighted and edge-padded sample blocks with one pass over rows and columns.
 * Both weighted block functions hand each sample pair to RefWeightSample and differ in sample type
 * and upper clip bound; averaging and padding do their own arithmetic. Row offsets are formed in
 * ptrdiff_t, so on 64-bit platforms pitch times row is not cut to 32 bits. No state is kept
 * between calls.
 */
#include "tests/support/ref_h264_weight.h"

#include <stddef.h>

namespace zvopix::test {

namespace {
// Keeps the low 32 bits and reads them as two's complement, so 2^31 becomes -2^31. The unsigned
// steps avoid signed overflow.
int32_t Wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
}  // namespace

int32_t RefWeightSample(int64_t a, int64_t b, int64_t w1, int64_t w2, int32_t shift, int64_t offset,
                        int32_t maxValue) {
    // A shift of 32 acts as 0 and then adds no rounding term.
    const int n = shift & 31;
    const int64_t round = n ? (int64_t{1} << (n - 1)) : 0;
    // With a = 100, b = 50, both weights 32 and shift 6, the sum is 4832 and the shift gives 75;
    // the offset is added after that.
    const int64_t sum = Wrap32(a * w1 + b * w2 + round);
    const int64_t v = Wrap32((sum >> n) + offset);
    return v < 0 ? 0 : (v > maxValue ? maxValue : static_cast<int32_t>(v));
}

int32_t RefCombinedOffset(int32_t offset1, int32_t offset2) {
    // Wrapping comes before the shift: two offsets of 2^31 - 1 sum to -1, and the result is -1.
    return Wrap32(int64_t{offset1} + offset2 + 1) >> 1;
}

void RefAveragePredictions_8u(const uint8_t* a, int32_t pa, const uint8_t* b, int32_t pb, uint8_t* d, int32_t pd,
                              int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            d[static_cast<ptrdiff_t>(pd) * y + x] = static_cast<uint8_t>(
                (a[static_cast<ptrdiff_t>(pa) * y + x] + b[static_cast<ptrdiff_t>(pb) * y + x] + 1) >> 1);
}

void RefWeightBlock_8u(const uint8_t* a, int32_t pa, const uint8_t* b, int32_t pb, uint8_t* d, int32_t pd, int w,
                       int h, int32_t w1, int32_t w2, int32_t shift, int32_t offset) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            d[static_cast<ptrdiff_t>(pd) * y + x] = static_cast<uint8_t>(
                RefWeightSample(a[static_cast<ptrdiff_t>(pa) * y + x], b[static_cast<ptrdiff_t>(pb) * y + x], w1,
                                w2, shift, offset, 255));
}

void RefWeightBlock_16u(const uint16_t* a, int32_t pa, const uint16_t* b, int32_t pb, uint16_t* d, int32_t pd,
                        int w, int h, int32_t w1, int32_t w2, int32_t shift, int32_t offset, int bitDepth) {
    const int32_t maxValue = static_cast<int32_t>((int64_t{1} << bitDepth) - 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            d[static_cast<ptrdiff_t>(pd) * y + x] = static_cast<uint16_t>(
                RefWeightSample(a[static_cast<ptrdiff_t>(pa) * y + x], b[static_cast<ptrdiff_t>(pb) * y + x], w1,
                                w2, shift, offset, maxValue));
}

void RefExpandPlane_8u(const uint8_t* frame, int32_t framePitch, int width, int height, int margin, int mode,
                       uint8_t* area, int32_t areaPitch) {
    for (int r = -margin; r < height + margin; ++r) {
        int src;
        if (mode == 0) {
            src = r < 0 ? 0 : (r >= height ? height - 1 : r);
        } else {
            const int parity = mode - 1;
            // The remainder of a negative odd row is -1 in C++; adding 2 brings it to 1, so margin
            // rows get the right parity.
            if (((r % 2) + 2) % 2 != parity) continue;
            const int fieldRow = (r - parity) / 2, fieldRows = height / 2;  // r - parity is even
            // Clamping within the field keeps the parity: with height 8 and mode 2, row -3 reads
            // row 1 and row 9 reads row 7.
            const int f = fieldRow < 0 ? 0 : (fieldRow >= fieldRows ? fieldRows - 1 : fieldRow);
            src = parity + 2 * f;
        }
        for (int c = -margin; c < width + margin; ++c) {
            const int x = c < 0 ? 0 : (c >= width ? width - 1 : c);
            area[static_cast<ptrdiff_t>(areaPitch) * (r + margin) + (c + margin)] =
                frame[static_cast<ptrdiff_t>(framePitch) * src + x];
        }
    }
}

}  // namespace zvopix::test
