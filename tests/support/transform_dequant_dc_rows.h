// The rows of the flat-scale DC family (h264/residual/transform_dequant_dc.cpp):
// each export beside its scalar model, for its test and its benchmark. A row's
// shape is its DC block.
#pragma once

#include <stdint.h>

#include <vector>

#include "tests/support/family_rows.h"
#include "tests/support/ref_h264_inverse.h"
#include "zvopix/h264_residual.h"

namespace zvopix::test {

// Inverse transform and dequantise in place: (srcDst, QP).
using TransformDequantDCFn = StatusCode (*)(int16_t*, int32_t);
using TransformDequantDCRef = void (*)(int16_t*, int);
using TransformDequantDCRow = FamilyRow<TransformDequantDCFn, TransformDequantDCRef>;

inline std::vector<TransformDequantDCRow> TransformDequantDCRows() {
    return {{RowName("TransformDequantLumaDC", 4, 4), zvoiTransformDequantLumaDC_H264_16s_C1I,
             ref::TransformDequantLumaDC, {4, 4}, 0, true},
            {RowName("TransformDequantChromaDC", 2, 2), zvoiTransformDequantChromaDC_H264_16s_C1I,
             ref::TransformDequantChromaDC, {2, 2}, 0, true}};
}

}  // namespace zvopix::test
