// Stack cases of the H.264 luma interpolation exports (see
// tests/support/stack_caller.h).
#include "tests/support/stack_caller.h"
#include "zvopix.h"

namespace {

using zvopix::test::StackPool;
constexpr int32_t kP = StackPool::kPitch;
constexpr int32_t kP16 = StackPool::kPitch / 2;  // 16-bit samples per row

}  // namespace

ZVOPIX_STACK_CASE(zvoiInterpolateLuma_H264_8u_C1R) {
    for (int32_t pos = 0; pos < 16; ++pos)
        call(zvoiInterpolateLuma_H264_8u_C1R, pool.u8[0] + 4 * kP + 4, kP, pool.u8[2] + 16 * (pos & 1), kP, pos & 3,
             pos >> 2, 16 >> (pos & 1), 16 >> ((pos >> 1) & 1));
}
ZVOPIX_STACK_CASE(zvoiInterpolateLumaTop_H264_8u_C1R) {
    for (int32_t pos = 0; pos < 16; ++pos)
        call(zvoiInterpolateLumaTop_H264_8u_C1R, pool.u8[0] + 4 * kP + 4, kP, pool.u8[2] + 16 * (pos & 1), kP,
             pos & 3, pos >> 2, 2, 16, 8 + 8 * (pos & 1));
}
ZVOPIX_STACK_CASE(zvoiInterpolateLumaBottom_H264_8u_C1R) {
    for (int32_t pos = 0; pos < 16; ++pos)
        call(zvoiInterpolateLumaBottom_H264_8u_C1R, pool.u8[0] + 4 * kP + 4, kP, pool.u8[2] + 16 * (pos & 1), kP,
             pos & 3, pos >> 2, 3, 16, 8 + 8 * (pos & 1));
}
ZVOPIX_STACK_CASE(zvoiInterpolateLumaBlock_H264_8u_P1R) {
    for (int32_t pos = 0; pos < 16; ++pos) {
        const MotionBlockRecord_8u r{pool.u8[0], nullptr, kP, pool.u8[2] + 16 * (pos & 1), nullptr, kP, 48, 36,
                                     16 >> (pos & 1), 16, 8 * (pos & 3), 4, 4 * (pos & 2) - 40 + (pos & 3), pos >> 2};
        call(zvoiInterpolateLumaBlock_H264_8u_P1R, &r);
    }
}
ZVOPIX_STACK_CASE(zvoiInterpolateLumaBlock_H264_16u_P1R) {
    for (int32_t pos = 0; pos < 16; ++pos) {
        const MotionBlockRecord_16u r{pool.u16[0], nullptr, kP16, pool.u16[2] + 16 * (pos & 1), nullptr, kP16, 24, 30,
                                      16 >> (pos & 1), 8, 4 * (pos & 3), 4, 4 * (pos & 2) - 20 + (pos & 3), pos >> 2,
                                      10};
        call(zvoiInterpolateLumaBlock_H264_16u_P1R, &r);
    }
}
ZVOPIX_STACK_CASE(zvoiInterpolateLuma_H264_16u_C1R) {
    for (int32_t pos = 0; pos < 16; ++pos) {
        const SubpelBlockRecord_16u r{pool.u16[0] + 4 * kP16 + 4, kP16, pool.u16[2] + 8 * (pos & 1), kP16, pos & 3,
                                      pos >> 2, 8 << (pos & 1), 8, 10};
        call(zvoiInterpolateLuma_H264_16u_C1R, &r);
    }
}
ZVOPIX_STACK_CASE(zvoiInterpolateLumaTop_H264_16u_C1R) {
    for (int32_t pos = 0; pos < 16; ++pos) {
        const SubpelBlockRecord_16u r{pool.u16[0] + 4 * kP16 + 4, kP16, pool.u16[2], kP16, pos & 3, pos >> 2, 8, 8, 10};
        call(zvoiInterpolateLumaTop_H264_16u_C1R, &r, 2);
    }
}
ZVOPIX_STACK_CASE(zvoiInterpolateLumaBottom_H264_16u_C1R) {
    for (int32_t pos = 0; pos < 16; ++pos) {
        const SubpelBlockRecord_16u r{pool.u16[0] + 4 * kP16 + 4, kP16, pool.u16[2], kP16, pos & 3, pos >> 2, 8, 8, 10};
        call(zvoiInterpolateLumaBottom_H264_16u_C1R, &r, 3);
    }
}
