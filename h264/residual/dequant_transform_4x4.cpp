// Flat-scale 4x4 dequantisation with the inverse 4x4 transform: the saturating
// kernel that adds to an 8-bit prediction, and the wrapping form that leaves the
// residual in a pitched block.
#include "h264/residual/dequant_transform_4x4.h"

#include "core/base.h"
#include "core/simd.h"
#include "h264/residual/inverse_4x4_simd.h"
#include "h264/residual/level_scale.h"
#include "zvopix/h264_residual.h"

namespace zvopix {

// Rebuilds a 4x4 residual: levels are multiplied by the flat scale for QP, position (0, 0) takes
// the DC, and the inverse transform runs on two registers of two rows each. The exported functions
// check the arguments first, because QP indexes the scale table directly in the kernels. One path
// adds the residual to a prediction, the other writes it back over its input. With acFlag zero
// both skip the transform and spread one rounded DC over all sixteen positions.
StatusCode DequantTransformAdd4x4_H264_16s8u(const uint8_t* pred, int16_t* srcDst, const int16_t* dc, uint8_t* dst,
                                             int32_t predStep, int32_t dstStep, int32_t QP, int32_t acFlag) {
    const int16_t* scale = FlatLevelScale4x4[QP].data();
    // A caller's DC is used unscaled; otherwise the product keeps its low 16 bits, so 48000
    // becomes -17536.
    const int16_t d = dc ? *dc : static_cast<int16_t>(srcDst[0] * scale[0]);
    __m128i r01, r23;
    if (!acFlag) {
        r01 = r23 = _mm_set1_epi16(static_cast<int16_t>(SatS16(d + 32) >> 6));
    } else {
        r01 = _mm_mullo_epi16(simd::Load16(srcDst), simd::Load16(scale));
        r23 = _mm_mullo_epi16(simd::Load16(srcDst + 8), simd::Load16(scale + 8));
        // Must follow the multiply, which also scales lane 0; inserted earlier, a caller's DC
        // would be multiplied by scale[0].
        r01 = _mm_insert_epi16(r01, d, 0);
        inv4x4::InverseTransform<true, inv4x4::Rounding::EvenSums>(r01, r23);
        simd::Store16(srcDst, r01);
        simd::Store16(srcDst + 8, r23);
    }
    inv4x4::AddPrediction4x4_8u(pred, predStep, dst, dstStep, r01, r23);
    return StatusOk;
}

namespace {

// The wrapping form over rows `step` bytes apart: dequantise every position but
// (0, 0), which takes d, then inverse-transform with 16-bit wrapping sums and a
// last butterfly formed in 32 bits.
StatusCode DequantTransformResidual4x4_H264_16s(int16_t* block, int32_t step, int16_t d, int32_t QP, bool ac) {
    if (!ac) {
        // The sum is formed in int without saturation: d = 32760 gives 32792 >> 6 = 512, where the
        // adding kernel clamps to 32767 and gets 511.
        const int16_t r = static_cast<int16_t>((d + 32) >> 6);
        const __m128i v = _mm_set1_epi16(r);
        for (int y = 0; y < 4; ++y) simd::Store8(Row(block, step, y), v);
        return StatusOk;
    }
    const int16_t* scale = FlatLevelScale4x4[QP].data();
    __m128i r01 = _mm_unpacklo_epi64(simd::Load8(Row(block, step, 0)), simd::Load8(Row(block, step, 1)));
    __m128i r23 = _mm_unpacklo_epi64(simd::Load8(Row(block, step, 2)), simd::Load8(Row(block, step, 3)));
    r01 = _mm_insert_epi16(_mm_mullo_epi16(r01, simd::Load16(scale)), d, 0);
    r23 = _mm_mullo_epi16(r23, simd::Load16(scale + 8));
    inv4x4::InverseTransform<false, inv4x4::Rounding::WidenLast>(r01, r23);
    simd::Store8(Row(block, step, 0), r01);
    // Store8 writes the low half, so the odd row is shifted down first.
    simd::Store8(Row(block, step, 1), _mm_srli_si128(r01, 8));
    simd::Store8(Row(block, step, 2), r23);
    simd::Store8(Row(block, step, 3), _mm_srli_si128(r23, 8));
    return StatusOk;
}

}  // namespace
}  // namespace zvopix

ZVOPIX_EXPORT StatusCode zvoiDequantTransformResidualAndAdd_H264_16s_C1I(const uint8_t* pPred, int16_t* pSrcDst,
                                                                        const int16_t* pDC, uint8_t* pDst,
                                                                        int32_t predStep, int32_t dstStep,
                                                                        int32_t QP, int32_t acFlag) {
    if (!pPred || !pDst) return StatusNullPointer;
    if (QP < 0 || QP > 51) return StatusOutOfRange;
    // A null block is accepted only with a DC supplied and acFlag zero, when the kernel does not
    // touch it.
    if (!pSrcDst && (!pDC || acFlag)) return StatusNullPointer;
    return zvopix::DequantTransformAdd4x4_H264_16s8u(pPred, pSrcDst, pDC, pDst, predStep, dstStep, QP, acFlag);
}

ZVOPIX_EXPORT StatusCode zvoiDequantTransformResidual_H264_16s_C1I(int16_t* pSrcDst, int32_t srcDstStep,
                                                                  const int16_t* pDC, int32_t acFlag, int32_t QP) {
    if (!pSrcDst) return StatusNullPointer;
    if (QP < 0 || QP > 51) return StatusOutOfRange;
    if (srcDstStep < 8) return StatusBadPitch;
    // Clearing bit 0 keeps rows on whole int16_t offsets: 9 becomes 8, still room for four values.
    const int32_t step = srcDstStep & ~1;
    const int16_t d = pDC ? *pDC : static_cast<int16_t>(pSrcDst[0] * zvopix::FlatLevelScale4x4[QP][0]);
    pSrcDst[0] = d;
    return zvopix::DequantTransformResidual4x4_H264_16s(pSrcDst, step, d, QP, acFlag != 0);
}
