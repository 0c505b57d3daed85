// AVS quarter-sample luma interpolation: the kernels of the 16 positions and
// the half-sample sum helpers they share.
//
// With R(u, v) the reference sample u columns right and v rows below the
// block's integer position, the unnormalised half-sample sums are
//   b'(u, v) = 5 (R(u, v) + R(u+1, v)) - R(u-1, v) - R(u+2, v)   (horizontal)
//   h'(u, v) = 5 (R(u, v) + R(u, v+1)) - R(u, v-1) - R(u, v+2)   (vertical)
//   j'(u, v) = 5 (h'(u, v) + h'(u+1, v)) - h'(u-1, v) - h'(u+2, v) (centre)
// all exact in 16 bits (b', h' in -510..2550, j' in -10200..26520). Quarter
// samples run the (1, 7, 7, 1) filter over them, the diagonal quarters are the
// mean of the nearest full sample and the centre sum; every output is shifted
// arithmetically and clipped to 0..255. A kernel reads columns -2..w+2 when
// the horizontal phase is not 0 (else 0..w-1) and rows -2..h+2 when the
// vertical phase is not 0 (else 0..h-1), nothing else.
#pragma once

#include <stdint.h>

#include <array>
#include <utility>

#include "core/base.h"
#include "h264/inter/fetch_ref_block.h"
#include "h264/inter/interp_kernel_args.h"

namespace zvopix {

// Row stride, in values, of the intermediate sum arrays: w + 1 columns of a
// 16-wide block.
inline constexpr int32_t kHalfPelSumStride_AVS = 17;

// (sums, stride in values, src, srcStep in bytes, width, height): the sums
// whose top-left value belongs to the sample at src.
void HalfPelSumsHor_AVS_8u16s(int16_t* sums, int32_t stride, const uint8_t* src, int32_t srcStep, int32_t width,
                              int32_t height);
void HalfPelSumsVer_AVS_8u16s(int16_t* sums, int32_t stride, const uint8_t* src, int32_t srcStep, int32_t width,
                              int32_t height);
void HalfPelSumsCentre_AVS_8u16s(int16_t* sums, int32_t stride, const uint8_t* src, int32_t srcStep, int32_t width,
                                 int32_t height);

// The kernel of horizontal phase FX and vertical phase FY (not both 0): reads
// src, srcStep, dst, dstStep, width and height (8 or 16 each) of the record.
template <int FX, int FY>
void InterpLuma_AVS_8u(const InterpKernelArgs* args);

// The kernel of slot S = fy * 4 + fx; slot 0 is the plain row copy. The
// kernels are defined, and so instantiated, in the export file, whose export
// walks this table.
template <size_t S>
constexpr InterpKernel LumaInterpSlotKernel_AVS() {
    if constexpr (S == 0)
        return CopyBlockRows_8u;
    else
        return &InterpLuma_AVS_8u<static_cast<int>(S % 4), static_cast<int>(S / 4)>;
}

template <size_t... S>
constexpr std::array<InterpKernel, sizeof...(S)> MakeLumaInterpKernels_AVS(std::index_sequence<S...>) {
    return {{LumaInterpSlotKernel_AVS<S>()...}};
}

// The kernels by slot fy * 4 + fx (LumaInterpSlot_AVS).
inline constexpr std::array<InterpKernel, 16> LumaInterpKernels_AVS =
    MakeLumaInterpKernels_AVS(std::make_index_sequence<16>{});

ZVOPIX_INLINE int32_t LumaInterpSlot_AVS(int32_t fx, int32_t fy) { return fy * 4 + fx; }

}  // namespace zvopix
