// Known answers for the VLC tables, decoders, run-level encode table and MPEG-2
// block writers: every expected word and bit below was worked out by hand from
// the table layout and the MPEG-2 code tables, not by a model of this library.
#include <gtest/gtest.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "tests/support/ref_vlc.h"
#include "tests/support/ref_vlc_mpeg2.h"
#include "zvopix.h"

namespace {

using namespace zvopix::test;

constexpr uint32_t M = 0x00F0F101u;  // the invalid-code marker word

struct DecodeTable {
    VlcDecodeTable* t = nullptr;
    StatusCode status = StatusOk;
    DecodeTable(const std::vector<int32_t>& list, bool runLevel)
        : status(runLevel ? zvoiHuffmanRunLevelTableInitAlloc_32s(list.data(), &t)
                          : zvoiHuffmanTableInitAlloc_32s(list.data(), &t)) {}
    ~DecodeTable() {
        if (t) zvoiHuffmanTableFree_32s(t);
    }
};

struct EncodeTable {
    RunLevelEncodeTable* t = nullptr;
    StatusCode status = StatusOk;
    explicit EncodeTable(const std::vector<int32_t>& list) : status(zvoiCreateRLEncodeTable(list.data(), &t)) {}
    ~EncodeTable() {
        if (t) zvoiHuffmanTableFree_32s(t);
    }
};

TEST(VlcReview, DecodeTableLayouts) {
    struct Case {
        const char* what;
        bool runLevel;
        std::vector<int32_t> list;
        std::vector<uint32_t> words;
    };
    const std::vector<Case> cases = {
        // One level of width 3: 0 -> 5, 10 -> 7, 110 -> 9, 111 -> -4.
        {"nine-word table", false,
         {0, 1, 3, 1, 0, 5, 1, 2, 7, 2, 6, 9, 7, -4, -1},
         {3, 0x502, 0x502, 0x502, 0x502, 0x701, 0x701, 0x900, 0xFFFFFC00u}},
        // Widths 2, 2 and the one code 101: first-level slot 2 links to word 5,
        // whose slots 2 and 3 (the last bit 1, shifted left by 1) take the leaf.
        {"3-bit code under widths 2, 2", false,
         {0, 2, 2, 2, 0, 0, 1, 5, 6, -1},
         {2, M, M, 0x580, M, 2, M, M, 0x601, 0x601}},
        // 0 -> (run 4, level -3), 10 -> (255, -1), 11 unassigned.
        {"run-level leaves", true,
         {0, 1, 2, 1, 0, 4, -3, 1, 2, 255, -1, -1},
         {2, 0xFFFD0401u, 0xFFFD0401u, 0xFFFFFF00u, M}},
        // Width 1 then 1: 1 -> -1, 01 -> 2, 00 listed twice (3, then 4).
        {"duplicate in a sub-table", false,
         {0, 2, 1, 1, 1, 1, -1, 3, 1, 2, 0, 3, 0, 4, -1},
         {1, 0x380, 0xFFFFFF00u, 1, 0x400, 0x200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodeTable tb(c.list, c.runLevel);
        ASSERT_EQ(tb.status, StatusOk);
        for (size_t i = 0; i < c.words.size(); ++i) EXPECT_EQ(tb.t[i], c.words[i]) << "word " << i;
    }
}

TEST(VlcReview, DecodeKnownStreams) {
    // 0 -> 5 at bit 31 of a word whose top bit is 0: 3 bits read, 2 given back.
    const DecodeTable nine({0, 1, 3, 1, 0, 5, 1, 2, 7, 2, 6, 9, 7, -4, -1}, false);
    {
        const uint32_t words[2] = {0x7FFFFFFFu, 0};
        const uint32_t* p = words;
        int32_t bit = 31, v = 0;
        EXPECT_EQ(zvoiDecodeHuffmanOne_1u32s(&p, &bit, &v, nine.t), StatusOk);
        EXPECT_EQ(v, 5);
        EXPECT_EQ(p, words);
        EXPECT_EQ(bit, 30);
    }
    // MPEG-2 luminance DC sizes through widths 3, 6, from bit 13 of the first
    // word: 100 (0), 111111111 (11), 00 (1) across the word end, 1111110 (8).
    const DecodeTable dc(MakeCodeList({3, 6}, Mpeg2DcSizeEntries(kMpeg2DcSizeLuma), ListForm::Value), false);
    {
        const uint32_t words[3] = {0xFFFFE7FCu, 0xFC000000u, 0};
        const uint32_t* p = words;
        int32_t bit = 13;
        struct Step {
            int32_t size, word, bit;
        };
        for (const Step& s : {Step{0, 0, 10}, Step{11, 0, 1}, Step{1, 1, 31}, Step{8, 1, 24}}) {
            int32_t v = -1;
            ASSERT_EQ(zvoiDecodeHuffmanOne_1u32s(&p, &bit, &v, dc.t), StatusOk);
            EXPECT_EQ(v, s.size);
            EXPECT_EQ(p - words, s.word);
            EXPECT_EQ(bit, s.bit);
        }
    }
    // Table B-14 pairs through widths 5, 6, 6: 001010 (0, 3), 111 (0, -1),
    // 00001000 (2, 2), 00000000111000 (25, 1), 111 (0, -1) across the word
    // end, 10 (end of block), then zeros, which no code starts with.
    const DecodeTable b14(MakeCodeList({5, 6, 6}, Mpeg2RunLevelEntries(kMpeg2TableZero), ListForm::RunLevel), true);
    {
        const uint32_t words[3] = {0x2B840071u, 0xE0000000u, 0};
        const uint32_t* p = words;
        int32_t bit = 31;
        struct Step {
            StatusCode status;
            int32_t run, level, word, bit;
        };
        const Step steps[] = {{StatusOk, 0, 3, 0, 25},  {StatusOk, 0, -1, 0, 22}, {StatusOk, 2, 2, 0, 14},
                              {StatusOk, 25, 1, 0, 0},  {StatusOk, 0, -1, 1, 29}, {StatusOk, 254, 0, 1, 27},
                              {StatusBadCode, 0x5A, 0x1234, 1, 27}};
        for (const Step& s : steps) {
            uint8_t run = 0x5A;
            int16_t level = 0x1234;
            ASSERT_EQ(zvoiDecodeHuffmanPair_1u16s(&p, &bit, b14.t, &run, &level), s.status);
            EXPECT_EQ(run, s.run);
            EXPECT_EQ(level, s.level);
            EXPECT_EQ(p - words, s.word);
            EXPECT_EQ(bit, s.bit);
        }
    }
}

TEST(VlcReview, EncodeTablesOfTheMpeg2CoefficientTables) {
    // Both tables: runs 0..31 with 40, 18, 5, 4, ... levels, so O(0) = 4 * (31
    // + 2 + 40) = 292, O(1) = 292 + 4 * (40 + 18 + 1) = 528, O(2) = 624,
    // O(3) = 664, O(31) = 1140; 224 entries, so 4 * 224 + 8 * 31 + 12 bytes.
    struct Word {
        int index;
        int32_t value;
    };
    struct Case {
        const Mpeg2AcTable* table;
        std::vector<Word> words;
    };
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

// Writes one block into zero words whose first word already holds 32 - freeBits
// bits, and checks the words, the cursor and the predictor.
struct WriterCase {
    const char* what;
    bool intra;
    int16_t dc;            // block[0]
    int32_t predictor;     // intra only
    std::vector<std::pair<int, int16_t>> ac;  // (scan position, value)
    int32_t count;
    uint32_t firstWord;
    int32_t freeBits;
    std::vector<uint32_t> words;
    int32_t wordAfter, freeAfter;
};

void RunWriterCases(const std::vector<WriterCase>& cases, const DcSizeTable* dcTable,
                    const RunLevelEncodeTable* table, int32_t eobLength, int32_t eobCode) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int16_t block[64] = {};
        block[0] = c.dc;
        for (auto [pos, v] : c.ac) block[kMpeg2Zigzag[pos]] = v;
        std::vector<uint32_t> buffer(c.words.size() + 1, 0);
        buffer[0] = c.firstWord;
        uint32_t* w = buffer.data();
        int32_t freeBits = c.freeBits;
        int32_t predictor = c.predictor;
        const StatusCode s =
            c.intra ? zvoiPutIntraBlock(&w, &freeBits, block, &predictor, dcTable, table, kMpeg2Zigzag, eobLength,
                                        eobCode, c.count)
                    : zvoiPutNonIntraBlock(&w, &freeBits, block, table, kMpeg2Zigzag, eobLength, eobCode, c.count);
        ASSERT_EQ(s, StatusOk);
        std::vector<uint32_t> want = c.words;
        want.push_back(0);
        EXPECT_EQ(buffer, want);
        EXPECT_EQ(w - buffer.data(), c.wordAfter);
        EXPECT_EQ(freeBits, c.freeAfter);
        EXPECT_EQ(predictor, c.intra ? c.dc : c.predictor);
    }
}

TEST(VlcReview, IntraBlocksWithTableOneAndChromaDc) {
    // DC 300 after 45: size 8, 11111110, then 255 as 11111111. AC in zigzag
    // order: (0, 1) 100, (0, -2) 1101, (2, 7) escape 000001 000010
    // 000000000111, (34, 100) escape 000001 100010 000001100100, (22, -1)
    // 0000000011111 1, end of block 0110: 89 bits.
    const std::vector<std::pair<int, int16_t>> ac = {{1, 1}, {2, -2}, {5, 7}, {40, 100}, {63, -1}};
    const std::vector<WriterCase> cases = {
        {"all five coefficients", true, 300, 45, ac, 5, 0, 32, {0xFEFF9A08u, 0x400E0C40u, 0xC801FB00u}, 2, 7},
        {"count 2 leaves the rest unwritten", true, 300, 45, ac, 2, 0, 32, {0xFEFF9AC0u}, 0, 5},
        {"count 0: DC and end of block", true, 300, 45, ac, 0, 0, 32, {0xFEFF6000u}, 0, 12},
        // DC -1 after 0: size 1 (01), bit 0, end of block: 0100110 after 20 bits.
        {"after bits already in the word", true, -1, 0, {}, 0, 0xAAAAA000u, 12, {0xAAAAA4C0u}, 0, 5},
    };
    const std::vector<int32_t> dcTable = Mpeg2DcSizeTable(kMpeg2DcSizeChroma);
    const EncodeTable tb(MakeCodeList({5, 6, 6}, Mpeg2RunLevelEntries(kMpeg2TableOne), ListForm::RunLevel));
    ASSERT_EQ(tb.status, StatusOk);
    RunWriterCases(cases, dcTable.data(), tb.t, 4, 6);
}

TEST(VlcReview, NonIntraBlocksWithTableZero) {
    // 3 first: (0, 3) 001010; (0, -1) 111; (2, 2) 00001000; (25, 1)
    // 00000000111000; (0, -1) 111; end of block 10. After 27 bits 101...
    const std::vector<std::pair<int, int16_t>> ac = {{1, -1}, {4, 2}, {30, 1}, {31, -1}};
    const std::vector<WriterCase> cases = {
        {"after 27 bits, ends with one bit free", false, 3, 0, ac, 5, 0xB6DB6DA0u, 5, {0xB6DB6DA5u, 0x70800E3Cu}, 1,
         1},
        {"count 2", false, 3, 0, ac, 2, 0xB6DB6DA0u, 5, {0xB6DB6DA5u, 0x78000000u}, 1, 26},
        // -1 first: 11; (2, 2) 00001000; (0, 1) 110 for a later +1; 10: 15 bits.
        {"short code, then the table's +1", false, -1, 0, {{3, 2}, {4, 1}}, 3, 0, 32, {0xC2340000u}, 0, 17},
    };
    const EncodeTable tb(MakeCodeList({5, 6, 6}, Mpeg2RunLevelEntries(kMpeg2TableZero), ListForm::RunLevel));
    ASSERT_EQ(tb.status, StatusOk);
    RunWriterCases(cases, nullptr, tb.t, 2, 2);
}

TEST(VlcReview, EscapesForARunWithoutCodes) {
    // Codes for runs 0 and 2 only, one level each: 110/111 (0, +-1), 0100/0101
    // (2, +-1). First +1: 10; (1, 1): run 1 has no codes, escape 000001
    // 000001 000000000001; (2, -1) 0101; (0, 2): above run 0's centre, escape
    // 000001 000000 000000000010; end of block 10: 56 bits.
    const std::vector<VlcEntry> entries = {{"110", 0, 1},   {"111", 0, -1},   {"0100", 2, 1},
                                           {"0101", 2, -1}, {"10", 254, 0},   {"000001", 255, 0}};
    const EncodeTable tb(MakeCodeList({6}, entries, ListForm::RunLevel));
    ASSERT_EQ(tb.status, StatusOk);
    EXPECT_EQ(tb.t[0], (2 << 20) | (34 << 10) | 22);
    EXPECT_EQ(tb.t[2], 28);
    EXPECT_EQ(tb.t[7], -1);  // run 1's centre
    const std::vector<WriterCase> cases = {
        {"non-intra", false, 1, 0, {{2, 1}, {5, -1}, {6, 2}}, 4, 0, 32, {0x81040054u, 0x10000A00u}, 1, 8},
    };
    RunWriterCases(cases, nullptr, tb.t, 2, 2);
}

}  // namespace
