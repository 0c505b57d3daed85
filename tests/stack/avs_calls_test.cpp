// Stack cases of the AVS exports (see tests/support/stack_caller.h).
#include <string.h>

#include "tests/support/stack_caller.h"
#include "zvopix.h"

namespace {

using zvopix::test::StackPool;
constexpr int32_t kP = StackPool::kPitch;

}  // namespace

#define ZVOPIX_AVS_DECODE_CASE(name)                                                            \
    ZVOPIX_STACK_CASE(name) {                                                                   \
        for (int32_t scanType = 0; scanType < 2; ++scanType) {                                  \
            pool.wordCursor = pool.words + 64 * scanType;                                       \
            pool.bitIndex = 31 - 5 * scanType;                                                  \
            call(name, &pool.wordCursor, &pool.bitIndex, pool.out + scanType, pool.s16[scanType], scanType); \
        }                                                                                       \
    }
ZVOPIX_AVS_DECODE_CASE(zvoiDecodeLumaBlockIntra_AVS_1u16s)
ZVOPIX_AVS_DECODE_CASE(zvoiDecodeLumaBlockInter_AVS_1u16s)
ZVOPIX_AVS_DECODE_CASE(zvoiDecodeChromaBlock_AVS_1u16s)
#undef ZVOPIX_AVS_DECODE_CASE

ZVOPIX_STACK_CASE(zvoiWeightPrediction_AVS_8u_C1R) {
    for (int32_t scale : {40, 300})
        call(zvoiWeightPrediction_AVS_8u_C1R, pool.u8[0], kP, pool.u8[2] + (scale & 7), kP, scale, -3, 28, 8);
}

namespace {

// A record over the second 8-bit plane, thresholds and strengths that filter.
EdgeFilterRecord_8u EdgeRecord(StackPool& pool) {
    for (int i = 0; i < 4; ++i) pool.bytes[i] = 40, pool.bytes[4 + i] = 255, pool.bytes[8 + i] = 4;
    pool.bytes[12] = 2, pool.bytes[13] = 1, pool.bytes[14] = 1, pool.bytes[15] = 2;
    return EdgeFilterRecord_8u{pool.u8[1] + 8 * kP + 8, kP, pool.bytes, pool.bytes + 4, pool.bytes + 8, pool.bytes + 12};
}

}  // namespace

ZVOPIX_STACK_CASE(zvoiFilterDeblockingLuma_HorEdge_AVS_8u_C1IR) {
    const EdgeFilterRecord_8u r = EdgeRecord(pool);
    call(zvoiFilterDeblockingLuma_HorEdge_AVS_8u_C1IR, &r);
}
ZVOPIX_STACK_CASE(zvoiFilterDeblockingLuma_VerEdge_AVS_8u_C1IR) {
    const EdgeFilterRecord_8u r = EdgeRecord(pool);
    call(zvoiFilterDeblockingLuma_VerEdge_AVS_8u_C1IR, &r);
}
ZVOPIX_STACK_CASE(zvoiFilterDeblockingChroma_HorEdge_AVS_8u_C1IR) {
    EdgeFilterRecord_8u r = EdgeRecord(pool);
    call(zvoiFilterDeblockingChroma_HorEdge_AVS_8u_C1IR, &r);
}
ZVOPIX_STACK_CASE(zvoiFilterDeblockingChroma_VerEdge_AVS_8u_C1IR) {
    EdgeFilterRecord_8u r = EdgeRecord(pool);
    call(zvoiFilterDeblockingChroma_VerEdge_AVS_8u_C1IR, &r);
}

ZVOPIX_STACK_CASE(zvoiInterpolateLumaBlock_AVS_8u_P1R) {
    for (int32_t pos = 0; pos < 16; ++pos) {
        const MotionBlockRecord_8u r{pool.u8[0], nullptr, kP, pool.u8[2] + 16 * (pos & 1), nullptr, kP, 48, 36,
                                     16, 8 << (pos & 1), 8 + (pos & 3), 8, 4 * (pos & 2) - 30 + (pos & 3),
                                     (pos >> 2) - 4 * (pos & 1)};
        call(zvoiInterpolateLumaBlock_AVS_8u_P1R, &r);
    }
}

namespace {

// Counts of every path (DC alone, low frequencies, full) for the blocks.
int32_t* Counts(StackPool& pool) {
    const int32_t counts[4] = {1, 64, 6, 20};
    memcpy(pool.out, counts, sizeof counts);
    return pool.out;
}

}  // namespace

ZVOPIX_STACK_CASE(zvoiReconstructLumaInter_AVS_16s8u_C1R) {
    const int32_t* counts = Counts(pool);
    for (int32_t cbp : {15, 10, 0}) {
        pool.s16Cursor = pool.s16[0];
        call(zvoiReconstructLumaInter_AVS_16s8u_C1R, &pool.s16Cursor, pool.u8[0] + kP + 8, kP, counts, cbp, 40);
    }
}
ZVOPIX_STACK_CASE(zvoiReconstructLumaIntra_AVS_16s8u_C1R) {
    const int32_t* counts = Counts(pool);
    for (int32_t m = 0; m < 8; ++m) {
        const int32_t modes[4] = {m, m + 1, m + 2, m + 11};
        pool.s16Cursor = pool.s16[1];
        call(zvoiReconstructLumaIntra_AVS_16s8u_C1R, &pool.s16Cursor, pool.u8[1] + kP + 8, kP, modes, counts, 15 - m,
             63 - m, m * 0x15);
    }
}
ZVOPIX_STACK_CASE(zvoiReconstructChromaInter_AVS_16s8u_C1R) {
    const int32_t* counts = Counts(pool);
    for (int32_t cbp : {15, 4}) {
        pool.s16Cursor = pool.s16[2];
        call(zvoiReconstructChromaInter_AVS_16s8u_C1R, &pool.s16Cursor, pool.u8[2] + 8, pool.u8[3] + 8, kP, counts,
             cbp, 51);
    }
}
ZVOPIX_STACK_CASE(zvoiReconstructChromaIntra_AVS_16s8u_C1R) {
    const int32_t* counts = Counts(pool);
    for (int32_t mode = 0; mode < 4; ++mode) {
        pool.s16Cursor = pool.s16[3];
        call(zvoiReconstructChromaIntra_AVS_16s8u_C1R, &pool.s16Cursor, pool.u8[2] + kP + 24, pool.u8[3] + kP + 24, kP,
             mode, counts, 3 - (mode & 1), 20 + mode, mode == 2 ? 0x20 : 0);
    }
}
