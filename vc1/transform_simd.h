// Lane arithmetic shared by the VC-1 transforms: 16-bit rows interleaved in
// pairs and multiplied into 32-bit sums with pmaddwd, the block transposes, and
// row loads and stores of 4 or 8 coefficients at any byte address.
//
// "Lanes" is the number of 16-bit lanes a vector carries (4 or 8); a 4-lane
// vector keeps its values in the low half and needs only the low half of each
// 32-bit product.
#pragma once

#include <stdint.h>

#include <utility>

#include "core/base.h"
#include "core/simd.h"

namespace zvopix::vc1 {

// Two 16-bit vectors interleaved lane by lane: (a0, b0, a1, b1, ...).
template <int Lanes>
struct Pairs {
    __m128i lo, hi;
};

// 32-bit values of lanes 0-3 (lo) and 4-7 (hi).
template <int Lanes>
struct Sums {
    __m128i lo, hi;
};

template <int Lanes>
ZVOPIX_INLINE Pairs<Lanes> Interleave(__m128i a, __m128i b) {
    static_assert(Lanes == 4 || Lanes == 8);
    Pairs<Lanes> p;
    p.lo = _mm_unpacklo_epi16(a, b);
    p.hi = Lanes == 8 ? _mm_unpackhi_epi16(a, b) : p.lo;
    return p;
}

ZVOPIX_INLINE __m128i PairConstant(int32_t ca, int32_t cb) {
    return _mm_set1_epi32(static_cast<int32_t>((static_cast<uint32_t>(cb) << 16) | (static_cast<uint32_t>(ca) & 0xFFFF)));
}

// ca * a + cb * b per lane, exact in 32 bits for constants of at most 15 bits.
template <int Lanes>
ZVOPIX_INLINE Sums<Lanes> Madd(const Pairs<Lanes>& p, int32_t ca, int32_t cb) {
    const __m128i c = PairConstant(ca, cb);
    Sums<Lanes> s;
    s.lo = _mm_madd_epi16(p.lo, c);
    s.hi = Lanes == 8 ? _mm_madd_epi16(p.hi, c) : s.lo;
    return s;
}

// The 32-bit operations wrap, as two's-complement sums do.
template <int Lanes>
ZVOPIX_INLINE Sums<Lanes> operator+(Sums<Lanes> a, Sums<Lanes> b) {
    a.lo = _mm_add_epi32(a.lo, b.lo);
    if constexpr (Lanes == 8) a.hi = _mm_add_epi32(a.hi, b.hi);
    return a;
}
template <int Lanes>
ZVOPIX_INLINE Sums<Lanes> operator-(Sums<Lanes> a, Sums<Lanes> b) {
    a.lo = _mm_sub_epi32(a.lo, b.lo);
    if constexpr (Lanes == 8) a.hi = _mm_sub_epi32(a.hi, b.hi);
    return a;
}
template <int Lanes>
ZVOPIX_INLINE Sums<Lanes> AddConstant(Sums<Lanes> a, int32_t c) {
    const __m128i k = _mm_set1_epi32(c);
    a.lo = _mm_add_epi32(a.lo, k);
    if constexpr (Lanes == 8) a.hi = _mm_add_epi32(a.hi, k);
    return a;
}

// sat16(v >> S) per lane, arithmetic shift; a 4-lane result repeats in the high half.
template <int S, int Lanes>
ZVOPIX_INLINE __m128i ShiftPack(Sums<Lanes> a) {
    const __m128i lo = _mm_srai_epi32(a.lo, S);
    return _mm_packs_epi32(lo, Lanes == 8 ? _mm_srai_epi32(a.hi, S) : lo);
}

// One row of N coefficients (2, 4 or 8) from any byte address; the other lanes are 0.
template <int N>
ZVOPIX_INLINE __m128i LoadCoeffs(const int16_t* p) {
    static_assert(N == 2 || N == 4 || N == 8);
    if constexpr (N == 2) return simd::Load4(p);
    else if constexpr (N == 4) return simd::Load8(p);
    else return simd::Load16(p);
}

template <int N>
ZVOPIX_INLINE void StoreCoeffs(int16_t* p, __m128i v) {
    static_assert(N == 4 || N == 8);
    if constexpr (N == 4) simd::Store8(p, v);
    else simd::Store16(p, v);
}

// Rows r[0..R-1] of C lanes into columns c[0..C-1] of R lanes, for R and C of 4
// or 8. Lanes beyond R of the columns hold 0 when the unused rows are 0.
template <int R, int C>
ZVOPIX_INLINE void Transpose(const __m128i* r, __m128i* c) {
    if constexpr (R == 4 && C == 4) {
        __m128i a0 = r[0], a1 = r[1], a2 = r[2], a3 = r[3];
        simd::Transpose4x4_16(a0, a1, a2, a3);
        c[0] = a0; c[1] = a1; c[2] = a2; c[3] = a3;
    } else if constexpr (R == 4) {
        // Four rows of eight: pairs of rows interleaved, then 32-bit regrouping.
        const __m128i a0 = _mm_unpacklo_epi16(r[0], r[1]), a1 = _mm_unpackhi_epi16(r[0], r[1]);
        const __m128i a2 = _mm_unpacklo_epi16(r[2], r[3]), a3 = _mm_unpackhi_epi16(r[2], r[3]);
        const __m128i b0 = _mm_unpacklo_epi32(a0, a2), b1 = _mm_unpackhi_epi32(a0, a2);
        const __m128i b2 = _mm_unpacklo_epi32(a1, a3), b3 = _mm_unpackhi_epi32(a1, a3);
        c[0] = b0; c[1] = _mm_srli_si128(b0, 8);
        c[2] = b1; c[3] = _mm_srli_si128(b1, 8);
        c[4] = b2; c[5] = _mm_srli_si128(b2, 8);
        c[6] = b3; c[7] = _mm_srli_si128(b3, 8);
    } else if constexpr (C == 4) {
        // Eight rows of four: the columns are the 4x4 transposes of both halves joined.
        const __m128i a0 = _mm_unpacklo_epi16(r[0], r[1]), a1 = _mm_unpacklo_epi16(r[2], r[3]);
        const __m128i a2 = _mm_unpacklo_epi16(r[4], r[5]), a3 = _mm_unpacklo_epi16(r[6], r[7]);
        const __m128i b0 = _mm_unpacklo_epi32(a0, a1), b1 = _mm_unpackhi_epi32(a0, a1);
        const __m128i b2 = _mm_unpacklo_epi32(a2, a3), b3 = _mm_unpackhi_epi32(a2, a3);
        c[0] = _mm_unpacklo_epi64(b0, b2); c[1] = _mm_unpackhi_epi64(b0, b2);
        c[2] = _mm_unpacklo_epi64(b1, b3); c[3] = _mm_unpackhi_epi64(b1, b3);
    } else {
        __m128i a[8];
        for (int i = 0; i < 8; ++i) a[i] = r[i];
        simd::Transpose8x8_16(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
        for (int i = 0; i < 8; ++i) c[i] = a[i];
    }
}

// Calls f.template operator()<I>() for I = 0 .. N-1, each index a constant.
template <int N, class F>
ZVOPIX_INLINE void ForEach(F&& f) {
    [&]<int... I>(std::integer_sequence<int, I...>) { (f.template operator()<I>(), ...); }(
        std::make_integer_sequence<int, N>{});
}

}  // namespace zvopix::vc1
