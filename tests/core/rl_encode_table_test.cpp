// The run-level encode table: layout word for word, the lookup on the MPEG-2
// tables, and the lists it refuses.
#include <gtest/gtest.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "core/rl_encode_table.h"
#include "tests/support/ref_vlc.h"
#include "tests/support/ref_vlc_mpeg2.h"
#include "zvopix.h"

namespace {

using namespace zvopix::test;

// Owns one table for the length of a test: the constructor builds it from the list and the
// destructor frees it. Nothing here blocks copying, but a copy would free the same table twice, so
// the tests keep one named object per list.
struct EncodeTable {
    // Must stay declared before status. Members are initialised in declaration order, so with the
    // two swapped this null would overwrite the pointer that the create call had just stored.
    RunLevelEncodeTable* t = nullptr;
    StatusCode status;
    explicit EncodeTable(const std::vector<int32_t>& list) : status(zvoiCreateRLEncodeTable(list.data(), &t)) {}
    ~EncodeTable() {
        if (t) zvoiHuffmanTableFree_32s(t);
    }
};

// Packs a code as the table stores it, with the value in the upper 16 bits and the length in the
// lower 16. For "111" this is (7 << 16) | 3 = 0x70003.
int32_t Entry(const std::string& bits) {
    return static_cast<int32_t>((CodeBits(bits) << 16) | static_cast<uint32_t>(bits.size()));
}

// Checks only the leading words that are listed. Anything after them goes unchecked, and the table
// must hold at least that many words.
void ExpectWords(const int32_t* t, const std::vector<int32_t>& want) {
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(t[i], want[i]) << "word " << i;
}

TEST(RunLevelEncodeTable, EmptyList) {
    // The end mark -1 follows the width directly, so the list holds no codes. The table still gets
    // a header, one offset and one centre word: O(0) = 4 * (0 + 2 + 0) = 8 bytes, which is word 2,
    // where -1 says that run 0 has no levels.
    const EncodeTable tb({0, 1, 4, -1});
    ASSERT_EQ(tb.status, StatusOk);
    ExpectWords(tb.t, {0, 8, -1});
    EXPECT_EQ(reinterpret_cast<uintptr_t>(tb.t) % 32, 0u);
}

TEST(RunLevelEncodeTable, OneRunLayout) {
    const std::vector<VlcEntry> e = {{"10", 0, 1},   {"11", 0, -1},  {"010", 0, 2},
                                     {"011", 0, -2}, {"0010", 0, 3}, {"0011", 0, -3}};
    // O(0) = 4 * (0 + 2 + 3) = 20 bytes, so the centre is word 5 and holds the level count 3.
    // Level l sits at word 5 + l, which puts -3 at word 2 and 3 at word 8.
    const EncodeTable tb(MakeCodeList({4}, e, ListForm::RunLevel));
    ASSERT_EQ(tb.status, StatusOk);
    ExpectWords(tb.t, {0, 20, Entry("0011"), Entry("011"), Entry("11"), 3, Entry("10"), Entry("010"), Entry("0010")});
}

TEST(RunLevelEncodeTable, RunWithoutCodesAndSpecialCodes) {
    // Runs 0 and 2 (one level each), no run 1; end of block "10", escape "000001".
    const std::vector<VlcEntry> e = {{"10", 254, 0}, {"110", 0, 1}, {"111", 0, -1},
                                     {"0100", 2, 1}, {"0101", 2, -1}, {"000001", 255, 0}};
    const EncodeTable tb(MakeCodeList({6}, e, ListForm::RunLevel));
    ASSERT_EQ(tb.status, StatusOk);
    // header: R = 2, bits 10-19 = (2 << 4) | 2 = 34, bits 0-9 = (1 << 4) | 6 = 22
    EXPECT_EQ(tb.t[0], (2 << 20) | (34 << 10) | 22);
    // offsets: O(0) = 4 * (2 + 2 + 1) = 20, O(1) = 20 + 4 * (1 + 0 + 1) = 28, O(2) = 28 + 4 * (0 + 1 + 1) = 36
    ExpectWords(tb.t, {tb.t[0], 20, 28, 36, Entry("111"), 1, Entry("110"), -1, Entry("0101"), 1, Entry("0100")});
    // The four misses have different causes: run 1 has the centre -1, run 3 lies above R = 2, and
    // levels 2 and -2 exceed the single magnitude that runs 0 and 2 hold.
    uint32_t entry = 0;
    EXPECT_FALSE(zvopix::LookupRunLevelCode(tb.t, 1, 1, entry));
    EXPECT_FALSE(zvopix::LookupRunLevelCode(tb.t, 3, 1, entry));
    EXPECT_FALSE(zvopix::LookupRunLevelCode(tb.t, 0, 2, entry));
    EXPECT_FALSE(zvopix::LookupRunLevelCode(tb.t, 2, -2, entry));
    ASSERT_TRUE(zvopix::LookupRunLevelCode(tb.t, 2, -1, entry));
    EXPECT_EQ(entry, static_cast<uint32_t>(Entry("0101")));
}

TEST(RunLevelEncodeTable, LargestRun31) {
    std::vector<VlcEntry> e;
    // The step of 31 visits runs 0 and 31 only. The prefix grows by one zero between them, giving
    // 010 and 011 for run 0, and 0010 and 0011 for run 31.
    for (int r = 0; r <= 31; r += 31) {
        e.push_back({std::string(static_cast<size_t>(r / 31 + 1), '0') + "10", r, 1});
        e.push_back({std::string(static_cast<size_t>(r / 31 + 1), '0') + "11", r, -1});
    }
    const EncodeTable tb(MakeCodeList({4}, e, ListForm::RunLevel));
    ASSERT_EQ(tb.status, StatusOk);
    EXPECT_EQ(tb.t[0] >> 20, 31);
    // 32 offset words; runs 1..30 hold just their centre word.
    EXPECT_EQ(tb.t[1], 4 * (31 + 2 + 1));
    // The offset of run r is word 1 + r, since word 0 is the header. Offsets count bytes from the
    // start of the table, hence ByteOffset and not an index.
    for (int r = 1; r <= 30; ++r) EXPECT_EQ(*zvopix::ByteOffset(tb.t, tb.t[1 + r]), -1) << r;
    // Run 30 takes one word and run 31 has one negative level before its centre, so the two
    // centres lie 4 * (0 + 1 + 1) = 8 bytes apart.
    EXPECT_EQ(tb.t[32], tb.t[31] + 4 * 2);
    EXPECT_EQ(*zvopix::ByteOffset(tb.t, tb.t[32]), 1);
}

TEST(RunLevelEncodeTable, Mpeg2TablesLookUpEveryCode) {
    for (const Mpeg2AcTable* ac : {&kMpeg2TableZero, &kMpeg2TableOne}) {
        const auto entries = Mpeg2RunLevelEntries(*ac);
        const EncodeTable tb(MakeCodeList({5, 6, 6}, entries, ListForm::RunLevel));
        ASSERT_EQ(tb.status, StatusOk);
        EXPECT_EQ(tb.t[0] >> 20, 31);
        for (const auto& e : entries) {
            // 254 and 255 mark end of block and escape. Their codes are kept in the header, so a
            // lookup by run and level does not apply to them.
            if (e.value >= 254) continue;
            uint32_t entry = 0;
            ASSERT_TRUE(zvopix::LookupRunLevelCode(tb.t, e.value, e.level, entry)) << e.bits;
            EXPECT_EQ(entry, static_cast<uint32_t>(Entry(e.bits)));
        }
        uint32_t entry = 0;
        // Run 0 ends at level 40 and run 1 at level 18, so these are one step too far. Runs 32 and
        // 63 must be stopped by the header's R = 31: the word after the last offset, word 33, is
        // already a code entry of run 0.
        EXPECT_FALSE(zvopix::LookupRunLevelCode(tb.t, 0, 41, entry));
        EXPECT_FALSE(zvopix::LookupRunLevelCode(tb.t, 1, -19, entry));
        EXPECT_FALSE(zvopix::LookupRunLevelCode(tb.t, 32, 1, entry));
        EXPECT_FALSE(zvopix::LookupRunLevelCode(tb.t, 63, 1, entry));
    }
}

TEST(RunLevelEncodeTable, RefusedLists) {
    const auto list = [](std::vector<VlcEntry> e) { return MakeCodeList({8}, e, ListForm::RunLevel); };
    struct Case {
        const char* what;
        std::vector<int32_t> list;
    };
    std::vector<int32_t> noLevels = list({{"10", 0, 1}, {"11", 0, -1}});
    noLevels[1] = 0;
    std::vector<int32_t> hugeCode = list({{"10", 0, 1}, {"11", 0, -1}});
    hugeCode[5] = 65536;  // the first code word: after N, the width and the counts of lengths 1 and 2
    std::vector<int32_t> negativeCode = list({{"10", 0, 1}, {"11", 0, -1}});
    negativeCode[5] = -2;
    std::vector<int32_t> length33 = {0, 1, 8};
    // Zero codes for each of the lengths 1 to 32, so the 2 appended next counts codes of length
    // 33. Two triples of code, run and level follow, then the end mark.
    for (int len = 1; len < 33; ++len) length33.push_back(0);
    length33.insert(length33.end(), {2, 1, 0, 1, 0, 0, -1, -1});
    // Some lists fail on one detail only. "A level twice, counts fine" has two codes for each
    // magnitude, yet 1 comes twice and -1 is absent. INT32_MIN has no positive counterpart in 32
    // bits. Special code 64 needs seven bits where the header has six, and special length 16 needs
    // five where it has four.
    const std::vector<Case> cases = {
        {"no levels", noLevels},
        {"run 64", list({{"10", 64, 1}, {"11", 64, -1}})},
        {"run -1", list({{"10", -1, 1}, {"11", -1, -1}})},
        {"run 253", list({{"10", 253, 1}, {"11", 253, -1}})},
        {"level 0", list({{"10", 0, 1}, {"11", 0, -1}, {"01", 0, 0}})},
        {"one sign only", list({{"10", 0, 1}})},
        {"a magnitude missing", list({{"10", 0, 1}, {"11", 0, -1}, {"010", 0, 3}, {"011", 0, -3}})},
        {"a level twice", list({{"10", 0, 1}, {"11", 0, -1}, {"010", 0, 2}, {"011", 0, 2}})},
        {"a level twice, counts fine", list({{"10", 0, 1}, {"11", 0, 1}, {"010", 0, 2}, {"011", 0, -2}})},
        {"INT32_MIN level", list({{"10", 0, INT32_MIN}, {"11", 0, -1}})},
        {"code 2^16", hugeCode},
        {"negative code", negativeCode},
        {"code length 33", length33},
        {"special code 64", list({{"10", 0, 1}, {"11", 0, -1}, {"0001000000", 255, 0}})},
        {"special length 16", list({{"10", 0, 1}, {"11", 0, -1}, {"0000000000000001", 254, 0}})},
        {"two escape codes", list({{"10", 0, 1}, {"11", 0, -1}, {"0001", 255, 0}, {"0010", 255, 0}})},
        {"two end-of-block codes", list({{"10", 0, 1}, {"11", 0, -1}, {"0001", 254, 0}, {"0010", 254, 0}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A refused call must leave the caller's pointer as it was, and a non-null start value
        // also reveals a store of null. The call is made directly because the destructor of
        // EncodeTable would try to free this made-up address.
        RunLevelEncodeTable* sentinel = reinterpret_cast<RunLevelEncodeTable*>(uintptr_t{0x4321});
        RunLevelEncodeTable* t = sentinel;
        EXPECT_EQ(zvoiCreateRLEncodeTable(c.list.data(), &t), StatusBadArgument);
        EXPECT_EQ(t, sentinel);
    }
    // Lengths up to 32 and special codes up to 63 of length 15 are accepted.
    std::vector<int32_t> length32 = {0, 1, 8};
    for (int len = 1; len < 32; ++len) length32.push_back(0);
    length32.insert(length32.end(), {2, 1, 0, 1, 0, 0, -1, -1});
    const EncodeTable ok32(length32);
    EXPECT_EQ(ok32.status, StatusOk);
    // Both parts of the escape field are at their maximum: 63 fills the six code bits and 15 the
    // four length bits, so the header is 1023. The end-of-block field and R stay 0.
    const EncodeTable special(list({{"10", 0, 1}, {"11", 0, -1}, {"000000000111111", 255, 0}}));
    ASSERT_EQ(special.status, StatusOk);
    EXPECT_EQ(special.t[0], (63 << 4) | 15);
}

TEST(RunLevelEncodeTable, NullPointers) {
    const std::vector<int32_t> list = {0, 1, 4, -1};
    RunLevelEncodeTable* t = nullptr;
    EXPECT_EQ(zvoiCreateRLEncodeTable(nullptr, &t), StatusNullPointer);
    EXPECT_EQ(zvoiCreateRLEncodeTable(list.data(), nullptr), StatusNullPointer);
    EXPECT_EQ(t, nullptr);
}

TEST(RunLevelEncodeTable, EncodeTablesOfTheMpeg2CoefficientTables) {
    // Both tables: runs 0..31 with 40, 18, 5, 4, ... levels, so O(0) = 4 * (31
    // + 2 + 40) = 292, O(1) = 292 + 4 * (40 + 18 + 1) = 528, O(2) = 624,
    // O(3) = 664, O(31) = 1140; 224 entries, so 4 * 224 + 8 * 31 + 12 bytes.
    struct Word {
        // Counts 32-bit words, while the offsets stored in the table count bytes: O(0) = 292 leads
        // to word 73.
        int index;
        int32_t value;
    };
    struct Case {
        const Mpeg2AcTable* table;
        std::vector<Word> words;
    };
    // Each index is a centre word plus the level. The centres of runs 0, 1, 2 and 31 are words 73,
    // 132, 156 and 285, a quarter of their byte offsets, so (1, 18) is word 132 + 18 = 150 and (2,
    // -5) is word 156 - 5 = 151.
    const std::vector<Case> cases = {
        // End of block 10: (2 << 4) | 2 = 34; escape 000001: (1 << 4) | 6 = 22.
        {&kMpeg2TableZero,
         {{0, (31 << 20) | (34 << 10) | 22}, {1, 292}, {2, 528}, {3, 624}, {4, 664}, {32, 1140},
          {73, 40}, {72, 0x70003},  {74, 0x60003},     // (0, -1) 111, (0, 1) 110
          {33, 0x210010}, {113, 0x200010},             // (0, -40), (0, 40): 000000000010000s
          {132, 18}, {150, 0x200011},                  // run 1 centre, (1, 18) 0000000000010000 0
          {156, 5}, {151, 0x29000E},                   // run 2 centre, (2, -5) 0000000010100 1
          {285, 1}, {284, 0x370011}, {286, 0x360011}}}, // run 31: (31, -1), (31, 1) 0000000000011011s
        // End of block 0110: (6 << 4) | 4 = 100.
        {&kMpeg2TableOne,
         {{0, (31 << 20) | (100 << 10) | 22}, {1, 292}, {32, 1140}, {73, 40},
          {72, 0x50003}, {74, 0x40003}, {71, 0xD0004}, {75, 0xC0004}}},  // (0, +-1) 10s, (0, +-2) 110s
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table->endOfBlock);
        const EncodeTable tb(MakeCodeList({5, 6, 6}, Mpeg2RunLevelEntries(*c.table), ListForm::RunLevel));
        ASSERT_EQ(tb.status, StatusOk);
        for (const Word& w : c.words) EXPECT_EQ(tb.t[w.index], w.value) << "word " << w.index;
    }
}

}  // namespace
