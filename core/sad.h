// Block-matching metrics: the SAD or SSD of a block against a reference at a
// full or half-sample position, built from whole-register row groups.
//
// A block row of W samples of type T fills a register (16 bytes), half of one
// (8 bytes) or a quarter (4 bytes). One "row group" is one register: a 16-byte
// piece of one row (two of them per row for 16 samples of 16 bits), two 8-byte
// rows or four 4-byte rows side by side. Every load reads exactly the bytes of
// the rows it names, so a kernel touches no sample its prediction does not use.
#pragma once

#include <array>
#include <utility>

#include "core/half_sample.h"
#include "core/simd.h"

namespace zvopix {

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

template <class T>
ZVOPIX_INLINE __m128i LowBits(__m128i v) {
    return _mm_and_si128(v, sizeof(T) == 1 ? OnesU8() : OnesU16());
}

// The pair (a + b) >> 1 and (a + b) & 1 of two sample vectors.
template <class T>
ZVOPIX_INLINE void PairFloorAndParity(__m128i a, __m128i b, __m128i& floor, __m128i& parity) {
    parity = LowBits<T>(_mm_xor_si128(a, b));
    floor = sizeof(T) == 1 ? _mm_sub_epi8(AvgUp<T>(a, b), parity) : _mm_sub_epi16(AvgUp<T>(a, b), parity);
}

// (a + b + c + d + 2) >> 2 from the floors h = (a + b) >> 1, g = (c + d) >> 1 and
// the parities of a + b and c + d: with both sums odd the two dropped halves
// make one more unit, otherwise AvgUp(h, g) rounds exactly as the full sum does.
template <class T>
ZVOPIX_INLINE __m128i AvgUp4(__m128i h, __m128i g, __m128i hParity, __m128i gParity) {
    const __m128i carry = _mm_and_si128(hParity, gParity);
    return AvgUp<T>(sizeof(T) == 1 ? _mm_add_epi8(h, carry) : _mm_add_epi16(h, carry), g);
}

// Sums of |c - p| of the 16-bit lanes, two lanes into each 32-bit lane, every
// term biased by -32768 so that pmaddwd's signed arithmetic stays exact over
// 0..65535. The caller adds 32768 back per sample.
ZVOPIX_INLINE __m128i AbsDiffPairsBiased_16u(__m128i c, __m128i p) {
    const __m128i d = _mm_or_si128(_mm_subs_epu16(c, p), _mm_subs_epu16(p, c));
    return _mm_madd_epi16(_mm_xor_si128(d, _mm_set1_epi16(-32768)), _mm_set1_epi16(1));
}

// The row group whose first row starts at p (rows `pitch` bytes apart).
template <class T, int W, bool Aligned = false>
ZVOPIX_INLINE __m128i LoadRowGroup(const T* p, int32_t pitch) {
    using S = RowGroupShape<T, W>;
    if constexpr (S::kRowBytes >= 16) {
        return Aligned ? Load16Aligned(p) : Load16(p);
    } else if constexpr (S::kRowBytes == 8) {
        return _mm_unpacklo_epi64(Load8(p), Load8(Row(p, pitch, 1)));
    } else {
        const __m128i r01 = _mm_unpacklo_epi32(Load4(p), Load4(Row(p, pitch, 1)));
        const __m128i r23 = _mm_unpacklo_epi32(Load4(Row(p, pitch, 2)), Load4(Row(p, pitch, 3)));
        return _mm_unpacklo_epi64(r01, r23);
    }
}

// The one row at p, in the low bytes: the row below the block at vertical positions.
template <class T, int W>
ZVOPIX_INLINE __m128i LoadSingleRow(const T* p) {
    using S = RowGroupShape<T, W>;
    if constexpr (S::kRowBytes >= 16) return Load16(p);
    else if constexpr (S::kRowBytes == 8) return Load8(p);
    else return Load4(p);
}

// The group one row further down: the rows of `group` after its first, then the
// first row of `next` (for one-row groups simply `next`).
template <class T, int W>
ZVOPIX_INLINE __m128i RowsBelow(__m128i group, __m128i next) {
    using S = RowGroupShape<T, W>;
    if constexpr (S::kRowsPerGroup == 1) return next;
    else return _mm_alignr_epi8(next, group, S::kRowBytes);
}

// Whether the metric of W-sample rows is formed without constant vectors. A
// 32-bit position-independent build reaches a constant through a thunk call and
// saved registers, which in a 4-wide kernel outweighs the one or two
// operations the constants save.
template <int W>
inline constexpr bool kConstantFreeMetric = sizeof(void*) == 4 && W == 4;

// Running metric over row groups of current samples c and predictions p.
template <class T, BlockMetric M, bool ConstantFree = false>
ZVOPIX_INLINE __m128i AccumulateMetric(__m128i acc, __m128i c, __m128i p) {
    const __m128i zero = _mm_setzero_si128();
    if constexpr (sizeof(T) == 2) {
        static_assert(M == BlockMetric::Sad, "16-bit samples have a SAD only");
        if constexpr (ConstantFree) {
            // |c - p| widened to 32 bits: no bias, no pmaddwd constants.
            const __m128i d = _mm_or_si128(_mm_subs_epu16(c, p), _mm_subs_epu16(p, c));
            return _mm_add_epi32(acc, _mm_add_epi32(_mm_unpacklo_epi16(d, zero), _mm_unpackhi_epi16(d, zero)));
        }
        return _mm_add_epi32(acc, AbsDiffPairsBiased_16u(c, p));
    } else if constexpr (M == BlockMetric::Sad) {
        return _mm_add_epi32(acc, _mm_sad_epu8(c, p));
    } else if constexpr (ConstantFree) {
        // c - p of samples widened to 16 bits, then squared.
        const __m128i dLo = _mm_sub_epi16(_mm_unpacklo_epi8(c, zero), _mm_unpacklo_epi8(p, zero));
        const __m128i dHi = _mm_sub_epi16(_mm_unpackhi_epi8(c, zero), _mm_unpackhi_epi8(p, zero));
        return _mm_add_epi32(acc, _mm_add_epi32(_mm_madd_epi16(dLo, dLo), _mm_madd_epi16(dHi, dHi)));
    } else {
        // c - p of interleaved byte pairs by pmaddubsw with (+1, -1), then squared.
        const __m128i plusMinus = _mm_set1_epi16(static_cast<int16_t>(0xFF01));
        const __m128i dLo = _mm_maddubs_epi16(_mm_unpacklo_epi8(c, p), plusMinus);
        const __m128i dHi = _mm_maddubs_epi16(_mm_unpackhi_epi8(c, p), plusMinus);
        return _mm_add_epi32(acc, _mm_add_epi32(_mm_madd_epi16(dLo, dLo), _mm_madd_epi16(dHi, dHi)));
    }
}

template <class T, BlockMetric M, bool ConstantFree = false>
ZVOPIX_INLINE int32_t MetricTotal(__m128i acc, int32_t samples) {
    if constexpr (sizeof(T) == 2 && ConstantFree)
        return HorizontalSum32(acc);
    else if constexpr (sizeof(T) == 2)
        return static_cast<int32_t>(static_cast<uint32_t>(HorizontalSum32(acc)) + 32768u * static_cast<uint32_t>(samples));
    else if constexpr (M == BlockMetric::Sad) return static_cast<int32_t>(SadTotal(acc));
    else return HorizontalSum32(acc);
}

// The metric of a W x H block at slot P over pieces of 16 bytes: each piece
// column is walked from the top, and at the vertical positions the row group
// below (two-axis: its pair floors and parities) is carried into the
// next step, so every reference row is loaded and paired once per piece.
template <class T, BlockMetric M, int W, int H, HalfSample P, bool AlignedCur>
ZVOPIX_INLINE int32_t MeasureRowGroups(const T* cur, int32_t curPitch, const T* ref, int32_t refPitch) {
    using S = RowGroupShape<T, W>;
    constexpr int kGroups = H / S::kRowsPerGroup;
    static_assert(H % S::kRowsPerGroup == 0, "block height must fill whole row groups");
    __m128i acc = _mm_setzero_si128();
    for (int piece = 0; piece < S::kGroupsAcross; ++piece) {
        const T* c = cur + piece * S::kSamplesPerGroup;
        const T* r = ref + piece * S::kSamplesPerGroup;  // r + 1: the right neighbours
        __m128i top = _mm_setzero_si128();        // vertical: the group's rows; two-axis: their pair floors
        __m128i topParity = _mm_setzero_si128();  // two-axis: the parities of the pair sums
        if constexpr (P == HalfSample::Vertical) {
            top = LoadRowGroup<T, W>(r, refPitch);
        } else if constexpr (P == HalfSample::Both) {
            PairFloorAndParity<T>(LoadRowGroup<T, W>(r, refPitch), LoadRowGroup<T, W>(r + 1, refPitch), top,
                                  topParity);
        }
        // Unrolled by four: full unrolling makes the compiler keep a pointer per row,
        // which spills on i686 and slows the two-piece 16-bit blocks everywhere.
#pragma GCC unroll 4
        for (int g = 0; g < kGroups; ++g) {
            const int32_t y = g * S::kRowsPerGroup;
            const bool last = g + 1 == kGroups;
            __m128i pred;
            if constexpr (P == HalfSample::Full) {
                pred = LoadRowGroup<T, W>(Row(r, refPitch, y), refPitch);
            } else if constexpr (P == HalfSample::Horizontal) {
                pred = AvgUp<T>(LoadRowGroup<T, W>(Row(r, refPitch, y), refPitch),
                                LoadRowGroup<T, W>(Row(r + 1, refPitch, y), refPitch));
            } else {
                // The next group, or row H alone after the last one.
                const int32_t yBelow = y + S::kRowsPerGroup;
                const __m128i a = last ? LoadSingleRow<T, W>(Row(r, refPitch, yBelow))
                                       : LoadRowGroup<T, W>(Row(r, refPitch, yBelow), refPitch);
                if constexpr (P == HalfSample::Vertical) {
                    pred = AvgUp<T>(top, RowsBelow<T, W>(top, a));
                    top = a;
                } else {
                    const __m128i b = last ? LoadSingleRow<T, W>(Row(r + 1, refPitch, yBelow))
                                           : LoadRowGroup<T, W>(Row(r + 1, refPitch, yBelow), refPitch);
                    __m128i next, nextParity;
                    PairFloorAndParity<T>(a, b, next, nextParity);
                    pred = AvgUp4<T>(top, RowsBelow<T, W>(top, next), topParity,
                                     RowsBelow<T, W>(topParity, nextParity));
                    top = next;
                    topParity = nextParity;
                }
            }
            acc = AccumulateMetric<T, M, kConstantFreeMetric<W>>(
                acc, LoadRowGroup<T, W, AlignedCur>(Row(c, curPitch, y), curPitch), pred);
        }
    }
    return MetricTotal<T, M, kConstantFreeMetric<W>>(acc, W * H);
}

}  // namespace simd

// The metric of a W x H block of samples T at reference position P: exact for
// every sample value. Blocks whose rows fill whole registers read the current
// block with aligned loads when its pointer and pitch allow; the result is the
// same either way.
template <class T, BlockMetric M, int W, int H, HalfSample P>
inline int32_t HalfSampleMetricSum(const T* cur, int32_t curPitch, const T* ref, int32_t refPitch) {
    if constexpr (RowGroupShape<T, W>::kRowBytes >= 16) {
        if (((reinterpret_cast<uintptr_t>(cur) | static_cast<uint32_t>(curPitch)) & 15) == 0)
            return simd::MeasureRowGroups<T, M, W, H, P, true>(cur, curPitch, ref, refPitch);
    }
    return simd::MeasureRowGroups<T, M, W, H, P, false>(cur, curPitch, ref, refPitch);
}

// (cur, curPitch, ref, refPitch, result): writes the metric of one block;
// pitches in bytes, no checks.
template <class T>
using HalfSampleMetricKernel = StatusCode (*)(const T* cur, int32_t curPitch, const T* ref, int32_t refPitch,
                                              int32_t* result);

template <class T, BlockMetric M, int W, int H, HalfSample P>
StatusCode HalfSampleMetricBlock(const T* cur, int32_t curPitch, const T* ref, int32_t refPitch, int32_t* result) {
    *result = HalfSampleMetricSum<T, M, W, H, P>(cur, curPitch, ref, refPitch);
    return StatusOk;
}

// One table per export, slot HalfCodeIndex(halfCode): full, vertical,
// horizontal, both.
template <class T, BlockMetric M, int W, int H, size_t... S>
constexpr std::array<HalfSampleMetricKernel<T>, 4> HalfSampleMetricTable(std::index_sequence<S...>) {
    return {&HalfSampleMetricBlock<T, M, W, H, kHalfCodeOrder[S]>...};
}
template <class T, BlockMetric M, int W, int H>
inline constexpr std::array<HalfSampleMetricKernel<T>, 4> kHalfSampleMetricTable =
    HalfSampleMetricTable<T, M, W, H>(std::make_index_sequence<4>());

inline constexpr auto SAD16x16Kernels_16u = kHalfSampleMetricTable<uint16_t, BlockMetric::Sad, 16, 16>;
inline constexpr auto SAD16x16Kernels_8u = kHalfSampleMetricTable<uint8_t, BlockMetric::Sad, 16, 16>;
inline constexpr auto SAD16x8Kernels_8u = kHalfSampleMetricTable<uint8_t, BlockMetric::Sad, 16, 8>;
inline constexpr auto SAD8x8Kernels_16u = kHalfSampleMetricTable<uint16_t, BlockMetric::Sad, 8, 8>;
inline constexpr auto SAD8x8Kernels_8u = kHalfSampleMetricTable<uint8_t, BlockMetric::Sad, 8, 8>;
inline constexpr auto SAD4x4Kernels_16u = kHalfSampleMetricTable<uint16_t, BlockMetric::Sad, 4, 4>;
inline constexpr auto SSD8x8Kernels_8u = kHalfSampleMetricTable<uint8_t, BlockMetric::Ssd, 8, 8>;
inline constexpr auto SSD4x4Kernels_8u = kHalfSampleMetricTable<uint8_t, BlockMetric::Ssd, 4, 4>;

// The slot of every table above: bits 2-3 of the code, whatever the others hold.
ZVOPIX_INLINE uint32_t HalfSampleMetricSlot(int32_t halfCode) {
    return static_cast<uint32_t>(HalfCodeIndex(halfCode));
}

// The 4x4 8-bit SAD has no table: it always measures at the full-sample position.
inline constexpr HalfSampleMetricKernel<uint8_t> SADBlock4x4_8u =
    &HalfSampleMetricBlock<uint8_t, BlockMetric::Sad, 4, 4, HalfSample::Full>;

}  // namespace zvopix
