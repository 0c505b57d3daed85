/*
 * Round-trip tests for the CAVLC residual decoders: coefficients are built here, turned into
 * symbols by the library's encoder-side preparation, packed into bits by the test writer and
 * decoded again in a 16-bit and a 32-bit form. A decoder call advances the word pointer, bit
 * offset and output cursor it is given, so blocks must be decoded in the order they were written
 * and with the table class they were written for. Both forms are checked against the source block
 * and, in the stream tests, against each other's stream position.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/h264_scans.h"
#include "tests/support/cavlc_tables_fixture.h"
#include "tests/support/cavlc_writer.h"
#include "tests/support/plane.h"
#include "tests/support/rng.h"
#include "zvopix.h"

namespace {

using zvopix::test::CavlcSymbols;
using zvopix::test::CavlcTableSet;
using zvopix::test::Rng;
using zvopix::test::WordBitWriter;
using zvopix::test::kZigzag4x4ScanToRaster;

const zvopix::test::CavlcTableSet& Tables() { return zvopix::test::SharedCavlcTables(); }

// A stream followed by exactly the one word the decoders may load past its last
// bit, flush against an inaccessible page: a load beyond that faults.
class GuardedStream {
public:
    // Sized to exactly the words given, with no slack. Rounding the size up would leave readable
    // bytes after the stream and hide an over-read.
    explicit GuardedStream(const std::vector<uint32_t>& words)
        : mem_(words.size() * sizeof(uint32_t), zvopix::test::Edge::High, 0) {
        // The words are copied because callers pass a temporary vector that is gone after the
        // constructor returns.
        std::memcpy(mem_.data(), words.data(), words.size() * sizeof(uint32_t));
    }
    const uint32_t* data() const { return reinterpret_cast<const uint32_t*>(mem_.data()); }

private:
    zvopix::test::GuardedMemory mem_;
};

// A random block: `count` non-zero coefficients spread over the scan range, a mix
// of trailing-one candidates, small levels and escapes up to `maxLevel`.
std::vector<int32_t> RandomBlock(Rng& rng, int first, int last, int count, int32_t maxLevel) {
    // The block is in raster order, while `positions` holds scan indices; the zigzag table
    // converts between them when a value is stored.
    std::vector<int32_t> block(16, 0);
    std::vector<int> positions;
    for (int i = first; i <= last; ++i) positions.push_back(i);
    for (int i = 0; i < count && !positions.empty(); ++i) {
        const size_t pick = static_cast<size_t>(rng.Range(0, static_cast<int64_t>(positions.size()) - 1));
        const int scan = positions[pick];
        // Removing the picked position makes the draw one without replacement, so no coefficient
        // is overwritten and the block gets exactly `count` non-zero values, or fewer only if the
        // range runs out.
        positions.erase(positions.begin() + static_cast<ptrdiff_t>(pick));
        const int kind = static_cast<int>(rng.Range(0, 9));
        // Kinds 0 to 3 give magnitude 1, 4 to 7 give 2 to 20, and 8 and 9 reach up to `maxLevel`,
        // which must be at least 2. Zero is never produced.
        int32_t v = kind < 4 ? 1 : kind < 8 ? static_cast<int32_t>(rng.Range(2, 20)) : static_cast<int32_t>(rng.Range(2, maxLevel));
        block[static_cast<size_t>(kZigzag4x4ScanToRaster[scan])] = rng.Bit() ? -v : v;
    }
    return block;
}

// Symbols from the library's encoder-side preparation, for the writer.
CavlcSymbols SymbolsOf(const std::vector<int32_t>& block, int startScan, int lastScan) {
    uint8_t t1 = 0, signs = 0, tc = 0, tz = 0, runs[16] = {};
    int32_t levels[16] = {};
    // EXPECT rather than ASSERT, since gtest's fatal assertions need a function returning void.
    // After a failure the zero-initialised symbols keep the rest well defined.
    EXPECT_EQ(zvoiEncodeCoeffsCAVLC_H264_32s(block.data(), startScan, kZigzag4x4ScanToRaster, lastScan, &t1, &signs, &tc, &tz,
                                             levels, runs),
              StatusOk);
    return zvopix::test::MakeSymbols(t1, signs, tc, tz, levels, runs);
}

// nC and maxNumCoeff are not coded in the stream, so they are kept beside the coefficients and
// handed to the decoders again.
struct StreamBlock {
    std::vector<int32_t> coeffs;
    int nC, maxNumCoeff;
};

// Round trip: random blocks of every nC class, whole and AC, through the
// preparation, the writer and both decoders, back to back in one stream.
TEST(CavlcBlock, RoundTripEveryTableClass) {
    Rng rng(2101);
    SCOPED_TRACE(testing::Message() << "seed 2101");
    std::vector<StreamBlock> blocks;
    WordBitWriter w;
    for (int rep = 0; rep < 300; ++rep) {
        // The range crosses the limits at 2, 4 and 8 where H.264 changes its coeff_token table.
        const int nC = static_cast<int>(rng.Range(0, 17));
        const int maxNumCoeff = rng.Bit() ? 16 : 15;
        // An AC block has 15 coefficients and starts at scan position 1; its position 0 stays zero
        // and is still compared after decoding.
        const int first = 16 - maxNumCoeff;
        const int count = static_cast<int>(rng.Range(0, maxNumCoeff));
        const int32_t maxLevel = rep % 10 == 0 ? 30000 : 300;
        StreamBlock b{RandomBlock(rng, first, 15, count, maxLevel), nC, maxNumCoeff};
        zvopix::test::WriteCavlcBlock(w, SymbolsOf(b.coeffs, first, 15), nC, maxNumCoeff);
        blocks.push_back(b);
    }
    const GuardedStream words(w.Words(1));

    // The 0x7777 filler exposes a decoder that skips the zero coefficients instead of writing
    // them. Empty blocks take no output space, so the buffers may end up partly unused.
    std::vector<int16_t> out16(16 * blocks.size() + 16, 0x7777);
    std::vector<int32_t> out32(16 * blocks.size() + 16, 0x7777);
    const uint32_t* word16 = words.data();
    const uint32_t* word32 = words.data();
    // Bits are consumed from the top of each word downwards, so 31 means nothing of the current
    // word has been read.
    int32_t bit16 = 31, bit32 = 31;
    int16_t* cursor16 = out16.data();
    int32_t* cursor32 = out32.data();
    for (size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "block " << i << " nC " << blocks[i].nC << " max " << blocks[i].maxNumCoeff);
        const StreamBlock& b = blocks[i];
        // 99 cannot be a real count, so an empty block passes only if the decoder stores 0 itself.
        uint16_t count16 = 99, count32 = 99;
        int16_t* before16 = cursor16;
        int32_t* before32 = cursor32;
        // Fatal on failure: the next block starts where this call leaves the position, so later
        // results would mean nothing.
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
        // An empty block reports count 0 and leaves the output cursor where it was; the caller
        // gets no 16 zeros for it.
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
            // The fillers are 2 and up, never 1, so no trailing ones arise. With 11 coefficients
            // that makes the suffix length start at 1.
            for (int i = 0; i < totalCoeff; ++i) block[static_cast<size_t>(kZigzag4x4ScanToRaster[i])] = 2 + i;
            // Levels are coded from the highest scan position down, so the last position holds the
            // first one coded.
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
            // The first decoder moved the position, so it is rewound to read the same bits again.
            word = words.data();
            bit = 31;
            int16_t out16[16];
            int16_t* cursor16 = out16;
            ASSERT_EQ(zvoiDecodeCAVLCCoeffs_H264_1u16s(&word, &bit, &count, &cursor16, 0, 16, Tables().coeffToken,
                                                       Tables().totalZeros4x4, Tables().runBefore, kZigzag4x4ScanToRaster),
                      StatusOk);
            // The cast keeps the low 16 bits: 40000 is expected as -25536, and 1 << 20 as 0.
            for (int k = 0; k < 16; ++k) EXPECT_EQ(out16[k], static_cast<int16_t>(block[static_cast<size_t>(k)]));
        }
    }
}

// N is the number of chroma DC coefficients, 4 for 4:2:0 and 8 for 4:2:2; a value other than 4
// takes the 4:2:2 path. No scan table is involved: blocks are compared in the order they were
// passed to the encoder.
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
            // Positions may repeat and overwrite each other, so `count` is only an upper limit on
            // the non-zero coefficients.
            b[static_cast<size_t>(rng.Range(0, N - 1))] = rng.Bit() ? -v : v;
        }
        uint8_t t1, signs, tc, tz, runs[8];
        int32_t levels[8];
        const StatusCode s = N == 4 ? zvoiEncodeCoeffsCAVLCChromaDC2x2_H264_32s(b.data(), &t1, &signs, &tc, &tz, levels, runs)
                                    : zvoiEncodeCoeffsCAVLCChromaDC2x4_H264_32s(b.data(), &t1, &signs, &tc, &tz, levels, runs);
        ASSERT_EQ(s, StatusOk);
        // H.264 marks chroma DC with nC -1 for 4:2:0 and -2 for 4:2:2. The decoders take no nC;
        // the token table passed to them settles it.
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
        // Both forms must consume the same bits, whatever they do with levels too wide for 16
        // bits.
        ASSERT_EQ(word16, word32);
        ASSERT_EQ(bit16, bit32);
        int nonZero = 0;
        // Counted from the block itself because of the repeated positions above.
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
            // Levels here go up to 50000, beyond int16_t; 50000 is expected as -15536.
            EXPECT_EQ(b16[k], static_cast<int16_t>(blocks[i][static_cast<size_t>(k)]));
        }
    }
}

TEST(CavlcChromaDc, RoundTrip420) { ChromaRoundTrip<4>(2102); }
TEST(CavlcChromaDc, RoundTrip422) { ChromaRoundTrip<8>(2103); }

}  // namespace
