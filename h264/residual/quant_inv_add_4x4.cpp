// 4x4 dequantisation with a caller's InvLevelScale table, inverse transform and
// addition to the prediction: 16-bit coefficients on 8-bit samples (saturating
// 16-bit arithmetic) and 32-bit coefficients on 9- to 14-bit samples (modulo 2^32).
#include <array>

#include "core/base.h"
#include "core/simd.h"
#include "h264/residual/inverse_4x4_simd.h"
#include "h264/residual/level_scale.h"
#include "zvopix/h264_residual.h"

namespace zvopix {
namespace {

// The InvLevelScale tables of the flat matrix (all weights 16).
constexpr LevelTable4x4 MakeFlatInvLevelScale() {
    LevelTable4x4 t{};
    // Entries stay small: 16 x 10 = 160 for the first one and 16 x 29 = 464 for the largest.
    for (int m = 0; m < 6; ++m)
        for (int p = 0; p < 16; ++p) t[m][p] = static_cast<int16_t>(16 * normAdjust4x4[m][p]);
    return t;
}
// A row takes 32 bytes, so aligning the table puts every row on a 16-byte boundary.
alignas(16) constexpr LevelTable4x4 kFlatInvLevelScale4x4 = MakeFlatInvLevelScale();

// H.264's scaling of one 4x4 residual coefficient, modulo 2^32: (c x s) << (k - 4)
// from QP 24 on, (c x s + 2^(3 - k)) >> (4 - k) below.
ZVOPIX_INLINE int32_t DequantCoeff(int32_t c, int16_t s, int32_t qp) {
    const int k = qp / 6;
    // The multiply is done unsigned because signed overflow is undefined in C++. s is widened with
    // its sign first, so negative factors still give the right low 32 bits.
    const uint32_t product = static_cast<uint32_t>(c) * static_cast<uint32_t>(int32_t{s});
    if (qp >= 24) return static_cast<int32_t>(product << (k - 4));
    // The sum is turned back to signed before the shift, so negative values keep their sign. At QP
    // 0, c = 3 and s = 160 give (480 + 8) >> 4 = 30.
    return static_cast<int32_t>(product + (1u << (3 - k))) >> (4 - k);
}

// The same over 32-bit lanes of products.
ZVOPIX_INLINE __m128i DequantLanes(__m128i product, int32_t qp) {
    // Must stay in step with DequantCoeff, since the DC-only path uses that one and the full path
    // uses this one.
    const int k = qp / 6;
    if (qp >= 24) return _mm_sll_epi32(product, _mm_cvtsi32_si128(k - 4));
    return _mm_sra_epi32(_mm_add_epi32(product, _mm_set1_epi32(1 << (3 - k))), _mm_cvtsi32_si128(4 - k));
}

// The rounded DC-only residual (d + 32) >> 6, without overflow.
ZVOPIX_INLINE int32_t DcResidual(int32_t d) { return static_cast<int32_t>((int64_t{d} + 32) >> 6); }

// Has two paths: a DC-only one that adds a single constant to the prediction, and a full one that
// scales, transforms and adds. A non-null dc points to a DC value that is already scaled and
// replaces the one in srcDst.
StatusCode TransformQuantInvAddPred4x4_H264_16s8u(const uint8_t* pred, int32_t predStep, int16_t* srcDst,
                                                  const int16_t* dc, uint8_t* dst, int32_t dstStep, int32_t qp,
                                                  int32_t acFlag, const int16_t* scale) {
    if (!scale) scale = kFlatInvLevelScale4x4[qp % 6].data();
    // Only bit 0 of acFlag counts. When it is clear, the other fifteen coefficients are ignored
    // and srcDst is left unchanged.
    if (!(acFlag & 1)) {
        const int32_t d = dc ? *dc : DequantCoeff(srcDst[0], scale[0], qp);
        // pred is 0..255, so a residual clamped to 16 bits clips to the same samples.
        const __m128i r = _mm_set1_epi16(SatS16(DcResidual(d)));
        // The same register serves both row pairs, as every sample gets the same residual.
        inv4x4::AddPrediction4x4_8u(pred, predStep, dst, dstStep, r, r);
        return StatusOk;
    }
    __m128i p[4];
    inv4x4::MulWide16(simd::Load16(srcDst), simd::Load16(scale), p[0], p[1]);
    inv4x4::MulWide16(simd::Load16(srcDst + 8), simd::Load16(scale + 8), p[2], p[3]);
    for (__m128i& v : p) v = DequantLanes(v, qp);
    // Scaled coefficients are saturated to 16 bits before the transform.
    __m128i r01 = _mm_packs_epi32(p[0], p[1]), r23 = _mm_packs_epi32(p[2], p[3]);
    // The insertion has to follow the scaling, or the supplied DC would be scaled a second time.
    if (dc) r01 = _mm_insert_epi16(r01, *dc, 0);
    inv4x4::InverseTransform<true, inv4x4::Rounding::Outputs>(r01, r23);
    // The full path leaves the residual in srcDst, replacing the coefficients.
    simd::Store16(srcDst, r01);
    simd::Store16(srcDst + 8, r23);
    inv4x4::AddPrediction4x4_8u(pred, predStep, dst, dstStep, r01, r23);
    return StatusOk;
}

// dst = clip(pred + r, 0, max) for four rows of four 16-bit samples; all rows of
// the prediction are read before the first destination row is written.
ZVOPIX_INLINE void AddPrediction4x4_16u(const uint16_t* pred, int32_t predStep, uint16_t* dst, int32_t dstStep,
                                        const __m128i (&r)[4], __m128i max) {
    const __m128i zero = _mm_setzero_si128();
    __m128i out[4];
    for (int y = 0; y < 4; ++y) {
        // Samples are zero-extended to 32 bits so that the sum with a 32-bit residual can be
        // clipped afterwards.
        const __m128i p = _mm_unpacklo_epi16(simd::Load8(Row(pred, predStep, y)), zero);
        out[y] = inv4x4::Clip32(_mm_add_epi32(p, r[y]), max);
    }
    // The signed pack changes nothing, because the samples were already clipped to at most 2^14 -
    // 1 = 16383.
    const __m128i o01 = _mm_packs_epi32(out[0], out[1]), o23 = _mm_packs_epi32(out[2], out[3]);
    simd::Store8(Row(dst, dstStep, 0), o01);
    // Each packed register holds two rows; moving it down by 8 bytes brings the second one into
    // the low half.
    simd::Store8(Row(dst, dstStep, 1), _mm_srli_si128(o01, 8));
    simd::Store8(Row(dst, dstStep, 2), o23);
    simd::Store8(Row(dst, dstStep, 3), _mm_srli_si128(o23, 8));
}

// Follows the same two paths as the 8-bit version, but keeps coefficients and residuals in 32
// bits, one register per row.
StatusCode TransformQuantInvAddPred4x4_H264_32s16u(const uint16_t* pred, int32_t predStep, int32_t* srcDst,
                                                   const int32_t* dc, uint16_t* dst, int32_t dstStep, int32_t qp,
                                                   int32_t acFlag, int32_t bitDepth, const int16_t* scale) {
    if (!scale) scale = kFlatInvLevelScale4x4[qp % 6].data();
    // The largest sample value, for example 1023 at bit depth 10.
    const __m128i max = _mm_set1_epi32((1 << bitDepth) - 1);
    __m128i r[4];
    if (!(acFlag & 1)) {
        const int32_t d = dc ? *dc : DequantCoeff(srcDst[0], scale[0], qp);
        // The residual is at most about 2^25 in size, so adding a sample to it cannot overflow.
        r[0] = r[1] = r[2] = r[3] = _mm_set1_epi32(DcResidual(d));
        AddPrediction4x4_16u(pred, predStep, dst, dstStep, r, max);
        return StatusOk;
    }
    const __m128i s01 = simd::Load16(scale), s23 = simd::Load16(scale + 8);
    const __m128i s[4] = {inv4x4::Widen16Lo(s01), inv4x4::Widen16Hi(s01), inv4x4::Widen16Lo(s23),
                          inv4x4::Widen16Hi(s23)};
    // Each row is multiplied by its own four widened scale entries, keeping the low 32 bits.
    for (int y = 0; y < 4; ++y) r[y] = DequantLanes(inv4x4::MulLo32(simd::Load16(srcDst + 4 * y), s[y]), qp);
    // As in the 16-bit version, the given DC goes in after scaling and before the transform.
    if (dc) r[0] = inv4x4::SetLane0_32(r[0], *dc);
    inv4x4::InverseRound4x4_32(r);
    for (int y = 0; y < 4; ++y) simd::Store16(srcDst + 4 * y, r[y]);
    AddPrediction4x4_16u(pred, predStep, dst, dstStep, r, max);
    return StatusOk;
}

}  // namespace
}  // namespace zvopix

ZVOPIX_EXPORT StatusCode zvoiTransformQuantInvAddPred4x4_H264_16s_C1IR(const uint8_t* pPred, int32_t predStep,
                                                                      int16_t* pSrcDst, const int16_t* pDC,
                                                                      uint8_t* pDst, int32_t dstStep, int32_t QP,
                                                                      int32_t acFlag, const int16_t* pScale) {
    // pDC and pScale are left out of this check because null has a meaning for both: take the DC
    // from the block, and use the flat table.
    if (!pPred || !pDst || !pSrcDst) return StatusNullPointer;
    if (QP < 0 || QP > 51) return StatusOutOfRange;
    return zvopix::TransformQuantInvAddPred4x4_H264_16s8u(pPred, predStep, pSrcDst, pDC, pDst, dstStep, QP, acFlag,
                                                          pScale);
}

ZVOPIX_EXPORT StatusCode zvoiTransformQuantInvAddPred4x4_H264_32s_C1IR(const uint16_t* pPred, int32_t predStep,
                                                                      int32_t* pSrcDst, const int32_t* pDC,
                                                                      uint16_t* pDst, int32_t dstStep, int32_t QP,
                                                                      int32_t acFlag, int32_t bitDepth,
                                                                      const int16_t* pScale) {
    if (!pPred || !pSrcDst || !pDst) return StatusNullPointer;
    // The limit of 87 is the same for every bit depth accepted below; at 87 the scaling shifts
    // left by 14 - 4 = 10.
    if (QP < 0 || QP > 87) return StatusOutOfRange;
    // The upper bound also keeps clipped samples within the signed 16-bit pack in
    // AddPrediction4x4_16u.
    if (bitDepth < 9 || bitDepth > 14) return StatusOutOfRange;
    return zvopix::TransformQuantInvAddPred4x4_H264_32s16u(pPred, predStep, pSrcDst, pDC, pDst, dstStep, QP, acFlag,
                                                           bitDepth, pScale);
}
