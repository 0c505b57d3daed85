// The 8-bit luma 8x8 residual kernels: dequantisation in 16-bit lanes (the
// low 16 bits kept), the 8x8 inverse transform with every sum saturating and
// the three-operation chains taken left to right, the rounding and the
// addition; and the plain addition of coefficients under bypass. The
// coefficients are only read.
#pragma once

#include "core/base.h"

namespace zvopix {

// (block, coeffs, scale, pitch in bytes, round, shiftR, shiftL): round non-zero
// selects (c * s + round) >> shiftR, zero selects (c * s) << shiftL.
void DequantScaleTransformAdd8x8_H264_16s8u(uint8_t* block, const int16_t* coeffs, const int16_t* scale, int32_t pitch,
                                            int32_t round, int32_t shiftR, int32_t shiftL);
// (block, coeffs, pitch): clip(p + c).
void AddCoeffs8x8_H264_16s8u(uint8_t* block, const int16_t* coeffs, int32_t pitch);

}  // namespace zvopix
