// VC-1 overlap smoothing across one block edge of 16-bit samples, written
// clipped into the 8-bit picture.
//
// One line x0, x1 | x2, x3 across the edge becomes, in 16-bit arithmetic that
// saturates every sum and difference in the order given,
//   e = x3 - x0, s = (x2 + e) - x1 (horizontal edge) or (x2 - x1) + e (vertical),
//   y0 = x0 + ((e + r0) >> 3), y1 = x1 + ((s + r1) >> 3),
//   y2 = x2 + ((r0 - s) >> 3), y3 = x3 + ((r1 - e) >> 3),
// with r0 = 4 on even lines and 3 on odd ones (columns relative to dst on a
// horizontal edge, picture rows on a vertical one) and r1 = 7 - r0. Vertical
// passes store y0, y1 and y2, y3 back into the sources unclipped.
#pragma once

#include <stdint.h>

#include "core/base.h"
#include "core/simd.h"

namespace zvopix {
namespace vc1 {

// r0 per lane: 4, 3, 4, 3, ... (lines alternating from an even one) and the
// flat 4 and 3 of the first and second field.
ZVOPIX_INLINE __m128i AlternatingR0() { return _mm_set_epi16(3, 4, 3, 4, 3, 4, 3, 4); }

template <bool kVertical>
ZVOPIX_INLINE void SmoothLines(__m128i& x0, __m128i& x1, __m128i& x2, __m128i& x3, __m128i r0) {
    const __m128i r1 = _mm_sub_epi16(_mm_set1_epi16(7), r0);
    const __m128i e = _mm_subs_epi16(x3, x0);
    const __m128i s = kVertical ? _mm_adds_epi16(_mm_subs_epi16(x2, x1), e) : _mm_subs_epi16(_mm_adds_epi16(x2, e), x1);
    x0 = _mm_adds_epi16(x0, _mm_srai_epi16(_mm_adds_epi16(e, r0), 3));
    x1 = _mm_adds_epi16(x1, _mm_srai_epi16(_mm_adds_epi16(s, r1), 3));
    x2 = _mm_adds_epi16(x2, _mm_srai_epi16(_mm_subs_epi16(r0, s), 3));
    x3 = _mm_adds_epi16(x3, _mm_srai_epi16(_mm_subs_epi16(r1, e), 3));
}

// Eight columns across a horizontal edge: src1 rows 0-1 above, src2 rows 0-1
// below, written to dst rows -2 .. 1.
ZVOPIX_INLINE void SmoothHorEdge8(const int16_t* src1, int32_t src1Pitch, const int16_t* src2, int32_t src2Pitch,
                                  uint8_t* dst, int32_t dstPitch) {
    __m128i x0 = simd::Load16(src1), x1 = simd::Load16(Row(src1, src1Pitch, 1));
    __m128i x2 = simd::Load16(src2), x3 = simd::Load16(Row(src2, src2Pitch, 1));
    SmoothLines<false>(x0, x1, x2, x3, AlternatingR0());
    const __m128i above = _mm_packus_epi16(x0, x1), below = _mm_packus_epi16(x2, x3);
    simd::Store8(Row(dst, dstPitch, -2), above);
    simd::Store8(Row(dst, dstPitch, -1), _mm_unpackhi_epi64(above, above));
    simd::Store8(dst, below);
    simd::Store8(Row(dst, dstPitch, 1), _mm_unpackhi_epi64(below, below));
}

// Columns 0 and 1 of eight rows (row i at Row(src, pitch, S * i)) as two
// vectors, lane i from row i.
template <int S>
ZVOPIX_INLINE void GatherColumns(const int16_t* src, int32_t pitch, __m128i& c0, __m128i& c1) {
    __m128i q[4];
    for (int i = 0; i < 4; ++i)
        q[i] = _mm_unpacklo_epi32(simd::Load4(Row(src, pitch, S * 2 * i)), simd::Load4(Row(src, pitch, S * (2 * i + 1))));
    // Lanes (row, column): (0,0) (0,1) (1,0) (1,1) | (2,0) ... then even lanes first.
    const __m128i evenFirst = _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15);
    const __m128i lo = _mm_shuffle_epi8(_mm_unpacklo_epi64(q[0], q[1]), evenFirst);
    const __m128i hi = _mm_shuffle_epi8(_mm_unpacklo_epi64(q[2], q[3]), evenFirst);
    c0 = _mm_unpacklo_epi64(lo, hi);
    c1 = _mm_unpackhi_epi64(lo, hi);
}

template <int S>
ZVOPIX_INLINE void ScatterColumns(int16_t* src, int32_t pitch, __m128i c0, __m128i c1) {
    __m128i lo = _mm_unpacklo_epi16(c0, c1), hi = _mm_unpackhi_epi16(c0, c1);
    for (int i = 0; i < 4; ++i, lo = _mm_srli_si128(lo, 4), hi = _mm_srli_si128(hi, 4)) {
        simd::Store4(Row(src, pitch, S * i), lo);
        simd::Store4(Row(src, pitch, S * (i + 4)), hi);
    }
}

// One pass of eight rows across a vertical edge: src1 columns 0-1 left of it,
// src2 columns 0-1 right of it, the picture's columns -2 .. 1 at dst. Row i of
// each operand is at Row(p, pitch, S * i): S 2 reads one field of an
// interleaved block or writes one field of the picture.
template <int S1, int S2, int SD>
ZVOPIX_INLINE void SmoothVerPass8(int16_t* src1, int32_t src1Pitch, int16_t* src2, int32_t src2Pitch, uint8_t* dst,
                                  int32_t dstPitch, __m128i r0) {
    __m128i x0, x1, x2, x3;
    GatherColumns<S1>(src1, src1Pitch, x0, x1);
    GatherColumns<S2>(src2, src2Pitch, x2, x3);
    SmoothLines<true>(x0, x1, x2, x3, r0);
    ScatterColumns<S1>(src1, src1Pitch, x0, x1);
    ScatterColumns<S2>(src2, src2Pitch, x2, x3);
    const __m128i a = _mm_packus_epi16(x0, x2), b = _mm_packus_epi16(x1, x3);
    const __m128i c = _mm_unpacklo_epi8(a, b), d = _mm_unpackhi_epi8(a, b);
    __m128i rows03 = _mm_unpacklo_epi16(c, d), rows47 = _mm_unpackhi_epi16(c, d);
    for (int i = 0; i < 4; ++i, rows03 = _mm_srli_si128(rows03, 4), rows47 = _mm_srli_si128(rows47, 4)) {
        simd::Store4(Row(dst, dstPitch, SD * i) - 2, rows03);
        simd::Store4(Row(dst, dstPitch, SD * (i + 4)) - 2, rows47);
    }
}

// The pitch of an interleaved block rounded toward zero to an even number of
// bytes: its fields start that many bytes apart and step twice as far.
ZVOPIX_INLINE int32_t FieldPitch(int32_t pitch) { return pitch - pitch % 2; }

}  // namespace vc1
}  // namespace zvopix
