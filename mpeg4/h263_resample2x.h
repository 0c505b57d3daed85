// H.263 two-times interpolation and decimation of 8-bit regions: the doubling
// in both directions with the 3/4, 1/4 weights in fill or edge mode, the
// doublings along one axis, and the rounded 2x2 halving.
//
// The doublings are separable. A doubled row holds H = 3n + h at every output
// column (n the near, h the far source sample); two such rows give the output
// 3 * H(near row) + H(far row) = 9n + 3h + 3v + g. A missing neighbour is the
// fill value (a missing row then has H = 4F) or, in edge mode, the nearest
// sample of the region: with that, the border formulas of edge mode and the
// copied first and last samples of the one-axis doublings come out of the one
// formula, since 7 + R < 16 and 2 < 4.
#pragma once

#include <stdint.h>
#include <string.h>

#include "core/base.h"
#include "core/simd.h"

namespace zvopix {

namespace resample2x {

// Source columns per tile: the doubled rows of a tile live on the stack.
inline constexpr int32_t kTile = 256;

// One doubled row of a tile of source columns: H[X] for X in 0..2 * tileWidth-1.
struct DoubledRow {
    // The tile's samples with one neighbour on each side (index 0 is column
    // c0 - 1), and slack so that eight-column steps read defined bytes.
    uint8_t pad[kTile + 2 + 16];
    int16_t h[2 * kTile + 16];
};

// Builds H of source row `row` for columns c0 .. c0 + tileWidth - 1; `fill` is
// the neighbour outside the region, or negative for its nearest sample.
ZVOPIX_INLINE void Double(DoubledRow& d, const uint8_t* row, int32_t c0, int32_t tileWidth, int32_t width,
                          int32_t fill) {
    memcpy(d.pad + 1, row + c0, static_cast<size_t>(tileWidth));
    d.pad[0] = c0 > 0 ? row[c0 - 1] : static_cast<uint8_t>(fill < 0 ? row[0] : fill);
    const int32_t end = c0 + tileWidth;
    d.pad[tileWidth + 1] = end < width ? row[end] : static_cast<uint8_t>(fill < 0 ? row[width - 1] : fill);
    const __m128i w31 = _mm_set1_epi16(0x0103);  // bytes 3, 1: 3 * near + far
    for (int32_t c = 0; c < tileWidth; c += 8) {
        const __m128i left = simd::Load8(d.pad + c), n = simd::Load8(d.pad + c + 1),
                      right = simd::Load8(d.pad + c + 2);
        const __m128i even = _mm_maddubs_epi16(_mm_unpacklo_epi8(n, left), w31);
        const __m128i odd = _mm_maddubs_epi16(_mm_unpacklo_epi8(n, right), w31);
        simd::Store16(d.h + 2 * c, _mm_unpacklo_epi16(even, odd));
        simd::Store16(d.h + 2 * c + 8, _mm_unpackhi_epi16(even, odd));
    }
}

// The row H = 4F of a missing row in fill mode.
ZVOPIX_INLINE void FillRow(DoubledRow& d, int32_t tileWidth, int32_t fill) {
    for (int32_t x = 0; x < 2 * tileWidth; ++x) d.h[x] = static_cast<int16_t>(4 * fill);
}

// out[x] = (3 * near[x] + far[x] + bias) >> 4 for x < count, sixteen at a time.
ZVOPIX_INLINE void Combine(const int16_t* near, const int16_t* far, uint8_t* out, int32_t count, int32_t bias) {
    const __m128i b = _mm_set1_epi16(static_cast<int16_t>(bias));
    auto one = [&](int32_t x) {
        const __m128i nv = simd::Load16(near + x);
        return _mm_srai_epi16(_mm_add_epi16(_mm_add_epi16(_mm_add_epi16(nv, nv), nv), _mm_add_epi16(simd::Load16(far + x), b)), 4);
    };
    int32_t x = 0;
    for (; x + 16 <= count; x += 16) simd::Store16(out + x, _mm_packus_epi16(one(x), one(x + 8)));
    for (; x < count; ++x) out[x] = static_cast<uint8_t>((3 * near[x] + far[x] + bias) >> 4);
}

}  // namespace resample2x

// (src, srcPitch, width, height, dst, dstPitch, rounding 0..1, fill -1 or
// 0..255): the region doubled in both directions.
inline StatusCode UpsampleFour_H263_8u(const uint8_t* src, int32_t srcPitch, int32_t width, int32_t height,
                                       uint8_t* dst, int32_t dstPitch, int32_t rounding, int32_t fill) {
    using namespace resample2x;
    DoubledRow rows[3];
    memset(rows, 0, sizeof rows);
    const int32_t bias = 7 + rounding;
    for (int32_t c0 = 0; c0 < width; c0 += kTile) {
        const int32_t tileWidth = width - c0 < kTile ? width - c0 : kTile;
        // rows[k] holds source row r - 1 + k (a missing row: fill or nearest).
        auto build = [&](DoubledRow& d, int32_t r) {
            if (r < 0 || r >= height) {
                if (fill >= 0) return FillRow(d, tileWidth, fill);
                r = r < 0 ? 0 : height - 1;
            }
            Double(d, Row(src, srcPitch, r), c0, tileWidth, width, fill);
        };
        DoubledRow* above = &rows[0];
        DoubledRow* cur = &rows[1];
        DoubledRow* below = &rows[2];
        build(*above, -1);
        build(*cur, 0);
        uint8_t* out = dst + 2 * c0;
        for (int32_t r = 0; r < height; ++r) {
            build(*below, r + 1);
            Combine(cur->h, above->h, out, 2 * tileWidth, bias);
            Combine(cur->h, below->h, Row(out, dstPitch, 1), 2 * tileWidth, bias);
            out = Row(out, dstPitch, 2);
            DoubledRow* t = above;
            above = cur;
            cur = below;
            below = t;
        }
    }
    return StatusOk;
}

// (src, srcPitch, width, height, dst, dstPitch): each row doubled, the first
// and last output samples the edge samples.
inline StatusCode DoubleRows_H263_8u(const uint8_t* src, int32_t srcPitch, int32_t width, int32_t height,
                                     uint8_t* dst, int32_t dstPitch) {
    using namespace resample2x;
    DoubledRow d;
    memset(&d, 0, sizeof d);
    const __m128i two = _mm_slli_epi16(simd::OnesU16(), 1);
    for (int32_t r = 0; r < height; ++r, NextRow(src, srcPitch), NextRow(dst, dstPitch))
        for (int32_t c0 = 0; c0 < width; c0 += kTile) {
            const int32_t tileWidth = width - c0 < kTile ? width - c0 : kTile;
            Double(d, src, c0, tileWidth, width, -1);
            uint8_t* out = dst + 2 * c0;
            const int32_t count = 2 * tileWidth;
            int32_t x = 0;
            for (; x + 16 <= count; x += 16) {
                const __m128i a = _mm_srai_epi16(_mm_add_epi16(simd::Load16(d.h + x), two), 2);
                const __m128i b = _mm_srai_epi16(_mm_add_epi16(simd::Load16(d.h + x + 8), two), 2);
                simd::Store16(out + x, _mm_packus_epi16(a, b));
            }
            for (; x < count; ++x) out[x] = static_cast<uint8_t>((d.h[x] + 2) >> 2);
        }
    return StatusOk;
}

// (src, srcPitch, width, height, dst, dstPitch): each column doubled, the first
// and last output rows the edge rows.
inline StatusCode DoubleColumns_H263_8u(const uint8_t* src, int32_t srcPitch, int32_t width, int32_t height,
                                        uint8_t* dst, int32_t dstPitch) {
    const __m128i w31 = _mm_set1_epi16(0x0103);
    const __m128i two = _mm_slli_epi16(simd::OnesU16(), 1);
    for (int32_t y = 0; y < 2 * height; ++y, NextRow(dst, dstPitch)) {
        const int32_t r = y >> 1;
        int32_t fr = (y & 1) ? r + 1 : r - 1;
        fr = fr < 0 ? 0 : (fr >= height ? height - 1 : fr);
        const uint8_t* n = Row(src, srcPitch, r);
        const uint8_t* v = Row(src, srcPitch, fr);
        int32_t x = 0;
        for (; x + 16 <= width; x += 16) {
            const __m128i a = simd::Load16(n + x), b = simd::Load16(v + x);
            const __m128i lo = _mm_srai_epi16(_mm_add_epi16(_mm_maddubs_epi16(_mm_unpacklo_epi8(a, b), w31), two), 2);
            const __m128i hi = _mm_srai_epi16(_mm_add_epi16(_mm_maddubs_epi16(_mm_unpackhi_epi8(a, b), w31), two), 2);
            simd::Store16(dst + x, _mm_packus_epi16(lo, hi));
        }
        for (; x < width; ++x) dst[x] = static_cast<uint8_t>((3 * n[x] + v[x] + 2) >> 2);
    }
    return StatusOk;
}

// (src, srcPitch, width, height, dst, dstPitch, rounding 0..1): the 2x2 means
// of width / 2 x height / 2 output samples; an unpaired last column or row
// gives none.
inline StatusCode DownsampleFour_H263_8u(const uint8_t* src, int32_t srcPitch, int32_t width, int32_t height,
                                         uint8_t* dst, int32_t dstPitch, int32_t rounding) {
    const __m128i ones = simd::OnesU8();
    const __m128i bias = _mm_set1_epi16(static_cast<int16_t>(1 + rounding));
    const int32_t outWidth = width / 2;
    for (int32_t r = 0; r < height / 2; ++r, src = Row(src, srcPitch, 2), NextRow(dst, dstPitch)) {
        const uint8_t* below = Row(src, srcPitch, 1);
        int32_t c = 0;
        for (; c + 8 <= outWidth; c += 8) {
            const __m128i sum = _mm_add_epi16(_mm_maddubs_epi16(simd::Load16(src + 2 * c), ones),
                                              _mm_maddubs_epi16(simd::Load16(below + 2 * c), ones));
            const __m128i o = _mm_srai_epi16(_mm_add_epi16(sum, bias), 2);
            simd::Store8(dst + c, _mm_packus_epi16(o, o));
        }
        for (; c < outWidth; ++c)
            dst[c] = static_cast<uint8_t>(
                (src[2 * c] + src[2 * c + 1] + below[2 * c] + below[2 * c + 1] + 1 + rounding) >> 2);
    }
    return StatusOk;
}

}  // namespace zvopix
