// Weighted and default bidirectional prediction of high-bit-depth H.264 blocks
// (16-bit samples, pitches counted in samples).
//
// The weighted forms compute the 8-bit forms' formulas in 32-bit wrapping
// arithmetic on samples of any 16-bit value and clip to 0..(1 << bitDepth) - 1.
// Their vector path runs where the weights fit 16 bits: each sample enters
// pmaddwd as the signed value s - 32768, and 32768 times each weight is added
// back, which gives the same 32-bit sums exactly.
#pragma once

#include <stdint.h>

#include <array>
#include <utility>

#include "core/base.h"
#include "core/simd.h"
#include "zvopix/h264_inter.h"

namespace zvopix {

// dst = (src1 + src2 + 1) >> 1 over the record's width x height (2..16 each).
StatusCode BidirAverage_16u(const BiPredRecord_16u& rec);

// dst = clip(((a w1 + b w2 + r) >> n) + offset) over the record's block, with
// n = shift & 31, r = 2^(n-1) (0 for n = 0); width and height allowed sizes.
StatusCode BidirWeightBlock_16u(const BiPredRecord_16u& rec, int32_t weight1, int32_t weight2, uint32_t shift,
                                uint32_t offset);

// The implicit form of the one above: n = 6, offset 0.
StatusCode BidirWeightImplicitBlock_16u(const BiPredRecord_16u& rec, int32_t weight1, int32_t weight2);

// block = clip(((s w + r) >> n) + offset) in place, n = log2Denom & 31.
StatusCode UnidirWeightBlock_16u(uint16_t* srcDst, int32_t pitch, int32_t log2Denom, int32_t weight, int32_t offset,
                                 int32_t width, int32_t height, int32_t bitDepth);

}  // namespace zvopix
