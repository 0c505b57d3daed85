// Full- and half-sample block copies of 8-bit samples: the kernels, their
// tables and the row helpers that the block averages (core/average_block.h)
// and the residual additions (core/add_block.h) share.
//
// Every kernel of the three families checks nothing, returns StatusOk, reads
// exactly the samples its arithmetic names and writes exactly its destination
// block. Pitches are signed byte counts of any value; no pointer or pitch
// needs any alignment, and the results never depend on which path a kernel
// takes.
//
// Positions and footprints are those of core/half_sample.h. Rounding R: 0
// rounds halves up, (a+b+1)>>1 and (a+b+c+d+2)>>2; 1 rounds them down, (a+b)>>1
// and (a+b+c+d+1)>>2.
#pragma once

#include <stdint.h>

#include <array>
#include <utility>

#include "core/base.h"
#include "core/half_sample.h"
#include "core/simd.h"

namespace zvopix {

// (src, srcPitch, dst, dstPitch): the prediction of a block at one position and
// rounding, written into the destination block.
using CopyBlockKernel = StatusCode (*)(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch);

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

// The slot of the copy and addition tables: position (the axes argument's bits
// 0-1) times two plus rounding (bit 0).
ZVOPIX_INLINE int32_t AxesRoundingSlot(int32_t axes, int32_t rounding) {
    return AxesIndex(axes) * 2 + (rounding & 1);
}

// Slot AxesRoundingSlot(axes, rounding) = position * 2 + rounding, positions
// in HalfSample order; both full-sample slots hold the plain copy.
template <int W, int H, size_t... Slot>
constexpr std::array<CopyBlockKernel, 8> CopyBlockTable(std::index_sequence<Slot...>) {
    return {&CopyBlockHalf<W, H, static_cast<HalfSample>(Slot >> 1), Slot < 2 ? 0 : static_cast<int>(Slot & 1)>...};
}

template <int W, int H>
constexpr std::array<CopyBlockKernel, 8> CopyBlockTable() {
    return CopyBlockTable<W, H>(std::make_index_sequence<8>());
}

inline constexpr std::array<CopyBlockKernel, 8> CopyBlock16x16Kernels = CopyBlockTable<16, 16>();
inline constexpr std::array<CopyBlockKernel, 8> CopyBlock16x8Kernels = CopyBlockTable<16, 8>();
inline constexpr std::array<CopyBlockKernel, 8> CopyBlock8x4Kernels = CopyBlockTable<8, 4>();
inline constexpr std::array<CopyBlockKernel, 8> CopyBlock8x8Kernels = CopyBlockTable<8, 8>();

// The full-sample copies that other families call by name.
inline constexpr CopyBlockKernel CopyBlock16x16_8u = CopyBlock16x16Kernels[0];
inline constexpr CopyBlockKernel CopyBlock16x8_8u = CopyBlock16x8Kernels[0];
inline constexpr CopyBlockKernel CopyBlock8x8_8u = CopyBlock8x8Kernels[0];

}  // namespace zvopix
