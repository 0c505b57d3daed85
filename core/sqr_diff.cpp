// Squared differences of a 16x16 block against one or two half-sample
// references, and the 8x8 difference block with its SAD.
#include "core/base.h"
#include "core/block_stats.h"
#include "core/simd.h"
#include "zvopix/core.h"

namespace zvopix {
namespace {

// acc + the squares of |a - b| of 16 byte lanes, pairwise in 32-bit lanes (a
// 16x16 block sums to at most 256 * 255^2, far inside a lane).
ZVOPIX_INLINE __m128i AddSquaredDiffs(__m128i acc, __m128i a, __m128i b) {
    const __m128i d = AbsDiffU8(a, b);
    const __m128i lo = simd::WidenLo8(d), hi = simd::WidenHi8(d);
    return _mm_add_epi32(acc, _mm_add_epi32(_mm_madd_epi16(lo, lo), _mm_madd_epi16(hi, hi)));
}

}  // namespace

template <HalfSample P>
StatusCode SqrDiffBlock16x16(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef, int32_t refStep,
                       int32_t* pSqrDiff) {
    HalfSampleRows16<P> pred(pRef, refStep);
    __m128i acc = _mm_setzero_si128();
    for (int32_t y = 0; y < 16; ++y) acc = AddSquaredDiffs(acc, simd::Load16(Row(pSrc, srcStep, y)), pred.Next());
    *pSqrDiff = simd::HorizontalSum32(acc);
    return StatusOk;
}

template <HalfSample P1, HalfSample P2>
StatusCode SqrDiffBlock16x16B(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef1, int32_t ref1Step,
                        int32_t, const uint8_t* pRef2, int32_t ref2Step, int32_t, int32_t* pSqrDiff) {
    HalfSampleRows16<P1> pred1(pRef1, ref1Step);
    HalfSampleRows16<P2> pred2(pRef2, ref2Step);
    __m128i acc = _mm_setzero_si128();
    for (int32_t y = 0; y < 16; ++y) {
        // Each prediction is rounded on its own before the two are averaged.
        const __m128i p = _mm_avg_epu8(pred1.Next(), pred2.Next());
        acc = AddSquaredDiffs(acc, simd::Load16(Row(pSrc, srcStep, y)), p);
    }
    *pSqrDiff = simd::HorizontalSum32(acc);
    return StatusOk;
}

StatusCode SubSadBlock8x8_8u16s(const uint8_t* pSrc1, int32_t src1Step, const uint8_t* pSrc2, int32_t src2Step,
                          int16_t* pDst, int32_t dstStep, int32_t* pSAD) {
    __m128i sad = _mm_setzero_si128();
    for (int32_t y = 0; y < 8; ++y) {
        const __m128i a = simd::Load8(Row(pSrc1, src1Step, y));
        const __m128i b = simd::Load8(Row(pSrc2, src2Step, y));
        simd::Store16(Row(pDst, dstStep, y), _mm_sub_epi16(simd::WidenLo8(a), simd::WidenLo8(b)));
        sad = _mm_add_epi32(sad, _mm_sad_epu8(a, b));  // the upper eight lanes are zero in both
    }
    *pSAD = _mm_cvtsi128_si32(sad);
    return StatusOk;
}

using SqrDiffKernel = StatusCode(const uint8_t*, int32_t, const uint8_t*, int32_t, int32_t*);
using SqrDiffBKernel = StatusCode(const uint8_t*, int32_t, const uint8_t*, int32_t, int32_t, const uint8_t*, int32_t,
                            int32_t, int32_t*);

template SqrDiffKernel SqrDiffBlock16x16<HalfSample::Full>;
template SqrDiffKernel SqrDiffBlock16x16<HalfSample::Vertical>;
template SqrDiffKernel SqrDiffBlock16x16<HalfSample::Horizontal>;
template SqrDiffKernel SqrDiffBlock16x16<HalfSample::Both>;
template SqrDiffBKernel SqrDiffBlock16x16B<HalfSample::Full, HalfSample::Full>;

namespace {

// Indexed by the position code / 4.
constexpr SqrDiffKernel* kSqrDiffKernels[4] = {
    SqrDiffBlock16x16_8u, SqrDiffBlock16x16V_8u, SqrDiffBlock16x16H_8u, SqrDiffBlock16x16HV_8u};

// Indexed by 4 * position1 + position2, each position a code's bits 2-3 / 4.
constexpr SqrDiffBKernel* kSqrDiffBKernels[16] = {
    SqrDiffBlock16x16B_8u,
    SqrDiffBlock16x16B<HalfSample::Full, HalfSample::Vertical>,
    SqrDiffBlock16x16B<HalfSample::Full, HalfSample::Horizontal>,
    SqrDiffBlock16x16B<HalfSample::Full, HalfSample::Both>,
    SqrDiffBlock16x16B<HalfSample::Vertical, HalfSample::Full>,
    SqrDiffBlock16x16B<HalfSample::Vertical, HalfSample::Vertical>,
    SqrDiffBlock16x16B<HalfSample::Vertical, HalfSample::Horizontal>,
    SqrDiffBlock16x16B<HalfSample::Vertical, HalfSample::Both>,
    SqrDiffBlock16x16B<HalfSample::Horizontal, HalfSample::Full>,
    SqrDiffBlock16x16B<HalfSample::Horizontal, HalfSample::Vertical>,
    SqrDiffBlock16x16B<HalfSample::Horizontal, HalfSample::Horizontal>,
    SqrDiffBlock16x16B<HalfSample::Horizontal, HalfSample::Both>,
    SqrDiffBlock16x16B<HalfSample::Both, HalfSample::Full>,
    SqrDiffBlock16x16B<HalfSample::Both, HalfSample::Vertical>,
    SqrDiffBlock16x16B<HalfSample::Both, HalfSample::Horizontal>,
    SqrDiffBlock16x16B<HalfSample::Both, HalfSample::Both>,
};

}  // namespace
}  // namespace zvopix

using namespace zvopix;

ZVOPIX_EXPORT StatusCode zvoiSqrDiff16x16_8u32s(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef,
                                                int32_t refStep, int32_t halfCode, int32_t* pSqrDiff) {
    if (!pSrc || !pRef || !pSqrDiff) return StatusNullPointer;
    if (!IsHalfSampleCode(halfCode)) return StatusBadArgument;
    return kSqrDiffKernels[halfCode >> 2](pSrc, srcStep, pRef, refStep, pSqrDiff);
}

ZVOPIX_EXPORT StatusCode zvoiSqrDiff16x16B_8u32s(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef1,
                                                 int32_t ref1Step, int32_t code1, const uint8_t* pRef2,
                                                 int32_t ref2Step, int32_t code2, int32_t* pSqrDiff) {
    if (!pSrc || !pRef1 || !pRef2 || !pSqrDiff) return StatusNullPointer;
    return kSqrDiffBKernels[(code1 & 12) + ((code2 & 12) >> 2)](pSrc, srcStep, pRef1, ref1Step, code1, pRef2,
                                                               ref2Step, code2, pSqrDiff);
}

ZVOPIX_EXPORT StatusCode zvoiSubSAD8x8_8u16s_C1R(const uint8_t* pSrc1, int32_t src1Step, const uint8_t* pSrc2,
                                                 int32_t src2Step, int16_t* pDst, int32_t dstStep, int32_t* pSAD) {
    if (!pSrc1 || !pSrc2 || !pDst || !pSAD) return StatusNullPointer;
    return SubSadBlock8x8_8u16s(pSrc1, src1Step, pSrc2, src2Step, pDst, dstStep, pSAD);
}
