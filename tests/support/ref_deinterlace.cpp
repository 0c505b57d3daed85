/*
 * Rebuilds picture rows by three methods: averaging along the direction of least difference,
 * weighting a row with its neighbours, or taking a vertical median. Each reads src and writes dst
 * through At, one row at a time with no state carried over. Neighbour rows come from src, so dst
 * must not overlap it.
 */
#include "tests/support/ref_deinterlace.h"

#include <stddef.h>

namespace zvopix::test {
namespace {

template <class T>
T* At(T* base, int32_t pitch, int row) {
    return base + static_cast<ptrdiff_t>(pitch) * row;
}

int Abs(int v) { return v < 0 ? -v : v; }

}  // namespace

void RefDeinterlaceEdgeDetect(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch, int w, int h,
                              int field, int copyBorder) {
    for (int r = 0; r < h; ++r) {
        uint8_t* d = At(dst, dstPitch, r);
        if (copyBorder && r == (field == 0 ? 0 : h - 1)) {
            const uint8_t* s = At(src, srcPitch, r);
            for (int x = 0; x < w; ++x) d[x] = s[x];
            continue;
        }
        // field 0 pairs rows r - 1 and r, field 1 rows r and r + 1. This reaches row -1 or row h
        // unless copyBorder turns that row into a plain copy.
        const uint8_t* a = At(src, srcPitch, r - 1 + field);
        const uint8_t* b = At(src, srcPitch, r + field);
        const uint8_t* same = At(src, srcPitch, r);
        for (int x = 0; x < w; ++x) {
            if (x == 0 || x == w - 1) {
                d[x] = same[x];
                continue;
            }
            const int d1 = Abs(a[x - 1] - b[x + 1]), d2 = Abs(a[x + 1] - b[x - 1]), dv = Abs(a[x] - b[x]);
            int p = a[x], q = b[x];
            // A diagonal wins only when strictly below the vertical difference; equal diagonals
            // choose a[x + 1] and b[x - 1].
            if (d1 < d2) {
                if (d1 < dv) p = a[x - 1], q = b[x + 1];
            } else if (d2 < dv) {
                p = a[x + 1], q = b[x - 1];
            }
            d[x] = static_cast<uint8_t>((p + q + 1) >> 1);
        }
    }
}

void RefDeinterlaceTriangle(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch, int w, int h,
                            uint32_t centreWeight, int32_t layout) {
    const uint32_t c = centreWeight > 256 ? 256 : centreWeight;
    // c = 128 gives s = 64, and the weights add up to 256. An odd c loses one: 255 leaves s = 0.
    const uint32_t s = (256 - c) >> 1;
    const bool top = layout == 1, middle = layout == 4, bottom = layout == 16;
    const bool whole = !top && !middle && !bottom;
    auto copy = [&](int r) {
        for (int x = 0; x < w; ++x) At(dst, dstPitch, r)[x] = At(src, srcPitch, r)[x];
    };
    if (top || whole) copy(0);
    // Middle and bottom strips start at row -1, reading row -2 and writing above dst. That is the
    // row h - 1 which a top or middle strip leaves out.
    for (int r = (top || whole) ? 1 : -1; r <= h - 2; ++r)
        for (int x = 0; x < w; ++x)
            At(dst, dstPitch, r)[x] = static_cast<uint8_t>(
                ((At(src, srcPitch, r - 1)[x] + At(src, srcPitch, r + 1)[x]) * s + At(src, srcPitch, r)[x] * c) >> 8);
    if (bottom || whole) copy(h - 1);
}

void RefDeinterlaceMedian(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch, int w, int h,
                          int32_t threshold, int field, int copyBorder) {
    for (int r = 0; r < h; ++r) {
        const uint8_t* s = At(src, srcPitch, r);
        uint8_t* d = At(dst, dstPitch, r);
        const bool kept = (r & 1) != field;
        const bool border = copyBorder && (r == 0 || r == h - 1);
        if (kept || border) {
            for (int x = 0; x < w; ++x) d[x] = s[x];
            continue;
        }
        const uint8_t* above = At(src, srcPitch, r - 1);
        const uint8_t* below = At(src, srcPitch, r + 1);
        for (int x = 0; x < w; ++x) {
            const int a = above[x], c = s[x], e = below[x];
            // The middle value of the three.
            int m = a;
            if ((a <= c && c <= e) || (e <= c && c <= a)) m = c;
            else if ((a <= e && e <= c) || (c <= e && e <= a)) m = e;
            // With 10, 50, 20 the median is 20, and the current 50 stays only if threshold is
            // above 30. At 0 or below, the median is always taken.
            d[x] = static_cast<uint8_t>(Abs(c - m) < threshold ? c : m);
        }
    }
}

}  // namespace zvopix::test
