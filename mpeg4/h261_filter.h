// H.261 loop filter of an 8x8 block: 1 2 1 across rows, then down columns,
// reduced to the sample itself where a tap falls outside the block.
#pragma once

#include <stdint.h>

#include "core/base.h"
#include "core/simd.h"

namespace zvopix {

namespace h261 {

// One row of eight samples in 16-bit lanes after the horizontal pass:
// x[c-1] + 2 x[c] + x[c+1] inside, 4 x[c] in columns 0 and 7 (up to 1020).
ZVOPIX_INLINE __m128i HorizontalPass(__m128i row8) {
    const __m128i x = simd::WidenLo8(row8);
    const __m128i inner = _mm_add_epi16(_mm_add_epi16(_mm_slli_si128(x, 2), _mm_srli_si128(x, 2)),
                                        _mm_add_epi16(x, x));
    const __m128i edges = _mm_setr_epi16(-1, 0, 0, 0, 0, 0, 0, -1);
    return simd::Select(edges, _mm_slli_epi16(x, 2), inner);
}

}  // namespace h261

// (src, srcPitch, dst, dstPitch): the filtered 8x8 block. All 64 source
// samples are read before the first is written, so dst may be src.
inline StatusCode Filter8x8_H261_8u(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch) {
    using namespace h261;
    __m128i h[8];
#pragma GCC unroll 8
    for (int r = 0; r < 8; ++r) h[r] = HorizontalPass(simd::Load8(Row(src, srcPitch, r)));
    __m128i out[8];
    out[0] = _mm_srli_epi16(_mm_add_epi16(h[0], _mm_set1_epi16(2)), 2);
    out[7] = _mm_srli_epi16(_mm_add_epi16(h[7], _mm_set1_epi16(2)), 2);
#pragma GCC unroll 6
    for (int r = 1; r < 7; ++r) {
        const __m128i sum = _mm_add_epi16(_mm_add_epi16(h[r - 1], h[r + 1]), _mm_add_epi16(h[r], h[r]));
        out[r] = _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(8)), 4);
    }
#pragma GCC unroll 4
    for (int r = 0; r < 8; r += 2) {
        const __m128i two = _mm_packus_epi16(out[r], out[r + 1]);
        simd::Store8(Row(dst, dstPitch, r), two);
        simd::Store8(Row(dst, dstPitch, r + 1), _mm_srli_si128(two, 8));
    }
    return StatusOk;
}

}  // namespace zvopix
