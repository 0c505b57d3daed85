// The 2-4-8 inverse DCT of a DV block to a reduced 4x4 block in place: the
// four sum rows of the field DCT, transformed horizontally (8 points, pairs of
// outputs added) and vertically (4 points), in 16-bit lanes whose products
// keep their upper halves. Values 0..31 are read and values 0..15 written.
#pragma once

#include <stdint.h>

#include "core/base.h"
#include "core/simd.h"
#include "mpeg2dv/dv_quant_inv.h"

namespace zvopix {

// trunc(32767 c(k) cos((2m + 1) k pi / 16)), row k (coefficient) and column m (sample); c(0) = cos(pi/4).
alignas(16) inline constexpr int16_t RowBasis8[8][8] = {
    {23169, 23169, 23169, 23169, 23169, 23169, 23169, 23169},
    {32137, 27244, 18204, 6392, -6392, -18204, -27244, -32137},
    {30272, 12539, -12539, -30272, -30272, -12539, 12539, 30272},
    {27244, -6392, -32137, -18204, 18204, 32137, 6392, -27244},
    {23169, -23169, -23169, 23169, 23169, -23169, -23169, 23169},
    {18204, -32137, 6392, 27244, -27244, -6392, 32137, -18204},
    {12539, -30272, 30272, -12539, -12539, 30272, -30272, 12539},
    {6392, -18204, 27244, -32137, 32137, -27244, 18204, -6392},
};

// trunc(32767 c(r) cos((2n + 1) r pi / 8)), row r (coefficient row) and column n (output row).
alignas(16) inline constexpr int16_t ColumnBasis4[4][4] = {
    {23169, 23169, 23169, 23169},
    {30272, 12539, -12539, -30272},
    {23169, -23169, -23169, 23169},
    {12539, -30272, 30272, -12539},
};

namespace detail {

// Lane k of v in every lane.
template <int K>
ZVOPIX_INLINE __m128i BroadcastLane(__m128i v) {
    if constexpr (K < 4) {
        const __m128i t = _mm_shufflelo_epi16(v, K * 0x55);
        return _mm_unpacklo_epi64(t, t);
    } else {
        const __m128i t = _mm_shufflehi_epi16(v, (K - 4) * 0x55);
        return _mm_unpackhi_epi64(t, t);
    }
}

template <int K>
ZVOPIX_INLINE __m128i RowTerm(__m128i x) {
    return _mm_mulhi_epi16(BroadcastLane<K>(x), simd::Load16Aligned(RowBasis8[K]));
}

// The eight s(m) of one coefficient row, the sums saturating in pairs, then pairs of pairs.
ZVOPIX_INLINE __m128i RowSums(__m128i row) {
    const __m128i x = _mm_slli_epi16(row, 4);
    const __m128i a = _mm_adds_epi16(RowTerm<0>(x), RowTerm<1>(x));
    const __m128i b = _mm_adds_epi16(RowTerm<2>(x), RowTerm<3>(x));
    const __m128i c = _mm_adds_epi16(RowTerm<4>(x), RowTerm<5>(x));
    const __m128i d = _mm_adds_epi16(RowTerm<6>(x), RowTerm<7>(x));
    return _mm_adds_epi16(_mm_adds_epi16(a, b), _mm_adds_epi16(c, d));
}

// ColumnBasis4[r][n] for the two output rows n and n + 1, four lanes each.
ZVOPIX_INLINE __m128i ColumnPair(int r, int n) {
    return _mm_unpacklo_epi64(_mm_set1_epi16(ColumnBasis4[r][n]), _mm_set1_epi16(ColumnBasis4[r][n + 1]));
}

}  // namespace detail

template <bool Aligned>
ZVOPIX_INLINE StatusCode DCT8x4x2To4x4Inv_DV(int16_t* block) {
    using namespace detail;
    // Stage 1: Y rows 0 and 1 in one vector, rows 2 and 3 in another, >> 5.
    const __m128i y01 = _mm_srai_epi16(
        _mm_hadds_epi16(RowSums(LoadBlock16<Aligned>(block)), RowSums(LoadBlock16<Aligned>(block + 8))), 5);
    const __m128i y23 = _mm_srai_epi16(
        _mm_hadds_epi16(RowSums(LoadBlock16<Aligned>(block + 16)), RowSums(LoadBlock16<Aligned>(block + 24))), 5);
    // Stage 2: z(r) = 8 Y[r][j] in both halves of a vector, for output rows n and n + 1.
    const __m128i z0 = _mm_slli_epi16(_mm_unpacklo_epi64(y01, y01), 3);
    const __m128i z1 = _mm_slli_epi16(_mm_unpackhi_epi64(y01, y01), 3);
    const __m128i z2 = _mm_slli_epi16(_mm_unpacklo_epi64(y23, y23), 3);
    const __m128i z3 = _mm_slli_epi16(_mm_unpackhi_epi64(y23, y23), 3);
    for (int n = 0; n < 4; n += 2) {
        const __m128i q01 = _mm_adds_epi16(_mm_mulhi_epi16(z0, ColumnPair(0, n)), _mm_mulhi_epi16(z1, ColumnPair(1, n)));
        const __m128i q23 = _mm_adds_epi16(_mm_mulhi_epi16(z2, ColumnPair(2, n)), _mm_mulhi_epi16(z3, ColumnPair(3, n)));
        StoreBlock16<Aligned>(block + 4 * n, _mm_srai_epi16(_mm_adds_epi16(q01, q23), 3));
    }
    return StatusOk;
}

}  // namespace zvopix
