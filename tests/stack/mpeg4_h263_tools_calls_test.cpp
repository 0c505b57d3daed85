// Stack cases of the H.263 picture-tool exports (see tests/support/stack_caller.h).
#include "tests/support/stack_caller.h"
#include "zvopix.h"

namespace {

using zvopix::test::StackPool;
constexpr int32_t kP = StackPool::kPitch;

}  // namespace

// The source starts one row down and 3 bytes in, so there are pool bytes above and to the left of
// it. All four positions use the same area of u8[2], each finding it as the previous call left it.
ZVOPIX_STACK_CASE(zvoiAddBackPredPB_H263_8u_C1R) {
    for (int32_t position = 0; position < 4; ++position)
        call(zvoiAddBackPredPB_H263_8u_C1R, pool.u8[0] + kP + 3, kP, int32_t{13}, int32_t{9}, pool.u8[2] + 1, kP,
             position);
}
ZVOPIX_STACK_CASE(zvoiUpsampleFour8x8_H263_16s_C1R) {
    call(zvoiUpsampleFour8x8_H263_16s_C1R, static_cast<const int16_t*>(pool.s16[0]), int32_t{16}, pool.s16[2],
         int32_t{32});
}
// The steps are those of the upsampling case swapped: 32 for the source and 16 for the
// destination.
ZVOPIX_STACK_CASE(zvoiDownsampleFour16x16_H263_16s_C1R) {
    call(zvoiDownsampleFour16x16_H263_16s_C1R, static_cast<const int16_t*>(pool.s16[0]), int32_t{32}, pool.s16[2],
         int32_t{16});
}
ZVOPIX_STACK_CASE(zvoiSpatialInterpolation_H263_8u_C1R) {
    for (int32_t direction : {1, 2, 3})
        call(zvoiSpatialInterpolation_H263_8u_C1R, pool.u8[0] + 3, kP, int32_t{22}, int32_t{8}, pool.u8[2] + 1, kP,
             direction);
}
// Both fill values run with both roundings, four calls in all, into the same destination.
ZVOPIX_STACK_CASE(zvoiUpsampleFour_H263_8u_C1R) {
    for (int32_t fill : {-1, 16})
        for (int32_t rounding = 0; rounding < 2; ++rounding)
            call(zvoiUpsampleFour_H263_8u_C1R, pool.u8[0] + 3, kP, int32_t{22}, int32_t{8}, pool.u8[2] + 1, kP,
                 rounding, fill);
}
ZVOPIX_STACK_CASE(zvoiDownsampleFour_H263_8u_C1R) {
    for (int32_t rounding = 0; rounding < 2; ++rounding)
        call(zvoiDownsampleFour_H263_8u_C1R, pool.u8[0] + 3, kP, int32_t{37}, int32_t{21}, pool.u8[2] + 1, kP,
             rounding);
}
// Runs three modes with both accuracies, and accuracy fills two arguments at once. The second and
// third planes share pool rows: the third starts 32 bytes along in the source and 24 in the
// destination. At half the picture width they need 16 and 20 bytes, so they stay apart; a wider
// picture needs larger gaps.
ZVOPIX_STACK_CASE(zvoiResample_H263_8u_P3R) {
    static const int16_t kWarp[8] = {3, -2, 5, 1, -4, 2, 1, -1};
    static const int32_t kColour[3] = {40, 120, 200};
    for (int32_t mode : {0, 1, 3})
        for (int32_t accuracy = 0; accuracy < 2; ++accuracy)
            call(zvoiResample_H263_8u_P3R, static_cast<const uint8_t*>(pool.u8[0]), kP, int32_t{32}, int32_t{20},
                 static_cast<const uint8_t*>(pool.u8[1]), kP, static_cast<const uint8_t*>(pool.u8[1] + 32), kP,
                 pool.u8[2], kP, int32_t{40}, int32_t{24}, pool.u8[3], kP, pool.u8[3] + 24, kP, kWarp, accuracy,
                 accuracy, mode, kColour);
}
