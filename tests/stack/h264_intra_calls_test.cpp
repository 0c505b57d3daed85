// Stack cases of the H.264 intra prediction and reconstruction exports (see
// tests/support/stack_caller.h). Blocks sit two rows and sixteen samples into
// a plane, so that every neighbour they read lies in the pool.
#include "tests/support/stack_caller.h"
#include "zvopix.h"

namespace {

using zvopix::test::StackPool;
// Row pitch of the 8-bit planes, in bytes. High() halves it for the 16-bit planes, whose rows have
// the same byte length but hold half as many samples.
constexpr int32_t kP = StackPool::kPitch;

// Gives row 2, column 16, so the above-left neighbour at -kP - 1 is row 1, column 15. Without the
// row offset the row above would start before the plane; without the column offset the left
// neighbour would be the tail of the previous row.
uint8_t* Block(StackPool& pool, int plane) { return pool.u8[plane] + 2 * kP + 16; }

// The entries are 16 times 10, 13 or 16, which is the standard's 4x4 level scale for QP % 6 == 0
// with flat weights of 16. The cases pass the same table at other QPs too. It is static because
// High() stores the pointer in records that are used after this function has returned.
const int16_t* Table() {
    static const int16_t t[16] = {160, 208, 160, 208, 208, 256, 208, 256, 160, 208, 160, 208, 208, 256, 208, 256};
    return t;
}

// Prediction modes for the blocks of one macroblock. The run 0 to 8 covers the nine Intra 4x4
// modes, then starts again at 0 to fill sixteen entries. Some cases pass a pointer into the middle
// to begin at another mode, so the offset plus the number of blocks must stay within 16.
const uint32_t* Modes() {
    static const uint32_t m[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 2, 3, 4, 5, 6};
    return m;
}

}  // namespace

ZVOPIX_STACK_CASE(zvoiPredictIntra_4x4_H264_8u_C1IR) {
    // The standard defines modes 0 to 8 here, so mode 9 is one step out of range. Each mode gets
    // its own block, four samples right of the one before: mode 0 is at column 16 and mode 9 at
    // column 52.
    for (uint32_t mode = 0; mode < 10; ++mode)
        for (uint32_t flags : {0x00u, 0x63u})
            call(zvoiPredictIntra_4x4_H264_8u_C1IR, Block(pool, 0) + 4 * mode, kP, mode, flags);
}
ZVOPIX_STACK_CASE(zvoiPredictIntra_16x16_H264_8u_C1IR) {
    // The standard has four 16x16 modes, 0 to 3; mode 4 adds a value past the end.
    for (int32_t mode = 0; mode < 5; ++mode)
        for (uint32_t flags : {0x00u, 0x23u}) call(zvoiPredictIntra_16x16_H264_8u_C1IR, Block(pool, 0), kP, mode, flags);
}
ZVOPIX_STACK_CASE(zvoiPredictIntraChroma8x8_H264_8u_C1IR) {
    // Chroma also has four modes, so 4 is again the out-of-range value. The block stays in place
    // for all modes, unlike in the 4x4 case.
    for (int32_t mode = 0; mode < 5; ++mode)
        for (uint32_t flags : {0x00u, 0x23u}) call(zvoiPredictIntraChroma8x8_H264_8u_C1IR, Block(pool, 0), kP, mode, flags);
}
ZVOPIX_STACK_CASE(zvoiReconstructLumaInter4x4MB_H264_16s8u_C1R) {
    // In the standard's 4x4 scaling, QP 0 takes the rounding right shift (by 4 - 0 / 6 = 4), while
    // QP 28 reaches a shift of 0 because 28 / 6 is 4. The two values therefore sit on either side
    // of the switch at QP 24.
    for (int32_t qp : {0, 28}) {
        // The export gets the cursor by address and so can move it. Setting it back makes each QP
        // start from the first coefficient block.
        pool.s16Cursor = pool.s16[0];
        call(zvoiReconstructLumaInter4x4MB_H264_16s8u_C1R, &pool.s16Cursor, Block(pool, 0), kP, 0x1FFFEu, qp, Table(),
             uint8_t{1});
    }
}
ZVOPIX_STACK_CASE(zvoiReconstructLumaInterMB_H264_16s8u_C1R) {
    pool.s16Cursor = pool.s16[0];
    // 0x15556 sets bit 1 and the even bits 2 to 16, a mix of set and clear bits where the 4x4 case
    // above has bits 1 to 16 all set.
    call(zvoiReconstructLumaInterMB_H264_16s8u_C1R, &pool.s16Cursor, Block(pool, 0), kP, 0x15556u, 28);
}
ZVOPIX_STACK_CASE(zvoiReconstructLumaIntra4x4MB_H264_16s8u_C1R) {
    pool.s16Cursor = pool.s16[0];
    // Takes the mode list from its start, so all nine modes occur among the sixteen blocks.
    call(zvoiReconstructLumaIntra4x4MB_H264_16s8u_C1R, &pool.s16Cursor, Block(pool, 0), kP, Modes(), 0x1FFFEu, 28,
         uint8_t{0x04}, Table(), uint8_t{0});
}
ZVOPIX_STACK_CASE(zvoiReconstructLumaIntraHalf4x4MB_H264_16s8u_C1R) {
    pool.s16Cursor = pool.s16[0];
    // Eight mask bits, 0 to 7, instead of the sixteen used for a full macroblock. This case also
    // runs at QP 0 and passes 1 as the last argument, where the full macroblock case has QP 28 and
    // 0.
    call(zvoiReconstructLumaIntraHalf4x4MB_H264_16s8u_C1R, &pool.s16Cursor, Block(pool, 0), kP, Modes(), 0xFFu, 0,
         uint8_t{0}, Table(), uint8_t{1});
}
ZVOPIX_STACK_CASE(zvoiReconstructLumaIntraMB_H264_16s8u_C1R) {
    pool.s16Cursor = pool.s16[0];
    call(zvoiReconstructLumaIntraMB_H264_16s8u_C1R, &pool.s16Cursor, Block(pool, 0), kP, Modes(), 0x1FFFEu, 28,
         uint8_t{0x21});
}
ZVOPIX_STACK_CASE(zvoiReconstructLumaIntraHalfMB_H264_16s8u_C1R) {
    pool.s16Cursor = pool.s16[0];
    call(zvoiReconstructLumaIntraHalfMB_H264_16s8u_C1R, &pool.s16Cursor, Block(pool, 0), kP, Modes(), 0xFFu, 28,
         uint8_t{0});
}
ZVOPIX_STACK_CASE(zvoiReconstructLumaIntra16x16MB_H264_16s8u_C1R) {
    for (uint32_t mode = 0; mode < 4; ++mode) {
        pool.s16Cursor = pool.s16[0];
        // One mode covers the whole macroblock, so it is passed by value and not as a list.
        // 0x1ABCD has bit 0 set, which the 4x4 masks above leave clear, and a mix of the higher
        // bits.
        call(zvoiReconstructLumaIntra16x16MB_H264_16s8u_C1R, &pool.s16Cursor, Block(pool, 0), kP, mode, 0x1ABCDu, 28,
             uint8_t{0});
    }
}
ZVOPIX_STACK_CASE(zvoiReconstructLumaIntra_16x16MB_H264_16s8u_C1R) {
    for (uint32_t mode = 0; mode < 4; ++mode) {
        pool.s16Cursor = pool.s16[0];
        // A separate export from the previous one despite the near-identical name: it takes a
        // scale table and one more flag after the same leading arguments.
        call(zvoiReconstructLumaIntra_16x16MB_H264_16s8u_C1R, &pool.s16Cursor, Block(pool, 0), kP, mode, 0x1ABCDu, 28,
             uint8_t{0}, Table(), uint8_t{0});
    }
}
ZVOPIX_STACK_CASE(zvoiReconstructChromaInter4x4MB_H264_16s8u_P2R) {
    pool.s16Cursor = pool.s16[0];
    // Both chroma blocks sit at the same offset in their planes and share one pitch. The mask has
    // eleven bits, 17 to 27, and the QPs 0 and 30 differ, as the 4x4 form takes two of them with a
    // table each.
    call(zvoiReconstructChromaInter4x4MB_H264_16s8u_P2R, &pool.s16Cursor, Block(pool, 0), Block(pool, 1), kP,
         0x7FFu << 17, 0u, 30u, Table(), Table(), uint8_t{1});
}
ZVOPIX_STACK_CASE(zvoiReconstructChromaInterMB_H264_16s8u_P2R) {
    pool.s16Cursor = pool.s16[0];
    // This form takes a single QP and no tables.
    call(zvoiReconstructChromaInterMB_H264_16s8u_P2R, &pool.s16Cursor, Block(pool, 0), Block(pool, 1), kP, 0x7FFu << 17,
         30u);
}
ZVOPIX_STACK_CASE(zvoiReconstructChromaIntra4x4MB_H264_16s8u_P2R) {
    for (int32_t mode = 0; mode < 4; ++mode) {
        pool.s16Cursor = pool.s16[0];
        call(zvoiReconstructChromaIntra4x4MB_H264_16s8u_P2R, &pool.s16Cursor, Block(pool, 0), Block(pool, 1), kP, mode,
             0x7FFu << 17, 20u, 30u, uint8_t{0}, Table(), Table(), uint8_t{0});
    }
}
ZVOPIX_STACK_CASE(zvoiReconstructChromaIntraMB_H264_16s8u_P2R) {
    for (int32_t mode = 0; mode < 4; ++mode) {
        pool.s16Cursor = pool.s16[0];
        call(zvoiReconstructChromaIntraMB_H264_16s8u_P2R, &pool.s16Cursor, Block(pool, 0), Block(pool, 1), kP, mode,
             0x7FFu << 17, 30u, uint8_t{0});
    }
}
ZVOPIX_STACK_CASE(zvoiReconstructChromaIntraHalfs4x4MB_H264_16s8u_P2R) {
    pool.s16Cursor = pool.s16[0];
    // The two byte flags before the tables are 0 and 1 here, and 1 and 0 in the Halves case below,
    // so the pair of cases covers both orders.
    call(zvoiReconstructChromaIntraHalfs4x4MB_H264_16s8u_P2R, &pool.s16Cursor, Block(pool, 0), Block(pool, 1), kP, 0,
         0x7FFu << 17, 20u, 30u, uint8_t{0}, uint8_t{1}, Table(), Table(), uint8_t{0});
}
ZVOPIX_STACK_CASE(zvoiReconstructChromaIntraHalves4x4MB_H264_16s8u_P2R) {
    pool.s16Cursor = pool.s16[0];
    call(zvoiReconstructChromaIntraHalves4x4MB_H264_16s8u_P2R, &pool.s16Cursor, Block(pool, 0), Block(pool, 1), kP, 0,
         0x7FFu << 17, 20u, 30u, uint8_t{1}, uint8_t{0}, Table(), Table(), uint8_t{0});
}
ZVOPIX_STACK_CASE(zvoiReconstructChromaIntraHalfsMB_H264_16s8u_P2R) {
    pool.s16Cursor = pool.s16[0];
    call(zvoiReconstructChromaIntraHalfsMB_H264_16s8u_P2R, &pool.s16Cursor, Block(pool, 0), Block(pool, 1), kP, 0,
         0x7FFu << 17, 30u, uint8_t{0}, uint8_t{1});
}
ZVOPIX_STACK_CASE(zvoiReconstructChromaIntraHalvesMB_H264_16s8u_P2R) {
    pool.s16Cursor = pool.s16[0];
    // Mirrors the flags of the Halfs case above: 1, 0 instead of 0, 1.
    call(zvoiReconstructChromaIntraHalvesMB_H264_16s8u_P2R, &pool.s16Cursor, Block(pool, 0), Block(pool, 1), kP, 0,
         0x7FFu << 17, 30u, uint8_t{1}, uint8_t{0});
}

namespace {

// Records over the pool: luma in u16[0], chroma U in u16[0] and V in u16[1]
// (16-bit family) or u8[0] and u8[1] (8-bit family).
struct HighRecords {
    HighReconParams r[2];
    // The exports take pointers to records, so this array must point into the same object. It
    // needs no initialiser in the copy constructor: left out there, it falls back to this one,
    // which uses the new object's r.
    const HighReconParams* p[2] = {&r[0], &r[1]};
    // Has to be spelled out, since declaring the copy constructor removes the implicit default
    // one.
    HighRecords() = default;
    // A copy points at its own records, not at the ones it was copied from.
    HighRecords(const HighRecords& o) : r{o.r[0], o.r[1]} {}
    // A memberwise assignment would copy p and leave it pointing into the other object.
    HighRecords& operator=(const HighRecords&) = delete;
};

// Builds both records with the same mask, QP and table. The caller changes a field through r
// afterwards, and p sees the change.
HighRecords High(StackPool& pool, bool wide, uint32_t cbp, int32_t qp) {
    HighRecords h;
    for (int pl = 0; pl < 2; ++pl) {
        // Stores the address of the cursor, not its value, so both records share one coefficient
        // stream and the pool must outlive them. The casts give the two arms of the conditional a
        // common type.
        void* cursor = wide ? static_cast<void*>(&pool.s32Cursor) : static_cast<void*>(&pool.s16Cursor);
        // Pointer arithmetic on u16 counts samples, so 2 * (kP / 2) is two rows and the result is
        // row 2, column 16, as in Block().
        void* plane = wide ? static_cast<void*>(pool.u16[pl] + 2 * (kP / 2) + 16) : static_cast<void*>(Block(pool, pl));
        h.r[pl] = {cursor, plane, wide ? kP / 2 : kP, cbp, qp, Table(), 0, 10};
    }
    return h;
}

}  // namespace

ZVOPIX_STACK_CASE(zvoiReconstructLumaInter4x4_H264High_32s16u_IP1R) {
    pool.s32Cursor = pool.s32[0];
    HighRecords h = High(pool, true, 0x1FFFEu, 40);
    call(zvoiReconstructLumaInter4x4_H264High_32s16u_IP1R, h.p[0]);
}
ZVOPIX_STACK_CASE(zvoiReconstructLumaInter8x8_H264High_32s16u_IP1R) {
    static int16_t table64[64];
    for (int16_t& t : table64) t = 16;
    pool.s32Cursor = pool.s32[0];
    HighRecords h = High(pool, true, 0xFu, 40);
    // High() installs the 16-entry table; an 8x8 block needs 64 entries, so it is replaced before
    // the call.
    h.r[0].levelScale = table64;
    call(zvoiReconstructLumaInter8x8_H264High_32s16u_IP1R, h.p[0]);
}
ZVOPIX_STACK_CASE(zvoiReconstructChromaInter4x4_H264High_32s16u_IP2R) {
    pool.s32Cursor = pool.s32[0];
    HighRecords h = High(pool, true, 0x1Fu, 30);
    // Chroma passes the whole pointer array, one record per plane, where luma passes only p[0].
    call(zvoiReconstructChromaInter4x4_H264High_32s16u_IP2R, h.p);
}
ZVOPIX_STACK_CASE(zvoiReconstructChromaIntra4x4_H264High_32s16u_IP2R) {
    for (int32_t mode = 0; mode < 4; ++mode) {
        pool.s32Cursor = pool.s32[0];
        HighRecords h = High(pool, true, 0x1Fu, 30);
        call(zvoiReconstructChromaIntra4x4_H264High_32s16u_IP2R, h.p, mode, 0u);
    }
}
ZVOPIX_STACK_CASE(zvoiReconstructChromaIntraHalf4x4_H264High_32s16u_IP2R) {
    pool.s32Cursor = pool.s32[0];
    HighRecords h = High(pool, true, 0x1Fu, 30);
    call(zvoiReconstructChromaIntraHalf4x4_H264High_32s16u_IP2R, h.p, 0, 0u, 1u);
}
ZVOPIX_STACK_CASE(zvoiReconstructChroma422Inter4x4_H264High_32s16u_IP2R) {
    pool.s32Cursor = pool.s32[0];
    HighRecords h = High(pool, true, 0x1FFu, 30);
    call(zvoiReconstructChroma422Inter4x4_H264High_32s16u_IP2R, h.p, 208, 224);
}
ZVOPIX_STACK_CASE(zvoiReconstructChroma422Inter4x4_H264High_16s8u_IP2R) {
    pool.s16Cursor = pool.s16[0];
    HighRecords h = High(pool, false, 0x1FFu, 30);
    call(zvoiReconstructChroma422Inter4x4_H264High_16s8u_IP2R, h.p, 208, 224);
}
ZVOPIX_STACK_CASE(zvoiReconstructChroma422Intra4x4_H264High_32s16u_IP2R) {
    for (int32_t mode = 0; mode < 4; ++mode) {
        pool.s32Cursor = pool.s32[0];
        HighRecords h = High(pool, true, 0x1FFu, 30);
        call(zvoiReconstructChroma422Intra4x4_H264High_32s16u_IP2R, h.p, mode, 0u, 208, 224);
    }
}
ZVOPIX_STACK_CASE(zvoiReconstructChroma422Intra4x4_H264High_16s8u_IP2R) {
    for (int32_t mode = 0; mode < 4; ++mode) {
        pool.s16Cursor = pool.s16[0];
        HighRecords h = High(pool, false, 0x1FFu, 30);
        call(zvoiReconstructChroma422Intra4x4_H264High_16s8u_IP2R, h.p, mode, 0u, 208, 224);
    }
}
ZVOPIX_STACK_CASE(zvoiReconstructChroma422IntraHalf4x4_H264High_32s16u_IP2R) {
    pool.s32Cursor = pool.s32[0];
    HighRecords h = High(pool, true, 0x1FFu, 30);
    call(zvoiReconstructChroma422IntraHalf4x4_H264High_32s16u_IP2R, h.p, 0, 0u, 1u, 208, 224);
}
ZVOPIX_STACK_CASE(zvoiReconstructChroma422IntraHalf4x4_H264High_16s8u_IP2R) {
    pool.s16Cursor = pool.s16[0];
    HighRecords h = High(pool, false, 0x1FFu, 30);
    // The two flags are 1 and 0, the reverse of the 32-bit case above.
    call(zvoiReconstructChroma422IntraHalf4x4_H264High_16s8u_IP2R, h.p, 0, 1u, 0u, 208, 224);
}

namespace {
const int16_t* Table64() {
    // The lambda runs once, on first use. Its array is static too, so the pointer it returns stays
    // valid. Each entry is 16 * 20 = 320.
    static const int16_t* t = [] {
        static int16_t v[64];
        for (int16_t& x : v) x = 16 * 20;
        return v;
    }();
    return t;
}
}  // namespace

ZVOPIX_STACK_CASE(zvoiReconstructLumaInter8x8MB_H264_16s8u_C1R) {
    // The standard's 8x8 scaling rounds and shifts right below QP 36: by 6 at QP 0 and by 3 at QP
    // 20. At QP 40 the shift is 40 / 6 - 6 = 0.
    for (int32_t qp : {0, 20, 40}) {
        pool.s16Cursor = pool.s16[0];
        call(zvoiReconstructLumaInter8x8MB_H264_16s8u_C1R, &pool.s16Cursor, Block(pool, 0), kP, 0xFu, qp, Table64(),
             uint8_t{1});
    }
}
ZVOPIX_STACK_CASE(zvoiReconstructLumaIntra8x8MB_H264_16s8u_C1R) {
    pool.s16Cursor = pool.s16[0];
    // Starting at entry 3 gives the four 8x8 blocks modes 3, 4, 5 and 6.
    call(zvoiReconstructLumaIntra8x8MB_H264_16s8u_C1R, &pool.s16Cursor, Block(pool, 0), kP, Modes() + 3, 0xFu, 30,
         uint8_t{0}, Table64(), uint8_t{0});
}
ZVOPIX_STACK_CASE(zvoiReconstructLumaIntraHalf8x8MB_H264_16s8u_C1R) {
    pool.s16Cursor = pool.s16[0];
    // Two blocks, with modes 6 and 7, matching the two mask bits.
    call(zvoiReconstructLumaIntraHalf8x8MB_H264_16s8u_C1R, &pool.s16Cursor, Block(pool, 0), kP, Modes() + 6, 0x3u, 30,
         uint8_t{0x20}, Table64(), uint8_t{0});
}

ZVOPIX_STACK_CASE(zvoiReconstructLumaIntra4x4_H264High_32s16u_IP1R) {
    pool.s32Cursor = pool.s32[0];
    HighRecords h = High(pool, true, 0x1FFFEu, 40);
    call(zvoiReconstructLumaIntra4x4_H264High_32s16u_IP1R, h.p[0], Modes(), uint8_t{0x04});
}
ZVOPIX_STACK_CASE(zvoiReconstructLumaIntraHalf4x4_H264High_32s16u_IP1R) {
    pool.s32Cursor = pool.s32[0];
    HighRecords h = High(pool, true, 0xFFu, 40);
    // Starting at entry 1 gives eight blocks modes 1 to 8, so the last one gets the highest mode.
    call(zvoiReconstructLumaIntraHalf4x4_H264High_32s16u_IP1R, h.p[0], Modes() + 1, uint8_t{0});
}
ZVOPIX_STACK_CASE(zvoiReconstructLumaIntra16x16_H264High_32s16u_IP1R) {
    for (int32_t mode = 0; mode < 4; ++mode) {
        pool.s32Cursor = pool.s32[0];
        HighRecords h = High(pool, true, 0x1ABCDu, 40);
        call(zvoiReconstructLumaIntra16x16_H264High_32s16u_IP1R, h.p[0], mode, uint8_t{0});
    }
}
ZVOPIX_STACK_CASE(zvoiReconstructLumaIntra8x8_H264High_32s16u_IP1R) {
    pool.s32Cursor = pool.s32[0];
    HighRecords h = High(pool, true, 0xFu, 40);
    h.r[0].levelScale = Table64();
    call(zvoiReconstructLumaIntra8x8_H264High_32s16u_IP1R, h.p[0], Modes() + 2, uint8_t{0x01});
}
ZVOPIX_STACK_CASE(zvoiReconstructLumaIntraHalf8x8_H264High_32s16u_IP1R) {
    pool.s32Cursor = pool.s32[0];
    HighRecords h = High(pool, true, 0x3u, 40);
    h.r[0].levelScale = Table64();
    // Entries 4 and 5 serve the two blocks. The table was swapped in first, for the same reason as
    // in the other 8x8 cases.
    call(zvoiReconstructLumaIntraHalf8x8_H264High_32s16u_IP1R, h.p[0], Modes() + 4, uint8_t{0x20});
}
