// SSSE3 building blocks of the forward transforms and quantisers and of the 8x8
// transform family: block access on or off a 16-byte boundary, the lane
// arithmetics of the butterflies, small transposes, the quantiser steps and
// the level summaries (number of non-zero levels, last scan index).
#pragma once

#include "core/simd.h"
#include "h264/residual/inverse_4x4_simd.h"

namespace zvopix::fwd {

// Rounding offset of the 4x4 and DC quantisers with shift s: floor(2^s / 3)
// for intra blocks, floor(2^s / 6) for inter blocks.
ZVOPIX_INLINE int32_t ThirdOrSixthOffset(int32_t s, bool intra) { return intra ? (1 << s) / 3 : (1 << s) / 6; }

ZVOPIX_INLINE bool Aligned16(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 15) == 0; }

template <class... P>
ZVOPIX_INLINE bool AllAligned16(const P*... p) {
    return (Aligned16(p) && ...);
}

template <bool kAligned>
ZVOPIX_INLINE __m128i LoadBlock(const void* p) {
    if constexpr (kAligned) return simd::Load16Aligned(p);
    else return simd::Load16(p);
}

template <bool kAligned>
ZVOPIX_INLINE void StoreBlock(void* p, __m128i v) {
    if constexpr (kAligned) simd::Store16Aligned(p, v);
    else simd::Store16(p, v);
}

// The helpers shared with the inverse 4x4 transforms.
using inv4x4::MulLo32;
using inv4x4::MulWide16;
using inv4x4::Transpose4x4_32;
using inv4x4::TransposePairs;
using inv4x4::Widen16Hi;
using inv4x4::Widen16Lo;

// Lane arithmetic of a butterfly, that of the inverse 4x4 transforms with the
// arithmetic right shifts: 16-bit lanes whose every sum saturates, 16-bit lanes
// that wrap, or 32-bit lanes that wrap.
struct SatLanes16 : inv4x4::Lanes16<true> {
    template <int n>
    static __m128i Shr(__m128i a) { return _mm_srai_epi16(a, n); }
};

struct WrapLanes16 : inv4x4::Lanes16<false> {
    template <int n>
    static __m128i Shr(__m128i a) { return _mm_srai_epi16(a, n); }
};

struct WrapLanes32 : inv4x4::Lanes32 {
    template <int n>
    static __m128i Shr(__m128i a) { return _mm_srai_epi32(a, n); }
};

// Low 32 bits of the products of 32-bit lanes with the unsigned 16-bit factors
// m, given as each factor in both 16-bit halves of its 32-bit lane.
ZVOPIX_INLINE __m128i MulLo32By16(__m128i a, __m128i mPairs) {
    return _mm_add_epi32(_mm_mullo_epi16(a, mPairs), _mm_slli_epi32(_mm_mulhi_epu16(a, mPairs), 16));
}

// Low 32-bit halves of the 64-bit lanes of `even` (lanes 0 and 2 of the result)
// and `odd` (lanes 1 and 3).
ZVOPIX_INLINE __m128i InterleaveLow32(__m128i even, __m128i odd) {
    return _mm_or_si128(_mm_and_si128(even, _mm_set_epi32(0, -1, 0, -1)), _mm_slli_epi64(odd, 32));
}

// Quantised magnitudes of eight 16-bit values w: min(32767, (|w| x m + f) >> s)
// with |w| and m unsigned 16-bit (|-32768| is 32768), the sum formed in unsigned
// 32 bits (it cannot carry out for s >= 11) and shifted logically.
ZVOPIX_INLINE __m128i QuantMagnitude16(__m128i w, __m128i m, __m128i f, __m128i s) {
    const __m128i a = _mm_abs_epi16(w);
    const __m128i lo = _mm_mullo_epi16(a, m), hi = _mm_mulhi_epu16(a, m);
    const __m128i p0 = _mm_srl_epi32(_mm_add_epi32(_mm_unpacklo_epi16(lo, hi), f), s);
    const __m128i p1 = _mm_srl_epi32(_mm_add_epi32(_mm_unpackhi_epi16(lo, hi), f), s);
    return _mm_packs_epi32(p0, p1);
}

// Quantised levels of four 32-bit values w: sign(w) x low 32 bits of
// ((|w| x m + f) >> s), the product and sum formed in unsigned 64 bits; m holds
// the four unsigned factors (below 2^32), f the offset as two 64-bit lanes.
ZVOPIX_INLINE __m128i QuantLevels32Wide(__m128i w, __m128i m, __m128i f, __m128i s) {
    const __m128i a = _mm_abs_epi32(w);
    const __m128i even = _mm_srl_epi64(_mm_add_epi64(_mm_mul_epu32(a, m), f), s);
    const __m128i odd =
        _mm_srl_epi64(_mm_add_epi64(_mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(m, 32)), f), s);
    return _mm_sign_epi32(InterleaveLow32(even, odd), w);
}

// Signed 64-bit products of the 32-bit lanes of a and b: lanes 0 and 2 in
// `even`, lanes 1 and 3 in `odd`. The unsigned products are corrected in their
// high halves for each negative factor.
ZVOPIX_INLINE void MulWideS32(__m128i a, __m128i b, __m128i& even, __m128i& odd) {
    const __m128i corr = _mm_add_epi32(_mm_and_si128(_mm_srai_epi32(a, 31), b), _mm_and_si128(_mm_srai_epi32(b, 31), a));
    even = _mm_sub_epi32(_mm_mul_epu32(a, b), _mm_slli_epi64(corr, 32));
    odd = _mm_sub_epi32(_mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32)),
                        _mm_and_si128(corr, _mm_set_epi32(-1, 0, -1, 0)));
}

// The level limit of the quantisers that report StatusLevelOverflow.
inline constexpr int16_t kLevelLimit = 2063;

// First row of a 4x4 block of magnitudes, held as (row 0 | row 1), (row 2 |
// row 3), with a magnitude above the level limit; 4 when there is none.
ZVOPIX_INLINE int FirstRowOverLimit(__m128i q01, __m128i q23) {
    const __m128i limit = _mm_set1_epi16(kLevelLimit);
    const uint32_t over = static_cast<uint32_t>(
        _mm_movemask_epi8(_mm_packs_epi16(_mm_cmpgt_epi16(q01, limit), _mm_cmpgt_epi16(q23, limit))));
    return over ? __builtin_ctz(over) / 4 : 4;
}

// Stores rows first..end-1 of a 4x4 block of 16-bit values held as above.
ZVOPIX_INLINE void StoreRows4x4(int16_t* dst, __m128i r01, __m128i r23, int first, int end) {
    for (int r = first; r < end; ++r) {
        const __m128i pair = r < 2 ? r01 : r23;
        simd::Store8(dst + 4 * r, r % 2 ? _mm_srli_si128(pair, 8) : pair);
    }
}

// 16-bit lanes set to all ones where the 32-bit lanes of a (first four) and b
// (last four) are zero.
ZVOPIX_INLINE __m128i ZeroLanes32(__m128i a, __m128i b) {
    const __m128i z = _mm_setzero_si128();
    return _mm_packs_epi32(_mm_cmpeq_epi32(a, z), _mm_cmpeq_epi32(b, z));
}

ZVOPIX_INLINE __m128i ZeroLanes16(__m128i a) { return _mm_cmpeq_epi16(a, _mm_setzero_si128()); }

// Largest signed 16-bit lane of v.
ZVOPIX_INLINE int32_t HorizontalMaxS16(__m128i v) {
    v = _mm_max_epi16(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
    v = _mm_max_epi16(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
    v = _mm_max_epi16(v, _mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1)));
    return static_cast<int16_t>(_mm_cvtsi128_si32(v));
}

// The number of non-zero levels and the last scan index (the largest scan
// entry of a non-zero level, at least 0), gathered over groups of eight levels.
// Lanes past the end of a block must hold zero levels.
class LevelSummary {
public:
    // zeroLanes: 16-bit lanes all ones where the group's level is zero.
    ZVOPIX_INLINE void Add(__m128i zeroLanes) {
        zeros_ = _mm_sub_epi16(zeros_, zeroLanes);
        lanes_ += 8;
    }
    // The same with the group's scan entries, for the last scan index.
    ZVOPIX_INLINE void Add(__m128i zeroLanes, __m128i scan) {
        Add(zeroLanes);
        maxScan_ = _mm_max_epi16(maxScan_, _mm_andnot_si128(zeroLanes, scan));
    }
    ZVOPIX_INLINE int32_t NonZero() const {
        return lanes_ - simd::HorizontalSum32(_mm_madd_epi16(zeros_, _mm_set1_epi16(1)));
    }
    // The level count: negated when the function's position-0 test is true.
    ZVOPIX_INLINE int32_t SignedCount(bool negate) const { return negate ? -NonZero() : NonZero(); }
    ZVOPIX_INLINE int32_t LastScan() const { return HorizontalMaxS16(maxScan_); }

private:
    __m128i zeros_ = _mm_setzero_si128();
    __m128i maxScan_ = _mm_setzero_si128();
    int32_t lanes_ = 0;
};

}  // namespace zvopix::fwd
