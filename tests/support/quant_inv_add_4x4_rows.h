// The rows of the caller-scale 4x4 reconstruction family
// (h264/residual/quant_inv_add_4x4.cpp): each export beside its scalar model,
// for its test and its benchmark.
#pragma once

#include <stdint.h>

#include <vector>

#include "tests/support/family_rows.h"
#include "tests/support/ref_h264_inverse.h"
#include "zvopix/h264_residual.h"

namespace zvopix::test {

// 16-bit coefficients onto 8-bit samples: (pred, predStep, srcDst, dc, dst,
// dstStep, QP, acFlag, scale).
using TransformQuantInvAddPred4x4Fn_16s = StatusCode (*)(const uint8_t*, int32_t, int16_t*, const int16_t*, uint8_t*,
                                                         int32_t, int32_t, int32_t, const int16_t*);
using TransformQuantInvAddPred4x4Ref_16s = void (*)(const uint8_t*, int32_t, int16_t*, const int16_t*, uint8_t*, int32_t,
                                                    int, int, const int16_t*);
using TransformQuantInvAddPred4x4Row_16s =
    FamilyRow<TransformQuantInvAddPred4x4Fn_16s, TransformQuantInvAddPred4x4Ref_16s>;

inline std::vector<TransformQuantInvAddPred4x4Row_16s> TransformQuantInvAddPred4x4Rows_16s() {
    return {{RowName("TransformQuantInvAddPred", 4, 4, "_H264_16s"), zvoiTransformQuantInvAddPred4x4_H264_16s_C1IR,
             ref::AddPred4x4_16s, {4, 4}, 0, true}};
}

// 32-bit coefficients onto 16-bit samples: (pred, predStep, srcDst, dc, dst,
// dstStep, QP, acFlag, bitDepth, scale).
using TransformQuantInvAddPred4x4Fn_32s = StatusCode (*)(const uint16_t*, int32_t, int32_t*, const int32_t*, uint16_t*,
                                                         int32_t, int32_t, int32_t, int32_t, const int16_t*);
using TransformQuantInvAddPred4x4Ref_32s = void (*)(const uint16_t*, int32_t, int32_t*, const int32_t*, uint16_t*,
                                                    int32_t, int, int, int, const int16_t*);
using TransformQuantInvAddPred4x4Row_32s =
    FamilyRow<TransformQuantInvAddPred4x4Fn_32s, TransformQuantInvAddPred4x4Ref_32s>;

inline std::vector<TransformQuantInvAddPred4x4Row_32s> TransformQuantInvAddPred4x4Rows_32s() {
    return {{RowName("TransformQuantInvAddPred", 4, 4, "_H264_32s"), zvoiTransformQuantInvAddPred4x4_H264_32s_C1IR,
             ref::AddPred4x4_32s, {4, 4}, 0, true}};
}

}  // namespace zvopix::test
