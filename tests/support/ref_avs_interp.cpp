/*
 * Computes the expected AVS luma interpolation one output sample at a time. The motion vector
 * splits into a whole-sample offset and a quarter-sample phase; the phase selects a formula built
 * from clamped frame samples (R), horizontal and vertical half-sample sums (b, h) and their
 * two-axis combination (jc). These sums stay unrounded until the final shift, and the result is
 * then clipped to 8 bits.
 */
#include "tests/support/ref_avs_interp.h"

#include <stddef.h>

namespace zvopix::test {

void RefInterpolateLumaBlockAvs(const MotionBlockRecord_8u& r) {
    // The shift rounds down and the mask is never negative, so they agree for negative vectors: -3
    // gives offset -1 and phase 1, as -4 + 1 = -3.
    const int64_t ix = r.mvX >> 2, iy = r.mvY >> 2;
    const int fx = r.mvX & 3, fy = r.mvY & 3;
    auto R = [&](int i, int j, int u, int v) -> int {
        // The offsets are 64-bit, so the position is summed without int overflow before it is
        // clamped.
        int64_t col = r.blockX + ix + i + u, row = r.blockY + iy + j + v;
        col = col < 0 ? 0 : col >= r.frameWidth ? r.frameWidth - 1 : col;
        row = row < 0 ? 0 : row >= r.frameHeight ? r.frameHeight - 1 : row;
        return r.src0[static_cast<ptrdiff_t>(r.srcPitch) * row + col];
    };
    for (int j = 0; j < r.blockHeight; ++j)
        for (int i = 0; i < r.blockWidth; ++i) {
            // The taps -1, 5, 5, -1 sum to 8, so b and h carry a gain of 8 and jc, which filters h
            // again, a gain of 64.
            auto b = [&](int u, int v) { return 5 * (R(i, j, u, v) + R(i, j, u + 1, v)) - R(i, j, u - 1, v) - R(i, j, u + 2, v); };
            auto h = [&](int u, int v) { return 5 * (R(i, j, u, v) + R(i, j, u, v + 1)) - R(i, j, u, v - 1) - R(i, j, u, v + 2); };
            auto jc = [&](int u, int v) { return 5 * (h(u, v) + h(u + 1, v)) - h(u - 1, v) - h(u + 2, v); };
            const int R00 = R(i, j, 0, 0);
            int out = 0;
            // Each shift removes the total gain: case 1 has 8 + 56 + 7 * 8 + 8 = 128, hence >> 7,
            // and case 6 has 64 + 56 * 8 + 7 * 64 + 8 * 8 = 1024, hence >> 10.
            switch (fy * 4 + fx) {
                case 0: out = R00; break;
                case 1: out = (b(-1, 0) + 56 * R00 + 7 * b(0, 0) + 8 * R(i, j, 1, 0) + 64) >> 7; break;
                case 2: out = (b(0, 0) + 4) >> 3; break;
                case 3: out = (7 * b(0, 0) + 8 * R00 + 56 * R(i, j, 1, 0) + b(1, 0) + 64) >> 7; break;
                case 4: out = (h(0, -1) + 56 * R00 + 7 * h(0, 0) + 8 * R(i, j, 0, 1) + 64) >> 7; break;
                case 5: out = (64 * R00 + jc(0, 0) + 64) >> 7; break;
                case 6: out = (jc(0, -1) + 56 * b(0, 0) + 7 * jc(0, 0) + 8 * b(0, 1) + 512) >> 10; break;
                case 7: out = (64 * R(i, j, 1, 0) + jc(0, 0) + 64) >> 7; break;
                case 8: out = (h(0, 0) + 4) >> 3; break;
                case 9: out = (jc(-1, 0) + 56 * h(0, 0) + 7 * jc(0, 0) + 8 * h(1, 0) + 512) >> 10; break;
                case 10: out = (jc(0, 0) + 32) >> 6; break;
                case 11: out = (7 * jc(0, 0) + 8 * h(0, 0) + 56 * h(1, 0) + jc(1, 0) + 512) >> 10; break;
                case 12: out = (7 * h(0, 0) + 8 * R00 + 56 * R(i, j, 0, 1) + h(0, 1) + 64) >> 7; break;
                case 13: out = (64 * R(i, j, 0, 1) + jc(0, 0) + 64) >> 7; break;
                case 14: out = (7 * jc(0, 0) + 8 * b(0, 0) + 56 * b(0, 1) + jc(0, 1) + 512) >> 10; break;
                default: out = (64 * R(i, j, 1, 1) + jc(0, 0) + 64) >> 7; break;
            }
            r.dst0[static_cast<ptrdiff_t>(r.dstPitch) * j + i] = static_cast<uint8_t>(out < 0 ? 0 : out > 255 ? 255 : out);
        }
}

}  // namespace zvopix::test
