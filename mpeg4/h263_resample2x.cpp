// H.263 two-times interpolation and decimation: the three exports over their
// kernels. rounding counts by its bit 0 and a fill value above 255 is 255, so
// every sum stays within the kernels' 16-bit lanes and every result in 0..255.
#include "mpeg4/h263_resample2x.h"
#include "zvopix/mpeg4.h"

using namespace zvopix;

namespace {

// Doubling needs even sizes of at least 4 on both axes; the halving export below doesn't use this
// check.
ZVOPIX_INLINE bool BadDoublingSize(int32_t width, int32_t height) {
    return width < 4 || (width & 1) != 0 || height < 4 || (height & 1) != 0;
}

}  // namespace

ZVOPIX_EXPORT StatusCode zvoiSpatialInterpolation_H263_8u_C1R(const uint8_t* src, int32_t srcPitch, int32_t width,
                                                              int32_t height, uint8_t* dst, int32_t dstPitch,
                                                              int32_t direction) {
    if (!src || !dst) return StatusNullPointer;
    if (BadDoublingSize(width, height)) return StatusBadSize;
    // Fill -1 selects edge mode and rounding 1 a bias of 8. The destination must hold 2 * width x
    // 2 * height samples here, but double only one axis for the other directions.
    if (direction == 3) return UpsampleFour_H263_8u(src, srcPitch, width, height, dst, dstPitch, 1, -1);
    if (direction == 2) return DoubleColumns_H263_8u(src, srcPitch, width, height, dst, dstPitch);
    // Every direction other than 2 and 3 lands here, without an error.
    return DoubleRows_H263_8u(src, srcPitch, width, height, dst, dstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiUpsampleFour_H263_8u_C1R(const uint8_t* src, int32_t srcPitch, int32_t width,
                                                      int32_t height, uint8_t* dst, int32_t dstPitch,
                                                      int32_t rounding, int32_t fillValue) {
    if (!src || !dst) return StatusNullPointer;
    if (BadDoublingSize(width, height)) return StatusBadSize;
    // A negative fill passes through and selects edge mode. The cap keeps borders consistent: 300
    // would be cut to 44 beside a row by the uint8_t cast, yet count as 300 in a missing row.
    return UpsampleFour_H263_8u(src, srcPitch, width, height, dst, dstPitch, rounding & 1,
                                fillValue > 255 ? 255 : fillValue);
}

ZVOPIX_EXPORT StatusCode zvoiDownsampleFour_H263_8u_C1R(const uint8_t* src, int32_t srcPitch, int32_t width,
                                                        int32_t height, uint8_t* dst, int32_t dstPitch,
                                                        int32_t rounding) {
    if (!src || !dst) return StatusNullPointer;
    // A width or height of 1 passes but writes nothing, as the kernel halves it to 0.
    if (width < 1 || height < 1) return StatusBadSize;
    // Rounding decides ties: a 2x2 sum of 2 gives (2 + 1) >> 2 = 0 or (2 + 2) >> 2 = 1.
    return DownsampleFour_H263_8u(src, srcPitch, width, height, dst, dstPitch, rounding & 1);
}
