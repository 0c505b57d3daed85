// The temporary area of the Top and Bottom interpolation forms: the rows a
// kernel needs, with every row above the first frame row (Top) or below the
// last one (Bottom) replaced by that row. Shared by the luma and chroma forms
// of both sample types.
#pragma once

#include <stdint.h>

#include "core/base.h"
#include "core/simd.h"

namespace zvopix {

enum class EdgeRowsSide { Top, Bottom };

// Row y of a plane of T whose rows are `step` samples apart.
template <class T>
ZVOPIX_INLINE T* SampleRow(T* base, int32_t step, int64_t y) {
    return base + static_cast<ptrdiff_t>(step) * static_cast<ptrdiff_t>(y);
}

// `rows` rows of `rowSamples` samples (at most 64 bytes) from `first` (step `srcStep`, samples)
// into `dst` (step `dstStep`).
template <class T>
struct EdgeRowsArea {
    const T* first;
    int32_t srcStep;
    T* dst;
    int32_t dstStep;
    int32_t rowSamples;
    int32_t rows;
};

// A row of n bytes, 2^kLog <= n < 2^(kLog + 1) (kLog 0 for 1..3 bytes, at most
// 64 bytes), as two moves of 2^kLog bytes from each end; bytes in the middle
// are written twice with one value. Rows of the temporaries are short, and a
// call per row would cost more than the copy.
template <int kLog>
ZVOPIX_INLINE void CopyShortRun(const uint8_t* s, uint8_t* d, int32_t n) {
    if constexpr (kLog == 5) {
        const __m128i a = simd::Load16(s), b = simd::Load16(s + 16);
        const __m128i e = simd::Load16(s + n - 32), f = simd::Load16(s + n - 16);
        simd::Store16(d, a); simd::Store16(d + 16, b); simd::Store16(d + n - 32, e); simd::Store16(d + n - 16, f);
    } else if constexpr (kLog == 4) {
        const __m128i a = simd::Load16(s), b = simd::Load16(s + n - 16);
        simd::Store16(d, a); simd::Store16(d + n - 16, b);
    } else if constexpr (kLog == 3) {
        const __m128i a = simd::Load8(s), b = simd::Load8(s + n - 8);
        simd::Store8(d, a); simd::Store8(d + n - 8, b);
    } else if constexpr (kLog == 2) {
        const uint32_t a = LoadUnaligned<uint32_t>(s), b = LoadUnaligned<uint32_t>(s + n - 4);
        StoreUnaligned(d, a); StoreUnaligned(d + n - 4, b);
    } else {
        const uint8_t first = s[0], middle = s[n > 1], last = s[n - 1];
        d[0] = first;
        d[n > 1] = middle;
        d[n - 1] = last;
    }
}

// n bytes (any n >= 0): short runs as two moves from each end, longer ones by memcpy.
ZVOPIX_INLINE void CopyRun(const uint8_t* s, uint8_t* d, int32_t n) {
    if (n >= 64) memcpy(d, s, static_cast<size_t>(n));
    else if (n >= 32) CopyShortRun<5>(s, d, n);
    else if (n >= 16) CopyShortRun<4>(s, d, n);
    else if (n >= 8) CopyShortRun<3>(s, d, n);
    else if (n >= 4) CopyShortRun<2>(s, d, n);
    else if (n > 0) CopyShortRun<0>(s, d, n);
}

// Rows [r0, r1) of the area: each a copy of `from` (kFixed) or of the source
// row of its own index.
template <int kLog, bool kFixed>
ZVOPIX_INLINE void CopyAreaRows(const uint8_t* from, ptrdiff_t srcStep, uint8_t* dst, ptrdiff_t dstStep,
                                int32_t n, int32_t r0, int32_t r1) {
    const uint8_t* s = kFixed ? from : from + srcStep * r0;
    uint8_t* d = dst + dstStep * r0;
    for (int32_t r = r0; r < r1; ++r, d += dstStep) {
        CopyShortRun<kLog>(s, d, n);
        if constexpr (!kFixed) s += srcStep;
    }
}

template <int kLog, EdgeRowsSide kSide>
void BuildEdgeRowsOf(const uint8_t* first, ptrdiff_t srcStep, uint8_t* dst, ptrdiff_t dstStep, int32_t n,
                     int32_t rows, int64_t f) {
    const int32_t split = static_cast<int32_t>(f < 0 ? 0 : (f > rows ? rows : f));
    if constexpr (kSide == EdgeRowsSide::Top) {
        if (split > 0) CopyAreaRows<kLog, true>(first + srcStep * static_cast<ptrdiff_t>(f), srcStep, dst, dstStep, n, 0, split);
        CopyAreaRows<kLog, false>(first, srcStep, dst, dstStep, n, split, rows);
    } else {
        CopyAreaRows<kLog, false>(first, srcStep, dst, dstStep, n, 0, split);
        if (split < rows) CopyAreaRows<kLog, true>(first + srcStep * static_cast<ptrdiff_t>(f), srcStep, dst, dstStep, n, split, rows);
    }
}

// Builds the area whose block row `frameRow` (relative to the block's row 0)
// is the first (Top) or last (Bottom) frame row; the area starts `topRows`
// rows above the block. Area row r is the source row max(r, f) (Top) or
// min(r, f) (Bottom) with f = frameRow + topRows, computed in 64 bits so that
// any count gives those rows; exactly `rows` rows are written and no row beyond
// the frame row is read.
template <EdgeRowsSide kSide, class T>
void BuildEdgeRows(const EdgeRowsArea<T>& a, int64_t frameRow, int32_t topRows) {
    const auto* first = reinterpret_cast<const uint8_t*>(a.first);
    auto* dst = reinterpret_cast<uint8_t*>(a.dst);
    const ptrdiff_t srcStep = static_cast<ptrdiff_t>(a.srcStep) * static_cast<ptrdiff_t>(sizeof(T));
    const ptrdiff_t dstStep = static_cast<ptrdiff_t>(a.dstStep) * static_cast<ptrdiff_t>(sizeof(T));
    const int32_t n = a.rowSamples * static_cast<int32_t>(sizeof(T));
    const int64_t f = frameRow + topRows;
    if (n >= 32) BuildEdgeRowsOf<5, kSide>(first, srcStep, dst, dstStep, n, a.rows, f);
    else if (n >= 16) BuildEdgeRowsOf<4, kSide>(first, srcStep, dst, dstStep, n, a.rows, f);
    else if (n >= 8) BuildEdgeRowsOf<3, kSide>(first, srcStep, dst, dstStep, n, a.rows, f);
    else if (n >= 4) BuildEdgeRowsOf<2, kSide>(first, srcStep, dst, dstStep, n, a.rows, f);
    else BuildEdgeRowsOf<0, kSide>(first, srcStep, dst, dstStep, n, a.rows, f);
}

}  // namespace zvopix
