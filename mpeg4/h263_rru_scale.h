// H.263 reduced-resolution update scaling of 16-bit residual blocks: 8x8 to
// 16x16 with the 3/4, 1/4 weights in each direction (truncating division, the
// border one-dimensional, the corners copied) and 16x16 to 8x8 by the 2x2 mean
// of a wrapping 16-bit sum.
#pragma once

#include <stdint.h>
#include <string.h>

#include "core/base.h"
#include "core/simd.h"

namespace zvopix {

namespace rru {

// x / 2^k rounded toward zero, in 32-bit lanes.
template <int K>
ZVOPIX_INLINE __m128i DivPow2(__m128i x) {
    const __m128i bias = _mm_srli_epi32(_mm_srai_epi32(x, 31), 32 - K);
    return _mm_srai_epi32(_mm_add_epi32(x, bias), K);
}

ZVOPIX_INLINE void CopyValue(int16_t* dst, const int16_t* src) { memcpy(dst, src, 2); }

}  // namespace rru

// (src, srcPitch, dst, dstPitch), pitches in bytes. Every output row is
// (3 * near + far) of the rows H = 3 * near + far of the source, each edge
// value standing in for its missing neighbour: then (9n+3h+3v+g+8)/16 inside
// and, with the edge doubled, (4 * (3n + h) + 8) / 16 = (3n + h + 2) / 4 on the
// border. Only the corners differ (n there, not (16n + 8) / 16).
inline StatusCode UpsampleFour8x8_H263_16s(const int16_t* src, int32_t srcPitch, int16_t* dst, int32_t dstPitch) {
    const __m128i w31 = _mm_set1_epi32(0x00010003);
    __m128i h[8][4];
    const int16_t* s = src;
    for (int r = 0; r < 8; ++r, NextRow(s, srcPitch)) {
        const __m128i v = simd::Load16(s);
        // s[c-1] and s[c+1], each edge value standing in for its neighbour.
        const __m128i left = _mm_alignr_epi8(v, _mm_slli_si128(v, 14), 14);
        const __m128i right = _mm_alignr_epi8(_mm_srli_si128(v, 14), v, 2);
        const __m128i evenLo = _mm_madd_epi16(_mm_unpacklo_epi16(v, left), w31);
        const __m128i evenHi = _mm_madd_epi16(_mm_unpackhi_epi16(v, left), w31);
        const __m128i oddLo = _mm_madd_epi16(_mm_unpacklo_epi16(v, right), w31);
        const __m128i oddHi = _mm_madd_epi16(_mm_unpackhi_epi16(v, right), w31);
        h[r][0] = _mm_unpacklo_epi32(evenLo, oddLo);
        h[r][1] = _mm_unpackhi_epi32(evenLo, oddLo);
        h[r][2] = _mm_unpacklo_epi32(evenHi, oddHi);
        h[r][3] = _mm_unpackhi_epi32(evenHi, oddHi);
    }
    const __m128i eight = _mm_set1_epi32(8);
    int16_t* d = dst;
    for (int y = 0; y < 16; ++y, NextRow(d, dstPitch)) {
        const int r = y >> 1;
        const int far = (y & 1) ? (r < 7 ? r + 1 : 7) : (r > 0 ? r - 1 : 0);
        __m128i out[4];
        for (int i = 0; i < 4; ++i) {
            const __m128i near3 = _mm_add_epi32(_mm_add_epi32(h[r][i], h[r][i]), h[r][i]);
            out[i] = rru::DivPow2<4>(_mm_add_epi32(_mm_add_epi32(near3, h[far][i]), eight));
        }
        simd::Store16(d, _mm_packs_epi32(out[0], out[1]));
        simd::Store16(d + 8, _mm_packs_epi32(out[2], out[3]));
    }
    const int16_t* lastSrc = Row(src, srcPitch, 7);
    int16_t* lastDst = Row(dst, dstPitch, 15);
    rru::CopyValue(dst, src);
    rru::CopyValue(dst + 15, src + 7);
    rru::CopyValue(lastDst, lastSrc);
    rru::CopyValue(lastDst + 15, lastSrc + 7);
    return StatusOk;
}

// (src, srcPitch, dst, dstPitch), pitches in bytes: one output row from two
// source rows, the pair sums of phaddw wrapping as the 16-bit sum does.
inline StatusCode DownsampleFour16x16_H263_16s(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                               int32_t dstPitch) {
    const __m128i two = _mm_slli_epi16(simd::OnesU16(), 1);
    for (int r = 0; r < 8; ++r) {
        const int16_t* below = Row(src, srcPitch, 1);
        const __m128i lo = _mm_add_epi16(simd::Load16(src), simd::Load16(below));
        const __m128i hi = _mm_add_epi16(simd::Load16(src + 8), simd::Load16(below + 8));
        simd::Store16(dst, _mm_srai_epi16(_mm_add_epi16(_mm_hadd_epi16(lo, hi), two), 2));
        src = Row(below, srcPitch, 1);
        NextRow(dst, dstPitch);
    }
    return StatusOk;
}

}  // namespace zvopix
