// Rounded averages of two blocks of 8-bit samples, in place and into a third
// block: dst = (src1 + src2 + 1) >> 1.
//
// The kernels check nothing, read exactly the two source blocks and write
// exactly the destination block; pitches are signed byte counts of any value,
// no pointer or pitch needs any alignment, and the results never depend on
// which path a kernel takes.
#pragma once

#include <stdint.h>

#include "core/base.h"
#include "core/copy_block.h"
#include "core/simd.h"

namespace zvopix {

// (src, srcPitch, srcDst, srcDstPitch): srcDst = (src + srcDst + 1) >> 1.
using AverageBlockKernel = StatusCode (*)(const uint8_t* src, int32_t srcPitch, uint8_t* srcDst,
                                          int32_t srcDstPitch);

// (src1, src1Pitch, src2, src2Pitch, dst, dstPitch): dst = (src1 + src2 + 1) >> 1.
using AverageTwoBlocksKernel = StatusCode (*)(const uint8_t* src1, int32_t src1Pitch, const uint8_t* src2,
                                              int32_t src2Pitch, uint8_t* dst, int32_t dstPitch);

namespace blockcopy {

template <int N, bool kAligned>
ZVOPIX_INLINE void AverageRows(const uint8_t* src1, int32_t src1Pitch, const uint8_t* src2,
                               int32_t src2Pitch, uint8_t* dst, int32_t dstPitch) {
#pragma GCC unroll 16
    for (int32_t y = 0; y < N; ++y) {
        const __m128i a = LoadRow<N, kAligned>(src1);
        const __m128i b = LoadRow<N, kAligned>(src2);
        StoreRow<N, kAligned>(dst, _mm_avg_epu8(a, b));
        NextRow(src1, src1Pitch);
        NextRow(src2, src2Pitch);
        NextRow(dst, dstPitch);
    }
}

template <int N>
ZVOPIX_INLINE void AverageRowsInPlace(const uint8_t* src, int32_t srcPitch, uint8_t* srcDst, int32_t srcDstPitch) {
#pragma GCC unroll 16
    for (int32_t y = 0; y < N; y += 2) {
        uint8_t* below = Row(srcDst, srcDstPitch, 1);
        StoreRow<N>(srcDst, _mm_avg_epu8(LoadRow<N>(src), LoadRow<N>(srcDst)));
        StoreRow<N>(below, _mm_avg_epu8(LoadRow<N>(Row(src, srcPitch, 1)), LoadRow<N>(below)));
        src = Row(src, srcPitch, 2);
        srcDst = Row(srcDst, srcDstPitch, 2);
        __asm__("" : "+r"(src), "+r"(srcDst));  // keep the steps in place (see NextRow)
    }
}

}  // namespace blockcopy

// dst = (src1 + src2 + 1) >> 1 over an N x N block. The destination may be
// either source block itself (same pointer and pitch). The 16x16 kernel takes
// aligned accesses when all three operands' rows allow.
template <int N>
StatusCode AverageTwoBlocks(const uint8_t* src1, int32_t src1Pitch, const uint8_t* src2, int32_t src2Pitch,
                            uint8_t* dst, int32_t dstPitch) {
    using namespace blockcopy;
    if constexpr (N == 16) {
        if (RowsAligned16(src1, src1Pitch) && RowsAligned16(src2, src2Pitch) &&
            RowsAligned16(dst, dstPitch)) {
            AverageRows<N, true>(src1, src1Pitch, src2, src2Pitch, dst, dstPitch);
            return StatusOk;
        }
    }
    AverageRows<N, false>(src1, src1Pitch, src2, src2Pitch, dst, dstPitch);
    return StatusOk;
}

// srcDst = (src + srcDst + 1) >> 1 over an N x N block, in place, row by row
// from the top, two pointers stepping two rows at a time. One path: a second
// one for aligned rows would only save the compiler's hoisting across them.
template <int N>
StatusCode AverageBlockInPlace(const uint8_t* src, int32_t srcPitch, uint8_t* srcDst, int32_t srcDstPitch) {
    blockcopy::AverageRowsInPlace<N>(src, srcPitch, srcDst, srcDstPitch);
    return StatusOk;
}

// One kernel per export, no slot to pick; the in-place ones also serve the
// full-sample slots of the interpolate-and-average tables.
inline constexpr AverageBlockKernel AverageBlock16x16_8u = &AverageBlockInPlace<16>;
inline constexpr AverageBlockKernel AverageBlock8x8_8u = &AverageBlockInPlace<8>;
inline constexpr AverageTwoBlocksKernel AverageTwoBlocks16x16_8u = &AverageTwoBlocks<16>;
inline constexpr AverageTwoBlocksKernel AverageTwoBlocks8x8_8u = &AverageTwoBlocks<8>;

}  // namespace zvopix
