// SP and SI slice decoding of 4x4 blocks and 4:2:0 chroma DC blocks: the
// prediction is forward-transformed, combined with the levels in the transform
// domain, requantised with QS, dequantised and inverse-transformed.
#include <array>

#include "core/base.h"
#include "core/simd.h"
#include "h264/residual/inverse_4x4_simd.h"
#include "h264/residual/level_scale.h"
#include "zvopix/h264_residual.h"

namespace zvopix {
namespace {

// The SP level factor a(i, j): 16 where i and j are even, 25 where both are odd, 20 elsewhere.
constexpr int32_t SpFactor(int p) {
    const int i = p / 4, j = p % 4;
    return (i % 2 == 0 && j % 2 == 0) ? 16 : (i % 2 == 1 && j % 2 == 1) ? 25 : 20;
}

// FlatLevelScale4x4[QP][p] x a(p), the factor that turns an SP level into the
// transform domain of the prediction (before the >> 6).
constexpr std::array<std::array<int32_t, 16>, 52> MakeSpLevelFactor() {
    std::array<std::array<int32_t, 16>, 52> t{};
    for (int qp = 0; qp < 52; ++qp)
        for (int p = 0; p < 16; ++p) t[qp][p] = FlatLevelScale4x4[qp][p] * SpFactor(p);
    return t;
}
alignas(16) constexpr std::array<std::array<int32_t, 16>, 52> kSpLevelFactor = MakeSpLevelFactor();

// The forward core transform of the H.264 4x4 block over four lanes of four
// values: p = [x0|x1], q = [x2|x3] in, p = [y0|y1], q = [y2|y3] out.
ZVOPIX_INLINE void ForwardPass(__m128i& p, __m128i& q) {
    const __m128i k12 = _mm_setr_epi16(1, 1, 1, 1, 2, 2, 2, 2);
    const __m128i r = inv4x4::SwapHalves(q);                // [x3 | x2]
    const __m128i s = _mm_add_epi16(p, r), d = _mm_sub_epi16(p, r);  // [e0 | e1], [e3 | e2]
    const __m128i a = _mm_unpacklo_epi64(s, d), b = _mm_unpackhi_epi64(s, d);  // [e0 | e3], [e1 | e2]
    p = _mm_add_epi16(_mm_mullo_epi16(a, k12), b);          // [e0 + e1 | 2 e3 + e2]
    q = _mm_sub_epi16(a, _mm_mullo_epi16(b, k12));          // [e0 - e1 | e3 - 2 e2]
}

StatusCode TransformPrediction4x4_H264_8u16s(const uint8_t* pred, int32_t predStep, int16_t* dst) {
    __m128i r01 = simd::WidenLo8(_mm_unpacklo_epi32(simd::Load4(Row(pred, predStep, 0)), simd::Load4(Row(pred, predStep, 1))));
    __m128i r23 = simd::WidenLo8(_mm_unpacklo_epi32(simd::Load4(Row(pred, predStep, 2)), simd::Load4(Row(pred, predStep, 3))));
    inv4x4::TransposePairs(r01, r23);
    ForwardPass(r01, r23);
    inv4x4::TransposePairs(r01, r23);
    ForwardPass(r01, r23);
    simd::Store16(dst, r01);
    simd::Store16(dst + 8, r23);
    return StatusOk;
}

// sign(x) x ((|x| x mf + round) >> shift) in 32-bit lanes, the product taken modulo 2^32.
ZVOPIX_INLINE __m128i Requantise(__m128i x, __m128i mf, __m128i round, __m128i shift) {
    const __m128i q = _mm_sra_epi32(_mm_add_epi32(inv4x4::MulLo32(_mm_abs_epi32(x), mf), round), shift);
    return _mm_sign_epi32(q, x);
}

// Reconstructs one SP/SI 4x4 block into srcDst (samples 0..255 as 16-bit values).
// qp and qs are 0..51.
StatusCode DequantTransformResidual4x4_SISP_H264_16s(int16_t* srcDst, const int16_t* predCoef, const int16_t* dc,
                                                     bool ac, int32_t qp, int32_t qs, bool switching) {
    const int k = qs / 6;
    const __m128i round = _mm_set1_epi32(1 << (14 + k)), shift = _mm_cvtsi32_si128(15 + k);
    const int16_t* mf16 = QuantFactor4x4[qs % 6].data();
    // Positions 1..15 keep their levels only for blocks with AC levels.
    const __m128i acMask = ac ? _mm_set1_epi32(-1) : _mm_setr_epi32(-1, 0, 0, 0);
    const __m128i lv01 = simd::Load16(srcDst), lv23 = simd::Load16(srcDst + 8);
    const __m128i cp01 = simd::Load16(predCoef), cp23 = simd::Load16(predCoef + 8);
    const __m128i levels16[2] = {lv01, lv23}, pred16[2] = {cp01, cp23};
    __m128i level[4];
    for (int h = 0; h < 2; ++h) {
        const __m128i mf = simd::Load16(mf16 + 8 * h);
        const __m128i mfLo = inv4x4::Widen16Lo(mf), mfHi = inv4x4::Widen16Hi(mf);
        __m128i l[2] = {inv4x4::Widen16Lo(levels16[h]), inv4x4::Widen16Hi(levels16[h])};
        __m128i c[2] = {inv4x4::Widen16Lo(pred16[h]), inv4x4::Widen16Hi(pred16[h])};
        const __m128i mfs[2] = {mfLo, mfHi};
        for (int g = 0; g < 2; ++g) {
            const int first = 8 * h + 4 * g;
            if (first == 0) l[g] = _mm_and_si128(l[g], acMask);
            else if (!ac) l[g] = _mm_setzero_si128();
            if (switching) {
                level[2 * h + g] = _mm_add_epi32(l[g], Requantise(c[g], mfs[g], round, shift));
            } else {
                const __m128i fa = simd::Load16(kSpLevelFactor[qp].data() + first);
                const __m128i x = _mm_add_epi32(c[g], _mm_srai_epi32(inv4x4::MulLo32(l[g], fa), 6));
                level[2 * h + g] = Requantise(x, mfs[g], round, shift);
            }
        }
    }
    const int16_t* scale = FlatLevelScale4x4[qs].data();
    __m128i r01 = _mm_mullo_epi16(inv4x4::TruncatePack32(level[0], level[1]), simd::Load16(scale));
    __m128i r23 = _mm_mullo_epi16(inv4x4::TruncatePack32(level[2], level[3]), simd::Load16(scale + 8));
    if (dc) r01 = _mm_insert_epi16(r01, *dc, 0);
    inv4x4::InverseTransform<false, inv4x4::Rounding::WidenLast>(r01, r23);
    const __m128i zero = _mm_setzero_si128(), max = _mm_set1_epi16(255);
    simd::Store16(srcDst, _mm_max_epi16(_mm_min_epi16(r01, max), zero));
    simd::Store16(srcDst + 8, _mm_max_epi16(_mm_min_epi16(r23, max), zero));
    return StatusOk;
}

// Requantised level of a chroma DC value: sign(x) x ((|x| x mf + 2^(15 + k)) >> (16 + k)),
// the product taken modulo 2^32 as a signed value.
int32_t RequantiseChromaDc(int32_t x, int32_t mf, int k) {
    const uint32_t magnitude = x < 0 ? 0u - static_cast<uint32_t>(x) : static_cast<uint32_t>(x);
    const int32_t q = static_cast<int32_t>(magnitude * static_cast<uint32_t>(mf) + (1u << (15 + k))) >> (16 + k);
    return x > 0 ? q : -q;
}

StatusCode TransformDequantChromaDC_SISP_H264_16s(int16_t* srcDst, const int16_t* predDc, int32_t qp, int32_t qs,
                                                  bool switching) {
    const int16_t p0 = predDc[0], p1 = predDc[1], p2 = predDc[2], p3 = predDc[3];
    const int16_t q[4] = {
        static_cast<int16_t>(p0 + p1 + p2 + p3), static_cast<int16_t>(p0 - p1 + p2 - p3),
        static_cast<int16_t>(p0 + p1 - p2 - p3), static_cast<int16_t>(p0 - p1 - p2 + p3)};
    const int k = qs / 6;
    const int32_t mf = QuantFactor4x4[qs % 6][0];
    const int32_t levelFactor = FlatLevelScale4x4[qp][0] * 16;
    const int32_t scale = FlatLevelScale4x4[qs][0];
    int32_t d[4];
    for (int i = 0; i < 4; ++i) {
        int32_t c;
        if (switching) {
            c = srcDst[i] + RequantiseChromaDc(q[i], mf, k);
        } else {
            const int32_t scaled = static_cast<int32_t>(static_cast<uint32_t>(srcDst[i]) * static_cast<uint32_t>(levelFactor));
            c = RequantiseChromaDc(q[i] + (scaled >> 5), mf, k);
        }
        d[i] = c * scale;
    }
    const int64_t s0 = int64_t{d[0]} + d[1], s1 = int64_t{d[0]} - d[1];
    const int64_t s2 = int64_t{d[2]} + d[3], s3 = int64_t{d[2]} - d[3];
    srcDst[0] = static_cast<int16_t>((s0 + s2) >> 1);
    srcDst[1] = static_cast<int16_t>((s1 + s3) >> 1);
    srcDst[2] = static_cast<int16_t>((s0 - s2) >> 1);
    srcDst[3] = static_cast<int16_t>((s1 - s3) >> 1);
    return StatusOk;
}

}  // namespace
}  // namespace zvopix

ZVOPIX_EXPORT StatusCode zvoiTransformPrediction_H264_8u16s_C1(const uint8_t* pPred, int32_t predStep, int16_t* pDst) {
    if (!pPred || !pDst) return StatusNullPointer;
    return zvopix::TransformPrediction4x4_H264_8u16s(pPred, predStep, pDst);
}

ZVOPIX_EXPORT StatusCode zvoiDequantTransformResidual_SISP_H264_16s_C1I(int16_t* pSrcDst, const int16_t* pPredCoef,
                                                                       const int16_t* pDC, int32_t acFlag,
                                                                       int32_t QP, int32_t QS, int32_t switchFlag) {
    if (!pSrcDst || !pPredCoef) return StatusNullPointer;
    if (QP < 0 || QP > 51 || QS < 0 || QS > 51) return StatusOutOfRange;
    return zvopix::DequantTransformResidual4x4_SISP_H264_16s(pSrcDst, pPredCoef, pDC, acFlag != 0, QP, QS,
                                                             switchFlag != 0);
}

ZVOPIX_EXPORT StatusCode zvoiTransformDequantChromaDC_SISP_H264_16s_C1I(int16_t* pSrcDst, const int16_t* pPredDC,
                                                                       int32_t QP, int32_t QS, int32_t switchFlag) {
    if (!pSrcDst || !pPredDC) return StatusNullPointer;
    if (QP < 0 || QP > 51 || QS < 0 || QS > 51) return StatusOutOfRange;
    return zvopix::TransformDequantChromaDC_SISP_H264_16s(pSrcDst, pPredDC, QP, QS, switchFlag != 0);
}
