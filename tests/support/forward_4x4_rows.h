// The rows of the forward 4x4 transform family (h264/residual/forward_4x4.cpp):
// each export beside its scalar model, for its test and its benchmark.
#pragma once

#include <stdint.h>

#include <vector>

#include "tests/support/family_rows.h"
#include "tests/support/ref_h264_forward.h"
#include "zvopix/h264_residual.h"

namespace zvopix::test {

// Transform and quantise to levels of type T: (src, dst, QP, numLevels, intra,
// scan, lastCoeff, scaleLevels); the row's parameter is its largest QP.
template <class T>
using TransformQuantFwd4x4Fn = StatusCode (*)(const int16_t*, T*, int32_t, int32_t*, int32_t, const int16_t*,
                                              int32_t*, const int16_t*);
template <class T>
using TransformQuantFwd4x4Ref = void (*)(const int16_t*, T*, int32_t, int32_t*, int32_t, const int16_t*, int32_t*,
                                         const int16_t*);
template <class T>
using TransformQuantFwd4x4Row = FamilyRow<TransformQuantFwd4x4Fn<T>, TransformQuantFwd4x4Ref<T>, int32_t>;

template <class T>
std::vector<TransformQuantFwd4x4Row<T>> TransformQuantFwd4x4Rows() {
    if constexpr (sizeof(T) == 4)
        return {{RowName("TransformQuantFwd", 4, 4, "_H264_16s32s"), zvoiTransformQuantFwd4x4_H264_16s32s_C1,
                 ref::TransformQuantFwd4x4_32s, {4, 4}, 87, true}};
    else
        return {{RowName("TransformQuantFwd", 4, 4, "_H264_16s"), zvoiTransformQuantFwd4x4_H264_16s_C1,
                 ref::TransformQuantFwd4x4_16s, {4, 4}, 51, true}};
}

// In place with the level limit: (srcDst, QP, numLevels, intra, scan, lastCoeff).
using TransformQuantResidual4x4Fn = StatusCode (*)(int16_t*, int32_t, int8_t*, uint8_t, const int16_t*, uint8_t*);
using TransformQuantResidual4x4Row = FamilyRow<TransformQuantResidual4x4Fn, TransformQuantResidual4x4Fn, int32_t>;

inline std::vector<TransformQuantResidual4x4Row> TransformQuantResidual4x4Rows() {
    return {{RowName("TransformQuantResidual", 4, 4, "_H264_16s"), zvoiTransformQuantResidual_H264_16s_C1I,
             ref::TransformQuantResidual4x4, {4, 4}, 51, true}};
}

}  // namespace zvopix::test
