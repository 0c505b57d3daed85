// Internal interface of the block motion compensation: the argument records
// that the row kernels read, the position index of a HalfSampleCode, and the
// implementation behind zvoiMC8x8_8u_C1, which the AVS reconstruction calls.
#pragma once

#include <stdint.h>

#include "core/base.h"
#include "core/half_sample.h"

namespace zvopix {

// The eight arguments of a one-reference export, in their order. The export
// fills one on its own stack and hands its address to the row kernel.
struct MCArgBlock {
    const uint8_t* ref;
    int32_t refPitch;
    const int16_t* residual;  // read bytewise: any alignment, pitch in bytes
    int32_t residualPitch;
    uint8_t* dst;
    int32_t dstPitch;
    int32_t position;  // HalfSampleCode
    int32_t rounding;  // RoundingControl
};

// The eleven arguments of a two-reference export, in their order.
struct MCBiArgBlock {
    const uint8_t* refF;
    int32_t pitchF;
    int32_t posF;
    const uint8_t* refB;
    int32_t pitchB;
    int32_t posB;
    const int16_t* residual;
    int32_t residualPitch;
    uint8_t* dst;
    int32_t dstPitch;
    int32_t rounding;
};

#if defined(__i386__)
static_assert(sizeof(MCArgBlock) == 32, "eight 32-bit words");
static_assert(sizeof(MCBiArgBlock) == 44, "eleven 32-bit words");
#endif

// zvoiMC8x8_8u_C1: dst = clip(prediction of ref at position + residual) over
// an 8x8 block. At the full-sample position dst may be ref itself.
StatusCode MC8x8_8u(const uint8_t* ref, int32_t refPitch, const int16_t* residual, int32_t residualPitch,
                    uint8_t* dst, int32_t dstPitch, int32_t position, int32_t rounding);

}  // namespace zvopix
