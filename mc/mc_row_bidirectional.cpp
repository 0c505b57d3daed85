// Two-reference motion compensation of blocks 16 bytes or 8 samples wide.
#include "mc/mc_row.h"
#include "zvopix/mc.h"

namespace zvopix {
namespace {

// Checks, then the kernel of the slot with the export's own arguments in a
// record on the export's stack: a call, since the record must outlive it.
ZVOPIX_INLINE StatusCode MCRowBCall(const std::array<MCRowBKernel, 32>& table, int32_t height, const uint8_t* refF,
                                    int32_t pitchF, int32_t posF, const uint8_t* refB, int32_t pitchB, int32_t posB,
                                    const int16_t* residual, int32_t residualPitch, uint8_t* dst, int32_t dstPitch,
                                    int32_t rounding) {
    // Both references are required: a null one is an error, not a request for prediction from the
    // other alone.
    if (!refF || !refB || !residual || !dst) return StatusNullPointer;
    // Each position sits between its own pitch and the next pointer, and the order must match the
    // fields of MCBiArgBlock. The kernels read only pointers and pitches from the record;
    // positions and rounding act through the slot.
    const MCBiArgBlock args = {refF, pitchF, posF, refB, pitchB, posB, residual, residualPitch, dst, dstPitch,
                               rounding};
    // Forward horizontal (index 2), backward vertical (index 1) and rounding 1 give 2 * 2 + 8 * 1
    // + 1 = 13. MCRowBTable decodes 13 the same way: (13 >> 1) & 3 = 2, 13 >> 3 = 1, 13 & 1 = 1. A
    // change to one formula needs the same change in the other.
    return table[MCRowBSlot(posF, posB, rounding)](height, &args);
}

}  // namespace
}  // namespace zvopix

using namespace zvopix;

// Rounding affects only the half-sample interpolation inside each prediction. The average of the
// two always rounds up: 10 and 13 give 12 with either setting, and a residual of -20 then clips
// the result to 0.
ZVOPIX_EXPORT StatusCode zvoiMC16x16B_8u_C1(const uint8_t* refF, int32_t pitchF, int32_t posF, const uint8_t* refB,
                                            int32_t pitchB, int32_t posB, const int16_t* residual, int32_t residualPitch,
                                            uint8_t* dst, int32_t dstPitch, int32_t rounding) {
    return MCRowBCall(MCRowBKernels16, 16, refF, pitchF, posF, refB, pitchB, posB, residual, residualPitch, dst, dstPitch,
                      rounding);
}

// Eight rows take two steps of the row loop, or four when both references are at the both-halves
// position, where a step covers two rows.
ZVOPIX_EXPORT StatusCode zvoiMC16x8B_8u_C1(const uint8_t* refF, int32_t pitchF, int32_t posF, const uint8_t* refB,
                                           int32_t pitchB, int32_t posB, const int16_t* residual, int32_t residualPitch,
                                           uint8_t* dst, int32_t dstPitch, int32_t rounding) {
    return MCRowBCall(MCRowBKernels16, 8, refF, pitchF, posF, refB, pitchB, posB, residual, residualPitch, dst, dstPitch,
                      rounding);
}

// One neighbour step serves both references, so forward and backward blocks must both be
// interleaved, with the components in the same order for the average to pair like with like.
ZVOPIX_EXPORT StatusCode zvoiMC16x8BUV_8u_C1(const uint8_t* refF, int32_t pitchF, int32_t posF, const uint8_t* refB,
                                             int32_t pitchB, int32_t posB, const int16_t* residual, int32_t residualPitch,
                                             uint8_t* dst, int32_t dstPitch, int32_t rounding) {
    return MCRowBCall(MCRowBKernelsUV, 8, refF, pitchF, posF, refB, pitchB, posB, residual, residualPitch, dst, dstPitch,
                      rounding);
}

// Interleaved chroma again, as in the one-reference 16x4 export: the UV table with half the
// height.
ZVOPIX_EXPORT StatusCode zvoiMC16x4B_8u_C1(const uint8_t* refF, int32_t pitchF, int32_t posF, const uint8_t* refB,
                                           int32_t pitchB, int32_t posB, const int16_t* residual, int32_t residualPitch,
                                           uint8_t* dst, int32_t dstPitch, int32_t rounding) {
    return MCRowBCall(MCRowBKernelsUV, 4, refF, pitchF, posF, refB, pitchB, posB, residual, residualPitch, dst, dstPitch,
                      rounding);
}

// Rows of 8 samples load eight residual values and store eight bytes, with no alignment test.
ZVOPIX_EXPORT StatusCode zvoiMC8x16B_8u_C1(const uint8_t* refF, int32_t pitchF, int32_t posF, const uint8_t* refB,
                                           int32_t pitchB, int32_t posB, const int16_t* residual, int32_t residualPitch,
                                           uint8_t* dst, int32_t dstPitch, int32_t rounding) {
    return MCRowBCall(MCRowBKernels8, 16, refF, pitchF, posF, refB, pitchB, posB, residual, residualPitch, dst, dstPitch,
                      rounding);
}

ZVOPIX_EXPORT StatusCode zvoiMC8x8B_8u_C1(const uint8_t* refF, int32_t pitchF, int32_t posF, const uint8_t* refB,
                                          int32_t pitchB, int32_t posB, const int16_t* residual, int32_t residualPitch,
                                          uint8_t* dst, int32_t dstPitch, int32_t rounding) {
    return MCRowBCall(MCRowBKernels8, 8, refF, pitchF, posF, refB, pitchB, posB, residual, residualPitch, dst, dstPitch,
                      rounding);
}

// The height must be a multiple of the rows per step, 4 or 2, since the loop tests it only after a
// whole step; 4 satisfies both.
ZVOPIX_EXPORT StatusCode zvoiMC8x4B_8u_C1(const uint8_t* refF, int32_t pitchF, int32_t posF, const uint8_t* refB,
                                          int32_t pitchB, int32_t posB, const int16_t* residual, int32_t residualPitch,
                                          uint8_t* dst, int32_t dstPitch, int32_t rounding) {
    return MCRowBCall(MCRowBKernels8, 4, refF, pitchF, posF, refB, pitchB, posB, residual, residualPitch, dst, dstPitch,
                      rounding);
}
