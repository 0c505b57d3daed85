#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "avs/code_tables.h"
#include "tests/support/plane.h"
#include "tests/support/ref_avs_vlc.h"
#include "zvopix/avs.h"

namespace {

using zvopix::test::AvsBlockClass;
using zvopix::test::Edge;
using zvopix::test::GuardedMemory;
using zvopix::test::Rng;
using zvopix::test::WordBitWriter;

using DecodeFn = StatusCode (*)(const uint32_t**, int32_t*, int32_t*, int16_t*, int32_t);

struct ClassRow {
    const char* name;
    AvsBlockClass cls;
    DecodeFn decode;
    const zvopix::RunLevelCodeTable_AVS* tables;
    std::vector<int> maxRuns;
};

const ClassRow kClasses[] = {
    {"intra luma", AvsBlockClass::IntraLuma, zvoiDecodeLumaBlockIntra_AVS_1u16s, zvopix::IntraCodeTables_AVS,
     {22, 14, 9, 6, 4, 2, 1}},
    {"inter luma", AvsBlockClass::InterLuma, zvoiDecodeLumaBlockInter_AVS_1u16s, zvopix::InterCodeTables_AVS,
     {25, 18, 13, 9, 6, 4, 3}},
    {"chroma", AvsBlockClass::Chroma, zvoiDecodeChromaBlock_AVS_1u16s, zvopix::ChromaCodeTables_AVS,
     {24, 19, 10, 7, 4}},
};

// The words of a stream copied flush against an inaccessible page, with the one
// readable word after the block's codes that the decoders may load.
struct GuardedStream {
    explicit GuardedStream(const WordBitWriter& w)
        : words(w.Words(1)), mem(words.size() * 4, Edge::High, 0) {
        memcpy(mem.data(), words.data(), words.size() * 4);
    }
    const uint32_t* data() const { return reinterpret_cast<const uint32_t*>(mem.data()); }
    std::vector<uint32_t> words;
    GuardedMemory mem;
};

struct Decoded {
    StatusCode status;
    int16_t coeffs[64];
    int32_t count;
    ptrdiff_t words;
    int32_t bit;
};

Decoded Decode(DecodeFn fn, const uint32_t* stream, int32_t startBit, int32_t scanType) {
    Decoded d{};
    const uint32_t* p = stream;
    d.bit = startBit;
    d.status = fn(&p, &d.bit, &d.count, d.coeffs, scanType);
    d.words = p - stream;
    return d;
}

// A writer positioned at `startBit` of its first word.
WordBitWriter StartAt(int32_t startBit) {
    WordBitWriter w;
    for (int i = 31; i > startBit; --i) w.PutBit(0);
    return w;
}

TEST(DecodeBlockAvs, TablesHoldEveryCodeNumberOnceWithTheirRunLimitsAndEscapeBases) {
    for (const ClassRow& row : kClasses) {
        for (size_t t = 0; t < row.maxRuns.size(); ++t) {
            SCOPED_TRACE(testing::Message() << row.name << " table " << t);
            const zvopix::RunLevelCodeTable_AVS& table = row.tables[t];
            int eob = 0, maxRun = -1;
            int largest[64] = {};
            for (const auto& e : table.entries) {
                if (e.run == zvopix::kEndOfBlockRun_AVS) {
                    ++eob;
                    EXPECT_EQ(e.level, 0);
                    continue;
                }
                EXPECT_NE(e.level, 0);
                maxRun = std::max(maxRun, int{e.run});
                largest[e.run] = std::max(largest[e.run], std::abs(int{e.level}));
            }
            EXPECT_EQ(eob, 1);
            EXPECT_EQ(maxRun, row.maxRuns[t]);
            EXPECT_EQ(table.maxRun, maxRun);
            for (int r = 0; r <= maxRun; ++r) {
                EXPECT_GT(largest[r], 0) << "run gap at " << r;
                EXPECT_EQ(table.escapeBase[r], largest[r] + 1) << "run " << r;
            }
        }
    }
}

// Random blocks of every class and scan type, encoded and decoded back, from
// every start bit, codes crossing word boundaries.
TEST(DecodeBlockAvs, RoundTripsRandomBlocks) {
    Rng rng;
    for (const ClassRow& row : kClasses)
        for (int32_t scanType = 0; scanType < 4; ++scanType)
            for (int trial = 0; trial < 150; ++trial) {
                int16_t block[64] = {};
                const int density = static_cast<int>(rng.Range(0, 64));
                for (int i = 0; i < 64; ++i) {
                    if (rng.Range(0, 63) >= density) continue;
                    const int64_t kind = rng.Range(0, 9);
                    int v = kind < 6 ? 1 : kind < 8 ? static_cast<int>(rng.Range(2, 12)) : static_cast<int>(rng.Range(13, 4000));
                    block[i] = static_cast<int16_t>(rng.Bit() ? v : -v);
                }
                const int32_t startBit = static_cast<int32_t>(rng.Range(0, 31));
                WordBitWriter w = StartAt(startBit);
                zvopix::test::RefEncodeBlockAvs(w, row.cls, block, scanType);
                const size_t bitsUsed = w.bits();
                GuardedStream stream(w);
                SCOPED_TRACE(testing::Message() << row.name << " scanType " << scanType << " trial " << trial);
                const Decoded d = Decode(row.decode, stream.data(), startBit, scanType);
                ASSERT_EQ(d.status, StatusOk);
                ASSERT_EQ(0, memcmp(d.coeffs, block, sizeof block));
                int last = -1;
                for (int s = 0; s < 64; ++s)
                    if (block[zvopix::ScanTables8x8_AVS[scanType & 1][s]]) last = s;
                EXPECT_EQ(d.count, scanType == 0 ? last + 1 : 63);
                EXPECT_EQ(static_cast<size_t>(d.words) * 32 + (31 - d.bit), bitsUsed);
            }
}

// Arbitrary bits: the decoders give what the bit-by-bit model gives, corrupt
// streams included, and read nothing past the one word after the codes the
// model consumed.
TEST(DecodeBlockAvs, MatchesTheModelOnArbitraryBits) {
    Rng rng;
    for (const ClassRow& row : kClasses)
        for (int trial = 0; trial < 3000; ++trial) {
            std::vector<uint32_t> words(40);
            const int64_t sparsity = rng.Range(0, 3);
            for (auto& x : words) {
                x = static_cast<uint32_t>(rng.Next());
                for (int64_t i = 0; i < sparsity; ++i) x &= static_cast<uint32_t>(rng.Next());
            }
            const int32_t startBit = static_cast<int32_t>(rng.Range(0, 31));
            const int32_t scanType = static_cast<int32_t>(rng.Range(0, 3));
            const zvopix::test::RefAvsResult ref = zvopix::test::RefDecodeBlockAvs(words.data(), startBit, row.cls, scanType);
            words.resize(ref.wordIndex + 2);
            GuardedMemory mem(words.size() * 4, Edge::High, 0);
            memcpy(mem.data(), words.data(), words.size() * 4);
            SCOPED_TRACE(testing::Message() << row.name << " trial " << trial);
            const Decoded d = Decode(row.decode, reinterpret_cast<const uint32_t*>(mem.data()), startBit, scanType);
            ASSERT_EQ(d.status, ref.status);
            ASSERT_EQ(0, memcmp(d.coeffs, ref.coeffs, sizeof d.coeffs));
            ASSERT_EQ(d.count, ref.numCoeff);
            ASSERT_EQ(static_cast<size_t>(d.words), ref.wordIndex);
            ASSERT_EQ(d.bit, ref.bit);
        }
}

struct Code {
    uint64_t value;
    int order;
};

Decoded DecodeCodes(DecodeFn fn, const std::vector<Code>& codes, int32_t scanType = 0, int32_t startBit = 31) {
    WordBitWriter w = StartAt(startBit);
    for (const Code& c : codes) zvopix::test::PutExpGolomb(w, c.value, c.order);
    static std::vector<uint32_t> keep;
    keep = w.Words(1);
    return Decode(fn, keep.data(), startBit, scanType);
}

TEST(DecodeBlockAvs, EdgeCasesOfTheCode) {
    const DecodeFn intra = zvoiDecodeLumaBlockIntra_AVS_1u16s, inter = zvoiDecodeLumaBlockInter_AVS_1u16s,
                   chroma = zvoiDecodeChromaBlock_AVS_1u16s;
    // End of block first: all zero, count 0 (63 for other scan types).
    for (int32_t scanType : {0, 1, 2}) {
        const Decoded d = DecodeCodes(intra, {{58, 2}}, scanType);
        EXPECT_EQ(d.status, StatusOk);
        EXPECT_EQ(d.count, scanType == 0 ? 0 : 63);
        for (int16_t v : d.coeffs) EXPECT_EQ(v, 0);
    }
    // Inter luma reads its first code with order 3: 1000 is code 0 (run 0, +1).
    {
        const Decoded d = DecodeCodes(inter, {{0, 3}, {2, 2}});  // then Inter1's end of block (code 2)
        EXPECT_EQ(d.status, StatusOk);
        EXPECT_EQ(d.coeffs[0], 1);
        EXPECT_EQ(d.count, 1);
        EXPECT_EQ(d.bit, 31 - 4 - 3);
    }
    // Run 5, +1 (Intra0 code 10) with the zigzag: raster 2, count 6; then Intra1's end of block (8).
    {
        const Decoded d = DecodeCodes(intra, {{10, 2}, {8, 2}});
        EXPECT_EQ(d.coeffs[2], 1);
        EXPECT_EQ(d.count, 6);
    }
    // (0, +3) then (2, -1): the last decoded goes to scan position 2 (raster 8), the first to 3 (raster 16).
    // Intra0 (0, +3) is code 38; it selects Intra3, where (2, -1) is code 16 and the end of block 8.
    {
        const Decoded d = DecodeCodes(intra, {{38, 2}, {16, 2}, {8, 2}});
        EXPECT_EQ(d.status, StatusOk);
        EXPECT_EQ(d.coeffs[8], -1);
        EXPECT_EQ(d.coeffs[16], 3);
        EXPECT_EQ(d.count, 4);
    }
    // Magnitude 2 in Intra0 (code 22) makes Intra2 current at once: its end of block is code 8; a later
    // magnitude 1 (Intra2 code 4, run 1 +1) does not move back, so 8 still ends the block.
    {
        const Decoded d = DecodeCodes(intra, {{22, 2}, {4, 2}, {8, 2}});
        EXPECT_EQ(d.status, StatusOk);
        EXPECT_EQ(d.count, 3);
        EXPECT_EQ(d.coeffs[1], 1);   // run 1 +1 placed first: scan position 1
        EXPECT_EQ(d.coeffs[8], 2);   // scan position 2
    }
    // Chroma: magnitude 1 moves to Chroma1 (order 0, end of block code 0); magnitude 2 (Chroma0 code 14) to
    // Chroma2 (order 1, end of block code 2).
    for (const std::vector<Code>& codes : {std::vector<Code>{{0, 2}, {0, 0}}, std::vector<Code>{{14, 2}, {2, 1}}}) {
        const Decoded d = DecodeCodes(chroma, codes);
        EXPECT_EQ(d.status, StatusOk);
        EXPECT_EQ(d.count, 1);
    }
    // Escapes: run above maxRun gives e + 1 (Intra0 run 23 positive: 59 + 46 + 1); run 0 in Intra0 gives e + 4.
    // Magnitude 6 selects Intra4, whose end of block is code 6.
    {
        const Decoded d = DecodeCodes(intra, {{106, 2}, {5, 1}, {6, 2}});
        EXPECT_EQ(d.status, StatusOk);
        EXPECT_EQ(d.coeffs[zvopix::ScanTables8x8_AVS[0][23]], 6);
        EXPECT_EQ(d.count, 24);
    }
    {
        const Decoded d = DecodeCodes(intra, {{59, 2}, {2, 1}, {6, 2}});  // run 0 negative, 2 + 4 = 6
        EXPECT_EQ(d.coeffs[0], -6);
    }
    // 64 run-0 coefficients and then the end of block: count 64.
    {
        std::vector<Code> codes(64, Code{1, 2});  // Intra0 (0, -1), then Intra1 (0, -1) is code 1 too
        codes.push_back({8, 2});
        const Decoded d = DecodeCodes(intra, codes);
        EXPECT_EQ(d.status, StatusOk);
        EXPECT_EQ(d.count, 64);
        for (int16_t v : d.coeffs) EXPECT_EQ(v, -1);
    }
    // scanType 2 places with the zigzag and reports 63; 3 with the field scan.
    EXPECT_EQ(DecodeCodes(intra, {{2, 2}, {8, 2}}, 2).coeffs[1], 1);
    EXPECT_EQ(DecodeCodes(intra, {{2, 2}, {8, 2}}, 3).coeffs[8], 1);
    // Codes ending on bit 0 of a word leave the cursor at bit 31 of the next one.
    {
        const Decoded d = DecodeCodes(intra, {{58, 2}}, 0, 8);  // 58 + 4 = 62: 000111110, 9 bits
        EXPECT_EQ(d.words, 1);
        EXPECT_EQ(d.bit, 31);
    }
}

TEST(DecodeBlockAvs, CorruptStreamsAreRefused) {
    const DecodeFn intra = zvoiDecodeLumaBlockIntra_AVS_1u16s;
    // A pair whose run passes position 63: 63 run-0 pairs then run 1 (code 2 in Intra1).
    {
        std::vector<Code> codes(63, Code{1, 2});
        codes.push_back({2, 2});
        const Decoded d = DecodeCodes(intra, codes);
        EXPECT_EQ(d.status, StatusBadCode);
        EXPECT_EQ(d.count, 63);
        EXPECT_EQ(d.coeffs[zvopix::ScanTables8x8_AVS[0][62]], -1);
        EXPECT_EQ(d.coeffs[63], 0);
    }
    // After 64 coefficients any code but the end of block.
    {
        std::vector<Code> codes(65, Code{1, 2});
        const Decoded d = DecodeCodes(intra, codes);
        EXPECT_EQ(d.status, StatusBadCode);
        EXPECT_EQ(d.count, 64);
    }
    // An escape whose run passes 63: its level is read, the cursor stands after it.
    {
        const Decoded d = DecodeCodes(intra, {{59 + 2 * 64, 2}, {9, 1}});
        EXPECT_EQ(d.status, StatusBadCode);
        EXPECT_EQ(d.count, 0);
        EXPECT_EQ(d.bit, 31 - 13 - 6);  // 187 at order 2 takes 13 bits, 9 at order 1 six
    }
    // A prefix of more than 31 - k zeros: the cursor after the 32 - k zeros.
    for (int32_t startBit : {31, 7}) {
        std::vector<uint32_t> zeros(4, 0);
        const Decoded d = Decode(intra, zeros.data(), startBit, 0);
        EXPECT_EQ(d.status, StatusBadCode);
        EXPECT_EQ(d.count, 0);
        const int consumed = 30;  // 32 - order 2
        EXPECT_EQ(d.words * 32 + (31 - d.bit), (31 - startBit) + consumed);
    }
}

TEST(DecodeBlockAvs, ArgumentChecksWriteNothing) {
    const uint32_t words[2] = {0x80000000u, 0};
    for (const ClassRow& row : kClasses) {
        const uint32_t* p = words;
        const uint32_t* nullWord = nullptr;
        int32_t bit = 31, badBit = 32, count = -7;
        int16_t coeffs[64];
        memset(coeffs, 0x5C, sizeof coeffs);
        EXPECT_EQ(row.decode(nullptr, &bit, &count, coeffs, 0), StatusNullPointer);
        EXPECT_EQ(row.decode(&nullWord, &bit, &count, coeffs, 0), StatusNullPointer);
        EXPECT_EQ(row.decode(&p, nullptr, &count, coeffs, 0), StatusNullPointer);
        EXPECT_EQ(row.decode(&p, &bit, nullptr, coeffs, 0), StatusNullPointer);
        EXPECT_EQ(row.decode(&p, &bit, &count, nullptr, 0), StatusNullPointer);
        EXPECT_EQ(row.decode(&p, &badBit, &count, coeffs, 0), StatusBadArgument);
        badBit = -1;
        EXPECT_EQ(row.decode(&p, &badBit, &count, coeffs, 0), StatusBadArgument);
        EXPECT_EQ(p, words);
        EXPECT_EQ(bit, 31);
        EXPECT_EQ(count, -7);
        for (int16_t v : coeffs) ASSERT_EQ(v, 0x5C5C);
    }
}

}  // namespace
