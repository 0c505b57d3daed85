// Triangle-filter deinterlacing: the export and the row kernels.
#include "postproc/deinterlace_triangle.h"

#include "core/copy_region.h"
#include "core/simd.h"

namespace zvopix {
namespace {

// 16 samples in 16-bit lanes: the neighbour sum times s and the centre times c
// stay at or below 65280, so the low halves of the products and an unsigned
// saturating sum are exact.
ZVOPIX_INLINE __m128i TriangleHalf(__m128i above, __m128i centre, __m128i below, __m128i s, __m128i c) {
    const __m128i n = _mm_mullo_epi16(_mm_add_epi16(above, below), s);
    // The shift truncates with no rounding term. With c = 128 and s = 64, neighbours 10 and 20
    // around a centre of 30 give (30 * 64 + 30 * 128) >> 8 = 22, from 22.5.
    return _mm_srli_epi16(_mm_adds_epu16(n, _mm_mullo_epi16(centre, c)), 8);
}

ZVOPIX_INLINE void TriangleBlock16(const uint8_t* a, const uint8_t* m, const uint8_t* b, uint8_t* d, __m128i s,
                                   __m128i c) {
    const __m128i va = simd::Load16(a), vm = simd::Load16(m), vb = simd::Load16(b);
    const __m128i lo = TriangleHalf(simd::WidenLo8(va), simd::WidenLo8(vm), simd::WidenLo8(vb), s, c);
    const __m128i hi = TriangleHalf(simd::WidenHi8(va), simd::WidenHi8(vm), simd::WidenHi8(vb), s, c);
    // Each lane is at most 65280 >> 8 = 255, so the saturating pack never alters a value.
    simd::Store16(d, _mm_packus_epi16(lo, hi));
}

void TriangleRow(const uint8_t* a, const uint8_t* m, const uint8_t* b, uint8_t* d, int32_t w, uint32_t c) {
    // Needs c in 0..256, or the unsigned difference wraps. 2s + c is 256 for even c and 255 for
    // odd c, so the weighted sum never exceeds 255 * 256. At c = 256, s is 0 and the row comes out
    // equal to m.
    const uint32_t s = (256 - c) >> 1;
    if (w < 16) {
        // Same formula and truncation as the vector path, so a column's result does not depend on
        // the picture width.
        for (int32_t x = 0; x < w; ++x) d[x] = static_cast<uint8_t>(((a[x] + b[x]) * s + m[x] * c) >> 8);
        return;
    }
    const __m128i vs = _mm_set1_epi16(static_cast<int16_t>(s)), vc = _mm_set1_epi16(static_cast<int16_t>(c));
    int32_t x = 0;
    for (; x + 16 <= w; x += 16) TriangleBlock16(a + x, m + x, b + x, d + x, vs, vc);
    if (x < w) {  // the last block ends at column w-1, rewriting shared columns with the same values
        x = w - 16;
        TriangleBlock16(a + x, m + x, b + x, d + x, vs, vc);
    }
}

}  // namespace

// Filters a whole picture or one strip of it. A Top or Middle strip leaves its row h-1 unwritten,
// because that row needs the first row of the next strip. The next strip writes it as its own row
// -1: a Top strip of 8 rows writes rows 0..6, and the strip starting at row 8 begins with row 7.
template <StripLayout L>
StatusCode TriangleFilterRows(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch, int32_t w,
                              int32_t h, uint32_t c) {
    constexpr bool kCopyFirst = L == StripLayout::Top || L == StripLayout::Whole;
    constexpr bool kCopyLast = L == StripLayout::Bottom || L == StripLayout::Whole;
    // Starting at -1 reads source rows -2 and -1 and writes destination row -1, so for Middle and
    // Bottom both pointers must lie inside a larger picture.
    constexpr int32_t kFirstFiltered = kCopyFirst ? 1 : -1;
    if (kCopyFirst) CopyRegion_8u(src, srcPitch, dst, dstPitch, w, 1);
    // Row r-1 is read from the source after its filtered version was stored, so filtering in place
    // would feed results back in.
    for (int32_t r = kFirstFiltered; r <= h - 2; ++r)
        TriangleRow(Row(src, srcPitch, r - 1), Row(src, srcPitch, r), Row(src, srcPitch, r + 1), Row(dst, dstPitch, r),
                    w, c);
    if (kCopyLast) CopyRegion_8u(Row(src, srcPitch, h - 1), srcPitch, Row(dst, dstPitch, h - 1), dstPitch, w, 1);
    return StatusOk;
}

// The template body is defined in this source file, so a layout used from elsewhere needs its
// instantiation here.
template StatusCode TriangleFilterRows<StripLayout::Top>(const uint8_t*, int32_t, uint8_t*, int32_t, int32_t,
                                                         int32_t, uint32_t);
template StatusCode TriangleFilterRows<StripLayout::Middle>(const uint8_t*, int32_t, uint8_t*, int32_t, int32_t,
                                                            int32_t, uint32_t);
template StatusCode TriangleFilterRows<StripLayout::Bottom>(const uint8_t*, int32_t, uint8_t*, int32_t, int32_t,
                                                            int32_t, uint32_t);
template StatusCode TriangleFilterRows<StripLayout::Whole>(const uint8_t*, int32_t, uint8_t*, int32_t, int32_t,
                                                           int32_t, uint32_t);

}  // namespace zvopix

using namespace zvopix;

ZVOPIX_EXPORT StatusCode zvoiDeinterlaceFilterTriangle_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                                              int32_t dstPitch, RegionSize size, uint32_t centreWeight,
                                                              int32_t layout) {
    if (!src || !dst) return StatusNullPointer;
    if (size.height < 3 || size.width < 1) return StatusBadSize;
    // Weights above 256 act as 256, which keeps 256 - c in TriangleRow from wrapping.
    const uint32_t c = centreWeight < 256 ? centreWeight : 256;
    return TailDispatch<TriangleFilterKernels>(TriangleFilterSlot(layout), src, srcPitch, dst, dstPitch, size.width,
                                               size.height, c);
}
