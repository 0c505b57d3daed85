/*
 * Doubles 8-bit planes in one or both directions and halves them in both. Each doubled sample
 * mixes its nearest source sample with the next one on the other side, weighted 3 to 1 per axis,
 * and the both-axes case of the spatial interpolation is handed to the four-tap upsampler in edge
 * mode.
 */
#include "tests/support/ref_h263_resample2x.h"

#include "core/base.h"

namespace zvopix::test {
namespace {

// Index of the farther source sample: output 4 has nearest 2 and far 1, output 5 has nearest 2 and
// far 3. Output 0 gives -1, so callers must handle the border.
int Far(int out) { return (out & 1) ? (out >> 1) + 1 : (out >> 1) - 1; }

}  // namespace

void RefUpsampleFour_H263(const uint8_t* src, int32_t srcPitch, int32_t width, int32_t height, uint8_t* dst,
                          int32_t dstPitch, int32_t rounding, int32_t fill) {
    for (int Y = 0; Y < 2 * height; ++Y)
        for (int X = 0; X < 2 * width; ++X) {
            const int nr = Y >> 1, nc = X >> 1, fr = Far(Y), fc = Far(X);
            const bool rowMissing = fr < 0 || fr >= height, colMissing = fc < 0 || fc >= width;
            auto s = [&](int r, int c) -> int32_t {
                if (r < 0 || r >= height || c < 0 || c >= width) return fill;
                return Row(src, srcPitch, r)[c];
            };
            const int32_t n = s(nr, nc);
            int32_t o;
            // In edge mode a missing neighbour drops out of the formula and the rest is
            // reweighted, so the negative fill never enters a sum.
            if (fill >= 0 || (!rowMissing && !colMissing))
                o = (9 * n + 3 * s(nr, fc) + 3 * s(fr, nc) + s(fr, fc) + 7 + rounding) >> 4;
            else if (rowMissing && colMissing)
                o = n;
            else if (colMissing)
                o = (3 * n + s(fr, nc) + 1 + rounding) >> 2;
            else
                o = (3 * n + s(nr, fc) + 1 + rounding) >> 2;
            Row(dst, dstPitch, Y)[X] = static_cast<uint8_t>(o);
        }
}

void RefSpatialInterpolation_H263(const uint8_t* src, int32_t srcPitch, int32_t width, int32_t height, uint8_t* dst,
                                  int32_t dstPitch, int32_t direction) {
    if (direction == 3) return RefUpsampleFour_H263(src, srcPitch, width, height, dst, dstPitch, 1, -1);
    if (direction == 2) {
        for (int Y = 0; Y < 2 * height; ++Y)
            for (int c = 0; c < width; ++c) {
                const int n = Row(src, srcPitch, Y >> 1)[c];
                // The first and last rows are copies; the conditional keeps Far(Y) from addressing
                // a row outside the source there.
                Row(dst, dstPitch, Y)[c] = static_cast<uint8_t>(
                    Y == 0 || Y == 2 * height - 1 ? n : (3 * n + Row(src, srcPitch, Far(Y))[c] + 2) >> 2);
            }
        return;
    }
    for (int r = 0; r < height; ++r)
        for (int X = 0; X < 2 * width; ++X) {
            const uint8_t* row = Row(src, srcPitch, r);
            const int n = row[X >> 1];
            Row(dst, dstPitch, r)[X] =
                static_cast<uint8_t>(X == 0 || X == 2 * width - 1 ? n : (3 * n + row[Far(X)] + 2) >> 2);
        }
}

void RefDownsampleFour_H263(const uint8_t* src, int32_t srcPitch, int32_t width, int32_t height, uint8_t* dst,
                            int32_t dstPitch, int32_t rounding) {
    // An odd last row or column is ignored by the halved loop limits.
    for (int r = 0; r < height / 2; ++r)
        for (int c = 0; c < width / 2; ++c) {
            const uint8_t* a = Row(src, srcPitch, 2 * r);
            const uint8_t* b = Row(src, srcPitch, 2 * r + 1);
            // Samples 0, 0, 1, 1 give 3 >> 2 = 0 with rounding 0 and 4 >> 2 = 1 with rounding 1.
            Row(dst, dstPitch, r)[c] =
                static_cast<uint8_t>((a[2 * c] + a[2 * c + 1] + b[2 * c] + b[2 * c + 1] + 1 + rounding) >> 2);
        }
}

}  // namespace zvopix::test
