// Block-matching metrics: the SAD or SSD of a block against a reference at a
// full or half-sample position, built from whole-register row groups.
//
// A block row of W samples of type T fills a register (16 bytes), half of one
// (8 bytes) or a quarter (4 bytes). One "row group" is one register: a 16-byte
// piece of one row (two of them per row for 16 samples of 16 bits), two 8-byte
// rows or four 4-byte rows side by side. Every load reads exactly the bytes of
// the rows it names, so a kernel touches no sample its prediction does not use.
#pragma once

#include "core/simd.h"

namespace zvopix {

// Slot of a reference position in a metric kernel table, in HalfSampleCode order.
enum class HalfSampleSlot : int32_t { Full = 0, Vertical = 1, Horizontal = 2, Both = 3 };

// The slot a HalfSampleCode selects: bits 2-3 alone, so any code picks one of
// the four table entries.
ZVOPIX_INLINE int32_t HalfSampleSlotOf(int32_t halfCode) { return (halfCode >> 2) & 3; }

enum class BlockMetric { Sad, Ssd };

template <class T, int W>
struct RowGroupShape {
    static constexpr int kRowBytes = W * static_cast<int>(sizeof(T));
    static constexpr int kRowsPerGroup = kRowBytes >= 16 ? 1 : 16 / kRowBytes;
    static constexpr int kGroupsAcross = kRowBytes >= 16 ? kRowBytes / 16 : 1;
    static constexpr int kSamplesPerGroup = 16 / static_cast<int>(sizeof(T));
    static_assert(kRowBytes == 4 || kRowBytes == 8 || kRowBytes % 16 == 0, "unsupported row width");
};

namespace simd {

template <class T>
ZVOPIX_INLINE __m128i AvgUp(__m128i a, __m128i b) {
    if constexpr (sizeof(T) == 1) return _mm_avg_epu8(a, b);
    else return _mm_avg_epu16(a, b);
}

// (a + b + c + d + 2) >> 2 from x = AvgUp(a, b) and y = AvgUp(c, d) and the
// pair differences ea = a ^ b, ec = c ^ d. AvgUp(x, y) rounds up twice; it is
// one too large exactly when a pair sum was odd (ea | ec) and x + y is odd.
template <class T>
ZVOPIX_INLINE __m128i AvgUp4(__m128i x, __m128i y, __m128i ea, __m128i ec) {
    const __m128i one = sizeof(T) == 1 ? _mm_set1_epi8(1) : _mm_set1_epi16(1);
    const __m128i excess = _mm_and_si128(_mm_and_si128(_mm_or_si128(ea, ec), _mm_xor_si128(x, y)), one);
    const __m128i avg = AvgUp<T>(x, y);
    if constexpr (sizeof(T) == 1) return _mm_sub_epi8(avg, excess);
    else return _mm_sub_epi16(avg, excess);
}

// Sums of |c - p| of the 16-bit lanes, two lanes into each 32-bit lane, every
// term biased by -32768 so that pmaddwd's signed arithmetic stays exact over
// 0..65535. The caller adds 32768 back per sample.
ZVOPIX_INLINE __m128i AbsDiffPairsBiased_16u(__m128i c, __m128i p) {
    const __m128i d = _mm_or_si128(_mm_subs_epu16(c, p), _mm_subs_epu16(p, c));
    return _mm_madd_epi16(_mm_xor_si128(d, _mm_set1_epi16(-32768)), _mm_set1_epi16(1));
}

// Row group `group` of piece `piece` (16-byte column of a wide row).
template <class T, int W, bool Aligned = false>
ZVOPIX_INLINE __m128i LoadRowGroup(const T* p, int32_t pitch, int32_t group, int piece) {
    using S = RowGroupShape<T, W>;
    const int32_t y = group * S::kRowsPerGroup;
    if constexpr (S::kRowBytes >= 16) {
        const T* q = Row(p, pitch, y) + piece * S::kSamplesPerGroup;
        return Aligned ? Load16Aligned(q) : Load16(q);
    } else if constexpr (S::kRowBytes == 8) {
        return _mm_unpacklo_epi64(Load8(Row(p, pitch, y)), Load8(Row(p, pitch, y + 1)));
    } else {
        const __m128i r01 = _mm_unpacklo_epi32(Load4(Row(p, pitch, y)), Load4(Row(p, pitch, y + 1)));
        const __m128i r23 = _mm_unpacklo_epi32(Load4(Row(p, pitch, y + 2)), Load4(Row(p, pitch, y + 3)));
        return _mm_unpacklo_epi64(r01, r23);
    }
}

// Row y alone, in the low bytes: the row below the block at vertical positions.
template <class T, int W>
ZVOPIX_INLINE __m128i LoadSingleRow(const T* p, int32_t pitch, int32_t y, int piece) {
    using S = RowGroupShape<T, W>;
    const T* q = Row(p, pitch, y) + piece * S::kSamplesPerGroup;
    if constexpr (S::kRowBytes >= 16) return Load16(q);
    else if constexpr (S::kRowBytes == 8) return Load8(q);
    else return Load4(q);
}

// The group one row further down: the rows of `group` after its first, then the
// first row of `next` (for one-row groups simply `next`).
template <class T, int W>
ZVOPIX_INLINE __m128i RowsBelow(__m128i group, __m128i next) {
    using S = RowGroupShape<T, W>;
    if constexpr (S::kRowsPerGroup == 1) return next;
    else return _mm_alignr_epi8(next, group, S::kRowBytes);
}

// Running metric over row groups of current samples c and predictions p.
template <class T, BlockMetric M>
ZVOPIX_INLINE __m128i AccumulateMetric(__m128i acc, __m128i c, __m128i p) {
    if constexpr (sizeof(T) == 2) {
        static_assert(M == BlockMetric::Sad, "16-bit samples have a SAD only");
        return _mm_add_epi32(acc, AbsDiffPairsBiased_16u(c, p));
    } else if constexpr (M == BlockMetric::Sad) {
        return _mm_add_epi32(acc, _mm_sad_epu8(c, p));
    } else {
        // c - p of interleaved byte pairs by pmaddubsw with (+1, -1), then squared.
        const __m128i plusMinus = _mm_set1_epi16(static_cast<int16_t>(0xFF01));
        const __m128i dLo = _mm_maddubs_epi16(_mm_unpacklo_epi8(c, p), plusMinus);
        const __m128i dHi = _mm_maddubs_epi16(_mm_unpackhi_epi8(c, p), plusMinus);
        return _mm_add_epi32(acc, _mm_add_epi32(_mm_madd_epi16(dLo, dLo), _mm_madd_epi16(dHi, dHi)));
    }
}

template <class T, BlockMetric M>
ZVOPIX_INLINE int32_t MetricTotal(__m128i acc, int32_t samples) {
    if constexpr (sizeof(T) == 2)
        return static_cast<int32_t>(static_cast<uint32_t>(HorizontalSum32(acc)) + 32768u * static_cast<uint32_t>(samples));
    else if constexpr (M == BlockMetric::Sad) return static_cast<int32_t>(SadTotal(acc));
    else return HorizontalSum32(acc);
}

// The metric of a W x H block at slot P over pieces of 16 bytes: each piece
// column is walked from the top, and at the vertical positions the row group
// below (two-axis: its pair averages and pair differences) is carried into the
// next step, so every reference row is loaded and paired once per piece.
template <class T, BlockMetric M, int W, int H, HalfSampleSlot P, bool AlignedCur>
ZVOPIX_INLINE int32_t MeasureRowGroups(const T* cur, int32_t curPitch, const T* ref, int32_t refPitch) {
    using S = RowGroupShape<T, W>;
    constexpr int kGroups = H / S::kRowsPerGroup;
    static_assert(H % S::kRowsPerGroup == 0, "block height must fill whole row groups");
    const T* refRight = ref + 1;
    __m128i acc = _mm_setzero_si128();
    for (int piece = 0; piece < S::kGroupsAcross; ++piece) {
        __m128i top = _mm_setzero_si128();      // vertical: the group's rows; two-axis: their pair averages
        __m128i topDiff = _mm_setzero_si128();  // two-axis: the pair differences r(x) ^ r(x+1)
        if constexpr (P == HalfSampleSlot::Vertical) {
            top = LoadRowGroup<T, W>(ref, refPitch, 0, piece);
        } else if constexpr (P == HalfSampleSlot::Both) {
            const __m128i a = LoadRowGroup<T, W>(ref, refPitch, 0, piece);
            const __m128i b = LoadRowGroup<T, W>(refRight, refPitch, 0, piece);
            top = AvgUp<T>(a, b);
            topDiff = _mm_xor_si128(a, b);
        }
        for (int g = 0; g < kGroups; ++g) {
            const bool last = g + 1 == kGroups;
            __m128i pred;
            if constexpr (P == HalfSampleSlot::Full) {
                pred = LoadRowGroup<T, W>(ref, refPitch, g, piece);
            } else if constexpr (P == HalfSampleSlot::Horizontal) {
                pred = AvgUp<T>(LoadRowGroup<T, W>(ref, refPitch, g, piece),
                                LoadRowGroup<T, W>(refRight, refPitch, g, piece));
            } else if constexpr (P == HalfSampleSlot::Vertical) {
                const __m128i next = last ? LoadSingleRow<T, W>(ref, refPitch, H, piece)
                                          : LoadRowGroup<T, W>(ref, refPitch, g + 1, piece);
                pred = AvgUp<T>(top, RowsBelow<T, W>(top, next));
                top = next;
            } else {
                const __m128i a = last ? LoadSingleRow<T, W>(ref, refPitch, H, piece)
                                       : LoadRowGroup<T, W>(ref, refPitch, g + 1, piece);
                const __m128i b = last ? LoadSingleRow<T, W>(refRight, refPitch, H, piece)
                                       : LoadRowGroup<T, W>(refRight, refPitch, g + 1, piece);
                const __m128i next = AvgUp<T>(a, b);
                const __m128i nextDiff = _mm_xor_si128(a, b);
                pred = AvgUp4<T>(top, RowsBelow<T, W>(top, next), topDiff, RowsBelow<T, W>(topDiff, nextDiff));
                top = next;
                topDiff = nextDiff;
            }
            acc = AccumulateMetric<T, M>(acc, LoadRowGroup<T, W, AlignedCur>(cur, curPitch, g, piece), pred);
        }
    }
    return MetricTotal<T, M>(acc, W * H);
}

}  // namespace simd

// The metric of a W x H block of samples T at reference position P: exact for
// every sample value. Blocks whose rows fill whole registers read the current
// block with aligned loads when its pointer and pitch allow; the result is the
// same either way.
template <class T, BlockMetric M, int W, int H, HalfSampleSlot P>
inline int32_t HalfSampleMetricSum(const T* cur, int32_t curPitch, const T* ref, int32_t refPitch) {
    if constexpr (RowGroupShape<T, W>::kRowBytes >= 16) {
        if (((reinterpret_cast<uintptr_t>(cur) | static_cast<uint32_t>(curPitch)) & 15) == 0)
            return simd::MeasureRowGroups<T, M, W, H, P, true>(cur, curPitch, ref, refPitch);
    }
    return simd::MeasureRowGroups<T, M, W, H, P, false>(cur, curPitch, ref, refPitch);
}

}  // namespace zvopix
