// MPEG-4 deblocking post-filter of one 8-sample edge: per line of ten samples
// s0..s9 across the edge (s4 | s5 next to it), the flatness count picks the DC
// offset mode (s1..s8 smoothed over a padded line) or the default mode (s4 and
// s5 moved towards each other). The eight lines are decided and filtered side
// by side in 16-bit lanes, all from their unfiltered samples.
#pragma once

#include <stdint.h>

#include "core/base.h"
#include "core/simd.h"

namespace zvopix {

namespace deblock4 {

// R(x): x / 8 rounded to nearest, halves away from zero.
ZVOPIX_INLINE __m128i RoundEighth(__m128i x) {
    return _mm_sign_epi16(_mm_srli_epi16(_mm_add_epi16(_mm_abs_epi16(x), _mm_set1_epi16(4)), 3), x);
}

// R(2 p - 5 q + 5 r - 2 t).
ZVOPIX_INLINE __m128i Activity(__m128i p, __m128i q, __m128i r, __m128i t) {
    const __m128i two = _mm_slli_epi16(_mm_sub_epi16(p, t), 1);
    const __m128i qr = _mm_sub_epi16(r, q);
    return RoundEighth(_mm_add_epi16(two, _mm_add_epi16(_mm_slli_epi16(qr, 2), qr)));
}

ZVOPIX_INLINE __m128i AbsDiff16(__m128i a, __m128i b) { return _mm_abs_epi16(_mm_sub_epi16(a, b)); }

// The ten lines s0..s9 as 8-byte rows `pitch` apart, filtered; the new s1..s8
// go to out[0..7] as bytes in the low halves. thr1 is clamped to -1..255 and
// thr2 to 0..10 beforehand, which keeps the meaning of every value.
ZVOPIX_INLINE void FilterLines(const uint8_t* s0, int32_t pitch, int32_t qp, int32_t thr1, int32_t thr2,
                               __m128i out[8]) {
    __m128i s[10];
#pragma GCC unroll 10
    for (int k = 0; k < 10; ++k) s[k] = simd::WidenLo8(simd::Load8(Row(s0, pitch, k)));
    const __m128i qpv = _mm_set1_epi16(static_cast<int16_t>(qp));

    // Flatness count minus 9: each pair that is not flat adds -1.
    const __m128i t1 = _mm_set1_epi16(static_cast<int16_t>(thr1));
    __m128i notFlat = _mm_setzero_si128();
#pragma GCC unroll 9
    for (int k = 0; k < 9; ++k) notFlat = _mm_add_epi16(notFlat, _mm_cmpgt_epi16(AbsDiff16(s[k], s[k + 1]), t1));
    // eq_cnt >= thr2  <=>  notFlat > thr2 - 10.
    const __m128i dcMode = _mm_cmpgt_epi16(notFlat, _mm_set1_epi16(static_cast<int16_t>(thr2 - 10)));

    __m128i hi = s[1], lo = s[1];
#pragma GCC unroll 7
    for (int k = 2; k <= 8; ++k) {
        hi = _mm_max_epi16(hi, s[k]);
        lo = _mm_min_epi16(lo, s[k]);
    }
    const __m128i dcApply =
        _mm_and_si128(dcMode, _mm_cmpgt_epi16(_mm_add_epi16(qpv, qpv), _mm_sub_epi16(hi, lo)));

    __m128i result[8];
#pragma GCC unroll 8
    for (int n = 1; n <= 8; ++n) result[n - 1] = s[n];

    if (_mm_movemask_epi8(dcApply) != 0) {
        const __m128i p0 = simd::Select(_mm_cmpgt_epi16(qpv, AbsDiff16(s[0], s[1])), s[0], s[1]);
        const __m128i p9 = simd::Select(_mm_cmpgt_epi16(qpv, AbsDiff16(s[8], s[9])), s[9], s[8]);
        __m128i p[17];  // p[m + 4] for m = -4..12
#pragma GCC unroll 17
        for (int m = -4; m <= 12; ++m) p[m + 4] = m <= 0 ? p0 : (m >= 9 ? p9 : s[m]);
#pragma GCC unroll 8
        for (int n = 1; n <= 8; ++n) {
            const __m128i* c = p + n + 4;
            __m128i sum = _mm_add_epi16(_mm_add_epi16(c[-4], c[-3]), _mm_add_epi16(c[3], c[4]));
            const __m128i twice = _mm_add_epi16(_mm_add_epi16(c[-2], c[-1]), _mm_add_epi16(c[1], c[2]));
            sum = _mm_add_epi16(sum, _mm_slli_epi16(_mm_add_epi16(twice, c[0]), 1));
            sum = _mm_add_epi16(sum, _mm_slli_epi16(c[0], 1));
            const __m128i v = _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(8)), 4);
            result[n - 1] = simd::Select(dcApply, v, result[n - 1]);
        }
    }

    // The default mode, for the lines not in the DC offset mode.
    if (_mm_movemask_epi8(dcMode) != 0xFFFF) {
        const __m128i a30 = Activity(s[3], s[4], s[5], s[6]);
        const __m128i a31 = Activity(s[1], s[2], s[3], s[4]);
        const __m128i a32 = Activity(s[5], s[6], s[7], s[8]);
        const __m128i mag30 = _mm_abs_epi16(a30);
        const __m128i apply = _mm_andnot_si128(dcMode, _mm_cmpgt_epi16(qpv, mag30));
        const __m128i least = _mm_min_epi16(mag30, _mm_min_epi16(_mm_abs_epi16(a31), _mm_abs_epi16(a32)));
        const __m128i diff = _mm_sub_epi16(_mm_sign_epi16(least, a30), a30);
        const __m128i d0 = RoundEighth(_mm_add_epi16(_mm_slli_epi16(diff, 2), diff));
        // h = (s4 - s5) / 2 toward zero; d = d0 limited to 0..h or h..0.
        const __m128i gap = _mm_sub_epi16(s[4], s[5]);
        const __m128i h = _mm_srai_epi16(_mm_add_epi16(gap, _mm_srli_epi16(gap, 15)), 1);
        const __m128i zero = _mm_setzero_si128();
        const __m128i up = _mm_min_epi16(_mm_max_epi16(d0, zero), h);
        const __m128i down = _mm_max_epi16(_mm_min_epi16(d0, zero), h);
        const __m128i d = _mm_and_si128(apply, simd::Select(_mm_cmpgt_epi16(zero, gap), down, up));
        result[3] = _mm_sub_epi16(result[3], d);
        result[4] = _mm_add_epi16(result[4], d);
    }
#pragma GCC unroll 8
    for (int n = 0; n < 8; ++n) out[n] = _mm_packus_epi16(result[n], result[n]);
}

// The transpose of eight rows of bytes, eight columns at a time: bytes 0..7
// of each row, or 8..15 for kHigh; cols[k] receives columns 2k and 2k + 1 of
// those, eight rows each.
template <bool kHigh>
ZVOPIX_INLINE void Transpose8Rows(const __m128i r[8], __m128i cols[4]) {
    const auto interleave = [](__m128i a, __m128i b) {
        return kHigh ? _mm_unpackhi_epi8(a, b) : _mm_unpacklo_epi8(a, b);
    };
    const __m128i a0 = interleave(r[0], r[1]), a1 = interleave(r[2], r[3]);
    const __m128i a2 = interleave(r[4], r[5]), a3 = interleave(r[6], r[7]);
    const __m128i b0 = _mm_unpacklo_epi16(a0, a1), b1 = _mm_unpackhi_epi16(a0, a1);
    const __m128i b2 = _mm_unpacklo_epi16(a2, a3), b3 = _mm_unpackhi_epi16(a2, a3);
    cols[0] = _mm_unpacklo_epi32(b0, b2);
    cols[1] = _mm_unpackhi_epi32(b0, b2);
    cols[2] = _mm_unpacklo_epi32(b1, b3);
    cols[3] = _mm_unpackhi_epi32(b1, b3);
}

ZVOPIX_INLINE void ClampThresholds(int32_t& thr1, int32_t& thr2) {
    thr1 = Clip3(-1, 255, thr1);
    thr2 = Clip3(0, 10, thr2);
}

}  // namespace deblock4

// (srcDst, srcDstPitch, qp, thr1, thr2): the horizontal edge above srcDst,
// rows -5..4 read and rows -4..3 written, columns 0..7.
inline StatusCode FilterDeblocking8x8HorEdge_MPEG4_8u(uint8_t* srcDst, int32_t srcDstPitch, int32_t qp,
                                                      int32_t thr1, int32_t thr2) {
    deblock4::ClampThresholds(thr1, thr2);
    __m128i out[8];
    deblock4::FilterLines(Row(srcDst, srcDstPitch, -5), srcDstPitch, qp, thr1, thr2, out);
#pragma GCC unroll 8
    for (int n = 0; n < 8; ++n) simd::Store8(Row(srcDst, srcDstPitch, n - 4), out[n]);
    return StatusOk;
}

// (srcDst, srcDstPitch, qp, thr1, thr2): the vertical edge left of srcDst,
// columns -5..4 of rows 0..7 read through a transposed local copy, columns
// -4..3 written.
inline StatusCode FilterDeblocking8x8VerEdge_MPEG4_8u(uint8_t* srcDst, int32_t srcDstPitch, int32_t qp,
                                                      int32_t thr1, int32_t thr2) {
    using deblock4::Transpose8Rows;
    deblock4::ClampThresholds(thr1, thr2);
    // Each row as columns -5..4 in bytes 0..9.
    __m128i r[8];
#pragma GCC unroll 8
    for (int y = 0; y < 8; ++y) {
        const uint8_t* row = Row(srcDst, srcDstPitch, y) - 5;
        const __m128i v = _mm_unpacklo_epi64(simd::Load8(row), simd::Load4(row + 6));  // -5..2, 1..4
        r[y] = _mm_shuffle_epi8(v, _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 10, 11, -1, -1, -1, -1, -1, -1));
    }
    uint8_t lines[10 * 8];
    __m128i cols[4];
    Transpose8Rows<false>(r, cols);
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) simd::Store16(lines + 16 * k, cols[k]);
    Transpose8Rows<true>(r, cols);
    simd::Store16(lines + 64, cols[0]);
    __m128i out[8];
    deblock4::FilterLines(lines, 8, qp, thr1, thr2, out);
    Transpose8Rows<false>(out, cols);
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        simd::Store8(Row(srcDst, srcDstPitch, 2 * k) - 4, cols[k]);
        simd::Store8(Row(srcDst, srcDstPitch, 2 * k + 1) - 4, _mm_srli_si128(cols[k], 8));
    }
    return StatusOk;
}

}  // namespace zvopix
