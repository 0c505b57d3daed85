// Kernels behind the squared-difference, sums-of-differences and block-statistics
// exports, with the half-sample row predictor they share. The kernels check
// nothing: the exports check the arguments and pick the kernel.
#pragma once

#include <stdint.h>

#include "core/base.h"
#include "core/half_sample.h"
#include "core/simd.h"

namespace zvopix {

// Predictions of successive 16-sample rows of an 8-bit reference at a
// half-sample position, halves rounded up: the block copies' row predictor. It
// reads 16 columns of each row (17 at the horizontal and two-axis positions)
// and, at the vertical and two-axis positions, one row below the last
// prediction it gives.
template <HalfSample P>
using HalfSampleRows16 = HalfSampleRows<16, P, 0>;

// |a - b| of 16 byte lanes.
ZVOPIX_INLINE __m128i AbsDiffU8(__m128i a, __m128i b) {
    return _mm_or_si128(_mm_subs_epu8(a, b), _mm_subs_epu8(b, a));
}

// ---- squared differences and SubSAD (sqr_diff.cpp) ----

// Sum of (s - p)^2 over a 16x16 block, p the reference at position P.
template <HalfSample P>
StatusCode SqrDiffBlock16x16(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef, int32_t refStep,
                       int32_t* pSqrDiff);

inline constexpr auto SqrDiffBlock16x16_8u = &SqrDiffBlock16x16<HalfSample::Full>;
inline constexpr auto SqrDiffBlock16x16V_8u = &SqrDiffBlock16x16<HalfSample::Vertical>;
inline constexpr auto SqrDiffBlock16x16H_8u = &SqrDiffBlock16x16<HalfSample::Horizontal>;
inline constexpr auto SqrDiffBlock16x16HV_8u = &SqrDiffBlock16x16<HalfSample::Both>;

// Sum of (s - ((p1 + p2 + 1) >> 1))^2 over a 16x16 block, p1 and p2 the two
// references at positions P1 and P2. The code arguments are not read.
template <HalfSample P1, HalfSample P2>
StatusCode SqrDiffBlock16x16B(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef1, int32_t ref1Step,
                        int32_t code1, const uint8_t* pRef2, int32_t ref2Step, int32_t code2,
                        int32_t* pSqrDiff);

inline constexpr auto SqrDiffBlock16x16B_8u = &SqrDiffBlock16x16B<HalfSample::Full, HalfSample::Full>;

// d = s1 - s2 of an 8x8 block as 16-bit values, and the sum of |d|.
StatusCode SubSadBlock8x8_8u16s(const uint8_t* pSrc1, int32_t src1Step, const uint8_t* pSrc2, int32_t src2Step,
                          int16_t* pDst, int32_t dstStep, int32_t* pSAD);

// ---- sums of differences per 4x4 block (sums_diff.cpp) ----

// 8-bit samples: the sums of s - p of each 4x4 block of a kSize x kSize block.
template <int kSize>
StatusCode SumsDiffBlocks4x4_8u16s(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pPred, int32_t predStep,
                             int16_t* pSums);
// The same sums, and the differences 4x4 block after 4x4 block into pDiff.
template <int kSize>
StatusCode SumsDiffBlocks4x4WithDiff_8u16s(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pPred,
                                     int32_t predStep, int16_t* pSums, int16_t* pDiff);
// 16-bit samples, differences modulo 65536; pitches with bit 0 cleared; the
// differences are written when pDiff is not null.
template <int kSize>
StatusCode SumsDiffBlocks4x4_16u32s(const uint16_t* pSrc, int32_t srcStep, const uint16_t* pPred, int32_t predStep,
                              int32_t* pSums, int16_t* pDiff);

inline constexpr auto SumsDiff16x16Blocks4x4_8u16s = &SumsDiffBlocks4x4_8u16s<16>;
inline constexpr auto SumsDiff8x8Blocks4x4_8u16s = &SumsDiffBlocks4x4_8u16s<8>;
inline constexpr auto SumsDiff16x16Blocks4x4WithDiff_8u16s = &SumsDiffBlocks4x4WithDiff_8u16s<16>;
inline constexpr auto SumsDiff8x8Blocks4x4WithDiff_8u16s = &SumsDiffBlocks4x4WithDiff_8u16s<8>;
inline constexpr auto SumsDiff16x16Blocks4x4_16u32s = &SumsDiffBlocks4x4_16u32s<16>;
inline constexpr auto SumsDiff8x8Blocks4x4_16u32s = &SumsDiffBlocks4x4_16u32s<8>;

// ---- variance, mean and deviation statistics (block_stats.cpp) ----

// Sum S and variance (Q - (S >> 3)^2) >> 6 of an 8x8 block of 8-bit samples.
void VarSumBlock8x8_8u(const uint8_t* pSrc, int32_t srcStep, int32_t* pVar, int32_t* pSum);
// Exact sum S and variance (Q >> 6) - (|S| >> 6)^2 of an 8x8 block of signed
// 16-bit values (S in 32 bits, Q in 64 bits; the variance is never negative).
void VarSumBlock8x8_16s(const int16_t* pSrc, int32_t srcStep, int32_t* pVar, int32_t* pSum);
// Q - floor(S^2 / 256) of a 16x16 block of 8-bit samples.
void VarianceBlock16x16_8u(const uint8_t* pSrc, int32_t srcStep, int32_t* pVar);

// Per 8x8 block of a 16 x kHeight source against the reference at position
// P: scaled mean (sum - prediction sum) / 8 and variance of the difference.
template <int kHeight, HalfSample P>
StatusCode VarMeanDiffBlock(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef, int32_t refStep,
                      const int32_t* pSrcSum, int32_t* pVar, int32_t* pMean);

inline constexpr auto VarMeanDiffBlock16x16_8u = &VarMeanDiffBlock<16, HalfSample::Full>;
inline constexpr auto VarMeanDiffBlock16x16V_8u = &VarMeanDiffBlock<16, HalfSample::Vertical>;
inline constexpr auto VarMeanDiffBlock16x16H_8u = &VarMeanDiffBlock<16, HalfSample::Horizontal>;
inline constexpr auto VarMeanDiffBlock16x16HV_8u = &VarMeanDiffBlock<16, HalfSample::Both>;
inline constexpr auto VarMeanDiffBlock16x8_8u = &VarMeanDiffBlock<8, HalfSample::Full>;
inline constexpr auto VarMeanDiffBlock16x8V_8u = &VarMeanDiffBlock<8, HalfSample::Vertical>;
inline constexpr auto VarMeanDiffBlock16x8H_8u = &VarMeanDiffBlock<8, HalfSample::Horizontal>;
inline constexpr auto VarMeanDiffBlock16x8HV_8u = &VarMeanDiffBlock<8, HalfSample::Both>;

// Sum of |s - m| over a kSize x kSize block, m its mean rounded half up.
template <int kSize>
StatusCode MeanAbsDevBlock(const uint8_t* pSrc, int32_t srcStep, int32_t* pDst);

inline constexpr auto MeanAbsDevBlock16x16_8u32s = &MeanAbsDevBlock<16>;
inline constexpr auto MeanAbsDevBlock8x8_8u32s = &MeanAbsDevBlock<8>;

}  // namespace zvopix
