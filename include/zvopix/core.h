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

/* ---- Differences against a prediction, block subtraction ---- */

/* ---- SAD and SSD, sub-block SADs ---- */

/* halfCode selects the reference position by its bits 2-3 (HalfSampleFull, ...Vertical,
   ...Horizontal, ...Both); half-sample predictions round halves up, the two-axis one as
   (a+b+c+d+2)>>2. Pitches count bytes, also for 16-bit samples. */

/* Sum of |cur - pred| over a 16x16 block of 16-bit samples, exact for all sample values. */
ZVOPIX_API StatusCode zvoiSAD16x16_16u32s_C1R(const uint16_t* pSrc, int32_t srcStep, const uint16_t* pRef,
                                              int32_t refStep, int32_t* pSAD, int32_t halfCode);
/* Sum of |cur - pred| over a 16x16 block of 8-bit samples. */
ZVOPIX_API StatusCode zvoiSAD16x16_8u32s(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef,
                                         int32_t refStep, int32_t* pSAD, int32_t halfCode);
/* Sum of |cur - pred| over a 16x8 block of 8-bit samples. */
ZVOPIX_API StatusCode zvoiSAD16x8_8u32s_C1R(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef,
                                            int32_t refStep, int32_t* pSAD, int32_t halfCode);
/* Sum of |cur - pred| over an 8x8 block of 16-bit samples, exact for all sample values. */
ZVOPIX_API StatusCode zvoiSAD8x8_16u32s_C1R(const uint16_t* pSrc, int32_t srcStep, const uint16_t* pRef,
                                            int32_t refStep, int32_t* pSAD, int32_t halfCode);
/* Sum of |cur - pred| over an 8x8 block of 8-bit samples. */
ZVOPIX_API StatusCode zvoiSAD8x8_8u32s_C1R(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef,
                                           int32_t refStep, int32_t* pSAD, int32_t halfCode);
/* Sum of |cur - pred| over a 4x4 block of 16-bit samples, exact for all sample values. */
ZVOPIX_API StatusCode zvoiSAD4x4_16u32s_C1R(const uint16_t* pSrc, int32_t srcStep, const uint16_t* pRef,
                                            int32_t refStep, int32_t* pSAD, int32_t halfCode);
/* Sum of |cur - ref| over a 4x4 block of 8-bit samples at the full-sample position; halfCode is not read. */
ZVOPIX_API StatusCode zvoiSAD4x4_8u32s(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef,
                                       int32_t refStep, int32_t* pSAD, int32_t halfCode);
/* Sum of (cur - pred)^2 over an 8x8 block of 8-bit samples. */
ZVOPIX_API StatusCode zvoiSSD8x8_8u32s_C1R(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef,
                                           int32_t refStep, int32_t* pSSD, int32_t halfCode);
/* Sum of (cur - pred)^2 over a 4x4 block of 8-bit samples. */
ZVOPIX_API StatusCode zvoiSSD4x4_8u32s_C1R(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef,
                                           int32_t refStep, int32_t* pSSD, int32_t halfCode);

/* The SADs of the sub-blocks of a 16x16 block against a full-sample reference, in raster
   order of the sub-blocks; the last argument is not read. */

/* SADs of the sixteen 4x4 blocks of 16-bit samples, exact for all sample values. */
ZVOPIX_API StatusCode zvoiSAD16x16Blocks4x4_16u32u_C1R(const uint16_t* pSrc, int32_t srcStep,
                                                       const uint16_t* pRef, int32_t refStep,
                                                       uint32_t* pDstSAD, int32_t halfCode);
/* SADs of the sixteen 4x4 blocks of 8-bit samples. */
ZVOPIX_API StatusCode zvoiSAD16x16Blocks4x4_8u16u(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef,
                                                  int32_t refStep, uint16_t* pDstSAD, int32_t halfCode);
/* SADs of the four 8x8 blocks of 16-bit samples, exact for all sample values. */
ZVOPIX_API StatusCode zvoiSAD16x16Blocks8x8_16u32u_C1R(const uint16_t* pSrc, int32_t srcStep,
                                                       const uint16_t* pRef, int32_t refStep,
                                                       uint32_t* pDstSAD, int32_t halfCode);
/* SADs of the four 8x8 blocks of 8-bit samples. */
ZVOPIX_API StatusCode zvoiSAD16x16Blocks8x8_8u16u(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef,
                                                  int32_t refStep, uint16_t* pDstSAD, int32_t halfCode);

/* ---- Squared differences, sums of differences, block statistics ---- */

/* ---- Frame/field activity and edge detection ---- */

/* ---- AAN inverse DCT, 2-4-8 DCT ---- */

#ifdef __cplusplus
}
#endif

#endif
