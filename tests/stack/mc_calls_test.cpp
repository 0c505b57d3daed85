// Stack cases of the block motion-compensation exports (see
// tests/support/stack_caller.h).
#include "tests/support/stack_caller.h"
#include "zvopix.h"

namespace {

using zvopix::test::StackPool;
// Pitch shared by the reference and output planes; the residual blocks have their own step.
constexpr int32_t kP = StackPool::kPitch;

}  // namespace
ZVOPIX_STACK_CASE(zvoiMC16x16_8u_C1) {
    // slot packs two arguments: bit 0 is the last one and the bits above it give 0, 4, 8 or 12.
    // Slot 5, for example, passes 4 * 2 = 8 and 1. off moves the residual and the output by one
    // element, so each of the eight combinations also runs from a shifted start, 16 calls in all.
    // The reference starts at row 1, column 3, which leaves samples above and to the left.
    for (int32_t slot = 0; slot < 8; ++slot)
        for (int32_t off : {0, 1})
            call(zvoiMC16x16_8u_C1, pool.u8[0] + kP + 3, kP, pool.s16[0] + off, 32, pool.u8[2] + off, kP, 4 * (slot >> 1),
                 slot & 1);
}
ZVOPIX_STACK_CASE(zvoiMC16x8_8u_C1) {
    for (int32_t slot = 0; slot < 8; ++slot)
        for (int32_t off : {0, 1})
            call(zvoiMC16x8_8u_C1, pool.u8[0] + kP + 3, kP, pool.s16[0] + off, 32, pool.u8[2] + off, kP, 4 * (slot >> 1),
                 slot & 1);
}
ZVOPIX_STACK_CASE(zvoiMC16x8UV_8u_C1) {
    // Keeps the step of 32 used by the other 16-wide blocks.
    for (int32_t slot = 0; slot < 8; ++slot)
        for (int32_t off : {0, 1})
            call(zvoiMC16x8UV_8u_C1, pool.u8[0] + kP + 3, kP, pool.s16[0] + off, 32, pool.u8[2] + off, kP, 4 * (slot >> 1),
                 slot & 1);
}
ZVOPIX_STACK_CASE(zvoiMC16x4_8u_C1) {
    for (int32_t slot = 0; slot < 8; ++slot)
        for (int32_t off : {0, 1})
            call(zvoiMC16x4_8u_C1, pool.u8[0] + kP + 3, kP, pool.s16[0] + off, 32, pool.u8[2] + off, kP, 4 * (slot >> 1),
                 slot & 1);
}
ZVOPIX_STACK_CASE(zvoiMC8x16_8u_C1) {
    // The residual step drops to 16, which is eight 16-bit values in bytes, just as 32 is sixteen
    // of them for the wider blocks. Changing a block width means changing this step too.
    for (int32_t slot = 0; slot < 8; ++slot)
        for (int32_t off : {0, 1})
            call(zvoiMC8x16_8u_C1, pool.u8[0] + kP + 3, kP, pool.s16[0] + off, 16, pool.u8[2] + off, kP, 4 * (slot >> 1),
                 slot & 1);
}
ZVOPIX_STACK_CASE(zvoiMC8x8_8u_C1) {
    for (int32_t slot = 0; slot < 8; ++slot)
        for (int32_t off : {0, 1})
            call(zvoiMC8x8_8u_C1, pool.u8[0] + kP + 3, kP, pool.s16[0] + off, 16, pool.u8[2] + off, kP, 4 * (slot >> 1),
                 slot & 1);
}
ZVOPIX_STACK_CASE(zvoiMC8x4_8u_C1) {
    for (int32_t slot = 0; slot < 8; ++slot)
        for (int32_t off : {0, 1})
            call(zvoiMC8x4_8u_C1, pool.u8[0] + kP + 3, kP, pool.s16[0] + off, 16, pool.u8[2] + off, kP, 4 * (slot >> 1),
                 slot & 1);
}
ZVOPIX_STACK_CASE(zvoiMC16x16B_8u_C1) {
    // slot now packs three arguments: bit 0 is the last one, bits 1 and 2 give the position for
    // the first reference, and bits 3 and 4 the position for the second. Slot 13 passes 4 * 2 = 8,
    // 4 * 1 = 4 and 1. The mask with 3 is needed to keep the second position's bits out of the
    // first. The references come from different planes and columns, 3 and 5, and with off the case
    // makes 64 calls.
    for (int32_t slot = 0; slot < 32; ++slot)
        for (int32_t off : {0, 1})
            call(zvoiMC16x16B_8u_C1, pool.u8[0] + kP + 3, kP, 4 * ((slot >> 1) & 3), pool.u8[1] + 5, kP, 4 * (slot >> 3),
                 pool.s16[0] + off, 32, pool.u8[2] + off, kP, slot & 1);
}
ZVOPIX_STACK_CASE(zvoiMC16x8B_8u_C1) {
    for (int32_t slot = 0; slot < 32; ++slot)
        for (int32_t off : {0, 1})
            call(zvoiMC16x8B_8u_C1, pool.u8[0] + kP + 3, kP, 4 * ((slot >> 1) & 3), pool.u8[1] + 5, kP, 4 * (slot >> 3),
                 pool.s16[0] + off, 32, pool.u8[2] + off, kP, slot & 1);
}
ZVOPIX_STACK_CASE(zvoiMC16x8BUV_8u_C1) {
    for (int32_t slot = 0; slot < 32; ++slot)
        for (int32_t off : {0, 1})
            call(zvoiMC16x8BUV_8u_C1, pool.u8[0] + kP + 3, kP, 4 * ((slot >> 1) & 3), pool.u8[1] + 5, kP, 4 * (slot >> 3),
                 pool.s16[0] + off, 32, pool.u8[2] + off, kP, slot & 1);
}
ZVOPIX_STACK_CASE(zvoiMC16x4B_8u_C1) {
    for (int32_t slot = 0; slot < 32; ++slot)
        for (int32_t off : {0, 1})
            call(zvoiMC16x4B_8u_C1, pool.u8[0] + kP + 3, kP, 4 * ((slot >> 1) & 3), pool.u8[1] + 5, kP, 4 * (slot >> 3),
                 pool.s16[0] + off, 32, pool.u8[2] + off, kP, slot & 1);
}
ZVOPIX_STACK_CASE(zvoiMC8x16B_8u_C1) {
    // Same 32 slots as the 16-wide forms, with the 8-wide residual step of 16.
    for (int32_t slot = 0; slot < 32; ++slot)
        for (int32_t off : {0, 1})
            call(zvoiMC8x16B_8u_C1, pool.u8[0] + kP + 3, kP, 4 * ((slot >> 1) & 3), pool.u8[1] + 5, kP, 4 * (slot >> 3),
                 pool.s16[0] + off, 16, pool.u8[2] + off, kP, slot & 1);
}
ZVOPIX_STACK_CASE(zvoiMC8x8B_8u_C1) {
    for (int32_t slot = 0; slot < 32; ++slot)
        for (int32_t off : {0, 1})
            call(zvoiMC8x8B_8u_C1, pool.u8[0] + kP + 3, kP, 4 * ((slot >> 1) & 3), pool.u8[1] + 5, kP, 4 * (slot >> 3),
                 pool.s16[0] + off, 16, pool.u8[2] + off, kP, slot & 1);
}
ZVOPIX_STACK_CASE(zvoiMC8x4B_8u_C1) {
    for (int32_t slot = 0; slot < 32; ++slot)
        for (int32_t off : {0, 1})
            call(zvoiMC8x4B_8u_C1, pool.u8[0] + kP + 3, kP, 4 * ((slot >> 1) & 3), pool.u8[1] + 5, kP, 4 * (slot >> 3),
                 pool.s16[0] + off, 16, pool.u8[2] + off, kP, slot & 1);
}
ZVOPIX_STACK_CASE(zvoiMC4x8_8u_C1) {
    // The small blocks loop over position directly, through 0, 4, 8 and 12. Rounding takes 5 as
    // well as 0 and 1, a value with bits set above the lowest one. The output always starts at
    // column 1, so there is no off loop and the case makes 12 calls.
    for (int32_t position = 0; position < 16; position += 4)
        for (int32_t rounding : {0, 1, 5})
            call(zvoiMC4x8_8u_C1, pool.u8[0] + kP + 3, kP, pool.s16[0], 16, pool.u8[2] + 1, kP, position, rounding);
}
ZVOPIX_STACK_CASE(zvoiMC4x4_8u_C1) {
    for (int32_t position = 0; position < 16; position += 4)
        for (int32_t rounding : {0, 1, 5})
            call(zvoiMC4x4_8u_C1, pool.u8[0] + kP + 3, kP, pool.s16[0], 16, pool.u8[2] + 1, kP, position, rounding);
}
ZVOPIX_STACK_CASE(zvoiMC4x2_8u_C1) {
    for (int32_t position = 0; position < 16; position += 4)
        for (int32_t rounding : {0, 1, 5})
            call(zvoiMC4x2_8u_C1, pool.u8[0] + kP + 3, kP, pool.s16[0], 16, pool.u8[2] + 1, kP, position, rounding);
}
ZVOPIX_STACK_CASE(zvoiMC2x4_8u_C1) {
    // The residual step stays 16 even for blocks two samples wide, so rows are eight values apart
    // and the rest of each is unused.
    for (int32_t position = 0; position < 16; position += 4)
        for (int32_t rounding : {0, 1, 5})
            call(zvoiMC2x4_8u_C1, pool.u8[0] + kP + 3, kP, pool.s16[0], 16, pool.u8[2] + 1, kP, position, rounding);
}
ZVOPIX_STACK_CASE(zvoiMC2x2_8u_C1) {
    for (int32_t position = 0; position < 16; position += 4)
        for (int32_t rounding : {0, 1, 5})
            call(zvoiMC2x2_8u_C1, pool.u8[0] + kP + 3, kP, pool.s16[0], 16, pool.u8[2] + 1, kP, position, rounding);
}
ZVOPIX_STACK_CASE(zvoiMC4x8B_8u_C1) {
    // Sixteen slots cover each pair of positions once. The last argument reuses slot & 3, so it
    // runs from 0 to 3 in step with the first position and is not varied on its own: slot 6 passes
    // 8, 4 and 2. Trying each value with each pair would need a wider slot.
    for (int32_t slot = 0; slot < 16; ++slot)
        call(zvoiMC4x8B_8u_C1, pool.u8[0] + kP + 3, kP, 4 * (slot & 3), pool.u8[1] + 5, kP, 4 * (slot >> 2), pool.s16[0], 16,
             pool.u8[2] + 1, kP, slot & 3);
}
ZVOPIX_STACK_CASE(zvoiMC4x4B_8u_C1) {
    for (int32_t slot = 0; slot < 16; ++slot)
        call(zvoiMC4x4B_8u_C1, pool.u8[0] + kP + 3, kP, 4 * (slot & 3), pool.u8[1] + 5, kP, 4 * (slot >> 2), pool.s16[0], 16,
             pool.u8[2] + 1, kP, slot & 3);
}
ZVOPIX_STACK_CASE(zvoiMC4x2B_8u_C1) {
    for (int32_t slot = 0; slot < 16; ++slot)
        call(zvoiMC4x2B_8u_C1, pool.u8[0] + kP + 3, kP, 4 * (slot & 3), pool.u8[1] + 5, kP, 4 * (slot >> 2), pool.s16[0], 16,
             pool.u8[2] + 1, kP, slot & 3);
}
ZVOPIX_STACK_CASE(zvoiMC2x4B_8u_C1) {
    for (int32_t slot = 0; slot < 16; ++slot)
        call(zvoiMC2x4B_8u_C1, pool.u8[0] + kP + 3, kP, 4 * (slot & 3), pool.u8[1] + 5, kP, 4 * (slot >> 2), pool.s16[0], 16,
             pool.u8[2] + 1, kP, slot & 3);
}
ZVOPIX_STACK_CASE(zvoiMC2x2B_8u_C1) {
    // The smallest bidirectional block, driven by the same sixteen slots as the larger ones.
    for (int32_t slot = 0; slot < 16; ++slot)
        call(zvoiMC2x2B_8u_C1, pool.u8[0] + kP + 3, kP, 4 * (slot & 3), pool.u8[1] + 5, kP, 4 * (slot >> 2), pool.s16[0], 16,
             pool.u8[2] + 1, kP, slot & 3);
}
ZVOPIX_STACK_CASE(zvoiInterpolateAverage16x16_8u_C1IR) {
    // Here the position is passed as 0 to 3, not multiplied by 4 as in the cases above; slot 5
    // gives 2 and 1. off shifts the two pointers in opposite ways: with 0 the source is at column
    // 3 and the output at column 0, with 1 the source is at column 0 and the output at column 1.
    for (int32_t slot = 0; slot < 8; ++slot)
        for (int32_t off : {0, 1})
            call(zvoiInterpolateAverage16x16_8u_C1IR, pool.u8[0] + kP + 3 - 3 * off, kP, pool.u8[2] + off, kP, slot >> 1, slot & 1);
}
ZVOPIX_STACK_CASE(zvoiInterpolateAverage16x8_8u_C1IR) {
    for (int32_t slot = 0; slot < 8; ++slot)
        for (int32_t off : {0, 1})
            call(zvoiInterpolateAverage16x8_8u_C1IR, pool.u8[0] + kP + 3 - 3 * off, kP, pool.u8[2] + off, kP, slot >> 1, slot & 1);
}
ZVOPIX_STACK_CASE(zvoiInterpolateAverage8x8_8u_C1IR) {
    for (int32_t slot = 0; slot < 8; ++slot)
        for (int32_t off : {0, 1})
            call(zvoiInterpolateAverage8x8_8u_C1IR, pool.u8[0] + kP + 3 - 3 * off, kP, pool.u8[2] + off, kP, slot >> 1, slot & 1);
}
ZVOPIX_STACK_CASE(zvoiInterpolateAverage8x4_8u_C1IR) {
    // No residual is passed in these averaging cases, so there is no step to adapt to the block
    // width.
    for (int32_t slot = 0; slot < 8; ++slot)
        for (int32_t off : {0, 1})
            call(zvoiInterpolateAverage8x4_8u_C1IR, pool.u8[0] + kP + 3 - 3 * off, kP, pool.u8[2] + off, kP, slot >> 1, slot & 1);
}
