// Frame/field activity and edge detection of a 16x16 block.
//
// Frame activity pairs adjacent rows (0-1 .. 6-7 and 8-9 .. 14-15, not the
// middle pair 7-8), field activity rows two apart (y, y + 2), y = 0..13. Edge
// detection counts the 15x15 top-left positions whose right or lower neighbour
// differs by more than a threshold and answers whether the count exceeds a limit.
#include "core/base.h"
#include "core/simd.h"
#include "zvopix/core.h"

namespace zvopix {
namespace {

StatusCode FrameFieldSADBlock16x16_8u32s(const uint8_t* src, int32_t pitch, int32_t* frame, int32_t* field) {
    __m128i a = simd::Load16(src), b = simd::Load16(Row(src, pitch, 1));
    __m128i frameSum = _mm_setzero_si128(), fieldSum = _mm_setzero_si128();
    for (int y = 0; y < 14; ++y) {  // a = row y, b = row y + 1
        const __m128i c = simd::Load16(Row(src, pitch, y + 2));
        if (y != 7) frameSum = _mm_add_epi64(frameSum, _mm_sad_epu8(a, b));
        fieldSum = _mm_add_epi64(fieldSum, _mm_sad_epu8(a, c));
        a = b;
        b = c;
    }
    frameSum = _mm_add_epi64(frameSum, _mm_sad_epu8(a, b));  // rows 14 and 15
    *frame = static_cast<int32_t>(simd::SadTotal(frameSum));
    *field = static_cast<int32_t>(simd::SadTotal(fieldSum));
    return StatusOk;
}

// |a - b| of signed 16-bit lanes, exact as an unsigned 16-bit value, added to
// 32-bit lane sums biased by -32768 per value (pmaddwd is signed).
ZVOPIX_INLINE __m128i AccumulateAbsDiff16s(__m128i acc, __m128i a, __m128i b) {
    const __m128i m = _mm_sub_epi16(_mm_max_epi16(a, b), _mm_min_epi16(a, b));
    return _mm_add_epi32(acc, _mm_madd_epi16(_mm_xor_si128(m, _mm_set1_epi16(-32768)), _mm_set1_epi16(1)));
}

// Each difference and each sum is exact: 14 pairs x 16 columns of up to 65535.
StatusCode FrameFieldSADBlock16x16_16s32s(const int16_t* src, int32_t pitch, int32_t* frame, int32_t* field) {
    const int16_t* r0 = src;
    const int16_t* r1 = Row(src, pitch, 1);
    __m128i a0 = simd::Load16(r0), a1 = simd::Load16(r0 + 8);
    __m128i b0 = simd::Load16(r1), b1 = simd::Load16(r1 + 8);
    __m128i frameSum = _mm_setzero_si128(), fieldSum = _mm_setzero_si128();
    for (int y = 0; y < 14; ++y) {
        const int16_t* r2 = Row(src, pitch, y + 2);
        const __m128i c0 = simd::Load16(r2), c1 = simd::Load16(r2 + 8);
        if (y != 7) frameSum = AccumulateAbsDiff16s(AccumulateAbsDiff16s(frameSum, a0, b0), a1, b1);
        fieldSum = AccumulateAbsDiff16s(AccumulateAbsDiff16s(fieldSum, a0, c0), a1, c1);
        a0 = b0;
        a1 = b1;
        b0 = c0;
        b1 = c1;
    }
    frameSum = AccumulateAbsDiff16s(AccumulateAbsDiff16s(frameSum, a0, b0), a1, b1);
    constexpr int32_t kBias = 14 * 16 * 32768;
    *frame = simd::HorizontalSum32(frameSum) + kBias;
    *field = simd::HorizontalSum32(fieldSum) + kBias;
    return StatusOk;
}

ZVOPIX_INLINE __m128i AbsDiffU8(__m128i a, __m128i b) { return _mm_or_si128(_mm_subs_epu8(a, b), _mm_subs_epu8(b, a)); }
ZVOPIX_INLINE __m128i AbsDiffU16(__m128i a, __m128i b) {
    return _mm_or_si128(_mm_subs_epu16(a, b), _mm_subs_epu16(b, a));
}

// Adds the positions of one row that count (0xFF lanes of hits, column 15
// excluded) to the byte-lane counters and returns the running total.
ZVOPIX_INLINE int32_t AddHits(__m128i& counters, __m128i hits) {
    counters = _mm_sub_epi8(counters, _mm_and_si128(hits, _mm_srli_si128(_mm_set1_epi8(-1), 1)));
    return static_cast<int32_t>(simd::SadTotal(_mm_sad_epu8(counters, _mm_setzero_si128())));
}

int32_t EdgesDetectBlock16x16_8u(const uint8_t* src, int32_t pitch, uint8_t threshold, uint8_t limit) {
    const __m128i t = _mm_set1_epi8(static_cast<char>(threshold));
    const __m128i zero = _mm_setzero_si128();
    __m128i counters = zero;
    __m128i cur = simd::Load16(src);
    for (int y = 0; y < 15; ++y) {
        const __m128i below = simd::Load16(Row(src, pitch, y + 1));
        const __m128i right = _mm_srli_si128(cur, 1);
        // A magnitude exceeds t exactly when subtracting t leaves something.
        const __m128i over = _mm_or_si128(_mm_subs_epu8(AbsDiffU8(cur, right), t), _mm_subs_epu8(AbsDiffU8(cur, below), t));
        const __m128i hits = _mm_andnot_si128(_mm_cmpeq_epi8(over, zero), _mm_set1_epi8(-1));
        if (AddHits(counters, hits) > limit) return 1;
        cur = below;
    }
    return 0;
}

int32_t EdgesDetectBlock16x16_16u(const uint16_t* src, int32_t pitch, uint16_t threshold, int32_t limit) {
    const __m128i t = _mm_set1_epi16(static_cast<int16_t>(threshold));
    const __m128i zero = _mm_setzero_si128();
    __m128i counters = zero;
    __m128i cur0 = simd::Load16(src), cur1 = simd::Load16(src + 8);
    for (int y = 0; y < 15; ++y) {
        const uint16_t* rowBelow = Row(src, pitch, y + 1);
        const __m128i below0 = simd::Load16(rowBelow), below1 = simd::Load16(rowBelow + 8);
        const __m128i right0 = _mm_alignr_epi8(cur1, cur0, 2), right1 = _mm_srli_si128(cur1, 2);
        const __m128i over0 = _mm_or_si128(_mm_subs_epu16(AbsDiffU16(cur0, right0), t),
                                           _mm_subs_epu16(AbsDiffU16(cur0, below0), t));
        const __m128i over1 = _mm_or_si128(_mm_subs_epu16(AbsDiffU16(cur1, right1), t),
                                           _mm_subs_epu16(AbsDiffU16(cur1, below1), t));
        const __m128i misses = _mm_packs_epi16(_mm_cmpeq_epi16(over0, zero), _mm_cmpeq_epi16(over1, zero));
        if (AddHits(counters, _mm_andnot_si128(misses, _mm_set1_epi8(-1))) > limit) return 1;
        cur0 = below0;
        cur1 = below1;
    }
    return 0;
}

}  // namespace
}  // namespace zvopix

ZVOPIX_EXPORT StatusCode zvoiFrameFieldSAD16x16_8u32s_C1R(const uint8_t* src, int32_t srcPitch, int32_t* frame,
                                                          int32_t* field) {
    if (!src || !frame || !field) return StatusNullPointer;
    return zvopix::FrameFieldSADBlock16x16_8u32s(src, srcPitch, frame, field);
}

ZVOPIX_EXPORT StatusCode zvoiFrameFieldSAD16x16_16s32s_C1R(const int16_t* src, int32_t srcPitch, int32_t* frame,
                                                           int32_t* field) {
    if (!src || !frame || !field) return StatusNullPointer;
    return zvopix::FrameFieldSADBlock16x16_16s32s(src, srcPitch, frame, field);
}

ZVOPIX_EXPORT StatusCode zvoiEdgesDetect16x16_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t threshold,
                                                     uint8_t limit, uint8_t* answer) {
    if (!src || !answer) return StatusNullPointer;
    *answer = static_cast<uint8_t>(zvopix::EdgesDetectBlock16x16_8u(src, srcPitch, threshold, limit));
    return StatusOk;
}

// A threshold above 65535 counts no position, so the answer is whether 0
// exceeds the limit; any other threshold is taken by its low 16 bits.
ZVOPIX_EXPORT StatusCode zvoiEdgesDetect16x16_16u_C1R(const uint16_t* src, int32_t srcPitch, int32_t threshold,
                                                      int32_t limit, int32_t* answer) {
    if (!src || !answer) return StatusNullPointer;
    if (threshold > 65535)
        *answer = limit < 0 ? 1 : 0;
    else
        *answer = zvopix::EdgesDetectBlock16x16_16u(src, srcPitch, static_cast<uint16_t>(threshold), limit);
    return StatusOk;
}
