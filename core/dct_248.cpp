// Forward and inverse 2-4-8 DCT of an 8x8 block in place: the eight lines form
// two interleaved fields; vertically a 4-point DCT runs over the sums and over
// the differences of the line pairs (2z, 2z + 1), horizontally the ordinary
// 8-point DCT. 16-bit fixed point with 32-bit multiply-accumulate sums; every
// saturation and wrap below is part of the result, and 32-bit sums wrap, so
// their terms may be grouped in any order.
#include "core/base.h"
#include "core/simd.h"
#include "zvopix/core.h"

namespace zvopix {
namespace {

ZVOPIX_INLINE __m128i Adds(__m128i a, __m128i b) { return _mm_adds_epi16(a, b); }
ZVOPIX_INLINE __m128i Subs(__m128i a, __m128i b) { return _mm_subs_epi16(a, b); }

// ---- forward ----

constexpr int16_t kTanPi8 = 27146;  // tan(pi/8), 16 fraction bits

// 2^15 cos(j pi / 16) / sqrt(2) (even coefficient rows) and 2^15 cos(pi/8)
// cos(j pi / 16) (odd rows, whose vertical step leaves out sqrt(2) cos(pi/8)).
constexpr int16_t kRowK[8] = {0, 22725, 21407, 19266, 16384, 12873, 8867, 4520};
constexpr int16_t kRowL[8] = {0, 29692, 27969, 25172, 21407, 16819, 11585, 5906};

// pmaddwd weights against (s0, s1, s2, s3, d0, d1, d2, d3) of a row: vector q
// yields the two partial sums of coefficient 2q (from the s) and of 2q + 1
// (from the d).
struct FwdRowWeights {
    alignas(16) int16_t w[4][8];
};

constexpr FwdRowWeights MakeFwdRowWeights(const int16_t (&W)[8]) {
    return {{
        {W[4], W[4], W[4], W[4], W[1], W[3], W[5], W[7]},
        {W[2], W[6], static_cast<int16_t>(-W[6]), static_cast<int16_t>(-W[2]),
         W[3], static_cast<int16_t>(-W[7]), static_cast<int16_t>(-W[1]), static_cast<int16_t>(-W[5])},
        {W[4], static_cast<int16_t>(-W[4]), static_cast<int16_t>(-W[4]), W[4],
         W[5], static_cast<int16_t>(-W[1]), W[7], W[3]},
        {W[6], static_cast<int16_t>(-W[2]), W[2], static_cast<int16_t>(-W[6]),
         W[7], static_cast<int16_t>(-W[5]), W[3], static_cast<int16_t>(-W[1])},
    }};
}

constexpr FwdRowWeights kFwdRowWeights[2] = {MakeFwdRowWeights(kRowK), MakeFwdRowWeights(kRowL)};

alignas(16) constexpr uint8_t kReverseLanes[16] = {14, 15, 12, 13, 10, 11, 8, 9, 6, 7, 4, 5, 2, 3, 0, 1};

// 4-point forward step of the vertical direction on four pair sums (or
// differences), one vector per pair, eight columns at once.
ZVOPIX_INLINE void FwdFourPoint(__m128i a0, __m128i a1, __m128i a2, __m128i a3, __m128i* out) {
    const __m128i e = Adds(a0, a3), f = Subs(a0, a3), g = Adds(a1, a2), h = Subs(a1, a2);
    const __m128i F = _mm_slli_epi16(f, 3), H = _mm_slli_epi16(h, 3);
    const __m128i tan = _mm_set1_epi16(kTanPi8);
    out[0] = _mm_slli_epi16(Adds(e, g), 3);
    out[2] = _mm_slli_epi16(Subs(e, g), 3);
    out[1] = Adds(_mm_mulhi_epi16(H, tan), F);
    out[3] = Subs(_mm_mulhi_epi16(F, tan), H);
}

// 8-point forward DCT of one row: ((weighted sum + 2^19) >> 20) per coefficient.
ZVOPIX_INLINE __m128i FwdRow(__m128i y, const FwdRowWeights& W) {
    const __m128i rev = _mm_shuffle_epi8(y, simd::Load16Aligned(kReverseLanes));
    const __m128i sd = _mm_unpacklo_epi64(Adds(y, rev), Subs(y, rev));
    const __m128i x0123 = _mm_hadd_epi32(_mm_madd_epi16(sd, simd::Load16Aligned(W.w[0])),
                                         _mm_madd_epi16(sd, simd::Load16Aligned(W.w[1])));
    const __m128i x4567 = _mm_hadd_epi32(_mm_madd_epi16(sd, simd::Load16Aligned(W.w[2])),
                                         _mm_madd_epi16(sd, simd::Load16Aligned(W.w[3])));
    const __m128i round = _mm_set1_epi32(1 << 19);
    return _mm_packs_epi32(_mm_srai_epi32(_mm_add_epi32(x0123, round), 20),
                           _mm_srai_epi32(_mm_add_epi32(x4567, round), 20));
}

StatusCode DCT2x4x8Frw_16s(int16_t* block) {
    __m128i p[8];
    for (int y = 0; y < 8; ++y) p[y] = simd::Load16(block + 8 * y);
    __m128i v[8];
    FwdFourPoint(Adds(p[0], p[1]), Adds(p[2], p[3]), Adds(p[4], p[5]), Adds(p[6], p[7]), v);
    FwdFourPoint(Subs(p[0], p[1]), Subs(p[2], p[3]), Subs(p[4], p[5]), Subs(p[6], p[7]), v + 4);
    for (int r = 0; r < 8; ++r) simd::Store16(block + 8 * r, FwdRow(v[r], kFwdRowWeights[r & 1]));
    return StatusOk;
}

// ---- inverse ----

ZVOPIX_INLINE __m128i Pairs(int16_t a, int16_t b) {
    return _mm_set1_epi32(static_cast<int32_t>(static_cast<uint16_t>(a) | (static_cast<uint32_t>(static_cast<uint16_t>(b)) << 16)));
}

// Low 16 bits of each 32-bit lane, eight lanes from two vectors.
ZVOPIX_INLINE __m128i WrapTo16(__m128i lo, __m128i hi) {
    return _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(lo, 16), 16), _mm_srai_epi32(_mm_slli_epi32(hi, 16), 16));
}

// Row-step sums of four rows: the eight (c_a, c_b) pairs of each row interleaved.
struct InvRowSums {
    __m128i o0, o3, t1, t2, e0, e1, e2, e3;  // 32-bit lanes, before packing
};

ZVOPIX_INLINE InvRowSums InvRowHalf(__m128i c04, __m128i c26, __m128i c17, __m128i c35) {
    const __m128i P = _mm_madd_epi16(c17, Pairs(22725, 4520));
    const __m128i Q = _mm_madd_epi16(c17, Pairs(4520, -22725));
    const __m128i U = _mm_madd_epi16(c35, Pairs(19265, 12872));
    const __m128i V = _mm_madd_epi16(c35, Pairs(-12872, 19265));
    const __m128i E0 = _mm_madd_epi16(c04, Pairs(16384, 16384));
    const __m128i E1 = _mm_madd_epi16(c04, Pairs(16384, -16384));
    const __m128i O0 = _mm_madd_epi16(c26, Pairs(21406, 8866));
    const __m128i O1 = _mm_madd_epi16(c26, Pairs(8866, -21406));
    const __m128i r15 = _mm_set1_epi32(1 << 14), r14 = _mm_set1_epi32(1 << 13);
    InvRowSums s;
    s.o0 = _mm_srai_epi32(_mm_add_epi32(_mm_add_epi32(P, U), r15), 15);
    s.o3 = _mm_srai_epi32(_mm_add_epi32(_mm_add_epi32(Q, V), r15), 15);
    s.t1 = _mm_srai_epi32(_mm_add_epi32(_mm_sub_epi32(_mm_add_epi32(P, Q), _mm_add_epi32(U, V)), r14), 14);
    s.t2 = _mm_srai_epi32(_mm_add_epi32(_mm_sub_epi32(_mm_sub_epi32(P, Q), _mm_sub_epi32(U, V)), r14), 14);
    const __m128i E0r = _mm_add_epi32(E0, r15), E1r = _mm_add_epi32(E1, r15);
    s.e0 = _mm_srai_epi32(_mm_add_epi32(E0r, O0), 15);
    s.e3 = _mm_srai_epi32(_mm_sub_epi32(E0r, O0), 15);
    s.e1 = _mm_srai_epi32(_mm_add_epi32(E1r, O1), 15);
    s.e2 = _mm_srai_epi32(_mm_sub_epi32(E1r, O1), 15);
    return s;
}

// 4-point inverse step of the column direction, eight columns at once.
ZVOPIX_INLINE void InvFourPoint(__m128i r0, __m128i r1, __m128i r2, __m128i r3, __m128i* out) {
    const __m128i t0 = Adds(r0, r2), t1 = Subs(r0, r2);
    const __m128i a = _mm_slli_epi16(r1, 2), b = _mm_slli_epi16(r3, 2);
    const __m128i k21406 = _mm_set1_epi16(21406), k8866 = _mm_set1_epi16(8866);
    const __m128i m0 = Adds(_mm_mulhi_epi16(a, k21406), _mm_mulhi_epi16(b, k8866));
    const __m128i m1 = Subs(_mm_mulhi_epi16(a, k8866), _mm_mulhi_epi16(b, k21406));
    const __m128i r = _mm_set1_epi16(32);
    out[0] = _mm_srai_epi16(Adds(Adds(t0, m0), r), 6);
    out[1] = _mm_srai_epi16(Adds(Adds(t1, m1), r), 6);
    out[2] = _mm_srai_epi16(Adds(Subs(t1, m1), r), 6);
    out[3] = _mm_srai_epi16(Adds(Subs(t0, m0), r), 6);
}

StatusCode DCT2x4x8Inv_16s(int16_t* block) {
    // Row step on the transposed block: c[u] holds coefficient u of all eight rows.
    __m128i c[8];
    for (int v = 0; v < 8; ++v) c[v] = simd::Load16(block + 8 * v);
    simd::Transpose8x8_16(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
    for (int u = 0; u < 8; ++u) c[u] = _mm_slli_epi16(c[u], 4);
    const InvRowSums lo = InvRowHalf(_mm_unpacklo_epi16(c[0], c[4]), _mm_unpacklo_epi16(c[2], c[6]),
                                     _mm_unpacklo_epi16(c[1], c[7]), _mm_unpacklo_epi16(c[3], c[5]));
    const InvRowSums hi = InvRowHalf(_mm_unpackhi_epi16(c[0], c[4]), _mm_unpackhi_epi16(c[2], c[6]),
                                     _mm_unpackhi_epi16(c[1], c[7]), _mm_unpackhi_epi16(c[3], c[5]));
    // (11585 t + 2^14) >> 15 is exactly the rounding high-half product.
    const __m128i k11585 = _mm_set1_epi16(11585);
    const __m128i o0 = _mm_packs_epi32(lo.o0, hi.o0), o3 = _mm_packs_epi32(lo.o3, hi.o3);
    const __m128i o1 = _mm_mulhrs_epi16(WrapTo16(lo.t1, hi.t1), k11585);
    const __m128i o2 = _mm_mulhrs_epi16(WrapTo16(lo.t2, hi.t2), k11585);
    const __m128i e0 = _mm_packs_epi32(lo.e0, hi.e0), e1 = _mm_packs_epi32(lo.e1, hi.e1);
    const __m128i e2 = _mm_packs_epi32(lo.e2, hi.e2), e3 = _mm_packs_epi32(lo.e3, hi.e3);
    __m128i y[8] = {Adds(e0, o0), Adds(e1, o1), Adds(e2, o2), Adds(e3, o3),
                    Subs(e3, o3), Subs(e2, o2), Subs(e1, o1), Subs(e0, o0)};
    simd::Transpose8x8_16(y[0], y[1], y[2], y[3], y[4], y[5], y[6], y[7]);

    // Column step: pair sums from rows 0..3, pair differences from rows 4..7.
    __m128i S[4], D[4];
    InvFourPoint(y[0], y[1], y[2], y[3], S);
    InvFourPoint(y[4], y[5], y[6], y[7], D);
    for (int k = 0; k < 4; ++k) {
        simd::Store16(block + 8 * (2 * k), Adds(S[k], D[k]));
        simd::Store16(block + 8 * (2 * k + 1), Subs(S[k], D[k]));
    }
    return StatusOk;
}

}  // namespace
}  // namespace zvopix

ZVOPIX_EXPORT StatusCode zvoiDCT2x4x8Frw_16s_C1I(int16_t* srcDst) {
    if (!srcDst) return StatusNullPointer;
    return zvopix::DCT2x4x8Frw_16s(srcDst);
}

ZVOPIX_EXPORT StatusCode zvoiDCT2x4x8Inv_16s_C1I(int16_t* srcDst) {
    if (!srcDst) return StatusNullPointer;
    return zvopix::DCT2x4x8Inv_16s(srcDst);
}
