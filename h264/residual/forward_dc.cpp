// H.264 forward DC transforms with quantisation: the built-in-factor functions
// with the level limit (4:2:0 chroma and Intra16x16 luma), and the family with
// an optional caller scale for the three DC shapes with 16-bit and 32-bit
// coefficients. A whole DC block lives in one to four registers.
#include "h264/residual/forward_dc.h"

#include "h264/residual/forward_simd.h"
#include "h264/residual/level_scale.h"
#include "zvopix/h264_residual.h"

namespace zvopix {
namespace {

// ---- transforms, 16-bit lanes ----

// 2x2 Hadamard of the four values in the low half: (c0 + c1) +- (c2 + c3),
// (c0 - c1) +- (c2 - c3); the high half of the result is zero.
template <class L>
ZVOPIX_INLINE __m128i Hadamard2x2_16(__m128i c) {
    const __m128i sw = _mm_shufflelo_epi16(c, _MM_SHUFFLE(2, 3, 0, 1));
    const __m128i x = _mm_unpacklo_epi16(L::Add(c, sw), L::Sub(c, sw));  // (s0, d0) in lanes 0-1, (s1, d1) in 4-5
    const __m128i x1 = _mm_srli_si128(x, 8);
    return _mm_move_epi64(_mm_unpacklo_epi32(L::Add(x, x1), L::Sub(x, x1)));
}

// One four-point Hadamard pass down the columns of a 4x4 block held as
// (row 0 | row 1), (row 2 | row 3): (x0 + x1) + (x2 + x3), (x0 + x1) - (x2 + x3),
// (x0 - x1) - (x2 - x3), (x0 - x1) + (x2 - x3).
template <class L>
ZVOPIX_INLINE void HadamardPass4x4_16(__m128i& r01, __m128i& r23) {
    const __m128i a = _mm_unpacklo_epi64(r01, r23), b = _mm_unpackhi_epi64(r01, r23);  // (x0 | x2), (x1 | x3)
    const __m128i s = L::Add(a, b), d = L::Sub(a, b);
    const __m128i lo = _mm_unpacklo_epi64(s, d), hi = _mm_unpackhi_epi64(s, d);
    const __m128i plus = L::Add(lo, hi), minus = L::Sub(lo, hi);  // (U0 | U3), (U1 | U2)
    r01 = _mm_unpacklo_epi64(plus, minus);
    r23 = _mm_unpackhi_epi64(minus, plus);
}

// Luma DC transform of the built-in-factor function: the vertical pass, then
// the horizontal pass with floor((p +- q) / 2) formed as ((p +- (q & 1)) >> 1)
// +- (q >> 1), so that the halving does not need the full sum. Saturating.
ZVOPIX_INLINE void LumaDcTransformHalving(__m128i& r01, __m128i& r23) {
    using L = fwd::SatLanes16;
    HadamardPass4x4_16<L>(r01, r23);
    fwd::TransposePairs(r01, r23);  // (z0 | z1), (z2 | z3), a lane per row
    const __m128i a = _mm_unpacklo_epi64(r01, r23), b = _mm_unpackhi_epi64(r01, r23);
    const __m128i s = L::Add(a, b), d = L::Sub(a, b);                                   // (p | q), (r | t)
    const __m128i lo = _mm_unpacklo_epi64(s, d), hi = _mm_unpackhi_epi64(s, d);         // (p | r), (q | t)
    const __m128i odd = _mm_and_si128(hi, _mm_set1_epi16(1)), half = _mm_srai_epi16(hi, 1);
    const __m128i sum = L::Add(_mm_srai_epi16(L::Add(lo, odd), 1), half);   // (F0 | F3)
    const __m128i diff = L::Sub(_mm_srai_epi16(L::Sub(lo, odd), 1), half);  // (F1 | F2)
    r01 = _mm_unpacklo_epi64(sum, diff);
    r23 = _mm_unpackhi_epi64(diff, sum);
    fwd::TransposePairs(r01, r23);
}

// Luma DC transform of the scaled family: both passes saturating, then >> 1.
template <class L>
ZVOPIX_INLINE void LumaDcTransformShift_16(__m128i& r01, __m128i& r23) {
    HadamardPass4x4_16<L>(r01, r23);
    fwd::TransposePairs(r01, r23);
    HadamardPass4x4_16<L>(r01, r23);
    fwd::TransposePairs(r01, r23);
    r01 = _mm_srai_epi16(r01, 1);
    r23 = _mm_srai_epi16(r23, 1);
}

// 4:2:2 chroma DC transform, 16-bit: row sums R and differences D and their
// negations, each formed exactly in 32 bits and saturated (so -R of a sum above
// 32767 is -32768), then a wrapping 4-point Hadamard down both columns.
ZVOPIX_INLINE __m128i Chroma2x4Transform_16(__m128i c) {
    const __m128i a = _mm_srai_epi32(_mm_slli_epi32(c, 16), 16), b = _mm_srai_epi32(c, 16);  // a_k, b_k
    const __m128i sum = _mm_add_epi32(a, b), diff = _mm_sub_epi32(a, b);
    const __m128i pairs01 = _mm_unpacklo_epi32(sum, diff), pairs23 = _mm_unpackhi_epi32(sum, diff);
    const __m128i zero = _mm_setzero_si128();
    const __m128i p = _mm_packs_epi32(pairs01, pairs23);  // pairs (R_k, D_k)
    const __m128i n = _mm_packs_epi32(_mm_sub_epi32(zero, pairs01), _mm_sub_epi32(zero, pairs23));
    const __m128i lo = _mm_unpacklo_epi32(p, n), hi = _mm_unpackhi_epi32(p, n);  // P0 -P0 P1 -P1, P2 -P2 P3 -P3
    const __m128i t0 = _mm_shuffle_epi32(p, _MM_SHUFFLE(0, 0, 0, 0));
    const __m128i t1 = _mm_shuffle_epi32(lo, _MM_SHUFFLE(3, 3, 2, 2));
    const __m128i t2 = _mm_shuffle_epi32(hi, _MM_SHUFFLE(0, 1, 1, 0));
    const __m128i t3 = _mm_shuffle_epi32(hi, _MM_SHUFFLE(3, 2, 3, 2));
    return _mm_add_epi16(_mm_add_epi16(t0, t1), _mm_add_epi16(t2, t3));
}

// ---- transforms, 32-bit lanes (wrapping) ----

ZVOPIX_INLINE __m128i Hadamard2x2_32(__m128i c) {
    const __m128i sw = _mm_shuffle_epi32(c, _MM_SHUFFLE(2, 3, 0, 1));
    const __m128i s = _mm_shuffle_epi32(_mm_add_epi32(c, sw), _MM_SHUFFLE(2, 0, 2, 0));
    const __m128i d = _mm_shuffle_epi32(_mm_sub_epi32(c, sw), _MM_SHUFFLE(2, 0, 2, 0));
    const __m128i x = _mm_unpacklo_epi32(s, d), x1 = _mm_srli_si128(x, 8);  // (s0 d0 s1 d1), (s1 d1)
    return _mm_unpacklo_epi64(_mm_add_epi32(x, x1), _mm_sub_epi32(x, x1));
}

// Pairs (R_k, D_k) of two rows held as (a b a' b').
ZVOPIX_INLINE __m128i RowSumsAndDifferences_32(__m128i v) {
    const __m128i sw = _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1));
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(_mm_add_epi32(v, sw), _MM_SHUFFLE(3, 1, 2, 0)),
                              _mm_shuffle_epi32(_mm_sub_epi32(v, sw), _MM_SHUFFLE(3, 1, 2, 0)));
}

ZVOPIX_INLINE void Chroma2x4Transform_32(__m128i* v) {
    const __m128i x0 = RowSumsAndDifferences_32(v[0]), x1 = RowSumsAndDifferences_32(v[1]);  // (P0 | P1), (P2 | P3)
    const __m128i x0s = _mm_shuffle_epi32(x0, _MM_SHUFFLE(1, 0, 3, 2)), x1s = _mm_shuffle_epi32(x1, _MM_SHUFFLE(1, 0, 3, 2));
    const __m128i a0 = _mm_unpacklo_epi64(_mm_add_epi32(x0, x0s), _mm_sub_epi32(x0, x0s));  // (P0 + P1 | P0 - P1)
    const __m128i a1 = _mm_unpacklo_epi64(_mm_add_epi32(x1, x1s), _mm_sub_epi32(x1, x1s));
    const __m128i plus = _mm_add_epi32(a0, a1), minus = _mm_sub_epi32(a0, a1);  // (F0 | F3), (F1 | F2)
    v[0] = _mm_unpacklo_epi64(plus, minus);
    v[1] = _mm_unpackhi_epi64(minus, plus);
}

ZVOPIX_INLINE void LumaDcTransformShift_32(__m128i* x) {
    inv4x4::HadamardPass<inv4x4::Lanes32>(x[0], x[1], x[2], x[3]);
    fwd::Transpose4x4_32(x[0], x[1], x[2], x[3]);
    inv4x4::HadamardPass<inv4x4::Lanes32>(x[0], x[1], x[2], x[3]);
    fwd::Transpose4x4_32(x[0], x[1], x[2], x[3]);
    for (int i = 0; i < 4; ++i) x[i] = _mm_srai_epi32(x[i], 1);
}

// ---- the scaled family ----

enum class DcShape { Chroma2x2, Chroma2x4, Luma4x4 };

template <DcShape kShape, class T>
struct DcBlock {
    static constexpr int kValues = kShape == DcShape::Chroma2x2 ? 4 : kShape == DcShape::Chroma2x4 ? 8 : 16;
    static constexpr int kBytes = kValues * static_cast<int>(sizeof(T));
    static constexpr int kRegs = kBytes < 16 ? 1 : kBytes / 16;
    __m128i v[kRegs];

    // Reads or writes exactly the block's bytes.
    ZVOPIX_INLINE void Load(const T* p) {
        if constexpr (kBytes == 8) v[0] = simd::Load8(p);
        else for (int i = 0; i < kRegs; ++i) v[i] = simd::Load16(p + i * 16 / sizeof(T));
    }
    ZVOPIX_INLINE void Store(T* p) const {
        if constexpr (kBytes == 8) simd::Store8(p, v[0]);
        else for (int i = 0; i < kRegs; ++i) simd::Store16(p + i * 16 / sizeof(T), v[i]);
    }
};

template <DcShape kShape, class T>
ZVOPIX_INLINE void TransformDc(DcBlock<kShape, T>& b) {
    if constexpr (sizeof(T) == 2) {
        if constexpr (kShape == DcShape::Chroma2x2) b.v[0] = Hadamard2x2_16<fwd::SatLanes16>(b.v[0]);
        else if constexpr (kShape == DcShape::Chroma2x4) b.v[0] = Chroma2x4Transform_16(b.v[0]);
        else LumaDcTransformShift_16<fwd::SatLanes16>(b.v[0], b.v[1]);
    } else {
        if constexpr (kShape == DcShape::Chroma2x2) b.v[0] = Hadamard2x2_32(b.v[0]);
        else if constexpr (kShape == DcShape::Chroma2x4) Chroma2x4Transform_32(b.v);
        else LumaDcTransformShift_32(b.v);
    }
}

// Rounding offset by shape: the 2x2 form and the unscaled 4x4 form use
// floor(2^s / 3) and floor(2^s / 6); the 2x4 form and the scaled 4x4 form use
// 682 and 342 x 2^(s - 11).
ZVOPIX_INLINE int32_t DcOffset(DcShape shape, int32_t s, bool intra, bool scaled) {
    if (shape == DcShape::Chroma2x2 || (shape == DcShape::Luma4x4 && !scaled)) return fwd::ThirdOrSixthOffset(s, intra);
    return (intra ? 682 : 342) << (s - 11);
}

template <DcShape kShape, class T>
void TransformQuantFwdDc(T* srcDst, T* tBlock, int32_t qp, int32_t* numLevels, int32_t intra, int32_t needTransform,
                         const int16_t* scanMatrix, int32_t* lastCoeff, const int16_t* scale) {
    const int32_t q = kShape == DcShape::Chroma2x4 ? qp + 3 : qp;
    const int32_t s = (scale ? 12 : 16) + q / 6;
    const int32_t m = scale ? static_cast<uint16_t>(*scale) : QuantFactor4x4[q % 6][0];
    const int32_t f = DcOffset(kShape, s, kShape == DcShape::Luma4x4 || intra != 0, scale != nullptr);
    const __m128i sv = _mm_cvtsi32_si128(s);

    DcBlock<kShape, T> F, level;
    if (needTransform) {
        F.Load(srcDst);
        TransformDc(F);
        F.Store(tBlock);
    } else {
        F.Load(tBlock);
    }
    fwd::LevelSummary summary;
    if constexpr (sizeof(T) == 2) {
        const __m128i mv = _mm_set1_epi16(static_cast<int16_t>(m)), fv = _mm_set1_epi32(f);
        for (int i = 0; i < F.kRegs; ++i) {
            level.v[i] = _mm_sign_epi16(fwd::QuantMagnitude16(F.v[i], mv, fv, sv), F.v[i]);
            const __m128i zero = fwd::ZeroLanes16(level.v[i]);
            if (scanMatrix) summary.Add(zero, simd::Load16(scanMatrix + 8 * i));
            else summary.Add(zero);
        }
    } else {
        const __m128i mv = _mm_set1_epi32(m), fv = _mm_set_epi32(0, f, 0, f);
        for (int i = 0; i < F.kRegs; ++i) level.v[i] = fwd::QuantLevels32Wide(F.v[i], mv, fv, sv);
        for (int i = 0; i < F.kRegs; i += 2) {
            const __m128i zero = fwd::ZeroLanes32(level.v[i], i + 1 < F.kRegs ? level.v[i + 1] : _mm_setzero_si128());
            if (scanMatrix) summary.Add(zero, simd::Load16(scanMatrix + 4 * i));
            else summary.Add(zero);
        }
    }
    level.Store(srcDst);
    // The chroma forms test the level at position 0, the luma forms the
    // transformed value there.
    const int32_t dc = _mm_cvtsi128_si32(kShape == DcShape::Luma4x4 ? F.v[0] : level.v[0]);
    *numLevels = summary.SignedCount((sizeof(T) == 2 ? (dc & 0xFFFF) : dc) != 0);
    if (lastCoeff) *lastCoeff = summary.LastScan();
}

// Shift, factor and offset of the built-in-factor DC functions for QP.
struct DcQuant {
    int32_t s, m, f;
};

ZVOPIX_INLINE DcQuant BuiltInDcQuant(int32_t qp, bool intra) {
    const int32_t s = 16 + qp / 6;
    return {s, QuantFactor4x4[qp % 6][0], fwd::ThirdOrSixthOffset(s, intra)};
}

// The chroma members of the scaled family: pointers, then QP 0..maxQp.
template <DcShape kShape, class T, int32_t kMaxQp>
ZVOPIX_INLINE StatusCode ChromaDcEntry(T* pSrcDst, T* pTBlock, int32_t QP, int32_t* pNumLevels, int32_t intra,
                                       int32_t needTransform, const int16_t* pScale) {
    if (!pSrcDst || !pTBlock || !pNumLevels) return StatusNullPointer;
    if (QP < 0 || QP > kMaxQp) return StatusOutOfRange;
    TransformQuantFwdDc<kShape, T>(pSrcDst, pTBlock, QP, pNumLevels, intra, needTransform, nullptr, nullptr, pScale);
    return StatusOk;
}

template <class T, int32_t kMaxQp>
ZVOPIX_INLINE StatusCode LumaDcEntry(T* pSrcDst, T* pTBlock, int32_t QP, int32_t* pNumLevels, int32_t needTransform,
                                     const int16_t* pScanMatrix, int32_t* pLastCoeff, const int16_t* pScale) {
    if (!pSrcDst || !pTBlock || !pNumLevels || !pScanMatrix || !pLastCoeff) return StatusNullPointer;
    if (QP < 0 || QP > kMaxQp) return StatusOutOfRange;
    TransformQuantFwdDc<DcShape::Luma4x4, T>(pSrcDst, pTBlock, QP, pNumLevels, 1, needTransform, pScanMatrix,
                                             pLastCoeff, pScale);
    return StatusOk;
}

}  // namespace

StatusCode TransformQuantChromaDC2x2_H264_16s(int16_t* pSrcDst, int16_t* pTBlock, uint8_t needTransform, int32_t f,
                                              int32_t m, int32_t s, int8_t* pNumLevels) {
    __m128i F;
    if (needTransform) {
        F = Hadamard2x2_16<fwd::WrapLanes16>(simd::Load8(pSrcDst));
        simd::Store8(pTBlock, F);
    } else {
        F = simd::Load8(pTBlock);
    }
    const __m128i q = fwd::QuantMagnitude16(F, _mm_set1_epi16(static_cast<int16_t>(m)), _mm_set1_epi32(f),
                                            _mm_cvtsi32_si128(s));
    const __m128i level = _mm_sign_epi16(q, F);
    simd::Store8(pSrcDst, level);
    fwd::LevelSummary summary;
    summary.Add(fwd::ZeroLanes16(level));
    *pNumLevels = static_cast<int8_t>(summary.SignedCount((_mm_cvtsi128_si32(level) & 0xFFFF) != 0));
    const bool over = _mm_movemask_epi8(_mm_cmpgt_epi16(q, _mm_set1_epi16(fwd::kLevelLimit))) != 0;
    return over ? StatusLevelOverflow : StatusOk;
}

StatusCode TransformQuantLumaDC4x4_H264_16s(int16_t* pSrcDst, int16_t* pTBlock, uint8_t needTransform, int32_t f,
                                            int32_t m, int32_t s, int8_t* pNumLevels, const int16_t* pScanMatrix,
                                            uint8_t* pLastCoeff) {
    __m128i F01, F23;
    if (needTransform) {
        F01 = simd::Load16(pSrcDst);
        F23 = simd::Load16(pSrcDst + 8);
        LumaDcTransformHalving(F01, F23);
        simd::Store16(pTBlock, F01);
        simd::Store16(pTBlock + 8, F23);
    } else {
        F01 = simd::Load16(pTBlock);
        F23 = simd::Load16(pTBlock + 8);
    }
    const __m128i mv = _mm_set1_epi16(static_cast<int16_t>(m)), fv = _mm_set1_epi32(f), sv = _mm_cvtsi32_si128(s);
    const __m128i q01 = fwd::QuantMagnitude16(F01, mv, fv, sv), q23 = fwd::QuantMagnitude16(F23, mv, fv, sv);
    const __m128i l01 = _mm_sign_epi16(q01, F01), l23 = _mm_sign_epi16(q23, F23);
    // Rows are quantised in order: those before the first one over the limit
    // are stored, the others keep what they held.
    const int firstRow = fwd::FirstRowOverLimit(q01, q23);
    fwd::StoreRows4x4(pSrcDst, l01, l23, 0, firstRow);
    if (firstRow < 4) return StatusLevelOverflow;
    fwd::LevelSummary summary;
    summary.Add(fwd::ZeroLanes16(l01), simd::Load16(pScanMatrix));
    summary.Add(fwd::ZeroLanes16(l23), simd::Load16(pScanMatrix + 8));
    *pLastCoeff = static_cast<uint8_t>(summary.LastScan() & 0x7F);
    *pNumLevels = static_cast<int8_t>(summary.SignedCount((_mm_cvtsi128_si32(l01) & 0xFFFF) != 0));
    return StatusOk;
}

}  // namespace zvopix

ZVOPIX_EXPORT StatusCode zvoiTransformQuantChromaDC_H264_16s_C1I(int16_t* pSrcDst, int16_t* pTBlock, int32_t QP,
                                                                int8_t* pNumLevels, uint8_t intra,
                                                                uint8_t needTransform) {
    if (!pSrcDst || !pTBlock || !pNumLevels) return StatusNullPointer;
    if (QP < 0 || QP > 39) return StatusOutOfRange;
    const zvopix::DcQuant k = zvopix::BuiltInDcQuant(QP, intra != 0);
    return zvopix::TransformQuantChromaDC2x2_H264_16s(pSrcDst, pTBlock, needTransform, k.f, k.m, k.s, pNumLevels);
}

ZVOPIX_EXPORT StatusCode zvoiTransformQuantLumaDC_H264_16s_C1I(int16_t* pSrcDst, int16_t* pTBlock, int32_t QP,
                                                              int8_t* pNumLevels, uint8_t needTransform,
                                                              const int16_t* pScanMatrix, uint8_t* pLastCoeff) {
    if (!pSrcDst || !pTBlock || !pNumLevels || !pScanMatrix || !pLastCoeff) return StatusNullPointer;
    if (QP < 0 || QP > 51) return StatusOutOfRange;
    const zvopix::DcQuant k = zvopix::BuiltInDcQuant(QP, true);
    return zvopix::TransformQuantLumaDC4x4_H264_16s(pSrcDst, pTBlock, needTransform, k.f, k.m, k.s, pNumLevels,
                                                    pScanMatrix, pLastCoeff);
}

ZVOPIX_EXPORT StatusCode zvoiTransformQuantFwdChromaDC2x2_H264_16s_C1I(int16_t* pSrcDst, int16_t* pTBlock, int32_t QP,
                                                                      int32_t* pNumLevels, int32_t intra,
                                                                      int32_t needTransform, const int16_t* pScale) {
    return zvopix::ChromaDcEntry<zvopix::DcShape::Chroma2x2, int16_t, 39>(pSrcDst, pTBlock, QP, pNumLevels, intra,
                                                                          needTransform, pScale);
}

ZVOPIX_EXPORT StatusCode zvoiTransformQuantFwdChromaDC2x2_H264_32s_C1I(int32_t* pSrcDst, int32_t* pTBlock, int32_t QP,
                                                                      int32_t* pNumLevels, int32_t intra,
                                                                      int32_t needTransform, const int16_t* pScale) {
    return zvopix::ChromaDcEntry<zvopix::DcShape::Chroma2x2, int32_t, 75>(pSrcDst, pTBlock, QP, pNumLevels, intra,
                                                                          needTransform, pScale);
}

ZVOPIX_EXPORT StatusCode zvoiTransformQuantFwdChromaDC2x4_H264_16s_C1I(int16_t* pSrcDst, int16_t* pTBlock, int32_t QP,
                                                                      int32_t* pNumLevels, int32_t intra,
                                                                      int32_t needTransform, const int16_t* pScale) {
    return zvopix::ChromaDcEntry<zvopix::DcShape::Chroma2x4, int16_t, 39>(pSrcDst, pTBlock, QP, pNumLevels, intra,
                                                                          needTransform, pScale);
}

ZVOPIX_EXPORT StatusCode zvoiTransformQuantFwdChromaDC2x4_H264_32s_C1I(int32_t* pSrcDst, int32_t* pTBlock, int32_t QP,
                                                                      int32_t* pNumLevels, int32_t intra,
                                                                      int32_t needTransform, const int16_t* pScale) {
    return zvopix::ChromaDcEntry<zvopix::DcShape::Chroma2x4, int32_t, 75>(pSrcDst, pTBlock, QP, pNumLevels, intra,
                                                                          needTransform, pScale);
}

ZVOPIX_EXPORT StatusCode zvoiTransformQuantFwdLumaDC4x4_H264_16s_C1I(int16_t* pSrcDst, int16_t* pTBlock, int32_t QP,
                                                                    int32_t* pNumLevels, int32_t needTransform,
                                                                    const int16_t* pScanMatrix, int32_t* pLastCoeff,
                                                                    const int16_t* pScale) {
    return zvopix::LumaDcEntry<int16_t, 51>(pSrcDst, pTBlock, QP, pNumLevels, needTransform, pScanMatrix, pLastCoeff,
                                            pScale);
}

ZVOPIX_EXPORT StatusCode zvoiTransformQuantFwdLumaDC4x4_H264_32s_C1I(int32_t* pSrcDst, int32_t* pTBlock, int32_t QP,
                                                                    int32_t* pNumLevels, int32_t needTransform,
                                                                    const int16_t* pScanMatrix, int32_t* pLastCoeff,
                                                                    const int16_t* pScale) {
    return zvopix::LumaDcEntry<int32_t, 87>(pSrcDst, pTBlock, QP, pNumLevels, needTransform, pScanMatrix, pLastCoeff,
                                            pScale);
}
