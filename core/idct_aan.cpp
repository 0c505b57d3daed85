// AAN inverse 8x8 DCT of transposed coefficient blocks, to 8-bit samples or to
// 16-bit values, one block or two blocks interleaved into one plane.
//
// Everything is 16-bit fixed point with saturating additions, and each step is
// one lane operation: the result is defined by these steps bit for bit (pmulhw
// for every product, never a rounding multiply). Element 8 * r + c of a block is
// the coefficient of horizontal frequency r and vertical frequency c, so with
// one vector per stored row the first pass runs along the horizontal
// frequencies, and after one transpose the second pass yields output rows.
//
// Two arithmetics: the single-block forms prescale with 2 extra fraction bits
// and double their second-pass products; the two-block forms prescale with 1,
// multiply -2.613126 in 13 fraction bits and round differently at the end.
//
// A count per block picks the path: 10 or more the full transform, 1 to 9 the
// transform of the 4x4 low-frequency corner (the rest taken as 0 and not read),
// 0 the DC-only shortcut; a negative count takes the DC-only shortcut for 8-bit
// output and gives zeros for 16-bit output.
#include "core/base.h"
#include "core/simd.h"
#include "zvopix/core.h"

namespace zvopix {
namespace {

enum class AanArith { Single, Pair };
enum class AanOut { U8, S16 };

// round(16384 * s(r) * s(c)), s(0) = 1, s(k) = sqrt(2) * cos(k * pi / 16).
alignas(16) constexpr int16_t kAanPrescale[64] = {
    16384, 22725, 21407, 19266, 16384, 12873, 8867,  4520,
    22725, 31521, 29692, 26722, 22725, 17855, 12299, 6270,
    21407, 29692, 27969, 25172, 21407, 16819, 11585, 5906,
    19266, 26722, 25172, 22654, 19266, 15137, 10426, 5315,
    16384, 22725, 21407, 19266, 16384, 12873, 8867,  4520,
    12873, 17855, 16819, 15137, 12873, 10114, 6967,  3552,
    8867,  12299, 11585, 10426, 8867,  6967,  4799,  2446,
    4520,  6270,  5906,  5315,  4520,  3552,  2446,  1247,
};

constexpr int16_t kSqrt2 = 23170;       // sqrt(2), 14 fraction bits
constexpr int16_t k2Cos1 = 30274;       // 2 cos(pi/8) = 1.847759
constexpr int16_t kC1082 = 17734;       // 1.082392
constexpr int16_t kC1613 = -26428;      // 1 - 2.613126 (single-block arithmetic)
constexpr int16_t kC2613Q13 = -21407;   // -2.613126, 13 fraction bits (two-block arithmetic)

ZVOPIX_INLINE __m128i Adds(__m128i a, __m128i b) { return _mm_adds_epi16(a, b); }
ZVOPIX_INLINE __m128i Subs(__m128i a, __m128i b) { return _mm_subs_epi16(a, b); }

// Product of x and k / 2^(16 - Shift): the high half of (x << Shift) * k, the shift wrapping.
template <int Shift>
ZVOPIX_INLINE __m128i MulHi(__m128i x, int16_t k) {
    return _mm_mulhi_epi16(_mm_slli_epi16(x, Shift), _mm_set1_epi16(k));
}

// Multiplication of a pass by k / 16384: directly, or as twice the product of 2x
// (always even; the doubling cannot overflow).
enum class MulForm { Q14, Q14Doubled };

template <MulForm F>
ZVOPIX_INLINE __m128i Mul(__m128i x, int16_t k) {
    if constexpr (F == MulForm::Q14) {
        return MulHi<2>(x, k);
    } else {
        const __m128i h = MulHi<1>(x, k);
        return _mm_add_epi16(h, h);
    }
}

// One-dimensional stage over eight vectors, in place: v[k] holds input k (by
// frequency) on entry and output k (by position) on return. Each line is one
// saturating operation; with Reduced, inputs 4..7 are zero and the terms they
// would add are dropped (x + 0 and x - 0 are exact; 0 - x still saturates).
template <AanArith A, MulForm F, bool Reduced>
ZVOPIX_INLINE void AanStage(__m128i (&v)[8]) {
    __m128i z13, z10, z11, z12;
    if constexpr (Reduced) {
        z13 = v[3];
        z10 = Subs(_mm_setzero_si128(), v[3]);
        z11 = v[1];
        z12 = v[1];
    } else {
        z13 = Adds(v[5], v[3]);
        z10 = Subs(v[5], v[3]);
        z11 = Adds(v[1], v[7]);
        z12 = Subs(v[1], v[7]);
    }
    const __m128i t7 = Adds(z11, z13);
    const __m128i t11 = Mul<F>(Subs(z11, z13), kSqrt2);
    const __m128i z5 = Mul<F>(Adds(z12, z10), k2Cos1);
    const __m128i t10 = Subs(Mul<F>(z12, kC1082), z5);
    __m128i t12;
    if constexpr (A == AanArith::Single)
        t12 = Adds(Mul<F>(z10, kC1613), Subs(z5, z10));
    else
        t12 = Adds(MulHi<3>(z10, kC2613Q13), z5);
    const __m128i t6 = Subs(t12, t7);
    const __m128i t5 = Subs(t11, t6);
    const __m128i t4 = Adds(t10, t5);

    __m128i e10, e11, e12, e13;
    if constexpr (Reduced) {
        e10 = v[0];
        e11 = v[0];
        e13 = v[2];
        e12 = Subs(Mul<F>(v[2], kSqrt2), e13);
    } else {
        e10 = Adds(v[0], v[4]);
        e11 = Subs(v[0], v[4]);
        e13 = Adds(v[2], v[6]);
        e12 = Subs(Mul<F>(Subs(v[2], v[6]), kSqrt2), e13);
    }
    const __m128i e0 = Adds(e10, e13);
    const __m128i e3 = Subs(e10, e13);
    const __m128i e1 = Adds(e11, e12);
    const __m128i e2 = Subs(e11, e12);

    v[0] = Adds(e0, t7);
    v[7] = Subs(e0, t7);
    v[1] = Adds(e1, t6);
    v[6] = Subs(e1, t6);
    v[2] = Adds(e2, t5);
    v[5] = Subs(e2, t5);
    v[4] = Adds(e3, t4);
    v[3] = Subs(e3, t4);
}

// Final rounding shift and clamp. 8-bit results are clamped to 0..255 by the
// unsigned-saturating pack that stores them.
template <AanArith A, AanOut O>
ZVOPIX_INLINE __m128i AanFinal(__m128i v) {
    if constexpr (A == AanArith::Single)
        v = _mm_srai_epi16(Adds(v, _mm_set1_epi16(16)), 5);
    else if constexpr (O == AanOut::U8)
        v = _mm_srai_epi16(v, 4);
    else
        v = _mm_srai_epi16(Adds(v, _mm_set1_epi16(8)), 4);
    if constexpr (O == AanOut::S16)
        v = _mm_min_epi16(_mm_max_epi16(v, _mm_set1_epi16(-256)), _mm_set1_epi16(255));
    return v;
}

// Transpose of eight vectors whose lanes 0..3 hold data into four vectors of eight.
ZVOPIX_INLINE void Transpose8x4_16(__m128i (&v)[8]) {
    const __m128i a0 = _mm_unpacklo_epi16(v[0], v[1]);
    const __m128i a1 = _mm_unpacklo_epi16(v[2], v[3]);
    const __m128i a2 = _mm_unpacklo_epi16(v[4], v[5]);
    const __m128i a3 = _mm_unpacklo_epi16(v[6], v[7]);
    const __m128i b0 = _mm_unpacklo_epi32(a0, a1);
    const __m128i b1 = _mm_unpackhi_epi32(a0, a1);
    const __m128i b2 = _mm_unpacklo_epi32(a2, a3);
    const __m128i b3 = _mm_unpackhi_epi32(a2, a3);
    v[0] = _mm_unpacklo_epi64(b0, b2);
    v[1] = _mm_unpackhi_epi64(b0, b2);
    v[2] = _mm_unpacklo_epi64(b1, b3);
    v[3] = _mm_unpackhi_epi64(b1, b3);
}

// The eight output rows of one block in 16-bit lanes (8-bit output still to be
// packed). Every coefficient the path reads is read before anything is stored.
template <AanArith A, AanOut O>
ZVOPIX_INLINE void AanBlock(const int16_t* src, int32_t count, __m128i (&out)[8]) {
    constexpr int kPrescaleShift = A == AanArith::Single ? 4 : 3;
    constexpr MulForm kSecondPass = A == AanArith::Single ? MulForm::Q14Doubled : MulForm::Q14;
    __m128i v[8];
    if (count >= 10) {
        for (int r = 0; r < 8; ++r)
            v[r] = _mm_mulhi_epi16(_mm_slli_epi16(simd::Load16(src + 8 * r), kPrescaleShift),
                                   simd::Load16Aligned(kAanPrescale + 8 * r));
        AanStage<A, MulForm::Q14, false>(v);
        simd::Transpose8x8_16(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        AanStage<A, kSecondPass, false>(v);
    } else if (count >= 1) {
        for (int r = 0; r < 4; ++r)
            v[r] = _mm_mulhi_epi16(_mm_slli_epi16(simd::Load8(src + 8 * r), kPrescaleShift),
                                   simd::Load8(kAanPrescale + 8 * r));
        AanStage<A, MulForm::Q14, true>(v);
        Transpose8x4_16(v);
        AanStage<A, kSecondPass, true>(v);
    } else {
        // Element 0 is read only where it is used: a 16-bit block with a
        // negative count is all zeros and its source is not read at all.
        int32_t value = 0;
        if constexpr (O == AanOut::U8)
            value = Clip3(0, 255, src[0] >> 3);
        else if (count == 0)
            value = Clip3(-256, 255, src[0] / 8);
        const __m128i dc = _mm_set1_epi16(static_cast<int16_t>(value));
        for (int y = 0; y < 8; ++y) out[y] = dc;
        return;
    }
    for (int y = 0; y < 8; ++y) out[y] = AanFinal<A, O>(v[y]);
}

template <AanOut O>
using AanSample = std::conditional_t<O == AanOut::U8, uint8_t, int16_t>;

// One block, single-block arithmetic, rows written top to bottom.
template <AanOut O>
StatusCode InvAANTSingle(const int16_t* src, AanSample<O>* dst, int32_t dstPitch, int32_t count) {
    __m128i rows[8];
    AanBlock<AanArith::Single, O>(src, count, rows);
    for (int y = 0; y < 8; y += 2) {
        if constexpr (O == AanOut::U8) {
            const __m128i p = _mm_packus_epi16(rows[y], rows[y + 1]);
            simd::Store8(Row(dst, dstPitch, y), p);
            simd::Store8(Row(dst, dstPitch, y + 1), _mm_srli_si128(p, 8));
        } else {
            simd::Store16(Row(dst, dstPitch, y), rows[y]);
            simd::Store16(Row(dst, dstPitch, y + 1), rows[y + 1]);
        }
    }
    return StatusOk;
}

// Which blocks of a two-block form are transformed; the other one gives zeros.
enum class PairBlocks { Both, UOnly, VOnly };

// Two blocks, two-block arithmetic, interleaved U, V. Both blocks are computed
// into registers before the first store, so the destination never serves as
// scratch: a source overlapping it or a pitch below the row width cannot feed
// staged values back into the result. The 8-bit form writes its rows bottom to
// top, the 16-bit forms top to bottom.
template <AanOut O, PairBlocks B>
StatusCode InvAANTPair(const int16_t* srcU, const int16_t* srcV, AanSample<O>* dst, int32_t dstPitch, int32_t countU,
                 int32_t countV) {
    __m128i u[8], v[8];
    if constexpr (B == PairBlocks::VOnly)
        for (int y = 0; y < 8; ++y) u[y] = _mm_setzero_si128();
    else
        AanBlock<AanArith::Pair, O>(srcU, countU, u);
    if constexpr (B == PairBlocks::UOnly)
        for (int y = 0; y < 8; ++y) v[y] = _mm_setzero_si128();
    else
        AanBlock<AanArith::Pair, O>(srcV, countV, v);

    if constexpr (O == AanOut::U8) {
        for (int y = 6; y >= 0; y -= 2) {
            const __m128i pu = _mm_packus_epi16(u[y], u[y + 1]);
            const __m128i pv = _mm_packus_epi16(v[y], v[y + 1]);
            simd::Store16(Row(dst, dstPitch, y + 1), _mm_unpackhi_epi8(pu, pv));
            simd::Store16(Row(dst, dstPitch, y), _mm_unpacklo_epi8(pu, pv));
        }
    } else {
        for (int y = 0; y < 8; ++y) {
            int16_t* row = Row(dst, dstPitch, y);
            simd::Store16(row, _mm_unpacklo_epi16(u[y], v[y]));
            simd::Store16(row + 8, _mm_unpackhi_epi16(u[y], v[y]));
        }
    }
    return StatusOk;
}

constexpr auto DCT8x8InvAANT_16s8u = &InvAANTSingle<AanOut::U8>;
constexpr auto DCT8x8InvAANT_16s = &InvAANTSingle<AanOut::S16>;
constexpr auto DCT8x8InvAANTPair_16s8u = &InvAANTPair<AanOut::U8, PairBlocks::Both>;
constexpr auto DCT8x8InvAANTPair_16s = &InvAANTPair<AanOut::S16, PairBlocks::Both>;
constexpr auto DCT8x8InvAANTPairU_16s = &InvAANTPair<AanOut::S16, PairBlocks::UOnly>;
constexpr auto DCT8x8InvAANTPairV_16s = &InvAANTPair<AanOut::S16, PairBlocks::VOnly>;

// The 16-bit two-block kernels by the signs of the counts: both non-negative,
// only countV negative, countU negative.
constexpr decltype(DCT8x8InvAANTPair_16s) kAanPair16sKernels[3] = {
    DCT8x8InvAANTPair_16s,
    DCT8x8InvAANTPairU_16s,
    DCT8x8InvAANTPairV_16s,
};

}  // namespace
}  // namespace zvopix

ZVOPIX_EXPORT StatusCode zvoiDCT8x8Inv_AANTransposed_16s8u_C1R(const int16_t* src, uint8_t* dst, int32_t dstPitch,
                                                               int32_t count) {
    if (!src || !dst) return StatusNullPointer;
    if (dstPitch < 1) return StatusBadPitch;
    return zvopix::DCT8x8InvAANT_16s8u(src, dst, dstPitch, count);
}

ZVOPIX_EXPORT StatusCode zvoiDCT8x8Inv_AANTransposed_16s_C1R(const int16_t* src, int16_t* dst, int32_t dstPitch,
                                                             int32_t count) {
    if (!src || !dst) return StatusNullPointer;
    if (dstPitch < 1) return StatusBadPitch;
    return zvopix::DCT8x8InvAANT_16s(src, dst, dstPitch, count);
}

ZVOPIX_EXPORT StatusCode zvoiDCT8x8Inv_AANTransposed_16s8u_P2C2R(const int16_t* srcU, const int16_t* srcV,
                                                                 uint8_t* dst, int32_t dstPitch, int32_t countU,
                                                                 int32_t countV) {
    if (!srcU || !srcV || !dst) return StatusNullPointer;
    if (dstPitch < 1) return StatusBadPitch;
    return zvopix::DCT8x8InvAANTPair_16s8u(srcU, srcV, dst, dstPitch, countU, countV);
}

ZVOPIX_EXPORT StatusCode zvoiDCT8x8Inv_AANTransposed_16s_P2C2R(const int16_t* srcU, const int16_t* srcV,
                                                               int16_t* dst, int32_t dstPitch, int32_t countU,
                                                               int32_t countV) {
    if (!srcU || !srcV || !dst) return StatusNullPointer;
    if (dstPitch < 1) return StatusBadPitch;
    const int kernel = countU < 0 ? 2 : (countV < 0 ? 1 : 0);
    return zvopix::kAanPair16sKernels[kernel](srcU, srcV, dst, dstPitch, countU, countV);
}
