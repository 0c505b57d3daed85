// MPEG-4 deringing post-filter: the binarisation thresholds of a macroblock's
// six blocks, and the smoothing of one 8x8 block, where every sample whose 3x3
// neighbourhood lies wholly on one side of the threshold takes the 1 2 1 /
// 2 4 2 / 1 2 1 mean, limited to a change of qp >> 1.
#pragma once

#include <stdint.h>

#include "core/base.h"
#include "core/copy_block.h"
#include "core/simd.h"

namespace zvopix {

namespace dering {

// The largest and smallest byte of each 8-byte half of a register pair, in the
// low byte of each half.
ZVOPIX_INLINE void ReduceHalves(__m128i& hi, __m128i& lo) {
    hi = _mm_max_epu8(hi, _mm_srli_epi64(hi, 32));
    lo = _mm_min_epu8(lo, _mm_srli_epi64(lo, 32));
    hi = _mm_max_epu8(hi, _mm_srli_epi64(hi, 16));
    lo = _mm_min_epu8(lo, _mm_srli_epi64(lo, 16));
    hi = _mm_max_epu8(hi, _mm_srli_epi64(hi, 8));
    lo = _mm_min_epu8(lo, _mm_srli_epi64(lo, 8));
}

// Running maximum and minimum of each column over eight rows of 16 bytes:
// `second` supplies bytes 8..15 when given (two 8x8 blocks side by side).
ZVOPIX_INLINE void ColumnExtremes(const uint8_t* first, int32_t firstPitch, const uint8_t* second,
                                  int32_t secondPitch, __m128i& hi, __m128i& lo) {
    const auto load = [&](int y) {
        return second ? _mm_unpacklo_epi64(simd::Load8(Row(first, firstPitch, y)),
                                           simd::Load8(Row(second, secondPitch, y)))
                      : simd::Load16(Row(first, firstPitch, y));
    };
    hi = lo = load(0);
#pragma GCC unroll 7
    for (int y = 1; y < 8; ++y) {
        const __m128i v = load(y);
        hi = _mm_max_epu8(hi, v);
        lo = _mm_min_epu8(lo, v);
    }
    ReduceHalves(hi, lo);
}

}  // namespace dering

// (srcY, srcYPitch, srcCb, srcCbPitch, srcCr, srcCrPitch, thresholds): the six
// thresholds (max + min + 1) >> 1, the luma ones rearranged by their ranges.
inline StatusCode FilterDeringingThreshold_MPEG4_8u(const uint8_t* srcY, int32_t srcYPitch, const uint8_t* srcCb,
                                                    int32_t srcCbPitch, const uint8_t* srcCr, int32_t srcCrPitch,
                                                    int32_t* thresholds) {
    using dering::ColumnExtremes;
    __m128i hi[3], lo[3];
    ColumnExtremes(srcY, srcYPitch, nullptr, 0, hi[0], lo[0]);
    ColumnExtremes(Row(srcY, srcYPitch, 8), srcYPitch, nullptr, 0, hi[1], lo[1]);
    ColumnExtremes(srcCb, srcCbPitch, srcCr, srcCrPitch, hi[2], lo[2]);
    // Block k's extremes sit in byte 8 * (k & 1) of register k >> 1.
    uint8_t his[48], los[48];
    for (int i = 0; i < 3; ++i) {
        simd::Store16(his + 16 * i, hi[i]);
        simd::Store16(los + 16 * i, lo[i]);
    }
    int32_t thr[6], range[6];
    for (int k = 0; k < 6; ++k) {
        const int32_t maxK = his[8 * k], minK = los[8 * k];
        thr[k] = (maxK + minK + 1) >> 1;
        range[k] = maxK - minK;
    }
    int32_t kmax = 0;
    for (int k = 1; k < 4; ++k)
        if (range[k] > range[kmax]) kmax = k;
    const int32_t maxRange = range[kmax];
    for (int k = 0; k < 4; ++k) {
        if (maxRange < 16) thr[k] = 0;
        else if (maxRange >= 64 && range[k] < 32) thr[k] = thr[kmax];
    }
    for (int k = 0; k < 6; ++k) thresholds[k] = thr[k];
    return StatusOk;
}

namespace dering {

// One row of the 10x10 area: the samples of columns c - 1, c, c + 1 for c = 0..7.
struct AreaRow {
    __m128i left, centre, right;
};

ZVOPIX_INLINE AreaRow LoadAreaRow(const uint8_t* row) {
    return {simd::Load8(row - 1), simd::Load8(row), simd::Load8(row + 1)};
}

// Per column, the count of the three samples below the threshold, negated
// (0 .. -3, bytes), and the 1 2 1 sum (16-bit).
ZVOPIX_INLINE void RowTerms(const AreaRow& r, __m128i thresholdByte, __m128i allBelow, __m128i& below,
                            __m128i& sum) {
    const auto isBelow = [&](__m128i v) {
        // v < t  <=>  max(v, t) != v; allBelow forces every sample below.
        return _mm_or_si128(_mm_xor_si128(_mm_cmpeq_epi8(_mm_max_epu8(v, thresholdByte), v), _mm_set1_epi8(-1)),
                            allBelow);
    };
    below = _mm_add_epi8(_mm_add_epi8(isBelow(r.left), isBelow(r.right)), isBelow(r.centre));
    const __m128i c = simd::WidenLo8(r.centre);
    sum = _mm_add_epi16(_mm_add_epi16(simd::WidenLo8(r.left), simd::WidenLo8(r.right)), _mm_add_epi16(c, c));
}

}  // namespace dering

// (src, srcPitch, dst, dstPitch, qp, threshold): the smoothed block for qp
// 2..31, from the 10x10 area around src. All 64 results are formed before the
// first is written, so dst may be src.
inline StatusCode FilterDeringingSmooth8x8_MPEG4_8u(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                                    int32_t dstPitch, int32_t qp, int32_t threshold) {
    using namespace dering;
    // Index 1 (at or above) for every sample when threshold <= 0, 0 when it
    // exceeds 255.
    const __m128i thresholdByte = _mm_set1_epi8(static_cast<char>(Clip3(0, 255, threshold)));
    const __m128i allBelow = _mm_set1_epi8(threshold > 255 ? -1 : 0);
    const __m128i limit = _mm_set1_epi16(static_cast<int16_t>(qp >> 1));
    __m128i belowPrev, sumPrev, belowCur, sumCur;
    RowTerms(LoadAreaRow(Row(src, srcPitch, -1)), thresholdByte, allBelow, belowPrev, sumPrev);
    AreaRow cur = LoadAreaRow(src);
    RowTerms(cur, thresholdByte, allBelow, belowCur, sumCur);
    uint8_t out[64];
#pragma GCC unroll 2
    for (int32_t y = 0; y < 8; ++y) {
        const AreaRow next = LoadAreaRow(Row(src, srcPitch, y + 1));
        __m128i belowNext, sumNext;
        RowTerms(next, thresholdByte, allBelow, belowNext, sumNext);
        const __m128i count = _mm_add_epi8(_mm_add_epi8(belowPrev, belowNext), belowCur);
        const __m128i uniform = _mm_or_si128(_mm_cmpeq_epi8(count, _mm_setzero_si128()),
                                             _mm_cmpeq_epi8(count, _mm_set1_epi8(-9)));
        const __m128i total = _mm_add_epi16(_mm_add_epi16(sumPrev, sumNext), _mm_add_epi16(sumCur, sumCur));
        const __m128i mean = _mm_srli_epi16(_mm_add_epi16(total, _mm_set1_epi16(8)), 4);
        const __m128i x = simd::WidenLo8(cur.centre);
        const __m128i limited = _mm_min_epi16(_mm_max_epi16(mean, _mm_sub_epi16(x, limit)), _mm_add_epi16(x, limit));
        const __m128i smoothed = _mm_packus_epi16(limited, limited);
        simd::Store8(out + 8 * y, simd::Select(uniform, smoothed, cur.centre));
        belowPrev = belowCur;
        sumPrev = sumCur;
        belowCur = belowNext;
        sumCur = sumNext;
        cur = next;
    }
#pragma GCC unroll 8
    for (int32_t y = 0; y < 8; ++y) simd::Store8(Row(dst, dstPitch, y), simd::Load8(out + 8 * y));
    return StatusOk;
}

}  // namespace zvopix
