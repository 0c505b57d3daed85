// Edge-directed deinterlacing: each sample of the missing field is the rounded
// mean of the pair (two diagonals, the vertical) of the source rows around it
// whose samples differ least; ties go to the vertical pair, and between equal
// diagonals to the second one.
#include "core/copy_region.h"
#include "core/simd.h"
#include "zvopix/postproc.h"

namespace zvopix {
namespace {

ZVOPIX_INLINE uint8_t EdgeSample(const uint8_t* a, const uint8_t* b, int32_t x) {
    const int d1 = a[x - 1] > b[x + 1] ? a[x - 1] - b[x + 1] : b[x + 1] - a[x - 1];
    const int d2 = a[x + 1] > b[x - 1] ? a[x + 1] - b[x - 1] : b[x - 1] - a[x + 1];
    const int dv = a[x] > b[x] ? a[x] - b[x] : b[x] - a[x];
    int p, q;
    if (d1 < d2) {
        if (d1 < dv) p = a[x - 1], q = b[x + 1];
        else p = a[x], q = b[x];
    } else {
        if (d2 < dv) p = a[x + 1], q = b[x - 1];
        else p = a[x], q = b[x];
    }
    return static_cast<uint8_t>((p + q + 1) >> 1);
}

// Columns x .. x+15 of a computed row; reads columns x-1 .. x+16 of both rows.
ZVOPIX_INLINE void EdgeBlock16(const uint8_t* a, const uint8_t* b, uint8_t* d, int32_t x) {
    const __m128i aL = simd::Load16(a + x - 1), aC = simd::Load16(a + x), aR = simd::Load16(a + x + 1);
    const __m128i bL = simd::Load16(b + x - 1), bC = simd::Load16(b + x), bR = simd::Load16(b + x + 1);
    const __m128i d1 = simd::AbsDiffU8x16(aL, bR);
    const __m128i d2 = simd::AbsDiffU8x16(aR, bL);
    const __m128i dv = simd::AbsDiffU8x16(aC, bC);
    const __m128i firstBeatsSecond = simd::LessU8(d1, d2);
    const __m128i first = _mm_and_si128(firstBeatsSecond, simd::LessU8(d1, dv));
    const __m128i second = _mm_andnot_si128(firstBeatsSecond, simd::LessU8(d2, dv));
    __m128i out = simd::Select(first, _mm_avg_epu8(aL, bR), _mm_avg_epu8(aC, bC));
    out = simd::Select(second, _mm_avg_epu8(aR, bL), out);
    simd::Store16(d + x, out);
}

void EdgeRow(const uint8_t* a, const uint8_t* b, const uint8_t* border, uint8_t* d, int32_t w) {
    d[0] = border[0];
    if (w == 1) return;
    d[w - 1] = border[w - 1];
    const int32_t inner = w - 2;  // columns 1 .. w-2
    if (inner >= 16) {
        int32_t x = 1;
        for (; x + 16 <= w - 1; x += 16) EdgeBlock16(a, b, d, x);
        // The last block ends at column w-2 and rewrites columns it shares with
        // the one before with the same values.
        if (x < w - 1) EdgeBlock16(a, b, d, w - 17);
    } else {
        for (int32_t x = 1; x <= w - 2; ++x) d[x] = EdgeSample(a, b, x);
    }
}

}  // namespace
}  // namespace zvopix

using namespace zvopix;

ZVOPIX_EXPORT StatusCode zvoiDeinterlaceEdgeDetect_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                                          int32_t dstPitch, RegionSize size, int32_t field,
                                                          int32_t copyBorder) {
    if (!src || !dst) return StatusNullPointer;
    const int32_t w = size.width, h = size.height;
    if (w < 1 || h < 1) return StatusBadSize;
    if (field != 0 && field != 1) return StatusBadArgument;
    int32_t first = 0, last = h - 1;  // computed destination rows
    if (copyBorder) {
        const int32_t r = field == 0 ? 0 : h - 1;
        CopyBytes_8u(Row(src, srcPitch, r), Row(dst, dstPitch, r), w);
        if (field == 0) first = 1;
        else last = h - 2;
    }
    for (int32_t r = first; r <= last; ++r) {
        const uint8_t* a = Row(src, srcPitch, r - 1 + field);
        const uint8_t* b = Row(src, srcPitch, r + field);
        EdgeRow(a, b, field == 0 ? b : a, Row(dst, dstPitch, r), w);
    }
    return StatusOk;
}
