// MPEG-2 quantisation and inverse quantisation of one 8x8 block in place.
//
// Forward: the float form multiplies each coefficient by 16/qp and then by the
// caller's reciprocal weight (two single-precision products in that order,
// truncated, clamped to -2047..2047); the flat integer form of non-intra
// blocks multiplies the magnitude by one 16-bit reciprocal of qp.
//
// Inverse: the exact reconstruction trunc(c·qp·W / 16) (intra AC) or
// trunc((2c + sign c)·qp·W / 32) (non-intra) saturated to -2048..2047, then
// mismatch control on coefficient 63. Both are formed from the magnitude:
// sign(c)·((|c|·m [+ (m >> 1)]) >> 4) with m = qp·W as a 16-bit unsigned
// value saturated at 65535, which is exact wherever the result is not
// saturated and saturated wherever the exact value is.
#pragma once

#include <stdint.h>

#include "core/base.h"
#include "core/simd.h"

namespace zvopix {

// 1/W rounded to six decimal places, W the default intra matrix in raster order.
inline constexpr float DefaultIntraReciprocals[64] = {
    0.125000f, 0.062500f, 0.052632f, 0.045455f, 0.038462f, 0.037037f, 0.034483f, 0.029412f,
    0.062500f, 0.062500f, 0.045455f, 0.041667f, 0.037037f, 0.034483f, 0.029412f, 0.027027f,
    0.052632f, 0.045455f, 0.038462f, 0.037037f, 0.034483f, 0.029412f, 0.029412f, 0.026316f,
    0.045455f, 0.045455f, 0.038462f, 0.037037f, 0.034483f, 0.029412f, 0.027027f, 0.025000f,
    0.045455f, 0.038462f, 0.037037f, 0.034483f, 0.031250f, 0.028571f, 0.025000f, 0.020833f,
    0.038462f, 0.037037f, 0.034483f, 0.031250f, 0.028571f, 0.025000f, 0.020833f, 0.017241f,
    0.038462f, 0.037037f, 0.034483f, 0.029412f, 0.026316f, 0.021739f, 0.017857f, 0.014493f,
    0.037037f, 0.034483f, 0.028571f, 0.026316f, 0.021739f, 0.017857f, 0.014493f, 0.012048f,
};

// Forward float form over the 64 coefficients; the intra form keeps
// coefficient 0 and counts levels at 1..63. Returns the count of non-zero levels.
template <bool Intra>
ZVOPIX_INLINE int32_t QuantFloatMpeg2(int16_t* c, float k, const float* f) {
    const __m128 kv = _mm_set1_ps(k), hi = _mm_set1_ps(2047.0f), lo = _mm_set1_ps(-2047.0f);
    __m128i zeros = _mm_setzero_si128();
    const __m128i first = _mm_cvtsi32_si128(0xFFFF);  // lane 0
    for (int i = 0; i < 64; i += 8) {
        const __m128i x = simd::Load16(c + i);
        __m128i half[2];
        for (int h = 0; h < 2; ++h) {
            const __m128i wide = _mm_srai_epi32(h ? _mm_unpackhi_epi16(x, x) : _mm_unpacklo_epi16(x, x), 16);
            __m128 v = _mm_mul_ps(_mm_mul_ps(_mm_cvtepi32_ps(wide), kv), _mm_loadu_ps(f + i + 4 * h));
            v = _mm_and_ps(v, _mm_cmpord_ps(v, v));  // NaN gives 0
            half[h] = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(v, lo), hi));
        }
        __m128i level = _mm_packs_epi32(half[0], half[1]);
        if (Intra && i == 0) level = _mm_andnot_si128(first, level);
        zeros = _mm_sub_epi16(zeros, _mm_cmpeq_epi16(level, _mm_setzero_si128()));
        if (Intra && i == 0) level = _mm_or_si128(level, _mm_and_si128(first, x));
        simd::Store16(c + i, level);
    }
    const int32_t z = simd::HorizontalSum32(_mm_madd_epi16(zeros, _mm_set1_epi16(1)));
    return 64 - z;
}

// Forward flat form of non-intra blocks: level = sign(c)·min((min(|c|, 32767)·r2) >> 16, 2047),
// with r2 = (65536 + (qp >> 1)) / qp for qp >= 2 and level = sign(c)·min(|c|, 2047) for qp 1.
ZVOPIX_INLINE int32_t QuantFlatMpeg2(int16_t* c, int32_t qp) {
    const bool one = qp == 1;
    const __m128i r2 = _mm_set1_epi16(static_cast<int16_t>(one ? 0 : (65536 + (qp >> 1)) / qp));
    const __m128i cap = _mm_set1_epi16(2047), floor = _mm_set1_epi16(-32767);
    __m128i zeros = _mm_setzero_si128();
    for (int i = 0; i < 64; i += 8) {
        const __m128i x = simd::Load16(c + i);
        const __m128i a = _mm_abs_epi16(_mm_max_epi16(x, floor));
        const __m128i m = _mm_min_epi16(one ? a : _mm_mulhi_epu16(a, r2), cap);
        const __m128i level = _mm_sign_epi16(m, x);
        zeros = _mm_sub_epi16(zeros, _mm_cmpeq_epi16(level, _mm_setzero_si128()));
        simd::Store16(c + i, level);
    }
    return 64 - simd::HorizontalSum32(_mm_madd_epi16(zeros, _mm_set1_epi16(1)));
}

// qp·W per lane as an unsigned 16-bit value saturated at 65535 (W unsigned 16-bit).
ZVOPIX_INLINE __m128i WeightTimesQp(__m128i w, __m128i qp) {
    const __m128i lo = _mm_mullo_epi16(w, qp), hi = _mm_mulhi_epu16(w, qp);
    return _mm_or_si128(lo, _mm_xor_si128(_mm_cmpeq_epi16(hi, _mm_setzero_si128()), _mm_set1_epi32(-1)));
}

// Inverse quantisation of 64 coefficients with mismatch control. `weights`
// null means the flat matrix (W = 16); the intra form keeps coefficient 0.
template <bool Intra>
ZVOPIX_INLINE StatusCode QuantInvMpeg2(int16_t* c, uint32_t qp16, const int16_t* weights) {
    const __m128i qp = _mm_set1_epi16(static_cast<int16_t>(qp16));
    const __m128i flat = _mm_set1_epi16(static_cast<int16_t>(qp16 >= 4096 ? 65535u : 16 * qp16));
    const __m128i zero = _mm_setzero_si128();
    const __m128i cap = _mm_set1_epi16(2048), top = _mm_set1_epi16(2047);
    const __m128i first = _mm_cvtsi32_si128(0xFFFF);
    __m128i sum = zero, rec = zero;
    for (int i = 0; i < 64; i += 8) {
        const __m128i x = simd::Load16(c + i);
        const __m128i m = weights ? WeightTimesQp(simd::Load16(weights + i), qp) : flat;
        const __m128i a = _mm_abs_epi16(x);  // -32768 gives 0x8000, its magnitude read unsigned
        const __m128i plo = _mm_mullo_epi16(a, m), phi = _mm_mulhi_epu16(a, m);
        __m128i p0 = _mm_unpacklo_epi16(plo, phi), p1 = _mm_unpackhi_epi16(plo, phi);
        if (!Intra) {
            const __m128i h = _mm_srli_epi16(m, 1);
            p0 = _mm_add_epi32(p0, _mm_unpacklo_epi16(h, zero));
            p1 = _mm_add_epi32(p1, _mm_unpackhi_epi16(h, zero));
        }
        rec = _mm_packs_epi32(_mm_srli_epi32(p0, 4), _mm_srli_epi32(p1, 4));
        rec = _mm_min_epi16(_mm_sign_epi16(_mm_min_epi16(rec, cap), x), top);
        if (Intra && i == 0) rec = _mm_or_si128(_mm_andnot_si128(first, rec), _mm_and_si128(first, x));
        sum = _mm_add_epi16(sum, rec);
        if (i < 56) simd::Store16(c + i, rec);
    }
    // Parity of the sum: the low bits of the eight lanes' partial sums.
    const int even = !__builtin_parity(static_cast<uint32_t>(_mm_movemask_epi8(_mm_slli_epi16(sum, 7))) & 0x5555u);
    rec = _mm_xor_si128(rec, _mm_slli_si128(_mm_cvtsi32_si128(even), 14));
    simd::Store16(c + 56, rec);
    return StatusOk;
}

}  // namespace zvopix
