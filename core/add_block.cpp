// Residual addition onto 8x8 blocks of 8-bit samples, clipped to 0..255.
#include "core/add_block.h"
#include "zvopix/core.h"

using namespace zvopix;

ZVOPIX_EXPORT StatusCode zvoiAdd8x8HP_16s8u_C1RS(const int16_t* residual, int32_t residualPitch,
                                                 const uint8_t* ref, int32_t refPitch, uint8_t* dst,
                                                 int32_t dstPitch, int32_t axes, int32_t rounding) {
    if (!residual || !ref || !dst) return StatusNullPointer;
    return TailDispatch<AddBlock8x8Kernels>(AxesRoundingSlot(axes, rounding), residual, residualPitch, ref, refPitch,
                                            dst, dstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiAdd8x8_16s8u_C1IRS(const int16_t* residual, int32_t residualPitch,
                                                uint8_t* srcDst, int32_t srcDstPitch) {
    if (!residual || !srcDst) return StatusNullPointer;
    return AddBlockInPlace8x8_16s8u(residual, residualPitch, srcDst, srcDstPitch);
}

// Every sample plus the constant, the sum saturated to 16 bits (the exact sum
// for every sample and constant) and clipped to 0..255 by the pack, as the
// residual forms add.
ZVOPIX_EXPORT StatusCode zvoiAddC8x8_16s8u_C1IR(int16_t value, uint8_t* srcDst, int32_t srcDstPitch) {
    if (!srcDst) return StatusNullPointer;
    const __m128i constant = _mm_set1_epi16(value);
#pragma GCC unroll 8
    for (int32_t y = 0; y < 8; ++y) {
        uint8_t* row = Row(srcDst, srcDstPitch, y);
        simd::Store8(row, blockcopy::AddResidualRow(simd::Load8(row), constant));
    }
    return StatusOk;
}
