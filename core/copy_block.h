// Half-sample block copies, block averages and residual addition on 8-bit
// samples: the kernels, their tables and the row predictor they share.
//
// Every kernel here checks nothing, returns nothing, reads exactly the samples
// its arithmetic names and writes exactly its destination block. Pitches are
// signed byte counts of any value; no pointer or pitch needs any alignment, and
// the results never depend on which path a kernel takes.
//
// Positions and footprints are those of core/half_sample.h. Rounding R: 0
// rounds halves up, (a+b+1)>>1 and (a+b+c+d+2)>>2; 1 rounds them down, (a+b)>>1
// and (a+b+c+d+1)>>2.
#pragma once

#include <stdint.h>

#include "core/base.h"
#include "core/half_sample.h"
#include "core/simd.h"

namespace zvopix {

// (src, srcPitch, dst, dstPitch): the prediction of a block at one position and
// rounding, written into the destination block.
using CopyBlockKernel = StatusCode (*)(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch);

// (src, srcPitch, srcDst, srcDstPitch): srcDst = (src + srcDst + 1) >> 1.
using AverageBlockKernel = StatusCode (*)(const uint8_t* src, int32_t srcPitch, uint8_t* srcDst,
                                    int32_t srcDstPitch);

// (src1, src1Pitch, src2, src2Pitch, dst, dstPitch): dst = (src1 + src2 + 1) >> 1.
using AverageTwoBlocksKernel = StatusCode (*)(const uint8_t* src1, int32_t src1Pitch, const uint8_t* src2,
                                        int32_t src2Pitch, uint8_t* dst, int32_t dstPitch);

// (residual, residualPitch, ref, refPitch, dst, dstPitch): dst = clip(prediction
// of ref + residual) for an 8x8 block; the residual pitch counts bytes.
using AddBlockKernel = StatusCode (*)(const int16_t* residual, int32_t residualPitch, const uint8_t* ref,
                                int32_t refPitch, uint8_t* dst, int32_t dstPitch);

namespace blockcopy {

// True when both the pointer and the pitch are multiples of 16, so that every
// row of the operand starts on a 16-byte boundary.
ZVOPIX_INLINE bool RowsAligned16(const void* p, int32_t pitch) {
    return ((reinterpret_cast<uintptr_t>(p) | static_cast<uint32_t>(pitch)) & 15) == 0;
}

using halfsample::LoadRow;
using halfsample::StoreRow;

template <int W, int H, HalfSample A, int R, bool kAlignedLoad, bool kAlignedStore>
ZVOPIX_INLINE void CopyRows(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch) {
    HalfSampleRows<W, A, R> rows(src, srcPitch);
    if constexpr (A == HalfSample::Both && W == 16) {
        // Sixteen rows of the two-axis form unrolled whole schedule worse than
        // a loop of four.
#pragma GCC unroll 4
        for (int32_t y = 0; y < H; ++y, NextRow(dst, dstPitch))
            StoreRow<W, kAlignedStore>(dst, rows.template Next<kAlignedLoad>());
    } else {
#pragma GCC unroll 16
        for (int32_t y = 0; y < H; ++y, NextRow(dst, dstPitch))
            StoreRow<W, kAlignedStore>(dst, rows.template Next<kAlignedLoad>());
    }
}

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

// ---- Half-sample block copies ----

// The whole copy family, w x h at position A with rounding R. The 16-wide
// kernels store aligned when the destination rows allow, and the full-sample
// ones also load aligned when the source rows do.
template <int W, int H, HalfSample A, int R>
StatusCode CopyBlockHalf(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch) {
    using namespace blockcopy;
    if constexpr (W == 16) {
        if (RowsAligned16(dst, dstPitch)) {
            if constexpr (A == HalfSample::Full) {
                if (RowsAligned16(src, srcPitch)) {
                    CopyRows<W, H, A, R, true, true>(src, srcPitch, dst, dstPitch);
                    return StatusOk;
                }
            }
            CopyRows<W, H, A, R, false, true>(src, srcPitch, dst, dstPitch);
            return StatusOk;
        }
    }
    CopyRows<W, H, A, R, false, false>(src, srcPitch, dst, dstPitch);
    return StatusOk;
}

inline constexpr auto CopyBlock16x16_8u = &CopyBlockHalf<16, 16, HalfSample::Full, 0>;
inline constexpr auto CopyBlock16x16H0_8u = &CopyBlockHalf<16, 16, HalfSample::Horizontal, 0>;
inline constexpr auto CopyBlock16x16H1_8u = &CopyBlockHalf<16, 16, HalfSample::Horizontal, 1>;
inline constexpr auto CopyBlock16x16V0_8u = &CopyBlockHalf<16, 16, HalfSample::Vertical, 0>;
inline constexpr auto CopyBlock16x16V1_8u = &CopyBlockHalf<16, 16, HalfSample::Vertical, 1>;
inline constexpr auto CopyBlock16x16HV0_8u = &CopyBlockHalf<16, 16, HalfSample::Both, 0>;
inline constexpr auto CopyBlock16x16HV1_8u = &CopyBlockHalf<16, 16, HalfSample::Both, 1>;

inline constexpr auto CopyBlock16x8_8u = &CopyBlockHalf<16, 8, HalfSample::Full, 0>;
inline constexpr auto CopyBlock16x8H0_8u = &CopyBlockHalf<16, 8, HalfSample::Horizontal, 0>;
inline constexpr auto CopyBlock16x8H1_8u = &CopyBlockHalf<16, 8, HalfSample::Horizontal, 1>;
inline constexpr auto CopyBlock16x8V0_8u = &CopyBlockHalf<16, 8, HalfSample::Vertical, 0>;
inline constexpr auto CopyBlock16x8V1_8u = &CopyBlockHalf<16, 8, HalfSample::Vertical, 1>;
inline constexpr auto CopyBlock16x8HV0_8u = &CopyBlockHalf<16, 8, HalfSample::Both, 0>;
inline constexpr auto CopyBlock16x8HV1_8u = &CopyBlockHalf<16, 8, HalfSample::Both, 1>;

inline constexpr auto CopyBlock8x4_8u = &CopyBlockHalf<8, 4, HalfSample::Full, 0>;
inline constexpr auto CopyBlock8x4H0_8u = &CopyBlockHalf<8, 4, HalfSample::Horizontal, 0>;
inline constexpr auto CopyBlock8x4H1_8u = &CopyBlockHalf<8, 4, HalfSample::Horizontal, 1>;
inline constexpr auto CopyBlock8x4V0_8u = &CopyBlockHalf<8, 4, HalfSample::Vertical, 0>;
inline constexpr auto CopyBlock8x4V1_8u = &CopyBlockHalf<8, 4, HalfSample::Vertical, 1>;
inline constexpr auto CopyBlock8x4HV0_8u = &CopyBlockHalf<8, 4, HalfSample::Both, 0>;
inline constexpr auto CopyBlock8x4HV1_8u = &CopyBlockHalf<8, 4, HalfSample::Both, 1>;

inline constexpr auto CopyBlock8x8_8u = &CopyBlockHalf<8, 8, HalfSample::Full, 0>;
inline constexpr auto CopyBlock8x8H0_8u = &CopyBlockHalf<8, 8, HalfSample::Horizontal, 0>;
inline constexpr auto CopyBlock8x8H1_8u = &CopyBlockHalf<8, 8, HalfSample::Horizontal, 1>;
inline constexpr auto CopyBlock8x8V0_8u = &CopyBlockHalf<8, 8, HalfSample::Vertical, 0>;
inline constexpr auto CopyBlock8x8V1_8u = &CopyBlockHalf<8, 8, HalfSample::Vertical, 1>;
inline constexpr auto CopyBlock8x8HV0_8u = &CopyBlockHalf<8, 8, HalfSample::Both, 0>;
inline constexpr auto CopyBlock8x8HV1_8u = &CopyBlockHalf<8, 8, HalfSample::Both, 1>;

// Slot AxesRoundingSlot(axes, rounding); both full-sample slots hold the plain copy.
inline constexpr CopyBlockKernel CopyBlock16x16Kernels[8] = {
    CopyBlock16x16_8u,   CopyBlock16x16_8u,   CopyBlock16x16H0_8u,  CopyBlock16x16H1_8u,
    CopyBlock16x16V0_8u, CopyBlock16x16V1_8u, CopyBlock16x16HV0_8u, CopyBlock16x16HV1_8u,
};
inline constexpr CopyBlockKernel CopyBlock16x8Kernels[8] = {
    CopyBlock16x8_8u,   CopyBlock16x8_8u,   CopyBlock16x8H0_8u,  CopyBlock16x8H1_8u,
    CopyBlock16x8V0_8u, CopyBlock16x8V1_8u, CopyBlock16x8HV0_8u, CopyBlock16x8HV1_8u,
};
inline constexpr CopyBlockKernel CopyBlock8x4Kernels[8] = {
    CopyBlock8x4_8u,   CopyBlock8x4_8u,   CopyBlock8x4H0_8u,  CopyBlock8x4H1_8u,
    CopyBlock8x4V0_8u, CopyBlock8x4V1_8u, CopyBlock8x4HV0_8u, CopyBlock8x4HV1_8u,
};
inline constexpr CopyBlockKernel CopyBlock8x8Kernels[8] = {
    CopyBlock8x8_8u,   CopyBlock8x8_8u,   CopyBlock8x8H0_8u,  CopyBlock8x8H1_8u,
    CopyBlock8x8V0_8u, CopyBlock8x8V1_8u, CopyBlock8x8HV0_8u, CopyBlock8x8HV1_8u,
};

// The slot of the copy and addition tables: position (the axes argument's bits
// 0-1) times two plus rounding (bit 0).
ZVOPIX_INLINE int32_t AxesRoundingSlot(int32_t axes, int32_t rounding) {
    return AxesIndex(axes) * 2 + (rounding & 1);
}

// ---- Block averages ----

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

inline constexpr AverageBlockKernel AverageBlock16x16_8u = &AverageBlockInPlace<16>;
inline constexpr AverageBlockKernel AverageBlock8x8_8u = &AverageBlockInPlace<8>;
inline constexpr AverageTwoBlocksKernel AverageTwoBlocks16x16_8u = &AverageTwoBlocks<16>;
inline constexpr AverageTwoBlocksKernel AverageTwoBlocks8x8_8u = &AverageTwoBlocks<8>;

// ---- Residual addition ----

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

inline constexpr auto AddBlock8x8_16s8u = &AddBlockHalf<HalfSample::Full, 0>;
inline constexpr auto AddBlock8x8H0_16s8u = &AddBlockHalf<HalfSample::Horizontal, 0>;
inline constexpr auto AddBlock8x8H1_16s8u = &AddBlockHalf<HalfSample::Horizontal, 1>;
inline constexpr auto AddBlock8x8V0_16s8u = &AddBlockHalf<HalfSample::Vertical, 0>;
inline constexpr auto AddBlock8x8V1_16s8u = &AddBlockHalf<HalfSample::Vertical, 1>;
inline constexpr auto AddBlock8x8HV0_16s8u = &AddBlockHalf<HalfSample::Both, 0>;
inline constexpr auto AddBlock8x8HV1_16s8u = &AddBlockHalf<HalfSample::Both, 1>;

inline constexpr AddBlockKernel AddBlock8x8Kernels[8] = {
    AddBlock8x8_16s8u,   AddBlock8x8_16s8u,   AddBlock8x8H0_16s8u,  AddBlock8x8H1_16s8u,
    AddBlock8x8V0_16s8u, AddBlock8x8V1_16s8u, AddBlock8x8HV0_16s8u, AddBlock8x8HV1_16s8u,
};

// block = clip(block + e) to 0..255 for an 8x8 block, in place.
inline StatusCode AddBlockInPlace8x8_16s8u(const int16_t* residual, int32_t residualPitch, uint8_t* block,
                                           int32_t blockPitch) {
    return AddBlock8x8_16s8u(residual, residualPitch, block, blockPitch, block, blockPitch);
}

}  // namespace zvopix
