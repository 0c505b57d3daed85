// Stack cases of the H.264 averaging, weighting, plane expansion and
// deblocking exports (see tests/support/stack_caller.h).
#include "tests/support/stack_caller.h"
#include "zvopix.h"

namespace {

using zvopix::test::StackPool;
constexpr int32_t kP = StackPool::kPitch;
constexpr int kSides[4] = {2, 4, 8, 16};

const uint8_t kAlpha[2] = {40, 30}, kBeta[2] = {12, 10};
const uint8_t kTc0[16] = {1, 2, 3, 4, 0, 1, 2, 3, 4, 5, 6, 7, 1, 1, 1, 1};
const uint8_t kBs[16] = {4, 4, 4, 4, 2, 1, 3, 2, 2, 2, 0, 1, 3, 3, 3, 3};
const uint8_t kBs2[16] = {2, 2, 1, 1, 1, 2, 3, 2, 0, 2, 3, 1, 3, 1, 3, 3};

}  // namespace

ZVOPIX_STACK_CASE(zvoiInterpolateBlock_H264_8u_P2P1R) {
    for (int w : {2, 4, 5, 8, 16})
        for (int h : {2, 4, 8, 16}) call(zvoiInterpolateBlock_H264_8u_P2P1R, pool.u8[0], pool.u8[1], pool.u8[2], w, h, kP);
}
ZVOPIX_STACK_CASE(zvoiInterpolateBlock_H264_8u_P3P1R) {
    for (int w : {2, 4, 7, 8, 16})
        for (int h : {2, 4, 8, 16})
            call(zvoiInterpolateBlock_H264_8u_P3P1R, pool.u8[0] + 1, pool.u8[1], pool.u8[2], w, h, kP, kP, kP);
}
ZVOPIX_STACK_CASE(zvoiBiDirWeightBlock_H264_8u_P2P1R) {
    for (int w : kSides)
        for (int h : kSides)
            for (int32_t w1 : {32, 300, 70000})
                call(zvoiBiDirWeightBlock_H264_8u_P2P1R, pool.u8[0], pool.u8[1], pool.u8[2], kP, kP, 5, w1, -3, 20, 4, w, h);
}
ZVOPIX_STACK_CASE(zvoiBiDirWeightBlock_H264_8u_P3P1R) {
    for (int w : kSides)
        for (int h : kSides)
            for (int32_t w1 : {32, 300, 70000})
                call(zvoiBiDirWeightBlock_H264_8u_P3P1R, pool.u8[0], pool.u8[1] + 3, pool.u8[2], kP, kP, kP, 5, w1, -3,
                     20, 4, w, h);
}
ZVOPIX_STACK_CASE(zvoiBiDirWeightBlockImplicit_H264_8u_P2P1R) {
    for (int w : kSides)
        for (int h : kSides)
            for (int32_t w1 : {32, -64, 70000})
                call(zvoiBiDirWeightBlockImplicit_H264_8u_P2P1R, pool.u8[0], pool.u8[1], pool.u8[2], kP, kP, w1, 32, w, h);
}
ZVOPIX_STACK_CASE(zvoiBiDirWeightBlockImplicit_H264_8u_P3P1R) {
    for (int w : {1, 4, 16})
        call(zvoiBiDirWeightBlockImplicit_H264_8u_P3P1R, pool.u8[0], pool.u8[1], pool.u8[2], kP, kP, kP, 40, 24, w, 5);
}
ZVOPIX_STACK_CASE(zvoiBidir_H264_16u_P2P1R) {
    for (int w : {2, 7, 16}) {
        const BiPredRecord_16u rec{pool.u16[0], kP / 2, pool.u16[1], kP / 2, pool.u16[2], kP / 2, w, 16, 10};
        call(zvoiBidir_H264_16u_P2P1R, &rec);
    }
}
ZVOPIX_STACK_CASE(zvoiBidirWeight_H264_16u_P2P1R) {
    for (int w : kSides) {
        const BiPredRecord_16u rec{pool.u16[0], kP / 2, pool.u16[1], kP / 2, pool.u16[2], kP / 2, w, 8, 10};
        call(zvoiBidirWeight_H264_16u_P2P1R, &rec, 5, 40, -3, 24, 5);
        call(zvoiBidirWeight_H264_16u_P2P1R, &rec, 5, 70000, -3, 24, 5);
    }
}
ZVOPIX_STACK_CASE(zvoiBidirWeightImplicit_H264_16u_P2P1R) {
    for (int w : kSides) {
        const BiPredRecord_16u rec{pool.u16[0], kP / 2, pool.u16[1], kP / 2, pool.u16[2], kP / 2, w, 4, 12};
        call(zvoiBidirWeightImplicit_H264_16u_P2P1R, &rec, 40, 24);
    }
}
ZVOPIX_STACK_CASE(zvoiUniDirWeightBlock_H264_8u_C1R) {
    for (int w : kSides)
        for (int32_t weight : {33, 1000}) call(zvoiUniDirWeightBlock_H264_8u_C1R, pool.u8[2], kP, 5, weight, -4, w, 8);
}
ZVOPIX_STACK_CASE(zvoiUniDirWeightBlock_H264_8u_C1IR) {
    for (int w : kSides)
        for (int32_t weight : {33, 1000}) call(zvoiUniDirWeightBlock_H264_8u_C1IR, pool.u8[2], kP, 5, weight, -4, w, 16);
}
ZVOPIX_STACK_CASE(zvoiUnidirWeight_H264_16u_IP2P1R) {
    for (int w : kSides) call(zvoiUnidirWeight_H264_16u_IP2P1R, pool.u16[2], kP / 2, 5, 33, -4, w, 8, 10);
}
ZVOPIX_STACK_CASE(zvoiWeightedAverage_H264_8u_C1IR) {
    for (int w : kSides)
        for (int32_t w1 : {40, 1000}) call(zvoiWeightedAverage_H264_8u_C1IR, pool.u8[0], pool.u8[2], kP, w1, 24, 6, 2, w, 8);
}
ZVOPIX_STACK_CASE(zvoiExpandPlane_H264_8u_C1R) {
    for (int32_t mode = 0; mode < 3; ++mode)
        call(zvoiExpandPlane_H264_8u_C1R, pool.u8[1 + mode] + 8 * kP + 8, 16, 8, kP, 8, mode);
}
ZVOPIX_STACK_CASE(zvoiFilterDeblockingLuma_VerEdge_H264_8u_C1IR) {
    for (const uint8_t* bs : {kBs, kBs2})
        call(zvoiFilterDeblockingLuma_VerEdge_H264_8u_C1IR, pool.u8[0] + 4 * kP + 8, kP, kAlpha, kBeta, kTc0, bs);
}
ZVOPIX_STACK_CASE(zvoiFilterDeblockingLuma_HorEdge_H264_8u_C1IR) {
    for (const uint8_t* bs : {kBs, kBs2})
        call(zvoiFilterDeblockingLuma_HorEdge_H264_8u_C1IR, pool.u8[1] + 4 * kP + 8, kP, kAlpha, kBeta, kTc0, bs);
}
ZVOPIX_STACK_CASE(zvoiFilterDeblockingLuma_VerEdge_MBAFF_H264_8u_C1IR) {
    for (const uint8_t* bs : {kBs, kBs2})
        call(zvoiFilterDeblockingLuma_VerEdge_MBAFF_H264_8u_C1IR, pool.u8[2] + 4 * kP + 8, kP, 40, 12, kTc0, bs);
}
ZVOPIX_STACK_CASE(zvoiFilterDeblockingChroma_VerEdge_H264_8u_C1IR) {
    for (const uint8_t* bs : {kBs, kBs2})
        call(zvoiFilterDeblockingChroma_VerEdge_H264_8u_C1IR, pool.u8[0] + 4 * kP + 8, kP, kAlpha, kBeta, kTc0, bs);
}
ZVOPIX_STACK_CASE(zvoiFilterDeblockingChroma_HorEdge_H264_8u_C1IR) {
    for (const uint8_t* bs : {kBs, kBs2})
        call(zvoiFilterDeblockingChroma_HorEdge_H264_8u_C1IR, pool.u8[1] + 4 * kP + 8, kP, kAlpha, kBeta, kTc0, bs);
}
ZVOPIX_STACK_CASE(zvoiFilterDeblockingChroma_VerEdge_MBAFF_H264_8u_C1IR) {
    const uint8_t uniform[4] = {4, 4, 4, 4};
    for (const uint8_t* bs : {kBs + 4, uniform})
        call(zvoiFilterDeblockingChroma_VerEdge_MBAFF_H264_8u_C1IR, pool.u8[2] + 4 * kP + 8, kP, 40, 12, kTc0, bs);
}
ZVOPIX_STACK_CASE(zvoiFilterDeblockingChroma422VerEdge_H264_8u_C1IR) {
    for (const uint8_t* bs : {kBs, kBs2}) {
        const EdgeFilterRecord_8u rec{pool.u8[3] + 4 * kP + 8, kP, kAlpha, kBeta, kTc0, bs};
        call(zvoiFilterDeblockingChroma422VerEdge_H264_8u_C1IR, &rec);
    }
}
ZVOPIX_STACK_CASE(zvoiFilterDeblockingChroma422HorEdge_H264_8u_C1IR) {
    for (const uint8_t* bs : {kBs, kBs2}) {
        const EdgeFilterRecord_8u rec{pool.u8[3] + 4 * kP + 8, kP, kAlpha, kBeta, kTc0, bs};
        call(zvoiFilterDeblockingChroma422HorEdge_H264_8u_C1IR, &rec);
    }
}
ZVOPIX_STACK_CASE(zvoiFilterDeblockingChroma422VerEdgeMBAFF_H264_8u_C1IR) {
    call(zvoiFilterDeblockingChroma422VerEdgeMBAFF_H264_8u_C1IR, static_cast<const void*>(nullptr));
}
ZVOPIX_STACK_CASE(zvoiFilterDeblockingChroma422VerEdgeMBAFF_H264_16u_C1IR) {
    call(zvoiFilterDeblockingChroma422VerEdgeMBAFF_H264_16u_C1IR, static_cast<const void*>(nullptr));
}
