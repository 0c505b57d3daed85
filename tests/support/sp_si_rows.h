// The rows of the SP/SI family (h264/residual/sp_si.cpp): each export beside
// its scalar model, for its test and its benchmark. The decoding rows come as
// an SP and an SI row, their parameter the switch flag.
#pragma once

#include <stdint.h>

#include <vector>

#include "tests/support/family_rows.h"
#include "tests/support/ref_h264_inverse.h"
#include "zvopix/h264_residual.h"

namespace zvopix::test {

// Forward transform of a 4x4 prediction: (pred, predStep, dst).
using TransformPrediction4x4Fn = StatusCode (*)(const uint8_t*, int32_t, int16_t*);
using TransformPrediction4x4Ref = void (*)(const uint8_t*, int32_t, int16_t*);
using TransformPrediction4x4Row = FamilyRow<TransformPrediction4x4Fn, TransformPrediction4x4Ref>;

inline std::vector<TransformPrediction4x4Row> TransformPrediction4x4Rows() {
    return {{RowName("TransformPrediction", 4, 4), zvoiTransformPrediction_H264_8u16s_C1, ref::TransformPrediction4x4,
             {4, 4}, 0, true}};
}

// A 4x4 block: (srcDst, predCoef, dc, acFlag, QP, QS, switchFlag).
using DequantTransformResidualSISPFn = StatusCode (*)(int16_t*, const int16_t*, const int16_t*, int32_t, int32_t,
                                                      int32_t, int32_t);
using DequantTransformResidualSISPRef = void (*)(int16_t*, const int16_t*, const int16_t*, int, int, int, int);
using DequantTransformResidualSISPRow = FamilyRow<DequantTransformResidualSISPFn, DequantTransformResidualSISPRef>;

inline std::vector<DequantTransformResidualSISPRow> DequantTransformResidualSISPRows() {
    return {{RowName("DequantTransformResidualSP", 4, 4), zvoiDequantTransformResidual_SISP_H264_16s_C1I,
             ref::DequantTransformResidualSISP, {4, 4}, 0, true},
            {RowName("DequantTransformResidualSI", 4, 4), zvoiDequantTransformResidual_SISP_H264_16s_C1I,
             ref::DequantTransformResidualSISP, {4, 4}, 1, true}};
}

// The 4:2:0 chroma DC block: (srcDst, predDC, QP, QS, switchFlag).
using TransformDequantChromaDCSISPFn = StatusCode (*)(int16_t*, const int16_t*, int32_t, int32_t, int32_t);
using TransformDequantChromaDCSISPRef = void (*)(int16_t*, const int16_t*, int, int, int);
using TransformDequantChromaDCSISPRow = FamilyRow<TransformDequantChromaDCSISPFn, TransformDequantChromaDCSISPRef>;

inline std::vector<TransformDequantChromaDCSISPRow> TransformDequantChromaDCSISPRows() {
    return {{RowName("TransformDequantChromaDCSP", 2, 2), zvoiTransformDequantChromaDC_SISP_H264_16s_C1I,
             ref::TransformDequantChromaDCSISP, {2, 2}, 0, true},
            {RowName("TransformDequantChromaDCSI", 2, 2), zvoiTransformDequantChromaDC_SISP_H264_16s_C1I,
             ref::TransformDequantChromaDCSISP, {2, 2}, 1, false}};
}

}  // namespace zvopix::test
