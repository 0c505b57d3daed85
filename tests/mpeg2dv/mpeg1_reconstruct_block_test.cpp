// MPEG-1 block reconstruction against the bit-at-a-time reference decoder, the
// known answers of ISO/IEC 11172-2 worked by hand, and every refusal.
#include <gtest/gtest.h>

#include <stdint.h>

#include <vector>

#include "tests/support/mpeg_block_fixture.h"

namespace {

using namespace zvopix::test;

// Drives the intra and non-intra MPEG-1 block reconstructors over bit streams built in the tests.
// A stream is written code by code, Decode runs one call on guarded copies and gathers everything
// the call can change into an Outcome, and the test compares that with a reference decoder or with
// values worked by hand. The decoding tables held here are shared by the tests, and their lookup
// level sizes, 3 and 4 bits for DC and 4, 5 and 8 for AC, decide where the cursor stops after an
// unassigned code. Argument checks and the custom DC table call the library directly, since Decode
// offers no way to pass those operands.
struct Mpeg1Fixture {
    MpegTables tables{MpegStandard::Mpeg1, kMpeg2DcSizeLuma, kMpeg2TableZero, {3, 4}, {4, 5, 8}};
};

// Snapshot of one call. Fields the call left alone still hold what Decode put there, which is how
// the tests detect an output that was not written.
struct Outcome {
    StatusCode status;
    int64_t pos;  // stream position after the call
    int32_t last;
    int16_t pred;
    std::vector<int16_t> coeffs;
    bool guards;
};

// startBit counts down from 31, the first bit of a word, to 0, the last. pred is a copy, so the
// caller reads the updated predictor from the Outcome. first replaces the table for the first code
// and matters only for non-intra blocks; when null, the AC table serves for both.
Outcome Decode(const Mpeg1Fixture& f, const WordBitWriter& w, int32_t startBit, bool intra, const int32_t* scan,
               int32_t qp, const int16_t* weights, int16_t pred, int misalign = 0,
               const RunLevelDecodeTable* first = nullptr) {
    GuardedStream s(w);
    GuardedBlock block(misalign);
    // A nonzero fill shows whether the call clears the coefficients that no code sets.
    block.Fill(0x3333);
    const uint32_t* word = s.words();
    // No valid index is negative, so -7 afterwards means that the last index was never stored.
    int32_t bit = startBit, last = -7;
    const StatusCode st =
        intra ? zvoiReconstructDCTBlockIntra_MPEG1_32s(&word, &bit, f.tables.dcTable, f.tables.acTable, scan, qp,
                                                       weights, &pred, block.data(), &last)
              : zvoiReconstructDCTBlock_MPEG1_32s(&word, &bit, first ? first : f.tables.acTable, f.tables.acTable,
                                                  scan, qp, weights, block.data(), &last);
    return {st, StreamPos(word - s.words(), bit), last, pred, block.Values(), block.GuardsIntact()};
}

std::vector<int16_t> Weights(Rng& rng) {
    std::vector<int16_t> w(64);
    // Zero is left out of the range, because a zero weight would wipe out the level and hide a
    // wrong one.
    for (auto& v : w) v = static_cast<int16_t>(rng.Range(1, 255));
    return w;
}

TEST(Mpeg1Reconstruct, RandomBlocksMatchReferenceDecoder) {
    const uint64_t seed = kDefaultSeed + 150;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Rng rng(seed);
    Mpeg1Fixture f;
    for (int n = 0; n < 600; ++n) {
        const bool intra = n % 2 == 0;
        // Dividing by 2 before the parity test changes the scan every two blocks, so both intra
        // and non-intra blocks meet both scans.
        const int32_t* scan = (n / 2) % 2 ? kMpeg2AlternateScan : kMpeg2Zigzag;
        const int32_t qp = static_cast<int32_t>(rng.Range(1, 31));
        const auto weights = Weights(rng);
        // Up to 31 random bits come before the block, so decoding starts anywhere in word 0: a
        // prefix of 5 gives start bit 26.
        const int32_t prefix = static_cast<int32_t>(rng.Range(0, 31));
        WordBitWriter w;
        w.Put(rng.Next(), prefix);
        // A magnitude of 255 needs 8 bits, the largest DC size this decoder accepts.
        const int32_t dcDiff = static_cast<int32_t>(rng.Range(-255, 255));
        RefPutMpegBlock(w, f.tables.codes, MpegStandard::Mpeg1, intra, dcDiff, RandomPairs(rng, intra, 255));
        const int16_t pred0 = rng.Short();
        const Outcome got = Decode(f, w, 31 - prefix, intra, scan, qp, weights.data(), pred0, 2 * (n % 4));
        const auto words = w.Words(1);
        // The reference decoder counts a plain bit position from the start of the stream and
        // advances pos itself, so it starts at the prefix length.
        int64_t pos = prefix;
        int16_t pred = pred0, coeffs[64];
        int32_t last = -7;
        const RefMpegBlockArgs a{MpegStandard::Mpeg1, intra, scan, qp, weights.data(), 0};
        ASSERT_EQ(RefReconstructBlock(f.tables.codes, words.data(), pos, a, pred, coeffs, last), StatusOk);
        ASSERT_EQ(got.status, StatusOk) << "block " << n;
        EXPECT_EQ(got.coeffs, std::vector<int16_t>(coeffs, coeffs + 64)) << "block " << n;
        EXPECT_EQ(got.pos, pos);
        EXPECT_EQ(got.last, last);
        // The non-intra call takes no predictor, so there is nothing to compare.
        if (intra) {
            EXPECT_EQ(got.pred, pred);
        }
        EXPECT_TRUE(got.guards);
    }
}

TEST(Mpeg1Reconstruct, KnownAnswers) {
    Mpeg1Fixture f;
    const std::vector<int16_t> w16(64, 16), w1(64, 1), w255(64, 255);
    struct Case {
        const char* what;
        bool intra;
        std::vector<RunLevel> pairs;
        int32_t qp;
        // A reference member: each case must name a vector that outlives the table, as w16, w1 and
        // w255 do. A temporary here would dangle.
        const std::vector<int16_t>& w;
        std::vector<std::pair<int, int16_t>> expect;  // raster index, value
        int32_t last;
    };
    // Intra values are 2 * level * qp * W / 16, with even results moved one towards zero: level 3
    // at qp 1, W 16 gives 6, then 5. Non-intra adds the sign to the doubled level first: -2 gives
    // -5, while 1 at W 1 gives 3 / 16 = 0. Intra runs count from index 1 and non-intra runs from
    // index 0, so run 4 ends at 5 in the first and run 2 at 2 in the second. The last index moves
    // even when the value stored is 0.
    const std::vector<Case> cases = {
        {"qp 1 W 16: 1 -> 1 (2 made odd), -1 -> -1, 3 -> 5", true, {{0, 1, false}, {0, -1, false}, {0, 3, false}}, 1,
         w16, {{1, 1}, {8, -1}, {16, 5}}, 3},
        {"escape 0x00 0x80 -> 128, reconstructed 255", true, {{0, 128, true}}, 1, w16, {{1, 255}}, 1},
        {"escape 0x80 0x80 -> -128", true, {{0, -128, true}}, 1, w16, {{1, -255}}, 1},
        {"escape 0x80 0x01 -> -255", true, {{0, -255, true}}, 1, w16, {{1, -509}}, 1},
        {"escape 0x7F -> 127, 0x81 -> -127", true, {{0, 127, true}, {1, -127, true}}, 1, w16, {{1, 253}, {16, -253}}, 3},
        {"escape 0x00 0x00 -> level 0 at its position", true, {{4, 0, true}}, 1, w16, {}, 5},
        {"qp 31 W 255 level 255 clamps to 2047, -255 to -2048", true, {{0, 255, true}, {0, -255, true}}, 31, w255,
         {{1, 2047}, {8, -2048}}, 2},
        {"non-intra qp 1 W 1: 1 -> 0", false, {{0, 1, false}}, 1, w1, {}, 0},
        {"non-intra qp 1 W 16: first 1 1 -> -3, then -2 -> -5", false, {{0, -1, false}, {0, -2, false}}, 1, w16,
         {{0, -3}, {1, -5}}, 1},
        {"non-intra first code looked up (run 2)", false, {{2, 1, false}}, 1, w16, {{8, 3}}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WordBitWriter w;
        RefPutMpegBlock(w, f.tables.codes, MpegStandard::Mpeg1, c.intra, 0, c.pairs);
        const Outcome got = Decode(f, w, 31, c.intra, kMpeg2Zigzag, c.qp, c.w.data(), 40);
        std::vector<int16_t> expect(64, 0);
        // The streams carry a DC difference of 0, so the predictor 40 passed to Decode comes out
        // as the DC value.
        if (c.intra) expect[0] = 40;
        for (const auto& [k, v] : c.expect) expect[static_cast<size_t>(k)] = v;
        EXPECT_EQ(got.status, StatusOk);
        EXPECT_EQ(got.coeffs, expect);
        EXPECT_EQ(got.last, c.last);
        // The end of block code must be consumed as well, leaving the cursor just behind the last
        // bit written.
        EXPECT_EQ(got.pos, static_cast<int64_t>(w.BitCount()));
    }
}

TEST(Mpeg1Reconstruct, DcDifferentialAndPredictor) {
    Mpeg1Fixture f;
    const std::vector<int16_t> w16(64, 16);
    // Size 3 ("101") with the bits 010: d = 2 + 1 - 8 = -5, predictor 1024 -> 984.
    WordBitWriter w;
    w.PutString("101" "010" "10");
    Outcome got = Decode(f, w, 31, true, kMpeg2Zigzag, 1, w16.data(), 1024);
    std::vector<int16_t> expect(64, 0);
    // The difference is scaled by 8 before it is added: 1024 - 5 * 8 = 984. The same value becomes
    // the new predictor and the DC coefficient.
    expect[0] = 984;
    EXPECT_EQ(got.status, StatusOk);
    EXPECT_EQ(got.pred, 984);
    EXPECT_EQ(got.coeffs, expect);
    EXPECT_EQ(got.last, 0);
    // Size 0 then end of block: the unchanged predictor.
    WordBitWriter z;
    z.PutString("100" "10");
    got = Decode(f, z, 31, true, kMpeg2Zigzag, 1, w16.data(), 1024);
    expect[0] = 1024;
    EXPECT_EQ(got.coeffs, expect);
    EXPECT_EQ(got.pred, 1024);
}

TEST(Mpeg1Reconstruct, EndOfBlockAtBitZeroMovesToNextWord) {
    Mpeg1Fixture f;
    const std::vector<int16_t> w16(64, 16);
    WordBitWriter w;
    // The 27 filler bits, the 3-bit DC size and the 2-bit end of block make exactly 32.
    w.Put(0, 27);
    w.PutString("100" "10");  // ends with bit 0 of word 0
    w.Put(0xFFFFFFFFu, 32);
    const Outcome got = Decode(f, w, 31 - 27, true, kMpeg2Zigzag, 1, w16.data(), 0);
    EXPECT_EQ(got.status, StatusOk);
    EXPECT_EQ(got.pos, 32);  // word 1, bit 31
}

TEST(Mpeg1Reconstruct, DecodingErrors) {
    Mpeg1Fixture f;
    // Only its AC table is used, as a first-code table whose end of block differs from that of
    // table zero.
    MpegTables one(MpegStandard::Mpeg1, kMpeg2DcSizeLuma, kMpeg2TableOne, {3, 4}, {4, 5, 8});
    const std::vector<int16_t> w16(64, 16);
    // Past 63: run 62 escape after the DC, then run 1.
    {
        WordBitWriter w;
        // The DC takes index 0, so run 62 lands on 63, the last valid index, and run 1 would then
        // reach 65.
        RefPutMpegBlock(w, f.tables.codes, MpegStandard::Mpeg1, true, 3, {{62, 1, true}, {1, 1, false}});
        const Outcome got = Decode(f, w, 31, true, kMpeg2Zigzag, 1, w16.data(), 100);
        EXPECT_EQ(got.status, StatusBadCode);
        EXPECT_EQ(got.last, -7);
        // A failure in the AC part does not undo the DC: 100 + 3 * 8 = 124 is already stored in
        // both predictor and block, while the last index stays unset.
        EXPECT_EQ(got.pred, 124);
        EXPECT_EQ(got.coeffs[0], 124);
        EXPECT_EQ(got.coeffs[kMpeg2Zigzag[63]], 1);
        EXPECT_EQ(got.pos, static_cast<int64_t>(w.BitCount()) - 2);  // after "011s", before the end of block
        EXPECT_TRUE(got.guards);
    }
    // An unassigned AC code (16 zero bits): the cursor after the lookup's bits less the one given back.
    {
        WordBitWriter w;
        w.PutString("100");
        w.Put(0, 32);
        const Outcome got = Decode(f, w, 31, true, kMpeg2Zigzag, 1, w16.data(), 5);
        EXPECT_EQ(got.status, StatusBadCode);
        // 3 bits of DC size, then the AC levels of 4, 5 and 8 bits, less one.
        EXPECT_EQ(got.pos, 3 + 4 + 5 + 8 - 1);
        EXPECT_EQ(got.coeffs[0], 5);
    }
    // An unassigned DC size code (1111111 then 1: no size 9 in MPEG-1): zeroed block, predictor unchanged.
    {
        WordBitWriter w;
        w.PutString("11111111");
        w.Put(0, 32);
        const Outcome got = Decode(f, w, 31, true, kMpeg2Zigzag, 1, w16.data(), 5);
        EXPECT_EQ(got.status, StatusBadCode);
        EXPECT_EQ(got.pred, 5);
        EXPECT_EQ(got.coeffs, std::vector<int16_t>(64, 0));
        EXPECT_EQ(got.pos, 7);  // both levels read, nothing given back
    }
    // Non-intra first code that is the end of block of table one (0110): refused.
    {
        WordBitWriter w;
        w.PutString("0110");
        w.Put(0, 32);
        // The table under test goes in as the first-code table, while later codes would still use
        // table zero. A non-intra block must hold at least one coefficient, so it cannot open with
        // an end of block.
        const Outcome got = Decode(f, w, 31, false, kMpeg2Zigzag, 1, w16.data(), 0, 0, one.acTable);
        EXPECT_EQ(got.status, StatusBadCode);
        EXPECT_EQ(got.coeffs, std::vector<int16_t>(64, 0));
        EXPECT_EQ(got.last, -7);
    }
}

TEST(Mpeg1Reconstruct, DcSizeAboveEightIsRefused) {
    // A caller's DC table mapping "0" to size 9 and "1" to size 0.
    const std::vector<VlcEntry> dc = {{"0", 9, 0}, {"1", 0, 0}};
    const auto list = MakeCodeList({1}, dc, ListForm::Value);
    VlcDecodeTable* t = nullptr;
    // The test owns this table from here on and frees it at the end. The later checks are EXPECTs,
    // which do not return early, so the free is reached.
    ASSERT_EQ(zvoiHuffmanTableInitAlloc_32s(list.data(), &t), StatusOk);
    Mpeg1Fixture f;
    const std::vector<int16_t> w16(64, 16);
    WordBitWriter w;
    w.Put(0, 32);
    GuardedStream s(w);
    GuardedBlock block;
    block.Fill(9);
    const uint32_t* word = s.words();
    int32_t bit = 31, last = -7;
    int16_t pred = 77;
    EXPECT_EQ(zvoiReconstructDCTBlockIntra_MPEG1_32s(&word, &bit, t, f.tables.acTable, kMpeg2Zigzag, 1, w16.data(),
                                                     &pred, block.data(), &last),
              StatusBadCode);
    EXPECT_EQ(block.Values(), std::vector<int16_t>(64, 0));
    EXPECT_EQ(pred, 77);
    // Only the one-bit size code is consumed; the size is refused before any difference bits are
    // read.
    EXPECT_EQ(bit, 30);
    EXPECT_EQ(last, -7);
    zvoiHuffmanTableFree_32s(t);
}

TEST(Mpeg1Reconstruct, ArgumentChecks) {
    Mpeg1Fixture f;
    const std::vector<int16_t> w16(64, 16);
    const std::vector<uint32_t> words(4, 0);
    const uint32_t* const base = words.data();
    // Slots: 0 bitStream, 1 bitOffset, 2 first table, 3 *bitStream, 4 acTable, 5 weights, 6 dcPredictor,
    // 7 lastIndex, 8 coeffs, 9 scanOrder. Orders as the functions check them.
    const std::vector<int> intraOrder = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The non-intra function has no DC predictor, so slot 6 is absent and this order has nine
    // entries.
    const std::vector<int> interOrder = {0, 1, 2, 4, 8, 5, 3, 7, 9};
    for (const bool intra : {true, false}) {
        const auto& order = intra ? intraOrder : interOrder;
        for (size_t k = 0; k <= order.size() + 2; ++k) {
            SCOPED_TRACE(testing::Message() << (intra ? "intra" : "non-intra") << " case " << k);
            // Null every slot from order[k] on: the first of them is reported.
            std::vector<bool> null(10, false);
            int32_t bitValue = 31;
            StatusCode expect = StatusNullPointer;
            if (k < order.size()) {
                for (size_t j = k; j < order.size(); ++j) null[static_cast<size_t>(order[j])] = true;
            } else {
                // The two passes after the null cases use valid pointers and offsets just outside
                // 0 to 31, one on each side.
                bitValue = k == order.size() ? -1 : 32;
                expect = StatusBadArgument;
                if (k == order.size() + 2) continue;
            }
            // Slot 3 nulls the word pointer itself, while slot 0 nulls the address of that
            // pointer, so the two need separate checks.
            const uint32_t* word = null[3] ? nullptr : base;
            int32_t bit = bitValue, last = -7;
            int16_t pred = 3;
            GuardedBlock block;
            block.Fill(0x1111);
            const StatusCode s =
                intra ? zvoiReconstructDCTBlockIntra_MPEG1_32s(
                            null[0] ? nullptr : &word, null[1] ? nullptr : &bit, null[2] ? nullptr : f.tables.dcTable,
                            null[4] ? nullptr : f.tables.acTable, null[9] ? nullptr : kMpeg2Zigzag, 1,
                            null[5] ? nullptr : w16.data(), null[6] ? nullptr : &pred,
                            null[8] ? nullptr : block.data(), null[7] ? nullptr : &last)
                      : zvoiReconstructDCTBlock_MPEG1_32s(
                            null[0] ? nullptr : &word, null[1] ? nullptr : &bit, null[2] ? nullptr : f.tables.acTable,
                            null[4] ? nullptr : f.tables.acTable, null[9] ? nullptr : kMpeg2Zigzag, 1,
                            null[5] ? nullptr : w16.data(), null[8] ? nullptr : block.data(),
                            null[7] ? nullptr : &last);
            EXPECT_EQ(s, expect);
            // A refused call must leave the block, cursor, last index and predictor as they were.
            // This differs from a decoding error, where the block has already been cleared.
            EXPECT_EQ(block.Values(), std::vector<int16_t>(64, 0x1111));
            EXPECT_EQ(bit, bitValue);
            EXPECT_EQ(last, -7);
            EXPECT_EQ(pred, 3);
        }
    }
}

}  // namespace
