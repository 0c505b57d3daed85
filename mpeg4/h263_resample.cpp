// H.263 reference picture resampling: the export over its kernel. Fill values
// are resolved here: mode 0 takes the caller's (above 255 as 255; a negative
// Cb or Cr as 0; a negative Y is clip behaviour for all three planes), modes 1
// and 2 black and grey, any other mode clips. rounding counts by its bit 0.
#include "mpeg4/h263_resample.h"
#include "zvopix/mpeg4.h"

using namespace zvopix;

namespace {

ZVOPIX_INLINE bool BadPictureSize(int32_t width, int32_t height) {
    return width < 4 || (width & 1) != 0 || height < 4 || (height & 1) != 0;
}

ZVOPIX_INLINE int32_t FillByte(int32_t v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

}  // namespace

ZVOPIX_EXPORT StatusCode zvoiResample_H263_8u_P3R(const uint8_t* srcY, int32_t srcYPitch, int32_t srcWidth,
                                                  int32_t srcHeight, const uint8_t* srcCb, int32_t srcCbPitch,
                                                  const uint8_t* srcCr, int32_t srcCrPitch, uint8_t* dstY,
                                                  int32_t dstYPitch, int32_t dstWidth, int32_t dstHeight,
                                                  uint8_t* dstCb, int32_t dstCbPitch, uint8_t* dstCr,
                                                  int32_t dstCrPitch, const int16_t* warpParams, int32_t accuracy,
                                                  int32_t rounding, int32_t fillMode, const int32_t* fillColour) {
    if (!srcY || !srcCb || !srcCr || !dstY || !dstCb || !dstCr || !warpParams) return StatusNullPointer;
    if (BadPictureSize(srcWidth, srcHeight)) return StatusBadSize;
    if (BadPictureSize(dstWidth, dstHeight)) return StatusBadSize;
    if (fillMode == 0 && !fillColour) return StatusNullPointer;
    int32_t fill[3] = {-1, -1, -1};
    if (fillMode == 0 && fillColour[0] >= 0) {
        fill[0] = FillByte(fillColour[0]);
        fill[1] = FillByte(fillColour[1]);
        fill[2] = FillByte(fillColour[2]);
    } else if (fillMode == 1) {
        fill[0] = 16;
        fill[1] = fill[2] = 128;
    } else if (fillMode == 2) {
        fill[0] = fill[1] = fill[2] = 128;
    }
    return Resample_H263_8u(srcY, srcYPitch, srcWidth, srcHeight, srcCb, srcCbPitch, srcCr, srcCrPitch, dstY,
                            dstYPitch, dstWidth, dstHeight, dstCb, dstCbPitch, dstCr, dstCrPitch, warpParams,
                            accuracy, rounding & 1, fill);
}
