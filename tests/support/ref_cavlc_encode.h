// CAVLC symbols of a block, written from the H.264 syntax: the coefficients
// listed in coding order (highest frequency first), then TotalCoeff, the
// trailing ones and their signs, the other levels, total_zeros and the runs
// counted off that list. Writes what the library's functions write, no more.
#pragma once

#include <stdint.h>

namespace zvopix::ref {

// The scan range startScan..lastScan of a 4x4 block, scan entries taken by
// their low four bits (T int16_t with P uint8_t, or int32_t with int32_t).
template <class T, class P>
void EncodeCoeffsCAVLC(const T* src, P startScan, const int32_t* scan, P lastScan, uint8_t* trailingOnes,
                       uint8_t* signs, uint8_t* totalCoeff, uint8_t* totalZeros, T* levels, uint8_t* runs);
// A chroma DC block of N values: 4:2:0 (N 4, raster order) or 4:2:2 (N 8, by
// the chroma DC scan); T int16_t or int32_t.
template <class T, int N>
void EncodeChromaDCCAVLC(const T* src, uint8_t* trailingOnes, uint8_t* signs, uint8_t* totalCoeff,
                         uint8_t* totalZeros, T* levels, uint8_t* runs);

}  // namespace zvopix::ref
