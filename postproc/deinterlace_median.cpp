// Median-threshold deinterlacing: the kept field is copied; each sample c of the
// filtered field becomes the median m of itself and its vertical neighbours
// unless |c - m| is below the threshold.
#include "core/copy_region.h"
#include "core/simd.h"
#include "zvopix/postproc.h"

namespace zvopix {
namespace {

ZVOPIX_INLINE uint8_t MedianSample(int a, int c, int d, int32_t threshold) {
    const int lo = a < c ? a : c, hi = a < c ? c : a;
    const int m = (lo > d ? lo : d) < hi ? (lo > d ? lo : d) : hi;
    const int dist = c > m ? c - m : m - c;
    return static_cast<uint8_t>(dist < threshold ? c : m);
}

ZVOPIX_INLINE __m128i MedianBlock16(__m128i a, __m128i c, __m128i d, __m128i keepBelow) {
    const __m128i m = _mm_min_epu8(_mm_max_epu8(_mm_min_epu8(a, c), d), _mm_max_epu8(a, c));
    const __m128i keep = simd::LessU8(simd::AbsDiffU8x16(c, m), keepBelow);
    return simd::Select(keep, c, m);
}

// One filtered row. The whole signed threshold counts: at 0 or below every
// sample takes the median, above 255 every sample stays.
void MedianRow(const uint8_t* a, const uint8_t* c, const uint8_t* d, uint8_t* out, int32_t w, int32_t threshold) {
    if (threshold > 255) {
        memcpy(out, c, static_cast<size_t>(w));
        return;
    }
    if (w < 16) {
        for (int32_t x = 0; x < w; ++x) out[x] = MedianSample(a[x], c[x], d[x], threshold);
        return;
    }
    // A distance is never below a threshold of 0 or less, nor below the byte 0.
    const __m128i t = _mm_set1_epi8(static_cast<char>(threshold > 0 ? threshold : 0));
    int32_t x = 0;
    for (; x + 16 <= w; x += 16)
        simd::Store16(out + x, MedianBlock16(simd::Load16(a + x), simd::Load16(c + x), simd::Load16(d + x), t));
    if (x < w) {  // the last block ends at column w-1, rewriting shared columns with the same values
        x = w - 16;
        simd::Store16(out + x, MedianBlock16(simd::Load16(a + x), simd::Load16(c + x), simd::Load16(d + x), t));
    }
}

// `rows` rows two pitches apart. The doubled pitches are formed in pointer-sized
// arithmetic, so no pitch is too large to step by two.
void CopyEveryOtherRow(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch, int32_t w,
                       int32_t rows) {
    const int64_t s2 = 2 * static_cast<int64_t>(srcPitch), d2 = 2 * static_cast<int64_t>(dstPitch);
    if (s2 == static_cast<int32_t>(s2) && d2 == static_cast<int32_t>(d2)) {
        CopyRegion_8u(src, static_cast<int32_t>(s2), dst, static_cast<int32_t>(d2), w, rows);
        return;
    }
    for (int32_t r = 0; r < rows; ++r) CopyBytes_8u(Row(src, srcPitch, 2 * r), Row(dst, dstPitch, 2 * r), w);
}

}  // namespace
}  // namespace zvopix

using namespace zvopix;

ZVOPIX_EXPORT StatusCode zvoiDeinterlaceMedianThreshold_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                                               int32_t dstPitch, RegionSize size, int32_t threshold,
                                                               int32_t field, int32_t copyBorder) {
    if (!src || !dst) return StatusNullPointer;
    const int32_t w = size.width, h = size.height;
    if (w < 1 || h < 2) return StatusBadSize;
    if (field != 0 && field != 1) return StatusBadArgument;
    const int32_t k = 1 - field;  // first kept row
    // Every kept row, the last one of an odd-height picture with field 1 included.
    CopyEveryOtherRow(Row(src, srcPitch, k), srcPitch, Row(dst, dstPitch, k), dstPitch, w, (h - k + 1) / 2);
    const int32_t b = copyBorder ? 1 : 0;
    if (b) {
        CopyBytes_8u(src, dst, w);
        CopyBytes_8u(Row(src, srcPitch, h - 1), Row(dst, dstPitch, h - 1), w);
    }
    const int32_t r0 = field == 1 ? 1 : 2 * b;
    for (int32_t r = r0; r < h - b; r += 2)
        MedianRow(Row(src, srcPitch, r - 1), Row(src, srcPitch, r), Row(src, srcPitch, r + 1), Row(dst, dstPitch, r),
                  w, threshold);
    return StatusOk;
}
