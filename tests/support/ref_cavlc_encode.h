// CAVLC symbols of a block, written from the H.264 syntax: the coefficients
// listed in coding order (highest frequency first), then TotalCoeff, the
// trailing ones and their signs, the other levels, total_zeros and the runs
// counted off that list. Writes what the library's functions write, no more.
#pragma once

#include <stdint.h>

namespace zvopix::ref {

// The scan range startScan..lastScan of a 4x4 block, scan entries taken by
// their low four bits.
void EncodeCoeffsCAVLC_16s(const int16_t* src, uint8_t startScan, const int32_t* scan, uint8_t lastScan,
                           uint8_t* trailingOnes, uint8_t* signs, uint8_t* totalCoeff, uint8_t* totalZeros,
                           int16_t* levels, uint8_t* runs);
void EncodeCoeffsCAVLC_32s(const int32_t* src, int32_t startScan, const int32_t* scan, int32_t lastScan,
                           uint8_t* trailingOnes, uint8_t* signs, uint8_t* totalCoeff, uint8_t* totalZeros,
                           int32_t* levels, uint8_t* runs);
// Chroma DC blocks: 4:2:0 (2x2, raster order) and 4:2:2 (2x4 by the chroma DC scan).
void EncodeChromaDC2x2CAVLC_16s(const int16_t* src, uint8_t* trailingOnes, uint8_t* signs, uint8_t* totalCoeff,
                                uint8_t* totalZeros, int16_t* levels, uint8_t* runs);
void EncodeChromaDC2x2CAVLC_32s(const int32_t* src, uint8_t* trailingOnes, uint8_t* signs, uint8_t* totalCoeff,
                                uint8_t* totalZeros, int32_t* levels, uint8_t* runs);
void EncodeChromaDC2x4CAVLC_16s(const int16_t* src, uint8_t* trailingOnes, uint8_t* signs, uint8_t* totalCoeff,
                                uint8_t* totalZeros, int16_t* levels, uint8_t* runs);
void EncodeChromaDC2x4CAVLC_32s(const int32_t* src, uint8_t* trailingOnes, uint8_t* signs, uint8_t* totalCoeff,
                                uint8_t* totalZeros, int32_t* levels, uint8_t* runs);

}  // namespace zvopix::ref
