// DV output conversion to packed 4:2:2 reduced by 2, 4 or 8: each group of
// samples replaced by its mean (factors 2 and 4) or each block by its first
// value (factor 8). The 4:1:1 and 4:2:0 means are signed 16-bit column sums
// saturating at every addition in a fixed grouping, then an arithmetic shift;
// the 4:2:2 means are exact 32-bit sums truncated toward zero.
#pragma once

#include <stdint.h>

#include "mpeg2dv/dv_output.h"

namespace zvopix {

// ---- saturating means ----

template <bool Aligned>
ZVOPIX_INLINE __m128i ColumnSum2(const int16_t* mb, int b, int r) {
    return _mm_adds_epi16(LoadBlock16<Aligned>(BlockRow(mb, b, r)), LoadBlock16<Aligned>(BlockRow(mb, b, r + 1)));
}
template <bool Aligned>
ZVOPIX_INLINE __m128i ColumnSum4(const int16_t* mb, int b, int r) {
    __m128i s = _mm_adds_epi16(LoadBlock16<Aligned>(BlockRow(mb, b, r)), LoadBlock16<Aligned>(BlockRow(mb, b, r + 1)));
    s = _mm_adds_epi16(s, LoadBlock16<Aligned>(BlockRow(mb, b, r + 2)));
    return _mm_adds_epi16(s, LoadBlock16<Aligned>(BlockRow(mb, b, r + 3)));
}
// Groups of four columns of column sums: sat(sat(S0 + S2) + sat(S1 + S3)) in lane 0, the same from column 4 in lane 4.
ZVOPIX_INLINE __m128i Quads(__m128i s) {
    const __m128i t = _mm_adds_epi16(s, _mm_srli_si128(s, 4));
    return _mm_adds_epi16(t, _mm_srli_si128(t, 2));
}
// Lanes 0 and 4 moved to lanes 0 and 1.
ZVOPIX_INLINE __m128i Lanes04(__m128i v) {
    return _mm_shufflelo_epi16(_mm_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 2, 0)), _MM_SHUFFLE(3, 1, 2, 0));
}
// The 4x4 means of two blocks side by side (block a's two, then block b's) in lanes 0..3.
template <bool Aligned>
ZVOPIX_INLINE __m128i Means4x4Pair(const int16_t* mb, int a, int b, int r) {
    return _mm_srai_epi16(_mm_unpacklo_epi32(Lanes04(Quads(ColumnSum4<Aligned>(mb, a, r))),
                                             Lanes04(Quads(ColumnSum4<Aligned>(mb, b, r)))), 4);
}
// The 2x2 means of two blocks side by side, four each.
template <bool Aligned>
ZVOPIX_INLINE __m128i Means2x2Pair(const int16_t* mb, int a, int b, int r) {
    return _mm_srai_epi16(_mm_hadds_epi16(ColumnSum2<Aligned>(mb, a, r), ColumnSum2<Aligned>(mb, b, r)), 2);
}

// One output row of 4 luma samples and 2 chroma pairs (low lanes): 8 bytes.
ZVOPIX_INLINE void PackRow8(uint8_t* d, __m128i y, __m128i cb, __m128i cr) {
    const __m128i chroma = _mm_packs_epi16(_mm_unpacklo_epi16(cb, cr), _mm_setzero_si128());
    simd::Store8(d, _mm_xor_si128(_mm_unpacklo_epi8(_mm_packs_epi16(y, y), chroma), SignBits8()));
}

// 4:1:1 factor 2, 16x4.
template <bool Aligned>
ZVOPIX_INLINE void Zoom2Convert411Mb(const int16_t* s, uint8_t* d, int32_t pitch) {
    for (int y = 0; y < 4; ++y)
        PackRow32<Aligned>(Row(d, pitch, y), Means2x2Pair<Aligned>(s, 0, 1, 2 * y), Means2x2Pair<Aligned>(s, 2, 3, 2 * y),
                           _mm_srai_epi16(ColumnSum2<Aligned>(s, 5, 2 * y), 1),
                           _mm_srai_epi16(ColumnSum2<Aligned>(s, 4, 2 * y), 1));
}

// 4:1:1 edge macroblock factor 2, 8x8: rows 4..7 take chroma columns 4..7.
ZVOPIX_INLINE StatusCode Zoom2ConvertEdge411Mb(const int16_t* s, uint8_t* d, int32_t pitch) {
    for (int y = 0; y < 8; ++y) {
        const int h = y >> 2, r = 2 * (y & 3);
        __m128i cb = _mm_srai_epi16(ColumnSum2<false>(s, 5, r), 1), cr = _mm_srai_epi16(ColumnSum2<false>(s, 4, r), 1);
        if (h) {
            cb = _mm_srli_si128(cb, 8);
            cr = _mm_srli_si128(cr, 8);
        }
        PackRow16<false>(Row(d, pitch, y), Means2x2Pair<false>(s, 2 * h, 2 * h + 1, r), cb, cr);
    }
    return StatusOk;
}

// 4:1:1 factor 4, 8x2.
template <bool Aligned>
ZVOPIX_INLINE void Zoom4Convert411Mb(const int16_t* s, uint8_t* d, int32_t pitch) {
    for (int y = 0; y < 2; ++y) {
        const int r = 4 * y;
        const __m128i luma = _mm_unpacklo_epi64(Means4x4Pair<Aligned>(s, 0, 1, r), Means4x4Pair<Aligned>(s, 2, 3, r));
        const __m128i cb = ColumnSum4<Aligned>(s, 5, r), cr = ColumnSum4<Aligned>(s, 4, r);
        PackRow16<Aligned>(Row(d, pitch, y), luma, _mm_srai_epi16(_mm_hadds_epi16(cb, cb), 3),
                           _mm_srai_epi16(_mm_hadds_epi16(cr, cr), 3));
    }
}

// 4:1:1 edge macroblock factor 4, 4x4: rows 2 and 3 take chroma columns 4..7.
ZVOPIX_INLINE StatusCode Zoom4ConvertEdge411Mb(const int16_t* s, uint8_t* d, int32_t pitch) {
    for (int y = 0; y < 4; ++y) {
        const int h = y >> 1, r = 4 * (y & 1);
        const __m128i cb = ColumnSum4<false>(s, 5, r), cr = ColumnSum4<false>(s, 4, r);
        __m128i cbm = _mm_srai_epi16(_mm_hadds_epi16(cb, cb), 3), crm = _mm_srai_epi16(_mm_hadds_epi16(cr, cr), 3);
        if (h) {
            cbm = _mm_srli_si128(cbm, 4);
            crm = _mm_srli_si128(crm, 4);
        }
        PackRow8(Row(d, pitch, y), Means4x4Pair<false>(s, 2 * h, 2 * h + 1, r), cbm, crm);
    }
    return StatusOk;
}

// 4:2:0 factor 2, 8x8: output rows 2t and 2t + 1 share their chroma.
template <bool Aligned>
ZVOPIX_INLINE void Zoom2Convert420Mb(const int16_t* s, uint8_t* d, int32_t pitch) {
    for (int t = 0; t < 4; ++t) {
        const __m128i cb = ColumnSum2<Aligned>(s, 5, 2 * t), cr = ColumnSum2<Aligned>(s, 4, 2 * t);
        const __m128i cbm = _mm_srai_epi16(_mm_hadds_epi16(cb, cb), 2), crm = _mm_srai_epi16(_mm_hadds_epi16(cr, cr), 2);
        for (int y = 2 * t; y < 2 * t + 2; ++y) {
            const int h = y >> 2;
            PackRow16<Aligned>(Row(d, pitch, y), Means2x2Pair<Aligned>(s, 2 * h, 2 * h + 1, 2 * (y & 3)), cbm, crm);
        }
    }
}

// 4:2:0 factor 4, 4x4: chroma in 2x4 groups.
template <bool Aligned>
ZVOPIX_INLINE void Zoom4Convert420Mb(const int16_t* s, uint8_t* d, int32_t pitch) {
    for (int y = 0; y < 4; ++y) {
        const int h = y >> 1;
        const __m128i cb = _mm_srai_epi16(Lanes04(Quads(ColumnSum2<Aligned>(s, 5, 2 * y))), 3);
        const __m128i cr = _mm_srai_epi16(Lanes04(Quads(ColumnSum2<Aligned>(s, 4, 2 * y))), 3);
        PackRow8(Row(d, pitch, y), Means4x4Pair<Aligned>(s, 2 * h, 2 * h + 1, 4 * (y & 1)), cb, cr);
    }
}

// ---- exact means (4:2:2) ----

// Per pair of columns, the exact sum of n rows from row r, as 32-bit lanes (4 lanes).
ZVOPIX_INLINE __m128i PairSums(const int16_t* mb, int b, int r, int n) {
    const __m128i ones = _mm_set1_epi16(1);
    __m128i s = _mm_madd_epi16(simd::Load16(BlockRow(mb, b, r)), ones);
    for (int i = 1; i < n; ++i) s = _mm_add_epi32(s, _mm_madd_epi16(simd::Load16(BlockRow(mb, b, r + i)), ones));
    return s;
}
// Sum / 2^shift truncated toward zero.
template <int Shift>
ZVOPIX_INLINE __m128i DivideTruncated(__m128i s) {
    return _mm_srai_epi32(_mm_add_epi32(s, _mm_srli_epi32(_mm_srai_epi32(s, 31), 32 - Shift)), Shift);
}
// 2x2 means of a block row pair (4 lanes, 32-bit), and 4x4 means (lanes 0 and 1).
ZVOPIX_INLINE __m128i Exact2x2(const int16_t* mb, int b, int r) { return DivideTruncated<2>(PairSums(mb, b, r, 2)); }
ZVOPIX_INLINE __m128i Exact4x4(const int16_t* mb, int b, int r) {
    const __m128i s = PairSums(mb, b, r, 4);
    return DivideTruncated<4>(_mm_hadd_epi32(s, s));
}

// 4:2:2 factor 2, 8x4.
ZVOPIX_INLINE void Zoom2Convert422Mb(const int16_t* s, uint8_t* d, int32_t pitch) {
    for (int y = 0; y < 4; ++y) {
        const int r = 2 * y;
        const __m128i cb = Exact2x2(s, 5, r), cr = Exact2x2(s, 4, r);
        PackRow16<false>(Row(d, pitch, y), _mm_packs_epi32(Exact2x2(s, 0, r), Exact2x2(s, 2, r)),
                         _mm_packs_epi32(cb, cb), _mm_packs_epi32(cr, cr));
    }
}

// 4:2:2 factor 4, 4x2.
ZVOPIX_INLINE void Zoom4Convert422Mb(const int16_t* s, uint8_t* d, int32_t pitch) {
    for (int y = 0; y < 2; ++y) {
        const int r = 4 * y;
        const __m128i luma = _mm_packs_epi32(_mm_unpacklo_epi64(Exact4x4(s, 0, r), Exact4x4(s, 2, r)), _mm_setzero_si128());
        const __m128i cb = _mm_packs_epi32(Exact4x4(s, 5, r), _mm_setzero_si128());
        const __m128i cr = _mm_packs_epi32(Exact4x4(s, 4, r), _mm_setzero_si128());
        PackRow8(Row(d, pitch, y), luma, cb, cr);
    }
}

// ---- factor 8: first values ----

ZVOPIX_INLINE uint8_t FirstValueByte(const int16_t* mb, int b) {
    const int32_t v = mb[64 * b] + 128;
    return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}
// Four bytes: luma blocks a and b around chroma 5 and 4.
ZVOPIX_INLINE void FirstValues4(const int16_t* mb, int a, int b, uint8_t* d) {
    const uint8_t bytes[4] = {FirstValueByte(mb, a), FirstValueByte(mb, 5), FirstValueByte(mb, b), FirstValueByte(mb, 4)};
    memcpy(d, bytes, 4);
}

}  // namespace zvopix
