// Stack cases of the H.264 chroma interpolation exports (see
// tests/support/stack_caller.h).
#include "tests/support/stack_caller.h"
#include "zvopix.h"

namespace {

using zvopix::test::StackPool;
constexpr int32_t kP = StackPool::kPitch;

// Every slot of the 8-bit table: width 2, 4, 8 with no, a horizontal, a
// vertical and both fractions.
constexpr int32_t kWidths[3] = {2, 4, 8};

}  // namespace

ZVOPIX_STACK_CASE(zvoiInterpolateChroma_H264_8u_C1R) {
    for (int32_t w : kWidths)
        for (int32_t c = 0; c < 4; ++c)
            call(zvoiInterpolateChroma_H264_8u_C1R, pool.u8[0] + 2 * kP + 3, kP, pool.u8[2] + 4 * w * c, kP,
                 c & 1 ? 3 : 0, c & 2 ? 5 : 0, w, int32_t{8});
}
ZVOPIX_STACK_CASE(zvoiInterpolateChromaTop_H264_8u_C1R) {
    for (int32_t w : kWidths)
        for (int32_t c = 0; c < 4; ++c)
            call(zvoiInterpolateChromaTop_H264_8u_C1R, pool.u8[0] + 2 * kP + 3, kP, pool.u8[2] + 4 * w * c, kP,
                 c & 1 ? 3 : 0, c & 2 ? 5 : 0, c, w, int32_t{8});
}
ZVOPIX_STACK_CASE(zvoiInterpolateChromaBottom_H264_8u_C1R) {
    for (int32_t w : kWidths)
        for (int32_t c = 0; c < 4; ++c)
            call(zvoiInterpolateChromaBottom_H264_8u_C1R, pool.u8[0] + 2 * kP + 3, kP, pool.u8[2] + 4 * w * c, kP,
                 c & 1 ? 3 : 0, c & 2 ? 5 : 0, c, w, int32_t{8});
}
ZVOPIX_STACK_CASE(zvoiInterpolateChroma_H264_16u_C1R) {
    for (int32_t c = 0; c < 4; ++c) {
        const SubpelBlockRecord_16u r = {pool.u16[0] + 2 * kP / 2 + 1, kP / 2, pool.u16[2] + 8 * c, kP / 2,
                                         c & 1 ? 3 : 0, c & 2 ? 5 : 0, 8, 8, 10};
        call(zvoiInterpolateChroma_H264_16u_C1R, &r);
    }
}
ZVOPIX_STACK_CASE(zvoiInterpolateChromaTop_H264_16u_C1R) {
    for (int32_t c = 0; c < 4; ++c) {
        const SubpelBlockRecord_16u r = {pool.u16[0] + 2 * kP / 2 + 1, kP / 2, pool.u16[2] + 8 * c, kP / 2,
                                         c & 1 ? 3 : 0, c & 2 ? 5 : 0, 8, 8, 10};
        call(zvoiInterpolateChromaTop_H264_16u_C1R, &r, c);
    }
}
ZVOPIX_STACK_CASE(zvoiInterpolateChromaBottom_H264_16u_C1R) {
    for (int32_t c = 0; c < 4; ++c) {
        const SubpelBlockRecord_16u r = {pool.u16[0] + 2 * kP / 2 + 1, kP / 2, pool.u16[2] + 8 * c, kP / 2,
                                         c & 1 ? 3 : 0, c & 2 ? 5 : 0, 8, 8, 10};
        call(zvoiInterpolateChromaBottom_H264_16u_C1R, &r, c);
    }
}
// In the frame, and across its left-top and right-bottom corners (the fetch).
ZVOPIX_STACK_CASE(zvoiInterpolateChromaBlock_H264_8u_P2R) {
    for (int32_t mv : {0, 29, -45, 61})
        for (int32_t w : kWidths) {
            const MotionBlockRecord_8u r = {pool.u8[0], pool.u8[1], kP, pool.u8[2] + 2 * w, pool.u8[3] + 2 * w, kP,
                                            24, 20, w, 8, 12, 8, mv, mv};
            call(zvoiInterpolateChromaBlock_H264_8u_P2R, &r);
        }
}
ZVOPIX_STACK_CASE(zvoiInterpolateChromaBlock_H264_16u_P2R) {
    for (int32_t mv : {0, 29, -45, 61})
        for (int32_t w : {2, 6, 14}) {
            const MotionBlockRecord_16u r = {pool.u16[0], pool.u16[1], kP / 2, pool.u16[2] + w, pool.u16[3] + w, kP / 2,
                                             24, 20, w, 8, 8, 8, mv, mv, 10};
            call(zvoiInterpolateChromaBlock_H264_16u_P2R, &r);
        }
}
