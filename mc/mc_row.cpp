// One-reference motion compensation of blocks 16 bytes or 8 samples wide.
#include "mc/mc_row.h"

#include "zvopix/mc.h"

namespace zvopix {
namespace {

// Checks, then the kernel of the slot with the export's own arguments in a
// record on the export's stack: a call, since the record must outlive it.
ZVOPIX_INLINE StatusCode MCRowCall(const std::array<MCRowKernel, 8>& table, int32_t height, const uint8_t* ref,
                                   int32_t refPitch, const int16_t* residual, int32_t residualPitch, uint8_t* dst,
                                   int32_t dstPitch, int32_t position, int32_t rounding) {
    // Only null pointers are refused here, before anything is written; the pitches go on unchecked
    // to kernels that check nothing themselves.
    if (!ref || !residual || !dst) return StatusNullPointer;
    // The initialisers are positional, so their order must match the fields of MCArgBlock; two
    // swapped pitches would still compile. The kernels read neither position nor rounding from the
    // record, as the slot has settled both.
    const MCArgBlock args = {ref, refPitch, residual, residualPitch, dst, dstPitch, position, rounding};
    // The horizontal position (index 2) with rounding 1 gives slot 2 * 2 + 1 = 5, where MCRowTable
    // put the kernel with I = 2 and R = 1. Only the low bit of rounding counts, so 3 acts as 1.
    return table[MCRowSlot(position, rounding)](height, &args);
}

}  // namespace

StatusCode MC8x8_8u(const uint8_t* ref, int32_t refPitch, const int16_t* residual, int32_t residualPitch,
                    uint8_t* dst, int32_t dstPitch, int32_t position, int32_t rounding) {
    return MCRowCall(MCRowKernels8, 8, ref, refPitch, residual, residualPitch, dst, dstPitch, position, rounding);
}

}  // namespace zvopix

using namespace zvopix;

// The aligned path needs both pointers and both pitches to be multiples of 16: a destination pitch
// of 360 (8 over) sends the whole block down the unaligned one.
ZVOPIX_EXPORT StatusCode zvoiMC16x16_8u_C1(const uint8_t* ref, int32_t refPitch, const int16_t* residual,
                                           int32_t residualPitch, uint8_t* dst, int32_t dstPitch, int32_t position,
                                           int32_t rounding) {
    return MCRowCall(MCRowKernels16, 16, ref, refPitch, residual, residualPitch, dst, dstPitch, position, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiMC16x8_8u_C1(const uint8_t* ref, int32_t refPitch, const int16_t* residual,
                                          int32_t residualPitch, uint8_t* dst, int32_t dstPitch, int32_t position,
                                          int32_t rounding) {
    return MCRowCall(MCRowKernels16, 8, ref, refPitch, residual, residualPitch, dst, dstPitch, position, rounding);
}

// Interleaved chroma needs neighbour step 2: a horizontal half sample averages byte x with byte x
// + 2, so the two components never mix. Such positions read 18 bytes of each reference row.
ZVOPIX_EXPORT StatusCode zvoiMC16x8UV_8u_C1(const uint8_t* ref, int32_t refPitch, const int16_t* residual,
                                            int32_t residualPitch, uint8_t* dst, int32_t dstPitch, int32_t position,
                                            int32_t rounding) {
    return MCRowCall(MCRowKernelsUV, 8, ref, refPitch, residual, residualPitch, dst, dstPitch, position, rounding);
}

// Takes the interleaved chroma table despite its plain name: four rows of eight byte pairs, not of
// sixteen luma samples.
ZVOPIX_EXPORT StatusCode zvoiMC16x4_8u_C1(const uint8_t* ref, int32_t refPitch, const int16_t* residual,
                                          int32_t residualPitch, uint8_t* dst, int32_t dstPitch, int32_t position,
                                          int32_t rounding) {
    return MCRowCall(MCRowKernelsUV, 4, ref, refPitch, residual, residualPitch, dst, dstPitch, position, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiMC8x16_8u_C1(const uint8_t* ref, int32_t refPitch, const int16_t* residual,
                                          int32_t residualPitch, uint8_t* dst, int32_t dstPitch, int32_t position,
                                          int32_t rounding) {
    return MCRowCall(MCRowKernels8, 16, ref, refPitch, residual, residualPitch, dst, dstPitch, position, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiMC8x8_8u_C1(const uint8_t* ref, int32_t refPitch, const int16_t* residual,
                                         int32_t residualPitch, uint8_t* dst, int32_t dstPitch, int32_t position,
                                         int32_t rounding) {
    return MC8x8_8u(ref, refPitch, residual, residualPitch, dst, dstPitch, position, rounding);
}

// A single step of the row loop, which stores four rows before it tests the height, so no smaller
// height would work.
ZVOPIX_EXPORT StatusCode zvoiMC8x4_8u_C1(const uint8_t* ref, int32_t refPitch, const int16_t* residual,
                                         int32_t residualPitch, uint8_t* dst, int32_t dstPitch, int32_t position,
                                         int32_t rounding) {
    return MCRowCall(MCRowKernels8, 4, ref, refPitch, residual, residualPitch, dst, dstPitch, position, rounding);
}
