/* Block motion compensation from one or two references, and half-sample interpolate-and-average. */
#ifndef ZVOPIX_MC_H
#define ZVOPIX_MC_H

#include <stdint.h>

#include "status.h"
#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* dst = clip(ref at a HalfSampleCode position + residual, 0, 255) over a 16x16 block. */
ZVOPIX_API StatusCode zvoiMC16x16_8u_C1(const uint8_t* ref, int32_t refPitch, const int16_t* residual,
    int32_t residualPitch, uint8_t* dst, int32_t dstPitch, int32_t position, int32_t rounding);
/* dst = clip(ref at a HalfSampleCode position + residual, 0, 255) over a 16x8 block. */
ZVOPIX_API StatusCode zvoiMC16x8_8u_C1(const uint8_t* ref, int32_t refPitch, const int16_t* residual,
    int32_t residualPitch, uint8_t* dst, int32_t dstPitch, int32_t position, int32_t rounding);
/* dst = clip(ref at a HalfSampleCode position + residual, 0, 255) over 16 bytes x 8 rows, two interleaved 8x8 chroma blocks. */
ZVOPIX_API StatusCode zvoiMC16x8UV_8u_C1(const uint8_t* ref, int32_t refPitch, const int16_t* residual,
    int32_t residualPitch, uint8_t* dst, int32_t dstPitch, int32_t position, int32_t rounding);
/* dst = clip(ref at a HalfSampleCode position + residual, 0, 255) over 16 bytes x 4 rows, two interleaved 8x4 chroma blocks. */
ZVOPIX_API StatusCode zvoiMC16x4_8u_C1(const uint8_t* ref, int32_t refPitch, const int16_t* residual,
    int32_t residualPitch, uint8_t* dst, int32_t dstPitch, int32_t position, int32_t rounding);
/* dst = clip(ref at a HalfSampleCode position + residual, 0, 255) over an 8x16 block. */
ZVOPIX_API StatusCode zvoiMC8x16_8u_C1(const uint8_t* ref, int32_t refPitch, const int16_t* residual,
    int32_t residualPitch, uint8_t* dst, int32_t dstPitch, int32_t position, int32_t rounding);
/* dst = clip(ref at a HalfSampleCode position + residual, 0, 255) over an 8x8 block. */
ZVOPIX_API StatusCode zvoiMC8x8_8u_C1(const uint8_t* ref, int32_t refPitch, const int16_t* residual,
    int32_t residualPitch, uint8_t* dst, int32_t dstPitch, int32_t position, int32_t rounding);
/* dst = clip(ref at a HalfSampleCode position + residual, 0, 255) over an 8x4 block. */
ZVOPIX_API StatusCode zvoiMC8x4_8u_C1(const uint8_t* ref, int32_t refPitch, const int16_t* residual,
    int32_t residualPitch, uint8_t* dst, int32_t dstPitch, int32_t position, int32_t rounding);

/* dst = clip(((refF prediction + refB prediction + 1) >> 1) + residual, 0, 255) over a 16x16 block. */
ZVOPIX_API StatusCode zvoiMC16x16B_8u_C1(const uint8_t* refF, int32_t pitchF, int32_t posF, const uint8_t* refB,
    int32_t pitchB, int32_t posB, const int16_t* residual, int32_t residualPitch, uint8_t* dst, int32_t dstPitch,
    int32_t rounding);
/* dst = clip(((refF prediction + refB prediction + 1) >> 1) + residual, 0, 255) over a 16x8 block. */
ZVOPIX_API StatusCode zvoiMC16x8B_8u_C1(const uint8_t* refF, int32_t pitchF, int32_t posF, const uint8_t* refB,
    int32_t pitchB, int32_t posB, const int16_t* residual, int32_t residualPitch, uint8_t* dst, int32_t dstPitch,
    int32_t rounding);
/* dst = clip(((refF prediction + refB prediction + 1) >> 1) + residual, 0, 255) over 16 bytes x 8 rows of interleaved chroma. */
ZVOPIX_API StatusCode zvoiMC16x8BUV_8u_C1(const uint8_t* refF, int32_t pitchF, int32_t posF, const uint8_t* refB,
    int32_t pitchB, int32_t posB, const int16_t* residual, int32_t residualPitch, uint8_t* dst, int32_t dstPitch,
    int32_t rounding);
/* dst = clip(((refF prediction + refB prediction + 1) >> 1) + residual, 0, 255) over 16 bytes x 4 rows of interleaved chroma. */
ZVOPIX_API StatusCode zvoiMC16x4B_8u_C1(const uint8_t* refF, int32_t pitchF, int32_t posF, const uint8_t* refB,
    int32_t pitchB, int32_t posB, const int16_t* residual, int32_t residualPitch, uint8_t* dst, int32_t dstPitch,
    int32_t rounding);
/* dst = clip(((refF prediction + refB prediction + 1) >> 1) + residual, 0, 255) over an 8x16 block. */
ZVOPIX_API StatusCode zvoiMC8x16B_8u_C1(const uint8_t* refF, int32_t pitchF, int32_t posF, const uint8_t* refB,
    int32_t pitchB, int32_t posB, const int16_t* residual, int32_t residualPitch, uint8_t* dst, int32_t dstPitch,
    int32_t rounding);
/* dst = clip(((refF prediction + refB prediction + 1) >> 1) + residual, 0, 255) over an 8x8 block. */
ZVOPIX_API StatusCode zvoiMC8x8B_8u_C1(const uint8_t* refF, int32_t pitchF, int32_t posF, const uint8_t* refB,
    int32_t pitchB, int32_t posB, const int16_t* residual, int32_t residualPitch, uint8_t* dst, int32_t dstPitch,
    int32_t rounding);
/* dst = clip(((refF prediction + refB prediction + 1) >> 1) + residual, 0, 255) over an 8x4 block. */
ZVOPIX_API StatusCode zvoiMC8x4B_8u_C1(const uint8_t* refF, int32_t pitchF, int32_t posF, const uint8_t* refB,
    int32_t pitchB, int32_t posB, const int16_t* residual, int32_t residualPitch, uint8_t* dst, int32_t dstPitch,
    int32_t rounding);

/* dst = clip(ref at a HalfSampleCode position + residual, 0, 255) over a 4x8 block; the rounding control is
   subtracted whole inside each half-sample sum, the quotient truncated toward zero. */
ZVOPIX_API StatusCode zvoiMC4x8_8u_C1(const uint8_t* ref, int32_t refPitch, const int16_t* residual,
    int32_t residualPitch, uint8_t* dst, int32_t dstPitch, int32_t position, int32_t rounding);
/* dst = clip(ref at a HalfSampleCode position + residual, 0, 255) over a 4x4 block; the rounding control is
   subtracted whole inside each half-sample sum, the quotient truncated toward zero. */
ZVOPIX_API StatusCode zvoiMC4x4_8u_C1(const uint8_t* ref, int32_t refPitch, const int16_t* residual,
    int32_t residualPitch, uint8_t* dst, int32_t dstPitch, int32_t position, int32_t rounding);
/* dst = clip(ref at a HalfSampleCode position + residual, 0, 255) over a 4x2 block; the rounding control is
   subtracted whole inside each half-sample sum, the quotient truncated toward zero. */
ZVOPIX_API StatusCode zvoiMC4x2_8u_C1(const uint8_t* ref, int32_t refPitch, const int16_t* residual,
    int32_t residualPitch, uint8_t* dst, int32_t dstPitch, int32_t position, int32_t rounding);
/* dst = clip(ref at a HalfSampleCode position + residual, 0, 255) over a 2x4 block; the rounding control is
   subtracted whole inside each half-sample sum, the quotient truncated toward zero. */
ZVOPIX_API StatusCode zvoiMC2x4_8u_C1(const uint8_t* ref, int32_t refPitch, const int16_t* residual,
    int32_t residualPitch, uint8_t* dst, int32_t dstPitch, int32_t position, int32_t rounding);
/* dst = clip(ref at a HalfSampleCode position + residual, 0, 255) over a 2x2 block; the rounding control is
   subtracted whole inside each half-sample sum, the quotient truncated toward zero. */
ZVOPIX_API StatusCode zvoiMC2x2_8u_C1(const uint8_t* ref, int32_t refPitch, const int16_t* residual,
    int32_t residualPitch, uint8_t* dst, int32_t dstPitch, int32_t position, int32_t rounding);
/* dst = clip((refF prediction + refB prediction + 2 * residual + 1) >> 1, 0, 255) over a 4x8 block, the
   predictions rounded as in zvoiMC4x8_8u_C1. */
ZVOPIX_API StatusCode zvoiMC4x8B_8u_C1(const uint8_t* refF, int32_t pitchF, int32_t posF, const uint8_t* refB,
    int32_t pitchB, int32_t posB, const int16_t* residual, int32_t residualPitch, uint8_t* dst, int32_t dstPitch,
    int32_t rounding);
/* dst = clip((refF prediction + refB prediction + 2 * residual + 1) >> 1, 0, 255) over a 4x4 block, the
   predictions rounded as in zvoiMC4x4_8u_C1. */
ZVOPIX_API StatusCode zvoiMC4x4B_8u_C1(const uint8_t* refF, int32_t pitchF, int32_t posF, const uint8_t* refB,
    int32_t pitchB, int32_t posB, const int16_t* residual, int32_t residualPitch, uint8_t* dst, int32_t dstPitch,
    int32_t rounding);
/* dst = clip((refF prediction + refB prediction + 2 * residual + 1) >> 1, 0, 255) over a 4x2 block, the
   predictions rounded as in zvoiMC4x2_8u_C1. */
ZVOPIX_API StatusCode zvoiMC4x2B_8u_C1(const uint8_t* refF, int32_t pitchF, int32_t posF, const uint8_t* refB,
    int32_t pitchB, int32_t posB, const int16_t* residual, int32_t residualPitch, uint8_t* dst, int32_t dstPitch,
    int32_t rounding);
/* dst = clip((refF prediction + refB prediction + 2 * residual + 1) >> 1, 0, 255) over a 2x4 block, the
   predictions rounded as in zvoiMC2x4_8u_C1. */
ZVOPIX_API StatusCode zvoiMC2x4B_8u_C1(const uint8_t* refF, int32_t pitchF, int32_t posF, const uint8_t* refB,
    int32_t pitchB, int32_t posB, const int16_t* residual, int32_t residualPitch, uint8_t* dst, int32_t dstPitch,
    int32_t rounding);
/* dst = clip((refF prediction + refB prediction + 2 * residual + 1) >> 1, 0, 255) over a 2x2 block, the
   predictions rounded as in zvoiMC2x2_8u_C1. */
ZVOPIX_API StatusCode zvoiMC2x2B_8u_C1(const uint8_t* refF, int32_t pitchF, int32_t posF, const uint8_t* refB,
    int32_t pitchB, int32_t posB, const int16_t* residual, int32_t residualPitch, uint8_t* dst, int32_t dstPitch,
    int32_t rounding);

/* srcDst = (srcDst + src at a HalfSampleAxes position + 1) >> 1 over a 16x16 block. */
ZVOPIX_API StatusCode zvoiInterpolateAverage16x16_8u_C1IR(const uint8_t* src, int32_t srcPitch,
    uint8_t* srcDst, int32_t srcDstPitch, int32_t position, int32_t rounding);
/* srcDst = (srcDst + src at a HalfSampleAxes position + 1) >> 1 over a 16x8 block. */
ZVOPIX_API StatusCode zvoiInterpolateAverage16x8_8u_C1IR(const uint8_t* src, int32_t srcPitch,
    uint8_t* srcDst, int32_t srcDstPitch, int32_t position, int32_t rounding);
/* srcDst = (srcDst + src at a HalfSampleAxes position + 1) >> 1 over an 8x8 block. */
ZVOPIX_API StatusCode zvoiInterpolateAverage8x8_8u_C1IR(const uint8_t* src, int32_t srcPitch,
    uint8_t* srcDst, int32_t srcDstPitch, int32_t position, int32_t rounding);
/* srcDst = (srcDst + src at a HalfSampleAxes position + 1) >> 1 over an 8x4 block. */
ZVOPIX_API StatusCode zvoiInterpolateAverage8x4_8u_C1IR(const uint8_t* src, int32_t srcPitch,
    uint8_t* srcDst, int32_t srcDstPitch, int32_t position, int32_t rounding);

#ifdef __cplusplus
}
#endif

#endif
