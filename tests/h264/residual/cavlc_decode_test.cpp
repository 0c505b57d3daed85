// CAVLC block and chroma DC decoding: round trips through the symbol
// preparation and the test writer, argument checks, refusals of corrupt
// streams with the cursor each form leaves, the chroma DC short cuts and
// hand-coded known-answer streams.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/cavlc_decode_rows.h"
#include "tests/support/cavlc_tables_fixture.h"
#include "tests/support/cavlc_writer.h"
#include "tests/support/h264_scans.h"
#include "tests/support/plane.h"
#include "tests/support/rng.h"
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

using zvopix::test::CavlcSymbols;
using zvopix::test::Rng;
using zvopix::test::kZigzag4x4ScanToRaster;


// A stream followed by exactly the one word the decoders may load past its last
// bit, flush against an inaccessible page: a load beyond that faults.
class GuardedStream {
public:
    explicit GuardedStream(const std::vector<uint32_t>& words)
        : mem_(words.size() * sizeof(uint32_t), zvopix::test::Edge::High, 0) {
        std::memcpy(mem_.data(), words.data(), words.size() * sizeof(uint32_t));
    }
    const uint32_t* data() const { return reinterpret_cast<const uint32_t*>(mem_.data()); }

private:
    zvopix::test::GuardedMemory mem_;
};

// A random block: `count` non-zero coefficients spread over the scan range, a mix
// of trailing-one candidates, small levels and escapes up to `maxLevel`.
std::vector<int32_t> RandomBlock(Rng& rng, int first, int last, int count, int32_t maxLevel) {
    std::vector<int32_t> block(16, 0);
    std::vector<int> positions;
    for (int i = first; i <= last; ++i) positions.push_back(i);
    for (int i = 0; i < count && !positions.empty(); ++i) {
        const size_t pick = static_cast<size_t>(rng.Range(0, static_cast<int64_t>(positions.size()) - 1));
        const int scan = positions[pick];
        positions.erase(positions.begin() + static_cast<ptrdiff_t>(pick));
        const int kind = static_cast<int>(rng.Range(0, 9));
        int32_t v = kind < 4 ? 1 : kind < 8 ? static_cast<int32_t>(rng.Range(2, 20)) : static_cast<int32_t>(rng.Range(2, maxLevel));
        block[static_cast<size_t>(kZigzag4x4ScanToRaster[scan])] = rng.Bit() ? -v : v;
    }
    return block;
}

// Symbols from the library's encoder-side preparation, for the writer.
CavlcSymbols SymbolsOf(const std::vector<int32_t>& block, int startScan, int lastScan) {
    uint8_t t1 = 0, signs = 0, tc = 0, tz = 0, runs[16] = {};
    int32_t levels[16] = {};
    EXPECT_EQ(zvoiEncodeCoeffsCAVLC_H264_32s(block.data(), startScan, kZigzag4x4ScanToRaster, lastScan, &t1, &signs, &tc, &tz,
                                             levels, runs),
              StatusOk);
    return zvopix::test::MakeSymbols(t1, signs, tc, tz, levels, runs);
}

struct StreamBlock {
    std::vector<int32_t> coeffs;
    int nC, maxNumCoeff;
};

// 300 random blocks of every nC class, whole and AC, written back to back.
std::vector<StreamBlock> RandomBlockStream(Rng& rng, WordBitWriter& w) {
    std::vector<StreamBlock> blocks;
    for (int rep = 0; rep < 300; ++rep) {
        const int nC = static_cast<int>(rng.Range(0, 17));
        const int maxNumCoeff = rng.Bit() ? 16 : 15;
        const int first = 16 - maxNumCoeff;
        const int count = static_cast<int>(rng.Range(0, maxNumCoeff));
        const int32_t maxLevel = rep % 10 == 0 ? 30000 : 300;
        StreamBlock b{RandomBlock(rng, first, 15, count, maxLevel), nC, maxNumCoeff};
        zvopix::test::WriteCavlcBlock(w, SymbolsOf(b.coeffs, first, 15), nC, maxNumCoeff);
        blocks.push_back(b);
    }
    return blocks;
}

// Round trip: random blocks of every nC class, whole and AC, through the
// preparation, the writer and both decoders, back to back in one stream.
TEST(CavlcBlock, RoundTripEveryTableClass) {
    Rng rng(2101);
    SCOPED_TRACE(testing::Message() << "seed 2101");
    WordBitWriter w;
    const std::vector<StreamBlock> blocks = RandomBlockStream(rng, w);
    const GuardedStream words(w.Words(1));

    std::vector<int16_t> out16(16 * blocks.size() + 16, 0x7777);
    std::vector<int32_t> out32(16 * blocks.size() + 16, 0x7777);
    const uint32_t* word16 = words.data();
    const uint32_t* word32 = words.data();
    int32_t bit16 = 31, bit32 = 31;
    int16_t* cursor16 = out16.data();
    int32_t* cursor32 = out32.data();
    for (size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "block " << i << " nC " << blocks[i].nC << " max " << blocks[i].maxNumCoeff);
        const StreamBlock& b = blocks[i];
        uint16_t count16 = 99, count32 = 99;
        int16_t* before16 = cursor16;
        int32_t* before32 = cursor32;
        ASSERT_EQ(zvoiDecodeCAVLCCoeffs_H264_1u16s(&word16, &bit16, &count16, &cursor16, b.nC,
                                                   static_cast<int16_t>(b.maxNumCoeff), Tables().coeffToken,
                                                   Tables().totalZeros4x4, Tables().runBefore, kZigzag4x4ScanToRaster),
                  StatusOk);
        ASSERT_EQ(zvoiDecodeCAVLCCoeffs_H264_1u32s(&word32, &bit32, &count32, &cursor32, b.nC,
                                                   static_cast<int16_t>(b.maxNumCoeff), Tables().coeffToken,
                                                   Tables().totalZeros4x4, Tables().runBefore, kZigzag4x4ScanToRaster),
                  StatusOk);
        int nonZero = 0;
        for (int32_t c : b.coeffs) nonZero += c != 0;
        EXPECT_EQ(count16, nonZero);
        EXPECT_EQ(count32, nonZero);
        EXPECT_EQ(word16, word32);
        EXPECT_EQ(bit16, bit32);
        if (nonZero == 0) {
            EXPECT_EQ(cursor16, before16);
            EXPECT_EQ(cursor32, before32);
            continue;
        }
        ASSERT_EQ(cursor16, before16 + 16);
        ASSERT_EQ(cursor32, before32 + 16);
        for (int k = 0; k < 16; ++k) {
            EXPECT_EQ(before32[k], b.coeffs[static_cast<size_t>(k)]) << "coefficient " << k;
            EXPECT_EQ(before16[k], static_cast<int16_t>(b.coeffs[static_cast<size_t>(k)])) << "coefficient " << k;
        }
    }
    // The cursor ends right after the last block's bits.
    EXPECT_EQ(static_cast<size_t>((word32 - words.data()) * 32 + (31 - bit32)), w.bits());
}

// Every suffix length and escape form decodes to the level it codes: the 32-bit
// form keeps the whole level, the 16-bit form its low 16 bits.
TEST(CavlcBlock, LevelsAndEscapes) {
    const int32_t levels[] = {2, -2, 3, 15, -16, 29, 30, 100, -1000, 4095, 4111, 8000, 40000, -40000, 1 << 20,
                              -(1 << 24), 100000000};
    for (int32_t level : levels) {
        for (int totalCoeff : {1, 11}) {  // suffix length starting at 0 and at 1
            SCOPED_TRACE(testing::Message() << "level " << level << " TotalCoeff " << totalCoeff);
            std::vector<int32_t> block(16, 0);
            for (int i = 0; i < totalCoeff; ++i) block[static_cast<size_t>(kZigzag4x4ScanToRaster[i])] = 2 + i;
            block[static_cast<size_t>(kZigzag4x4ScanToRaster[totalCoeff - 1])] = level;  // first level coded
            WordBitWriter w;
            zvopix::test::WriteCavlcBlock(w, SymbolsOf(block, 0, 15), 0, 16);
            const std::vector<uint32_t> words = w.Words();
            const uint32_t* word = words.data();
            int32_t bit = 31;
            uint16_t count = 0;
            int32_t out32[16];
            int32_t* cursor32 = out32;
            ASSERT_EQ(zvoiDecodeCAVLCCoeffs_H264_1u32s(&word, &bit, &count, &cursor32, 0, 16, Tables().coeffToken,
                                                       Tables().totalZeros4x4, Tables().runBefore, kZigzag4x4ScanToRaster),
                      StatusOk);
            EXPECT_EQ(std::vector<int32_t>(out32, out32 + 16), block);
            word = words.data();
            bit = 31;
            int16_t out16[16];
            int16_t* cursor16 = out16;
            ASSERT_EQ(zvoiDecodeCAVLCCoeffs_H264_1u16s(&word, &bit, &count, &cursor16, 0, 16, Tables().coeffToken,
                                                       Tables().totalZeros4x4, Tables().runBefore, kZigzag4x4ScanToRaster),
                      StatusOk);
            for (int k = 0; k < 16; ++k) EXPECT_EQ(out16[k], static_cast<int16_t>(block[static_cast<size_t>(k)]));
        }
    }
}

// Every row of the block decoders against the bit-by-bit model on a random
// block stream: each call starts where the model starts and must leave the
// cursor where the model ends.
template <class Coeff>
void RowsAgainstTheModel(uint64_t seed) {
    for (const zvopix::test::DecodeCAVLCCoeffsRow<Coeff>& row : zvopix::test::DecodeCAVLCCoeffsRows<Coeff>()) {
        SCOPED_TRACE(row.name);
        Rng rng(seed);
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        WordBitWriter w;
        const std::vector<StreamBlock> blocks = RandomBlockStream(rng, w);
        const GuardedStream words(w.Words(1));
        size_t pos = 0;
        for (size_t i = 0; i < blocks.size(); ++i) {
            const StreamBlock& b = blocks[i];
            SCOPED_TRACE(testing::Message() << "block " << i << " nC " << b.nC << " max " << b.maxNumCoeff);
            const uint32_t* word = words.data() + pos / 32;
            int32_t bit = 31 - static_cast<int32_t>(pos % 32);
            int32_t expect[16];
            const int totalCoeff = row.ref(words.data(), pos, b.nC, b.maxNumCoeff, kZigzag4x4ScanToRaster, expect);
            ASSERT_GE(totalCoeff, 0);
            Coeff out[16];
            Coeff* cursor = out;
            uint16_t count = 99;
            ASSERT_EQ(row.fn(&word, &bit, &count, &cursor, b.nC, static_cast<int16_t>(b.maxNumCoeff), Tables().coeffToken,
                             Tables().totalZeros4x4, Tables().runBefore, kZigzag4x4ScanToRaster),
                      StatusOk);
            EXPECT_EQ(count, totalCoeff);
            EXPECT_EQ(static_cast<size_t>((word - words.data()) * 32 + (31 - bit)), pos);
            ASSERT_EQ(cursor, totalCoeff ? out + 16 : out);
            for (int k = 0; k < (totalCoeff ? 16 : 0); ++k) EXPECT_EQ(out[k], static_cast<Coeff>(expect[k])) << k;
        }
    }
}

TEST(CavlcBlock, RowsAgainstTheModel) {
    RowsAgainstTheModel<int16_t>(2104);
    RowsAgainstTheModel<int32_t>(2105);
}

template <int N>
void ChromaRoundTrip(uint64_t seed) {
    Rng rng(seed);
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    WordBitWriter w;
    std::vector<std::vector<int32_t>> blocks;
    for (int rep = 0; rep < 200; ++rep) {
        std::vector<int32_t> b(N, 0);
        const int count = static_cast<int>(rng.Range(0, N));
        for (int i = 0; i < count; ++i) {
            const int32_t v = rng.Range(0, 3) == 0 ? static_cast<int32_t>(rng.Range(2, rep % 20 == 0 ? 50000 : 40)) : 1;
            b[static_cast<size_t>(rng.Range(0, N - 1))] = rng.Bit() ? -v : v;
        }
        uint8_t t1, signs, tc, tz, runs[8];
        int32_t levels[8];
        const StatusCode s = N == 4 ? zvoiEncodeCoeffsCAVLCChromaDC2x2_H264_32s(b.data(), &t1, &signs, &tc, &tz, levels, runs)
                                    : zvoiEncodeCoeffsCAVLCChromaDC2x4_H264_32s(b.data(), &t1, &signs, &tc, &tz, levels, runs);
        ASSERT_EQ(s, StatusOk);
        zvopix::test::WriteCavlcBlock(w, zvopix::test::MakeSymbols(t1, signs, tc, tz, levels, runs), N == 4 ? -1 : -2, N);
        blocks.push_back(b);
    }
    const GuardedStream words(w.Words(1));
    const CavlcTableSet& t = Tables();
    const uint32_t* token = N == 4 ? t.coeffTokenChromaDc420 : t.coeffTokenChromaDc422;
    const uint32_t* const* zeros = N == 4 ? t.totalZerosChromaDc420 : t.totalZerosChromaDc422;
    const uint32_t* word16 = words.data();
    const uint32_t* word32 = words.data();
    int32_t bit16 = 31, bit32 = 31;
    std::vector<int16_t> out16(N * blocks.size());
    std::vector<int32_t> out32(N * blocks.size());
    int16_t* c16 = out16.data();
    int32_t* c32 = out32.data();
    for (size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "block " << i);
        uint16_t n16 = 0, n32 = 0;
        int16_t* b16 = c16;
        int32_t* b32 = c32;
        StatusCode s16, s32;
        if (N == 4) {
            s16 = zvoiDecodeCAVLCChromaDcCoeffs_H264_1u16s(&word16, &bit16, &n16, &c16, token, zeros, t.runBefore);
            s32 = zvoiDecodeCAVLCChromaDcCoeffs_H264_1u32s(&word32, &bit32, &n32, &c32, token, zeros, t.runBefore);
        } else {
            s16 = zvoiDecodeCAVLCChroma422DcCoeffs_H264_1u16s(&word16, &bit16, &n16, &c16, token, zeros, t.runBefore);
            s32 = zvoiDecodeCAVLCChroma422DcCoeffs_H264_1u32s(&word32, &bit32, &n32, &c32, token, zeros, t.runBefore);
        }
        ASSERT_EQ(s16, StatusOk);
        ASSERT_EQ(s32, StatusOk);
        ASSERT_EQ(word16, word32);
        ASSERT_EQ(bit16, bit32);
        int nonZero = 0;
        for (int32_t c : blocks[i]) nonZero += c != 0;
        EXPECT_EQ(n16, nonZero);
        EXPECT_EQ(n32, nonZero);
        if (nonZero == 0) {
            EXPECT_EQ(c16, b16);
            continue;
        }
        ASSERT_EQ(c16, b16 + N);
        ASSERT_EQ(c32, b32 + N);
        for (int k = 0; k < N; ++k) {
            EXPECT_EQ(b32[k], blocks[i][static_cast<size_t>(k)]);
            EXPECT_EQ(b16[k], static_cast<int16_t>(blocks[i][static_cast<size_t>(k)]));
        }
    }
}

TEST(CavlcChromaDc, RoundTrip420) { ChromaRoundTrip<4>(2102); }
TEST(CavlcChromaDc, RoundTrip422) { ChromaRoundTrip<8>(2103); }

// Known-answer streams for the decoders, coded by
// hand from H.264's code tables and level syntax; the expected coefficients are
// worked out from the standard's rules, not by the library's own writer.
namespace known_answers {

using zvopix::test::CavlcCode;
using zvopix::test::kZigzag4x4ScanToRaster;
using zvopix::test::WordBitWriter;

// The zigzag scan with junk above the low four bits of each entry.
constexpr int32_t kZigzagHighBits[16] = {0 + 16, 1 - 16, 4 + 32, 8 - 48, 5 + 48, 2 + 64, 3, 6 - 64,
                                         9 + 16, 12 - 32, 13, 10 + 16, 7, 11 - 16, 14 + 32, 15};

// Words from '0'/'1' characters (others ignored), from bit 31 of word 0, padded
// with ones so that a decoder reading too far decodes something else.
std::vector<uint32_t> Stream(const std::string& s) {
    WordBitWriter w;
    for (char c : s)
        if (c == '0' || c == '1') w.PutBit(c == '1');
    for (int i = 0; i < 8; ++i) w.PutBit(1);
    return w.Words(3);
}

// One value table (8 bits per level, as the shared fixture builds them) from
// (length, code, value) rows, released at the end of the test.
class OwnTable {
public:
    explicit OwnTable(const std::vector<CavlcCode>& rows) {
        const std::vector<int32_t> list = zvopix::test::MakeCodeList(
            rows, [](const CavlcCode& r) { return r.b; }, [](const CavlcCode&) { return true; });
        EXPECT_EQ(zvoiHuffmanTableInitAlloc_32s(list.data(), &table_), StatusOk);
    }
    ~OwnTable() { zvoiHuffmanTableFree_32s(table_); }
    OwnTable(const OwnTable&) = delete;
    OwnTable& operator=(const OwnTable&) = delete;
    const uint32_t* get() const { return table_; }

private:
    uint32_t* table_ = nullptr;
};

struct Decoded {
    StatusCode status;
    int consumed;  // bits between the entry position and the cursor left
    uint16_t count;
    ptrdiff_t advanced;
    std::vector<int32_t> out;
};

constexpr int32_t kFill = 0x5A5A;

template <class Coeff>
Decoded DecodeBlock(const std::vector<uint32_t>& words, int32_t nC, int16_t maxNumCoeff,
                    const uint32_t* const* coeffToken, const uint32_t* const* totalZeros,
                    const uint32_t* const* runBefore, const int32_t* scan) {
    const uint32_t* word = words.data();
    int32_t bit = 31;
    uint16_t count = 0xBEEF;
    std::vector<Coeff> out(16, static_cast<Coeff>(kFill));
    Coeff* cursor = out.data();
    StatusCode s;
    if constexpr (sizeof(Coeff) == 2)
        s = zvoiDecodeCAVLCCoeffs_H264_1u16s(&word, &bit, &count, &cursor, nC, maxNumCoeff, coeffToken, totalZeros,
                                             runBefore, scan);
    else
        s = zvoiDecodeCAVLCCoeffs_H264_1u32s(&word, &bit, &count, &cursor, nC, maxNumCoeff, coeffToken, totalZeros,
                                             runBefore, scan);
    return {s, static_cast<int>((word - words.data()) * 32 + (31 - bit)), count, cursor - out.data(),
            std::vector<int32_t>(out.begin(), out.end())};
}

template <class Coeff>
Decoded DecodeBlock(const std::vector<uint32_t>& words, int32_t nC, int16_t maxNumCoeff, const int32_t* scan) {
    return DecodeBlock<Coeff>(words, nC, maxNumCoeff, Tables().coeffToken, Tables().totalZeros4x4, Tables().runBefore,
                              scan);
}

std::vector<int32_t> Low16(const std::vector<int32_t>& v) {
    std::vector<int32_t> r;
    for (int32_t x : v) r.push_back(static_cast<int16_t>(x));
    return r;
}

// Whole streams of one block; each case spells out the symbols its bits carry.
TEST(CavlcBlock, BlockStreams) {
    struct Case {
        const char* name;
        std::string bits;
        int32_t nC;
        int16_t maxNumCoeff;
        const int32_t* scan;
        uint16_t count;
        std::vector<int32_t> out;  // block order
    };
    const Case cases[] = {
        // coeff_token TotalCoeff 11, TrailingOnes 3; signs + - +. suffixLength
        // starts at 0 and the first level gets no +2: "01" is -1 (suffixLength
        // 1 now); "1 1" -1; "0001 0" +4 (> 3: suffixLength 2); "001 11" -6 (not
        // > 6); "0001 10" +8 (suffixLength 3); "1 000" +1; "01 101" -7; "1 001"
        // -1. total_zeros 2; run_before 1, 0, 1: zerosLeft is 0 with eight
        // levels left, which fill scan 7..0.
        {"TrailingOnes 3, TotalCoeff 11",
         "00000000001100 010 01 11 00010 00111 000110 1000 01101 1001 001 01 1 0", 0, 16, kRaster, 11,
         {-1, -7, 1, 8, -6, 4, -1, -1, 0, 1, -1, 0, 1, 0, 0, 0}},
        // TotalCoeff 11, TrailingOnes 2 (signs - -): suffixLength starts at 1 and
        // the first level "1 0" is +2, not +1; "01 1" -2; seven "1 0" +1;
        // total_zeros 0.
        {"TrailingOnes 2, TotalCoeff 11", "00000000001001 11 10 011 10 10 10 10 10 10 10 0000", 1, 16, kRaster,
         11, {1, 1, 1, 1, 1, 1, 1, -2, 2, -1, -1, 0, 0, 0, 0, 0}},
        // TotalCoeff 3, no trailing ones: "00001" is code 4 + 2 = +4, so
        // suffixLength becomes 2; "1 11" -2; level_prefix 15 at suffixLength 2
        // reads 12 bits: (15 << 2) + 7 = 67, -34. total_zeros 0.
        {"first level 4, then level_prefix 15 at suffixLength 2",
         "000000111 00001 111 0000000000000001 000000000111 0101", 1, 16, kRaster, 3, {-34, -2, 4}},
        // TotalCoeff 1: level_prefix 15 at suffixLength 0 reads 12 bits:
        // 15 + 0x123 + 15 + 2 = 323, -162.
        {"level_prefix 15, suffixLength 0", "000101 0000000000000001 000100100011 1", 0, 16, kRaster, 1, {-162}},
        // level_prefix 16 reads 13 bits and adds 4096: 15 + 4 + 15 + 4096 + 2 = 4132, +2067.
        {"level_prefix 16", "000101 00000000000000001 0000000000100 1", 0, 16, kRaster, 1, {2067}},
        // level_prefix 19, 16 suffix bits 18526: 15 + 18526 + 15 + 61440 + 2 =
        // 79998, +40000; total_zeros 3 puts it at scan index 3.
        {"escape level 40000", "000101 00000000000000000001 0100100001011110 0011", 0, 16, kRaster, 1,
         {0, 0, 0, 40000}},
        // Fixed-length code 111111: TotalCoeff 16, TrailingOnes 3, signs + + +;
        // "001" +2 (no +2 adjustment), then twelve "1 1" -1; no total_zeros.
        {"TotalCoeff 16 through the fixed-length code", "111111 000 001 11 11 11 11 11 11 11 11 11 11 11 11", 8, 16,
         kZigzag4x4ScanToRaster, 16, {-1, -1, -1, -1, -1, -1, -1, 2, -1, -1, -1, 1, -1, -1, 1, 1}},
        // AC block: TotalCoeff 1 with one trailing one, sign -, total_zeros 3:
        // scan index 0 + 3 + 1 = 4, block index 5 by the entry's low four bits.
        {"AC block", "01 1 0011", 0, 15, kZigzagHighBits, 1, {0, 0, 0, 0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> words = Stream(c.bits);
        int length = 0;
        for (char ch : c.bits) length += ch == '0' || ch == '1';
        std::vector<int32_t> want = c.out;
        want.resize(16, 0);
        // nC 8 must not look at the coeff_token tables at all.
        const uint32_t* const noTables[3] = {};
        const uint32_t* const* token = c.nC >= 8 ? noTables : Tables().coeffToken;
        const Decoded d32 = DecodeBlock<int32_t>(words, c.nC, c.maxNumCoeff, token, Tables().totalZeros4x4,
                                                 Tables().runBefore, c.scan);
        const Decoded d16 = DecodeBlock<int16_t>(words, c.nC, c.maxNumCoeff, token, Tables().totalZeros4x4,
                                                 Tables().runBefore, c.scan);
        for (const Decoded& d : {d32, d16}) {
            EXPECT_EQ(d.status, StatusOk);
            EXPECT_EQ(d.count, c.count);
            EXPECT_EQ(d.advanced, 16);
            EXPECT_EQ(d.consumed, length);
        }
        EXPECT_EQ(d32.out, want);
        EXPECT_EQ(d16.out, Low16(want));
    }
}

// nC 0..7 reach exactly entry nC < 4 ? nC / 2 : 2 of the coeff_token tables:
// every other entry is null, and each stream is the chosen table's code for an
// empty block.
TEST(CavlcBlock, CoeffTokenTableByNc) {
    const char* emptyCode[3] = {"1", "11", "1111"};
    for (int32_t nC = 0; nC < 8; ++nC) {
        SCOPED_TRACE(nC);
        const int entry = nC < 4 ? nC / 2 : 2;
        const uint32_t* token[3] = {};
        token[entry] = Tables().coeffToken[entry];
        const std::vector<uint32_t> words = Stream(std::string(emptyCode[entry]) + "0000");
        for (const Decoded& d :
             {DecodeBlock<int32_t>(words, nC, 16, token, Tables().totalZeros4x4, Tables().runBefore, kRaster),
              DecodeBlock<int16_t>(words, nC, 16, token, Tables().totalZeros4x4, Tables().runBefore, kRaster)}) {
            EXPECT_EQ(d.status, StatusOk);
            EXPECT_EQ(d.count, 0);
            EXPECT_EQ(d.advanced, 0);
            EXPECT_EQ(d.consumed, static_cast<int>(std::string(emptyCode[entry]).size()));
            EXPECT_EQ(d.out, std::vector<int32_t>(16, kFill));
        }
    }
}

// The low 16 bits of maxNumCoeff decide, whatever a caller leaves above them.
TEST(CavlcBlock, MaxNumCoeffLow16Bits) {
    using Wide16 = StatusCode (*)(const uint32_t**, int32_t*, uint16_t*, int16_t**, int32_t, int32_t,
                                  const uint32_t* const*, const uint32_t* const*, const uint32_t* const*,
                                  const int32_t*);
    const auto wide = reinterpret_cast<Wide16>(reinterpret_cast<void (*)()>(&zvoiDecodeCAVLCCoeffs_H264_1u16s));
    const std::vector<uint32_t> words = Stream("01 1 0011");
    for (const auto& [maxNumCoeff, want] : {std::pair{0x10010, StatusOk}, std::pair{0x7FFF000F, StatusOk},
                                            std::pair{0x1000E, StatusOutOfRange}, std::pair{0x10011, StatusOutOfRange}}) {
        SCOPED_TRACE(maxNumCoeff);
        const uint32_t* word = words.data();
        int32_t bit = 31;
        uint16_t count = 0;
        int16_t out[16];
        int16_t* cursor = out;
        EXPECT_EQ(wide(&word, &bit, &count, &cursor, 0, maxNumCoeff, Tables().coeffToken, Tables().totalZeros4x4,
                       Tables().runBefore, kRaster),
                  want);
        if (want == StatusOk) {
            EXPECT_EQ(out[(maxNumCoeff & 0xFFFF) == 15 ? 4 : 3], -1);
        }
    }
}

// Codes the tables do not hold and values the block cannot take. A refusal at
// the coeff_token leaves everything as it was; a later one writes the count and
// zeroes the block, and the 32-bit form leaves its cursor after every bit the
// refused walk read (8 + 8 bits for the tables here), the 16-bit form at the
// block's start.
TEST(CavlcRefusals, HandCodedStreams) {
    const OwnTable negativeZeros({{1, -1, 1, 0x1}, {1, 1, 1, 0x0}});
    const OwnTable badTokens({{0, (1 << 8) | 2, 2, 0x3}, {0, -(1 << 8), 2, 0x2}, {0, 17 << 8, 2, 0x1},
                              {0, 16 << 8, 2, 0x0}});
    const uint32_t* tokenTables[3] = {badTokens.get(), badTokens.get(), badTokens.get()};
    const uint32_t* zerosTables[16];
    for (int i = 0; i < 16; ++i) zerosTables[i] = negativeZeros.get();

    struct Case {
        const char* name;
        std::string bits;
        int16_t maxNumCoeff;
        const uint32_t* const* token;
        const uint32_t* const* zeros;
        bool atToken;
        int consumed32;
        uint16_t count;
        std::vector<int32_t> out;
    };
    const std::vector<int32_t> zeroed(16, 0);
    const Case cases[] = {
        // TotalCoeff 2, TrailingOnes 2, total_zeros 13: the run_before code for
        // zerosLeft 13 starting 11 zero bits exists in no table.
        {"no such run_before", "001 00 000001 00000000000 00000", 16, nullptr, nullptr, false, 3 + 2 + 6 + 16, 2,
         zeroed},
        // TotalCoeff 1 with one trailing one: 9 zero bits are no total_zeros code.
        {"no such total_zeros", "01 0 000000000 0000000", 16, nullptr, nullptr, false, 3 + 16, 1, zeroed},
        {"TotalCoeff 16 from a table in an AC block", "0000000000000100", 15, nullptr, nullptr, true, 0, 0xBEEF,
         std::vector<int32_t>(16, kFill)},
        {"TrailingOnes above TotalCoeff", "11", 16, tokenTables, nullptr, true, 0, 0xBEEF,
         std::vector<int32_t>(16, kFill)},
        {"negative coeff_token value", "10", 16, tokenTables, nullptr, true, 0, 0xBEEF,
         std::vector<int32_t>(16, kFill)},
        {"TotalCoeff 17", "01", 16, tokenTables, nullptr, true, 0, 0xBEEF, std::vector<int32_t>(16, kFill)},
        // A negative total_zeros from the caller's table, after a 1-bit code.
        {"negative total_zeros", "01 0 1", 16, nullptr, zerosTables, false, 3 + 8, 1, zeroed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> words = Stream(c.bits);
        const uint32_t* const* token = c.token ? c.token : Tables().coeffToken;
        const uint32_t* const* zeros = c.zeros ? c.zeros : Tables().totalZeros4x4;
        const Decoded d32 = DecodeBlock<int32_t>(words, 0, c.maxNumCoeff, token, zeros, Tables().runBefore, kRaster);
        const Decoded d16 = DecodeBlock<int16_t>(words, 0, c.maxNumCoeff, token, zeros, Tables().runBefore, kRaster);
        for (const Decoded& d : {d32, d16}) {
            EXPECT_EQ(d.status, StatusBadCode);
            EXPECT_EQ(d.count, c.count);
            EXPECT_EQ(d.advanced, 0);
            EXPECT_EQ(d.out, c.out);
        }
        EXPECT_EQ(d32.consumed, c.atToken ? 0 : c.consumed32);
        EXPECT_EQ(d16.consumed, 0);
    }
}

struct ChromaDecoded {
    StatusCode status;
    int consumed;
    uint16_t count;
    ptrdiff_t advanced;
    std::vector<int32_t> out;
};

// Runs one chroma DC form: N 4 or 8, 16- or 32-bit coefficients.
template <class Coeff, int N>
ChromaDecoded DecodeChroma(const std::vector<uint32_t>& words, const uint32_t* token,
                           const uint32_t* const* zeros, const uint32_t* const* runs) {
    const uint32_t* word = words.data();
    int32_t bit = 31;
    uint16_t count = 0xBEEF;
    std::vector<Coeff> out(N, static_cast<Coeff>(kFill));
    Coeff* cursor = out.data();
    StatusCode s;
    if constexpr (N == 4 && sizeof(Coeff) == 2)
        s = zvoiDecodeCAVLCChromaDcCoeffs_H264_1u16s(&word, &bit, &count, &cursor, token, zeros, runs);
    else if constexpr (N == 4)
        s = zvoiDecodeCAVLCChromaDcCoeffs_H264_1u32s(&word, &bit, &count, &cursor, token, zeros, runs);
    else if constexpr (sizeof(Coeff) == 2)
        s = zvoiDecodeCAVLCChroma422DcCoeffs_H264_1u16s(&word, &bit, &count, &cursor, token, zeros, runs);
    else
        s = zvoiDecodeCAVLCChroma422DcCoeffs_H264_1u32s(&word, &bit, &count, &cursor, token, zeros, runs);
    return {s, static_cast<int>((word - words.data()) * 32 + (31 - bit)), count, cursor - out.data(),
            std::vector<int32_t>(out.begin(), out.end())};
}

template <int N>
void ExpectChroma(const std::string& bits, uint16_t count, const std::vector<int32_t>& want) {
    const std::vector<uint32_t> words = Stream(bits);
    int length = 0;
    for (char ch : bits) length += ch == '0' || ch == '1';
    const auto& t = Tables();
    const uint32_t* token = N == 4 ? t.coeffTokenChromaDc420 : t.coeffTokenChromaDc422;
    const uint32_t* const* zeros = N == 4 ? t.totalZerosChromaDc420 : t.totalZerosChromaDc422;
    const ChromaDecoded d32 = DecodeChroma<int32_t, N>(words, token, zeros, t.runBefore);
    const ChromaDecoded d16 = DecodeChroma<int16_t, N>(words, token, zeros, t.runBefore);
    for (const ChromaDecoded& d : {d32, d16}) {
        EXPECT_EQ(d.status, StatusOk);
        EXPECT_EQ(d.count, count);
        EXPECT_EQ(d.advanced, N);
        EXPECT_EQ(d.consumed, length);
    }
    EXPECT_EQ(d32.out, want);
    EXPECT_EQ(d16.out, Low16(want));
}

TEST(CavlcChromaDc, ChromaDcStreams) {
    // 4:2:0, TotalCoeff 3 with one trailing one (sign -); "1" is +2 (code 0 + 2),
    // "01 1" -2; total_zeros 1; run_before 0, then 1: scan 3, 2 and 0.
    {
        SCOPED_TRACE("4:2:0 general path");
        ExpectChroma<4>("0000011 1 1 011 0 1 0", 3, {-2, 0, 2, -1});
    }
    // 4:2:2, TotalCoeff 8, no trailing ones, no total_zeros: levels +2 -1 +1 +3
    // -3 +1 -1 +2 land at block indices 7, 5, 3, 6, 4, 1, 2, 0.
    {
        SCOPED_TRACE("4:2:2 TotalCoeff 8");
        ExpectChroma<8>("0000000000111 1 11 10 0010 0011 10 11 010", 8, {2, 1, -1, 1, -3, -1, 3, 2});
    }
    // TotalCoeff 1 without trailing ones, the escape level 40000 (level_prefix
    // 19), total_zeros 0.
    {
        SCOPED_TRACE("4:2:0 escape");
        ExpectChroma<4>("000111 00000000000000000001 0100100001011110 1", 1, {40000, 0, 0, 0});
    }
    {
        SCOPED_TRACE("4:2:2 escape");
        ExpectChroma<8>("0001111 00000000000000000001 0100100001011110 1", 1, {40000, 0, 0, 0, 0, 0, 0, 0});
    }
}

// A run_before above zerosLeft from the caller's table is refused in every
// chroma DC form, with the cursor after the 8 bits the walk read.
TEST(CavlcChromaDc, ChromaDcRunBeyondZerosLeft) {
    const OwnTable longRun({{1, 2, 1, 0x1}, {1, 0, 1, 0x0}});
    const uint32_t* runs[15];
    for (const uint32_t*& r : runs) r = longRun.get();
    const auto& t = Tables();
    // Both block sizes: TotalCoeff 2, TrailingOnes 2 ("001"), signs, total_zeros
    // 1 ("01"), then the caller's run_before code "1", a run of 2.
    const std::vector<uint32_t> words = Stream("001 00 01 1");
    const ChromaDecoded results[] = {
        DecodeChroma<int16_t, 4>(words, t.coeffTokenChromaDc420, t.totalZerosChromaDc420, runs),
        DecodeChroma<int32_t, 4>(words, t.coeffTokenChromaDc420, t.totalZerosChromaDc420, runs),
        DecodeChroma<int16_t, 8>(words, t.coeffTokenChromaDc422, t.totalZerosChromaDc422, runs),
        DecodeChroma<int32_t, 8>(words, t.coeffTokenChromaDc422, t.totalZerosChromaDc422, runs),
    };
    for (size_t i = 0; i < std::size(results); ++i) {
        SCOPED_TRACE(i);
        const ChromaDecoded& d = results[i];
        EXPECT_EQ(d.status, StatusBadCode);
        EXPECT_EQ(d.count, 2);
        EXPECT_EQ(d.advanced, 0);
        EXPECT_EQ(d.consumed, 3 + 2 + 2 + 8);
        EXPECT_EQ(d.out, std::vector<int32_t>(i < 2 ? 4 : 8, 0));
    }
}

}  // namespace known_answers

}  // namespace
