// SSSE3 building blocks of the H.264 4x4 inverse transforms. A 4x4 block of
// 16-bit values lives in two registers, rows 0-1 and rows 2-3 ("[r0|r1]",
// "[r2|r3]"); a transpose turns them into [c0|c1], [c2|c3], so that one
// butterfly over the eight lanes transforms all four rows (or columns) at once.
#pragma once

#include "core/simd.h"

namespace zvopix::inv4x4 {

// Where the inverse transform adds its rounding constant 32, and how wide the
// last butterfly is.
enum class Rounding {
    EvenSums,   // 32 added (saturating) to e0 and e1 of the column pass
    Outputs,    // 32 added (saturating) to each output of the column pass
    WidenLast,  // the last butterfly, the 32 and the shift formed in 32 bits
};

// Transposes a 4x4 block held as [r0|r1], [r2|r3] into [c0|c1], [c2|c3] (and back).
ZVOPIX_INLINE void TransposePairs(__m128i& a, __m128i& b) {
    const __m128i l = _mm_unpacklo_epi16(a, b), h = _mm_unpackhi_epi16(a, b);
    a = _mm_unpacklo_epi16(l, h);
    b = _mm_unpackhi_epi16(l, h);
}

// Swaps the 64-bit halves: [x|y] -> [y|x].
ZVOPIX_INLINE __m128i SwapHalves(__m128i v) { return _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)); }

// [lo of a | hi of b]
ZVOPIX_INLINE __m128i LoHi(__m128i a, __m128i b) {
    return _mm_castpd_si128(_mm_move_sd(_mm_castsi128_pd(b), _mm_castsi128_pd(a)));
}

// Lane arithmetic of the transforms: 16-bit lanes saturating or wrapping, and
// 32-bit lanes wrapping.
template <bool Saturate>
struct Lanes16 {
    static ZVOPIX_INLINE __m128i Add(__m128i a, __m128i b) { return Saturate ? _mm_adds_epi16(a, b) : _mm_add_epi16(a, b); }
    static ZVOPIX_INLINE __m128i Sub(__m128i a, __m128i b) { return Saturate ? _mm_subs_epi16(a, b) : _mm_sub_epi16(a, b); }
};
struct Lanes32 {
    static ZVOPIX_INLINE __m128i Add(__m128i a, __m128i b) { return _mm_add_epi32(a, b); }
    static ZVOPIX_INLINE __m128i Sub(__m128i a, __m128i b) { return _mm_sub_epi32(a, b); }
};

template <bool Saturate>
ZVOPIX_INLINE __m128i Add16(__m128i a, __m128i b) { return Lanes16<Saturate>::Add(a, b); }
template <bool Saturate>
ZVOPIX_INLINE __m128i Sub16(__m128i a, __m128i b) { return Lanes16<Saturate>::Sub(a, b); }

// The even and odd halves of the H.264 inverse butterfly over lanes holding
// x0..x3 as p = [x0|x1], q = [x2|x3]: returns e = [e0|e1] and o = [e3|e2] with
// e0 = x0 + x2, e1 = x0 - x2, e2 = (x1 >> 1) - x3, e3 = x1 + (x3 >> 1).
template <bool Saturate>
ZVOPIX_INLINE void InverseStage1(__m128i p, __m128i q, __m128i& e, __m128i& o) {
    const __m128i u = LoHi(p, _mm_srai_epi16(p, 1));  // [x0 | x1 >> 1]
    const __m128i v = LoHi(q, _mm_srai_epi16(q, 1));  // [x2 | x3 >> 1]
    const __m128i e03 = Add16<Saturate>(p, v);        // [e0 | e3]
    const __m128i e12 = Sub16<Saturate>(u, q);        // [e1 | e2]
    e = _mm_unpacklo_epi64(e03, e12);
    o = _mm_unpackhi_epi64(e03, e12);
}

// One 1-D inverse transform of four lanes of four values: p = [x0|x1], q = [x2|x3]
// in, p = [y0|y1], q = [y2|y3] out, y = (e0 + e3, e1 + e2, e1 - e2, e0 - e3).
template <bool Saturate>
ZVOPIX_INLINE void InversePass(__m128i& p, __m128i& q) {
    __m128i e, o;
    InverseStage1<Saturate>(p, q, e, o);
    p = Add16<Saturate>(e, o);
    q = SwapHalves(Sub16<Saturate>(e, o));
}

// (a + b + 32) >> 6 and (a - b + 32) >> 6 of signed 16-bit lanes, without overflow.
ZVOPIX_INLINE void RoundWide(__m128i a, __m128i b, __m128i& sum, __m128i& diff) {
    const __m128i k32 = _mm_set1_epi32(32);
    const __m128i aLo = _mm_srai_epi32(_mm_unpacklo_epi16(a, a), 16), aHi = _mm_srai_epi32(_mm_unpackhi_epi16(a, a), 16);
    const __m128i bLo = _mm_srai_epi32(_mm_unpacklo_epi16(b, b), 16), bHi = _mm_srai_epi32(_mm_unpackhi_epi16(b, b), 16);
    sum = _mm_packs_epi32(_mm_srai_epi32(_mm_add_epi32(_mm_add_epi32(aLo, bLo), k32), 6),
                          _mm_srai_epi32(_mm_add_epi32(_mm_add_epi32(aHi, bHi), k32), 6));
    diff = _mm_packs_epi32(_mm_srai_epi32(_mm_add_epi32(_mm_sub_epi32(aLo, bLo), k32), 6),
                           _mm_srai_epi32(_mm_add_epi32(_mm_sub_epi32(aHi, bHi), k32), 6));
}

// The H.264 4x4 inverse core transform of a block held as [r0|r1], [r2|r3],
// rows first, then columns, then the final (x + 32) >> 6. Saturate selects
// saturating or wrapping 16-bit sums; R places the rounding constant.
template <bool Saturate, Rounding R>
ZVOPIX_INLINE void InverseTransform(__m128i& r01, __m128i& r23) {
    TransposePairs(r01, r23);
    InversePass<Saturate>(r01, r23);
    TransposePairs(r01, r23);
    __m128i e, o;
    InverseStage1<Saturate>(r01, r23, e, o);
    if constexpr (R == Rounding::WidenLast) {
        __m128i sum, diff;
        RoundWide(e, o, sum, diff);
        r01 = sum;
        r23 = SwapHalves(diff);
    } else {
        const __m128i k32 = _mm_set1_epi16(32);
        if constexpr (R == Rounding::EvenSums) e = Add16<Saturate>(e, k32);
        __m128i sum = Add16<Saturate>(e, o), diff = Sub16<Saturate>(e, o);
        if constexpr (R == Rounding::Outputs) {
            sum = Add16<Saturate>(sum, k32);
            diff = Add16<Saturate>(diff, k32);
        }
        r01 = _mm_srai_epi16(sum, 6);
        r23 = SwapHalves(_mm_srai_epi16(diff, 6));
    }
}

// dst = clip(pred + r, 0, 255) for a 4x4 block of 8-bit samples; the residual is
// [r0|r1], [r2|r3] in signed 16-bit lanes. All prediction rows are read before
// the first destination row is written.
ZVOPIX_INLINE void AddPrediction4x4_8u(const uint8_t* pred, int32_t predStep, uint8_t* dst, int32_t dstStep,
                                       __m128i r01, __m128i r23) {
    const __m128i p01 = _mm_unpacklo_epi32(simd::Load4(Row(pred, predStep, 0)), simd::Load4(Row(pred, predStep, 1)));
    const __m128i p23 = _mm_unpacklo_epi32(simd::Load4(Row(pred, predStep, 2)), simd::Load4(Row(pred, predStep, 3)));
    const __m128i out = _mm_packus_epi16(_mm_adds_epi16(simd::WidenLo8(p01), r01),
                                         _mm_adds_epi16(simd::WidenLo8(p23), r23));
    simd::Store4(Row(dst, dstStep, 0), out);
    simd::Store4(Row(dst, dstStep, 1), _mm_srli_si128(out, 4));
    simd::Store4(Row(dst, dstStep, 2), _mm_srli_si128(out, 8));
    simd::Store4(Row(dst, dstStep, 3), _mm_srli_si128(out, 12));
}

// Low 16 bits of each 32-bit lane of a and b, as eight 16-bit lanes (a first).
ZVOPIX_INLINE __m128i TruncatePack32(__m128i a, __m128i b) {
    const __m128i low = _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1);
    return _mm_unpacklo_epi64(_mm_shuffle_epi8(a, low), _mm_shuffle_epi8(b, low));
}

// Exact 32-bit products of signed 16-bit lanes: lanes 0-3 and 4-7.
ZVOPIX_INLINE void MulWide16(__m128i a, __m128i b, __m128i& lo, __m128i& hi) {
    const __m128i l = _mm_mullo_epi16(a, b), h = _mm_mulhi_epi16(a, b);
    lo = _mm_unpacklo_epi16(l, h);
    hi = _mm_unpackhi_epi16(l, h);
}

// Low 32 bits of the products of 32-bit lanes (modulo 2^32, sign-independent).
ZVOPIX_INLINE __m128i MulLo32(__m128i a, __m128i b) {
    const __m128i even = _mm_mul_epu32(a, b);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

// Sign-extended 32-bit lanes of signed 16-bit lanes 0-3 and 4-7.
ZVOPIX_INLINE __m128i Widen16Lo(__m128i v) { return _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16); }
ZVOPIX_INLINE __m128i Widen16Hi(__m128i v) { return _mm_srai_epi32(_mm_unpackhi_epi16(v, v), 16); }

// The 4-point Hadamard (u + w, u - w, v - z, v + z) with u = x0 + x1,
// v = x0 - x1, w = x2 + x3, z = x2 - x3, lane by lane over four registers.
// L is Lanes16<Saturate> or Lanes32.
template <class L>
ZVOPIX_INLINE void HadamardPass(__m128i& x0, __m128i& x1, __m128i& x2, __m128i& x3) {
    const __m128i u = L::Add(x0, x1), v = L::Sub(x0, x1);
    const __m128i w = L::Add(x2, x3), z = L::Sub(x2, x3);
    x0 = L::Add(u, w);
    x1 = L::Sub(u, w);
    x2 = L::Sub(v, z);
    x3 = L::Add(v, z);
}

// H x c x H of a 4x4 block whose rows sit in the low halves of r0..r3, columns
// first, then rows; the result comes back as [r0|r1], [r2|r3].
template <bool Saturate>
ZVOPIX_INLINE void Hadamard4x4(__m128i r0, __m128i r1, __m128i r2, __m128i r3, __m128i& r01, __m128i& r23) {
    HadamardPass<Lanes16<Saturate>>(r0, r1, r2, r3);
    simd::Transpose4x4_16(r0, r1, r2, r3);
    HadamardPass<Lanes16<Saturate>>(r0, r1, r2, r3);
    simd::Transpose4x4_16(r0, r1, r2, r3);
    r01 = _mm_unpacklo_epi64(r0, r1);
    r23 = _mm_unpacklo_epi64(r2, r3);
}

// Transpose of a 4x4 block of 32-bit lanes, one row per register.
ZVOPIX_INLINE void Transpose4x4_32(__m128i& r0, __m128i& r1, __m128i& r2, __m128i& r3) {
    const __m128i t0 = _mm_unpacklo_epi32(r0, r1), t1 = _mm_unpacklo_epi32(r2, r3);
    const __m128i t2 = _mm_unpackhi_epi32(r0, r1), t3 = _mm_unpackhi_epi32(r2, r3);
    r0 = _mm_unpacklo_epi64(t0, t1);
    r1 = _mm_unpackhi_epi64(t0, t1);
    r2 = _mm_unpacklo_epi64(t2, t3);
    r3 = _mm_unpackhi_epi64(t2, t3);
}

// The 1-D inverse core transform lane by lane over x0..x3 in 32-bit lanes, modulo 2^32.
ZVOPIX_INLINE void InversePass32(__m128i& x0, __m128i& x1, __m128i& x2, __m128i& x3) {
    const __m128i e0 = _mm_add_epi32(x0, x2), e1 = _mm_sub_epi32(x0, x2);
    const __m128i e2 = _mm_sub_epi32(_mm_srai_epi32(x1, 1), x3), e3 = _mm_add_epi32(x1, _mm_srai_epi32(x3, 1));
    x0 = _mm_add_epi32(e0, e3);
    x1 = _mm_add_epi32(e1, e2);
    x2 = _mm_sub_epi32(e1, e2);
    x3 = _mm_sub_epi32(e0, e3);
}

// The 4x4 inverse core transform of 32-bit lanes, one row per register, rows
// first, wrapping, then (v + 32) >> 6.
ZVOPIX_INLINE void InverseRound4x4_32(__m128i* r) {
    Transpose4x4_32(r[0], r[1], r[2], r[3]);
    InversePass32(r[0], r[1], r[2], r[3]);
    Transpose4x4_32(r[0], r[1], r[2], r[3]);
    InversePass32(r[0], r[1], r[2], r[3]);
    const __m128i k32 = _mm_set1_epi32(32);
    for (int y = 0; y < 4; ++y) r[y] = _mm_srai_epi32(_mm_add_epi32(r[y], k32), 6);
}

// clip(v, 0, max) of signed 32-bit lanes.
ZVOPIX_INLINE __m128i Clip32(__m128i v, __m128i max) {
    v = _mm_and_si128(v, _mm_cmpgt_epi32(v, _mm_setzero_si128()));
    const __m128i over = _mm_cmpgt_epi32(v, max);
    return _mm_or_si128(_mm_and_si128(over, max), _mm_andnot_si128(over, v));
}

// Lane 0 of v replaced by x.
ZVOPIX_INLINE __m128i SetLane0_32(__m128i v, int32_t x) {
    return _mm_castps_si128(_mm_move_ss(_mm_castsi128_ps(v), _mm_castsi128_ps(_mm_cvtsi32_si128(x))));
}

}  // namespace zvopix::inv4x4
