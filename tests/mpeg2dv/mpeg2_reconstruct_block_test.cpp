// MPEG-2 block reconstruction against the bit-at-a-time reference decoder, the
// known answers of ISO/IEC 13818-2 worked by hand, and every refusal.
#include <gtest/gtest.h>

#include <stdint.h>

#include <vector>

#include "tests/support/mpeg_block_fixture.h"

namespace {

using namespace zvopix::test;

// The two sets differ in both the DC size table and the AC table, so a decoder that ignored its
// table arguments would fail on blocks written with the other set. Tests also cross them, for
// instance the luma DC table of zero with the AC table of one.
struct Mpeg2Fixture {
    MpegTables zero{MpegStandard::Mpeg2, kMpeg2DcSizeLuma, kMpeg2TableZero, {5, 5}, {9, 8}};
    MpegTables one{MpegStandard::Mpeg2, kMpeg2DcSizeChroma, kMpeg2TableOne, {4, 6}, {9, 4, 4}};
};

// Holds everything a call can change, so a test can check both what was written and what was left
// alone. The cursor is folded into pos, the number of bits from the start of the stream.
struct Outcome {
    StatusCode status;
    int64_t pos;
    int32_t last;
    int16_t pred;
    std::vector<int16_t> coeffs;
    bool guards;
};

// Null weights select the flat matrix and are passed for non-intra blocks only. The non-intra call
// takes no predictor or shift, so pred and dcShift have no effect there and pred comes back
// unchanged.
struct Args {
    bool intra;
    const int32_t* scan;
    int32_t qp;
    const int16_t* weights;
    int32_t dcShift;
    int16_t pred;
};

// Runs one block through the intra or non-intra function. startBit counts down from 31, the first
// bit of a word, so a block that follows 4 bits starts at 27. The dc argument replaces the DC
// table of intra blocks only, and first replaces the table for the first code of non-intra blocks
// only; later codes still use t.acTable.
Outcome Decode(const MpegTables& t, const WordBitWriter& w, int32_t startBit, const Args& a, int misalign = 0,
               const RunLevelDecodeTable* first = nullptr, const VlcDecodeTable* dc = nullptr) {
    GuardedStream s(w);
    GuardedBlock block(misalign);
    // A recognisable fill separates a block that was not touched from one that was cleared to zero
    // before decoding failed.
    block.Fill(0x3333);
    const uint32_t* word = s.words();
    // -7 can't be a coefficient index, so finding it afterwards proves that lastIndex was not
    // written.
    int32_t bit = startBit, last = -7;
    int16_t pred = a.pred;
    const StatusCode st =
        a.intra ? zvoiReconstructDCTBlockIntra_MPEG2_32s(&word, &bit, dc ? dc : t.dcTable, t.acTable, a.scan, a.qp,
                                                         a.weights, &pred, a.dcShift, block.data(), &last)
                : zvoiReconstructDCTBlock_MPEG2_32s(&word, &bit, first ? first : t.acTable, t.acTable, a.scan, a.qp,
                                                    a.weights, block.data(), &last);
    // The word pointer may have advanced, so the position needs both parts of the cursor: word 0
    // with bit 27 is position 4, and word 1 with bit 31 is position 32.
    return {st, StreamPos(word - s.words(), bit), last, pred, block.Values(), block.GuardsIntact()};
}

TEST(Mpeg2Reconstruct, RandomBlocksMatchReferenceDecoder) {
    const uint64_t seed = kDefaultSeed + 153;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Rng rng(seed);
    Mpeg2Fixture f;
    for (int n = 0; n < 800; ++n) {
        const bool intra = n % 2 == 0;
        // Even n are intra blocks, and every second one of those, n = 2, 6, 10 and so on, takes
        // table one. Non-intra blocks keep table zero.
        const MpegTables& t = intra && (n / 2) % 2 ? f.one : f.zero;
        std::vector<int16_t> weights(64);
        for (auto& v : weights) v = static_cast<int16_t>(rng.Range(1, 255));
        // One non-intra block in four passes null weights. The reference gets the same null
        // pointer through a.weights, so both sides apply the flat matrix.
        const bool flat = !intra && n % 8 == 1;
        const Args a{intra, (n / 4) % 2 ? kMpeg2AlternateScan : kMpeg2Zigzag, static_cast<int32_t>(rng.Range(1, 112)),
                     flat ? nullptr : weights.data(), static_cast<int32_t>(rng.Range(0, 3)), rng.Short()};
        // A random prefix of 0 to 31 bits moves the start of the block within the first word, so
        // codes cross word boundaries at varying places.
        const int32_t prefix = static_cast<int32_t>(rng.Range(0, 31));
        WordBitWriter w;
        w.Put(rng.Next(), prefix);
        RefPutMpegBlock(w, t.codes, MpegStandard::Mpeg2, intra, static_cast<int32_t>(rng.Range(-2047, 2047)),
                        RandomPairs(rng, intra, 2047));
        const Outcome got = Decode(t, w, 31 - prefix, a, 2 * (n % 4));
        const auto words = w.Words(1);
        // The reference starts from the same position, predictor and -7 as the tested call, so the
        // final values can be compared directly.
        int64_t pos = prefix;
        int16_t pred = a.pred, coeffs[64];
        int32_t last = -7;
        const RefMpegBlockArgs ra{MpegStandard::Mpeg2, intra, a.scan, a.qp, a.weights, a.dcShift};
        // Checked first because a reference failure means the generated block is invalid, and
        // comparing results would then say nothing about the tested function.
        ASSERT_EQ(RefReconstructBlock(t.codes, words.data(), pos, ra, pred, coeffs, last), StatusOk);
        ASSERT_EQ(got.status, StatusOk) << "block " << n;
        EXPECT_EQ(got.coeffs, std::vector<int16_t>(coeffs, coeffs + 64)) << "block " << n;
        EXPECT_EQ(got.pos, pos);
        EXPECT_EQ(got.last, last);
        EXPECT_EQ(got.pred, pred);
        EXPECT_TRUE(got.guards);
    }
}

TEST(Mpeg2Reconstruct, KnownAnswers) {
    Mpeg2Fixture f;
    const std::vector<int16_t> w16(64, 16);
    struct Case {
        const char* what;
        Args a;
        // Added to the predictor before the shift; in these cases it is 0, so the expected DC is
        // the predictor shifted left by dcShift, such as 128 << 3 = 1024.
        int32_t dcDiff;
        // Each pair is run, level and whether to write it as an escape. Intra runs count from scan
        // position 1 because the DC holds position 0; non-intra runs count from 0.
        std::vector<RunLevel> pairs;
        std::vector<std::pair<int, int16_t>> expect;  // raster index, value (all others 0)
        // Expected scan index, not raster index. Position 63 set by mismatch control does not
        // count: the first case stays at 0 although coefficient 63 becomes 1.
        int32_t last;
    };
    // Intra AC values are 2 * level * W * qp / 32, so -2047 with W 16 and qp 1 stays -2047.
    // Non-intra values are (2 * level + sign) * W * qp / 32: level 1 gives 3 * 16 * 2 / 32 = 3 at
    // qp 2 and 6 at qp 4. After saturation to -2048..2047, an even sum S flips the lowest bit of
    // coefficient 63. In the case with two coefficients of 3, S is 6 and 63 is odd, so it drops to
    // 2.
    const std::vector<Case> cases = {
        {"predictor 128, size 0, shift 3: 1024, S even, 63 becomes 1", {true, kMpeg2Zigzag, 2, w16.data(), 3, 128}, 0,
         {}, {{0, 1024}, {63, 1}}, 0},
        {"predictor 129, shift 0: S odd", {true, kMpeg2Zigzag, 2, w16.data(), 0, 129}, 0, {}, {{0, 129}}, 0},
        {"escape run 1 level 0x801 = -2047, qp 1 W 16", {true, kMpeg2Zigzag, 1, w16.data(), 0, 1}, 0,
         {{1, -2047, true}}, {{0, 1}, {8, -2047}, {63, 1}}, 2},
        {"qp 112 W 16 escape 2047 saturates to 2047", {true, kMpeg2Zigzag, 112, w16.data(), 0, 0}, 0,
         {{0, 2047, true}}, {{1, 2047}}, 1},
        {"qp 112 W 16 escape -2048 saturates to -2048", {true, kMpeg2Zigzag, 112, w16.data(), 0, 1}, 0,
         {{0, -2048, true}}, {{0, 1}, {1, -2048}}, 1},
        {"non-intra flat qp 2: 1 0 -> 3, lastIndex 1", {false, kMpeg2Zigzag, 2, nullptr, 0, 0}, 0, {{0, 1, false}},
         {{0, 3}}, 1},
        {"non-intra W 16 qp 2: the same", {false, kMpeg2Zigzag, 2, w16.data(), 0, 0}, 0, {{0, 1, false}}, {{0, 3}}, 1},
        {"non-intra flat qp 4: 6, 63 becomes 1", {false, kMpeg2Zigzag, 4, nullptr, 0, 0}, 0, {{0, 1, false}},
         {{0, 6}, {63, 1}}, 1},
        {"non-intra odd 63 with S even decreases", {false, kMpeg2Zigzag, 2, nullptr, 0, 0}, 0,
         {{0, 1, false}, {62, 1, true}}, {{0, 3}, {63, 2}}, 63},
        {"non-intra flat qp 112, level 2047 saturates", {false, kMpeg2Zigzag, 112, nullptr, 0, 0}, 0,
         {{0, 2047, true}}, {{0, 2047}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WordBitWriter w;
        RefPutMpegBlock(w, f.zero.codes, MpegStandard::Mpeg2, c.a.intra, c.dcDiff, c.pairs);
        const Outcome got = Decode(f.zero, w, 31, c.a);
        std::vector<int16_t> expect(64, 0);
        // Only the listed raster positions differ from zero, so the comparison below also catches
        // stray coefficients.
        for (const auto& [k, v] : c.expect) expect[static_cast<size_t>(k)] = v;
        EXPECT_EQ(got.status, StatusOk);
        EXPECT_EQ(got.coeffs, expect);
        EXPECT_EQ(got.last, c.last);
        // The writer holds nothing but this block, so the cursor must end exactly behind the end
        // of block code.
        EXPECT_EQ(got.pos, static_cast<int64_t>(w.BitCount()));
    }
}

TEST(Mpeg2Reconstruct, EndOfBlockAtBitZeroMovesToNextWord) {
    Mpeg2Fixture f;
    WordBitWriter w;
    // 25 filler bits, 3 bits of DC size and 4 bits of end of block fill the first word exactly: 25
    // + 3 + 4 = 32.
    w.Put(0, 25);
    w.PutString("100" "0110");  // luma DC size 0, then the end of block of table one
    // The ones after the block must stay unread; they give the cursor a valid next word to point
    // at.
    w.Put(0xFFFFFFFFu, 32);
    const std::vector<int16_t> w16(64, 16);
    // The DC code was written from the luma table, so that table replaces the chroma one that
    // belongs to f.one. The expected position 32 is bit 31 of word 1, not an offset of -1 in word
    // 0.
    const Outcome got = Decode(f.one, w, 31 - 25, {true, kMpeg2Zigzag, 1, w16.data(), 0, 0}, 0, nullptr,
                               f.zero.dcTable);
    EXPECT_EQ(got.status, StatusOk);
    EXPECT_EQ(got.pos, 32);
}

TEST(Mpeg2Reconstruct, DecodingErrorsLeaveTheCursor) {
    Mpeg2Fixture f;
    const std::vector<int16_t> w16(64, 16);
    // Which of the two a case expects tells how far decoding got: a failure in the first code
    // leaves the fill, while a failure after the intra DC leaves a cleared block with the
    // coefficients decoded so far.
    const auto zeroBlock = std::vector<int16_t>(64, 0), untouched = std::vector<int16_t>(64, 0x3333);
    struct Case {
        const char* what;
        Args a;
        std::string bits;
        const RunLevelDecodeTable* first;
        std::vector<int16_t> expect;
        // Expected predictor after the failure. It is already updated once the DC has been
        // decoded, so the first case expects 0 + 3 = 3 even though the block is refused.
        int16_t pred;
    };
    std::vector<int16_t> past = zeroBlock;
    past[0] = 8 * 3;  // predictor 0 + 3, shifted by 3
    // Level 1 with qp 1 and W 16 gives 2 * 1 * 16 / 32 = 1, stored before the next code fails.
    past[kMpeg2Zigzag[63]] = 1;
    WordBitWriter pastBits;
    // Run 62 from position 1 lands on 63, the last valid position. The second pair would then land
    // on 64, which is what must be refused.
    RefPutMpegBlock(pastBits, f.zero.codes, MpegStandard::Mpeg2, true, 3, {{62, 1, true}, {0, 1, false}});
    std::string pastString;
    // Turns the written bits into characters so that this block can go through PutString like the
    // hand-written cases.
    for (uint8_t b : pastBits.Bits()) pastString += static_cast<char>('0' + b);
    // A non-intra block needs at least one coefficient, so end of block is an error as its first
    // code; table one is passed as the first table because 0110 is its end of block. In the last
    // case 100 is a luma DC of size 0, which leaves predictor 9 and stores 9 in coefficient 0
    // before the AC code fails.
    const std::vector<Case> cases = {
        {"past 63", {true, kMpeg2Zigzag, 1, w16.data(), 3, 0}, pastString, nullptr, past, 3},
        {"unassigned first code", {false, kMpeg2Zigzag, 1, w16.data(), 0, 0}, std::string(32, '0'), nullptr,
         untouched, 0},
        {"end of block as first code", {false, kMpeg2Zigzag, 1, w16.data(), 0, 0}, "0110" + std::string(28, '0'),
         f.one.acTable, untouched, 0},
        {"unassigned AC code", {true, kMpeg2Zigzag, 1, w16.data(), 0, 9}, "100" + std::string(32, '0'), nullptr,
         [&] { auto v = zeroBlock; v[0] = 9; return v; }(), 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WordBitWriter w;
        // Four bits ahead of the block make the restored position 4, so a cursor reset to the
        // start of the stream would not pass.
        w.Put(5, 4);
        w.PutString(c.bits);
        const Outcome got = Decode(f.zero, w, 27, c.a, 2, c.first);
        EXPECT_EQ(got.status, StatusBadCoefficientSyntax);
        EXPECT_EQ(got.pos, 4);
        EXPECT_EQ(got.last, -7);
        EXPECT_EQ(got.coeffs, c.expect);
        EXPECT_EQ(got.pred, c.pred);
        EXPECT_TRUE(got.guards);
    }
}

TEST(Mpeg2Reconstruct, DcSizeTablesOutsideTheStandardAreRefused) {
    Mpeg2Fixture f;
    const std::vector<int16_t> w16(64, 16);
    // "0" size 12, "10" size -1, "110" unassigned, "111" size 0.
    const std::vector<VlcEntry> dc = {{"0", 12, 0}, {"10", -1, 0}, {"111", 0, 0}};
    const auto list = MakeCodeList({3}, dc, ListForm::Value);
    VlcDecodeTable* t = nullptr;
    ASSERT_EQ(zvoiHuffmanTableInitAlloc_32s(list.data(), &t), StatusOk);
    // A size of 12, a negative size and an unassigned code must all fail before the first write,
    // which is why the predictor, the fill and lastIndex are checked as well as the status.
    for (const char* bits : {"0", "10", "110"}) {
        SCOPED_TRACE(bits);
        WordBitWriter w;
        w.PutString(bits);
        // Bits behind the code keep the refusal from depending on where the stream ends.
        w.Put(0, 32);
        const Outcome got = Decode(f.zero, w, 31, {true, kMpeg2Zigzag, 1, w16.data(), 0, 9}, 0, nullptr, t);
        EXPECT_EQ(got.status, StatusBadCoefficientSyntax);
        EXPECT_EQ(got.pos, 0);
        EXPECT_EQ(got.coeffs, std::vector<int16_t>(64, 0x3333));
        EXPECT_EQ(got.pred, 9);
        EXPECT_EQ(got.last, -7);
    }
    zvoiHuffmanTableFree_32s(t);
    // A first-code table whose run is 64..253: refused with nothing written.
    const std::vector<VlcEntry> rl = {{"0", 100, 1}, {"1", 254, 0}};
    const auto rlList = MakeCodeList({1}, rl, ListForm::RunLevel);
    RunLevelDecodeTable* r = nullptr;
    ASSERT_EQ(zvoiHuffmanRunLevelTableInitAlloc_32s(rlList.data(), &r), StatusOk);
    WordBitWriter w;
    // The leading 0 decodes to run 100, which points beyond the 64 coefficients of the block.
    w.Put(0, 32);
    const Outcome got = Decode(f.zero, w, 31, {false, kMpeg2Zigzag, 1, w16.data(), 0, 0}, 0, r);
    EXPECT_EQ(got.status, StatusBadCoefficientSyntax);
    EXPECT_EQ(got.pos, 0);
    EXPECT_EQ(got.coeffs, std::vector<int16_t>(64, 0x3333));
    // The same free function serves both the plain and the run-level tables.
    zvoiHuffmanTableFree_32s(r);
}

TEST(Mpeg2Reconstruct, ArgumentChecks) {
    Mpeg2Fixture f;
    const std::vector<int16_t> w16(64, 16);
    const std::vector<uint32_t> words(4, 0);
    const uint32_t* const base = words.data();
    // Slots: 0 bitStream, 1 bitOffset, 2 first table, 3 *bitStream, 4 acTable, 5 scanOrder, 6 weights,
    // 7 dcPredictor, 8 coeffs, 9 lastIndex; in the order each function checks them.
    const std::vector<int> intraOrder = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Slots 6 and 7 are absent because null weights are valid here, meaning the flat matrix, and
    // there is no DC predictor.
    const std::vector<int> interOrder = {0, 1, 2, 3, 4, 5, 8, 9};
    struct Extra {
        int32_t bit, shift;
        StatusCode expect;
    };
    // The pair 32 and 40 breaks both limits and expects StatusBadArgument, so the bit offset has
    // to be checked before the shift. 31 is a valid offset, which leaves the shift as the only
    // error in the last two.
    const std::vector<Extra> extras = {{-1, 0, StatusBadArgument}, {32, 0, StatusBadArgument},
                                       {32, 40, StatusBadArgument}, {31, 32, StatusOutOfRange},
                                       {31, -1, StatusOutOfRange}};
    for (const bool intra : {true, false}) {
        const auto& order = intra ? intraOrder : interOrder;
        for (size_t k = 0; k < order.size() + extras.size(); ++k) {
            SCOPED_TRACE(testing::Message() << (intra ? "intra" : "non-intra") << " case " << k);
            std::vector<bool> null(10, false);
            int32_t bitValue = 31, shift = 0;
            StatusCode expect = StatusNullPointer;
            if (k < order.size()) {
                // Slot k and every later one are null, so check k is the first that can fail, and
                // reading a later pointer too early would crash. At the last k only lastIndex is
                // null, and the call must still refuse before writing any coefficient.
                for (size_t j = k; j < order.size(); ++j) null[static_cast<size_t>(order[j])] = true;
            } else {
                const Extra& e = extras[k - order.size()];
                // The non-intra function has no shift parameter, so these cases can't be expressed
                // for it.
                if (!intra && e.expect == StatusOutOfRange) continue;
                bitValue = e.bit;
                shift = e.shift;
                expect = e.expect;
            }
            // Slot 3 is the stream pointer that &word refers to, not &word itself, which slot 0
            // covers.
            const uint32_t* word = null[3] ? nullptr : base;
            int32_t bit = bitValue, last = -7;
            int16_t pred = 3;
            GuardedBlock block;
            block.Fill(0x1111);
            const StatusCode s =
                intra ? zvoiReconstructDCTBlockIntra_MPEG2_32s(
                            null[0] ? nullptr : &word, null[1] ? nullptr : &bit, null[2] ? nullptr : f.zero.dcTable,
                            null[4] ? nullptr : f.zero.acTable, null[5] ? nullptr : kMpeg2Zigzag, 1,
                            null[6] ? nullptr : w16.data(), null[7] ? nullptr : &pred, shift,
                            null[8] ? nullptr : block.data(), null[9] ? nullptr : &last)
                      : zvoiReconstructDCTBlock_MPEG2_32s(
                            null[0] ? nullptr : &word, null[1] ? nullptr : &bit, null[2] ? nullptr : f.zero.acTable,
                            null[4] ? nullptr : f.zero.acTable, null[5] ? nullptr : kMpeg2Zigzag, 1, nullptr,
                            null[8] ? nullptr : block.data(), null[9] ? nullptr : &last);
            EXPECT_EQ(s, expect);
            // Each refusal must leave the block, both cursor parts, lastIndex and the predictor as
            // they were.
            EXPECT_EQ(block.Values(), std::vector<int16_t>(64, 0x1111));
            EXPECT_EQ(bit, bitValue);
            EXPECT_EQ(word, null[3] ? nullptr : base);
            EXPECT_EQ(last, -7);
            EXPECT_EQ(pred, 3);
        }
    }
}

}  // namespace
