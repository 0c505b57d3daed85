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

#define ZVOPIX_AVS_LUMA_KERNEL(fx, fy)                                         \
    extern template void InterpLuma_AVS_8u<fx, fy>(const InterpKernelArgs*); \
    inline constexpr InterpKernel InterpLuma##fx##fy##_AVS_8u = &InterpLuma_AVS_8u<fx, fy>;
ZVOPIX_AVS_LUMA_KERNEL(1, 0)
ZVOPIX_AVS_LUMA_KERNEL(2, 0)
ZVOPIX_AVS_LUMA_KERNEL(3, 0)
ZVOPIX_AVS_LUMA_KERNEL(0, 1)
ZVOPIX_AVS_LUMA_KERNEL(1, 1)
ZVOPIX_AVS_LUMA_KERNEL(2, 1)
ZVOPIX_AVS_LUMA_KERNEL(3, 1)
ZVOPIX_AVS_LUMA_KERNEL(0, 2)
ZVOPIX_AVS_LUMA_KERNEL(1, 2)
ZVOPIX_AVS_LUMA_KERNEL(2, 2)
ZVOPIX_AVS_LUMA_KERNEL(3, 2)
ZVOPIX_AVS_LUMA_KERNEL(0, 3)
ZVOPIX_AVS_LUMA_KERNEL(1, 3)
ZVOPIX_AVS_LUMA_KERNEL(2, 3)
ZVOPIX_AVS_LUMA_KERNEL(3, 3)
#undef ZVOPIX_AVS_LUMA_KERNEL

// The kernels by slot fy * 4 + fx; slot 0 is the plain row copy.
inline constexpr InterpKernel LumaInterpKernels_AVS[16] = {
    CopyBlockRows_8u,       InterpLuma10_AVS_8u, InterpLuma20_AVS_8u, InterpLuma30_AVS_8u,
    InterpLuma01_AVS_8u,    InterpLuma11_AVS_8u, InterpLuma21_AVS_8u, InterpLuma31_AVS_8u,
    InterpLuma02_AVS_8u,    InterpLuma12_AVS_8u, InterpLuma22_AVS_8u, InterpLuma32_AVS_8u,
    InterpLuma03_AVS_8u,    InterpLuma13_AVS_8u, InterpLuma23_AVS_8u, InterpLuma33_AVS_8u};

ZVOPIX_INLINE int32_t LumaInterpSlot_AVS(int32_t fx, int32_t fy) { return fy * 4 + fx; }

}  // namespace zvopix
