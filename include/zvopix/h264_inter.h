/* H.264 inter prediction: luma and chroma interpolation, weighting, plane expansion, deblocking. */
#ifndef ZVOPIX_H264_INTER_H
#define ZVOPIX_H264_INTER_H

#include <stdint.h>

#include "status.h"
#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- weighting and plane expansion ---- */

/* Operands of the high-bit-depth bidirectional functions; steps count samples. */
typedef struct BiPredRecord_16u {
    const uint16_t* src1;
    int32_t src1Step;
    const uint16_t* src2;
    int32_t src2Step;
    uint16_t* dst;
    int32_t dstStep;
    int32_t width;
    int32_t height;
    int32_t bitDepth;
} BiPredRecord_16u;

/* dst = (src1 + src2 + 1) >> 1 over a width x height block (2..16 each), one pitch for all three. */
ZVOPIX_API StatusCode zvoiInterpolateBlock_H264_8u_P2P1R(const uint8_t* src1, const uint8_t* src2, uint8_t* dst,
                                                         int32_t width, int32_t height, int32_t pitch);
/* dst = (src1 + src2 + 1) >> 1 over a width x height block (2..16 each), a pitch for each block. */
ZVOPIX_API StatusCode zvoiInterpolateBlock_H264_8u_P3P1R(const uint8_t* src1, const uint8_t* src2, uint8_t* dst,
                                                         int32_t width, int32_t height, int32_t src1Pitch,
                                                         int32_t src2Pitch, int32_t dstPitch);
/* Explicit bidirectional weighting: clip(((a w1 + b w2 + 2^L) >> (L + 1)) + ((o1 + o2 + 1) >> 1)). */
ZVOPIX_API StatusCode zvoiBiDirWeightBlock_H264_8u_P2P1R(const uint8_t* src1, const uint8_t* src2, uint8_t* dst,
                                                         int32_t srcPitch, int32_t dstPitch, int32_t log2Denom,
                                                         int32_t weight1, int32_t offset1, int32_t weight2,
                                                         int32_t offset2, int32_t width, int32_t height);
/* Explicit bidirectional weighting with a pitch for each block. */
ZVOPIX_API StatusCode zvoiBiDirWeightBlock_H264_8u_P3P1R(const uint8_t* src1, const uint8_t* src2, uint8_t* dst,
                                                         int32_t src1Pitch, int32_t src2Pitch, int32_t dstPitch,
                                                         int32_t log2Denom, int32_t weight1, int32_t offset1,
                                                         int32_t weight2, int32_t offset2, int32_t width,
                                                         int32_t height);
/* Implicit bidirectional weighting: clip((a w1 + b w2 + 32) >> 6). */
ZVOPIX_API StatusCode zvoiBiDirWeightBlockImplicit_H264_8u_P2P1R(const uint8_t* src1, const uint8_t* src2,
                                                                 uint8_t* dst, int32_t srcPitch, int32_t dstPitch,
                                                                 int32_t weight1, int32_t weight2, int32_t width,
                                                                 int32_t height);
/* Implicit bidirectional weighting of any positive size, a pitch for each block; empty sizes write nothing. */
ZVOPIX_API StatusCode zvoiBiDirWeightBlockImplicit_H264_8u_P3P1R(const uint8_t* src1, const uint8_t* src2,
                                                                 uint8_t* dst, int32_t src1Pitch, int32_t src2Pitch,
                                                                 int32_t dstPitch, int32_t weight1, int32_t weight2,
                                                                 int32_t width, int32_t height);
/* Default bidirectional prediction of 16-bit samples: (a + b + 1) >> 1, sizes 2..16. */
ZVOPIX_API StatusCode zvoiBidir_H264_16u_P2P1R(const BiPredRecord_16u* rec);
/* Explicit bidirectional weighting of 16-bit samples, clipped to the record's bit depth. */
ZVOPIX_API StatusCode zvoiBidirWeight_H264_16u_P2P1R(const BiPredRecord_16u* rec, int32_t log2Denom,
                                                     int32_t weight1, int32_t offset1, int32_t weight2,
                                                     int32_t offset2);
/* Implicit bidirectional weighting of 16-bit samples, clipped to the record's bit depth. */
ZVOPIX_API StatusCode zvoiBidirWeightImplicit_H264_16u_P2P1R(const BiPredRecord_16u* rec, int32_t weight1,
                                                             int32_t weight2);
/* Unidirectional weighting in place: clip(((s w + 2^(L-1)) >> L) + o), no rounding term for L = 0. */
ZVOPIX_API StatusCode zvoiUniDirWeightBlock_H264_8u_C1R(uint8_t* srcDst, int32_t pitch, int32_t log2Denom,
                                                        int32_t weight, int32_t offset, int32_t width,
                                                        int32_t height);
/* The same unidirectional weighting in place. */
ZVOPIX_API StatusCode zvoiUniDirWeightBlock_H264_8u_C1IR(uint8_t* srcDst, int32_t pitch, int32_t log2Denom,
                                                         int32_t weight, int32_t offset, int32_t width,
                                                         int32_t height);
/* Unidirectional weighting of 16-bit samples in place (pitch in samples), clipped to the bit depth. */
ZVOPIX_API StatusCode zvoiUnidirWeight_H264_16u_IP2P1R(uint16_t* srcDst, int32_t pitch, int32_t log2Denom,
                                                       int32_t weight, int32_t offset, int32_t width, int32_t height,
                                                       int32_t bitDepth);
/* Block 2 = clip(((a w1 + b w2 + 2^(shift-1)) >> shift) + offset), no rounding term for shift 0. */
ZVOPIX_API StatusCode zvoiWeightedAverage_H264_8u_C1IR(const uint8_t* src1, uint8_t* srcDst, int32_t pitch,
                                                       int32_t weight1, int32_t weight2, int32_t shift,
                                                       int32_t offset, int32_t width, int32_t height);
/* Pads a plane in place with `margin` replicated edge samples and rows; mode 0 frame, 1 even rows, 2 odd rows.
   The pitch is not checked: one below width + 2 margin overwrites frame samples. */
ZVOPIX_API StatusCode zvoiExpandPlane_H264_8u_C1R(uint8_t* plane, int32_t width, int32_t height, int32_t pitch,
                                                  int32_t margin, int32_t mode);

/* ---- end of weighting and plane expansion ---- */

/* ---- deblocking ---- */

/* The four vertical luma edges of an 8-bit macroblock filtered in place (alpha, beta: 2 bytes; tc0, bS: 16). */
ZVOPIX_API StatusCode zvoiFilterDeblockingLuma_VerEdge_H264_8u_C1IR(uint8_t* srcDst, int32_t pitch,
                                                                    const uint8_t* alpha, const uint8_t* beta,
                                                                    const uint8_t* tc0, const uint8_t* bs);
/* The four horizontal luma edges of an 8-bit macroblock filtered in place. */
ZVOPIX_API StatusCode zvoiFilterDeblockingLuma_HorEdge_H264_8u_C1IR(uint8_t* srcDst, int32_t pitch,
                                                                    const uint8_t* alpha, const uint8_t* beta,
                                                                    const uint8_t* tc0, const uint8_t* bs);
/* Eight rows of a frame/field vertical luma edge (srcDst at q0 of row 0; tc0 and bS byte k for rows 2k, 2k + 1). */
ZVOPIX_API StatusCode zvoiFilterDeblockingLuma_VerEdge_MBAFF_H264_8u_C1IR(uint8_t* srcDst, int32_t pitch,
                                                                          int32_t alpha, int32_t beta,
                                                                          const uint8_t* tc0, const uint8_t* bs);
/* The two vertical edges of an 8-bit 4:2:0 chroma block (tc0: 8 bytes; bS: the macroblock's 16). */
ZVOPIX_API StatusCode zvoiFilterDeblockingChroma_VerEdge_H264_8u_C1IR(uint8_t* srcDst, int32_t pitch,
                                                                      const uint8_t* alpha, const uint8_t* beta,
                                                                      const uint8_t* tc0, const uint8_t* bs);
/* The two horizontal edges of an 8-bit 4:2:0 chroma block. */
ZVOPIX_API StatusCode zvoiFilterDeblockingChroma_HorEdge_H264_8u_C1IR(uint8_t* srcDst, int32_t pitch,
                                                                      const uint8_t* alpha, const uint8_t* beta,
                                                                      const uint8_t* tc0, const uint8_t* bs);
/* Four rows of a frame/field vertical 4:2:0 chroma edge (srcDst at q0 of row 0; tc0 and bS byte j for row j). */
ZVOPIX_API StatusCode zvoiFilterDeblockingChroma_VerEdge_MBAFF_H264_8u_C1IR(uint8_t* srcDst, int32_t pitch,
                                                                            int32_t alpha, int32_t beta,
                                                                            const uint8_t* tc0, const uint8_t* bs);
/* The two vertical edges of an 8-bit 4:2:2 chroma block (8 x 16). */
ZVOPIX_API StatusCode zvoiFilterDeblockingChroma422VerEdge_H264_8u_C1IR(const EdgeFilterRecord_8u* rec);
/* The four horizontal edges of an 8-bit 4:2:2 chroma block (8 x 16). */
ZVOPIX_API StatusCode zvoiFilterDeblockingChroma422HorEdge_H264_8u_C1IR(const EdgeFilterRecord_8u* rec);
/* Not provided: returns StatusNotImplemented and reads nothing (one entry point with the 16-bit name). */
ZVOPIX_API StatusCode zvoiFilterDeblockingChroma422VerEdgeMBAFF_H264_8u_C1IR(const void* rec);
/* Not provided: returns StatusNotImplemented and reads nothing (one entry point with the 8-bit name). */
ZVOPIX_API StatusCode zvoiFilterDeblockingChroma422VerEdgeMBAFF_H264_16u_C1IR(const void* rec);

/* ---- end of deblocking ---- */

/* ---- deblocking, 16-bit samples ---- */

/* Operands of the high-bit-depth deblocking functions: samples and pitch in
   16-bit units; thresholds already scaled to the bit depth. */
typedef struct EdgeFilterRecord_16u {
    uint16_t* srcDst;          /* top-left sample of the block, or q0 of row 0 (frame/field forms) */
    int32_t pitch;             /* samples */
    const uint16_t* alpha;
    const uint16_t* beta;
    const uint16_t* clip;      /* tc0 */
    const uint8_t* strength;   /* bS, 0..4 */
    int32_t bitDepth;          /* 1..16: normal-filter results clipped to 0..(1 << bitDepth) - 1 */
} EdgeFilterRecord_16u;

/* The four vertical luma edges of a 16-bit macroblock in place (alpha, beta: 2; tc0: 16; bS: 16 bytes). */
ZVOPIX_API StatusCode zvoiFilterDeblockingLumaVerEdge_H264_16u_C1IR(const EdgeFilterRecord_16u* rec);
/* The four horizontal luma edges of a 16-bit macroblock in place. */
ZVOPIX_API StatusCode zvoiFilterDeblockingLumaHorEdge_H264_16u_C1IR(const EdgeFilterRecord_16u* rec);
/* Eight rows of a frame/field vertical luma edge (srcDst at q0 of row 0; tc0 and bS entry k for rows 2k, 2k + 1). */
ZVOPIX_API StatusCode zvoiFilterDeblockingLumaVerEdgeMBAFF_H264_16u_C1IR(const EdgeFilterRecord_16u* rec);
/* The two vertical edges of a 16-bit 4:2:0 chroma block (tc0: 8 entries; bS: the macroblock's 16). */
ZVOPIX_API StatusCode zvoiFilterDeblockingChromaVerEdge_H264_16u_C1IR(const EdgeFilterRecord_16u* rec);
/* The two horizontal edges of a 16-bit 4:2:0 chroma block; nothing when bS bytes 8..11 are all 0. */
ZVOPIX_API StatusCode zvoiFilterDeblockingChromaHorEdge_H264_16u_C1IR(const EdgeFilterRecord_16u* rec);
/* Four rows of a frame/field vertical 4:2:0 chroma edge (srcDst at q0 of row 0; tc0 and bS entry j for row j). */
ZVOPIX_API StatusCode zvoiFilterDeblockingChromaVerEdgeMBAFF_H264_16u_C1IR(const EdgeFilterRecord_16u* rec);
/* The four horizontal edges of a 16-bit 4:2:2 chroma block (8 x 16; tc0: 16 entries). */
ZVOPIX_API StatusCode zvoiFilterDeblockingChroma422HorEdge_H264_16u_C1IR(const EdgeFilterRecord_16u* rec);
/* The two vertical edges of a 16-bit 4:2:2 chroma block (8 x 16; tc0: 8 entries). */
ZVOPIX_API StatusCode zvoiFilterDeblockingChroma422VerEdge_H264_16u_C1IR(const EdgeFilterRecord_16u* rec);

/* ---- end of deblocking, 16-bit samples ---- */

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
