// H.263 PB-frame backward prediction: the prediction at a full or half-sample
// position (halves rounded up), averaged into the destination with the
// truncating (p + d) >> 1.
#pragma once

#include <stdint.h>

#include "core/base.h"
#include "core/half_sample.h"
#include "core/simd.h"

namespace zvopix {

// (src, srcPitch, width, height, srcDst, srcDstPitch), pitches in bytes.
using AddBackPredPBKernel = StatusCode (*)(const uint8_t*, int32_t, int32_t, int32_t, uint8_t*, int32_t);

namespace pb {

// The prediction of W samples (8 or 4) at `row`, `below` the next source row.
template <int W, HalfSample A>
ZVOPIX_INLINE __m128i Predict(const uint8_t* row, const uint8_t* below) {
    using halfsample::LoadRow;
    const __m128i a = LoadRow<W>(row);
    if constexpr (A == HalfSample::Full) {
        return a;
    } else if constexpr (A == HalfSample::Horizontal) {
        return _mm_avg_epu8(a, LoadRow<W>(row + 1));
    } else if constexpr (A == HalfSample::Vertical) {
        return _mm_avg_epu8(a, LoadRow<W>(below));
    } else {
        // pavgb(pavgb(a, b), pavgb(c, d)) exceeds (a+b+c+d+2)>>2 by one exactly
        // where the outer average rounded up and an inner one dropped a half.
        const __m128i b = LoadRow<W>(row + 1), c = LoadRow<W>(below), d = LoadRow<W>(below + 1);
        const __m128i p = _mm_avg_epu8(a, b), q = _mm_avg_epu8(c, d);
        const __m128i carry =
            _mm_and_si128(_mm_xor_si128(p, q), _mm_or_si128(_mm_xor_si128(a, b), _mm_xor_si128(c, d)));
        return _mm_sub_epi8(_mm_avg_epu8(p, q), _mm_and_si128(carry, simd::OnesU8()));
    }
}

template <HalfSample A>
ZVOPIX_INLINE int32_t PredictOne(const uint8_t* row, const uint8_t* below) {
    if constexpr (A == HalfSample::Full) return row[0];
    else if constexpr (A == HalfSample::Horizontal) return (row[0] + row[1] + 1) >> 1;
    else if constexpr (A == HalfSample::Vertical) return (row[0] + below[0] + 1) >> 1;
    else return (row[0] + row[1] + below[0] + below[1] + 2) >> 2;
}

template <int W, HalfSample A>
ZVOPIX_INLINE void AverageInto(const uint8_t* row, const uint8_t* below, uint8_t* dst) {
    const __m128i p = Predict<W, A>(row, below);
    halfsample::StoreRow<W>(dst, simd::AvgDownU8(p, halfsample::LoadRow<W>(dst)));
}

}  // namespace pb

// Each row eight samples at a time, then four, then one by one.
template <HalfSample A>
StatusCode AddBackPredPB_H263(const uint8_t* src, int32_t srcPitch, int32_t width, int32_t height,
                              uint8_t* srcDst, int32_t srcDstPitch) {
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* below = Row(src, srcPitch, 1);
        int32_t x = 0;
        for (; x + 8 <= width; x += 8) pb::AverageInto<8, A>(src + x, below + x, srcDst + x);
        if (x + 4 <= width) {
            pb::AverageInto<4, A>(src + x, below + x, srcDst + x);
            x += 4;
        }
        for (; x < width; ++x)
            srcDst[x] = static_cast<uint8_t>((pb::PredictOne<A>(src + x, below + x) + srcDst[x]) >> 1);
        src = below;
        NextRow(srcDst, srcDstPitch);
    }
    return StatusOk;
}

// By HalfSampleAxes: full, horizontal half, vertical half, both.
inline constexpr AddBackPredPBKernel kAddBackPredPBKernels[4] = {
    AddBackPredPB_H263<HalfSample::Full>, AddBackPredPB_H263<HalfSample::Horizontal>,
    AddBackPredPB_H263<HalfSample::Vertical>, AddBackPredPB_H263<HalfSample::Both>};

}  // namespace zvopix
