// AVS weighted prediction: d = ((s * scale + 16) >> 5) + offset clipped to
// 0..255, with the product and the sum wrapping in 32 bits and the shift
// logical, so that every scale gives a defined result. Weights 0..255 (the
// standard's) keep s * scale + 16 within 16 unsigned bits and run in 16-bit
// lanes; any other scale runs in 32-bit lanes.
#include "core/simd.h"
#include "zvopix/avs.h"

namespace zvopix {
namespace {

// Four samples widened to 32-bit lanes, weighted, offset and packed with the clip.
ZVOPIX_INLINE __m128i Weight4Wide(__m128i s, __m128i scale, __m128i offset) {
    // The low 32 bits of each product, from two pmuludq on the even and odd lanes.
    const __m128i even = _mm_mul_epu32(s, scale);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(s, 32), scale);
    const __m128i p = _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                                         _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
    const __m128i q = _mm_srli_epi32(_mm_add_epi32(p, _mm_set1_epi32(16)), 5);
    return _mm_add_epi32(q, offset);
}

StatusCode WeightRowsWide(const uint8_t* src, int32_t srcStep, uint8_t* dst, int32_t dstStep, uint32_t scale,
                    int32_t offset, int32_t width, int32_t height) {
    const __m128i vScale = _mm_set1_epi32(static_cast<int32_t>(scale));
    const __m128i vOffset = _mm_set1_epi32(offset);
    const __m128i zero = _mm_setzero_si128();
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* s = Row(src, srcStep, y);
        uint8_t* d = Row(dst, dstStep, y);
        for (int32_t x = 0; x < width; x += 4) {
            const __m128i v = _mm_unpacklo_epi16(_mm_unpacklo_epi8(simd::Load4(s + x), zero), zero);
            const __m128i w = _mm_packs_epi32(Weight4Wide(v, vScale, vOffset), zero);
            simd::Store4(d + x, _mm_packus_epi16(w, zero));
        }
    }
    return StatusOk;
}

// Scales 0..255: s * scale + 16 <= 65041, q <= 2032, and with no wrap of the
// 32-bit sum the offset saturated to 16 bits decides the clip the same way.
StatusCode WeightRowsNarrow(const uint8_t* src, int32_t srcStep, uint8_t* dst, int32_t dstStep, uint32_t scale,
                      int32_t offset, int32_t width, int32_t height) {
    const __m128i vScale = _mm_set1_epi16(static_cast<int16_t>(scale));
    const __m128i vOffset = _mm_set1_epi16(static_cast<int16_t>(Clip3(-32768, 32767, offset)));
    const __m128i round = _mm_set1_epi16(16);
    const __m128i zero = _mm_setzero_si128();
    auto weight = [&](__m128i bytes) {
        const __m128i p = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(bytes, zero), vScale), round);
        return _mm_packus_epi16(_mm_adds_epi16(_mm_srli_epi16(p, 5), vOffset), zero);
    };
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* s = Row(src, srcStep, y);
        uint8_t* d = Row(dst, dstStep, y);
        int32_t x = 0;
        for (; x + 8 <= width; x += 8) simd::Store8(d + x, weight(simd::Load8(s + x)));
        if (x < width) simd::Store4(d + x, weight(simd::Load4(s + x)));
    }
    return StatusOk;
}

}  // namespace
}  // namespace zvopix

using namespace zvopix;

ZVOPIX_EXPORT StatusCode zvoiWeightPrediction_AVS_8u_C1R(const uint8_t* src, int32_t srcStep, uint8_t* dst,
                                                         int32_t dstStep, int32_t scale, int32_t offset, int32_t width,
                                                         int32_t height) {
    if (!src || !dst) return StatusNullPointer;
    if ((width & ~28) != 0 || (height & 3) != 0) return StatusBadSize;
    if (height < 1 || width == 0) return StatusOk;
    const uint32_t s = static_cast<uint32_t>(scale);
    // q is at most 2032 there; an offset that could wrap the 32-bit sum goes wide.
    if (s <= 255 && offset <= INT32_MAX - 2032)
        return WeightRowsNarrow(src, srcStep, dst, dstStep, s, offset, width, height);
    return WeightRowsWide(src, srcStep, dst, dstStep, s, offset, width, height);
}
