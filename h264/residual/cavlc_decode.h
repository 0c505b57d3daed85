// Internal pieces of the H.264 CAVLC decoders and encoder-side preparation.
#pragma once

#include <stdint.h>

#include "zvopix/status.h"

namespace zvopix {

// Block index of each scan index of the 2x4 chroma DC block of 4:2:2 video.
inline constexpr int32_t ChromaDc422Order[8] = {0, 2, 1, 4, 6, 3, 5, 7};

// The ten arguments of the 16-bit block decoder, in argument order.
struct CavlcBlockArgs_16s {
    const uint32_t** ppWord;
    int32_t* pBitIndex;
    uint16_t* pCoeffCount;
    int16_t** coeffCursor;
    int32_t nC;
    int16_t maxNumCoeff;
    const uint32_t* const* ppCoeffTokenTables;
    const uint32_t* const* ppTotalZerosTables;
    const uint32_t* const* ppRunBeforeTables;
    const int32_t* pScanOrder;
};

// Decodes one 4x4 or AC block after the argument checks.
StatusCode DecodeCAVLCBlock_H264_1u16s(const CavlcBlockArgs_16s& args);

// zvoiDecodeCAVLCChromaDcCoeffs_H264_1u16s after its argument checks: one 4:2:0
// chroma DC block of 16-bit coefficients.
StatusCode DecodeChromaDc420_H264_1u16s(const uint32_t** ppWord, int32_t* pBitIndex, uint16_t* pCoeffCount,
                                        int16_t** coeffCursor, const uint32_t* pCoeffTokenTable,
                                        const uint32_t* const* ppTotalZerosTables,
                                        const uint32_t* const* ppRunBeforeTables);

// Decodes one Exp-Golomb code after the argument checks; StatusBadCode for 32
// or more leading zeros.
StatusCode DecodeExpGolomb_H264_1u16s(const uint32_t** ppWord, int32_t* pBitIndex, int16_t* pDst, uint8_t isSigned);

}  // namespace zvopix
