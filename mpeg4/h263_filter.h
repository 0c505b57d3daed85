// H.263 edge filters: the block-boundary blend of the two samples B | C next to
// an edge, and the Annex J deblocking filter of A B | C D with and without the
// strength ramp. Lines run across the edge; every line is filtered from its own
// unfiltered samples, eight lines side by side in 16-bit lanes.
#pragma once

#include <stdint.h>

#include "core/base.h"
#include "core/simd.h"

namespace zvopix {

// STRENGTH by QUANT (H.263 Annex J, Table J.2); entry 0 is never used.
inline constexpr int32_t H263StrengthTable[32] = {0, 1,  1,  2,  2,  3,  3,  4,  4,  4,  5,
                                                  5, 6,  6,  7,  7,  7,  8,  8,  8,  9,  9,
                                                  9, 10, 10, 10, 11, 11, 11, 12, 12, 12};

namespace h263 {

// x / 2^k rounded toward zero, in 16-bit lanes: negative lanes add 2^k - 1,
// formed by shifts so that no constant is loaded.
template <int K>
ZVOPIX_INLINE __m128i DivPow2(__m128i x) {
    const __m128i bias = _mm_srli_epi16(_mm_srai_epi16(x, 15), 16 - K);
    return _mm_srai_epi16(_mm_add_epi16(x, bias), K);
}

// The corrections of eight lines from their four samples in 16-bit lanes:
// B and C move by d1 (towards each other), A and D by d2. kRamp applies the
// UpDownRamp of strength s (in every lane of `strength`).
template <bool kRamp>
ZVOPIX_INLINE void DeblockDeltas(__m128i a, __m128i b, __m128i c, __m128i d, __m128i strength, __m128i& d1,
                                 __m128i& d2) {
    const __m128i outer = _mm_sub_epi16(a, d);
    const __m128i delta = DivPow2<3>(_mm_add_epi16(outer, _mm_slli_epi16(_mm_sub_epi16(c, b), 2)));
    __m128i mag = _mm_abs_epi16(delta);
    if constexpr (kRamp) {
        const __m128i over = _mm_max_epi16(_mm_slli_epi16(_mm_sub_epi16(mag, strength), 1), _mm_setzero_si128());
        mag = _mm_max_epi16(_mm_sub_epi16(mag, over), _mm_setzero_si128());
    }
    d1 = _mm_sign_epi16(mag, delta);
    const __m128i lim = _mm_srli_epi16(mag, 1);
    d2 = _mm_min_epi16(_mm_max_epi16(DivPow2<2>(outer), _mm_sub_epi16(_mm_setzero_si128(), lim)), lim);
}

template <bool kRamp>
ZVOPIX_INLINE void DeblockLines(__m128i& a, __m128i& b, __m128i& c, __m128i& d, __m128i strength) {
    __m128i d1, d2;
    DeblockDeltas<kRamp>(a, b, c, d, strength, d1, d2);
    b = _mm_add_epi16(b, d1);
    c = _mm_sub_epi16(c, d1);
    a = _mm_sub_epi16(a, d2);
    d = _mm_add_epi16(d, d2);
}

// Horizontal edge, columns [0, N): rows -2..1 about the edge.
template <int N, bool kRamp>
ZVOPIX_INLINE void DeblockHorEdge(uint8_t* p, int32_t pitch, __m128i strength) {
    uint8_t* rows[4] = {Row(p, pitch, -2), Row(p, pitch, -1), p, Row(p, pitch, 1)};
#pragma GCC unroll 2
    for (int x = 0; x < N; x += 8) {
        const auto load = [&](int k) { return simd::WidenLo8(simd::Load8(rows[k] + x)); };
        __m128i d1, d2;
        DeblockDeltas<kRamp>(load(0), load(1), load(2), load(3), strength, d1, d2);
        const __m128i ab = _mm_packus_epi16(_mm_sub_epi16(load(0), d2), _mm_add_epi16(load(1), d1));
        const __m128i cd = _mm_packus_epi16(_mm_sub_epi16(load(2), d1), _mm_add_epi16(load(3), d2));
        simd::Store8(rows[0] + x, ab);
        simd::Store8(rows[1] + x, _mm_srli_si128(ab, 8));
        simd::Store8(rows[2] + x, cd);
        simd::Store8(rows[3] + x, _mm_srli_si128(cd, 8));
    }
}

// Vertical edge, rows [0, N): columns -2..1 of each row, gathered as one
// 32-bit word per row and transposed into four vectors of eight lanes.
template <int N, bool kRamp>
ZVOPIX_INLINE void DeblockVerEdge(uint8_t* p, int32_t pitch, __m128i strength) {
    const __m128i group = _mm_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
#pragma GCC unroll 2
    for (int y = 0; y < N; y += 8) {
        uint8_t* q = Row(p, pitch, y) - 2;
        __m128i lo = _mm_unpacklo_epi64(
            _mm_unpacklo_epi32(simd::Load4(q), simd::Load4(Row(q, pitch, 1))),
            _mm_unpacklo_epi32(simd::Load4(Row(q, pitch, 2)), simd::Load4(Row(q, pitch, 3))));
        __m128i hi = _mm_unpacklo_epi64(
            _mm_unpacklo_epi32(simd::Load4(Row(q, pitch, 4)), simd::Load4(Row(q, pitch, 5))),
            _mm_unpacklo_epi32(simd::Load4(Row(q, pitch, 6)), simd::Load4(Row(q, pitch, 7))));
        lo = _mm_shuffle_epi8(lo, group);  // A0..3 B0..3 C0..3 D0..3
        hi = _mm_shuffle_epi8(hi, group);  // A4..7 B4..7 C4..7 D4..7
        const __m128i ab = _mm_unpacklo_epi32(lo, hi), cd = _mm_unpackhi_epi32(lo, hi);
        __m128i a = simd::WidenLo8(ab), b = simd::WidenHi8(ab), c = simd::WidenLo8(cd), d = simd::WidenHi8(cd);
        DeblockLines<kRamp>(a, b, c, d, strength);
        const __m128i ab2 = _mm_packus_epi16(a, b), cd2 = _mm_packus_epi16(c, d);
        const __m128i abRows = _mm_unpacklo_epi8(ab2, _mm_srli_si128(ab2, 8));  // A0 B0 A1 B1 ...
        const __m128i cdRows = _mm_unpacklo_epi8(cd2, _mm_srli_si128(cd2, 8));  // C0 D0 C1 D1 ...
        __m128i r03 = _mm_unpacklo_epi16(abRows, cdRows), r47 = _mm_unpackhi_epi16(abRows, cdRows);
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) {
            simd::Store4(Row(q, pitch, k), r03);
            simd::Store4(Row(q, pitch, k + 4), r47);
            r03 = _mm_srli_si128(r03, 4);
            r47 = _mm_srli_si128(r47, 4);
        }
    }
}

// B' = (3B + C + 2) >> 2 and C' = (B + 3C + 2) >> 2 in 16-bit lanes.
ZVOPIX_INLINE void BlendBoundary(__m128i& b, __m128i& c) {
    const __m128i sum = _mm_add_epi16(_mm_add_epi16(b, c), _mm_set1_epi16(2));
    const __m128i nb = _mm_srli_epi16(_mm_add_epi16(sum, _mm_add_epi16(b, b)), 2);
    c = _mm_srli_epi16(_mm_add_epi16(sum, _mm_add_epi16(c, c)), 2);
    b = nb;
}

}  // namespace h263

// (srcDst, srcDstPitch): the block-boundary filter of 16 columns across the
// horizontal edge above srcDst.
inline StatusCode FilterBlockBoundaryHorEdge_H263_8u(uint8_t* srcDst, int32_t srcDstPitch) {
    uint8_t* above = Row(srcDst, srcDstPitch, -1);
    const __m128i b16 = simd::Load16(above), c16 = simd::Load16(srcDst);
    __m128i bl = simd::WidenLo8(b16), cl = simd::WidenLo8(c16), bh = simd::WidenHi8(b16), ch = simd::WidenHi8(c16);
    h263::BlendBoundary(bl, cl);
    h263::BlendBoundary(bh, ch);
    simd::Store16(above, _mm_packus_epi16(bl, bh));
    simd::Store16(srcDst, _mm_packus_epi16(cl, ch));
    return StatusOk;
}

// (srcDst, srcDstPitch): the block-boundary filter of 16 rows across the
// vertical edge left of srcDst; each row's pair B C is one 16-bit word.
inline StatusCode FilterBlockBoundaryVerEdge_H263_8u(uint8_t* srcDst, int32_t srcDstPitch) {
    uint8_t* p = srcDst - 1;
#pragma GCC unroll 2
    for (int y = 0; y < 16; y += 8) {
        __m128i w = _mm_setzero_si128();
        w = _mm_insert_epi16(w, LoadUnaligned<uint16_t>(Row(p, srcDstPitch, y + 0)), 0);
        w = _mm_insert_epi16(w, LoadUnaligned<uint16_t>(Row(p, srcDstPitch, y + 1)), 1);
        w = _mm_insert_epi16(w, LoadUnaligned<uint16_t>(Row(p, srcDstPitch, y + 2)), 2);
        w = _mm_insert_epi16(w, LoadUnaligned<uint16_t>(Row(p, srcDstPitch, y + 3)), 3);
        w = _mm_insert_epi16(w, LoadUnaligned<uint16_t>(Row(p, srcDstPitch, y + 4)), 4);
        w = _mm_insert_epi16(w, LoadUnaligned<uint16_t>(Row(p, srcDstPitch, y + 5)), 5);
        w = _mm_insert_epi16(w, LoadUnaligned<uint16_t>(Row(p, srcDstPitch, y + 6)), 6);
        w = _mm_insert_epi16(w, LoadUnaligned<uint16_t>(Row(p, srcDstPitch, y + 7)), 7);
        __m128i b = _mm_and_si128(w, _mm_set1_epi16(0xFF)), c = _mm_srli_epi16(w, 8);
        h263::BlendBoundary(b, c);
        w = _mm_or_si128(b, _mm_slli_epi16(c, 8));
        StoreUnaligned<uint16_t>(Row(p, srcDstPitch, y + 0), static_cast<uint16_t>(_mm_extract_epi16(w, 0)));
        StoreUnaligned<uint16_t>(Row(p, srcDstPitch, y + 1), static_cast<uint16_t>(_mm_extract_epi16(w, 1)));
        StoreUnaligned<uint16_t>(Row(p, srcDstPitch, y + 2), static_cast<uint16_t>(_mm_extract_epi16(w, 2)));
        StoreUnaligned<uint16_t>(Row(p, srcDstPitch, y + 3), static_cast<uint16_t>(_mm_extract_epi16(w, 3)));
        StoreUnaligned<uint16_t>(Row(p, srcDstPitch, y + 4), static_cast<uint16_t>(_mm_extract_epi16(w, 4)));
        StoreUnaligned<uint16_t>(Row(p, srcDstPitch, y + 5), static_cast<uint16_t>(_mm_extract_epi16(w, 5)));
        StoreUnaligned<uint16_t>(Row(p, srcDstPitch, y + 6), static_cast<uint16_t>(_mm_extract_epi16(w, 6)));
        StoreUnaligned<uint16_t>(Row(p, srcDstPitch, y + 7), static_cast<uint16_t>(_mm_extract_epi16(w, 7)));
    }
    return StatusOk;
}

// (srcDst, srcDstPitch, strength): the deblocking filter of N lines, with the
// strength ramp for the 8x8 forms (kRamp) and without it for the 16x16 forms.
template <int N, bool kVertical, bool kRamp>
StatusCode FilterDeblockingEdge_H263(uint8_t* srcDst, int32_t srcDstPitch, int32_t strength) {
    const __m128i s = _mm_shuffle_epi32(_mm_shufflelo_epi16(_mm_cvtsi32_si128(strength), 0), 0);
    if constexpr (kVertical) h263::DeblockVerEdge<N, kRamp>(srcDst, srcDstPitch, s);
    else h263::DeblockHorEdge<N, kRamp>(srcDst, srcDstPitch, s);
    return StatusOk;
}

inline constexpr auto FilterDeblocking8x8HorEdge_H263_8u = &FilterDeblockingEdge_H263<8, false, true>;
inline constexpr auto FilterDeblocking8x8VerEdge_H263_8u = &FilterDeblockingEdge_H263<8, true, true>;
inline constexpr auto FilterDeblocking16x16HorEdge_H263_8u = &FilterDeblockingEdge_H263<16, false, false>;
inline constexpr auto FilterDeblocking16x16VerEdge_H263_8u = &FilterDeblockingEdge_H263<16, true, false>;

}  // namespace zvopix
