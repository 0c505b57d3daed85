// Stack cases of the MPEG-4, H.263 and H.261 motion-compensation and filter
// exports (see tests/support/stack_caller.h).
#include "tests/support/stack_caller.h"
#include "zvopix.h"

namespace {

using zvopix::test::StackPool;
// Serves both as the pitch argument and as the row step in pointer offsets, so pool.u8[0] + kP + 3
// is row 1, column 3, and pool.u8[0] + 8 * kP + 8 is row 8, column 8.
constexpr int32_t kP = StackPool::kPitch;

}  // namespace

// The loop packs two arguments into one counter: slot >> 1 runs through 0 to 15 and slot & 1
// through 0 and 1, so slot 13 passes 6 and 1. All 32 combinations are called. The source starts at
// row 1, column 3, which leaves a row and three bytes of the plane in front of it.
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

// Elements 0 and 2 of kVectors are both {1, 3}, which makes the equal neighbour; changing one of
// them alone removes that case. Both components go down to -3, so the source starts at row 8,
// column 8 to keep reads above and to the left inside the plane.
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

ZVOPIX_STACK_CASE(zvoiFilter8x8_H261_8u_C1R) {
    call(zvoiFilter8x8_H261_8u_C1R, pool.u8[0] + 3, kP, pool.u8[2] + 1, kP);
    // Source and destination are the same address with the same pitch here, so this call runs the
    // filter in place, while the one before it uses two separate planes.
    call(zvoiFilter8x8_H261_8u_C1R, pool.u8[1], kP, pool.u8[1], kP);
}
ZVOPIX_STACK_CASE(zvoiFilterBlockBoundaryHorEdge_H263_8u_C1IR) {
    call(zvoiFilterBlockBoundaryHorEdge_H263_8u_C1IR, pool.u8[0] + 4 * kP + 3, kP);
}
ZVOPIX_STACK_CASE(zvoiFilterBlockBoundaryVerEdge_H263_8u_C1IR) {
    call(zvoiFilterBlockBoundaryVerEdge_H263_8u_C1IR, pool.u8[0] + 4 * kP + 3, kP);
}
ZVOPIX_STACK_CASE(zvoiFilterDeblocking16x16HorEdge_H263_8u_C1IR) {
    call(zvoiFilterDeblocking16x16HorEdge_H263_8u_C1IR, pool.u8[0] + 4 * kP + 3, kP);
}
ZVOPIX_STACK_CASE(zvoiFilterDeblocking16x16VerEdge_H263_8u_C1IR) {
    call(zvoiFilterDeblocking16x16VerEdge_H263_8u_C1IR, pool.u8[0] + 4 * kP + 3, kP);
}
// The values 1 and 31 are the two ends of the H.263 quantiser range, and 8 lies between them.
ZVOPIX_STACK_CASE(zvoiFilterDeblocking8x8HorEdge_H263_8u_C1IR) {
    for (int32_t qp : {1, 8, 31}) call(zvoiFilterDeblocking8x8HorEdge_H263_8u_C1IR, pool.u8[0] + 4 * kP + 3, kP, qp);
}
ZVOPIX_STACK_CASE(zvoiFilterDeblocking8x8VerEdge_H263_8u_C1IR) {
    for (int32_t qp : {1, 8, 31}) call(zvoiFilterDeblocking8x8VerEdge_H263_8u_C1IR, pool.u8[0] + 4 * kP + 3, kP, qp);
}
// The MPEG-4 edge filter counts near-equal neighbours among ten samples, so at most nine pairs,
// and chooses its flat-area mode when the count reaches the second threshold. A thr2 of 0 is met
// by any block and 10 by none, so the loop reaches both modes.
ZVOPIX_STACK_CASE(zvoiFilterDeblocking8x8HorEdge_MPEG4_8u_C1IR) {
    for (int32_t thr2 : {0, 6, 10})
        call(zvoiFilterDeblocking8x8HorEdge_MPEG4_8u_C1IR, pool.u8[0] + 8 * kP + 3, kP, int32_t{31}, int32_t{255}, thr2);
}
// Starts at column 8 rather than 3 because a vertical edge is filtered with samples from its left
// side as well, and the MPEG-4 filter looks at five of them.
ZVOPIX_STACK_CASE(zvoiFilterDeblocking8x8VerEdge_MPEG4_8u_C1IR) {
    for (int32_t thr2 : {0, 6, 10})
        call(zvoiFilterDeblocking8x8VerEdge_MPEG4_8u_C1IR, pool.u8[0] + 8 * kP + 8, kP, int32_t{31}, int32_t{255}, thr2);
}
ZVOPIX_STACK_CASE(zvoiFilterDeringingThreshold_MPEG4_8u_P3R) {
    call(zvoiFilterDeringingThreshold_MPEG4_8u_P3R, pool.u8[0] + 3, kP, pool.u8[1] + 1, kP, pool.u8[2] + 2, kP,
         pool.out);
}
ZVOPIX_STACK_CASE(zvoiFilterDeringingSmooth8x8_MPEG4_8u_C1R) {
    for (int32_t qp : {1, 2, 31})
        call(zvoiFilterDeringingSmooth8x8_MPEG4_8u_C1R, pool.u8[0] + kP + 3, kP, pool.u8[2] + 1, kP, qp, int32_t{128});
}

namespace {

const int32_t kTrajectory[4] = {3, -2, 5, 1};
const PlaneRect kSpriteRect = {0, 0, 48, 32};

// A warp record with the given number of points in the pool's 32-bit area.
void* WarpRecordIn(StackPool& pool, int32_t points) {
    // Init is called directly, not through call, so in the cases that use this helper only the
    // export under test goes through call. The record always lands in pool.s32[3], so a second use
    // overwrites the first and the returned pointer is good only until then.
    zvoiWarpInit_MPEG4(pool.s32[3], kTrajectory, kTrajectory, points, points == 4 ? 1 : 0, 2, 1, 0, 3, &kSpriteRect,
                       &kSpriteRect);
    return pool.s32[3];
}

}  // namespace

ZVOPIX_STACK_CASE(zvoiWarpGetSize_MPEG4) { call(zvoiWarpGetSize_MPEG4, pool.out); }
ZVOPIX_STACK_CASE(zvoiWarpInit_MPEG4) {
    // The mask wraps the row index: points 0 to 3 use rows 0 to 3 and points 4 returns to row 0.
    // The argument after points is 1 for four points and 0 otherwise, as in WarpRecordIn.
    for (int32_t points = 0; points <= 4; ++points)
        call(zvoiWarpInit_MPEG4, static_cast<void*>(pool.s32[points & 3] + 1), kTrajectory, kTrajectory, points,
             points == 4 ? int32_t{1} : int32_t{0}, int32_t{2}, int32_t{1}, int32_t{0}, int32_t{3}, &kSpriteRect,
             &kSpriteRect);
}
ZVOPIX_STACK_CASE(zvoiCalcGlobalMV_MPEG4) {
    for (int32_t points = 0; points <= 3; ++points) {
        // The record has to be rebuilt before each call because it depends on points. The output
        // pointer moves on by points, so the four results land in separate vectors of pool.out.
        const void* record = WarpRecordIn(pool, points);
        call(zvoiCalcGlobalMV_MPEG4, int32_t{16}, int32_t{16}, reinterpret_cast<MotionVector16*>(pool.out) + points,
             record);
    }
}
ZVOPIX_STACK_CASE(zvoiChangeSpriteBrightness_MPEG4_8u_C1IR) {
    for (int32_t change : {-50, 30})
        call(zvoiChangeSpriteBrightness_MPEG4_8u_C1IR, pool.u8[1] + 3, kP, int32_t{21}, int32_t{5}, change);
}
