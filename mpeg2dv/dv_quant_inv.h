// DV and DV100 inverse quantisation and weighting of one block in place,
// eight coefficients at a time in 16-bit lanes. Every wrap and floor below is
// part of the result.
#pragma once

#include <stdint.h>

#include "core/base.h"
#include "core/simd.h"

namespace zvopix {

template <bool Aligned>
ZVOPIX_INLINE __m128i LoadBlock16(const void* p) {
    return Aligned ? simd::Load16Aligned(p) : simd::Load16(p);
}
template <bool Aligned>
ZVOPIX_INLINE void StoreBlock16(void* p, __m128i v) {
    if (Aligned) simd::Store16Aligned(p, v);
    else simd::Store16(p, v);
}

ZVOPIX_INLINE bool Aligned16(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 15) == 0; }

// low16(((c · q) >> 16) · 4).
template <bool Aligned>
ZVOPIX_INLINE StatusCode QuantInvDv(int16_t* c, const int16_t* q) {
    for (int i = 0; i < 64; i += 8) {
        const __m128i x = LoadBlock16<Aligned>(c + i);
        StoreBlock16<Aligned>(c + i, _mm_slli_epi16(_mm_mulhi_epi16(x, LoadBlock16<Aligned>(q + i)), 2));
    }
    return StatusOk;
}

// (low16((c >> 3) · q) · w) >> 16.
template <bool Aligned>
ZVOPIX_INLINE StatusCode QuantWeightBlockInvDv(int16_t* c, const int16_t* q, const int16_t* w) {
    for (int i = 0; i < 64; i += 8) {
        const __m128i t = _mm_mullo_epi16(_mm_srai_epi16(LoadBlock16<Aligned>(c + i), 3), LoadBlock16<Aligned>(q + i));
        StoreBlock16<Aligned>(c + i, _mm_mulhi_epi16(t, LoadBlock16<Aligned>(w + i)));
    }
    return StatusOk;
}

// AC: sat16((low16((c >> 6) · quant) · w) >> 5); DC: c >> 5.
template <bool Aligned>
ZVOPIX_INLINE StatusCode QuantWeightBlockInvDv100(int16_t* c, const int16_t* w, int32_t quant) {
    const __m128i q = _mm_set1_epi16(static_cast<int16_t>(quant));
    const __m128i first = _mm_cvtsi32_si128(0xFFFF);
    for (int i = 0; i < 64; i += 8) {
        const __m128i x = LoadBlock16<Aligned>(c + i);
        const __m128i t = _mm_mullo_epi16(_mm_srai_epi16(x, 6), q), wv = LoadBlock16<Aligned>(w + i);
        const __m128i lo = _mm_mullo_epi16(t, wv), hi = _mm_mulhi_epi16(t, wv);
        __m128i r = _mm_packs_epi32(_mm_srai_epi32(_mm_unpacklo_epi16(lo, hi), 5),
                                    _mm_srai_epi32(_mm_unpackhi_epi16(lo, hi), 5));
        if (i == 0) r = _mm_or_si128(_mm_andnot_si128(first, r), _mm_and_si128(first, _mm_srai_epi16(x, 5)));
        StoreBlock16<Aligned>(c + i, r);
    }
    return StatusOk;
}

}  // namespace zvopix
