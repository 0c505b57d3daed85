// Block statistics: variance and sum of 8x8 blocks, the sum of squared
// deviations of a 16x16 block, variance and scaled mean of the difference
// against a half-sample prediction, and sums of absolute deviations: the
// kernels and tables of core/block_stats.cpp. The kernels check nothing.
#pragma once

#include <stdint.h>

#include <array>
#include <utility>

#include "core/base.h"
#include "core/half_sample.h"
#include "core/simd.h"

namespace zvopix {
namespace blockstats {

// Vector i of the samples of a kSize x kSize block of 8-bit samples: row i of
// a 16-wide block, rows 2i and 2i + 1 of an 8-wide one.
template <int kSize>
ZVOPIX_INLINE __m128i LoadBlockVector(const uint8_t* src, int32_t pitch, int32_t i) {
    if constexpr (kSize == 16) {
        return simd::Load16(Row(src, pitch, i));
    } else {
        return _mm_unpacklo_epi64(simd::Load8(Row(src, pitch, 2 * i)), simd::Load8(Row(src, pitch, 2 * i + 1)));
    }
}

template <int kSize>
inline constexpr int32_t kBlockVectors = kSize * kSize / 16;

// Exact sum and sum of squares of a block of 8-bit samples (at most 256 * 255^2).
template <int kSize>
ZVOPIX_INLINE void SumAndSquares(const uint8_t* src, int32_t pitch, uint32_t& sum, uint32_t& squares) {
    const __m128i zero = _mm_setzero_si128();
    __m128i s = zero, q = zero;
    for (int32_t i = 0; i < kBlockVectors<kSize>; ++i) {
        const __m128i v = LoadBlockVector<kSize>(src, pitch, i);
        const __m128i lo = simd::WidenLo8(v), hi = simd::WidenHi8(v);
        s = _mm_add_epi32(s, _mm_sad_epu8(v, zero));
        q = _mm_add_epi32(q, _mm_add_epi32(_mm_madd_epi16(lo, lo), _mm_madd_epi16(hi, hi)));
    }
    sum = simd::SadTotal(s);
    squares = static_cast<uint32_t>(simd::HorizontalSum32(q));
}

// Scaled mean of a difference block: (source sum - prediction sum) / 8 with
// 32-bit wrap-around, truncated toward zero.
ZVOPIX_INLINE int32_t ScaledMean(int32_t srcSum, uint32_t predSum) {
    return static_cast<int32_t>(static_cast<uint32_t>(srcSum) - predSum) / 8;
}

// (ssd - m^2) >> 6 when positive, m taken as its low 16 bits.
ZVOPIX_INLINE int32_t DiffVariance(int32_t ssd, int32_t mean) {
    const int32_t m = static_cast<int16_t>(mean);
    const int32_t m2 = m * m;
    return ssd > m2 ? (ssd - m2) >> 6 : 0;
}

}  // namespace blockstats

// (src, srcPitch, variance, sum): pitches in bytes.
template <class T>
using VarSumKernel = StatusCode (*)(const T* pSrc, int32_t srcStep, int32_t* pVar, int32_t* pSum);
// (src, srcPitch, result): one value of a block; pitches in bytes.
using BlockStatKernel = StatusCode (*)(const uint8_t* pSrc, int32_t srcStep, int32_t* pResult);
// (src, srcPitch, ref, refPitch, source sums, variances, means): per 8x8 block; pitches in bytes.
using VarMeanDiffKernel = StatusCode (*)(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef, int32_t refStep,
                                         const int32_t* pSrcSum, int32_t* pVar, int32_t* pMean);

// Sum S and variance (Q - (S >> 3)^2) >> 6 of an 8x8 block of 8-bit samples.
inline StatusCode VarSumBlock8x8_8u(const uint8_t* pSrc, int32_t srcStep, int32_t* pVar, int32_t* pSum) {
    uint32_t s, q;
    blockstats::SumAndSquares<8>(pSrc, srcStep, s, q);
    const uint32_t m = s >> 3;
    *pSum = static_cast<int32_t>(s);
    *pVar = static_cast<int32_t>((q - m * m) >> 6);  // never negative: (S / 8)^2 <= Q
    return StatusOk;
}

// Exact sum S and variance (Q >> 6) - (|S| >> 6)^2 of an 8x8 block of signed
// 16-bit values (S in 32 bits, Q in 64 bits; the variance is never negative).
inline StatusCode VarSumBlock8x8_16s(const int16_t* pSrc, int32_t srcStep, int32_t* pVar, int32_t* pSum) {
    const __m128i ones = _mm_set1_epi16(1);
    __m128i sum = _mm_setzero_si128(), high = sum, wrapped = sum;
#pragma GCC unroll 2
    for (int32_t y = 0; y < 8; ++y) {
        const __m128i v = simd::Load16(Row(pSrc, srcStep, y));
        sum = _mm_add_epi32(sum, _mm_madd_epi16(v, ones));
        // A pair of squares reaches 2^31, exact as an unsigned lane, and Q can
        // reach 2^36: it is gathered as H, the sum of lane >> 6 (below 2^31),
        // and W, the sum of the lanes modulo 2^32.
        const __m128i sq = _mm_madd_epi16(v, v);
        high = _mm_add_epi32(high, _mm_srli_epi32(sq, 6));
        wrapped = _mm_add_epi32(wrapped, sq);
    }
    const __m128i t = _mm_hadd_epi32(high, wrapped);
    const __m128i totals = _mm_hadd_epi32(t, _mm_hadd_epi32(sum, sum));  // H, W, S
    const uint32_t h = static_cast<uint32_t>(_mm_cvtsi128_si32(totals));
    const uint32_t w = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(totals, 4)));
    const int32_t s = _mm_cvtsi128_si32(_mm_srli_si128(totals, 8));
    // Q = 64 H + L with L, the sum of the lanes' low six bits, below 2^11, so L
    // is W - 64 H modulo 2^32; Q >> 6 and (|S| >> 6)^2 are both at most 2^30.
    const uint32_t q6 = h + ((w - (h << 6)) >> 6);
    const uint32_t m = static_cast<uint32_t>(s < 0 ? -s : s) >> 6;
    *pSum = s;
    *pVar = static_cast<int32_t>(q6 - m * m);  // never negative: (|S| / 64)^2 <= Q / 64
    return StatusOk;
}

// Q - floor(S^2 / 256) of a 16x16 block of 8-bit samples.
inline StatusCode VarianceBlock16x16_8u(const uint8_t* pSrc, int32_t srcStep, int32_t* pVar) {
    uint32_t s, q;
    blockstats::SumAndSquares<16>(pSrc, srcStep, s, q);
    *pVar = static_cast<int32_t>(q - static_cast<uint32_t>((static_cast<uint64_t>(s) * s) >> 8));
    return StatusOk;
}

// Per 8x8 block of a 16 x kHeight source against the reference at position
// P (halves rounded up): scaled mean (sum - prediction sum) / 8 and variance
// of the difference.
template <int kHeight, HalfSample P>
StatusCode VarMeanDiffBlock(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef, int32_t refStep,
                      const int32_t* pSrcSum, int32_t* pVar, int32_t* pMean) {
    const __m128i zero = _mm_setzero_si128();
    HalfSampleRows<16, P, 0> pred(pRef, refStep);
    // One row of two 8x8 blocks at a time: its two sums are read before its
    // means and variances are written, so the sums may share an output array.
    for (int32_t band = 0; band < kHeight / 8; ++band) {
        const int32_t sumLeft = pSrcSum[2 * band], sumRight = pSrcSum[2 * band + 1];
        __m128i ssdLeft = zero, ssdRight = zero, predSum = zero;
        for (int32_t y = 0; y < 8; ++y) {
            const __m128i s = simd::Load16(Row(pSrc, srcStep, 8 * band + y));
            const __m128i p = pred.Next();
            const __m128i d = simd::AbsDiffU8x16(s, p);
            const __m128i lo = simd::WidenLo8(d), hi = simd::WidenHi8(d);
            ssdLeft = _mm_add_epi32(ssdLeft, _mm_madd_epi16(lo, lo));
            ssdRight = _mm_add_epi32(ssdRight, _mm_madd_epi16(hi, hi));
            predSum = _mm_add_epi32(predSum, _mm_sad_epu8(p, zero));
        }
        const int32_t meanLeft = blockstats::ScaledMean(sumLeft, static_cast<uint32_t>(_mm_cvtsi128_si32(predSum)));
        const int32_t meanRight =
            blockstats::ScaledMean(sumRight, static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(predSum, 8))));
        pMean[2 * band] = meanLeft;
        pMean[2 * band + 1] = meanRight;
        pVar[2 * band] = blockstats::DiffVariance(simd::HorizontalSum32(ssdLeft), meanLeft);
        pVar[2 * band + 1] = blockstats::DiffVariance(simd::HorizontalSum32(ssdRight), meanRight);
    }
    return StatusOk;
}

// One table per height, slot HalfCodeIndex(halfCode) of a valid code: full,
// vertical, horizontal, both.
template <int kHeight, size_t... S>
constexpr std::array<VarMeanDiffKernel, 4> VarMeanDiffTable(std::index_sequence<S...>) {
    return {&VarMeanDiffBlock<kHeight, kHalfCodeOrder[S]>...};
}
inline constexpr std::array<VarMeanDiffKernel, 4> VarMeanDiff16x16Kernels =
    VarMeanDiffTable<16>(std::make_index_sequence<4>());
inline constexpr std::array<VarMeanDiffKernel, 4> VarMeanDiff16x8Kernels =
    VarMeanDiffTable<8>(std::make_index_sequence<4>());

// The slot of a code the export has checked (0, 4, 8 or 12).
ZVOPIX_INLINE uint32_t VarMeanDiffSlot(int32_t halfCode) { return static_cast<uint32_t>(HalfCodeIndex(halfCode)); }

// Sum of |s - m| over a kSize x kSize block, m its mean rounded half up.
template <int kSize>
StatusCode MeanAbsDevBlock(const uint8_t* pSrc, int32_t srcStep, int32_t* pDst) {
    constexpr int32_t kShift = kSize == 16 ? 8 : 6;
    const __m128i zero = _mm_setzero_si128();
    __m128i s = zero;
    for (int32_t i = 0; i < blockstats::kBlockVectors<kSize>; ++i)
        s = _mm_add_epi32(s, _mm_sad_epu8(blockstats::LoadBlockVector<kSize>(pSrc, srcStep, i), zero));
    const uint32_t mean = (simd::SadTotal(s) + (1u << (kShift - 1))) >> kShift;
    const __m128i m = _mm_set1_epi8(static_cast<char>(mean));
    __m128i dev = zero;
    for (int32_t i = 0; i < blockstats::kBlockVectors<kSize>; ++i)
        dev = _mm_add_epi32(dev, _mm_sad_epu8(blockstats::LoadBlockVector<kSize>(pSrc, srcStep, i), m));
    *pDst = static_cast<int32_t>(simd::SadTotal(dev));
    return StatusOk;
}

inline constexpr BlockStatKernel MeanAbsDevBlock16x16_8u32s = &MeanAbsDevBlock<16>;
inline constexpr BlockStatKernel MeanAbsDevBlock8x8_8u32s = &MeanAbsDevBlock<8>;

}  // namespace zvopix
