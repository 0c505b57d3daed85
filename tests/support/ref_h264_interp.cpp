/*
 * Computes H.264 inter prediction one sample at a time, evaluating the filters afresh for every
 * output sample. The public overloads forward to one template per task, so the 8-bit and 16-bit
 * forms share their arithmetic. Luma wraps the source in a small model and asks it for the value
 * at each position, while chroma is a direct four-point blend. Luma fractions reach up to two
 * samples before and three after the block, so src needs that margin around it; RefFetchArea can
 * build such an area by repeating the frame's edge samples.
 */
#include "tests/support/ref_h264_interp.h"

#include <stddef.h>

namespace zvopix::test {
namespace {

template <class T>
struct LumaModel {
    const T* src;
    int32_t step;
    int64_t maxValue;

    // The row offset is widened before the multiplication, so negative rows and large steps do not
    // overflow 32 bits.
    int64_t P(int x, int y) const { return src[static_cast<ptrdiff_t>(y) * step + x]; }
    int64_t Clip(int64_t v) const { return v < 0 ? 0 : (v > maxValue ? maxValue : v); }
    // The weights add up to 32, which is why one pass is undone by >> 5 and two passes by >> 10.
    static int64_t Tap(int64_t e, int64_t f, int64_t g, int64_t h, int64_t i, int64_t j) {
        return e - 5 * f + 20 * g + 20 * h - 5 * i + j;
    }
    int64_t B1(int x, int y) const {
        return Tap(P(x - 2, y), P(x - 1, y), P(x, y), P(x + 1, y), P(x + 2, y), P(x + 3, y));
    }
    int64_t H1(int x, int y) const {
        return Tap(P(x, y - 2), P(x, y - 1), P(x, y), P(x, y + 1), P(x, y + 2), P(x, y + 3));
    }
    // Filters the unrounded row sums vertically; rounding or clipping them first would change the
    // result. In a flat area of 100, B1 gives 3200, J1 gives 102400, and (102400 + 512) >> 10 is
    // 100 again.
    int64_t J1(int x, int y) const {
        return Tap(B1(x, y - 2), B1(x, y - 1), B1(x, y), B1(x, y + 1), B1(x, y + 2), B1(x, y + 3));
    }
    int64_t b(int x, int y) const { return Clip((B1(x, y) + 16) >> 5); }
    int64_t h(int x, int y) const { return Clip((H1(x, y) + 16) >> 5); }
    int64_t j(int x, int y) const { return Clip((J1(x, y) + 512) >> 10); }
    static int64_t Avg(int64_t u, int64_t v) { return (u + v + 1) >> 1; }

    int64_t Sample(int x, int y, int dx, int dy) const {
        // The index is the row fraction times four plus the column fraction: dx 3, dy 1 gives 7,
        // the mean of b in this row and h one column to the right.
        switch (dy * 4 + dx) {
            case 0: return P(x, y);
            case 1: return Avg(P(x, y), b(x, y));          // a
            case 2: return b(x, y);                        // b
            case 3: return Avg(P(x + 1, y), b(x, y));      // c
            case 4: return Avg(P(x, y), h(x, y));          // d
            case 5: return Avg(b(x, y), h(x, y));          // e
            case 6: return Avg(b(x, y), j(x, y));          // f
            case 7: return Avg(b(x, y), h(x + 1, y));      // g
            case 8: return h(x, y);                        // h
            case 9: return Avg(h(x, y), j(x, y));          // i
            case 10: return j(x, y);                       // j
            case 11: return Avg(j(x, y), h(x + 1, y));     // k
            case 12: return Avg(P(x, y + 1), h(x, y));     // n
            case 13: return Avg(h(x, y), b(x, y + 1));     // p
            case 14: return Avg(j(x, y), b(x, y + 1));     // q
            default: return Avg(h(x + 1, y), b(x, y + 1)); // r
        }
    }
};

template <class T>
void Luma(const T* src, int32_t srcStep, T* dst, int32_t dstStep, int dx, int dy, int w, int h, int bitDepth) {
    const LumaModel<T> m{src, srcStep, (int64_t{1} << bitDepth) - 1};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            dst[static_cast<ptrdiff_t>(y) * dstStep + x] = static_cast<T>(m.Sample(x, y, dx, dy));
}

template <class T>
void Chroma(const T* src, int32_t srcStep, T* dst, int32_t dstStep, int dx, int dy, int w, int h) {
    auto at = [&](int x, int y) -> int64_t { return src[static_cast<ptrdiff_t>(y) * srcStep + x]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The weights are non-negative and sum to 64, so the result stays within the sample
            // range without a clip.
            int64_t v = (8 - dx) * (8 - dy) * at(x, y) + 32;
            // A zero weight would add nothing, but the guard also keeps the sample from being
            // read, as it may lie outside the source buffer.
            if (dx) v += dx * (8 - dy) * at(x + 1, y);
            if (dy) v += (8 - dx) * dy * at(x, y + 1);
            if (dx && dy) v += dx * dy * at(x + 1, y + 1);
            dst[static_cast<ptrdiff_t>(y) * dstStep + x] = static_cast<T>(v >> 6);
        }
}

template <class T>
void Fetch(const T* frame, int32_t frameStep, int frameW, int frameH, int startX, int startY, int needW, int needH,
           T* dst, int32_t dstStep) {
    for (int j = 0; j < needH; ++j)
        for (int i = 0; i < needW; ++i) {
            // Positions are formed in 64 bits so that a far-off start cannot overflow. With startX
            // -3, columns 0 to 3 of the output repeat frame column 0. The frame must be at least
            // one sample wide and high.
            int64_t x = int64_t{startX} + i, y = int64_t{startY} + j;
            x = x < 0 ? 0 : (x > frameW - 1 ? frameW - 1 : x);
            y = y < 0 ? 0 : (y > frameH - 1 ? frameH - 1 : y);
            dst[static_cast<ptrdiff_t>(j) * dstStep + i] = frame[static_cast<ptrdiff_t>(y) * frameStep + x];
        }
}

}  // namespace

void RefFetchArea(const uint8_t* frame, int32_t frameStep, int frameW, int frameH, int startX, int startY,
                  int needW, int needH, uint8_t* dst, int32_t dstStep) {
    Fetch(frame, frameStep, frameW, frameH, startX, startY, needW, needH, dst, dstStep);
}
void RefFetchArea(const uint16_t* frame, int32_t frameStep, int frameW, int frameH, int startX, int startY,
                  int needW, int needH, uint16_t* dst, int32_t dstStep) {
    Fetch(frame, frameStep, frameW, frameH, startX, startY, needW, needH, dst, dstStep);
}
void RefAverageBlocks(uint16_t* d, int32_t dStep, const uint16_t* s, int32_t sStep, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint16_t& v = d[static_cast<ptrdiff_t>(y) * dStep + x];
            // The sum is formed in int, so two samples of 65535 do not wrap; halves round up, 3
            // and 4 giving 4.
            v = static_cast<uint16_t>((v + s[static_cast<ptrdiff_t>(y) * sStep + x] + 1) >> 1);
        }
}

void RefInterpolateLuma(const uint8_t* src, int32_t srcStep, uint8_t* dst, int32_t dstStep, int dx, int dy,
                        int w, int h) {
    Luma(src, srcStep, dst, dstStep, dx, dy, w, h, 8);
}
void RefInterpolateLuma(const uint16_t* src, int32_t srcStep, uint16_t* dst, int32_t dstStep, int dx, int dy,
                        int w, int h, int bitDepth) {
    Luma(src, srcStep, dst, dstStep, dx, dy, w, h, bitDepth);
}
void RefInterpolateChroma(const uint8_t* src, int32_t srcStep, uint8_t* dst, int32_t dstStep, int dx, int dy,
                          int w, int h) {
    Chroma(src, srcStep, dst, dstStep, dx, dy, w, h);
}
void RefInterpolateChroma(const uint16_t* src, int32_t srcStep, uint16_t* dst, int32_t dstStep, int dx, int dy,
                          int w, int h) {
    Chroma(src, srcStep, dst, dstStep, dx, dy, w, h);
}

}  // namespace zvopix::test
