/* H.264 residual coding: CAVLC, Exp-Golomb, transforms and quantisation. */
#ifndef ZVOPIX_H264_RESIDUAL_H
#define ZVOPIX_H264_RESIDUAL_H

#include <stdint.h>

#include "status.h"
#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- CAVLC coefficient decoding, Exp-Golomb decoding, CAVLC symbol preparation ---- */

/* Code tables are VLC decode tables built by the caller with zvoiHuffmanTableInitAlloc_32s:
   coeff_token (leaf (TotalCoeff << 8) | TrailingOnes), total_zeros and run_before. */

/* Decodes one CAVLC 4x4 or AC block into 16 coefficients at *coeffCursor (16-bit). */
ZVOPIX_API StatusCode zvoiDecodeCAVLCCoeffs_H264_1u16s(const uint32_t** ppWord, int32_t* pBitIndex,
                                                       uint16_t* pCoeffCount, int16_t** coeffCursor, int32_t nC,
                                                       int16_t maxNumCoeff, const VlcDecodeTable* const* ppCoeffTokenTables,
                                                       const VlcDecodeTable* const* ppTotalZerosTables,
                                                       const VlcDecodeTable* const* ppRunBeforeTables,
                                                       const int32_t* pScanOrder);
/* Decodes one CAVLC 4x4 or AC block into 16 coefficients at *coeffCursor (32-bit). */
ZVOPIX_API StatusCode zvoiDecodeCAVLCCoeffs_H264_1u32s(const uint32_t** ppWord, int32_t* pBitIndex,
                                                       uint16_t* pCoeffCount, int32_t** coeffCursor, int32_t nC,
                                                       int16_t maxNumCoeff, const VlcDecodeTable* const* ppCoeffTokenTables,
                                                       const VlcDecodeTable* const* ppTotalZerosTables,
                                                       const VlcDecodeTable* const* ppRunBeforeTables,
                                                       const int32_t* pScanOrder);
/* Decodes a 4:2:0 chroma DC block (4 coefficients, 16-bit). */
ZVOPIX_API StatusCode zvoiDecodeCAVLCChromaDcCoeffs_H264_1u16s(const uint32_t** ppWord, int32_t* pBitIndex,
                                                               uint16_t* pCoeffCount, int16_t** coeffCursor,
                                                               const VlcDecodeTable* pCoeffTokenTable,
                                                               const VlcDecodeTable* const* ppTotalZerosTables,
                                                               const VlcDecodeTable* const* ppRunBeforeTables);
/* Decodes a 4:2:0 chroma DC block (4 coefficients, 32-bit). */
ZVOPIX_API StatusCode zvoiDecodeCAVLCChromaDcCoeffs_H264_1u32s(const uint32_t** ppWord, int32_t* pBitIndex,
                                                               uint16_t* pCoeffCount, int32_t** coeffCursor,
                                                               const VlcDecodeTable* pCoeffTokenTable,
                                                               const VlcDecodeTable* const* ppTotalZerosTables,
                                                               const VlcDecodeTable* const* ppRunBeforeTables);
/* Decodes a 4:2:2 chroma DC block (8 coefficients, 16-bit). */
ZVOPIX_API StatusCode zvoiDecodeCAVLCChroma422DcCoeffs_H264_1u16s(const uint32_t** ppWord, int32_t* pBitIndex,
                                                                  uint16_t* pCoeffCount, int16_t** coeffCursor,
                                                                  const VlcDecodeTable* pCoeffTokenTable,
                                                                  const VlcDecodeTable* const* ppTotalZerosTables,
                                                                  const VlcDecodeTable* const* ppRunBeforeTables);
/* Decodes a 4:2:2 chroma DC block (8 coefficients, 32-bit). */
ZVOPIX_API StatusCode zvoiDecodeCAVLCChroma422DcCoeffs_H264_1u32s(const uint32_t** ppWord, int32_t* pBitIndex,
                                                                  uint16_t* pCoeffCount, int32_t** coeffCursor,
                                                                  const VlcDecodeTable* pCoeffTokenTable,
                                                                  const VlcDecodeTable* const* ppTotalZerosTables,
                                                                  const VlcDecodeTable* const* ppRunBeforeTables);
/* Decodes one Exp-Golomb code, ue(v) or (isSigned) se(v); stores the low 16 bits. */
ZVOPIX_API StatusCode zvoiDecodeExpGolombOne_H264_1u16s(const uint32_t** ppWord, int32_t* pBitIndex, int16_t* pDst,
                                                        uint8_t isSigned);
/* Decodes one Exp-Golomb code, ue(v) (codeNum as unsigned bits) or (isSigned) se(v). */
ZVOPIX_API StatusCode zvoiDecodeExpGolombOne_H264_1u32s(const uint32_t** ppWord, int32_t* pBitIndex, int32_t* pDst,
                                                        int32_t isSigned);
/* CAVLC symbols of the scan range startScan..lastScan of a 4x4 block (16-bit). */
ZVOPIX_API StatusCode zvoiEncodeCoeffsCAVLC_H264_16s(const int16_t* pSrc, uint8_t startScan,
                                                     const int32_t* pScanOrder, uint8_t lastScan,
                                                     uint8_t* pTrailingOnes, uint8_t* pTrailingOneSigns,
                                                     uint8_t* pTotalCoeff, uint8_t* pTotalZeros, int16_t* pLevels,
                                                     uint8_t* pRuns);
/* CAVLC symbols of the scan range startScan..lastScan of a 4x4 block (32-bit). */
ZVOPIX_API StatusCode zvoiEncodeCoeffsCAVLC_H264_32s(const int32_t* pSrc, int32_t startScan,
                                                     const int32_t* pScanOrder, int32_t lastScan,
                                                     uint8_t* pTrailingOnes, uint8_t* pTrailingOneSigns,
                                                     uint8_t* pTotalCoeff, uint8_t* pTotalZeros, int32_t* pLevels,
                                                     uint8_t* pRuns);
/* CAVLC symbols of a 4:2:0 chroma DC block (16-bit). */
ZVOPIX_API StatusCode zvoiEncodeChromaDcCoeffsCAVLC_H264_16s(const int16_t* pSrc, uint8_t* pTrailingOnes,
                                                             uint8_t* pTrailingOneSigns, uint8_t* pTotalCoeff,
                                                             uint8_t* pTotalZeros, int16_t* pLevels, uint8_t* pRuns);
/* CAVLC symbols of a 4:2:0 chroma DC block (32-bit). */
ZVOPIX_API StatusCode zvoiEncodeCoeffsCAVLCChromaDC2x2_H264_32s(const int32_t* pSrc, uint8_t* pTrailingOnes,
                                                                uint8_t* pTrailingOneSigns, uint8_t* pTotalCoeff,
                                                                uint8_t* pTotalZeros, int32_t* pLevels,
                                                                uint8_t* pRuns);
/* CAVLC symbols of a 4:2:2 chroma DC block (16-bit). */
ZVOPIX_API StatusCode zvoiEncodeCoeffsCAVLCChromaDC2x4_H264_16s(const int16_t* pSrc, uint8_t* pTrailingOnes,
                                                                uint8_t* pTrailingOneSigns, uint8_t* pTotalCoeff,
                                                                uint8_t* pTotalZeros, int16_t* pLevels,
                                                                uint8_t* pRuns);
/* CAVLC symbols of a 4:2:2 chroma DC block (32-bit). */
ZVOPIX_API StatusCode zvoiEncodeCoeffsCAVLCChromaDC2x4_H264_32s(const int32_t* pSrc, uint8_t* pTrailingOnes,
                                                                uint8_t* pTrailingOneSigns, uint8_t* pTotalCoeff,
                                                                uint8_t* pTotalZeros, int32_t* pLevels,
                                                                uint8_t* pRuns);

/* ---- Level-scale tables, inverse 4x4 and DC transforms with dequantisation, SP/SI ---- */

/* InvLevelScale (weight x normAdjust4x4) and FwdLevelScale (QuantFactor4x4 / weight) of a 4x4 weight matrix for QP % 6. */
ZVOPIX_API StatusCode zvoiGenScaleLevel4x4_H264_8u16s_C1(const uint8_t* pScaleMatrix, int16_t* pInvLevelScale,
                                                        int16_t* pFwdLevelScale, int32_t qpRem);
/* The 8x8 level-scale tables of a weight matrix whose rows start scaleStep bytes apart, for QP % 6. */
ZVOPIX_API StatusCode zvoiGenScaleLevel8x8_H264_8u16s_D2(const uint8_t* pScaleMatrix, int32_t scaleStep,
                                                        int16_t* pInvLevelScale, int16_t* pFwdLevelScale,
                                                        int32_t qpRem);

/* Flat-scale dequantisation of a 4x4 block (or a given DC), saturating inverse transform, residual left in
   pSrcDst when acFlag is non-zero, pDst = clip(pPred + residual, 0, 255). */
ZVOPIX_API StatusCode zvoiDequantTransformResidualAndAdd_H264_16s_C1I(const uint8_t* pPred, int16_t* pSrcDst,
                                                                     const int16_t* pDC, uint8_t* pDst,
                                                                     int32_t predStep, int32_t dstStep, int32_t QP,
                                                                     int32_t acFlag);
/* Flat-scale dequantisation and wrapping inverse transform of a 4x4 block with rows srcDstStep bytes apart,
   in place. */
ZVOPIX_API StatusCode zvoiDequantTransformResidual_H264_16s_C1I(int16_t* pSrcDst, int32_t srcDstStep,
                                                               const int16_t* pDC, int32_t acFlag, int32_t QP);
/* Inverse Hadamard transform and flat dequantisation of the 16 Intra16x16 luma DC values, in place. */
ZVOPIX_API StatusCode zvoiTransformDequantLumaDC_H264_16s_C1I(int16_t* pSrcDst, int32_t QP);
/* Inverse 2x2 transform and flat dequantisation of the four 4:2:0 chroma DC values, in place. */
ZVOPIX_API StatusCode zvoiTransformDequantChromaDC_H264_16s_C1I(int16_t* pSrcDst, int32_t QP);
/* Forward core transform of a 4x4 8-bit prediction block into 16 coefficients (SP and SI slices). */
ZVOPIX_API StatusCode zvoiTransformPrediction_H264_8u16s_C1(const uint8_t* pPred, int32_t predStep, int16_t* pDst);
/* SP/SI decoding of a 4x4 block: levels plus transformed prediction, requantised with QS, dequantised and
   inverse-transformed into samples 0..255 in place. */
ZVOPIX_API StatusCode zvoiDequantTransformResidual_SISP_H264_16s_C1I(int16_t* pSrcDst, const int16_t* pPredCoef,
                                                                    const int16_t* pDC, int32_t acFlag, int32_t QP,
                                                                    int32_t QS, int32_t switchFlag);
/* SP/SI decoding of the four 4:2:0 chroma DC levels with the prediction DCs into dequantised DC values. */
ZVOPIX_API StatusCode zvoiTransformDequantChromaDC_SISP_H264_16s_C1I(int16_t* pSrcDst, const int16_t* pPredDC,
                                                                    int32_t QP, int32_t QS, int32_t switchFlag);
/* Inverse 2x2 transform and dequantisation of 4:2:0 chroma DC values with a caller scale (null: flat), 16-bit. */
ZVOPIX_API StatusCode zvoiTransformQuantInvChromaDC2x2_H264_16s_C1I(int16_t* pSrcDst, int32_t QP,
                                                                    const int16_t* pScale);
/* The same for 32-bit DC values. */
ZVOPIX_API StatusCode zvoiTransformQuantInvChromaDC2x2_H264_32s_C1I(int32_t* pSrcDst, int32_t QP,
                                                                    const int16_t* pScale);
/* Inverse 2x4 transform and dequantisation (scale of QP + 3) of 4:2:2 chroma DC values, 16-bit. */
ZVOPIX_API StatusCode zvoiTransformQuantInvChromaDC2x4_H264_16s_C1I(int16_t* pSrcDst, int32_t QP,
                                                                    const int16_t* pScale);
/* The same for 32-bit DC values. */
ZVOPIX_API StatusCode zvoiTransformQuantInvChromaDC2x4_H264_32s_C1I(int32_t* pSrcDst, int32_t QP,
                                                                    const int16_t* pScale);
/* Inverse Hadamard transform and dequantisation of Intra16x16 luma DC values with a caller scale, 16-bit. */
ZVOPIX_API StatusCode zvoiTransformQuantInvLumaDC4x4_H264_16s_C1I(int16_t* pSrcDst, int32_t QP,
                                                                  const int16_t* pScale);
/* The same for 32-bit DC values. */
ZVOPIX_API StatusCode zvoiTransformQuantInvLumaDC4x4_H264_32s_C1I(int32_t* pSrcDst, int32_t QP,
                                                                  const int16_t* pScale);
/* Dequantisation of a 4x4 block with an InvLevelScale table (null: flat), saturating inverse transform,
   residual left in pSrcDst (bit 0 of acFlag set), pDst = clip(pPred + residual, 0, 255). */
ZVOPIX_API StatusCode zvoiTransformQuantInvAddPred4x4_H264_16s_C1IR(const uint8_t* pPred, int32_t predStep,
                                                                   int16_t* pSrcDst, const int16_t* pDC,
                                                                   uint8_t* pDst, int32_t dstStep, int32_t QP,
                                                                   int32_t acFlag, const int16_t* pScale);
/* The same for 32-bit coefficients and 16-bit samples of bitDepth 9..14, modulo 2^32, clipped to
   0..2^bitDepth - 1. */
ZVOPIX_API StatusCode zvoiTransformQuantInvAddPred4x4_H264_32s_C1IR(const uint16_t* pPred, int32_t predStep,
                                                                   int32_t* pSrcDst, const int32_t* pDC,
                                                                   uint16_t* pDst, int32_t dstStep, int32_t QP,
                                                                   int32_t acFlag, int32_t bitDepth,
                                                                   const int16_t* pScale);

/* ---- Forward 4x4 and DC transforms with quantisation, 8x8 transforms and quantisers ---- */

/* Forward 4x4 core transform (32-bit) and quantisation sign(W) x ((|W| x m + f) >> s) to 32-bit levels, QP 0..87;
   m from QuantFactor4x4 (s = 15 + QP / 6) or from pScaleLevels (s = 11 + QP / 6); f = 2^s / 3 (intra) or 2^s / 6;
   writes the level count (negated for a non-zero DC level) and the last scan index. */
ZVOPIX_API StatusCode zvoiTransformQuantFwd4x4_H264_16s32s_C1(const int16_t* pSrc, int32_t* pDst, int32_t QP,
                                                             int32_t* pNumLevels, int32_t intra,
                                                             const int16_t* pScanMatrix, int32_t* pLastCoeff,
                                                             const int16_t* pScaleLevels);
/* The same forward 4x4 transform and quantisation in saturating 16-bit arithmetic to 16-bit levels, QP 0..51. */
ZVOPIX_API StatusCode zvoiTransformQuantFwd4x4_H264_16s_C1(const int16_t* pSrc, int16_t* pDst, int32_t QP,
                                                          int32_t* pNumLevels, int32_t intra,
                                                          const int16_t* pScanMatrix, int32_t* pLastCoeff,
                                                          const int16_t* pScaleLevels);
/* Forward 4x4 transform and quantisation in place with the built-in factors, QP 0..51; StatusLevelOverflow when a
   level exceeds 2063 (rows from the offending one keep the transformed values). */
ZVOPIX_API StatusCode zvoiTransformQuantResidual_H264_16s_C1I(int16_t* pSrcDst, int32_t QP, int8_t* pNumLevels,
                                                             uint8_t intra, const int16_t* pScanMatrix,
                                                             uint8_t* pLastCoeff);

/* 4:2:0 chroma DC: 2x2 Hadamard transform (wrapping 16-bit, into pTBlock when needTransform, else read from it) and
   quantisation with QuantFactor4x4 at s = 16 + QP / 6, QP 0..39; StatusLevelOverflow when a level exceeds 2063. */
ZVOPIX_API StatusCode zvoiTransformQuantChromaDC_H264_16s_C1I(int16_t* pSrcDst, int16_t* pTBlock, int32_t QP,
                                                             int8_t* pNumLevels, uint8_t intra, uint8_t needTransform);
/* Intra16x16 luma DC: 4x4 Hadamard transform halved (saturating 16-bit) and intra quantisation, QP 0..51; on
   StatusLevelOverflow the rows from the offending one and the byte outputs are not written. */
ZVOPIX_API StatusCode zvoiTransformQuantLumaDC_H264_16s_C1I(int16_t* pSrcDst, int16_t* pTBlock, int32_t QP,
                                                           int8_t* pNumLevels, uint8_t needTransform,
                                                           const int16_t* pScanMatrix, uint8_t* pLastCoeff);
/* 4:2:0 chroma DC transform and quantisation, 16-bit, QP 0..39, with the built-in factor (s = 16 + QP / 6) or the
   caller's DC scale *pScale (s = 12 + QP / 6). */
ZVOPIX_API StatusCode zvoiTransformQuantFwdChromaDC2x2_H264_16s_C1I(int16_t* pSrcDst, int16_t* pTBlock, int32_t QP,
                                                                   int32_t* pNumLevels, int32_t intra,
                                                                   int32_t needTransform, const int16_t* pScale);
/* The same for 32-bit values, QP 0..75, products in 64 bits. */
ZVOPIX_API StatusCode zvoiTransformQuantFwdChromaDC2x2_H264_32s_C1I(int32_t* pSrcDst, int32_t* pTBlock, int32_t QP,
                                                                   int32_t* pNumLevels, int32_t intra,
                                                                   int32_t needTransform, const int16_t* pScale);
/* 4:2:2 chroma DC (2 wide, 4 tall) transform and quantisation with the constants of QP + 3, 16-bit, QP 0..39. */
ZVOPIX_API StatusCode zvoiTransformQuantFwdChromaDC2x4_H264_16s_C1I(int16_t* pSrcDst, int16_t* pTBlock, int32_t QP,
                                                                   int32_t* pNumLevels, int32_t intra,
                                                                   int32_t needTransform, const int16_t* pScale);
/* The same for 32-bit values, QP 0..75, products in 64 bits. */
ZVOPIX_API StatusCode zvoiTransformQuantFwdChromaDC2x4_H264_32s_C1I(int32_t* pSrcDst, int32_t* pTBlock, int32_t QP,
                                                                   int32_t* pNumLevels, int32_t intra,
                                                                   int32_t needTransform, const int16_t* pScale);
/* Intra16x16 luma DC transform ((H X H) >> 1) and intra quantisation, 16-bit, QP 0..51, built-in factor or *pScale;
   the level count is negated when the transformed value at position 0 is non-zero. */
ZVOPIX_API StatusCode zvoiTransformQuantFwdLumaDC4x4_H264_16s_C1I(int16_t* pSrcDst, int16_t* pTBlock, int32_t QP,
                                                                 int32_t* pNumLevels, int32_t needTransform,
                                                                 const int16_t* pScanMatrix, int32_t* pLastCoeff,
                                                                 const int16_t* pScale);
/* The same for 32-bit values, QP 0..87, products in 64 bits. */
ZVOPIX_API StatusCode zvoiTransformQuantFwdLumaDC4x4_H264_32s_C1I(int32_t* pSrcDst, int32_t* pTBlock, int32_t QP,
                                                                 int32_t* pNumLevels, int32_t needTransform,
                                                                 const int16_t* pScanMatrix, int32_t* pLastCoeff,
                                                                 const int16_t* pScale);
/* Forward 8x8 integer transform of a residual block (rows, then columns), exact 32-bit coefficients. */
ZVOPIX_API StatusCode zvoiTransformFwdLuma8x8_H264_16s32s_C1(const int16_t* pSrc, int32_t* pDst);
/* Forward 8x8 integer transform with every sum saturated to 16 bits; pDst may equal pSrc. */
ZVOPIX_API StatusCode zvoiTransformFwdLuma8x8_H264_16s_C1(const int16_t* pSrc, int16_t* pDst);
/* Forward 8x8 integer transform in place, every sum saturated to 16 bits. */
ZVOPIX_API StatusCode zvoiTransformLuma8x8Fwd_H264_16s_C1I(int16_t* pSrcDst);
/* Inverse 8x8 transform (saturating 16-bit), residual (r + 32) >> 6 added to the prediction, clipped to 0..255. */
ZVOPIX_API StatusCode zvoiTransformLuma8x8InvAddPred_H264_16s8u_C1R(const uint8_t* pPred, int32_t predStep,
                                                                   const int16_t* pSrc, uint8_t* pDst,
                                                                   int32_t dstStep);
/* Inverse 8x8 transform (32-bit), residual left in pSrcDst, pred + ((r + 32) >> 6) clipped to 0..2^bitDepth - 1;
   bitDepth 1..16, pitches in bytes. */
ZVOPIX_API StatusCode zvoiTransformInvAddPredLuma8x8_H264_32s16u_C1R(const uint16_t* pPred, int32_t predStep,
                                                                    int32_t* pSrcDst, uint16_t* pDst,
                                                                    int32_t dstStep, int32_t bitDepth);

/* 8x8 levels sign(c) x ((|c| x scale + f) >> (12 + qpPer)), 16-bit, magnitudes limited to 32767; f = 682 (intra)
   or 342 (inter) << (qpPer + 1); level count (negated for a non-zero DC level) and last scan index; qpPer 0..8. */
ZVOPIX_API StatusCode zvoiQuantLuma8x8_H264_16s_C1(const int16_t* pSrc, int16_t* pDst, int32_t qpPer, int32_t intra,
                                                  const int16_t* pScanMatrix, const int16_t* pScaleLevels,
                                                  int32_t* pNumLevels, int32_t* pLastCoeff);
/* The same 8x8 quantisation for 32-bit coefficients, products in 64 bits; qpPer 0..14. */
ZVOPIX_API StatusCode zvoiQuantLuma8x8_H264_32s_C1(const int32_t* pSrc, int32_t* pDst, int32_t qpPer, int32_t intra,
                                                  const int16_t* pScanMatrix, const int16_t* pScaleLevels,
                                                  int32_t* pNumLevels, int32_t* pLastCoeff);
/* 8x8 dequantisation in place: (c x scale) << (qpPer - 6), or rounded >> (6 - qpPer) below 6; 16-bit, qpPer 0..8. */
ZVOPIX_API StatusCode zvoiQuantLuma8x8Inv_H264_16s_C1I(int16_t* pSrcDst, int32_t qpPer, const int16_t* pScaleLevels);
/* The same 8x8 dequantisation for 32-bit levels and coefficients; qpPer 0..14. */
ZVOPIX_API StatusCode zvoiQuantInvLuma8x8_H264_32s_C1I(int32_t* pSrcDst, int32_t qpPer, const int16_t* pScaleLevels);

#ifdef __cplusplus
}
#endif

#endif
