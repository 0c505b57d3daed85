// The rows of the 8x8 transform family (h264/residual/transform_8x8.cpp): each
// export beside its scalar model, for its test and its benchmark. Blocks are
// 64 values row by row; predictions and outputs are 8x8 samples at a pitch.
#pragma once

#include <stdint.h>
#include <string.h>

#include <vector>

#include "tests/support/family_rows.h"
#include "tests/support/ref_h264_forward.h"
#include "zvopix/h264_residual.h"

namespace zvopix::test {

// Forward transform to coefficients of type T: (src, dst).
template <class T>
using FwdTransform8x8Fn = StatusCode (*)(const int16_t*, T*);
template <class T>
using FwdTransform8x8Ref = void (*)(const int16_t*, T*);
template <class T>
using FwdTransform8x8Row = FamilyRow<FwdTransform8x8Fn<T>, FwdTransform8x8Ref<T>>;

template <class T>
std::vector<FwdTransform8x8Row<T>> FwdTransform8x8Rows() {
    if constexpr (sizeof(T) == 4)
        return {{RowName("FwdTransform", 8, 8, "_H264_16s32s"), zvoiTransformFwdLuma8x8_H264_16s32s_C1,
                 ref::FwdTransform8x8_32s, {8, 8}, 0, true}};
    else
        return {{RowName("FwdTransform", 8, 8, "_H264_16s"), zvoiTransformFwdLuma8x8_H264_16s_C1,
                 ref::FwdTransform8x8_16s, {8, 8}, 0, true}};
}

// The saturating 16-bit model applied in place.
inline void FwdTransform8x8InPlaceModel(int16_t* block) {
    int16_t in[64];
    memcpy(in, block, sizeof in);
    ref::FwdTransform8x8_16s(in, block);
}

// The in-place forward transform: (srcDst).
using FwdTransform8x8InPlaceFn = StatusCode (*)(int16_t*);
using FwdTransform8x8InPlaceRow = FamilyRow<FwdTransform8x8InPlaceFn, void (*)(int16_t*)>;

inline std::vector<FwdTransform8x8InPlaceRow> FwdTransform8x8InPlaceRows() {
    return {{RowName("FwdTransform", 8, 8, "InPlace_H264_16s"), zvoiTransformLuma8x8Fwd_H264_16s_C1I,
             FwdTransform8x8InPlaceModel, {8, 8}, 0, false}};
}

// Inverse transform added to an 8-bit prediction: (pred, predStep, src, dst, dstStep).
using InvTransformAdd8x8Fn_16s8u = StatusCode (*)(const uint8_t*, int32_t, const int16_t*, uint8_t*, int32_t);
using InvTransformAdd8x8Ref_16s8u = void (*)(const uint8_t*, int32_t, const int16_t*, uint8_t*, int32_t);
using InvTransformAdd8x8Row_16s8u = FamilyRow<InvTransformAdd8x8Fn_16s8u, InvTransformAdd8x8Ref_16s8u>;

inline std::vector<InvTransformAdd8x8Row_16s8u> InvTransformAdd8x8Rows_16s8u() {
    return {{RowName("InvTransformAdd", 8, 8, "_H264_16s8u"), zvoiTransformLuma8x8InvAddPred_H264_16s8u_C1R,
             ref::InvTransformAdd8x8_16s8u, {8, 8}, 0, true}};
}

// Inverse transform added to a 16-bit prediction, the residual left in place:
// (pred, predStep, srcDst, dst, dstStep, bitDepth).
using InvTransformAdd8x8Fn_32s16u = StatusCode (*)(const uint16_t*, int32_t, int32_t*, uint16_t*, int32_t, int32_t);
using InvTransformAdd8x8Ref_32s16u = void (*)(const uint16_t*, int32_t, int32_t*, uint16_t*, int32_t, int32_t);
using InvTransformAdd8x8Row_32s16u = FamilyRow<InvTransformAdd8x8Fn_32s16u, InvTransformAdd8x8Ref_32s16u>;

inline std::vector<InvTransformAdd8x8Row_32s16u> InvTransformAdd8x8Rows_32s16u() {
    return {{RowName("InvTransformAdd", 8, 8, "_H264_32s16u"), zvoiTransformInvAddPredLuma8x8_H264_32s16u_C1R,
             ref::InvTransformAdd8x8_32s16u, {8, 8}, 0, true}};
}

}  // namespace zvopix::test
