// H.264 level-scale factors shared by the dequantisers and quantisers: the
// standard's normAdjust4x4/normAdjust8x8, the forward quantisation factors and
// the flat 4x4 dequantisation factors of every QP. All tables are in raster
// order (entry 4i + j or 8i + j, i the vertical and j the horizontal frequency).
#pragma once

#include <stdint.h>

#include <array>

#include "zvopix/status.h"

namespace zvopix {

using LevelTable4x4 = std::array<std::array<int16_t, 16>, 6>;
using LevelTable8x8 = std::array<std::array<int16_t, 64>, 6>;

namespace level_scale_detail {

// 4x4 position classes: 0 both even, 1 both odd, 2 the others.
constexpr int Class4x4(int i, int j) {
    return (i % 2 == 0 && j % 2 == 0) ? 0 : (i % 2 == 1 && j % 2 == 1) ? 1 : 2;
}

// 8x8 position classes in the order of the standard's six normAdjust8x8 values.
constexpr int Class8x8(int i, int j) {
    if (i % 4 == 0 && j % 4 == 0) return 0;
    if (i % 2 == 1 && j % 2 == 1) return 1;
    if (i % 4 == 2 && j % 4 == 2) return 2;
    if ((i % 4 == 0 && j % 2 == 1) || (i % 2 == 1 && j % 4 == 0)) return 3;
    if ((i % 4 == 0 && j % 4 == 2) || (i % 4 == 2 && j % 4 == 0)) return 4;
    return 5;
}

constexpr LevelTable4x4 Expand4x4(const int16_t (&v)[6][3]) {
    LevelTable4x4 t{};
    for (int q = 0; q < 6; ++q)
        for (int p = 0; p < 16; ++p) t[q][p] = v[q][Class4x4(p / 4, p % 4)];
    return t;
}

constexpr LevelTable8x8 Expand8x8(const int16_t (&v)[6][6]) {
    LevelTable8x8 t{};
    for (int q = 0; q < 6; ++q)
        for (int p = 0; p < 64; ++p) t[q][p] = v[q][Class8x8(p / 8, p % 8)];
    return t;
}

inline constexpr int16_t kNormAdjust4x4[6][3] = {
    {10, 16, 13}, {11, 18, 14}, {13, 20, 16}, {14, 23, 18}, {16, 25, 20}, {18, 29, 23},
};
inline constexpr int16_t kNormAdjust8x8[6][6] = {
    {20, 18, 32, 19, 25, 24}, {22, 19, 35, 21, 28, 26}, {26, 23, 42, 24, 33, 31},
    {28, 25, 45, 26, 35, 33}, {32, 28, 51, 30, 40, 38}, {36, 32, 58, 34, 46, 43},
};
inline constexpr int16_t kQuantFactor4x4[6][3] = {
    {13107, 5243, 8066}, {11916, 4660, 7490}, {10082, 4194, 6554},
    {9362, 3647, 5825},  {8192, 3355, 5243},  {7282, 2893, 4559},
};
inline constexpr int16_t kQuantFactor8x8[6][6] = {
    {13107, 11428, 20972, 12222, 16777, 15481}, {11916, 10826, 19174, 11058, 14980, 14290},
    {10082, 8943, 15978, 9675, 12710, 11985},   {9362, 8228, 14913, 8931, 11984, 11259},
    {8192, 7346, 13159, 7740, 10486, 9777},     {7282, 6428, 11570, 6830, 9118, 8640},
};

constexpr std::array<std::array<int16_t, 16>, 52> ExpandFlat4x4() {
    std::array<std::array<int16_t, 16>, 52> t{};
    const LevelTable4x4 n = Expand4x4(kNormAdjust4x4);
    for (int qp = 0; qp < 52; ++qp)
        for (int p = 0; p < 16; ++p) t[qp][p] = static_cast<int16_t>(n[qp % 6][p] << (qp / 6));
    return t;
}

}  // namespace level_scale_detail

// The standard's normAdjust4x4(QP % 6, i, j) and normAdjust8x8(QP % 6, i, j).
alignas(16) inline constexpr LevelTable4x4 normAdjust4x4 =
    level_scale_detail::Expand4x4(level_scale_detail::kNormAdjust4x4);
alignas(16) inline constexpr LevelTable8x8 normAdjust8x8 =
    level_scale_detail::Expand8x8(level_scale_detail::kNormAdjust8x8);

// Forward quantisation factors by QP % 6 (about 2^15 / (normAdjust x transform norm)).
alignas(16) inline constexpr LevelTable4x4 QuantFactor4x4 =
    level_scale_detail::Expand4x4(level_scale_detail::kQuantFactor4x4);
alignas(16) inline constexpr LevelTable8x8 QuantFactor8x8 =
    level_scale_detail::Expand8x8(level_scale_detail::kQuantFactor8x8);

// Flat 4x4 dequantisation factors for QP 0..51: normAdjust4x4(QP % 6) << (QP / 6).
alignas(16) inline constexpr std::array<std::array<int16_t, 16>, 52> FlatLevelScale4x4 =
    level_scale_detail::ExpandFlat4x4();

// Builds the InvLevelScale and FwdLevelScale tables of one 4x4 weight matrix and
// QP % 6 (no argument checks: qpRem must be 0..5).
StatusCode GenScaleLevel4x4_H264(const uint8_t* scaleMatrix, int16_t* invLevelScale, int16_t* fwdLevelScale,
                                 int32_t qpRem);
// The same for an 8x8 matrix whose rows start scaleStep bytes apart.
StatusCode GenScaleLevel8x8_H264(const uint8_t* scaleMatrix, int32_t scaleStep, int16_t* invLevelScale,
                                 int16_t* fwdLevelScale, int32_t qpRem);

}  // namespace zvopix
