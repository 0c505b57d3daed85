// Inverse DC transforms with dequantisation by a caller's level scale: 4:2:0
// chroma 2x2, 4:2:2 chroma 2x4 and Intra16x16 luma 4x4, for 16-bit coefficients
// (8-bit video, with the saturations below) and 32-bit coefficients (higher bit
// depths, modulo 2^32).
#include <array>

#include "core/base.h"
#include "core/simd.h"
#include "h264/residual/inverse_4x4_simd.h"
#include "h264/residual/level_scale.h"
#include "zvopix/h264_residual.h"

namespace zvopix {
namespace {

// The DC level scale: the caller's first table entry, or the flat 16 x normAdjust4x4(m, 0, 0).
ZVOPIX_INLINE int16_t DcScale(const int16_t* scale, int m) {
    return scale ? *scale : static_cast<int16_t>(16 * normAdjust4x4[m][0]);
}

// ((d x s) << k) >> 5 of the 2x2 chroma DC, modulo 2^32.
ZVOPIX_INLINE int32_t ScaleChromaDc2x2(uint32_t d, uint32_t s, int k) {
    const uint32_t product = d * s;
    return k < 5 ? static_cast<int32_t>(product) >> (5 - k) : static_cast<int32_t>(product << (k - 5));
}

// 16-bit inputs give exact 32-bit sums; 32-bit inputs sum modulo 2^32. Results
// keep the low bits of T.
template <class T>
void TransformQuantInvChromaDC2x2_H264(T* block, int32_t qp, const int16_t* scale) {
    const int k = qp / 6;
    const uint32_t s = static_cast<uint32_t>(int32_t{DcScale(scale, qp % 6)});
    const uint32_t c0 = static_cast<uint32_t>(int32_t{block[0]}), c1 = static_cast<uint32_t>(int32_t{block[1]});
    const uint32_t c2 = static_cast<uint32_t>(int32_t{block[2]}), c3 = static_cast<uint32_t>(int32_t{block[3]});
    const uint32_t d[4] = {c0 + c1 + c2 + c3, c0 - c1 + c2 - c3, c0 + c1 - c2 - c3, c0 - c1 - c2 + c3};
    for (int i = 0; i < 4; ++i) block[i] = static_cast<T>(ScaleChromaDc2x2(d[i], s, k));
}

// Dequantisation of 16-bit DC lanes (2x4 chroma, 4x4 luma) with QPdc = qp:
// below 36 (f x s + 2^(5 - k)) >> (6 - k) saturated to 16 bits, from 36 on the
// low 16 bits of f x s shifted left within 16 bits.
ZVOPIX_INLINE __m128i ScaleDc16(__m128i f, __m128i s, int qp) {
    const int k = qp / 6;
    if (qp >= 36) return _mm_sll_epi16(_mm_mullo_epi16(f, s), _mm_cvtsi32_si128(k - 6));
    __m128i lo, hi;
    inv4x4::MulWide16(f, s, lo, hi);
    const __m128i round = _mm_set1_epi32(1 << (5 - k)), count = _mm_cvtsi32_si128(6 - k);
    return _mm_packs_epi32(_mm_sra_epi32(_mm_add_epi32(lo, round), count),
                           _mm_sra_epi32(_mm_add_epi32(hi, round), count));
}

// The same for 32-bit lanes, modulo 2^32.
ZVOPIX_INLINE __m128i ScaleDc32(__m128i f, __m128i s, int qp) {
    const int k = qp / 6;
    const __m128i product = inv4x4::MulLo32(f, s);
    if (qp >= 36) return _mm_sll_epi32(product, _mm_cvtsi32_si128(k - 6));
    return _mm_sra_epi32(_mm_add_epi32(product, _mm_set1_epi32(1 << (5 - k))), _mm_cvtsi32_si128(6 - k));
}

// The 4:2:2 chroma DC matrix A: rows (1, 1, 1, 1), (1, 1, -1, -1), (1, -1, -1, 1), (1, -1, 1, -1).
constexpr int kChromaDc422A[4][4] = {{1, 1, 1, 1}, {1, 1, -1, -1}, {1, -1, -1, 1}, {1, -1, 1, -1}};

// pshufb masks over the eight 16-bit terms S0..S3, D0..D3 (row sums and
// differences): mask 2i + 0 places term i (S_i for j = 0, D_i for j = 1) in
// output lane 2r + j where A(r, i) = +1, mask 2i + 1 where A(r, i) = -1; other
// lanes get zero.
constexpr std::array<std::array<int8_t, 16>, 8> MakeChromaDc422Masks() {
    std::array<std::array<int8_t, 16>, 8> masks{};
    for (int i = 0; i < 4; ++i)
        for (int negative = 0; negative < 2; ++negative)
            for (int r = 0; r < 4; ++r)
                for (int j = 0; j < 2; ++j) {
                    const int lane = 2 * r + j, term = 4 * j + i;
                    const bool take = (kChromaDc422A[r][i] < 0) == (negative != 0);
                    masks[2 * i + negative][2 * lane] = static_cast<int8_t>(take ? 2 * term : -1);
                    masks[2 * i + negative][2 * lane + 1] = static_cast<int8_t>(take ? 2 * term + 1 : -1);
                }
    return masks;
}
alignas(16) constexpr std::array<std::array<int8_t, 16>, 8> kChromaDc422Masks = MakeChromaDc422Masks();

// 4:2:2 chroma DC, 16-bit: f = A x c x B. Each row's sum and difference is
// formed exactly and saturated with the sign it enters the column combination
// with; the four terms of each output are then added modulo 2^16.
void TransformQuantInvChromaDC2x4_H264_16s(int16_t* block, int32_t qp, const int16_t* scale) {
    const int qpDc = qp + 3;
    const __m128i c = simd::Load16(block);                           // c00 c01 c10 c11 c20 c21 c30 c31
    const __m128i even = _mm_srai_epi32(_mm_slli_epi32(c, 16), 16);  // c(i, 0)
    const __m128i odd = _mm_srai_epi32(c, 16);                       // c(i, 1)
    const __m128i sum = _mm_add_epi32(even, odd), diff = _mm_sub_epi32(even, odd);
    const __m128i zero = _mm_setzero_si128();
    const __m128i terms[2] = {_mm_packs_epi32(sum, diff),  // saturated S0..S3 D0..D3, and their negations
                              _mm_packs_epi32(_mm_sub_epi32(zero, sum), _mm_sub_epi32(zero, diff))};
    __m128i f = zero;
    for (int m = 0; m < 8; ++m)
        f = _mm_add_epi16(f, _mm_shuffle_epi8(terms[m & 1], simd::Load16(kChromaDc422Masks[m].data())));
    simd::Store16(block, ScaleDc16(f, _mm_set1_epi16(DcScale(scale, qpDc % 6)), qpDc));
}

// 4:2:2 chroma DC, 32-bit, modulo 2^32.
void TransformQuantInvChromaDC2x4_H264_32s(int32_t* block, int32_t qp, const int16_t* scale) {
    const int qpDc = qp + 3;
    const __m128 x0 = _mm_castsi128_ps(simd::Load16(block)), x1 = _mm_castsi128_ps(simd::Load16(block + 4));
    const __m128i even = _mm_castps_si128(_mm_shuffle_ps(x0, x1, _MM_SHUFFLE(2, 0, 2, 0)));  // c(i, 0)
    const __m128i odd = _mm_castps_si128(_mm_shuffle_ps(x0, x1, _MM_SHUFFLE(3, 1, 3, 1)));   // c(i, 1)
    // The 4-point Hadamard of A across the lanes of each column.
    const __m128i signs1 = _mm_setr_epi32(1, -1, 1, -1), signs2 = _mm_setr_epi32(1, -1, -1, 1);
    auto hadamard = [&](__m128i v) {
        const __m128i a = _mm_add_epi32(_mm_shuffle_epi32(v, _MM_SHUFFLE(2, 2, 0, 0)),
                                        _mm_sign_epi32(_mm_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 1, 1)), signs1));
        return _mm_add_epi32(_mm_shuffle_epi32(a, _MM_SHUFFLE(1, 1, 0, 0)),
                             _mm_sign_epi32(_mm_shuffle_epi32(a, _MM_SHUFFLE(3, 3, 2, 2)), signs2));
    };
    const __m128i f0 = hadamard(_mm_add_epi32(even, odd)), f1 = hadamard(_mm_sub_epi32(even, odd));
    const __m128i s = _mm_set1_epi32(DcScale(scale, qpDc % 6));
    simd::Store16(block, ScaleDc32(_mm_unpacklo_epi32(f0, f1), s, qpDc));
    simd::Store16(block + 4, ScaleDc32(_mm_unpackhi_epi32(f0, f1), s, qpDc));
}

// Intra16x16 luma DC, 16-bit: the Hadamard saturates every sum, columns first.
void TransformQuantInvLumaDC4x4_H264_16s(int16_t* block, int32_t qp, const int16_t* scale) {
    __m128i r01, r23;
    inv4x4::Hadamard4x4<true>(simd::Load8(block), simd::Load8(block + 4), simd::Load8(block + 8),
                              simd::Load8(block + 12), r01, r23);
    const __m128i s = _mm_set1_epi16(DcScale(scale, qp % 6));
    simd::Store16(block, ScaleDc16(r01, s, qp));
    simd::Store16(block + 8, ScaleDc16(r23, s, qp));
}

// Intra16x16 luma DC, 32-bit, modulo 2^32.
void TransformQuantInvLumaDC4x4_H264_32s(int32_t* block, int32_t qp, const int16_t* scale) {
    __m128i r0 = simd::Load16(block), r1 = simd::Load16(block + 4);
    __m128i r2 = simd::Load16(block + 8), r3 = simd::Load16(block + 12);
    inv4x4::HadamardPass<inv4x4::Lanes32>(r0, r1, r2, r3);
    inv4x4::Transpose4x4_32(r0, r1, r2, r3);
    inv4x4::HadamardPass<inv4x4::Lanes32>(r0, r1, r2, r3);
    inv4x4::Transpose4x4_32(r0, r1, r2, r3);
    const __m128i s = _mm_set1_epi32(DcScale(scale, qp % 6));
    simd::Store16(block, ScaleDc32(r0, s, qp));
    simd::Store16(block + 4, ScaleDc32(r1, s, qp));
    simd::Store16(block + 8, ScaleDc32(r2, s, qp));
    simd::Store16(block + 12, ScaleDc32(r3, s, qp));
}

template <class T, int32_t MaxQP, void (*Kernel)(T*, int32_t, const int16_t*)>
ZVOPIX_INLINE StatusCode CheckedDc(T* pSrcDst, int32_t QP, const int16_t* pScale) {
    if (!pSrcDst) return StatusNullPointer;
    if (QP < 0 || QP > MaxQP) return StatusOutOfRange;
    Kernel(pSrcDst, QP, pScale);
    return StatusOk;
}

}  // namespace
}  // namespace zvopix

using zvopix::CheckedDc;

ZVOPIX_EXPORT StatusCode zvoiTransformQuantInvChromaDC2x2_H264_16s_C1I(int16_t* pSrcDst, int32_t QP,
                                                                       const int16_t* pScale) {
    return CheckedDc<int16_t, 39, zvopix::TransformQuantInvChromaDC2x2_H264<int16_t>>(pSrcDst, QP, pScale);
}
ZVOPIX_EXPORT StatusCode zvoiTransformQuantInvChromaDC2x2_H264_32s_C1I(int32_t* pSrcDst, int32_t QP,
                                                                       const int16_t* pScale) {
    return CheckedDc<int32_t, 75, zvopix::TransformQuantInvChromaDC2x2_H264<int32_t>>(pSrcDst, QP, pScale);
}
ZVOPIX_EXPORT StatusCode zvoiTransformQuantInvChromaDC2x4_H264_16s_C1I(int16_t* pSrcDst, int32_t QP,
                                                                       const int16_t* pScale) {
    return CheckedDc<int16_t, 39, zvopix::TransformQuantInvChromaDC2x4_H264_16s>(pSrcDst, QP, pScale);
}
ZVOPIX_EXPORT StatusCode zvoiTransformQuantInvChromaDC2x4_H264_32s_C1I(int32_t* pSrcDst, int32_t QP,
                                                                       const int16_t* pScale) {
    return CheckedDc<int32_t, 75, zvopix::TransformQuantInvChromaDC2x4_H264_32s>(pSrcDst, QP, pScale);
}
ZVOPIX_EXPORT StatusCode zvoiTransformQuantInvLumaDC4x4_H264_16s_C1I(int16_t* pSrcDst, int32_t QP,
                                                                     const int16_t* pScale) {
    return CheckedDc<int16_t, 51, zvopix::TransformQuantInvLumaDC4x4_H264_16s>(pSrcDst, QP, pScale);
}
ZVOPIX_EXPORT StatusCode zvoiTransformQuantInvLumaDC4x4_H264_32s_C1I(int32_t* pSrcDst, int32_t QP,
                                                                     const int16_t* pScale) {
    return CheckedDc<int32_t, 87, zvopix::TransformQuantInvLumaDC4x4_H264_32s>(pSrcDst, QP, pScale);
}
