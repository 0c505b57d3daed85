// The level-scale tables of a weight matrix, from their definitions:
// InvLevelScale = weight x normAdjust, FwdLevelScale = QuantFactor / weight
// (1 for the 4x4 and 2 for the 8x8 table where the weight is 0).
#pragma once

#include <stdint.h>

namespace zvopix::ref {

// The standard's normAdjust4x4(m, i, j) and normAdjust8x8(m, i, j), written from
// their v matrices and position conditions.
int NormAdjust4x4At(int m, int i, int j);
int NormAdjust8x8At(int m, int i, int j);

void GenScaleLevel4x4(const uint8_t* scaleMatrix, int16_t* invLevelScale, int16_t* fwdLevelScale, int32_t qpRem);
// The matrix rows start scaleStep bytes apart.
void GenScaleLevel8x8(const uint8_t* scaleMatrix, int32_t scaleStep, int16_t* invLevelScale, int16_t* fwdLevelScale,
                      int32_t qpRem);

}  // namespace zvopix::ref
