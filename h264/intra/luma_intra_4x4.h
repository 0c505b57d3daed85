// The 8-bit luma Intra4x4 macroblock reconstructions: block by block in block
// order, predict in place, then add the block's residual before the next
// block reads it as a neighbour.
#pragma once

#include <array>

#include "h264/intra/luma_inter_4x4.h"
#include "h264/intra/predict_intra_4x4.h"

namespace zvopix {

// The mode kernels as the reconstructions reach them, slot for slot the
// prediction table's (mode 0..8).
inline constexpr std::array<Intra4x4PredKernel_8u, 9> LumaIntra4x4PredTable_8u = Intra4x4PredTable_8u;

// Factors of the flat half form, built once per call: eight copies of the
// rounding constant 32, then row QP of FlatDequant4x4Table.
struct PreparedFactors4x4 {
    alignas(16) int16_t round[8];
    alignas(16) int16_t factors[16];
};

// (coeffs, block, prepared factors, pitch): the flat 4x4 reconstruction in
// place with prepared factors; the coefficients are only read.
void DequantPreparedTransformAdd4x4_H264_16s8u(const int16_t* coeffs, uint8_t* block, const PreparedFactors4x4* f,
                                               int32_t pitch);

}  // namespace zvopix
