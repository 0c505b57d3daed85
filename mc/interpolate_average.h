// Half-sample interpolate-and-average: a full or half-sample prediction of a
// 16x16, 16x8, 8x8 or 8x4 block averaged into the destination in place,
// rounding up: d = (d + p + 1) >> 1.
//
// The kernels take (src, srcPitch, srcDst, srcDstPitch), check nothing, read
// the source over the prediction's footprint (one column right of the block at
// horizontal positions, one row below it at vertical ones) and read and write
// the destination exactly over the block. Positions are those of core/half_sample.h (the axes
// argument's bits 0-1) and the rounding acts inside the prediction only.
#pragma once

#include <stdint.h>

#include <array>
#include <utility>

#include "core/average_block.h"

namespace zvopix {

namespace interpavg {

template <int W, int H, HalfSample A, int R, bool kAlignedSrc, bool kAlignedDst>
ZVOPIX_INLINE void AverageRows(const uint8_t* src, int32_t srcPitch, uint8_t* srcDst, int32_t srcDstPitch) {
    HalfSampleRows<W, A, R> rows(src, srcPitch);
#pragma GCC unroll 4
    for (int32_t y = 0; y < H; ++y, srcDst = Row(srcDst, srcDstPitch, 1)) {
        const __m128i p = rows.template Next<kAlignedSrc>();
        const __m128i d = halfsample::LoadRow<W, kAlignedDst>(srcDst);
        halfsample::StoreRow<W, kAlignedDst>(srcDst, _mm_avg_epu8(d, p));
    }
}

}  // namespace interpavg

// The prediction at A with rounding R of a W x H block, averaged into srcDst.
// The 16-wide kernels read and write the destination aligned when its rows
// allow, and the full-sample one also reads the source aligned when its rows do.
template <int W, int H, HalfSample A, int R>
StatusCode InterpAverageBlock(const uint8_t* src, int32_t srcPitch, uint8_t* srcDst, int32_t srcDstPitch) {
    using namespace interpavg;
    if constexpr (W == 16) {
        if (blockcopy::RowsAligned16(srcDst, srcDstPitch)) {
            if constexpr (A == HalfSample::Full) {
                if (blockcopy::RowsAligned16(src, srcPitch)) {
                    AverageRows<W, H, A, R, true, true>(src, srcPitch, srcDst, srcDstPitch);
                    return StatusOk;
                }
            }
            AverageRows<W, H, A, R, false, true>(src, srcPitch, srcDst, srcDstPitch);
            return StatusOk;
        }
    }
    AverageRows<W, H, A, R, false, false>(src, srcPitch, srcDst, srcDstPitch);
    return StatusOk;
}

// Slot (rounding & 1) + (axes & 3) * 2. The full-sample slots of the 16x16 and
// 8x8 tables hold the core block averages, which compute the same.
template <int W, int H, size_t kSlot>
constexpr AverageBlockKernel InterpAverageKernel() {
    if constexpr (kSlot >= 2) return &InterpAverageBlock<W, H, static_cast<HalfSample>(kSlot >> 1), kSlot & 1>;
    else if constexpr (W == 16 && H == 16) return AverageBlock16x16_8u;
    else if constexpr (W == 8 && H == 8) return AverageBlock8x8_8u;
    else return &InterpAverageBlock<W, H, HalfSample::Full, 0>;
}

// The tables take the slot of the core copies, AxesRoundingSlot(axes, rounding).
template <int W, int H, size_t... kSlot>
constexpr std::array<AverageBlockKernel, 8> InterpAverageTable(std::index_sequence<kSlot...>) {
    return {InterpAverageKernel<W, H, kSlot>()...};
}

inline constexpr std::array<AverageBlockKernel, 8> InterpAverageKernels16x16 =
    InterpAverageTable<16, 16>(std::make_index_sequence<8>{});
inline constexpr std::array<AverageBlockKernel, 8> InterpAverageKernels16x8 =
    InterpAverageTable<16, 8>(std::make_index_sequence<8>{});
inline constexpr std::array<AverageBlockKernel, 8> InterpAverageKernels8x8 =
    InterpAverageTable<8, 8>(std::make_index_sequence<8>{});
inline constexpr std::array<AverageBlockKernel, 8> InterpAverageKernels8x4 =
    InterpAverageTable<8, 4>(std::make_index_sequence<8>{});

}  // namespace zvopix
