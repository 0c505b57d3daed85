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

/* Reorders a raster-order 8x8 block into scan order (scan 1 alternate vertical, 2 alternate
   horizontal, else zigzag); count 1..19 keeps only the first count non-zero coefficients. */
ZVOPIX_API StatusCode zvoiScanFwd_16s_C1(const int16_t* src, int16_t* dst, int32_t count, int32_t scan);
/* Places scan positions 0..last (0..63) of src back in raster order, every other position 0. */
ZVOPIX_API StatusCode zvoiScanInv_16s_C1(const int16_t* src, int16_t* dst, int32_t last, int32_t scan);
/* Number of the 64 coefficients of an 8x8 block that are 0. */
ZVOPIX_API StatusCode zvoiCountZeros8x8_16s_C1(const int16_t* src, int32_t* zeros);

/* ---- Half-sample block copies, block averages, residual addition ---- */

/* ---- Differences against a prediction, block subtraction ---- */

/* ---- SAD and SSD, sub-block SADs ---- */

/* ---- Squared differences, sums of differences, block statistics ---- */

/* ---- Frame/field activity and edge detection ---- */

/* Sums of absolute differences of a 16x16 block between adjacent rows (frame, rows 7 and 8 not
   paired) and between rows two apart (field). */
ZVOPIX_API StatusCode zvoiFrameFieldSAD16x16_8u32s_C1R(const uint8_t* src, int32_t srcPitch,
                                                       int32_t* frame, int32_t* field);
/* The same for signed 16-bit values, each difference and sum exact in 32 bits. */
ZVOPIX_API StatusCode zvoiFrameFieldSAD16x16_16s32s_C1R(const int16_t* src, int32_t srcPitch,
                                                        int32_t* frame, int32_t* field);
/* 1 when more than limit of the 15x15 top-left positions of a 16x16 block differ from their
   right or lower neighbour by more than threshold, else 0. */
ZVOPIX_API StatusCode zvoiEdgesDetect16x16_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t threshold,
                                                  uint8_t limit, uint8_t* answer);
/* The same for unsigned 16-bit samples (pitch in bytes), answer as a 32-bit value. */
ZVOPIX_API StatusCode zvoiEdgesDetect16x16_16u_C1R(const uint16_t* src, int32_t srcPitch, int32_t threshold,
                                                   int32_t limit, int32_t* answer);

/* ---- AAN inverse DCT, 2-4-8 DCT ---- */

/* Inverse 8x8 DCT of a transposed coefficient block to 8-bit samples (count selects the full,
   4x4 or DC-only path). */
ZVOPIX_API StatusCode zvoiDCT8x8Inv_AANTransposed_16s8u_C1R(const int16_t* src, uint8_t* dst, int32_t dstPitch,
                                                            int32_t count);
/* The same to signed 16-bit values in -256..255 (a negative count gives zeros). */
ZVOPIX_API StatusCode zvoiDCT8x8Inv_AANTransposed_16s_C1R(const int16_t* src, int16_t* dst, int32_t dstPitch,
                                                          int32_t count);
/* Inverse 8x8 DCT of two transposed blocks into one plane of interleaved 8-bit pairs (U even, V odd). */
ZVOPIX_API StatusCode zvoiDCT8x8Inv_AANTransposed_16s8u_P2C2R(const int16_t* srcU, const int16_t* srcV,
                                                              uint8_t* dst, int32_t dstPitch,
                                                              int32_t countU, int32_t countV);
/* The same to interleaved signed 16-bit pairs; a block with a negative count gives zeros. */
ZVOPIX_API StatusCode zvoiDCT8x8Inv_AANTransposed_16s_P2C2R(const int16_t* srcU, const int16_t* srcV,
                                                            int16_t* dst, int32_t dstPitch,
                                                            int32_t countU, int32_t countV);
/* Forward 2-4-8 DCT of an 8x8 block of two interleaved fields, in place. */
ZVOPIX_API StatusCode zvoiDCT2x4x8Frw_16s_C1I(int16_t* srcDst);
/* Inverse 2-4-8 DCT of an 8x8 coefficient block, in place. */
ZVOPIX_API StatusCode zvoiDCT2x4x8Inv_16s_C1I(int16_t* srcDst);

#ifdef __cplusplus
}
#endif

#endif
