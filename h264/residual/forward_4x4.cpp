// H.264 forward 4x4 core transform with quantisation. The whole block is held
// in two registers of 16-bit lanes (rows 0-1 and 2-3) or four of 32-bit lanes;
// each pass transposes the block so that a lane holds one line and runs the
// butterfly on all four lines at once.
#include "h264/residual/forward_4x4.h"

#include <array>

#include "h264/residual/forward_simd.h"
#include "h264/residual/level_scale.h"
#include "zvopix/h264_residual.h"

namespace zvopix {
namespace {

using fwd::LoadBlock;
using fwd::StoreBlock;

// QuantFactor4x4 with 32-bit entries, for the in-place function.
constexpr std::array<std::array<int32_t, 16>, 6> WidenFactors() {
    std::array<std::array<int32_t, 16>, 6> t{};
    for (int q = 0; q < 6; ++q)
        for (int p = 0; p < 16; ++p) t[q][p] = QuantFactor4x4[q][p];
    return t;
}
alignas(16) constexpr std::array<std::array<int32_t, 16>, 6> QuantFactor4x4_32s = WidenFactors();

// One butterfly pass over four lines given as (x0 | x1), (x2 | x3), each half
// holding one input for four lines: y0 = a + b, y1 = 2d + c, y2 = a - b,
// y3 = d - 2c with a = x0 + x3, b = x1 + x2, c = x1 - x2, d = x0 - x3. The
// doublings wrap in 16 bits in either lane arithmetic.
template <class L>
ZVOPIX_INLINE void CorePass16(__m128i& v01, __m128i& v23) {
    const __m128i v32 = _mm_shuffle_epi32(v23, _MM_SHUFFLE(1, 0, 3, 2));
    const __m128i ab = L::Add(v01, v32), dc = L::Sub(v01, v32);
    const __m128i dc2 = _mm_slli_epi16(dc, 1);
    v01 = L::Add(_mm_unpacklo_epi64(ab, dc2), _mm_unpackhi_epi64(ab, dc));
    v23 = L::Sub(_mm_unpacklo_epi64(ab, dc), _mm_unpackhi_epi64(ab, dc2));
}

// The core transform of a block held as (row 0 | row 1), (row 2 | row 3),
// rows first; the result is in the same layout.
template <class L>
ZVOPIX_INLINE void CoreTransform16(__m128i& r01, __m128i& r23) {
    fwd::TransposePairs(r01, r23);
    CorePass16<L>(r01, r23);
    fwd::TransposePairs(r01, r23);
    CorePass16<L>(r01, r23);
}

ZVOPIX_INLINE void CorePass32(__m128i* x) {
    const __m128i a = _mm_add_epi32(x[0], x[3]), b = _mm_add_epi32(x[1], x[2]);
    const __m128i c = _mm_sub_epi32(x[1], x[2]), d = _mm_sub_epi32(x[0], x[3]);
    x[0] = _mm_add_epi32(a, b);
    x[1] = _mm_add_epi32(_mm_slli_epi32(d, 1), c);
    x[2] = _mm_sub_epi32(a, b);
    x[3] = _mm_sub_epi32(d, _mm_slli_epi32(c, 1));
}

// Shift, offset and factors of the Fwd4x4 functions: the built-in factors of
// QP % 6 with shift 15 + QP / 6, or the caller's table with shift 11 + QP / 6.
struct Fwd4x4Quant {
    __m128i m01, m23;  // factors of rows 0-1 and 2-3, unsigned 16-bit
    int32_t s, f;
};

template <bool kAligned>
ZVOPIX_INLINE Fwd4x4Quant Fwd4x4Constants(int32_t qp, int32_t intra, const int16_t* scaleLevels) {
    Fwd4x4Quant k;
    if (scaleLevels) {
        k.m01 = LoadBlock<kAligned>(scaleLevels);
        k.m23 = LoadBlock<kAligned>(scaleLevels + 8);
        k.s = 11 + qp / 6;
    } else {
        k.m01 = LoadBlock<true>(QuantFactor4x4[qp % 6].data());
        k.m23 = LoadBlock<true>(QuantFactor4x4[qp % 6].data() + 8);
        k.s = 15 + qp / 6;
    }
    k.f = fwd::ThirdOrSixthOffset(k.s, intra != 0);
    return k;
}

// Writes the last scan index and the level count of 16 levels whose zero-lane
// masks are z01 and z23.
template <bool kAligned>
ZVOPIX_INLINE void WriteSummaries(__m128i z01, __m128i z23, bool dcNonZero, const int16_t* scan,
                                  int32_t* numLevels, int32_t* lastCoeff) {
    fwd::LevelSummary summary;
    summary.Add(z01, LoadBlock<kAligned>(scan));
    summary.Add(z23, LoadBlock<kAligned>(scan + 8));
    *lastCoeff = summary.LastScan();
    *numLevels = summary.SignedCount(dcNonZero);
}

template <bool kAligned>
void TransformQuantBody_16s32s(const int16_t* src, int32_t* dst, int32_t qp, int32_t* numLevels, int32_t intra,
                               const int16_t* scan, int32_t* lastCoeff, const int16_t* scaleLevels) {
    const __m128i x01 = LoadBlock<kAligned>(src), x23 = LoadBlock<kAligned>(src + 8);
    __m128i w[4] = {fwd::Widen16Lo(x01), fwd::Widen16Hi(x01), fwd::Widen16Lo(x23), fwd::Widen16Hi(x23)};
    fwd::Transpose4x4_32(w[0], w[1], w[2], w[3]);
    CorePass32(w);
    fwd::Transpose4x4_32(w[0], w[1], w[2], w[3]);
    CorePass32(w);

    const Fwd4x4Quant k = Fwd4x4Constants<kAligned>(qp, intra, scaleLevels);
    const __m128i f = _mm_set1_epi32(k.f), s = _mm_cvtsi32_si128(k.s);
    const __m128i m[4] = {_mm_unpacklo_epi16(k.m01, k.m01), _mm_unpackhi_epi16(k.m01, k.m01),
                          _mm_unpacklo_epi16(k.m23, k.m23), _mm_unpackhi_epi16(k.m23, k.m23)};
    __m128i level[4];
    for (int r = 0; r < 4; ++r) {
        // |W| x m + f modulo 2^32, shifted logically.
        const __m128i q = _mm_srl_epi32(_mm_add_epi32(fwd::MulLo32By16(_mm_abs_epi32(w[r]), m[r]), f), s);
        level[r] = _mm_sign_epi32(q, w[r]);
        StoreBlock<kAligned>(dst + 4 * r, level[r]);
    }
    WriteSummaries<kAligned>(fwd::ZeroLanes32(level[0], level[1]), fwd::ZeroLanes32(level[2], level[3]),
                             _mm_cvtsi128_si32(level[0]) != 0, scan, numLevels, lastCoeff);
}

template <bool kAligned>
void TransformQuantBody_16s(const int16_t* src, int16_t* dst, int32_t qp, int32_t* numLevels, int32_t intra,
                            const int16_t* scan, int32_t* lastCoeff, const int16_t* scaleLevels) {
    __m128i w01 = simd::Load16(src), w23 = simd::Load16(src + 8);
    CoreTransform16<fwd::SatLanes16>(w01, w23);

    const Fwd4x4Quant k = Fwd4x4Constants<kAligned>(qp, intra, scaleLevels);
    const __m128i f = _mm_set1_epi32(k.f), s = _mm_cvtsi32_si128(k.s);
    const __m128i l01 = _mm_sign_epi16(fwd::QuantMagnitude16(w01, k.m01, f, s), w01);
    const __m128i l23 = _mm_sign_epi16(fwd::QuantMagnitude16(w23, k.m23, f, s), w23);
    StoreBlock<kAligned>(dst, l01);
    StoreBlock<kAligned>(dst + 8, l23);
    WriteSummaries<kAligned>(fwd::ZeroLanes16(l01), fwd::ZeroLanes16(l23), (_mm_cvtsi128_si32(l01) & 0xFFFF) != 0,
                             scan, numLevels, lastCoeff);
}

}  // namespace

StatusCode TransformQuant4x4_H264_16s32s(const int16_t* pSrc, int32_t* pDst, int32_t QP, int32_t* pNumLevels,
                                         int32_t intra, const int16_t* pScanMatrix, int32_t* pLastCoeff,
                                         const int16_t* pScaleLevels) {
    if (fwd::AllAligned16(pSrc, pDst, pScanMatrix) && (!pScaleLevels || fwd::Aligned16(pScaleLevels)))
        TransformQuantBody_16s32s<true>(pSrc, pDst, QP, pNumLevels, intra, pScanMatrix, pLastCoeff, pScaleLevels);
    else
        TransformQuantBody_16s32s<false>(pSrc, pDst, QP, pNumLevels, intra, pScanMatrix, pLastCoeff, pScaleLevels);
    return StatusOk;
}

StatusCode TransformQuant4x4_H264_16s(const int16_t* pSrc, int16_t* pDst, int32_t QP, int32_t* pNumLevels,
                                      int32_t intra, const int16_t* pScanMatrix, int32_t* pLastCoeff,
                                      const int16_t* pScaleLevels) {
    if (fwd::AllAligned16(pDst, pScanMatrix) && (!pScaleLevels || fwd::Aligned16(pScaleLevels)))
        TransformQuantBody_16s<true>(pSrc, pDst, QP, pNumLevels, intra, pScanMatrix, pLastCoeff, pScaleLevels);
    else
        TransformQuantBody_16s<false>(pSrc, pDst, QP, pNumLevels, intra, pScanMatrix, pLastCoeff, pScaleLevels);
    return StatusOk;
}

StatusCode TransformQuantResidual4x4_H264_16s(int16_t* pSrcDst, int32_t f, const int32_t* factors, int32_t s,
                                              int8_t* pNumLevels, const int16_t* pScanMatrix, uint8_t* pLastCoeff) {
    __m128i w01 = simd::Load16(pSrcDst), w23 = simd::Load16(pSrcDst + 8);
    CoreTransform16<fwd::WrapLanes16>(w01, w23);

    // The factors of QuantFactor4x4 fit 16 bits, where their products with the
    // magnitudes (|-32768| taken as 32768) are the same.
    const __m128i m01 = _mm_packs_epi32(simd::Load16(factors), simd::Load16(factors + 4));
    const __m128i m23 = _mm_packs_epi32(simd::Load16(factors + 8), simd::Load16(factors + 12));
    const __m128i fv = _mm_set1_epi32(f), sv = _mm_cvtsi32_si128(s);
    const __m128i q01 = fwd::QuantMagnitude16(w01, m01, fv, sv), q23 = fwd::QuantMagnitude16(w23, m23, fv, sv);
    const __m128i l01 = _mm_sign_epi16(q01, w01), l23 = _mm_sign_epi16(q23, w23);
    const int firstRow = fwd::FirstRowOverLimit(q01, q23);
    if (firstRow < 4) {
        // Rows before the first one over the limit hold levels, the others the
        // transformed coefficients.
        fwd::StoreRows4x4(pSrcDst, l01, l23, 0, firstRow);
        fwd::StoreRows4x4(pSrcDst, w01, w23, firstRow, 4);
        return StatusLevelOverflow;
    }
    simd::Store16(pSrcDst, l01);
    simd::Store16(pSrcDst + 8, l23);
    fwd::LevelSummary summary;
    summary.Add(fwd::ZeroLanes16(l01), simd::Load16(pScanMatrix));
    summary.Add(fwd::ZeroLanes16(l23), simd::Load16(pScanMatrix + 8));
    *pLastCoeff = static_cast<uint8_t>(summary.LastScan() & 0x7F);
    *pNumLevels = static_cast<int8_t>(summary.SignedCount((_mm_cvtsi128_si32(l01) & 0xFFFF) != 0));
    return StatusOk;
}

}  // namespace zvopix

ZVOPIX_EXPORT StatusCode zvoiTransformQuantFwd4x4_H264_16s32s_C1(const int16_t* pSrc, int32_t* pDst, int32_t QP,
                                                                int32_t* pNumLevels, int32_t intra,
                                                                const int16_t* pScanMatrix, int32_t* pLastCoeff,
                                                                const int16_t* pScaleLevels) {
    if (!pSrc || !pDst || !pNumLevels || !pScanMatrix || !pLastCoeff) return StatusNullPointer;
    if (QP < 0 || QP > 87) return StatusOutOfRange;
    return zvopix::TransformQuant4x4_H264_16s32s(pSrc, pDst, QP, pNumLevels, intra, pScanMatrix, pLastCoeff, pScaleLevels);
}

ZVOPIX_EXPORT StatusCode zvoiTransformQuantFwd4x4_H264_16s_C1(const int16_t* pSrc, int16_t* pDst, int32_t QP,
                                                             int32_t* pNumLevels, int32_t intra,
                                                             const int16_t* pScanMatrix, int32_t* pLastCoeff,
                                                             const int16_t* pScaleLevels) {
    if (!pSrc || !pDst || !pNumLevels || !pScanMatrix || !pLastCoeff) return StatusNullPointer;
    if (QP < 0 || QP > 51) return StatusOutOfRange;
    return zvopix::TransformQuant4x4_H264_16s(pSrc, pDst, QP, pNumLevels, intra, pScanMatrix, pLastCoeff, pScaleLevels);
}

ZVOPIX_EXPORT StatusCode zvoiTransformQuantResidual_H264_16s_C1I(int16_t* pSrcDst, int32_t QP, int8_t* pNumLevels,
                                                                uint8_t intra, const int16_t* pScanMatrix,
                                                                uint8_t* pLastCoeff) {
    if (!pSrcDst || !pNumLevels || !pScanMatrix || !pLastCoeff) return StatusNullPointer;
    if (QP < 0 || QP > 51) return StatusOutOfRange;
    const int32_t s = 15 + QP / 6;
    return zvopix::TransformQuantResidual4x4_H264_16s(pSrcDst, zvopix::fwd::ThirdOrSixthOffset(s, intra != 0),
                                                      zvopix::QuantFactor4x4_32s[QP % 6].data(), s, pNumLevels,
                                                      pScanMatrix, pLastCoeff);
}
