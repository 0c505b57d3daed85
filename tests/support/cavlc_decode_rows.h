// The rows of the CAVLC block decoders (h264/residual/cavlc_decode.cpp): each
// form beside the bit-by-bit model of ref_cavlc.h, for the decoder test and
// its benchmark. The chroma DC decoders have no model here; their tests are
// the round trips and the hand-coded streams.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "tests/support/family_rows.h"
#include "tests/support/ref_cavlc.h"
#include "zvopix/h264_residual.h"

namespace zvopix::test {

// One 4x4 or AC block to coefficients of type Coeff: (ppWord, pBitIndex,
// pCoeffCount, coeffCursor, nC, maxNumCoeff, coeff_token, total_zeros and
// run_before tables, scan order). The model decodes from a bit position into
// 32-bit coefficients and returns TotalCoeff.
template <class Coeff>
using DecodeCAVLCCoeffsFn = StatusCode (*)(const uint32_t**, int32_t*, uint16_t*, Coeff**, int32_t, int16_t,
                                           const VlcDecodeTable* const*, const VlcDecodeTable* const*,
                                           const VlcDecodeTable* const*, const int32_t*);
using DecodeCAVLCCoeffsRef = int (*)(const uint32_t*, size_t&, int, int, const int32_t*, int32_t*);
template <class Coeff>
using DecodeCAVLCCoeffsRow = FamilyRow<DecodeCAVLCCoeffsFn<Coeff>, DecodeCAVLCCoeffsRef>;

template <class Coeff>
std::vector<DecodeCAVLCCoeffsRow<Coeff>> DecodeCAVLCCoeffsRows() {
    if constexpr (sizeof(Coeff) == 2)
        return {{"DecodeCAVLCCoeffs_H264_1u16s", zvoiDecodeCAVLCCoeffs_H264_1u16s, RefDecodeCavlcBlock, {4, 4}, 0, true}};
    else
        return {{"DecodeCAVLCCoeffs_H264_1u32s", zvoiDecodeCAVLCCoeffs_H264_1u32s, RefDecodeCavlcBlock, {4, 4}, 0, true}};
}

}  // namespace zvopix::test
