// Motion compensation of blocks 4 or 2 samples wide, from one or two references.
#include "mc/mc_block.h"

#include "zvopix/mc.h"

using namespace zvopix;

// Entry points that build a small block from one reference prediction plus a residual, or from the
// average of two predictions plus a residual. Each rejects null pointers, turns its position
// arguments into an index of the 16-entry kernel table for its block size, and returns the status
// of the kernel it hands the block to. Positions only choose the kernel, while rounding is passed
// on whole because the kernel subtracts it as a number.
ZVOPIX_EXPORT StatusCode zvoiMC4x8_8u_C1(const uint8_t* ref, int32_t refPitch, const int16_t* residual,
                                         int32_t residualPitch, uint8_t* dst, int32_t dstPitch, int32_t position,
                                         int32_t rounding) {
    if (!ref || !residual || !dst) return StatusNullPointer;
    // Masking with 12 keeps any position inside the table and ignores its other bits: 8 and 11
    // both reach the horizontal kernel. The kernel is built for its position, so the argument is
    // not passed on.
    return TailDispatch<MCBlockKernels4x8>(MCBlockSlot(position), ref, refPitch, residual, residualPitch, dst,
                                              dstPitch, rounding);
}

// Samples 10 and 13 predict (10 + 13 + 1) / 2 = 12 at rounding 0 and 23 / 2 = 11 at rounding 1.
// The residual is added after that and the sum clipped, so 250 + 20 stores 255.
ZVOPIX_EXPORT StatusCode zvoiMC4x4_8u_C1(const uint8_t* ref, int32_t refPitch, const int16_t* residual,
                                         int32_t residualPitch, uint8_t* dst, int32_t dstPitch, int32_t position,
                                         int32_t rounding) {
    if (!ref || !residual || !dst) return StatusNullPointer;
    return TailDispatch<MCBlockKernels4x4>(MCBlockSlot(position), ref, refPitch, residual, residualPitch, dst,
                                              dstPitch, rounding);
}

// At vertical positions three reference rows are read for the two written, so the row below the
// block must be readable.
ZVOPIX_EXPORT StatusCode zvoiMC4x2_8u_C1(const uint8_t* ref, int32_t refPitch, const int16_t* residual,
                                         int32_t residualPitch, uint8_t* dst, int32_t dstPitch, int32_t position,
                                         int32_t rounding) {
    if (!ref || !residual || !dst) return StatusNullPointer;
    return TailDispatch<MCBlockKernels4x2>(MCBlockSlot(position), ref, refPitch, residual, residualPitch, dst,
                                              dstPitch, rounding);
}

// Blocks 2 wide are handled two rows to a vector, so this one takes two passes.
ZVOPIX_EXPORT StatusCode zvoiMC2x4_8u_C1(const uint8_t* ref, int32_t refPitch, const int16_t* residual,
                                         int32_t residualPitch, uint8_t* dst, int32_t dstPitch, int32_t position,
                                         int32_t rounding) {
    if (!ref || !residual || !dst) return StatusNullPointer;
    return TailDispatch<MCBlockKernels2x4>(MCBlockSlot(position), ref, refPitch, residual, residualPitch, dst,
                                              dstPitch, rounding);
}

// The residual pitch counts bytes: tightly packed rows of two 16-bit values have a pitch of 4.
ZVOPIX_EXPORT StatusCode zvoiMC2x2_8u_C1(const uint8_t* ref, int32_t refPitch, const int16_t* residual,
                                         int32_t residualPitch, uint8_t* dst, int32_t dstPitch, int32_t position,
                                         int32_t rounding) {
    if (!ref || !residual || !dst) return StatusNullPointer;
    return TailDispatch<MCBlockKernels2x2>(MCBlockSlot(position), ref, refPitch, residual, residualPitch, dst,
                                              dstPitch, rounding);
}

// The residual is doubled before the shared halving so that it keeps its full weight: predictions
// 10 and 13 with residual -3 give (10 + 13 - 6 + 1) >> 1 = 9.
ZVOPIX_EXPORT StatusCode zvoiMC4x8B_8u_C1(const uint8_t* refF, int32_t pitchF, int32_t posF, const uint8_t* refB,
                                          int32_t pitchB, int32_t posB, const int16_t* residual, int32_t residualPitch,
                                          uint8_t* dst, int32_t dstPitch, int32_t rounding) {
    if (!refF || !refB || !residual || !dst) return StatusNullPointer;
    // Forward index 2 and backward index 1 give slot 2 + 4 * 1 = 6, which the table splits back
    // into 6 & 3 = 2 and 6 >> 2 = 1. Swapping the two would interpolate each reference at the
    // other's position.
    return TailDispatch<MCBlockBKernels4x8>(MCBlockBSlot(posF, posB), refF, pitchF, posF, refB, pitchB, posB,
                                               residual, residualPitch, dst, dstPitch, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiMC4x4B_8u_C1(const uint8_t* refF, int32_t pitchF, int32_t posF, const uint8_t* refB,
                                          int32_t pitchB, int32_t posB, const int16_t* residual, int32_t residualPitch,
                                          uint8_t* dst, int32_t dstPitch, int32_t rounding) {
    if (!refF || !refB || !residual || !dst) return StatusNullPointer;
    return TailDispatch<MCBlockBKernels4x4>(MCBlockBSlot(posF, posB), refF, pitchF, posF, refB, pitchB, posB,
                                               residual, residualPitch, dst, dstPitch, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiMC4x2B_8u_C1(const uint8_t* refF, int32_t pitchF, int32_t posF, const uint8_t* refB,
                                          int32_t pitchB, int32_t posB, const int16_t* residual, int32_t residualPitch,
                                          uint8_t* dst, int32_t dstPitch, int32_t rounding) {
    if (!refF || !refB || !residual || !dst) return StatusNullPointer;
    return TailDispatch<MCBlockBKernels4x2>(MCBlockBSlot(posF, posB), refF, pitchF, posF, refB, pitchB, posB,
                                               residual, residualPitch, dst, dstPitch, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiMC2x4B_8u_C1(const uint8_t* refF, int32_t pitchF, int32_t posF, const uint8_t* refB,
                                          int32_t pitchB, int32_t posB, const int16_t* residual, int32_t residualPitch,
                                          uint8_t* dst, int32_t dstPitch, int32_t rounding) {
    if (!refF || !refB || !residual || !dst) return StatusNullPointer;
    return TailDispatch<MCBlockBKernels2x4>(MCBlockBSlot(posF, posB), refF, pitchF, posF, refB, pitchB, posB,
                                               residual, residualPitch, dst, dstPitch, rounding);
}

// The rounding value applies to both predictions but not to their final halving, which adds 1
// regardless.
ZVOPIX_EXPORT StatusCode zvoiMC2x2B_8u_C1(const uint8_t* refF, int32_t pitchF, int32_t posF, const uint8_t* refB,
                                          int32_t pitchB, int32_t posB, const int16_t* residual, int32_t residualPitch,
                                          uint8_t* dst, int32_t dstPitch, int32_t rounding) {
    if (!refF || !refB || !residual || !dst) return StatusNullPointer;
    return TailDispatch<MCBlockBKernels2x2>(MCBlockBSlot(posF, posB), refF, pitchF, posF, refB, pitchB, posB,
                                               residual, residualPitch, dst, dstPitch, rounding);
}
