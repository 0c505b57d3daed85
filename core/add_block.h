// Residual addition onto 8x8 blocks of 8-bit samples: the prediction of a
// reference at a full or half-sample position plus a 16-bit residual, clipped
// to 0..255, and the same in place.
//
// The kernels check nothing, read the reference over its position's footprint
// (core/half_sample.h) and the residual over 8x8 values, and write exactly the
// destination block. Pitches are signed byte counts of any value (the
// residual's too); no pointer or pitch needs any alignment.
#pragma once

#include <stdint.h>

#include <array>
#include <utility>

#include "core/base.h"
#include "core/copy_block.h"
#include "core/half_sample.h"
#include "core/simd.h"

namespace zvopix {

// (residual, residualPitch, ref, refPitch, dst, dstPitch): dst = clip(prediction
// of ref + residual) for an 8x8 block; the residual pitch counts bytes.
using AddBlockKernel = StatusCode (*)(const int16_t* residual, int32_t residualPitch, const uint8_t* ref,
                                      int32_t refPitch, uint8_t* dst, int32_t dstPitch);

namespace blockcopy {

// Eight 16-bit residuals plus eight predicted bytes, saturated to 16 bits (the
// same as the exact sum for every sum in range) and clipped to 0..255 by the pack.
ZVOPIX_INLINE __m128i AddResidualRow(__m128i prediction, __m128i residual) {
    const __m128i sum = _mm_adds_epi16(simd::WidenLo8(prediction), residual);
    return _mm_packus_epi16(sum, sum);
}

template <HalfSample A, int R, bool kAlignedResidual>
ZVOPIX_INLINE void AddRows8x8(const int16_t* residual, int32_t residualPitch, const uint8_t* ref,
                              int32_t refPitch, uint8_t* dst, int32_t dstPitch) {
    HalfSampleRows<8, A, R> rows(ref, refPitch);
#pragma GCC unroll 16
    for (int32_t y = 0; y < 8; ++y) {
        const __m128i e = kAlignedResidual ? simd::Load16Aligned(residual) : simd::Load16(residual);
        simd::Store8(dst, AddResidualRow(rows.Next(), e));
        NextRow(residual, residualPitch);
        NextRow(dst, dstPitch);
    }
}

}  // namespace blockcopy

// dst = clip(p + e) to 0..255 for an 8x8 block, p the prediction of ref at
// position A with rounding R and e the 16-bit residual. The sum saturates to
// 16 bits, which equals the exact sum for every sum in range. The destination
// may be the reference block itself at the full-sample position.
template <HalfSample A, int R>
StatusCode AddBlockHalf(const int16_t* residual, int32_t residualPitch, const uint8_t* ref, int32_t refPitch,
                        uint8_t* dst, int32_t dstPitch) {
    using namespace blockcopy;
    if (RowsAligned16(residual, residualPitch))
        AddRows8x8<A, R, true>(residual, residualPitch, ref, refPitch, dst, dstPitch);
    else
        AddRows8x8<A, R, false>(residual, residualPitch, ref, refPitch, dst, dstPitch);
    return StatusOk;
}

// Slot AxesRoundingSlot(axes, rounding) = position * 2 + rounding, as the copy
// tables; both full-sample slots hold the plain addition.
template <size_t... Slot>
constexpr std::array<AddBlockKernel, 8> AddBlockTable(std::index_sequence<Slot...>) {
    return {&AddBlockHalf<static_cast<HalfSample>(Slot >> 1), Slot < 2 ? 0 : static_cast<int>(Slot & 1)>...};
}

inline constexpr std::array<AddBlockKernel, 8> AddBlock8x8Kernels = AddBlockTable(std::make_index_sequence<8>());

// block = clip(block + e) to 0..255 for an 8x8 block, in place.
inline StatusCode AddBlockInPlace8x8_16s8u(const int16_t* residual, int32_t residualPitch, uint8_t* block,
                                           int32_t blockPitch) {
    return AddBlockHalf<HalfSample::Full, 0>(residual, residualPitch, block, blockPitch, block, blockPitch);
}

}  // namespace zvopix
