// The rows of the flat-scale 4x4 reconstruction family
// (h264/residual/dequant_transform_4x4.cpp): each export beside its scalar
// model, for its test and its benchmark.
#pragma once

#include <stdint.h>

#include <vector>

#include "tests/support/family_rows.h"
#include "tests/support/ref_h264_inverse.h"
#include "zvopix/h264_residual.h"

namespace zvopix::test {

// Dequantise, inverse-transform, add to an 8-bit prediction: (pred, srcDst, dc,
// dst, predStep, dstStep, QP, acFlag).
using DequantTransformAdd4x4Fn = StatusCode (*)(const uint8_t*, int16_t*, const int16_t*, uint8_t*, int32_t, int32_t,
                                                int32_t, int32_t);
using DequantTransformAdd4x4Ref = void (*)(const uint8_t*, int16_t*, const int16_t*, uint8_t*, int32_t, int32_t, int,
                                           int);
using DequantTransformAdd4x4Row = FamilyRow<DequantTransformAdd4x4Fn, DequantTransformAdd4x4Ref>;

inline std::vector<DequantTransformAdd4x4Row> DequantTransformAdd4x4Rows() {
    return {{RowName("DequantTransformAdd", 4, 4), zvoiDequantTransformResidualAndAdd_H264_16s_C1I,
             ref::DequantTransformAdd4x4, {4, 4}, 0, true}};
}

// Dequantise and inverse-transform in place, rows step bytes apart: (srcDst,
// step, dc, acFlag, QP).
using DequantTransformResidual4x4Fn = StatusCode (*)(int16_t*, int32_t, const int16_t*, int32_t, int32_t);
using DequantTransformResidual4x4Ref = void (*)(int16_t*, int32_t, const int16_t*, int, int);
using DequantTransformResidual4x4Row = FamilyRow<DequantTransformResidual4x4Fn, DequantTransformResidual4x4Ref>;

inline std::vector<DequantTransformResidual4x4Row> DequantTransformResidual4x4Rows() {
    return {{RowName("DequantTransformResidual", 4, 4), zvoiDequantTransformResidual_H264_16s_C1I,
             ref::DequantTransformResidual4x4, {4, 4}, 0, true}};
}

}  // namespace zvopix::test
