/* H.264 inter prediction: luma and chroma interpolation, weighting, plane expansion, deblocking. */
#ifndef ZVOPIX_H264_INTER_H
#define ZVOPIX_H264_INTER_H

#include <stdint.h>

#include "status.h"
#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- interpolation ---- */

/* Quarter-sample luma prediction of an 8-bit block (width 4, 8 or 16, height a
   positive multiple of 4) at fractions dx, dy (0..3) from a padded reference. */
ZVOPIX_API StatusCode zvoiInterpolateLuma_H264_8u_C1R(const uint8_t* src, int32_t srcStep, uint8_t* dst,
                                                      int32_t dstStep, int32_t dx, int32_t dy, int32_t width,
                                                      int32_t height);
/* The same with the rows above the first frame row (src + count * srcStep)
   replaced by it; height 4..16. */
ZVOPIX_API StatusCode zvoiInterpolateLumaTop_H264_8u_C1R(const uint8_t* src, int32_t srcStep, uint8_t* dst,
                                                         int32_t dstStep, int32_t dx, int32_t dy, int32_t count,
                                                         int32_t width, int32_t height);
/* The same with the rows below the last frame row (src + (height - 1 - count) *
   srcStep) replaced by it; height 4..16. */
ZVOPIX_API StatusCode zvoiInterpolateLumaBottom_H264_8u_C1R(const uint8_t* src, int32_t srcStep, uint8_t* dst,
                                                            int32_t dstStep, int32_t dx, int32_t dy, int32_t count,
                                                            int32_t width, int32_t height);

/* ---- end of interpolation ---- */

#ifdef __cplusplus
}
#endif

#endif
