// Sums of the differences between a block and its prediction over each 4x4
// block, with the differences themselves regrouped 4x4 block by 4x4 block: the
// kernels and tables of core/sums_diff.cpp. The kernels check nothing.
#pragma once

#include <stdint.h>

#include <array>

#include "core/base.h"
#include "core/simd.h"

namespace zvopix {
namespace sumsdiff {

// Stores rows r and r + 1 of a band of 4x4 blocks, given as the 16-bit
// differences of columns 8c..8c+7 of each row: the low half of each row belongs
// to block 2c of the band, the high half to block 2c + 1.
template <int kSize>
ZVOPIX_INLINE void StoreDiffRows(int16_t* pDiff, int32_t band, int32_t r, int32_t c, __m128i row0, __m128i row1) {
    int16_t* block = pDiff + 16 * (band * (kSize / 4) + 2 * c) + 4 * r;
    simd::Store16(block, _mm_unpacklo_epi64(row0, row1));
    simd::Store16(block + 16, _mm_unpackhi_epi64(row0, row1));
}

// Differences of one row of 8-bit samples as 16-bit lanes, eight columns a vector.
template <int kSize>
ZVOPIX_INLINE void RowDiffs8u(const uint8_t* src, const uint8_t* pred, __m128i* d) {
    if constexpr (kSize == 16) {
        const __m128i s = simd::Load16(src), p = simd::Load16(pred);
        d[0] = _mm_sub_epi16(simd::WidenLo8(s), simd::WidenLo8(p));
        d[1] = _mm_sub_epi16(simd::WidenHi8(s), simd::WidenHi8(p));
    } else {
        d[0] = _mm_sub_epi16(simd::WidenLo8(simd::Load8(src)), simd::WidenLo8(simd::Load8(pred)));
    }
}

// Sums of adjacent column pairs of one row of 8-bit samples: s - p summed two
// columns at a time (kSize / 2 lanes; at most 510 in magnitude).
template <int kSize>
ZVOPIX_INLINE __m128i RowPairSums8u(const uint8_t* src, const uint8_t* pred) {
    const __m128i ones = _mm_set1_epi8(1);
    const __m128i s = kSize == 16 ? simd::Load16(src) : simd::Load8(src);
    const __m128i p = kSize == 16 ? simd::Load16(pred) : simd::Load8(pred);
    return _mm_sub_epi16(_mm_maddubs_epi16(s, ones), _mm_maddubs_epi16(p, ones));
}

// 8-bit samples. Each band of four rows gives a vector of column-pair sums;
// one more horizontal add per two bands gives the 4x4 sums (at most 4080 in
// magnitude, so 16-bit lanes hold every step exactly).
template <int kSize, bool kWithDiff>
ZVOPIX_INLINE void SumsDiff8u(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pPred, int32_t predStep,
                              int16_t* pSums, int16_t* pDiff) {
    constexpr int32_t kChunks = kSize / 8;
    __m128i pairs[2];
    for (int32_t band = 0; band < kSize / 4; ++band) {
        const uint8_t* src = Row(pSrc, srcStep, 4 * band);
        const uint8_t* pred = Row(pPred, predStep, 4 * band);
        __m128i bandPairs;
        if constexpr (kWithDiff) {
            __m128i col[kChunks];
            for (int32_t c = 0; c < kChunks; ++c) col[c] = _mm_setzero_si128();
            for (int32_t r = 0; r < 4; r += 2) {
                __m128i d0[kChunks], d1[kChunks];
                RowDiffs8u<kSize>(Row(src, srcStep, r), Row(pred, predStep, r), d0);
                RowDiffs8u<kSize>(Row(src, srcStep, r + 1), Row(pred, predStep, r + 1), d1);
                for (int32_t c = 0; c < kChunks; ++c) {
                    col[c] = _mm_add_epi16(col[c], _mm_add_epi16(d0[c], d1[c]));
                    StoreDiffRows<kSize>(pDiff, band, r, c, d0[c], d1[c]);
                }
            }
            bandPairs = _mm_hadd_epi16(col[0], col[kChunks - 1]);
        } else {
            bandPairs = _mm_setzero_si128();
            for (int32_t r = 0; r < 4; ++r)
                bandPairs =
                    _mm_add_epi16(bandPairs, RowPairSums8u<kSize>(Row(src, srcStep, r), Row(pred, predStep, r)));
        }
        pairs[band & 1] = bandPairs;
        if (band & 1) {
            if constexpr (kSize == 16) {
                simd::Store16(pSums + 4 * (band - 1), _mm_hadd_epi16(pairs[0], pairs[1]));
            } else {
                const __m128i both = _mm_unpacklo_epi64(pairs[0], pairs[1]);
                simd::Store8(pSums, _mm_hadd_epi16(both, both));
            }
        }
    }
}

// 16-bit samples: differences wrap modulo 65536 (psubw) and are summed
// pairwise into 32-bit lanes by pmaddwd, exact for any input.
template <int kSize, bool kWithDiff>
ZVOPIX_INLINE void SumsDiff16u(const uint16_t* pSrc, int32_t srcStep, const uint16_t* pPred, int32_t predStep,
                               int32_t* pSums, int16_t* pDiff) {
    constexpr int32_t kChunks = kSize / 8;
    const __m128i ones = _mm_set1_epi16(1);
    srcStep &= ~1;
    predStep &= ~1;
    __m128i firstBand = _mm_setzero_si128();
    for (int32_t band = 0; band < kSize / 4; ++band) {
        __m128i acc[kChunks];
        for (int32_t c = 0; c < kChunks; ++c) acc[c] = _mm_setzero_si128();
        for (int32_t r = 0; r < 4; r += 2) {
            const uint16_t* s0 = Row(pSrc, srcStep, 4 * band + r);
            const uint16_t* s1 = Row(pSrc, srcStep, 4 * band + r + 1);
            const uint16_t* p0 = Row(pPred, predStep, 4 * band + r);
            const uint16_t* p1 = Row(pPred, predStep, 4 * band + r + 1);
            for (int32_t c = 0; c < kChunks; ++c) {
                const __m128i d0 = _mm_sub_epi16(simd::Load16(s0 + 8 * c), simd::Load16(p0 + 8 * c));
                const __m128i d1 = _mm_sub_epi16(simd::Load16(s1 + 8 * c), simd::Load16(p1 + 8 * c));
                acc[c] = _mm_add_epi32(acc[c], _mm_add_epi32(_mm_madd_epi16(d0, ones), _mm_madd_epi16(d1, ones)));
                if constexpr (kWithDiff) StoreDiffRows<kSize>(pDiff, band, r, c, d0, d1);
            }
        }
        if constexpr (kSize == 16) {
            simd::Store16(pSums + 4 * band, _mm_hadd_epi32(acc[0], acc[1]));
        } else if (band == 0) {
            firstBand = acc[0];
        } else {
            simd::Store16(pSums, _mm_hadd_epi32(firstBand, acc[0]));
        }
    }
}

}  // namespace sumsdiff

// (src, srcPitch, pred, predPitch, sums, diff): pitches in bytes; the sums of
// the 4x4 blocks in raster order, and their differences block after block
// where the kernel writes them.
using SumsDiffKernel_8u16s = StatusCode (*)(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pPred,
                                            int32_t predStep, int16_t* pSums, int16_t* pDiff);
using SumsDiffKernel_16u32s = StatusCode (*)(const uint16_t* pSrc, int32_t srcStep, const uint16_t* pPred,
                                             int32_t predStep, int32_t* pSums, int16_t* pDiff);

// 8-bit samples: the sums of s - p of each 4x4 block of a kSize x kSize
// block, and with kWithDiff the differences into pDiff (not read otherwise).
template <int kSize, bool kWithDiff>
StatusCode SumsDiffBlocks4x4_8u16s(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pPred, int32_t predStep,
                                   int16_t* pSums, int16_t* pDiff) {
    sumsdiff::SumsDiff8u<kSize, kWithDiff>(pSrc, srcStep, pPred, predStep, pSums, kWithDiff ? pDiff : nullptr);
    return StatusOk;
}

// Slot SumsDiffSlot(pDiff): the sums alone, then the sums with the differences.
inline constexpr std::array<SumsDiffKernel_8u16s, 2> SumsDiff16x16Kernels_8u16s = {
    &SumsDiffBlocks4x4_8u16s<16, false>, &SumsDiffBlocks4x4_8u16s<16, true>};
inline constexpr std::array<SumsDiffKernel_8u16s, 2> SumsDiff8x8Kernels_8u16s = {
    &SumsDiffBlocks4x4_8u16s<8, false>, &SumsDiffBlocks4x4_8u16s<8, true>};

ZVOPIX_INLINE uint32_t SumsDiffSlot(const int16_t* pDiff) { return pDiff ? 1u : 0u; }

// 16-bit samples, differences modulo 65536; pitches with bit 0 cleared; the
// differences are written when pDiff is not null.
template <int kSize>
StatusCode SumsDiffBlocks4x4_16u32s(const uint16_t* pSrc, int32_t srcStep, const uint16_t* pPred,
                                    int32_t predStep, int32_t* pSums, int16_t* pDiff) {
    if (pDiff)
        sumsdiff::SumsDiff16u<kSize, true>(pSrc, srcStep, pPred, predStep, pSums, pDiff);
    else
        sumsdiff::SumsDiff16u<kSize, false>(pSrc, srcStep, pPred, predStep, pSums, nullptr);
    return StatusOk;
}

inline constexpr SumsDiffKernel_16u32s SumsDiff16x16Blocks4x4_16u32s = &SumsDiffBlocks4x4_16u32s<16>;
inline constexpr SumsDiffKernel_16u32s SumsDiff8x8Blocks4x4_16u32s = &SumsDiffBlocks4x4_16u32s<8>;

}  // namespace zvopix
