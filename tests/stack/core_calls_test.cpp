// Stack cases of the core exports (see tests/support/stack_caller.h).
#include <string>
#include <vector>

#include "tests/support/ref_vlc.h"
#include "tests/support/ref_vlc_mpeg2.h"
#include "tests/support/stack_caller.h"
#include "zvopix.h"

namespace {

using zvopix::test::StackPool;
constexpr int32_t kP = StackPool::kPitch;

// The MPEG-2 table zero as the decoders and writers take it, built once.
struct Mpeg2Tables {
    std::vector<int32_t> valueList, runLevelList, encodeList, dcTable;
    VlcDecodeTable* dcDecode = nullptr;
    RunLevelDecodeTable* acDecode = nullptr;
    RunLevelEncodeTable* encode = nullptr;
    int32_t eobCode = 0, eobLength = 0;
    Mpeg2Tables() {
        using namespace zvopix::test;
        valueList = MakeCodeList({4, 5}, Mpeg2DcSizeEntries(kMpeg2DcSizeLuma), ListForm::Value);
        runLevelList = MakeCodeList({5, 6, 6}, Mpeg2RunLevelEntries(kMpeg2TableZero), ListForm::RunLevel);
        dcTable = Mpeg2DcSizeTable(kMpeg2DcSizeLuma);
        zvoiHuffmanTableInitAlloc_32s(valueList.data(), &dcDecode);
        zvoiHuffmanRunLevelTableInitAlloc_32s(runLevelList.data(), &acDecode);
        zvoiCreateRLEncodeTable(runLevelList.data(), &encode);
        eobCode = static_cast<int32_t>(CodeBits(kMpeg2TableZero.endOfBlock));
        eobLength = static_cast<int32_t>(std::string(kMpeg2TableZero.endOfBlock).size());
    }
};
const Mpeg2Tables& Tables() {
    static const Mpeg2Tables t;
    return t;
}

// The decode and encode tables a builder made, recorded word for word up to
// its first `words` words, then freed.
template <class T>
void RecordAndFree(zvopix::test::StackCaller& call, T* table, size_t words) {
    if (table) call.Record(table, words * sizeof(T));
    zvoiHuffmanTableFree_32s(table);
    call.recordPool = false;
}

}  // namespace

ZVOPIX_STACK_CASE(zvopixGetLibVersion) {
    const VersionRecord* v = call(zvopixGetLibVersion);
    call.Record(v, sizeof *v);
}

// A table builder's call, its table recorded word for word up to `words`, then freed.
template <class T>
void BuildRecordFree(zvopix::test::StackCaller& call, StatusCode (*build)(const VlcCodeList*, T**),
                     const std::vector<int32_t>& list, size_t words) {
    T* t = nullptr;
    call.timeable = false;
    call(build, list.data(), &t);
    RecordAndFree(call, t, words);
}

ZVOPIX_STACK_CASE(zvoiHuffmanTableInitAlloc_32s) {
    BuildRecordFree(call, zvoiHuffmanTableInitAlloc_32s, Tables().valueList, 32);
}
ZVOPIX_STACK_CASE(zvoiHuffmanRunLevelTableInitAlloc_32s) {
    BuildRecordFree(call, zvoiHuffmanRunLevelTableInitAlloc_32s, Tables().runLevelList, 64);
}
ZVOPIX_STACK_CASE(zvoiCreateRLEncodeTable) { BuildRecordFree(call, zvoiCreateRLEncodeTable, Tables().runLevelList, 64); }
ZVOPIX_STACK_CASE(zvoiHuffmanTableFree_32s) {
    VlcDecodeTable* t = nullptr;
    zvoiHuffmanTableInitAlloc_32s(Tables().valueList.data(), &t);
    call.timeable = false;
    call(zvoiHuffmanTableFree_32s, static_cast<void*>(t));
    call.recordPool = false;
}
ZVOPIX_STACK_CASE(zvoiDecodeHuffmanOne_1u32s) {
    for (int i = 0; i < 8; ++i) call(zvoiDecodeHuffmanOne_1u32s, &pool.wordCursor, &pool.bitIndex, pool.out + i, Tables().dcDecode);
}
ZVOPIX_STACK_CASE(zvoiDecodeHuffmanPair_1u16s) {
    for (int i = 0; i < 8; ++i)
        call(zvoiDecodeHuffmanPair_1u16s, &pool.wordCursor, &pool.bitIndex, Tables().acDecode, pool.bytes + i, pool.s16[2] + i);
}
ZVOPIX_STACK_CASE(zvoiPutIntraBlock) {
    int32_t freeBits = 32;
    pool.out[0] = 0;
    call(zvoiPutIntraBlock, &pool.writeCursor, &freeBits, pool.s16[0], pool.out, Tables().dcTable.data(), Tables().encode,
         zvopix::test::kMpeg2Zigzag, Tables().eobLength, Tables().eobCode, 0);
    call.Record(&freeBits, sizeof freeBits);
}
ZVOPIX_STACK_CASE(zvoiPutNonIntraBlock) {
    int32_t freeBits = 32;
    call(zvoiPutNonIntraBlock, &pool.writeCursor, &freeBits, pool.s16[0], Tables().encode, zvopix::test::kMpeg2Zigzag,
         Tables().eobLength, Tables().eobCode, 0);
    call.Record(&freeBits, sizeof freeBits);
}

ZVOPIX_STACK_CASE(zvoiScanFwd_16s_C1) {
    for (int32_t scan = 0; scan < 3; ++scan)
        for (int32_t count : {5, 64}) call(zvoiScanFwd_16s_C1, pool.s16[0], pool.s16[1] + 64 * scan, count, scan);
}
ZVOPIX_STACK_CASE(zvoiScanInv_16s_C1) {
    for (int32_t scan = 0; scan < 3; ++scan)
        for (int32_t last : {3, 30, 63}) call(zvoiScanInv_16s_C1, pool.s16[0], pool.s16[1] + 64 * scan, last, scan);
}
ZVOPIX_STACK_CASE(zvoiCountZeros8x8_16s_C1) { call(zvoiCountZeros8x8_16s_C1, pool.s16[0], pool.out); }

// Copies, averages and additions: every slot, the source off any alignment.
ZVOPIX_STACK_CASE(zvoiCopy16x16_8u_C1R) { call(zvoiCopy16x16_8u_C1R, pool.u8[0] + 65, kP, pool.u8[2], kP); }
ZVOPIX_STACK_CASE(zvoiCopy8x8_8u_C1R) { call(zvoiCopy8x8_8u_C1R, pool.u8[0] + 65, kP, pool.u8[2], kP); }
#define ZVOPIX_COPY_HP_CASE(name)                                                                        \
    ZVOPIX_STACK_CASE(name) {                                                                            \
        for (int32_t slot = 0; slot < 8; ++slot)                                                         \
            call(name, pool.u8[0] + 65, kP, pool.u8[2] + 17 * slot, kP, slot >> 1, slot & 1);            \
    }
ZVOPIX_COPY_HP_CASE(zvoiCopy16x16HP_8u_C1R)
ZVOPIX_COPY_HP_CASE(zvoiCopy16x8HP_8u_C1R)
ZVOPIX_COPY_HP_CASE(zvoiCopy8x4HP_8u_C1R)
ZVOPIX_COPY_HP_CASE(zvoiCopy8x8HP_8u_C1R)
ZVOPIX_STACK_CASE(zvoiAverage16x16_8u_C1IR) { call(zvoiAverage16x16_8u_C1IR, pool.u8[0] + 3, kP, pool.u8[2], kP); }
ZVOPIX_STACK_CASE(zvoiAverage8x8_8u_C1IR) { call(zvoiAverage8x8_8u_C1IR, pool.u8[0] + 3, kP, pool.u8[2], kP); }
ZVOPIX_STACK_CASE(zvoiAverage16x16_8u_C1R) {
    call(zvoiAverage16x16_8u_C1R, pool.u8[0] + 3, kP, pool.u8[1], kP, pool.u8[2], kP);
    call(zvoiAverage16x16_8u_C1R, pool.u8[0], kP, pool.u8[1], kP, pool.u8[3], kP);
}
ZVOPIX_STACK_CASE(zvoiAverage8x8_8u_C1R) {
    call(zvoiAverage8x8_8u_C1R, pool.u8[0] + 3, kP, pool.u8[1], kP, pool.u8[2], kP);
}
ZVOPIX_STACK_CASE(zvoiAdd8x8HP_16s8u_C1RS) {
    for (int32_t slot = 0; slot < 8; ++slot)
        call(zvoiAdd8x8HP_16s8u_C1RS, pool.s16[0], 16, pool.u8[0] + 65, kP, pool.u8[2] + 8 * slot, kP, slot >> 1, slot & 1);
}
ZVOPIX_STACK_CASE(zvoiAdd8x8_16s8u_C1IRS) { call(zvoiAdd8x8_16s8u_C1IRS, pool.s16[0], 16, pool.u8[2] + 1, kP); }
ZVOPIX_STACK_CASE(zvoiAddC8x8_16s8u_C1IR) { call(zvoiAddC8x8_16s8u_C1IR, static_cast<int16_t>(-77), pool.u8[2] + 1, kP); }

// Differences against predictions: every position of each reference.
#define ZVOPIX_GET_DIFF_CASE(name)                                                                            \
    ZVOPIX_STACK_CASE(name) {                                                                                 \
        for (int32_t code = 0; code < 16; code += 4)                                                          \
            for (int16_t* pred : {static_cast<int16_t*>(nullptr), pool.s16[2]})                               \
                call(name, pool.u8[0], kP, pool.u8[1] + 65, kP, pool.s16[1], 32, pred, 32, code, code & 4 ? 1 : 0); \
    }
ZVOPIX_GET_DIFF_CASE(zvoiGetDiff16x16_8u16s_C1)
ZVOPIX_GET_DIFF_CASE(zvoiGetDiff16x8_8u16s_C1)
ZVOPIX_GET_DIFF_CASE(zvoiGetDiff8x16_8u16s_C1)
ZVOPIX_GET_DIFF_CASE(zvoiGetDiff8x8_8u16s_C1)
ZVOPIX_GET_DIFF_CASE(zvoiGetDiff8x4_8u16s_C1)
ZVOPIX_GET_DIFF_CASE(zvoiGetDiff4x4_8u16s_C1)
#define ZVOPIX_GET_DIFF_B_CASE(name)                                                                          \
    ZVOPIX_STACK_CASE(name) {                                                                                 \
        for (int32_t code = 0; code < 16; code += 4)                                                          \
            call(name, pool.u8[0], kP, pool.u8[1] + 65, kP, code, pool.u8[3] + 1, kP, 12 - code, pool.s16[1], 32, 0); \
    }
ZVOPIX_GET_DIFF_B_CASE(zvoiGetDiff16x16B_8u16s_C1)
ZVOPIX_GET_DIFF_B_CASE(zvoiGetDiff16x8B_8u16s_C1)
ZVOPIX_GET_DIFF_B_CASE(zvoiGetDiff8x16B_8u16s_C1)
ZVOPIX_GET_DIFF_B_CASE(zvoiGetDiff8x8B_8u16s_C1)
ZVOPIX_GET_DIFF_B_CASE(zvoiGetDiff8x4B_8u16s_C1)
ZVOPIX_STACK_CASE(zvoiSub16x16_8u16s_C1R) { call(zvoiSub16x16_8u16s_C1R, pool.u8[0], kP, pool.u8[1] + 1, kP, pool.s16[1], 32); }
ZVOPIX_STACK_CASE(zvoiSub8x8_8u16s_C1R) { call(zvoiSub8x8_8u16s_C1R, pool.u8[0], kP, pool.u8[1] + 1, kP, pool.s16[1], 16); }
ZVOPIX_STACK_CASE(zvoiSub4x4_8u16s_C1R) { call(zvoiSub4x4_8u16s_C1R, pool.u8[0], kP, pool.u8[1] + 1, kP, pool.s16[1], 8); }
ZVOPIX_STACK_CASE(zvoiSub8x8_16u16s_C1R) { call(zvoiSub8x8_16u16s_C1R, pool.u16[0], kP, pool.u16[1] + 1, kP, pool.s16[1], 16); }
ZVOPIX_STACK_CASE(zvoiSub4x4_16u16s_C1R) { call(zvoiSub4x4_16u16s_C1R, pool.u16[0], kP, pool.u16[1] + 1, kP, pool.s16[1], 8); }

// Block metrics at every position code.
#define ZVOPIX_METRIC_CASE(name, plane)                                                                       \
    ZVOPIX_STACK_CASE(name) {                                                                                 \
        for (int32_t code = 0; code < 16; code += 4) call(name, pool.plane[0], kP, pool.plane[1] + 1, kP, pool.out + code, code); \
    }
ZVOPIX_METRIC_CASE(zvoiSAD16x16_16u32s_C1R, u16)
ZVOPIX_METRIC_CASE(zvoiSAD16x16_8u32s, u8)
ZVOPIX_METRIC_CASE(zvoiSAD16x8_8u32s_C1R, u8)
ZVOPIX_METRIC_CASE(zvoiSAD8x8_16u32s_C1R, u16)
ZVOPIX_METRIC_CASE(zvoiSAD8x8_8u32s_C1R, u8)
ZVOPIX_METRIC_CASE(zvoiSAD4x4_16u32s_C1R, u16)
ZVOPIX_METRIC_CASE(zvoiSAD4x4_8u32s, u8)
ZVOPIX_METRIC_CASE(zvoiSSD8x8_8u32s_C1R, u8)
ZVOPIX_METRIC_CASE(zvoiSSD4x4_8u32s_C1R, u8)
ZVOPIX_STACK_CASE(zvoiSAD16x16Blocks4x4_16u32u_C1R) {
    call(zvoiSAD16x16Blocks4x4_16u32u_C1R, pool.u16[0], kP, pool.u16[1] + 1, kP, reinterpret_cast<uint32_t*>(pool.s32[1]), 0);
}
ZVOPIX_STACK_CASE(zvoiSAD16x16Blocks4x4_8u16u) {
    call(zvoiSAD16x16Blocks4x4_8u16u, pool.u8[0], kP, pool.u8[1] + 1, kP, reinterpret_cast<uint16_t*>(pool.s16[1]), 0);
}
ZVOPIX_STACK_CASE(zvoiSAD16x16Blocks8x8_16u32u_C1R) {
    call(zvoiSAD16x16Blocks8x8_16u32u_C1R, pool.u16[0], kP, pool.u16[1] + 1, kP, reinterpret_cast<uint32_t*>(pool.s32[1]), 0);
}
ZVOPIX_STACK_CASE(zvoiSAD16x16Blocks8x8_8u16u) {
    call(zvoiSAD16x16Blocks8x8_8u16u, pool.u8[0], kP, pool.u8[1] + 1, kP, reinterpret_cast<uint16_t*>(pool.s16[1]), 0);
}
ZVOPIX_STACK_CASE(zvoiSqrDiff16x16_8u32s) {
    for (int32_t code = 0; code < 16; code += 4) call(zvoiSqrDiff16x16_8u32s, pool.u8[0], kP, pool.u8[1] + 1, kP, code, pool.out + code);
}
ZVOPIX_STACK_CASE(zvoiSqrDiff16x16B_8u32s) {
    for (int32_t code = 0; code < 16; code += 4)
        call(zvoiSqrDiff16x16B_8u32s, pool.u8[0], kP, pool.u8[1] + 1, kP, code, pool.u8[3] + 2, kP, 12 - code, pool.out + code);
}
ZVOPIX_STACK_CASE(zvoiSubSAD8x8_8u16s_C1R) {
    call(zvoiSubSAD8x8_8u16s_C1R, pool.u8[0], kP, pool.u8[1] + 1, kP, pool.s16[1], 16, pool.out);
}
ZVOPIX_STACK_CASE(zvoiSumsDiff16x16Blocks4x4_16u32s_C1R) {
    call(zvoiSumsDiff16x16Blocks4x4_16u32s_C1R, pool.u16[0], kP, pool.u16[1] + 1, kP, pool.s32[1], pool.s16[1]);
    call(zvoiSumsDiff16x16Blocks4x4_16u32s_C1R, pool.u16[0], kP, pool.u16[1] + 1, kP, pool.s32[2], static_cast<int16_t*>(nullptr));
}
ZVOPIX_STACK_CASE(zvoiSumsDiff16x16Blocks4x4_8u16s_C1) {
    call(zvoiSumsDiff16x16Blocks4x4_8u16s_C1, pool.u8[0], kP, pool.u8[1] + 1, kP, pool.s16[2], pool.s16[1]);
    call(zvoiSumsDiff16x16Blocks4x4_8u16s_C1, pool.u8[0], kP, pool.u8[1] + 1, kP, pool.s16[2] + 32, static_cast<int16_t*>(nullptr));
}
ZVOPIX_STACK_CASE(zvoiSumsDiff8x8Blocks4x4_16u32s_C1R) {
    call(zvoiSumsDiff8x8Blocks4x4_16u32s_C1R, pool.u16[0], kP, pool.u16[1] + 1, kP, pool.s32[1], pool.s16[1]);
}
ZVOPIX_STACK_CASE(zvoiSumsDiff8x8Blocks4x4_8u16s_C1) {
    call(zvoiSumsDiff8x8Blocks4x4_8u16s_C1, pool.u8[0], kP, pool.u8[1] + 1, kP, pool.s16[2], pool.s16[1]);
}
ZVOPIX_STACK_CASE(zvoiVarSum8x8_8u32s_C1R) { call(zvoiVarSum8x8_8u32s_C1R, pool.u8[0] + 1, kP, pool.out, pool.out + 1); }
ZVOPIX_STACK_CASE(zvoiVarMean8x8_8u32s_C1R) { call(zvoiVarMean8x8_8u32s_C1R, pool.u8[0] + 1, kP, pool.out, pool.out + 1); }
ZVOPIX_STACK_CASE(zvoiVarSum8x8_16s32s_C1R) { call(zvoiVarSum8x8_16s32s_C1R, pool.s16[0], 16, pool.out, pool.out + 1); }
ZVOPIX_STACK_CASE(zvoiVarMean8x8_16s32s_C1R) { call(zvoiVarMean8x8_16s32s_C1R, pool.s16[0], 16, pool.out, pool.out + 1); }
ZVOPIX_STACK_CASE(zvoiVarMeanDiff16x16_8u32s_C1R) {
    for (int32_t code = 0; code < 16; code += 4)
        call(zvoiVarMeanDiff16x16_8u32s_C1R, pool.u8[0], kP, pool.u8[1] + 1, kP, pool.s32[0], pool.out + code, pool.out + 16 + code, code);
}
ZVOPIX_STACK_CASE(zvoiVarMeanDiff16x8_8u32s_C1R) {
    for (int32_t code = 0; code < 16; code += 4)
        call(zvoiVarMeanDiff16x8_8u32s_C1R, pool.u8[0], kP, pool.u8[1] + 1, kP, pool.s32[0], pool.out + code, pool.out + 16 + code, code);
}
ZVOPIX_STACK_CASE(zvoiVariance16x16_8u32s) { call(zvoiVariance16x16_8u32s, pool.u8[0] + 1, kP, pool.out); }
ZVOPIX_STACK_CASE(zvoiMeanAbsDev16x16_8u32s_C1R) { call(zvoiMeanAbsDev16x16_8u32s_C1R, pool.u8[0] + 1, kP, pool.out); }
ZVOPIX_STACK_CASE(zvoiMeanAbsDev8x8_8u32s_C1R) { call(zvoiMeanAbsDev8x8_8u32s_C1R, pool.u8[0] + 1, kP, pool.out); }
ZVOPIX_STACK_CASE(zvoiFrameFieldSAD16x16_8u32s_C1R) {
    call(zvoiFrameFieldSAD16x16_8u32s_C1R, pool.u8[0] + 1, kP, pool.out, pool.out + 1);
}
ZVOPIX_STACK_CASE(zvoiFrameFieldSAD16x16_16s32s_C1R) {
    call(zvoiFrameFieldSAD16x16_16s32s_C1R, reinterpret_cast<const int16_t*>(pool.u16[0]), kP, pool.out, pool.out + 1);
}
ZVOPIX_STACK_CASE(zvoiEdgesDetect16x16_8u_C1R) {
    call(zvoiEdgesDetect16x16_8u_C1R, pool.u8[0] + 1, kP, static_cast<uint8_t>(100), static_cast<uint8_t>(20), pool.bytes);
}
ZVOPIX_STACK_CASE(zvoiEdgesDetect16x16_16u_C1R) {
    call(zvoiEdgesDetect16x16_16u_C1R, pool.u16[0] + 1, kP, 400, 20, pool.out);
}

// Inverse DCTs at the count forms that pick their paths.
ZVOPIX_STACK_CASE(zvoiDCT8x8Inv_AANTransposed_16s8u_C1R) {
    for (int32_t count : {-1, 1, 10, 64}) call(zvoiDCT8x8Inv_AANTransposed_16s8u_C1R, pool.s16[0], pool.u8[2], kP, count);
}
ZVOPIX_STACK_CASE(zvoiDCT8x8Inv_AANTransposed_16s_C1R) {
    for (int32_t count : {-1, 1, 10, 64}) call(zvoiDCT8x8Inv_AANTransposed_16s_C1R, pool.s16[0], pool.s16[1], 16, count);
}
ZVOPIX_STACK_CASE(zvoiDCT8x8Inv_AANTransposed_16s8u_P2C2R) {
    for (int32_t count : {1, 64}) call(zvoiDCT8x8Inv_AANTransposed_16s8u_P2C2R, pool.s16[0], pool.s16[0] + 64, pool.u8[2], kP, count, 10);
}
ZVOPIX_STACK_CASE(zvoiDCT8x8Inv_AANTransposed_16s_P2C2R) {
    for (int32_t countU : {-1, 1, 64})
        for (int32_t countV : {-1, 10})
            call(zvoiDCT8x8Inv_AANTransposed_16s_P2C2R, pool.s16[0], pool.s16[0] + 64, pool.s16[1], 32, countU, countV);
}
ZVOPIX_STACK_CASE(zvoiDCT2x4x8Frw_16s_C1I) { call(zvoiDCT2x4x8Frw_16s_C1I, pool.s16[0]); }
ZVOPIX_STACK_CASE(zvoiDCT2x4x8Inv_16s_C1I) { call(zvoiDCT2x4x8Inv_16s_C1I, pool.s16[0]); }
