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

/* Block-interpolation record of the high-bit-depth block forms: pointers to
   16-bit samples, pitches in samples. */
typedef struct MotionBlockRecord_16u {
    const uint16_t* src0;  /* reference frame sample (0, 0) (luma, or first chroma plane) */
    const uint16_t* src1;  /* second chroma plane; not read for luma */
    int32_t srcPitch;
    uint16_t* dst0;
    uint16_t* dst1;
    int32_t dstPitch;
    int32_t frameWidth;
    int32_t frameHeight;
    int32_t blockWidth;
    int32_t blockHeight;
    int32_t blockX;        /* in samples */
    int32_t blockY;
    int32_t mvX;           /* luma in quarter samples, chroma in eighth samples */
    int32_t mvY;
    int32_t bitDepth;      /* results clipped to 0..(1 << bitDepth) - 1 */
} MotionBlockRecord_16u;

/* Block description of the high-bit-depth plain, Top and Bottom forms; steps in samples. */
typedef struct SubpelBlockRecord_16u {
    const uint16_t* src;   /* integer sample of the block's top-left output sample */
    int32_t srcStep;
    uint16_t* dst;
    int32_t dstStep;
    int32_t dx;            /* fractions: luma 0..3, chroma 0..7 */
    int32_t dy;
    int32_t width;
    int32_t height;
    int32_t bitDepth;
} SubpelBlockRecord_16u;

/* Luma prediction of a block (width 4, 8 or 16, height 4..16) from its motion vector
   anywhere around the frame, samples outside it replaced by the nearest frame sample. */
ZVOPIX_API StatusCode zvoiInterpolateLumaBlock_H264_8u_P1R(const MotionBlockRecord_8u* record);
/* The same for 16-bit samples at the record's bit depth; widths 4, 8, 12 and 16. */
ZVOPIX_API StatusCode zvoiInterpolateLumaBlock_H264_16u_P1R(const MotionBlockRecord_16u* record);
/* Quarter-sample luma prediction of a 16-bit block (4x4 to 16x16 partitions) at the
   record's bit depth from a padded reference. */
ZVOPIX_API StatusCode zvoiInterpolateLuma_H264_16u_C1R(const SubpelBlockRecord_16u* record);
/* The same with the rows above the first frame row (src + count * srcStep) replaced by it. */
ZVOPIX_API StatusCode zvoiInterpolateLumaTop_H264_16u_C1R(const SubpelBlockRecord_16u* record, int32_t count);
/* The same with the rows below the last frame row (src + (height - 1 - count) * srcStep)
   replaced by it. */
ZVOPIX_API StatusCode zvoiInterpolateLumaBottom_H264_16u_C1R(const SubpelBlockRecord_16u* record, int32_t count);

/* ---- chroma interpolation ---- */

/* Eighth-sample chroma prediction of an 8-bit block (width 2 with height 2, 4 or 8,
   width 4 with an even height, width 8 with a multiple of 4) at fractions dx, dy
   (0..7) from a padded reference. */
ZVOPIX_API StatusCode zvoiInterpolateChroma_H264_8u_C1R(const uint8_t* src, int32_t srcStep, uint8_t* dst,
                                                        int32_t dstStep, int32_t dx, int32_t dy, int32_t width,
                                                        int32_t height);
/* The same with the rows above the first frame row (src + count * srcStep)
   replaced by it; height at most 16. */
ZVOPIX_API StatusCode zvoiInterpolateChromaTop_H264_8u_C1R(const uint8_t* src, int32_t srcStep, uint8_t* dst,
                                                           int32_t dstStep, int32_t dx, int32_t dy, int32_t count,
                                                           int32_t width, int32_t height);
/* The same with the rows below the last frame row (src + (height - 1 - count) *
   srcStep) replaced by it; height at most 16. */
ZVOPIX_API StatusCode zvoiInterpolateChromaBottom_H264_8u_C1R(const uint8_t* src, int32_t srcStep, uint8_t* dst,
                                                              int32_t dstStep, int32_t dx, int32_t dy,
                                                              int32_t count, int32_t width, int32_t height);
/* Eighth-sample chroma prediction of a 16-bit block (width and height 2, 4, 8 or 16)
   from a padded reference; the record's bit depth is not read. */
ZVOPIX_API StatusCode zvoiInterpolateChroma_H264_16u_C1R(const SubpelBlockRecord_16u* record);
/* The same with the rows above the first frame row (src + count * srcStep) replaced by
   it; a negative count replaces no row. */
ZVOPIX_API StatusCode zvoiInterpolateChromaTop_H264_16u_C1R(const SubpelBlockRecord_16u* record, int32_t count);
/* The same with the rows below the last frame row (src + (height - 1 - count) * srcStep)
   replaced by it. */
ZVOPIX_API StatusCode zvoiInterpolateChromaBottom_H264_16u_C1R(const SubpelBlockRecord_16u* record, int32_t count);
/* Chroma prediction of both planes of a block (U from src0 into dst0, then V from src1
   into dst1) from its eighth-sample vector anywhere around the frame, samples outside
   it replaced by the nearest frame sample; 8-bit sizes as the plain form, height at
   most 16. */
ZVOPIX_API StatusCode zvoiInterpolateChromaBlock_H264_8u_P2R(const MotionBlockRecord_8u* record);
/* The same for 16-bit samples: any even width 2..14 and even height 2..16. */
ZVOPIX_API StatusCode zvoiInterpolateChromaBlock_H264_16u_P2R(const MotionBlockRecord_16u* record);

/* ---- end of interpolation ---- */

#ifdef __cplusplus
}
#endif

#endif
