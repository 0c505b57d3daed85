// Sprite brightness change: every sample times 1 + change / 100 in 10-bit
// fixed point, clamp((p * factor + 520) >> 10) to 0..255.
#pragma once

#include <stdint.h>

#include "core/base.h"
#include "core/simd.h"

namespace zvopix {

// The gain in units of 1/1024, rounded half away from zero (change -112..1648).
ZVOPIX_INLINE int32_t BrightnessFactor(int32_t change) {
    return 1024 + (change >= 0 ? (1024 * change + 50) / 100 : (1024 * change - 50) / 100);
}

// (srcDst, srcDstPitch, width, height, factor): the region in place, eight
// samples at a time through 32-bit products, the rest of a row one by one.
inline StatusCode ChangeSpriteBrightness_MPEG4_8u(uint8_t* srcDst, int32_t srcDstPitch, int32_t width,
                                                  int32_t height, int32_t factor) {
    const __m128i f = _mm_set1_epi16(static_cast<int16_t>(factor));
    const __m128i bias = _mm_set1_epi32(520);
    for (int32_t y = 0; y < height; ++y, srcDst = Row(srcDst, srcDstPitch, 1)) {
        int32_t x = 0;
        for (; x + 8 <= width; x += 8) {
            const __m128i p = simd::WidenLo8(simd::Load8(srcDst + x));
            const __m128i lo = _mm_mullo_epi16(p, f), hi = _mm_mulhi_epi16(p, f);
            const __m128i a = _mm_srai_epi32(_mm_add_epi32(_mm_unpacklo_epi16(lo, hi), bias), 10);
            const __m128i b = _mm_srai_epi32(_mm_add_epi32(_mm_unpackhi_epi16(lo, hi), bias), 10);
            const __m128i words = _mm_packs_epi32(a, b);
            simd::Store8(srcDst + x, _mm_packus_epi16(words, words));
        }
        for (; x < width; ++x) srcDst[x] = ClipU8((srcDst[x] * factor + 520) >> 10);
    }
    return StatusOk;
}

}  // namespace zvopix
