// H.263 quantisation and inverse quantisation of one 8x8 block in place, in
// 16-bit lanes: magnitudes by pabsw, the dead zone by a saturating subtract,
// the division by 2 qp as a pmulhuw with QpReciprocal16, the sign put back by
// psignw; the inverse products formed exactly in 32 bits and saturated.
#include <tmmintrin.h>

#include "core/base.h"
#include "core/simd.h"
#include "mpeg4/quant_h263.h"
#include "zvopix/mpeg4.h"

namespace zvopix {
using namespace simd;

namespace {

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
        const __m128i c = Load16(block + i);
        __m128i m = _mm_abs_epi16(c);  // unsigned: -32768 gives 32768
        if constexpr (kRule == ForwardRule::DeadZone) m = _mm_subs_epu16(m, a);
        if constexpr (kRule == ForwardRule::Rounding) {
            m = _mm_adds_epu16(m, a);
            m = _mm_sub_epi16(m, _mm_subs_epu16(m, cap));
        }
        m = _mm_mulhi_epu16(m, r);
        m = _mm_min_epi16(m, limit);
        const __m128i level = _mm_sign_epi16(m, c);
        Store16(block + i, level);
        zeros = _mm_sub_epi16(zeros, _mm_cmpeq_epi16(level, _mm_setzero_si128()));
    }
    // zeros holds per lane the number of zero levels among its eight rows.
    int32_t zeroCount = HorizontalSum32(_mm_madd_epi16(zeros, _mm_set1_epi16(1)));
    if (!countDc) zeroCount -= block[0] == 0 ? 1 : 0;
    return (countDc ? 64 : 63) - zeroCount;
}

// Reconstructs the rows up to the one holding lastIndex: the odd rule
// sat(2 qp c) + sign(c) q', or the even rule sat(2 qp c), then the clamp.
template <bool kOdd>
ZVOPIX_INLINE void InverseRows_H263(int16_t* block, int32_t lastIndex, int32_t qp, bool clamp) {
    const int32_t rows = (lastIndex > 63 ? 63 : lastIndex) / 8 + 1;
    const __m128i k = _mm_set1_epi16(static_cast<int16_t>(2 * qp));
    const __m128i q1 = _mm_set1_epi16(static_cast<int16_t>(kOdd ? ((qp & 1) ? qp : qp - 1) : 0));
    const __m128i lo = _mm_set1_epi16(clamp ? -2048 : -32768);
    const __m128i hi = _mm_set1_epi16(clamp ? 2047 : 32767);
    for (int32_t y = 0; y < rows; ++y) {
        int16_t* row = block + 8 * y;
        const __m128i c = Load16(row);
        const __m128i pl = _mm_mullo_epi16(c, k);
        const __m128i ph = _mm_mulhi_epi16(c, k);
        __m128i rec = _mm_packs_epi32(_mm_unpacklo_epi16(pl, ph), _mm_unpackhi_epi16(pl, ph));
        if constexpr (kOdd) rec = _mm_adds_epi16(rec, _mm_sign_epi16(q1, c));
        rec = _mm_min_epi16(_mm_max_epi16(rec, lo), hi);
        Store16(row, rec);
    }
}

ZVOPIX_INLINE bool QpValid(int32_t qp) { return static_cast<uint32_t>(qp - 1) < 31u; }

}  // namespace
}  // namespace zvopix

ZVOPIX_EXPORT StatusCode zvoiQuantInter_H263_16s_C1I(int16_t* srcDst, int32_t qp, int32_t* levelCount,
                                                     int32_t modifiedQuant) {
    using namespace zvopix;
    if (!srcDst || !levelCount) return StatusNullPointer;
    if (!QpValid(qp)) return StatusBadQuantiser;
    *levelCount = QuantizeBlock_H263<ForwardRule::DeadZone>(srcDst, qp, qp < 8 && !modifiedQuant, true);
    return StatusOk;
}

ZVOPIX_EXPORT StatusCode zvoiQuantIntra_H263_16s_C1I(int16_t* srcDst, int32_t qp, int32_t* levelCount,
                                                     int32_t advancedIntra, int32_t modifiedQuant) {
    using namespace zvopix;
    if (!srcDst || !levelCount) return StatusNullPointer;
    if (!QpValid(qp)) return StatusBadQuantiser;
    if (advancedIntra) {
        *levelCount = QuantizeBlock_H263<ForwardRule::Rounding>(srcDst, qp, !modifiedQuant, true);
        return StatusOk;
    }
    // The INTRADC level: (DC0 + 4) >> 3, within the codes 1..254.
    const int32_t dc = Clip3(1, 254, (srcDst[0] + 4) >> 3);
    *levelCount = QuantizeBlock_H263<ForwardRule::Plain>(srcDst, qp, qp < 8 && !modifiedQuant, false) + 1;
    srcDst[0] = static_cast<int16_t>(dc);
    return StatusOk;
}

ZVOPIX_EXPORT StatusCode zvoiQuantInvInter_H263_16s_C1I(int16_t* srcDst, int32_t lastIndex, int32_t qp,
                                                        int32_t modifiedQuant) {
    using namespace zvopix;
    if (!srcDst) return StatusNullPointer;
    if (!QpValid(qp)) return StatusBadQuantiser;
    if (lastIndex < 0) return StatusOutOfRange;
    InverseRows_H263<true>(srcDst, lastIndex, qp, !modifiedQuant);
    return StatusOk;
}

ZVOPIX_EXPORT StatusCode zvoiQuantInvIntra_H263_16s_C1I(int16_t* srcDst, int32_t lastIndex, int32_t qp,
                                                        int32_t advancedIntra, int32_t modifiedQuant) {
    using namespace zvopix;
    if (!srcDst) return StatusNullPointer;
    if (!QpValid(qp)) return StatusBadQuantiser;
    if (lastIndex < 0) return StatusOutOfRange;
    if (advancedIntra) {
        InverseRows_H263<false>(srcDst, lastIndex, qp, false);
        return StatusOk;
    }
    const uint16_t dc = static_cast<uint16_t>(srcDst[0]);
    if (lastIndex > 0) InverseRows_H263<true>(srcDst, lastIndex, qp, !modifiedQuant);
    srcDst[0] = static_cast<int16_t>(static_cast<uint16_t>(8 * dc));
    return StatusOk;
}
