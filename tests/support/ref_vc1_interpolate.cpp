/*
 * Predicts blocks at quarter-sample offsets with four-tap bicubic or two-tap bilinear weights. The
 * bicubic model picks one of four paths by which offsets are zero, so that it reads neighbours
 * only in the directions it filters, and clips once at the end. Both models bias their rounding by
 * rc.
 */
#include "tests/support/ref_vc1_interpolate.h"

#include <stddef.h>

namespace zvopix::test {
namespace {

// Rows 1 to 3 sum to 64, 16 and 64, matching the shifts below. Row 0 is not used, since a zero
// offset skips its filter.
const int kTaps[4][4] = {{0, 0, 0, 0}, {-4, 53, 18, -3}, {-1, 9, 9, -1}, {-3, 18, 53, -4}};
const int kShift[4] = {0, 6, 4, 6};

int S(const uint8_t* src, int32_t pitch, int r, int c) { return src[static_cast<ptrdiff_t>(pitch) * r + c]; }

uint8_t Clip(int v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

}  // namespace

void RefBicubic_VC1(int w, int h, int dx, int dy, int rc, const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                    int32_t dstPitch) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int v;
            if (dx == 0 && dy == 0) {
                v = S(src, srcPitch, y, x);
            } else if (dx == 0) {
                const int* t = kTaps[dy];
                const int s = kShift[dy];
                int sum = 0;
                for (int k = 0; k < 4; ++k) sum += t[k] * S(src, srcPitch, y - 1 + k, x);
                // Vertical and horizontal rounding react oppositely to rc: with s = 4, this pass
                // adds 7 + rc and the horizontal one 8 - rc.
                v = (sum + (1 << (s - 1)) - 1 + rc) >> s;
            } else if (dy == 0) {
                const int* t = kTaps[dx];
                const int s = kShift[dx];
                int sum = 0;
                for (int k = 0; k < 4; ++k) sum += t[k] * S(src, srcPitch, y, x - 1 + k);
                v = (sum + (1 << (s - 1)) - rc) >> s;
            } else {
                // The first shift leaves exactly 7 bits for the second: two 6-bit filters give 5,
                // a mixed pair 3, two 4-bit filters 1.
                const int s = kShift[dx] + kShift[dy] - 7;
                int m[4];
                for (int c = 0; c < 4; ++c) {
                    int sum = 0;
                    for (int k = 0; k < 4; ++k) sum += kTaps[dy][k] * S(src, srcPitch, y - 1 + k, x - 1 + c);
                    // The intermediates may be negative or exceed 255; clipping them here would
                    // change the result.
                    m[c] = (sum + (1 << (s - 1)) - 1 + rc) >> s;
                }
                int sum = 0;
                for (int c = 0; c < 4; ++c) sum += kTaps[dx][c] * m[c];
                v = (sum + 64 - rc) >> 7;
            }
            dst[static_cast<ptrdiff_t>(dstPitch) * y + x] = Clip(v);
        }
}

void RefBilinear_VC1(int w, int h, int dx, int dy, int rc, const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                     int32_t dstPitch) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Samples with a zero weight are not read, as the footprint excludes them.
            int sum = (4 - dx) * (4 - dy) * S(src, srcPitch, y, x);
            if (dx) sum += dx * (4 - dy) * S(src, srcPitch, y, x + 1);
            if (dy) sum += (4 - dx) * dy * S(src, srcPitch, y + 1, x);
            if (dx && dy) sum += dx * dy * S(src, srcPitch, y + 1, x + 1);
            // The weights sum to 16, so the result cannot exceed (16 * 255 + 8) >> 4 = 255 and
            // needs no clip. Samples 10 and 11 at dx = 2, dy = 0 give 11 with rc = 0 and 10 with
            // rc = 1.
            dst[static_cast<ptrdiff_t>(dstPitch) * y + x] = static_cast<uint8_t>((sum + 8 - rc) >> 4);
        }
}

}  // namespace zvopix::test
