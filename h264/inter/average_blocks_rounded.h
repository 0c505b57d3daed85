// Rounded in-place averages of two blocks: srcDst = (srcDst + src + 1) >> 1 over
// width x height samples, destination block first, steps in samples.
#pragma once

#include <stdint.h>

#include "core/base.h"
#include "core/simd.h"
#include "h264/inter/edge_rows.h"

namespace zvopix {

namespace average {

ZVOPIX_INLINE __m128i Avg(__m128i a, __m128i b, uint8_t) { return _mm_avg_epu8(a, b); }
ZVOPIX_INLINE __m128i Avg(__m128i a, __m128i b, uint16_t) { return _mm_avg_epu16(a, b); }

// One row. Rows that do not overlap go 16, 8 and 4 bytes at a time, then one
// sample at a time; overlapping rows go one sample at a time from the left,
// each step reading what the previous steps left.
template <class T>
ZVOPIX_INLINE void AverageRow(T* d, const T* s, int32_t width) {
    const intptr_t gap = reinterpret_cast<intptr_t>(d) - reinterpret_cast<intptr_t>(s);
    const intptr_t bytes = static_cast<intptr_t>(width) * static_cast<intptr_t>(sizeof(T));
    int32_t x = 0;
    if (gap >= bytes || -gap >= bytes) {
        constexpr int32_t k16 = 16 / sizeof(T), k8 = 8 / sizeof(T), k4 = 4 / sizeof(T);
        for (; x + k16 <= width; x += k16)
            simd::Store16(d + x, Avg(simd::Load16(d + x), simd::Load16(s + x), T{}));
        if (x + k8 <= width) {
            simd::Store8(d + x, Avg(simd::Load8(d + x), simd::Load8(s + x), T{}));
            x += k8;
        }
        if (x + k4 <= width) {
            simd::Store4(d + x, Avg(simd::Load4(d + x), simd::Load4(s + x), T{}));
            x += k4;
        }
    }
    for (; x < width; ++x) d[x] = static_cast<T>((d[x] + s[x] + 1) >> 1);
}

template <class T>
ZVOPIX_INLINE void AverageBlocks(T* srcDst, int32_t srcDstStep, const T* src, int32_t srcStep, int32_t width,
                                 int32_t height) {
    for (int32_t y = 0; y < height; ++y)
        AverageRow(SampleRow(srcDst, srcDstStep, y), SampleRow(src, srcStep, y), width);
}

}  // namespace average

inline void AverageBlocksRounded_8u(uint8_t* srcDst, int32_t srcDstStep, const uint8_t* src, int32_t srcStep,
                                    int32_t width, int32_t height) {
    average::AverageBlocks(srcDst, srcDstStep, src, srcStep, width, height);
}

inline void AverageBlocksRounded_16u(uint16_t* srcDst, int32_t srcDstStep, const uint16_t* src, int32_t srcStep,
                                     int32_t width, int32_t height) {
    average::AverageBlocks(srcDst, srcDstStep, src, srcStep, width, height);
}

}  // namespace zvopix
