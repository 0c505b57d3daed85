// VC-1 range mapping of a region of an 8-bit plane: every sample s becomes
// clip((((s - 128) * (rangeMap + 9) + 4) >> 3) + 128) to 0..255.
#pragma once

#include <stdint.h>

#include "core/base.h"
#include "core/simd.h"

namespace zvopix {
namespace vc1 {

// Sixteen samples in bytes, mapped. No 16-bit lane leaves its range: (s - 128)
// times at most 16 stays within -2048..2032.
ZVOPIX_INLINE __m128i MapSamples(__m128i s, __m128i factor) {
    const __m128i zero = _mm_setzero_si128(), bias = _mm_set1_epi16(128), round = _mm_set1_epi16(4);
    const __m128i lo = _mm_sub_epi16(_mm_unpacklo_epi8(s, zero), bias);
    const __m128i hi = _mm_sub_epi16(_mm_unpackhi_epi8(s, zero), bias);
    const __m128i mlo = _mm_add_epi16(_mm_srai_epi16(_mm_add_epi16(_mm_mullo_epi16(lo, factor), round), 3), bias);
    const __m128i mhi = _mm_add_epi16(_mm_srai_epi16(_mm_add_epi16(_mm_mullo_epi16(hi, factor), round), 3), bias);
    return _mm_packus_epi16(mlo, mhi);
}

// One row of w >= 1 samples: whole vectors of 16, then 8, then the last few
// through a small buffer, so that only the row's own bytes are read and written.
ZVOPIX_INLINE void RangeMapRow(const uint8_t* src, uint8_t* dst, int32_t w, __m128i factor) {
    int32_t x = 0;
    for (; x + 16 <= w; x += 16) simd::Store16(dst + x, MapSamples(simd::Load16(src + x), factor));
    if (x + 8 <= w) {
        simd::Store8(dst + x, MapSamples(simd::Load8(src + x), factor));
        x += 8;
    }
    if (x < w) {
        alignas(16) uint8_t tail[8] = {};
        memcpy(tail, src + x, static_cast<size_t>(w - x));
        simd::Store8(tail, MapSamples(simd::Load8(tail), factor));
        memcpy(dst + x, tail, static_cast<size_t>(w - x));
    }
}

}  // namespace vc1
}  // namespace zvopix
