// Argument checks, refusals of corrupt streams with the cursor each form leaves,
// the chroma DC short cuts and the encoder-side symbol rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/cavlc_tables_fixture.h"
#include "tests/support/word_bit_writer.h"
#include "zvopix.h"

namespace {

using zvopix::test::CavlcTableSet;
using zvopix::test::WordBitWriter;

constexpr int32_t kRaster[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

const zvopix::test::CavlcTableSet& Tables() { return zvopix::test::SharedCavlcTables(); }

// Words from a string of '0' and '1' (spaces ignored), starting at bit 31.
std::vector<uint32_t> Bits(const std::string& s) {
    WordBitWriter w;
    w.PutString(s);
    return w.Words(3);
}

struct BlockRun {
    StatusCode status;
    ptrdiff_t words;
    int32_t bit;
    uint16_t count;
    ptrdiff_t advanced;
    std::vector<int32_t> out;
};

// Runs one block decoder form on a stream from bit 31 of word 0.
template <class Coeff>
BlockRun RunBlock(const std::vector<uint32_t>& words, int32_t nC, int16_t maxNumCoeff,
                  const uint32_t* const* totalZeros = nullptr) {
    const uint32_t* word = words.data();
    int32_t bit = 31;
    uint16_t count = 0xBEEF;
    std::vector<Coeff> out(16, 0x55);
    Coeff* cursor = out.data();
    const uint32_t* const* tz = totalZeros ? totalZeros : Tables().totalZeros4x4;
    StatusCode s;
    if constexpr (sizeof(Coeff) == 2)
        s = zvoiDecodeCAVLCCoeffs_H264_1u16s(&word, &bit, &count, &cursor, nC, maxNumCoeff, Tables().coeffToken, tz,
                                             Tables().runBefore, kRaster);
    else
        s = zvoiDecodeCAVLCCoeffs_H264_1u32s(&word, &bit, &count, &cursor, nC, maxNumCoeff, Tables().coeffToken, tz,
                                             Tables().runBefore, kRaster);
    return {s, word - words.data(), bit, count, cursor - out.data(), std::vector<int32_t>(out.begin(), out.end())};
}

const std::vector<int32_t> kUntouched(16, 0x55);
const std::vector<int32_t> kZeroed(16, 0);

// Refusals at the coeff_token leave everything as it was, in both forms.
TEST(CavlcRefusals, AtCoeffToken) {
    struct Case { const char* name; std::string bits; int32_t nC; int16_t maxNumCoeff; };
    const Case cases[] = {
        {"no such code", std::string(40, '0'), 0, 16},
        {"fixed length: TrailingOnes above TotalCoeff", "000010 1111", 8, 16},
        {"fixed length: TotalCoeff 16 in an AC block", "111100 1111", 9, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const BlockRun& r : {RunBlock<int16_t>(Bits(c.bits), c.nC, c.maxNumCoeff),
                                  RunBlock<int32_t>(Bits(c.bits), c.nC, c.maxNumCoeff)}) {
            EXPECT_EQ(r.status, StatusBadCode);
            EXPECT_EQ(r.words, 0);
            EXPECT_EQ(r.bit, 31);
            EXPECT_EQ(r.count, 0xBEEF);
            EXPECT_EQ(r.advanced, 0);
            EXPECT_EQ(r.out, kUntouched);
        }
    }
}

// Later refusals: the count is written and the block zeroed (levels before a
// failing run stored), the coefficient cursor stays; the 16-bit form puts the bit
// cursor back at the block's start, the 32-bit form leaves it after the bits read,
// a refused count after every bit its table walk read (the tables here look at 8
// bits per level, so a 9..16-bit code is a walk of 16 bits).
TEST(CavlcRefusals, AfterCoeffToken) {
    struct Case { const char* name; std::string bits; int16_t maxNumCoeff; int consumed32; std::vector<int32_t> out; uint16_t count; };
    const Case cases[] = {
        // TotalCoeff 1 (one trailing one), total_zeros 15 > 14 in an AC block.
        {"total_zeros beyond the block", "01 0 000000001 1111", 15, 2 + 1 + 16, kZeroed, 1},
        // 32 zero bits where a level_prefix is expected.
        {"level_prefix of 32 zeros", "000101" + std::string(40, '0'), 16, 6, kZeroed, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BlockRun r16 = RunBlock<int16_t>(Bits(c.bits), 0, c.maxNumCoeff);
        const BlockRun r32 = RunBlock<int32_t>(Bits(c.bits), 0, c.maxNumCoeff);
        for (const BlockRun& r : {r16, r32}) {
            EXPECT_EQ(r.status, StatusBadCode);
            EXPECT_EQ(r.count, c.count);
            EXPECT_EQ(r.advanced, 0);
            EXPECT_EQ(r.out, c.out);
        }
        EXPECT_EQ(r16.words * 32 + (31 - r16.bit), 0);
        EXPECT_EQ(r32.words * 32 + (31 - r32.bit), c.consumed32);
    }
    // TotalCoeff 3, all trailing ones, total_zeros 13; the first run_before is 0,
    // the second 14 > 13: the first level is in place before the refusal.
    const std::string bits = "00011 000 000000 111 00000000001 1111";
    const BlockRun r16 = RunBlock<int16_t>(Bits(bits), 0, 16);
    const BlockRun r32 = RunBlock<int32_t>(Bits(bits), 0, 16);
    std::vector<int32_t> placed = kZeroed;
    placed[2 + 13] = 1;
    for (const BlockRun& r : {r16, r32}) {
        EXPECT_EQ(r.status, StatusBadCode);
        EXPECT_EQ(r.count, 3);
        EXPECT_EQ(r.out, placed);
        EXPECT_EQ(r.advanced, 0);
    }
    EXPECT_EQ(r16.words * 32 + (31 - r16.bit), 0);
    EXPECT_EQ(r32.words * 32 + (31 - r32.bit), 5 + 3 + 6 + 3 + 16);
}

// A null total_zeros entry is refused when it is needed, in both forms.
TEST(CavlcRefusals, NullTableEntry) {
    const uint32_t* zeros[16] = {};
    for (const BlockRun& r : {RunBlock<int16_t>(Bits("01 0 1 1111"), 0, 16, zeros),
                              RunBlock<int32_t>(Bits("01 0 1 1111"), 0, 16, zeros)}) {
        EXPECT_EQ(r.status, StatusNullPointer);
        EXPECT_EQ(r.count, 1);
        EXPECT_EQ(r.advanced, 0);
    }
}

TEST(CavlcBlock, EmptyBlocks) {
    // Fixed-length 000011 and table code "1": count 0, nothing written, cursor past the code.
    for (const auto& [bits, nC, consumed] : {std::tuple{std::string("000011 1"), 8, 6}, std::tuple{std::string("1 0"), 1, 1},
                                            std::tuple{std::string("11 0"), 3, 2}, std::tuple{std::string("1111 0"), 7, 4}}) {
        SCOPED_TRACE(nC);
        for (const BlockRun& r : {RunBlock<int16_t>(Bits(bits), nC, 16), RunBlock<int32_t>(Bits(bits), nC, 16)}) {
            EXPECT_EQ(r.status, StatusOk);
            EXPECT_EQ(r.count, 0);
            EXPECT_EQ(r.advanced, 0);
            EXPECT_EQ(r.out, kUntouched);
            EXPECT_EQ(r.words * 32 + (31 - r.bit), consumed);
        }
    }
}

// An AC block never writes scan index 0, and TotalCoeff equal to the maximum
// reads no total_zeros.
TEST(CavlcBlock, FullAcBlockFillsScanOneToFifteen) {
    // nC >= 8: TotalCoeff 15, no trailing ones: (14 << 2) | 0 = 111000; then 15 levels.
    WordBitWriter w;
    w.Put(0b111000, 6);
    // Levels all "1" prefix with growing suffix lengths: write level code 0 for each,
    // with suffix bits zero: first level suffixLength 1 (TotalCoeff > 10, T1 < 3).
    int suffixLength = 1;
    std::vector<int32_t> expected(16, 0);
    for (int i = 0; i < 15; ++i) {
        w.PutBit(1);                                  // level_prefix 0
        w.Put(0, suffixLength);                       // level_suffix 0
        const int32_t level = i == 0 ? 2 : 1;         // first level +2 adjustment
        expected[static_cast<size_t>(15 - i)] = level;
        if (level > (3 << (suffixLength - 1)) && suffixLength < 6) ++suffixLength;
    }
    const BlockRun r = RunBlock<int32_t>(w.Words(), 8, 15);
    EXPECT_EQ(r.status, StatusOk);
    EXPECT_EQ(r.count, 15);
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(static_cast<size_t>(r.words * 32 + (31 - r.bit)), w.bits());
}

TEST(CavlcBlock, ArgumentChecks) {
    const std::vector<uint32_t> words = Bits("1 1111");
    const uint32_t* word = words.data();
    const uint32_t* nullWord = nullptr;
    int32_t bit = 31;
    uint16_t count = 7;
    int16_t out[16] = {};
    int16_t* cursor = out;
    int16_t* nullCursor = nullptr;
    const CavlcTableSet& t = Tables();
    struct Case { const uint32_t** w; int32_t* b; uint16_t* c; int16_t** cur; int32_t nC; int16_t max;
                  const uint32_t* const* ct; const uint32_t* const* tz; const uint32_t* const* rb; const int32_t* scan; StatusCode want; };
    int32_t badBit = 32;
    const Case cases[] = {
        {nullptr, &bit, &count, &cursor, 0, 16, t.coeffToken, t.totalZeros4x4, t.runBefore, kRaster, StatusNullPointer},
        {&word, nullptr, &count, &cursor, 0, 16, t.coeffToken, t.totalZeros4x4, t.runBefore, kRaster, StatusNullPointer},
        {&word, &bit, nullptr, &cursor, 0, 16, t.coeffToken, t.totalZeros4x4, t.runBefore, kRaster, StatusNullPointer},
        {&word, &bit, &count, nullptr, 0, 16, t.coeffToken, t.totalZeros4x4, t.runBefore, kRaster, StatusNullPointer},
        {&word, &bit, &count, &cursor, 0, 16, nullptr, t.totalZeros4x4, t.runBefore, kRaster, StatusNullPointer},
        {&word, &bit, &count, &cursor, 0, 16, t.coeffToken, nullptr, t.runBefore, kRaster, StatusNullPointer},
        {&word, &bit, &count, &cursor, 0, 16, t.coeffToken, t.totalZeros4x4, nullptr, kRaster, StatusNullPointer},
        {&word, &bit, &count, &cursor, 0, 16, t.coeffToken, t.totalZeros4x4, t.runBefore, nullptr, StatusNullPointer},
        {&nullWord, &bit, &count, &cursor, -1, 3, t.coeffToken, t.totalZeros4x4, t.runBefore, kRaster, StatusNullPointer},
        {&word, &bit, &count, &nullCursor, -1, 3, t.coeffToken, t.totalZeros4x4, t.runBefore, kRaster, StatusNullPointer},
        {&word, &badBit, &count, &cursor, -1, 3, t.coeffToken, t.totalZeros4x4, t.runBefore, kRaster, StatusBadArgument},
        {&word, &bit, &count, &cursor, -1, 14, t.coeffToken, t.totalZeros4x4, t.runBefore, kRaster, StatusOutOfRange},
        {&word, &bit, &count, &cursor, 0, 17, t.coeffToken, t.totalZeros4x4, t.runBefore, kRaster, StatusOutOfRange},
        {&word, &bit, &count, &cursor, -1, 16, t.coeffToken, t.totalZeros4x4, t.runBefore, kRaster, StatusOutOfRange},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(zvoiDecodeCAVLCCoeffs_H264_1u16s(c.w, c.b, c.c, c.cur, c.nC, c.max, c.ct, c.tz, c.rb, c.scan), c.want) << i;
        int32_t out32[16] = {};
        int32_t* cur32 = out32;
        int32_t* null32 = nullptr;
        int32_t** cursor32 = c.cur == nullptr ? nullptr : (c.cur == &nullCursor ? &null32 : &cur32);
        EXPECT_EQ(zvoiDecodeCAVLCCoeffs_H264_1u32s(c.w, c.b, c.c, cursor32, c.nC, c.max, c.ct, c.tz, c.rb, c.scan), c.want) << i;
        EXPECT_EQ(word, words.data());
        EXPECT_EQ(bit, 31);
        EXPECT_EQ(count, 7);
        EXPECT_EQ(cursor, out);
    }
}

struct ChromaRun {
    StatusCode status;
    int consumed;
    uint16_t count;
    ptrdiff_t advanced;
    std::vector<int32_t> out;
};

ChromaRun RunChroma420_16(const std::vector<uint32_t>& words, int32_t startBit, bool withCursor = true,
                          bool withTables = true) {
    const uint32_t* word = words.data();
    int32_t bit = startBit;
    uint16_t count = 0xBEEF;
    int16_t out[4] = {9, 9, 9, 9};
    int16_t* cursor = out;
    const StatusCode s = zvoiDecodeCAVLCChromaDcCoeffs_H264_1u16s(
        &word, &bit, &count, withCursor ? &cursor : nullptr, withTables ? Tables().coeffTokenChromaDc420 : nullptr,
        withTables ? Tables().totalZerosChromaDc420 : nullptr, withTables ? Tables().runBefore : nullptr);
    return {s, static_cast<int>((word - words.data()) * 32 + (startBit - bit)), count, cursor - out,
            std::vector<int32_t>(out, out + 4)};
}

// The 16-bit 4:2:0 form's short cuts, which need no tables, also across a word.
TEST(CavlcChromaDc, ShortCuts420) {
    ChromaRun r = RunChroma420_16(Bits("1 0 01 111"), 31, true, false);
    EXPECT_EQ(r.status, StatusOk);
    EXPECT_EQ(r.consumed, 4);
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(r.advanced, 4);
    EXPECT_EQ(r.out, (std::vector<int32_t>{0, 1, 0, 0}));

    r = RunChroma420_16(Bits("1 1 000 111"), 31, true, false);
    EXPECT_EQ(r.consumed, 5);
    EXPECT_EQ(r.out, (std::vector<int32_t>{0, 0, 0, -1}));

    // From bit index 1: the 3-bit code "1 0 1" runs into the next word, index 30.
    const std::vector<uint32_t> cross = {0x00000002u, 0xBFFFFFFFu, 0, 0};  // ...10 | 1 0111...
    const uint32_t* word = cross.data();
    int32_t bit = 1;
    uint16_t count = 0;
    int16_t out[4];
    int16_t* cursor = out;
    EXPECT_EQ(zvoiDecodeCAVLCChromaDcCoeffs_H264_1u16s(&word, &bit, &count, &cursor, nullptr, nullptr, nullptr), StatusOk);
    EXPECT_EQ(word, cross.data() + 1);
    EXPECT_EQ(bit, 30);
    EXPECT_EQ(out[0], 1);

    // "01": no coefficients, and the coefficient cursor is not looked at.
    r = RunChroma420_16(Bits("01 1111"), 31, false, false);
    EXPECT_EQ(r.status, StatusOk);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.consumed, 2);

    // The general path asks for its tables.
    r = RunChroma420_16(Bits("001 1111"), 31, true, false);
    EXPECT_EQ(r.status, StatusNullPointer);
    EXPECT_EQ(r.count, 0xBEEF);
}

// The same bits through the 32-bit 4:2:0 form and its tables decode alike; a
// 4:2:2 block of one coefficient after two zeros lands at block index 1.
TEST(CavlcChromaDc, TablesAgreeWithShortCutsAnd422Placement) {
    for (const char* bits : {"1 0 1", "1 1 01", "1 0 001", "1 1 000", "001 0 0 1"}) {
        SCOPED_TRACE(bits);
        const std::vector<uint32_t> words = Bits(std::string(bits) + " 1111");
        const ChromaRun r16 = RunChroma420_16(words, 31);
        const uint32_t* word = words.data();
        int32_t bit = 31;
        uint16_t count = 0;
        int32_t out[4] = {9, 9, 9, 9};
        int32_t* cursor = out;
        EXPECT_EQ(zvoiDecodeCAVLCChromaDcCoeffs_H264_1u32s(&word, &bit, &count, &cursor, Tables().coeffTokenChromaDc420,
                                                           Tables().totalZerosChromaDc420, Tables().runBefore),
                  StatusOk);
        EXPECT_EQ(r16.status, StatusOk);
        EXPECT_EQ(std::vector<int32_t>(out, out + 4), r16.out);
        EXPECT_EQ(count, r16.count);
        EXPECT_EQ((word - words.data()) * 32 + (31 - bit), r16.consumed);
    }
    const std::vector<uint32_t> words = Bits("01 0 011 1111");  // TotalCoeff 1, +1, total_zeros 2
    const uint32_t* word = words.data();
    int32_t bit = 31;
    uint16_t count = 0;
    int16_t out[8] = {};
    int16_t* cursor = out;
    EXPECT_EQ(zvoiDecodeCAVLCChroma422DcCoeffs_H264_1u16s(&word, &bit, &count, &cursor, Tables().coeffTokenChromaDc422,
                                                          Tables().totalZerosChromaDc422, Tables().runBefore),
              StatusOk);
    EXPECT_EQ(std::vector<int16_t>(out, out + 8), (std::vector<int16_t>{0, 1, 0, 0, 0, 0, 0, 0}));
}

struct Symbols {
    uint8_t t1 = 0xEE, signs = 0xEE, tc = 0xEE, tz = 0xEE;
    int32_t levels[16];
    uint8_t runs[16];
    Symbols() {
        for (int32_t& l : levels) l = 0x7EEE;
        for (uint8_t& r : runs) r = 0xEE;
    }
};

TEST(CavlcSymbols, Rules) {
    // 4:2:0 (1, 0, 0, -1): -1 first in coding order.
    {
        const int32_t src[4] = {1, 0, 0, -1};
        Symbols s;
        ASSERT_EQ(zvoiEncodeCoeffsCAVLCChromaDC2x2_H264_32s(src, &s.t1, &s.signs, &s.tc, &s.tz, s.levels, s.runs), StatusOk);
        EXPECT_EQ(s.t1, 2);
        EXPECT_EQ(s.signs, 2);
        EXPECT_EQ(s.tc, 2);
        EXPECT_EQ(s.tz, 2);
        EXPECT_EQ(s.runs[0], 2);
        EXPECT_EQ(s.runs[1], 0xEE);
        EXPECT_EQ(s.levels[0], 0x7EEE);
    }
    // Four +1 in a row: three trailing ones, the fourth a level.
    {
        const int16_t src[16] = {1, 1, 1, 1};
        int16_t levels[16] = {};
        Symbols s;
        ASSERT_EQ(zvoiEncodeCoeffsCAVLC_H264_16s(src, 0, kRaster, 15, &s.t1, &s.signs, &s.tc, &s.tz, levels, s.runs), StatusOk);
        EXPECT_EQ(s.t1, 3);
        EXPECT_EQ(s.signs, 0);
        EXPECT_EQ(s.tc, 4);
        EXPECT_EQ(s.tz, 0);
        EXPECT_EQ(levels[0], 1);
    }
    // (2, 1) then -1 in coding order: the 2 closes the trailing ones.
    {
        const int32_t src[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 1, 2};
        Symbols s;
        ASSERT_EQ(zvoiEncodeCoeffsCAVLC_H264_32s(src, 0, kRaster, 15, &s.t1, &s.signs, &s.tc, &s.tz, s.levels, s.runs), StatusOk);
        EXPECT_EQ(s.t1, 0);
        EXPECT_EQ(s.tc, 3);
        EXPECT_EQ(s.levels[0], 2);
        EXPECT_EQ(s.levels[1], 1);
        EXPECT_EQ(s.levels[2], -1);
        EXPECT_EQ(s.tz, 13);
    }
    // All zero: total_zeros is the number of coefficients visited; nothing else written.
    {
        const int32_t src[16] = {};
        Symbols s;
        ASSERT_EQ(zvoiEncodeCoeffsCAVLC_H264_32s(src, 3, kRaster, 9, &s.t1, &s.signs, &s.tc, &s.tz, s.levels, s.runs), StatusOk);
        EXPECT_EQ(s.tc, 0);
        EXPECT_EQ(s.tz, 7);
        EXPECT_EQ(s.levels[0], 0x7EEE);
        EXPECT_EQ(s.runs[0], 0xEE);
        const int16_t src8[8] = {};
        int16_t l8[8] = {};
        ASSERT_EQ(zvoiEncodeCoeffsCAVLCChromaDC2x4_H264_16s(src8, &s.t1, &s.signs, &s.tc, &s.tz, l8, s.runs), StatusOk);
        EXPECT_EQ(s.tz, 8);
    }
    // startScan 1 never reads scan index 0; scan entries count by their low four bits.
    {
        const int32_t src[16] = {5, 0, 3};
        const int32_t scan[16] = {0, 1 + 16, 2 - 32, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
        Symbols s;
        ASSERT_EQ(zvoiEncodeCoeffsCAVLC_H264_32s(src, 1, scan, 15, &s.t1, &s.signs, &s.tc, &s.tz, s.levels, s.runs), StatusOk);
        EXPECT_EQ(s.tc, 1);
        EXPECT_EQ(s.levels[0], 3);
        EXPECT_EQ(s.tz, 1);
    }
}

TEST(CavlcSymbols, ArgumentChecks) {
    const int32_t src[16] = {1};
    Symbols s;
    struct Case { int32_t start, last; StatusCode want; };
    for (const Case& c : {Case{0, 16, StatusOutOfRange}, Case{5, 4, StatusOutOfRange}, Case{-1, 3, StatusOutOfRange},
                          Case{7, 7, StatusOk}}) {
        EXPECT_EQ(zvoiEncodeCoeffsCAVLC_H264_32s(src, c.start, kRaster, c.last, &s.t1, &s.signs, &s.tc, &s.tz, s.levels, s.runs),
                  c.want) << c.start << " " << c.last;
    }
    EXPECT_EQ(zvoiEncodeCoeffsCAVLC_H264_32s(src, 0, nullptr, 15, &s.t1, &s.signs, &s.tc, &s.tz, s.levels, s.runs), StatusNullPointer);
    EXPECT_EQ(zvoiEncodeCoeffsCAVLC_H264_32s(src, 0, kRaster, 16, &s.t1, &s.signs, &s.tc, &s.tz, s.levels, nullptr), StatusNullPointer);
    const int16_t src16[16] = {1};
    int16_t l16[16];
    EXPECT_EQ(zvoiEncodeCoeffsCAVLC_H264_16s(src16, 9, kRaster, 8, &s.t1, &s.signs, &s.tc, &s.tz, l16, s.runs), StatusOutOfRange);
    EXPECT_EQ(zvoiEncodeChromaDcCoeffsCAVLC_H264_16s(src16, &s.t1, nullptr, &s.tc, &s.tz, l16, s.runs), StatusNullPointer);
    EXPECT_EQ(zvoiEncodeCoeffsCAVLCChromaDC2x4_H264_32s(src, &s.t1, &s.signs, &s.tc, &s.tz, s.levels, nullptr), StatusNullPointer);
    EXPECT_EQ(s.tc, 0);  // written by the one successful call above (one zero visited), by no other
}

}  // namespace
