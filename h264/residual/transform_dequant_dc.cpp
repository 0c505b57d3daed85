// Inverse Hadamard transforms of the flat-scale luma (Intra16x16) and 4:2:0
// chroma DC blocks with their dequantisation, in 16-bit wrapping arithmetic.
#include <array>

#include "core/base.h"
#include "core/simd.h"
#include "h264/residual/inverse_4x4_simd.h"
#include "h264/residual/level_scale.h"
#include "zvopix/h264_residual.h"

namespace zvopix {
namespace {

// Shift of the luma DC dequantisation: 2 for QP 0..5, 1 for 6..11, 0 from 12 on.
constexpr int LumaDcShift(int qp) { return qp < 6 ? 2 : qp < 12 ? 1 : 0; }

// Luma DC scale: normAdjust4x4(QP % 6, 0, 0) << max(0, QP / 6 - 2).
constexpr std::array<int32_t, 52> MakeLumaDcScale() {
    std::array<int32_t, 52> t{};
    // The left shift starts at QP 12, where LumaDcShift reaches 0, so a QP either scales up here
    // or rounds down later, not both. QP 28 gives normAdjust4x4[4][0] << 2.
    for (int qp = 0; qp < 52; ++qp) t[qp] = normAdjust4x4[qp % 6][0] << (qp / 6 >= 2 ? qp / 6 - 2 : 0);
    return t;
}
constexpr std::array<int32_t, 52> kLumaDcScale = MakeLumaDcScale();

// Transforms 16 values in place. QP indexes kLumaDcScale unchecked, so the caller must have
// limited it to 0..51.
StatusCode TransformDequantLumaDC_H264_16s(int16_t* block, int32_t QP) {
    __m128i r01, r23;
    inv4x4::Hadamard4x4<false>(simd::Load8(block), simd::Load8(block + 4), simd::Load8(block + 8),
                               simd::Load8(block + 12), r01, r23);
    const __m128i scale = _mm_set1_epi16(static_cast<int16_t>(kLumaDcScale[QP]));
    const int sh = LumaDcShift(QP);
    // sh doubles as the rounding term, since half of 1 << sh equals sh for 2 and 1: the results
    // are (v + 2) >> 2, (v + 1) >> 1, or v unchanged for 0.
    const __m128i round = _mm_set1_epi32(sh), count = _mm_cvtsi32_si128(sh);
    __m128i p[4];
    // Products stay 32 bits wide until after the shift, which brings high bits down into the
    // stored 16.
    inv4x4::MulWide16(r01, scale, p[0], p[1]);
    inv4x4::MulWide16(r23, scale, p[2], p[3]);
    for (__m128i& v : p) v = _mm_sra_epi32(_mm_add_epi32(v, round), count);
    simd::Store16(block, inv4x4::TruncatePack32(p[0], p[1]));
    simd::Store16(block + 8, inv4x4::TruncatePack32(p[2], p[3]));
    return StatusOk;
}

StatusCode TransformDequantChromaDC_H264_16s(int16_t* block, int32_t QP) {
    const int16_t c0 = block[0], c1 = block[1], c2 = block[2], c3 = block[3];
    // Each sum wraps to 16 bits before scaling: four inputs of 10000 give 40000, kept as -25536.
    const int16_t d[4] = {
        static_cast<int16_t>(c0 + c1 + c2 + c3), static_cast<int16_t>(c0 - c1 + c2 - c3),
        static_cast<int16_t>(c0 + c1 - c2 - c3), static_cast<int16_t>(c0 - c1 - c2 + c3)};
    const int32_t scale = FlatLevelScale4x4[QP][0];
    // No rounding term here, so odd products round towards minus infinity: -5 becomes -3.
    for (int i = 0; i < 4; ++i) block[i] = static_cast<int16_t>((d[i] * scale) >> 1);
    return StatusOk;
}

}  // namespace
}  // namespace zvopix

ZVOPIX_EXPORT StatusCode zvoiTransformDequantLumaDC_H264_16s_C1I(int16_t* pSrcDst, int32_t QP) {
    if (!pSrcDst) return StatusNullPointer;
    // Must precede the call, which uses QP as a table index; on either error the block stays
    // untouched.
    if (QP < 0 || QP > 51) return StatusOutOfRange;
    return zvopix::TransformDequantLumaDC_H264_16s(pSrcDst, QP);
}

// Reads and writes pSrcDst[0..3] only.
ZVOPIX_EXPORT StatusCode zvoiTransformDequantChromaDC_H264_16s_C1I(int16_t* pSrcDst, int32_t QP) {
    if (!pSrcDst) return StatusNullPointer;
    if (QP < 0 || QP > 51) return StatusOutOfRange;
    return zvopix::TransformDequantChromaDC_H264_16s(pSrcDst, QP);
}
