// H.263 quantisation and inverse quantisation, and the reciprocal table that
// the H.263 and MPEG-4 forward quantisers divide by.
#pragma once

#include <stdint.h>
#include <tmmintrin.h>

#include "core/base.h"
#include "core/simd.h"

namespace zvopix {

// floor(32768 / qp) + 1 for qp 1..31 (entry 0 unused): (a * R) >> 16 stands
// for a / (2 qp).
inline constexpr uint16_t QpReciprocal16[32] = {
    0,    32769, 16385, 10923, 8193, 6554, 5462, 4682, 4097, 3641, 3277, 2979, 2731, 2521, 2341, 2185,
    2049, 1928,  1821,  1725,  1639, 1561, 1490, 1425, 1366, 1311, 1261, 1214, 1171, 1130, 1093, 1058,
};

static_assert(QpReciprocal16[2] == 16385 && QpReciprocal16[5] == 6554 && QpReciprocal16[31] == 1058);

enum class ForwardRule { DeadZone, Plain, Rounding };

// Quantises all 64 positions by the rule; returns the number of non-zero
// levels of positions 1..63 plus, when `countDc`, position 0.
template <ForwardRule kRule>
ZVOPIX_INLINE int32_t QuantizeBlock_H263(int16_t* block, int32_t qp, bool clamp127, bool countDc) {
    // qp 1 divides by 2 exactly: a multiplier of 32768 is a shift by one.
    const __m128i r = _mm_set1_epi16(static_cast<int16_t>(qp == 1 ? 32768 : QpReciprocal16[qp]));
    const int32_t addend = kRule == ForwardRule::DeadZone ? qp >> 1 : kRule == ForwardRule::Rounding && qp > 1 ? (3 * qp) >> 2 : 0;
    const __m128i a = _mm_set1_epi16(static_cast<int16_t>(addend));
    // Rounding: min(|c| + offset, 32767), kept at qp 1 where |c| >> 1 is taken.
    const __m128i cap = _mm_set1_epi16(static_cast<int16_t>(qp > 1 ? 32767 : 65535));
    const __m128i limit = _mm_set1_epi16(clamp127 ? 127 : 32767);
    __m128i zeros = _mm_setzero_si128();
    for (int i = 0; i < 64; i += 8) {
        const __m128i c = simd::Load16(block + i);
        __m128i m = _mm_abs_epi16(c);  // unsigned: -32768 gives 32768
        if constexpr (kRule == ForwardRule::DeadZone) m = _mm_subs_epu16(m, a);
        if constexpr (kRule == ForwardRule::Rounding) {
            m = _mm_adds_epu16(m, a);
            m = _mm_sub_epi16(m, _mm_subs_epu16(m, cap));
        }
        m = _mm_mulhi_epu16(m, r);
        m = _mm_min_epi16(m, limit);
        const __m128i level = _mm_sign_epi16(m, c);
        simd::Store16(block + i, level);
        zeros = _mm_sub_epi16(zeros, _mm_cmpeq_epi16(level, _mm_setzero_si128()));
    }
    // zeros holds per lane the number of zero levels among its eight rows.
    int32_t zeroCount = simd::HorizontalSum32(_mm_madd_epi16(zeros, _mm_set1_epi16(1)));
    if (!countDc) zeroCount -= block[0] == 0 ? 1 : 0;
    return (countDc ? 64 : 63) - zeroCount;
}

// Reconstructs the rows up to the one holding lastIndex: the odd rule
// sat(2 qp c) + sign(c) q', or the even rule sat(2 qp c), then the clamp to
// lo16..hi16. lastIndex above 63 stands for 63, below 0 for no row.
template <bool kOdd>
ZVOPIX_INLINE void InverseRows_H263(int16_t* block, int32_t lastIndex, int32_t qp, int16_t lo16, int16_t hi16) {
    const int32_t rows = lastIndex < 0 ? 0 : (lastIndex > 63 ? 63 : lastIndex) / 8 + 1;
    const __m128i k = _mm_set1_epi16(static_cast<int16_t>(2 * qp));
    const __m128i q1 = _mm_set1_epi16(static_cast<int16_t>(kOdd ? ((qp & 1) ? qp : qp - 1) : 0));
    const __m128i lo = _mm_set1_epi16(lo16);
    const __m128i hi = _mm_set1_epi16(hi16);
    for (int32_t y = 0; y < rows; ++y) {
        int16_t* row = block + 8 * y;
        const __m128i c = simd::Load16(row);
        const __m128i pl = _mm_mullo_epi16(c, k);
        const __m128i ph = _mm_mulhi_epi16(c, k);
        __m128i rec = _mm_packs_epi32(_mm_unpacklo_epi16(pl, ph), _mm_unpackhi_epi16(pl, ph));
        if constexpr (kOdd) rec = _mm_adds_epi16(rec, _mm_sign_epi16(q1, c));
        rec = _mm_min_epi16(_mm_max_epi16(rec, lo), hi);
        simd::Store16(row, rec);
    }
}

}  // namespace zvopix
