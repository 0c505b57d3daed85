// Stack cases of the 16-bit H.264 deblocking exports (see
// tests/support/stack_caller.h). Wide thresholds let the random pool samples
// pass the sample decision, so the normal and strong filters both run.
#include "tests/support/stack_caller.h"
#include "zvopix.h"

namespace {

using zvopix::test::StackPool;
constexpr int32_t kP = StackPool::kPitch / 2;  // samples

const uint16_t kAlpha[2] = {65535, 30000}, kBeta[2] = {65535, 20000};
const uint16_t kTc0[16] = {100, 2000, 3, 4, 0, 1, 2, 3, 4, 5, 6, 7, 1, 1, 65535, 1};
const uint8_t kBs[16] = {4, 4, 4, 4, 2, 1, 3, 2, 2, 2, 0, 1, 3, 4, 3, 3};
const uint8_t kBs2[16] = {2, 2, 1, 1, 1, 2, 3, 2, 0, 2, 3, 1, 3, 1, 3, 3};

template <class F>
void CallWithRecords(F&& callOne, uint16_t* block) {
    for (const uint8_t* bs : {kBs, kBs2})
        for (int32_t bitDepth : {10, 16}) {
            const EdgeFilterRecord_16u rec{block, kP, kAlpha, kBeta, kTc0, bs, bitDepth};
            callOne(&rec);
        }
}

}  // namespace

ZVOPIX_STACK_CASE(zvoiFilterDeblockingLumaVerEdge_H264_16u_C1IR) {
    CallWithRecords([&](const EdgeFilterRecord_16u* r) { call(zvoiFilterDeblockingLumaVerEdge_H264_16u_C1IR, r); },
                    pool.u16[0] + 4 * kP + 8);
}
ZVOPIX_STACK_CASE(zvoiFilterDeblockingLumaHorEdge_H264_16u_C1IR) {
    CallWithRecords([&](const EdgeFilterRecord_16u* r) { call(zvoiFilterDeblockingLumaHorEdge_H264_16u_C1IR, r); },
                    pool.u16[1] + 4 * kP + 8);
}
ZVOPIX_STACK_CASE(zvoiFilterDeblockingLumaVerEdgeMBAFF_H264_16u_C1IR) {
    CallWithRecords([&](const EdgeFilterRecord_16u* r) { call(zvoiFilterDeblockingLumaVerEdgeMBAFF_H264_16u_C1IR, r); },
                    pool.u16[2] + 4 * kP + 8);
}
ZVOPIX_STACK_CASE(zvoiFilterDeblockingChromaVerEdge_H264_16u_C1IR) {
    CallWithRecords([&](const EdgeFilterRecord_16u* r) { call(zvoiFilterDeblockingChromaVerEdge_H264_16u_C1IR, r); },
                    pool.u16[0] + 4 * kP + 8);
}
ZVOPIX_STACK_CASE(zvoiFilterDeblockingChromaHorEdge_H264_16u_C1IR) {
    CallWithRecords([&](const EdgeFilterRecord_16u* r) { call(zvoiFilterDeblockingChromaHorEdge_H264_16u_C1IR, r); },
                    pool.u16[1] + 4 * kP + 8);
}
ZVOPIX_STACK_CASE(zvoiFilterDeblockingChromaVerEdgeMBAFF_H264_16u_C1IR) {
    CallWithRecords(
        [&](const EdgeFilterRecord_16u* r) { call(zvoiFilterDeblockingChromaVerEdgeMBAFF_H264_16u_C1IR, r); },
        pool.u16[2] + 4 * kP + 8);
}
ZVOPIX_STACK_CASE(zvoiFilterDeblockingChroma422HorEdge_H264_16u_C1IR) {
    CallWithRecords([&](const EdgeFilterRecord_16u* r) { call(zvoiFilterDeblockingChroma422HorEdge_H264_16u_C1IR, r); },
                    pool.u16[3] + 4 * kP + 8);
}
ZVOPIX_STACK_CASE(zvoiFilterDeblockingChroma422VerEdge_H264_16u_C1IR) {
    CallWithRecords([&](const EdgeFilterRecord_16u* r) { call(zvoiFilterDeblockingChroma422VerEdge_H264_16u_C1IR, r); },
                    pool.u16[3] + 4 * kP + 8);
}
