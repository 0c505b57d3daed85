// The rows of the 8x8 quantiser family (h264/residual/quant_8x8.cpp): each
// export beside its scalar model, for its test and its benchmark. A row's
// parameter is its largest qpPer.
#pragma once

#include <stdint.h>

#include <vector>

#include "tests/support/family_rows.h"
#include "tests/support/ref_h264_forward.h"
#include "zvopix/h264_residual.h"

namespace zvopix::test {

// Coefficients of type T to levels: (src, dst, qpPer, intra, scan, scaleLevels,
// numLevels, lastCoeff).
template <class T>
using QuantLuma8x8Fn = StatusCode (*)(const T*, T*, int32_t, int32_t, const int16_t*, const int16_t*, int32_t*,
                                      int32_t*);
template <class T>
using QuantLuma8x8Ref = void (*)(const T*, T*, int32_t, int32_t, const int16_t*, const int16_t*, int32_t*, int32_t*);
template <class T>
using QuantLuma8x8Row = FamilyRow<QuantLuma8x8Fn<T>, QuantLuma8x8Ref<T>, int32_t>;

template <class T>
std::vector<QuantLuma8x8Row<T>> QuantLuma8x8Rows() {
    if constexpr (sizeof(T) == 2)
        return {{RowName("QuantLuma", 8, 8, "_H264_16s"), zvoiQuantLuma8x8_H264_16s_C1, ref::QuantLuma8x8_16s, {8, 8},
                 8, true}};
    else
        return {{RowName("QuantLuma", 8, 8, "_H264_32s"), zvoiQuantLuma8x8_H264_32s_C1, ref::QuantLuma8x8_32s, {8, 8},
                 14, true}};
}

// Levels of type T to coefficients, in place: (srcDst, qpPer, invLevelScale).
template <class T>
using DequantLuma8x8Fn = StatusCode (*)(T*, int32_t, const int16_t*);
template <class T>
using DequantLuma8x8Ref = void (*)(T*, int32_t, const int16_t*);
template <class T>
using DequantLuma8x8Row = FamilyRow<DequantLuma8x8Fn<T>, DequantLuma8x8Ref<T>, int32_t>;

template <class T>
std::vector<DequantLuma8x8Row<T>> DequantLuma8x8Rows() {
    if constexpr (sizeof(T) == 2)
        return {{RowName("DequantLuma", 8, 8, "_H264_16s"), zvoiQuantLuma8x8Inv_H264_16s_C1I,
                 ref::DequantLuma8x8_16s, {8, 8}, 8, true}};
    else
        return {{RowName("DequantLuma", 8, 8, "_H264_32s"), zvoiQuantInvLuma8x8_H264_32s_C1I,
                 ref::DequantLuma8x8_32s, {8, 8}, 14, true}};
}

}  // namespace zvopix::test
