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

/* ---- Squared differences, sums of differences, block statistics ---- */

/* Sum over a 16x16 block of (s - p)^2, p the reference at position halfCode (0, 4, 8 or 12). */
ZVOPIX_API StatusCode zvoiSqrDiff16x16_8u32s(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef,
                                             int32_t refStep, int32_t halfCode, int32_t* pSqrDiff);
/* Sum over a 16x16 block of (s - ((p1 + p2 + 1) >> 1))^2, p1 and p2 the references at their positions. */
ZVOPIX_API StatusCode zvoiSqrDiff16x16B_8u32s(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef1,
                                              int32_t ref1Step, int32_t code1, const uint8_t* pRef2,
                                              int32_t ref2Step, int32_t code2, int32_t* pSqrDiff);
/* The 8x8 differences s1 - s2 as 16-bit values (pitch in bytes) and their sum of absolute values. */
ZVOPIX_API StatusCode zvoiSubSAD8x8_8u16s_C1R(const uint8_t* pSrc1, int32_t src1Step, const uint8_t* pSrc2,
                                              int32_t src2Step, int16_t* pDst, int32_t dstStep, int32_t* pSAD);
/* Sum of the 16-bit wrapped differences s - p of each 4x4 block of a 16x16 block; differences if pDiff. */
ZVOPIX_API StatusCode zvoiSumsDiff16x16Blocks4x4_16u32s_C1R(const uint16_t* pSrc, int32_t srcStep,
                                                            const uint16_t* pPred, int32_t predStep,
                                                            int32_t* pSums, int16_t* pDiff);
/* Sum of the differences s - p of each 4x4 block of a 16x16 block; the differences too if pDiff. */
ZVOPIX_API StatusCode zvoiSumsDiff16x16Blocks4x4_8u16s_C1(const uint8_t* pSrc, int32_t srcStep,
                                                          const uint8_t* pPred, int32_t predStep,
                                                          int16_t* pSums, int16_t* pDiff);
/* Sum of the 16-bit wrapped differences s - p of each 4x4 block of an 8x8 block; differences if pDiff. */
ZVOPIX_API StatusCode zvoiSumsDiff8x8Blocks4x4_16u32s_C1R(const uint16_t* pSrc, int32_t srcStep,
                                                          const uint16_t* pPred, int32_t predStep,
                                                          int32_t* pSums, int16_t* pDiff);
/* Sum of the differences s - p of each 4x4 block of an 8x8 block; the differences too if pDiff. */
ZVOPIX_API StatusCode zvoiSumsDiff8x8Blocks4x4_8u16s_C1(const uint8_t* pSrc, int32_t srcStep,
                                                        const uint8_t* pPred, int32_t predStep,
                                                        int16_t* pSums, int16_t* pDiff);
/* Sum S and variance (Q - (S >> 3)^2) >> 6 of an 8x8 block of 8-bit samples. */
ZVOPIX_API StatusCode zvoiVarSum8x8_8u32s_C1R(const uint8_t* pSrc, int32_t srcStep, int32_t* pVar, int32_t* pSum);
/* Second name of the 8-bit 8x8 variance and sum; the same function. */
ZVOPIX_API StatusCode zvoiVarMean8x8_8u32s_C1R(const uint8_t* pSrc, int32_t srcStep, int32_t* pVar,
                                               int32_t* pSum);
/* Exact sum S and variance (Q >> 6) - (|S| >> 6)^2 of an 8x8 block of signed 16-bit values. */
ZVOPIX_API StatusCode zvoiVarSum8x8_16s32s_C1R(const int16_t* pSrc, int32_t srcStep, int32_t* pVar,
                                               int32_t* pSum);
/* Second name of the 16-bit 8x8 variance and sum; the same function. */
ZVOPIX_API StatusCode zvoiVarMean8x8_16s32s_C1R(const int16_t* pSrc, int32_t srcStep, int32_t* pVar,
                                                int32_t* pSum);
/* Per 8x8 block of a 16x16 area: variance and 8 x mean of the difference against the reference at halfCode. */
ZVOPIX_API StatusCode zvoiVarMeanDiff16x16_8u32s_C1R(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef,
                                                     int32_t refStep, const int32_t* pSrcSum, int32_t* pVar,
                                                     int32_t* pMean, int32_t halfCode);
/* Per 8x8 block of a 16x8 area: variance and 8 x mean of the difference against the reference at halfCode. */
ZVOPIX_API StatusCode zvoiVarMeanDiff16x8_8u32s_C1R(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef,
                                                    int32_t refStep, const int32_t* pSrcSum, int32_t* pVar,
                                                    int32_t* pMean, int32_t halfCode);
/* Sum of squared deviations from the mean, Q - floor(S^2 / 256), of a 16x16 block. */
ZVOPIX_API StatusCode zvoiVariance16x16_8u32s(const uint8_t* pSrc, int32_t srcStep, int32_t* pVar);
/* Sum of absolute deviations of a 16x16 block from its mean rounded half up. */
ZVOPIX_API StatusCode zvoiMeanAbsDev16x16_8u32s_C1R(const uint8_t* pSrc, int32_t srcStep, int32_t* pDst);
/* Sum of absolute deviations of an 8x8 block from its mean rounded half up. */
ZVOPIX_API StatusCode zvoiMeanAbsDev8x8_8u32s_C1R(const uint8_t* pSrc, int32_t srcStep, int32_t* pDst);

/* ---- Frame/field activity and edge detection ---- */

/* ---- AAN inverse DCT, 2-4-8 DCT ---- */

#ifdef __cplusplus
}
#endif

#endif
