// The rows of the level-scale table builders (h264/residual/level_scale.cpp):
// each export beside the model of ref_level_scale.h, for its test. The shape is
// the weight matrix; the builders run once per picture parameter set, so no
// row is marked for the benchmarks.
#pragma once

#include <stdint.h>

#include <vector>

#include "tests/support/family_rows.h"
#include "tests/support/ref_level_scale.h"
#include "zvopix/h264_residual.h"

namespace zvopix::test {

// (scaleMatrix, invLevelScale, fwdLevelScale, qpRem).
using GenScaleLevel4x4Fn = StatusCode (*)(const uint8_t*, int16_t*, int16_t*, int32_t);
using GenScaleLevel4x4Row = FamilyRow<GenScaleLevel4x4Fn, void (*)(const uint8_t*, int16_t*, int16_t*, int32_t)>;
// (scaleMatrix, scaleStep, invLevelScale, fwdLevelScale, qpRem).
using GenScaleLevel8x8Fn = StatusCode (*)(const uint8_t*, int32_t, int16_t*, int16_t*, int32_t);
using GenScaleLevel8x8Row =
    FamilyRow<GenScaleLevel8x8Fn, void (*)(const uint8_t*, int32_t, int16_t*, int16_t*, int32_t)>;

inline std::vector<GenScaleLevel4x4Row> GenScaleLevel4x4Rows() {
    return {{RowName("GenScaleLevel", 4, 4, "_H264_8u16s"), zvoiGenScaleLevel4x4_H264_8u16s_C1, ref::GenScaleLevel4x4,
             {4, 4}, 0, false}};
}

inline std::vector<GenScaleLevel8x8Row> GenScaleLevel8x8Rows() {
    return {{RowName("GenScaleLevel", 8, 8, "_H264_8u16s"), zvoiGenScaleLevel8x8_H264_8u16s_D2, ref::GenScaleLevel8x8,
             {8, 8}, 0, false}};
}

}  // namespace zvopix::test
