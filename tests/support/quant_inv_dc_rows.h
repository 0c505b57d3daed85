// The rows of the caller-scale inverse DC family (h264/residual/quant_inv_dc.cpp):
// each export beside its scalar model, for its test and its benchmark. A row's
// shape is its DC block, its parameter the QP range and the QP offset of its scale.
#pragma once

#include <stdint.h>

#include <vector>

#include "tests/support/family_rows.h"
#include "tests/support/ref_h264_inverse.h"
#include "zvopix/h264_residual.h"

namespace zvopix::test {

struct QuantInvDCParam {
    int32_t maxQp = 0;
    int32_t qpOffset = 0;  // the scale is that of QP + qpOffset
};

// Inverse transform and dequantise DC values of type T in place: (srcDst, QP, scale).
template <class T>
using TransformQuantInvDCFn = StatusCode (*)(T*, int32_t, const int16_t*);
template <class T>
using TransformQuantInvDCRef = void (*)(T*, int, const int16_t*);
template <class T>
using TransformQuantInvDCRow = FamilyRow<TransformQuantInvDCFn<T>, TransformQuantInvDCRef<T>, QuantInvDCParam>;

// 4:2:0 chroma, 4:2:2 chroma, luma, in that order for both types.
template <class T>
std::vector<TransformQuantInvDCRow<T>> TransformQuantInvDCRows() {
    if constexpr (sizeof(T) == 2)
        return {{RowName("TransformQuantInvChromaDC", 2, 2, "_H264_16s"), zvoiTransformQuantInvChromaDC2x2_H264_16s_C1I,
                 ref::ChromaDC2x2_16s, {2, 2}, {39, 0}, false},
                {RowName("TransformQuantInvChromaDC", 2, 4, "_H264_16s"), zvoiTransformQuantInvChromaDC2x4_H264_16s_C1I,
                 ref::ChromaDC2x4_16s, {2, 4}, {39, 3}, true},
                {RowName("TransformQuantInvLumaDC", 4, 4, "_H264_16s"), zvoiTransformQuantInvLumaDC4x4_H264_16s_C1I,
                 ref::LumaDC4x4_16s, {4, 4}, {51, 0}, true}};
    else
        return {{RowName("TransformQuantInvChromaDC", 2, 2, "_H264_32s"), zvoiTransformQuantInvChromaDC2x2_H264_32s_C1I,
                 ref::ChromaDC2x2_32s, {2, 2}, {75, 0}, false},
                {RowName("TransformQuantInvChromaDC", 2, 4, "_H264_32s"), zvoiTransformQuantInvChromaDC2x4_H264_32s_C1I,
                 ref::ChromaDC2x4_32s, {2, 4}, {75, 3}, true},
                {RowName("TransformQuantInvLumaDC", 4, 4, "_H264_32s"), zvoiTransformQuantInvLumaDC4x4_H264_32s_C1I,
                 ref::LumaDC4x4_32s, {4, 4}, {87, 0}, true}};
}

}  // namespace zvopix::test
