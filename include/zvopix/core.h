/* Library frame and codec-neutral block primitives. */
#ifndef ZVOPIX_CORE_H
#define ZVOPIX_CORE_H

#include <stdint.h>

#include "status.h"
#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Version query ---- */

/* The constant version record of the library; the same pointer on every call. */
ZVOPIX_API const VersionRecord* zvopixGetLibVersion(void);

/* ---- VLC decode tables, word bitstream decoders, run-level encode table, block writers ---- */

/* ---- Coefficient scans and zero count ---- */

/* ---- Half-sample block copies, block averages, residual addition ---- */

/* Copies a 16x16 block of 8-bit samples. */
ZVOPIX_API StatusCode zvoiCopy16x16_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch);

/* Copies an 8x8 block of 8-bit samples. */
ZVOPIX_API StatusCode zvoiCopy8x8_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch);

/* Writes the 16x16 prediction at the full or half-sample position axes (bits 0-1) with the rounding of bit 0. */
ZVOPIX_API StatusCode zvoiCopy16x16HP_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch,
                                             int32_t axes, int32_t rounding);

/* Writes the 16x8 prediction at the full or half-sample position axes (bits 0-1) with the rounding of bit 0. */
ZVOPIX_API StatusCode zvoiCopy16x8HP_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch,
                                            int32_t axes, int32_t rounding);

/* Writes the 8x4 prediction at the full or half-sample position axes (bits 0-1) with the rounding of bit 0. */
ZVOPIX_API StatusCode zvoiCopy8x4HP_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch,
                                           int32_t axes, int32_t rounding);

/* Writes the 8x8 prediction at the full or half-sample position axes (bits 0-1) with the rounding of bit 0. */
ZVOPIX_API StatusCode zvoiCopy8x8HP_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch,
                                           int32_t axes, int32_t rounding);

/* Replaces a 16x16 block by (src + srcDst + 1) >> 1. */
ZVOPIX_API StatusCode zvoiAverage16x16_8u_C1IR(const uint8_t* src, int32_t srcPitch, uint8_t* srcDst,
                                               int32_t srcDstPitch);

/* Replaces an 8x8 block by (src + srcDst + 1) >> 1. */
ZVOPIX_API StatusCode zvoiAverage8x8_8u_C1IR(const uint8_t* src, int32_t srcPitch, uint8_t* srcDst,
                                             int32_t srcDstPitch);

/* Writes (src1 + src2 + 1) >> 1 of two 16x16 blocks into dst. */
ZVOPIX_API StatusCode zvoiAverage16x16_8u_C1R(const uint8_t* src1, int32_t src1Pitch, const uint8_t* src2,
                                              int32_t src2Pitch, uint8_t* dst, int32_t dstPitch);

/* Writes (src1 + src2 + 1) >> 1 of two 8x8 blocks into dst. */
ZVOPIX_API StatusCode zvoiAverage8x8_8u_C1R(const uint8_t* src1, int32_t src1Pitch, const uint8_t* src2,
                                            int32_t src2Pitch, uint8_t* dst, int32_t dstPitch);

/* Writes the 8x8 prediction of ref at position axes with rounding, plus the 16-bit residual, clipped to 0..255. */
ZVOPIX_API StatusCode zvoiAdd8x8HP_16s8u_C1RS(const int16_t* residual, int32_t residualPitch, const uint8_t* ref,
                                              int32_t refPitch, uint8_t* dst, int32_t dstPitch, int32_t axes,
                                              int32_t rounding);

/* Adds an 8x8 block of 16-bit residuals to an 8-bit block in place, clipped to 0..255. */
ZVOPIX_API StatusCode zvoiAdd8x8_16s8u_C1IRS(const int16_t* residual, int32_t residualPitch, uint8_t* srcDst,
                                             int32_t srcDstPitch);

/* Adds a constant to every sample of an 8x8 block in place, clipped to 0..255. */
ZVOPIX_API StatusCode zvoiAddC8x8_16s8u_C1IR(int16_t value, uint8_t* srcDst, int32_t srcDstPitch);

/* ---- Differences against a prediction, block subtraction ---- */

/* ---- SAD and SSD, sub-block SADs ---- */

/* ---- Squared differences, sums of differences, block statistics ---- */

/* ---- Frame/field activity and edge detection ---- */

/* ---- AAN inverse DCT, 2-4-8 DCT ---- */

#ifdef __cplusplus
}
#endif

#endif
