// Squared differences of a 16x16 block against one or two half-sample
// references, and the 8x8 difference block with its SAD: the kernels and
// tables of core/sqr_diff.cpp. The kernels check nothing; the exports check
// the arguments and pick the slot.
#pragma once

#include <stdint.h>

#include <array>
#include <utility>

#include "core/base.h"
#include "core/half_sample.h"
#include "core/simd.h"

namespace zvopix {

// acc + the squares of |a - b| of 16 byte lanes, pairwise in 32-bit lanes (a
// 16x16 block sums to at most 256 * 255^2, far inside a lane).
ZVOPIX_INLINE __m128i AddSquaredDiffs(__m128i acc, __m128i a, __m128i b) {
    const __m128i d = simd::AbsDiffU8x16(a, b);
    const __m128i lo = simd::WidenLo8(d), hi = simd::WidenHi8(d);
    return _mm_add_epi32(acc, _mm_add_epi32(_mm_madd_epi16(lo, lo), _mm_madd_epi16(hi, hi)));
}

// (src, srcPitch, ref, refPitch, result): the sum over one 16x16 block; pitches in bytes.
using SqrDiffKernel = StatusCode (*)(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef, int32_t refStep,
                                     int32_t* pSqrDiff);

// Sum of (s - p)^2 over a 16x16 block, p the reference at position P with
// halves rounded up.
template <HalfSample P>
StatusCode SqrDiffBlock16x16(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef, int32_t refStep,
                             int32_t* pSqrDiff) {
    HalfSampleRows<16, P, 0> pred(pRef, refStep);
    __m128i acc = _mm_setzero_si128();
    for (int32_t y = 0; y < 16; ++y) acc = AddSquaredDiffs(acc, simd::Load16(Row(pSrc, srcStep, y)), pred.Next());
    *pSqrDiff = simd::HorizontalSum32(acc);
    return StatusOk;
}

// Slot HalfCodeIndex(halfCode): full, vertical, horizontal, both.
template <size_t... S>
constexpr std::array<SqrDiffKernel, 4> SqrDiffTable(std::index_sequence<S...>) {
    return {&SqrDiffBlock16x16<kHalfCodeOrder[S]>...};
}
inline constexpr std::array<SqrDiffKernel, 4> SqrDiff16x16Kernels = SqrDiffTable(std::make_index_sequence<4>());

// The slot of a code the export has checked (0, 4, 8 or 12).
ZVOPIX_INLINE uint32_t SqrDiffSlot(int32_t halfCode) { return static_cast<uint32_t>(HalfCodeIndex(halfCode)); }

// Named for the export benchmark's overhead row.
inline constexpr SqrDiffKernel SqrDiffBlock16x16H_8u = &SqrDiffBlock16x16<HalfSample::Horizontal>;

// (src, srcPitch, ref1, ref1Pitch, code1, ref2, ref2Pitch, code2, result): the
// export's own arguments, so that it leaves with a jump; the codes are not read.
using SqrDiffBKernel = StatusCode (*)(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef1, int32_t ref1Step,
                                      int32_t code1, const uint8_t* pRef2, int32_t ref2Step, int32_t code2,
                                      int32_t* pSqrDiff);

// Sum of (s - ((p1 + p2 + 1) >> 1))^2 over a 16x16 block, p1 and p2 the two
// references at positions P1 and P2, each rounded on its own before the two
// are averaged.
template <HalfSample P1, HalfSample P2>
StatusCode SqrDiffBlock16x16B(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef1, int32_t ref1Step, int32_t,
                              const uint8_t* pRef2, int32_t ref2Step, int32_t, int32_t* pSqrDiff) {
    HalfSampleRows<16, P1, 0> pred1(pRef1, ref1Step);
    HalfSampleRows<16, P2, 0> pred2(pRef2, ref2Step);
    __m128i acc = _mm_setzero_si128();
    for (int32_t y = 0; y < 16; ++y) {
        const __m128i p = _mm_avg_epu8(pred1.Next(), pred2.Next());
        acc = AddSquaredDiffs(acc, simd::Load16(Row(pSrc, srcStep, y)), p);
    }
    *pSqrDiff = simd::HorizontalSum32(acc);
    return StatusOk;
}

// Slot 4 * HalfCodeIndex(code1) + HalfCodeIndex(code2): the first reference's
// position in code order, then the second's.
template <size_t... S>
constexpr std::array<SqrDiffBKernel, 16> SqrDiffBTable(std::index_sequence<S...>) {
    return {&SqrDiffBlock16x16B<kHalfCodeOrder[S >> 2], kHalfCodeOrder[S & 3]>...};
}
inline constexpr std::array<SqrDiffBKernel, 16> SqrDiff16x16BKernels = SqrDiffBTable(std::make_index_sequence<16>());

// Bits 2-3 of each code; the others are ignored.
ZVOPIX_INLINE uint32_t SqrDiffBSlot(int32_t code1, int32_t code2) {
    return static_cast<uint32_t>(4 * HalfCodeIndex(code1) + HalfCodeIndex(code2));
}

// (src1, src1Pitch, src2, src2Pitch, dst, dstPitch, sad): pitches in bytes.
using SubSadKernel = StatusCode (*)(const uint8_t* pSrc1, int32_t src1Step, const uint8_t* pSrc2, int32_t src2Step,
                                    int16_t* pDst, int32_t dstStep, int32_t* pSAD);

// d = s1 - s2 of an 8x8 block as 16-bit values, and the sum of |d|.
inline StatusCode SubSadBlock8x8_8u16s(const uint8_t* pSrc1, int32_t src1Step, const uint8_t* pSrc2,
                                       int32_t src2Step, int16_t* pDst, int32_t dstStep, int32_t* pSAD) {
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

}  // namespace zvopix
