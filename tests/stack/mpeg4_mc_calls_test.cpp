// Stack cases of the MPEG-4, H.263 and H.261 motion-compensation and filter
// exports (see tests/support/stack_caller.h).
#include "tests/support/stack_caller.h"
#include "zvopix.h"

namespace {

using zvopix::test::StackPool;
constexpr int32_t kP = StackPool::kPitch;

}  // namespace

ZVOPIX_STACK_CASE(zvoiCopy16x16QP_MPEG4_8u_C1R) {
    for (int32_t slot = 0; slot < 32; ++slot)
        call(zvoiCopy16x16QP_MPEG4_8u_C1R, pool.u8[0] + kP + 3, kP, pool.u8[2] + 1, kP, slot >> 1, slot & 1);
}
ZVOPIX_STACK_CASE(zvoiCopy16x8QP_MPEG4_8u_C1R) {
    for (int32_t slot = 0; slot < 32; ++slot)
        call(zvoiCopy16x8QP_MPEG4_8u_C1R, pool.u8[0] + kP + 3, kP, pool.u8[2], kP, slot >> 1, slot & 1);
}
ZVOPIX_STACK_CASE(zvoiCopy8x8QP_MPEG4_8u_C1R) {
    for (int32_t slot = 0; slot < 32; ++slot)
        call(zvoiCopy8x8QP_MPEG4_8u_C1R, pool.u8[0] + kP + 3, kP, pool.u8[2] + 5, kP, slot >> 1, slot & 1);
}

namespace {

// Vectors that reach every copy slot and the shortcut of an equal neighbour.
const MotionVector16 kVectors[5] = {{1, 3}, {-1, 2}, {1, 3}, {2, -3}, {-3, -1}};

}  // namespace

ZVOPIX_STACK_CASE(zvoiOBMC8x8HP_MPEG4_8u_C1R) {
    for (int32_t rounding = 0; rounding < 2; ++rounding)
        call(zvoiOBMC8x8HP_MPEG4_8u_C1R, pool.u8[0] + 8 * kP + 8, kP, pool.u8[2] + 1, kP, &kVectors[0],
             &kVectors[1], &kVectors[2], &kVectors[3], &kVectors[4], rounding);
}
ZVOPIX_STACK_CASE(zvoiOBMC16x16HP_MPEG4_8u_C1R) {
    for (int32_t rounding = 0; rounding < 2; ++rounding)
        call(zvoiOBMC16x16HP_MPEG4_8u_C1R, pool.u8[0] + 8 * kP + 8, kP, pool.u8[2] + 1, kP, &kVectors[0],
             &kVectors[1], &kVectors[2], &kVectors[3], &kVectors[4], rounding);
}
ZVOPIX_STACK_CASE(zvoiOBMC8x8QP_MPEG4_8u_C1R) {
    for (int32_t rounding = 0; rounding < 2; ++rounding)
        call(zvoiOBMC8x8QP_MPEG4_8u_C1R, pool.u8[0] + 8 * kP + 8, kP, pool.u8[2] + 1, kP, &kVectors[0],
             &kVectors[1], &kVectors[2], &kVectors[3], &kVectors[4], rounding);
}
