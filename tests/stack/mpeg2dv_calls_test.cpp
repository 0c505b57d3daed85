// Stack cases of the MPEG-1, MPEG-2 and DV exports (see tests/support/stack_caller.h).
#include <string.h>

#include <vector>

#include "tests/support/ref_mpeg_block.h"
#include "tests/support/stack_caller.h"
#include "zvopix.h"

namespace {

using zvopix::test::MpegStandard;
using zvopix::test::MpegTables;
using zvopix::test::StackPool;

// The tables are built on the first call and kept in a function static, so later runs pass the
// exports the same table addresses. Any failure to build them would therefore show up in the first
// case that asks for them.
const MpegTables& Mpeg2() {
    static const MpegTables t(MpegStandard::Mpeg2, zvopix::test::kMpeg2DcSizeLuma, zvopix::test::kMpeg2TableZero,
                              {5, 5}, {9, 8});
    return t;
}
const MpegTables& Mpeg1() {
    static const MpegTables t(MpegStandard::Mpeg1, zvopix::test::kMpeg2DcSizeLuma, zvopix::test::kMpeg2TableZero,
                              {3, 4}, {4, 5, 8});
    return t;
}

// A stream of a few blocks of each kind, written into the pool's words.
void PutBlocks(StackPool& pool, const MpegTables& t, MpegStandard s, bool intra) {
    // One writer takes all four blocks, so they lie back to back and the cases can make four calls
    // on a single cursor, one per block. The argument after intra goes 5, 2, -1, -4 and the first
    // triple starts with k, which makes the blocks differ.
    zvopix::test::WordBitWriter w;
    for (int k = 0; k < 4; ++k)
        zvopix::test::RefPutMpegBlock(w, t.codes, s, intra, 5 - 3 * k, {{k, 2, false}, {1, -1, false}, {0, 40, true}});
    const auto words = w.Words(1);
    // The length is in bytes, four to a word, and comes from the stream alone, so a longer stream
    // in PutBlocks has to fit pool.words.
    memcpy(pool.words, words.data(), words.size() * 4);
}

// Overwrites the first 64 entries of pool.s16[2] with 8 to 71. A case that calls this must keep
// its coefficients elsewhere, which is why the reconstruct cases alternate between s16[0] and
// s16[1].
int16_t* Weights(StackPool& pool) {
    for (int i = 0; i < 64; ++i) pool.s16[2][i] = static_cast<int16_t>(8 + i);
    return pool.s16[2];
}

// Room for the 40 coefficient blocks and words of a segment decoder.
struct SegmentOutput {
    // 64 * 40 coefficients take 5120 bytes, a multiple of four, so info follows without padding
    // and the struct can be recorded whole.
    int16_t blocks[64 * 40];
    uint32_t info[40];
};
// The buffer lies outside the pool, so a case has to record it itself. Clearing it on each call
// gives every run the same start, and entries a decoder leaves alone compare equal. Calling it
// again within a case would wipe the results, as it returns the same object.
SegmentOutput& Output() {
    static SegmentOutput o;
    memset(&o, 0, sizeof o);
    return o;
}

}  // namespace

// The four calls share the pool's cursor and pred, so each continues from the state the one before
// left. The third and fourth calls reuse the blocks of the first and second.
ZVOPIX_STACK_CASE(zvoiReconstructDCTBlockIntra_MPEG1_32s) {
    PutBlocks(pool, Mpeg1(), MpegStandard::Mpeg1, true);
    int16_t pred = 100;
    for (int k = 0; k < 4; ++k)
        call(zvoiReconstructDCTBlockIntra_MPEG1_32s, &pool.wordCursor, &pool.bitIndex, Mpeg1().dcTable,
             Mpeg1().acTable, zvopix::test::kMpeg2Zigzag, 7, Weights(pool), &pred, pool.s16[k & 1], pool.out);
    // pred is a local of the case and not part of the pool, so its final value is compared only
    // because it is recorded here.
    call.Record(&pred, sizeof pred);
}

// The same AC table goes in for both table arguments. There is no predictor here, so the cursor,
// block and count all lie in the pool and need no Record.
ZVOPIX_STACK_CASE(zvoiReconstructDCTBlock_MPEG1_32s) {
    PutBlocks(pool, Mpeg1(), MpegStandard::Mpeg1, false);
    for (int k = 0; k < 4; ++k)
        call(zvoiReconstructDCTBlock_MPEG1_32s, &pool.wordCursor, &pool.bitIndex, Mpeg1().acTable, Mpeg1().acTable,
             zvopix::test::kMpeg2Zigzag, 7, Weights(pool), pool.s16[k & 1], pool.out);
}

// k is also passed after &pred, so the four blocks take that argument through 0, 1, 2 and 3 while
// the predictor carries over from call to call.
ZVOPIX_STACK_CASE(zvoiReconstructDCTBlockIntra_MPEG2_32s) {
    PutBlocks(pool, Mpeg2(), MpegStandard::Mpeg2, true);
    int16_t pred = 100;
    for (int k = 0; k < 4; ++k)
        call(zvoiReconstructDCTBlockIntra_MPEG2_32s, &pool.wordCursor, &pool.bitIndex, Mpeg2().dcTable,
             Mpeg2().acTable, zvopix::test::kMpeg2Zigzag, 7, Weights(pool), &pred, k, pool.s16[k & 1], pool.out);
    call.Record(&pred, sizeof pred);
}

// Blocks 0 and 2 are decoded with the weights and blocks 1 and 3 with a null matrix, so both forms
// run on one continuous stream.
ZVOPIX_STACK_CASE(zvoiReconstructDCTBlock_MPEG2_32s) {
    PutBlocks(pool, Mpeg2(), MpegStandard::Mpeg2, false);
    for (int k = 0; k < 4; ++k)
        call(zvoiReconstructDCTBlock_MPEG2_32s, &pool.wordCursor, &pool.bitIndex, Mpeg2().acTable, Mpeg2().acTable,
             zvopix::test::kMpeg2Zigzag, 7, k & 1 ? nullptr : Weights(pool), pool.s16[k & 1], pool.out);
}

// The factors fall from 1/3 to 1/66. The second call passes no matrix and has its own block and
// its own slot in pool.out, so the first result is still there when the pool is compared.
ZVOPIX_STACK_CASE(zvoiQuantIntra_MPEG2_16s_C1I) {
    float f[64];
    for (int i = 0; i < 64; ++i) f[i] = 1.0f / static_cast<float>(i + 3);
    call(zvoiQuantIntra_MPEG2_16s_C1I, pool.s16[0], 3, static_cast<const float*>(f), pool.out);
    call(zvoiQuantIntra_MPEG2_16s_C1I, pool.s16[1], 5, static_cast<const float*>(nullptr), pool.out + 1);
}

// pool.s16[2] can hold coefficients here because this case doesn't call Weights. The third call
// repeats the null-matrix form with 1 in place of 5.
ZVOPIX_STACK_CASE(zvoiQuant_MPEG2_16s_C1I) {
    float f[64];
    for (int i = 0; i < 64; ++i) f[i] = 1.0f / static_cast<float>(i + 3);
    call(zvoiQuant_MPEG2_16s_C1I, pool.s16[0], 3, static_cast<const float*>(f), pool.out);
    call(zvoiQuant_MPEG2_16s_C1I, pool.s16[1], 5, static_cast<const float*>(nullptr), pool.out + 1);
    call(zvoiQuant_MPEG2_16s_C1I, pool.s16[2], 1, static_cast<const float*>(nullptr), pool.out + 2);
}

ZVOPIX_STACK_CASE(zvoiQuantInvIntra_MPEG2_16s_C1I) {
    call(zvoiQuantInvIntra_MPEG2_16s_C1I, pool.s16[0], 9, static_cast<const int16_t*>(Weights(pool)));
}

// The weights occupy s16[2], clear of the two blocks. The second call uses the null-matrix form on
// a block of its own.
ZVOPIX_STACK_CASE(zvoiQuantInv_MPEG2_16s_C1I) {
    call(zvoiQuantInv_MPEG2_16s_C1I, pool.s16[0], 9, static_cast<const int16_t*>(Weights(pool)));
    call(zvoiQuantInv_MPEG2_16s_C1I, pool.s16[1], 9, static_cast<const int16_t*>(nullptr));
}

// The pool's fill bytes stand in for a coded segment and both tables are null. Whatever the
// decoder makes of that, its status and the whole of o, including parts still zero, must be the
// same on each stack.
ZVOPIX_STACK_CASE(zvoiHuffmanDecodeSegment_DV_8u16s) {
    SegmentOutput& o = Output();
    call(zvoiHuffmanDecodeSegment_DV_8u16s, static_cast<const DvSegment*>(pool.u8[0]),
         static_cast<const DvCodeTable*>(nullptr), static_cast<const DvCodeTable*>(nullptr), o.blocks, o.info);
    call.Record(&o, sizeof o);
}

ZVOPIX_STACK_CASE(zvoiHuffmanDecodeSegment_DV100_8u16s) {
    SegmentOutput& o = Output();
    call(zvoiHuffmanDecodeSegment_DV100_8u16s, static_cast<const DvSegment*>(pool.u8[0]),
         static_cast<const DvCodeTable*>(nullptr), static_cast<const DvCodeTable*>(nullptr), o.blocks, o.info);
    call.Record(&o, sizeof o);
}

ZVOPIX_STACK_CASE(zvoiHuffmanDecodeSegmentOnePass_DV_8u16s) {
    SegmentOutput& o = Output();
    call(zvoiHuffmanDecodeSegmentOnePass_DV_8u16s, static_cast<const DvSegment*>(pool.u8[0]),
         static_cast<const DvCodeTable*>(nullptr), static_cast<const DvCodeTable*>(nullptr), o.blocks, o.info,
         uint32_t{20});
    call.Record(&o, sizeof o);
}

// Only the init goes through call; the free is a plain call that releases the table. The address
// in t is not recorded, since an allocation may land elsewhere in the next run, but the table's
// contents are.
ZVOPIX_STACK_CASE(zvoiInitAllocHuffmanTable_DV_32u) {
    const int32_t list1[] = {3, 0, 0, 1, 1, 4, 2, 1, 1, 2, 3, 0};
    const int32_t list2[] = {2, 0, 0, 0, 2, 0, 7, -1, 3, 9, 5};
    DvCodeTable* t = nullptr;
    call(zvoiInitAllocHuffmanTable_DV_32u, static_cast<const DvCodeList*>(list1),
         static_cast<const DvCodeList*>(list2), &t);
    // If the init leaves t null, only what call itself noted is compared. Otherwise the lists must
    // give a table of at least 12 entries, or this would read past its end.
    if (t) call.Record(t, 12 * sizeof *t);
    zvoiFreeHuffmanTable_DV_32u(t);
    // The pool plays no part in this case. RunCase reads the flag after the case returns, so
    // setting it last is early enough.
    call.recordPool = false;
}

// The table is set up by a plain call, so that the free is the one export made on the chosen
// stack. One list serves for both list arguments.
ZVOPIX_STACK_CASE(zvoiFreeHuffmanTable_DV_32u) {
    const int32_t list[] = {2, 0, 0, 1, 1, 4, 2, 0};
    DvCodeTable* t = nullptr;
    zvoiInitAllocHuffmanTable_DV_32u(list, list, &t);
    call(zvoiFreeHuffmanTable_DV_32u, t);
    call.recordPool = false;
}

// The second block starts one element, two bytes, into its row, so the data's alignment varies as
// well as the stack's.
ZVOPIX_STACK_CASE(zvoiQuantInv_DV_16s_C1I) {
    call(zvoiQuantInv_DV_16s_C1I, pool.s16[0], static_cast<const int16_t*>(pool.s16[1]));
    call(zvoiQuantInv_DV_16s_C1I, pool.s16[2] + 1, static_cast<const int16_t*>(pool.s16[1]));
}

// s16[1] and s16[3] are passed as const inputs to both calls, while the blocks worked on are
// s16[0] and, two bytes off, s16[2].
ZVOPIX_STACK_CASE(zvoiQuantWeightBlockInv_DV_16s_C1I) {
    call(zvoiQuantWeightBlockInv_DV_16s_C1I, pool.s16[0], static_cast<const int16_t*>(pool.s16[1]),
         static_cast<const int16_t*>(pool.s16[3]));
    call(zvoiQuantWeightBlockInv_DV_16s_C1I, pool.s16[2] + 1, static_cast<const int16_t*>(pool.s16[1]),
         static_cast<const int16_t*>(pool.s16[3]));
}

ZVOPIX_STACK_CASE(zvoiQuantWeightBlockInv_DV100_16s_C1I) {
    call(zvoiQuantWeightBlockInv_DV100_16s_C1I, pool.s16[0], static_cast<const int16_t*>(pool.s16[3]), 300);
    call(zvoiQuantWeightBlockInv_DV100_16s_C1I, pool.s16[2] + 1, static_cast<const int16_t*>(pool.s16[3]), 2);
}

ZVOPIX_STACK_CASE(zvoiDCT8x4x2To4x4Inv_DV_16s_C1I) {
    call(zvoiDCT8x4x2To4x4Inv_DV_16s_C1I, pool.s16[0]);
    call(zvoiDCT8x4x2To4x4Inv_DV_16s_C1I, pool.s16[1] + 1);
}

namespace {

// Five macroblocks of 8 blocks in the pool's coefficient blocks (read only),
// destinations in the 8-bit planes with the pool's pitch.
struct DvOutArrays {
    const int16_t* src[5];
    uint8_t* dst[10];
    DvOutArrays(StackPool& pool, int blocks, int dstOffset) {
        // The four rows of 512 coefficients are treated as one run of 2048, and the remainder
        // keeps each macroblock inside it. With 6 blocks the starts are 0, 384, 768, 1152 and
        // 1536, the last ending at 1920; with 8 blocks they wrap to 0, 512, 1024, 0 and 512.
        for (int m = 0; m < 5; ++m) src[m] = pool.s16[0] + (64 * blocks * m) % (4 * 512 - 64 * blocks);
        // Ten destinations share four planes, with those in the same plane 17 rows apart. For t =
        // 9 that is plane 1, 34 rows down.
        for (int t = 0; t < 10; ++t) dst[t] = pool.u8[t % 4] + (t / 4) * 17 * StackPool::kPitch + dstOffset;
    }
};

using FiveFn = StatusCode (*)(const int16_t* const*, uint8_t* const*, int32_t);
// Runs the export twice on the same sources, with destinations at offset 0 and then 3 bytes
// further on. Both calls write to the same planes, so the second can cover output of the first. It
// fits only exports with the FiveFn signature.
void FiveCase(zvopix::test::StackCaller& call, StackPool& pool, FiveFn fn) {
    DvOutArrays a(pool, 6, 0), b(pool, 6, 3);
    call(fn, static_cast<const int16_t* const*>(a.src), static_cast<uint8_t* const*>(a.dst), StackPool::kPitch);
    call(fn, static_cast<const int16_t* const*>(b.src), static_cast<uint8_t* const*>(b.dst), StackPool::kPitch);
}

}  // namespace

ZVOPIX_STACK_CASE(zvoiYCrCb411ToYCbCr422_5MBDV_16s8u_P3C2R) { FiveCase(call, pool, zvoiYCrCb411ToYCbCr422_5MBDV_16s8u_P3C2R); }
ZVOPIX_STACK_CASE(zvoiYCrCb420ToYCbCr422_5MBDV_16s8u_P3C2R) { FiveCase(call, pool, zvoiYCrCb420ToYCbCr422_5MBDV_16s8u_P3C2R); }
ZVOPIX_STACK_CASE(zvoiYCrCb422ToYCbCr422_5MBDV_16s8u_P3C2R) { FiveCase(call, pool, zvoiYCrCb422ToYCbCr422_5MBDV_16s8u_P3C2R); }
ZVOPIX_STACK_CASE(zvoiYCrCb411ToYCbCr422_16x4x5MB_DV_16s8u_P3C2R) {
    FiveCase(call, pool, zvoiYCrCb411ToYCbCr422_16x4x5MB_DV_16s8u_P3C2R);
}
ZVOPIX_STACK_CASE(zvoiYCrCb420ToYCbCr422_8x8x5MB_DV_16s8u_P3C2R) {
    FiveCase(call, pool, zvoiYCrCb420ToYCbCr422_8x8x5MB_DV_16s8u_P3C2R);
}
ZVOPIX_STACK_CASE(zvoiYCrCb422ToYCbCr422_8x4x5MB_DV_16s8u_P3C2R) {
    FiveCase(call, pool, zvoiYCrCb422ToYCbCr422_8x4x5MB_DV_16s8u_P3C2R);
}

ZVOPIX_STACK_CASE(zvoiYCrCb411ToYCbCr422_EdgeDV_16s8u_P3C2R) {
    call(zvoiYCrCb411ToYCbCr422_EdgeDV_16s8u_P3C2R, static_cast<const int16_t*>(pool.s16[0]), pool.u8[0] + 5,
         StackPool::kPitch);
}
ZVOPIX_STACK_CASE(zvoiYCrCb411ToYCbCr422_8x8MB_DV_16s8u_P3C2R) {
    call(zvoiYCrCb411ToYCbCr422_8x8MB_DV_16s8u_P3C2R, static_cast<const int16_t*>(pool.s16[0]), pool.u8[1] + 5,
         StackPool::kPitch);
}

ZVOPIX_STACK_CASE(zvoiYCrCb422ToYCbCr422_10HalvesMB16x8_DV100_16s8u_P3C2R) {
    // Five macroblocks of 8 blocks need 2560 coefficients, more than the pool's 2048, hence a
    // separate buffer. It is static, so its address stays the same from run to run.
    static int16_t dv100[5 * 8 * 64];
    // Since 4 divides 512, the pattern repeats after 512 entries: both i = 3 and i = 515 read
    // s16[3][3].
    for (size_t i = 0; i < sizeof dv100 / 2; ++i) dv100[i] = pool.s16[i % 4][i % 512];
    DvOutArrays a(pool, 8, 300);  // rows run upward from 300 bytes in
    // The negative pitch puts each row at a lower address than the one before. A smaller offset
    // than 300 or a wider pitch would bring the last rows closer to the start of the plane.
    call(zvoiYCrCb422ToYCbCr422_10HalvesMB16x8_DV100_16s8u_P3C2R, static_cast<const int16_t*>(dv100),
         static_cast<uint8_t* const*>(a.dst), -StackPool::kPitch / 2);
}

ZVOPIX_STACK_CASE(zvoiYCrCb411ToYCbCr422_ZoomOut2_5MBDV_16s8u_P3C2R) {
    FiveCase(call, pool, zvoiYCrCb411ToYCbCr422_ZoomOut2_5MBDV_16s8u_P3C2R);
}
ZVOPIX_STACK_CASE(zvoiYCrCb411ToYCbCr422_ZoomOut4_5MBDV_16s8u_P3C2R) {
    FiveCase(call, pool, zvoiYCrCb411ToYCbCr422_ZoomOut4_5MBDV_16s8u_P3C2R);
}
ZVOPIX_STACK_CASE(zvoiYCrCb420ToYCbCr422_ZoomOut2_5MBDV_16s8u_P3C2R) {
    FiveCase(call, pool, zvoiYCrCb420ToYCbCr422_ZoomOut2_5MBDV_16s8u_P3C2R);
}
ZVOPIX_STACK_CASE(zvoiYCrCb420ToYCbCr422_ZoomOut4_5MBDV_16s8u_P3C2R) {
    FiveCase(call, pool, zvoiYCrCb420ToYCbCr422_ZoomOut4_5MBDV_16s8u_P3C2R);
}
ZVOPIX_STACK_CASE(zvoiYCrCb420ToYCbCr422_ZoomOut8_5MBDV_16s8u_P3C2R) {
    FiveCase(call, pool, zvoiYCrCb420ToYCbCr422_ZoomOut8_5MBDV_16s8u_P3C2R);
}
ZVOPIX_STACK_CASE(zvoiYCrCb422ToYCbCr422_ZoomOut2_5MBDV_16s8u_P3C2R) {
    FiveCase(call, pool, zvoiYCrCb422ToYCbCr422_ZoomOut2_5MBDV_16s8u_P3C2R);
}
ZVOPIX_STACK_CASE(zvoiYCrCb422ToYCbCr422_ZoomOut4_5MBDV_16s8u_P3C2R) {
    FiveCase(call, pool, zvoiYCrCb422ToYCbCr422_ZoomOut4_5MBDV_16s8u_P3C2R);
}

// This export takes no pitch, so FiveCase can't call it. With the third destination null, the
// comparison also covers how the export treats a missing entry.
ZVOPIX_STACK_CASE(zvoiYCrCb411ToYCbCr422_ZoomOut8_5MBDV_16s8u_P3C2R) {
    DvOutArrays a(pool, 6, 1);
    a.dst[2] = nullptr;
    call(zvoiYCrCb411ToYCbCr422_ZoomOut8_5MBDV_16s8u_P3C2R, static_cast<const int16_t* const*>(a.src),
         static_cast<uint8_t* const*>(a.dst));
}
ZVOPIX_STACK_CASE(zvoiYCrCb422ToYCbCr422_ZoomOut8_5MBDV_16s8u_P3C2R) {
    DvOutArrays a(pool, 6, 1);
    call(zvoiYCrCb422ToYCbCr422_ZoomOut8_5MBDV_16s8u_P3C2R, static_cast<const int16_t* const*>(a.src),
         static_cast<uint8_t* const*>(a.dst));
}

// The edge exports take one source block pointer and one destination instead of arrays. The
// destination starts 7 bytes into the plane, so its address is odd relative to the row start.
ZVOPIX_STACK_CASE(zvoiYCrCb411ToYCbCr422_ZoomOut2_EdgeDV_16s8u_P3C2R) {
    call(zvoiYCrCb411ToYCbCr422_ZoomOut2_EdgeDV_16s8u_P3C2R, static_cast<const int16_t*>(pool.s16[1]), pool.u8[0] + 7,
         StackPool::kPitch);
}
ZVOPIX_STACK_CASE(zvoiYCrCb411ToYCbCr422_ZoomOut4_EdgeDV_16s8u_P3C2R) {
    call(zvoiYCrCb411ToYCbCr422_ZoomOut4_EdgeDV_16s8u_P3C2R, static_cast<const int16_t*>(pool.s16[1]), pool.u8[0] + 7,
         StackPool::kPitch);
}
ZVOPIX_STACK_CASE(zvoiYCrCb411ToYCbCr422_ZoomOut8_EdgeDV_16s8u_P3C2R) {
    call(zvoiYCrCb411ToYCbCr422_ZoomOut8_EdgeDV_16s8u_P3C2R, static_cast<const int16_t*>(pool.s16[1]), pool.u8[0] + 7,
         StackPool::kPitch);
}
