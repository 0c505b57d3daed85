// The rows of the CAVLC symbol preparation (h264/residual/cavlc_encode.cpp):
// each export beside the model of ref_cavlc_encode.h, for its test and its
// benchmark.
#pragma once

#include <stdint.h>

#include <vector>

#include "tests/support/family_rows.h"
#include "tests/support/ref_cavlc_encode.h"
#include "zvopix/h264_residual.h"

namespace zvopix::test {

// A scan range of a 4x4 block, coefficients of type T and positions of type P:
// (src, startScan, scan, lastScan, trailingOnes, signs, totalCoeff, totalZeros,
// levels, runs).
template <class T, class P>
using EncodeCoeffsCAVLCFn = StatusCode (*)(const T*, P, const int32_t*, P, uint8_t*, uint8_t*, uint8_t*, uint8_t*, T*,
                                           uint8_t*);
template <class T, class P>
using EncodeCoeffsCAVLCRef = void (*)(const T*, P, const int32_t*, P, uint8_t*, uint8_t*, uint8_t*, uint8_t*, T*,
                                      uint8_t*);
template <class T, class P>
using EncodeCoeffsCAVLCRow = FamilyRow<EncodeCoeffsCAVLCFn<T, P>, EncodeCoeffsCAVLCRef<T, P>>;

inline std::vector<EncodeCoeffsCAVLCRow<int16_t, uint8_t>> EncodeCoeffsCAVLCRows_16s() {
    return {{RowName("EncodeCoeffsCAVLC", 4, 4, "_H264_16s"), zvoiEncodeCoeffsCAVLC_H264_16s,
             ref::EncodeCoeffsCAVLC<int16_t, uint8_t>, {4, 4}, 0, true}};
}

inline std::vector<EncodeCoeffsCAVLCRow<int32_t, int32_t>> EncodeCoeffsCAVLCRows_32s() {
    return {{RowName("EncodeCoeffsCAVLC", 4, 4, "_H264_32s"), zvoiEncodeCoeffsCAVLC_H264_32s,
             ref::EncodeCoeffsCAVLC<int32_t, int32_t>, {4, 4}, 0, true}};
}

// A chroma DC block (the shape: 2x2 for 4:2:0, 2x4 for 4:2:2): (src,
// trailingOnes, signs, totalCoeff, totalZeros, levels, runs).
template <class T>
using EncodeChromaDCCAVLCFn = StatusCode (*)(const T*, uint8_t*, uint8_t*, uint8_t*, uint8_t*, T*, uint8_t*);
template <class T>
using EncodeChromaDCCAVLCRef = void (*)(const T*, uint8_t*, uint8_t*, uint8_t*, uint8_t*, T*, uint8_t*);
template <class T>
using EncodeChromaDCCAVLCRow = FamilyRow<EncodeChromaDCCAVLCFn<T>, EncodeChromaDCCAVLCRef<T>>;

template <class T>
std::vector<EncodeChromaDCCAVLCRow<T>> EncodeChromaDCCAVLCRows() {
    if constexpr (sizeof(T) == 2)
        return {{RowName("EncodeChromaDCCAVLC", 2, 2, "_H264_16s"), zvoiEncodeChromaDcCoeffsCAVLC_H264_16s,
                 ref::EncodeChromaDCCAVLC<int16_t, 4>, {2, 2}, 0, false},
                {RowName("EncodeChromaDCCAVLC", 2, 4, "_H264_16s"), zvoiEncodeCoeffsCAVLCChromaDC2x4_H264_16s,
                 ref::EncodeChromaDCCAVLC<int16_t, 8>, {2, 4}, 0, true}};
    else
        return {{RowName("EncodeChromaDCCAVLC", 2, 2, "_H264_32s"), zvoiEncodeCoeffsCAVLCChromaDC2x2_H264_32s,
                 ref::EncodeChromaDCCAVLC<int32_t, 4>, {2, 2}, 0, false},
                {RowName("EncodeChromaDCCAVLC", 2, 4, "_H264_32s"), zvoiEncodeCoeffsCAVLCChromaDC2x4_H264_32s,
                 ref::EncodeChromaDCCAVLC<int32_t, 8>, {2, 4}, 0, false}};
}

}  // namespace zvopix::test
