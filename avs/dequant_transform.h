// AVS dequantisation and 8x8 inverse transform of one coefficient block in
// place, each on the path that the block's coefficient count allows.
//
// The count n (signed) promises where the non-zero coefficients lie: n == 1 the
// DC alone, n <= 10 otherwise (0 and negative counts included) the first n
// zigzag positions, which lie in rows 0..2 at columns 0..3 and row 3 at column
// 0; n >= 11 promises nothing. The dequantisation then touches those 13 values
// (or the DC, or all 64), the transform reads the DC, the 4x4 corner or all 64.
//
// Dequantisation: c' = low 16 bits of (c * scale + 2^(shift-1)) >> shift.
// Transform: H = sat16(C T + 4) >> 3 over rows, R = sat16(T' H + 64) >> 7 over
// columns, with exact sums and the saturation before each shift.
#pragma once

#include <stdint.h>

#include "core/base.h"

namespace zvopix {

struct DequantEntry_AVS {
    uint32_t scale;
    uint32_t shift;
};

// The (scale, shift) pair of each QP 0..63.
inline constexpr DequantEntry_AVS DequantTable_AVS[64] = {
    {32768, 14}, {36061, 14}, {38968, 14}, {42495, 14}, {46341, 14}, {50535, 14}, {55437, 14}, {60424, 14},
    {32932, 13}, {35734, 13}, {38968, 13}, {42495, 13}, {46177, 13}, {50535, 13}, {55109, 13}, {59933, 13},
    {65535, 13}, {35734, 12}, {38968, 12}, {42577, 12}, {46341, 12}, {50617, 12}, {55027, 12}, {60097, 12},
    {32809, 11}, {35734, 11}, {38968, 11}, {42454, 11}, {46382, 11}, {50576, 11}, {55109, 11}, {60056, 11},
    {65535, 11}, {35734, 10}, {38968, 10}, {42495, 10}, {46320, 10}, {50515, 10}, {55109, 10}, {60076, 10},
    {65535, 10}, {35744, 9},  {38968, 9},  {42495, 9},  {46341, 9},  {50535, 9},  {55099, 9},  {60087, 9},
    {65535, 9},  {35734, 8},  {38973, 8},  {42500, 8},  {46341, 8},  {50535, 8},  {55109, 8},  {60097, 8},
    {32771, 7},  {35734, 7},  {38965, 7},  {42497, 7},  {46341, 7},  {50535, 7},  {55109, 7},  {60099, 7},
};

// The kernels multiply by scale - 65536 as a signed 16-bit value and round in
// 16-bit lanes, which needs every scale in 32768..65535 and every shift in 2..16.
constexpr bool DequantTableFits16BitLanes() {
    for (const DequantEntry_AVS& e : DequantTable_AVS)
        if (e.scale < 32768 || e.scale > 65535 || e.shift < 2 || e.shift > 16) return false;
    return true;
}
static_assert(DequantTableFits16BitLanes());

// The transform matrix: row k is the basis function of frequency k.
inline constexpr int8_t TransformMatrix_AVS[8][8] = {
    {8, 8, 8, 8, 8, 8, 8, 8},         {10, 9, 6, 2, -2, -6, -9, -10}, {10, 4, -4, -10, -10, -4, 4, 10},
    {9, -2, -10, -6, 6, 10, 2, -9},   {8, -8, -8, 8, 8, -8, -8, 8},   {6, -10, 2, 9, -9, -2, 10, -6},
    {4, -10, 10, -4, -4, 10, -10, 4}, {2, -6, 9, -10, 10, -9, 6, -2},
};

// Hidden, so that calls within the library need no PIC register on i686.
#pragma GCC visibility push(hidden)

// (coeffs, count, entry): the 64 raster-order values dequantised in place over
// the count's region; the others are left as they are.
void Dequant8x8_AVS_16s(int16_t* coeffs, int32_t numCoeff, const DequantEntry_AVS& entry);

// (coeffs, count): the 64 dequantised values replaced by the residual, read
// over the count's region only.
void TransformInv8x8_AVS_16s(int16_t* coeffs, int32_t numCoeff);

// Both steps in one, as the reconstruction runs them: the same result as
// Dequant8x8_AVS_16s followed by TransformInv8x8_AVS_16s on the same count.
void DequantTransformInv8x8_AVS_16s(int16_t* coeffs, int32_t numCoeff, const DequantEntry_AVS& entry);

#pragma GCC visibility pop

}  // namespace zvopix
