// The rows of the forward DC transform family (h264/residual/forward_dc.cpp):
// each export beside its scalar model, for its test and its benchmark. A row's
// shape is the DC block (2x2, 2x4 or 4x4 values), its parameter its largest QP.
#pragma once

#include <stdint.h>

#include <vector>

#include "tests/support/family_rows.h"
#include "tests/support/ref_h264_forward.h"
#include "zvopix/h264_residual.h"

namespace zvopix::test {

// The built-in-factor forms with the level limit. Chroma: (srcDst, tBlock, QP,
// numLevels, intra, needTransform); luma: (srcDst, tBlock, QP, numLevels,
// needTransform, scan, lastCoeff).
using TransformQuantChromaDCFn = StatusCode (*)(int16_t*, int16_t*, int32_t, int8_t*, uint8_t, uint8_t);
using TransformQuantLumaDCFn = StatusCode (*)(int16_t*, int16_t*, int32_t, int8_t*, uint8_t, const int16_t*, uint8_t*);
using TransformQuantChromaDCRow = FamilyRow<TransformQuantChromaDCFn, TransformQuantChromaDCFn, int32_t>;
using TransformQuantLumaDCRow = FamilyRow<TransformQuantLumaDCFn, TransformQuantLumaDCFn, int32_t>;

inline std::vector<TransformQuantChromaDCRow> TransformQuantChromaDCRows() {
    return {{RowName("TransformQuantChromaDC", 2, 2, "_H264_16s"), zvoiTransformQuantChromaDC_H264_16s_C1I,
             ref::TransformQuantChromaDC, {2, 2}, 39, true}};
}

inline std::vector<TransformQuantLumaDCRow> TransformQuantLumaDCRows() {
    return {{RowName("TransformQuantLumaDC", 4, 4, "_H264_16s"), zvoiTransformQuantLumaDC_H264_16s_C1I,
             ref::TransformQuantLumaDC, {4, 4}, 51, true}};
}

// The caller-scale forms, values of type T. Chroma: (srcDst, tBlock, QP,
// numLevels, intra, needTransform, scale); luma: (srcDst, tBlock, QP,
// numLevels, needTransform, scan, lastCoeff, scale).
template <class T>
using TransformQuantFwdChromaDCFn = StatusCode (*)(T*, T*, int32_t, int32_t*, int32_t, int32_t, const int16_t*);
template <class T>
using TransformQuantFwdChromaDCRef = void (*)(T*, T*, int32_t, int32_t*, int32_t, int32_t, const int16_t*);
template <class T>
using TransformQuantFwdLumaDCFn = StatusCode (*)(T*, T*, int32_t, int32_t*, int32_t, const int16_t*, int32_t*,
                                                 const int16_t*);
template <class T>
using TransformQuantFwdLumaDCRef = void (*)(T*, T*, int32_t, int32_t*, int32_t, const int16_t*, int32_t*,
                                            const int16_t*);
template <class T>
using TransformQuantFwdChromaDCRow = FamilyRow<TransformQuantFwdChromaDCFn<T>, TransformQuantFwdChromaDCRef<T>, int32_t>;
template <class T>
using TransformQuantFwdLumaDCRow = FamilyRow<TransformQuantFwdLumaDCFn<T>, TransformQuantFwdLumaDCRef<T>, int32_t>;

template <class T>
std::vector<TransformQuantFwdChromaDCRow<T>> TransformQuantFwdChromaDCRows() {
    if constexpr (sizeof(T) == 2)
        return {{RowName("TransformQuantFwdChromaDC", 2, 2, "_H264_16s"), zvoiTransformQuantFwdChromaDC2x2_H264_16s_C1I,
                 ref::TransformQuantFwdChromaDC2x2_16s, {2, 2}, 39, true},
                {RowName("TransformQuantFwdChromaDC", 2, 4, "_H264_16s"), zvoiTransformQuantFwdChromaDC2x4_H264_16s_C1I,
                 ref::TransformQuantFwdChromaDC2x4_16s, {2, 4}, 39, true}};
    else
        return {{RowName("TransformQuantFwdChromaDC", 2, 2, "_H264_32s"), zvoiTransformQuantFwdChromaDC2x2_H264_32s_C1I,
                 ref::TransformQuantFwdChromaDC2x2_32s, {2, 2}, 75, true},
                {RowName("TransformQuantFwdChromaDC", 2, 4, "_H264_32s"), zvoiTransformQuantFwdChromaDC2x4_H264_32s_C1I,
                 ref::TransformQuantFwdChromaDC2x4_32s, {2, 4}, 75, true}};
}

template <class T>
std::vector<TransformQuantFwdLumaDCRow<T>> TransformQuantFwdLumaDCRows() {
    if constexpr (sizeof(T) == 2)
        return {{RowName("TransformQuantFwdLumaDC", 4, 4, "_H264_16s"), zvoiTransformQuantFwdLumaDC4x4_H264_16s_C1I,
                 ref::TransformQuantFwdLumaDC4x4_16s, {4, 4}, 51, true}};
    else
        return {{RowName("TransformQuantFwdLumaDC", 4, 4, "_H264_32s"), zvoiTransformQuantFwdLumaDC4x4_H264_32s_C1I,
                 ref::TransformQuantFwdLumaDC4x4_32s, {4, 4}, 87, true}};
}

}  // namespace zvopix::test
