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

/* ---- Forward 4x4 and DC transforms with quantisation, 8x8 transforms and quantisers ---- */

#ifdef __cplusplus
}
#endif

#endif
