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

/* Builds a value decode table from a code list; free it with zvoiHuffmanTableFree_32s. */
ZVOPIX_API StatusCode zvoiHuffmanTableInitAlloc_32s(const VlcCodeList* codeList, VlcDecodeTable** table);
/* Builds a run-level decode table from a code list; free it with zvoiHuffmanTableFree_32s. */
ZVOPIX_API StatusCode zvoiHuffmanRunLevelTableInitAlloc_32s(const VlcCodeList* codeList,
                                                            RunLevelDecodeTable** table);
/* Releases a table made by either decode table builder or by zvoiCreateRLEncodeTable. */
ZVOPIX_API StatusCode zvoiHuffmanTableFree_32s(void* table);

/* Decodes one value code at the word bitstream cursor through a value decode table. */
ZVOPIX_API StatusCode zvoiDecodeHuffmanOne_1u32s(const uint32_t** ppWord, int32_t* pBitIndex, int32_t* pDst,
                                                 const VlcDecodeTable* pTable);
/* Decodes one (run, level) code at the word bitstream cursor through a run-level decode table. */
ZVOPIX_API StatusCode zvoiDecodeHuffmanPair_1u16s(const uint32_t** ppWord, int32_t* pBitIndex,
                                                  const RunLevelDecodeTable* pTable, uint8_t* pRun,
                                                  int16_t* pLevel);

/* Builds the run-level encode table of a run-level code list; free it with zvoiHuffmanTableFree_32s. */
ZVOPIX_API StatusCode zvoiCreateRLEncodeTable(const VlcCodeList* codeList, RunLevelEncodeTable** table);

/* Writes an MPEG-2 intra block (DC size and differential, AC run-level codes, end of block) to a word bitstream. */
ZVOPIX_API StatusCode zvoiPutIntraBlock(uint32_t** ppWord, int32_t* pFreeBits, const int16_t* pBlock,
                                        int32_t* pDcPredictor, const DcSizeTable* pDcSizeTable,
                                        const RunLevelEncodeTable* pRunLevelTable, const int32_t* pScanTable,
                                        int32_t eobLength, int32_t eobCode, int32_t count);
/* Writes an MPEG-2 non-intra block (run-level codes, end of block) to a word bitstream. */
ZVOPIX_API StatusCode zvoiPutNonIntraBlock(uint32_t** ppWord, int32_t* pFreeBits, const int16_t* pBlock,
                                           const RunLevelEncodeTable* pRunLevelTable, const int32_t* pScanTable,
                                           int32_t eobLength, int32_t eobCode, int32_t count);

/* ---- Coefficient scans and zero count ---- */

/* Reorders a raster-order 8x8 block into scan order (scan 1 alternate vertical, 2 alternate
   horizontal, else zigzag); count 1..19 keeps only the first count non-zero coefficients. */
ZVOPIX_API StatusCode zvoiScanFwd_16s_C1(const int16_t* src, int16_t* dst, int32_t count, int32_t scan);
/* Places scan positions 0..last (0..63) of src back in raster order, every other position 0. */
ZVOPIX_API StatusCode zvoiScanInv_16s_C1(const int16_t* src, int16_t* dst, int32_t last, int32_t scan);
/* Number of the 64 coefficients of an 8x8 block that are 0. */
ZVOPIX_API StatusCode zvoiCountZeros8x8_16s_C1(const int16_t* src, int32_t* zeros);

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

/* A 16x16 block minus its prediction from one reference (written to pred too, if not null). */
ZVOPIX_API StatusCode zvoiGetDiff16x16_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref,
                                                int32_t refPitch, int16_t* diff, int32_t diffPitch,
                                                int16_t* pred, int32_t predPitch, int32_t halfCode,
                                                int32_t rounding);

/* A 16x8 block minus its prediction from one reference (written to pred too, if not null). */
ZVOPIX_API StatusCode zvoiGetDiff16x8_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref,
                                               int32_t refPitch, int16_t* diff, int32_t diffPitch,
                                               int16_t* pred, int32_t predPitch, int32_t halfCode,
                                               int32_t rounding);

/* An 8x16 block minus its prediction from one reference (written to pred too, if not null). */
ZVOPIX_API StatusCode zvoiGetDiff8x16_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref,
                                               int32_t refPitch, int16_t* diff, int32_t diffPitch,
                                               int16_t* pred, int32_t predPitch, int32_t halfCode,
                                               int32_t rounding);

/* An 8x8 block minus its prediction from one reference (written to pred too, if not null). */
ZVOPIX_API StatusCode zvoiGetDiff8x8_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref,
                                              int32_t refPitch, int16_t* diff, int32_t diffPitch,
                                              int16_t* pred, int32_t predPitch, int32_t halfCode,
                                              int32_t rounding);

/* An 8x4 block minus its prediction from one reference (written to pred too, if not null). */
ZVOPIX_API StatusCode zvoiGetDiff8x4_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref,
                                              int32_t refPitch, int16_t* diff, int32_t diffPitch,
                                              int16_t* pred, int32_t predPitch, int32_t halfCode,
                                              int32_t rounding);

/* A 16x16 block minus the rounded average of its predictions from two references. */
ZVOPIX_API StatusCode zvoiGetDiff16x16B_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref1,
                                                 int32_t ref1Pitch, int32_t code1, const uint8_t* ref2,
                                                 int32_t ref2Pitch, int32_t code2, int16_t* diff,
                                                 int32_t diffPitch, int32_t rounding);

/* A 16x8 block minus the rounded average of its predictions from two references. */
ZVOPIX_API StatusCode zvoiGetDiff16x8B_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref1,
                                                int32_t ref1Pitch, int32_t code1, const uint8_t* ref2,
                                                int32_t ref2Pitch, int32_t code2, int16_t* diff,
                                                int32_t diffPitch, int32_t rounding);

/* An 8x16 block minus the rounded average of its predictions from two references. */
ZVOPIX_API StatusCode zvoiGetDiff8x16B_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref1,
                                                int32_t ref1Pitch, int32_t code1, const uint8_t* ref2,
                                                int32_t ref2Pitch, int32_t code2, int16_t* diff,
                                                int32_t diffPitch, int32_t rounding);

/* An 8x8 block minus the rounded average of its predictions from two references. */
ZVOPIX_API StatusCode zvoiGetDiff8x8B_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref1,
                                               int32_t ref1Pitch, int32_t code1, const uint8_t* ref2,
                                               int32_t ref2Pitch, int32_t code2, int16_t* diff,
                                               int32_t diffPitch, int32_t rounding);

/* An 8x4 block minus the rounded average of its predictions from two references. */
ZVOPIX_API StatusCode zvoiGetDiff8x4B_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref1,
                                               int32_t ref1Pitch, int32_t code1, const uint8_t* ref2,
                                               int32_t ref2Pitch, int32_t code2, int16_t* diff,
                                               int32_t diffPitch, int32_t rounding);

/* A 4x4 block minus its prediction from one reference (written to pred too, if not null). */
ZVOPIX_API StatusCode zvoiGetDiff4x4_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref,
                                              int32_t refPitch, int16_t* diff, int32_t diffPitch,
                                              int16_t* pred, int32_t predPitch, int32_t halfCode,
                                              int32_t rounding);

/* src1 - src2 over a 16x16 block of 8-bit samples, as signed 16-bit values (exact). */
ZVOPIX_API StatusCode zvoiSub16x16_8u16s_C1R(const uint8_t* src1, int32_t src1Pitch, const uint8_t* src2,
                                             int32_t src2Pitch, int16_t* dst, int32_t dstPitch);

/* src1 - src2 over an 8x8 block of 8-bit samples, as signed 16-bit values (exact). */
ZVOPIX_API StatusCode zvoiSub8x8_8u16s_C1R(const uint8_t* src1, int32_t src1Pitch, const uint8_t* src2,
                                           int32_t src2Pitch, int16_t* dst, int32_t dstPitch);

/* src1 - src2 over a 4x4 block of 8-bit samples, as signed 16-bit values (exact). */
ZVOPIX_API StatusCode zvoiSub4x4_8u16s_C1R(const uint8_t* src1, int32_t src1Pitch, const uint8_t* src2,
                                           int32_t src2Pitch, int16_t* dst, int32_t dstPitch);

/* src1 - src2 over an 8x8 block of 16-bit samples, as signed 16-bit values (modulo 65536). */
ZVOPIX_API StatusCode zvoiSub8x8_16u16s_C1R(const uint16_t* src1, int32_t src1Pitch, const uint16_t* src2,
                                            int32_t src2Pitch, int16_t* dst, int32_t dstPitch);

/* src1 - src2 over a 4x4 block of 16-bit samples, as signed 16-bit values (modulo 65536). */
ZVOPIX_API StatusCode zvoiSub4x4_16u16s_C1R(const uint16_t* src1, int32_t src1Pitch, const uint16_t* src2,
                                            int32_t src2Pitch, int16_t* dst, int32_t dstPitch);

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
