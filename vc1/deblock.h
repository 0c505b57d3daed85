// VC-1 in-loop deblocking of one 16-sample luma or 8-sample chroma edge of an
// 8-bit picture, in place.
//
// A line P1 .. P8 across the edge (P4 | P5 touching it) passes when, with
//   a0 = (2 (P3 - P6) - 5 (P4 - P5) + 4) >> 3, a1 and a2 the same on P1 .. P4
//   and P5 .. P8, a3 = min(|a1|, |a2|) and clip = (P4 - P5) / 2,
// |a0| < quant, a3 < |a0| and clip != 0; then d = 5 (sign(a0) a3 - a0) / 8,
// limited to the interval between 0 and clip, gives P4 - d and P5 + d. A line
// is written only when its 4-line segment is enabled, it passes, and the third
// line of its segment passes. Every decision reads the samples on entry, and
// only P4 and P5 of a written line change.
#pragma once

#include <stdint.h>

#include "core/base.h"
#include "core/simd.h"

namespace zvopix {
namespace vc1 {

// x / 2^k truncated toward zero, per 16-bit lane.
template <int K>
ZVOPIX_INLINE __m128i DivTrunc(__m128i x) {
    const __m128i bias = _mm_srli_epi16(_mm_srai_epi16(x, 15), 16 - K);  // 2^k - 1 on negative lanes
    return _mm_srai_epi16(_mm_add_epi16(x, bias), K);
}

// (2 (a - d) - 5 (b - c) + 4) >> 3 per lane.
ZVOPIX_INLINE __m128i EdgeActivity(__m128i a, __m128i b, __m128i c, __m128i d) {
    const __m128i ad = _mm_sub_epi16(a, d), bc = _mm_sub_epi16(b, c);
    const __m128i sum = _mm_sub_epi16(_mm_add_epi16(ad, ad), _mm_add_epi16(_mm_slli_epi16(bc, 2), bc));
    return _mm_srai_epi16(_mm_add_epi16(sum, _mm_set1_epi16(4)), 3);
}

// The eight lines of one group as 16-bit lanes p[0..7] = P1 .. P8; lanes masks
// the enabled segments (all ones, lanes 4-7, lanes 0-3). Returns false when no
// line is written; otherwise p[3] and p[4] hold the new P4 and P5.
ZVOPIX_INLINE bool FilterGroup(__m128i* p, __m128i quant, __m128i lanes) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i clip = DivTrunc<1>(_mm_sub_epi16(p[3], p[4]));
    __m128i pass = _mm_andnot_si128(_mm_cmpeq_epi16(clip, zero), lanes);
    if (_mm_movemask_epi8(pass) == 0) return false;
    const __m128i a0 = EdgeActivity(p[2], p[3], p[4], p[5]);
    const __m128i absA0 = _mm_abs_epi16(a0);
    pass = _mm_and_si128(pass, _mm_cmpgt_epi16(quant, absA0));
    if (_mm_movemask_epi8(pass) == 0) return false;
    const __m128i a3 = _mm_min_epi16(_mm_abs_epi16(EdgeActivity(p[0], p[1], p[2], p[3])),
                                     _mm_abs_epi16(EdgeActivity(p[4], p[5], p[6], p[7])));
    pass = _mm_and_si128(pass, _mm_cmpgt_epi16(absA0, a3));
    // The third line of each segment decides for its segment.
    pass = _mm_and_si128(pass, _mm_shufflehi_epi16(_mm_shufflelo_epi16(pass, 0xAA), 0xAA));
    if (_mm_movemask_epi8(pass) == 0) return false;
    const __m128i t = _mm_sub_epi16(_mm_sign_epi16(a3, a0), a0);
    __m128i d = DivTrunc<3>(_mm_add_epi16(_mm_slli_epi16(t, 2), t));
    d = _mm_min_epi16(_mm_max_epi16(d, _mm_min_epi16(clip, zero)), _mm_max_epi16(clip, zero));
    d = _mm_and_si128(d, pass);
    p[3] = _mm_sub_epi16(p[3], d);
    p[4] = _mm_add_epi16(p[4], d);
    return true;
}

// Lane masks of the enabled segments by the two disable bits of a group.
ZVOPIX_INLINE __m128i SegmentLanes(int32_t bits) {
    const __m128i lowOff = _mm_set_epi16(-1, -1, -1, -1, 0, 0, 0, 0);
    switch (bits & 3) {
    case 0: return _mm_set1_epi16(-1);
    case 1: return lowOff;
    case 2: return _mm_xor_si128(lowOff, _mm_set1_epi16(-1));
    default: return _mm_setzero_si128();
    }
}

// Eight columns across a horizontal edge at p (the row just below it).
ZVOPIX_INLINE void DeblockHorGroup(uint8_t* p, int32_t pitch, __m128i quant, int32_t bits) {
    if ((bits & 3) == 3) return;
    __m128i v[8];
    for (int k = 0; k < 8; ++k) v[k] = simd::WidenLo8(simd::Load8(Row(p, pitch, k - 4)));
    if (!FilterGroup(v, quant, SegmentLanes(bits))) return;
    const __m128i out = _mm_packus_epi16(v[3], v[4]);
    simd::Store8(Row(p, pitch, -1), out);
    simd::Store8(p, _mm_unpackhi_epi64(out, out));
}

// Eight rows across a vertical edge at p (the sample just right of it): the
// 8x8 neighbourhood transposed so that lane i is row i, two bytes stored back
// per row.
ZVOPIX_INLINE void DeblockVerGroup(uint8_t* p, int32_t pitch, __m128i quant, int32_t bits) {
    if ((bits & 3) == 3) return;
    __m128i r[8];
    for (int i = 0; i < 8; ++i) r[i] = simd::Load8(Row(p, pitch, i) - 4);
    // Bytes: rows interleaved pairwise, then words, then double words.
    const __m128i a0 = _mm_unpacklo_epi8(r[0], r[1]), a1 = _mm_unpacklo_epi8(r[2], r[3]);
    const __m128i a2 = _mm_unpacklo_epi8(r[4], r[5]), a3 = _mm_unpacklo_epi8(r[6], r[7]);
    const __m128i b0 = _mm_unpacklo_epi16(a0, a1), b1 = _mm_unpackhi_epi16(a0, a1);
    const __m128i b2 = _mm_unpacklo_epi16(a2, a3), b3 = _mm_unpackhi_epi16(a2, a3);
    const __m128i c0 = _mm_unpacklo_epi32(b0, b2), c1 = _mm_unpackhi_epi32(b0, b2);
    const __m128i c2 = _mm_unpacklo_epi32(b1, b3), c3 = _mm_unpackhi_epi32(b1, b3);
    __m128i v[8] = {simd::WidenLo8(c0), simd::WidenHi8(c0), simd::WidenLo8(c1), simd::WidenHi8(c1),
                    simd::WidenLo8(c2), simd::WidenHi8(c2), simd::WidenLo8(c3), simd::WidenHi8(c3)};
    if (!FilterGroup(v, quant, SegmentLanes(bits))) return;
    __m128i pairs = _mm_unpacklo_epi8(_mm_packus_epi16(v[3], v[3]), _mm_packus_epi16(v[4], v[4]));
    for (int i = 0; i < 8; ++i, pairs = _mm_srli_si128(pairs, 2)) {
        const uint16_t two = static_cast<uint16_t>(_mm_cvtsi128_si32(pairs));
        memcpy(Row(p, pitch, i) - 1, &two, 2);
    }
}

}  // namespace vc1
}  // namespace zvopix
