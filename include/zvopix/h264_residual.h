/* H.264 residual coding: CAVLC, Exp-Golomb, transforms and quantisation. */
#ifndef ZVOPIX_H264_RESIDUAL_H
#define ZVOPIX_H264_RESIDUAL_H

#include <stdint.h>

#include "status.h"
#include "types.h"
#include "core.h"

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

#ifdef __cplusplus
}
#endif

#endif
