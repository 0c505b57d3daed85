// The MPEG-2 block writers: known bit patterns, random blocks against the
// bit-by-bit reference, the round trip through the decoders, the limits and
// the argument checks.
#include <gtest/gtest.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "core/vlc_table.h"
#include "core/word_bitstream.h"
#include "tests/support/plane.h"
#include "tests/support/ref_vlc.h"
#include "tests/support/ref_vlc_mpeg2.h"
#include "tests/support/rng.h"
#include "zvopix.h"

namespace {

using namespace zvopix::test;

constexpr const int32_t* kZigzag = kMpeg2Zigzag;

// Owns the table handle: whichever constructor runs, the destructor frees t unless it is still
// null. The list constructor stores the create call's status for the caller to assert on; the
// entries constructor reports through EXPECT, because ASSERT macros return and cannot be used in a
// constructor, and it leaves status at StatusOk.
struct EncodeTable {
    // Must stay declared before status. Members initialise in declaration order, and status's
    // initialiser writes the new handle into t; with the order swapped, the nullptr here would
    // overwrite that handle.
    RunLevelEncodeTable* t = nullptr;
    StatusCode status = StatusOk;
    explicit EncodeTable(const std::vector<int32_t>& list) : status(zvoiCreateRLEncodeTable(list.data(), &t)) {}
    explicit EncodeTable(const std::vector<VlcEntry>& entries) {
        const auto list = MakeCodeList({5, 6, 6}, entries, ListForm::RunLevel);
        EXPECT_EQ(zvoiCreateRLEncodeTable(list.data(), &t), StatusOk);
    }
    ~EncodeTable() {
        if (t) zvoiHuffmanTableFree_32s(t);
    }
};

// One MPEG-2 coefficient table with everything a writer call needs.
struct Mpeg2Codes {
    // The member order matters: table is built from entries, so entries has to be initialised
    // first.
    std::vector<VlcEntry> entries;
    std::vector<int32_t> dcTable;
    EncodeTable table;
    // The end-of-block code is kept as a right-aligned value plus a length, since the writers take
    // the two as separate arguments; "10" gives value 2 and length 2, "0110" gives 6 and 4.
    uint32_t eobCode;
    int eobLength;
    Mpeg2Codes(const Mpeg2AcTable& ac, const Mpeg2DcSizeCode* dc)
        : entries(Mpeg2RunLevelEntries(ac)), dcTable(Mpeg2DcSizeTable(dc)), table(entries),
          eobCode(CodeBits(ac.endOfBlock)), eobLength(static_cast<int>(std::string(ac.endOfBlock).size())) {}
    // The result points into this object's dcTable and entries and at the caller's scan, so it
    // must not outlive them.
    RefBlockCodes Ref(const int32_t* scan) const { return {&dcTable, &entries, scan, eobLength, eobCode}; }
};

// A bitstream buffer ending at an inaccessible page, its first word holding
// `used` bits already (the rest zero), with the writer's cursor on it.
struct Stream {
    // Declared ahead of word, whose initial value is this plane's base address.
    Plane<uint32_t> plane;
    uint32_t* word;
    // Count of unwritten low bits in the current word, 1 to 32. 32 means a fresh word; a word that
    // has just been filled is left behind at once, so 0 is not a valid state.
    int32_t freeBits;
    Stream(int words, uint32_t firstWord, int32_t freeCount)
        : plane(words, 1, 0, Edge::High), word(plane.base()), freeBits(freeCount) {
        // The fill comes before the first word is set, or it would wipe the bits that stand for
        // earlier output.
        plane.FillValue(0);
        plane.at(0, 0) = firstWord;
    }
    std::vector<uint32_t> Words() const { return plane.Samples(); }
};

// The reference stream of a call: the first word's used bits, then the block.
WordBitWriter Prefix(uint32_t firstWord, int32_t freeCount) {
    // The shift is done in 64 bits because freeCount may be 32, and shifting a 32-bit value by its
    // full width is undefined. For 0xA0000000 with 28 free bits this puts the 4 bits 1010; with 32
    // free it puts none.
    WordBitWriter w;
    w.Put(uint64_t{firstWord} >> freeCount, 32 - freeCount);
    return w;
}

// Random content for the used part of a first word: the low freeCount bits are zero, as the
// writers expect of free bits. A free count of 32 leaves nothing used, so the result is plain 0.
uint32_t TopBits(Rng& rng, int32_t freeCount) {
    return freeCount == 32 ? 0u : static_cast<uint32_t>(rng.Next()) & ~zvopix::kBitMask[freeCount];
}

// Spells out stream bits as '0' and '1' in stream order, starting at bit offset from, so that a
// mismatch can be read directly against the code strings in the cases.
std::string StreamString(const std::vector<uint32_t>& words, int64_t from, int64_t bits) {
    std::string s;
    for (int64_t i = 0; i < bits; ++i) s.push_back(RefStreamBit(words.data(), from + i) ? '1' : '0');
    return s;
}

TEST(Mpeg2BlockWriter, IntraDcDifferences) {
    const Mpeg2Codes c(kMpeg2TableZero, kMpeg2DcSizeLuma);
    struct Case {
        int16_t dc;
        int32_t predictor;
        const char* bits;  // DC size code, differential, end of block
    };
    // A positive difference is sent as it is and a negative one with 2^size - 1 added. 355 - 100 =
    // 255 has size 8 and bits 11111111; -155 - 100 = -255 also has size 8 and becomes -255 + 255 =
    // 0, eight zeros. A difference of 0 has a size code and no further bits.
    const std::vector<Case> cases = {
        {100, 100, "100" "" "10"},          {101, 100, "00" "1" "10"},          {99, 100, "00" "0" "10"},
        {97, 100, "01" "00" "10"},          {355, 100, "1111110" "11111111" "10"},
        {-155, 100, "1111110" "00000000" "10"}, {1024, 0, "111111111" "10000000000" "10"},
        {-2047, 0, "111111111" "00000000000" "10"},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(::testing::Message() << cs.dc << " after " << cs.predictor);
        int16_t block[64] = {};
        block[0] = cs.dc;
        Stream s(2, 0, 32);
        int32_t predictor = cs.predictor;
        ASSERT_EQ(zvoiPutIntraBlock(&s.word, &s.freeBits, block, &predictor, c.dcTable.data(), c.table.t, kZigzag,
                                    c.eobLength, static_cast<int32_t>(c.eobCode), 0),
                  StatusOk);
        const std::string want = cs.bits;
        // One bit more than expected is compared, so a writer that leaves a stray 1 after the end
        // of block is caught.
        EXPECT_EQ(StreamString(s.Words(), 0, static_cast<int64_t>(want.size()) + 1), want + "0");
        // The cursor can be checked within the first word alone because the longest case takes 9 +
        // 11 + 2 = 22 bits.
        EXPECT_EQ(32 - s.freeBits, static_cast<int32_t>(want.size()));
        // The writer leaves this block's DC in the predictor, ready for the next block.
        EXPECT_EQ(predictor, cs.dc);
    }
}

TEST(Mpeg2BlockWriter, NonIntraFirstCoefficientAndRuns) {
    const Mpeg2Codes c(kMpeg2TableZero, kMpeg2DcSizeLuma);
    struct Case {
        const char* what;
        std::vector<std::pair<int, int16_t>> coeffs;  // (scan position, value)
        int32_t count;
        const char* bits;
    };
    // The short code "1s" applies only to a level of +1 or -1 at scan position 0; later on the
    // same level takes the table's "11s". An escape is 000001, 6 bits of run and 12 bits of two's
    // complement level: with coefficients at positions 0 and 63 the run is 63 - 0 - 1 = 62, or
    // 111110, and level -5 is 111111111011.
    const std::vector<Case> cases = {
        {"first -1", {{0, -1}}, 1, "11" "10"},
        {"first +1", {{0, 1}}, 1, "10" "10"},
        {"first 2 from the table", {{0, 2}}, 1, "01000" "10"},
        {"first nonzero at scan position 3", {{3, 1}}, 1, "00111" "0" "10"},
        {"count 0 still writes a first coefficient", {{0, 1}, {1, 1}}, 0, "10" "10"},
        {"later +1 takes the long code", {{0, 1}, {1, -1}}, 2, "10" "111" "10"},
        {"run above the largest run: escape", {{0, 5}, {63, 1}}, 2, "00100110" "0" "000001" "111110" "000000000001" "10"},
        {"level above its run's centre", {{1, 19}}, 1, "000001" "000001" "000000010011" "10"},
        {"level above its run's centre: -5", {{5, -5}}, 1, "000001" "000101" "111111111011" "10"},
        {"run 31 level 2", {{31, 2}}, 1, "000001" "011111" "000000000010" "10"},
        {"run 32: no codes", {{32, 1}}, 1, "000001" "100000" "000000000001" "10"},
        {"escape at the limit 2047", {{0, 2047}}, 1, "000001" "000000" "011111111111" "10"},
        {"escape at the limit -2047", {{0, -2047}}, 1, "000001" "000000" "100000000001" "10"},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.what);
        int16_t block[64] = {};
        // The cases give scan positions, while the block is stored in raster order, so the
        // position goes through the zigzag table.
        for (auto [pos, v] : cs.coeffs) block[kZigzag[pos]] = v;
        // The longest case takes 9 + 24 + 2 = 35 bits, so the output can cross into the second
        // word, and the third is spare.
        Stream s(3, 0, 32);
        ASSERT_EQ(zvoiPutNonIntraBlock(&s.word, &s.freeBits, block, c.table.t, kZigzag, c.eobLength,
                                       static_cast<int32_t>(c.eobCode), cs.count),
                  StatusOk);
        const std::string want = cs.bits;
        EXPECT_EQ(StreamString(s.Words(), 0, static_cast<int64_t>(want.size()) + 1), want + "0");
        // A free count of n means the next bit to write is bit n - 1 of the word. After 35 bits
        // the cursor is in word 1 with 29 free, so bit 28, which is stream position 32 + 3.
        EXPECT_EQ(StreamPos(s.word - s.plane.base(), s.freeBits - 1), static_cast<int64_t>(want.size()));
    }
}

// With an all-zero block and a count of 0 the end of block is the only code written, so its length
// and value can be chosen freely to land on word boundaries.
TEST(Mpeg2BlockWriter, ExactFillLeavesTheNextWordAndSpillAssignsIt) {
    const Mpeg2Codes c(kMpeg2TableZero, kMpeg2DcSizeLuma);
    const int16_t block[64] = {};
    struct Case {
        const char* what;
        uint32_t first, next;  // the two words before the call
        int32_t freeBits, eobLength;
        uint32_t eobCode;
        uint32_t wantFirst, wantNext;
        int32_t wantWord, wantFree;
    };
    // In the crossing case the code 10 has one free bit left: its 1 completes the first word, and
    // its 0 goes to the top of the next word. That word is assigned whole, which is why 0xFFFFFFFF
    // turns into 0 rather than keeping its lower ones. The last case passes a code of all ones
    // with length 0 to show that the length alone decides.
    const std::vector<Case> cases = {
        {"2-bit code fills the word: the next one is not touched", 0xFFFFFFFCu, 0xDEADBEEFu, 2, 2, 2, 0xFFFFFFFEu,
         0xDEADBEEFu, 1, 32},
        {"2-bit code crosses: the next word is assigned", 0xFFFFFFFEu, 0xFFFFFFFFu, 1, 2, 2, 0xFFFFFFFFu, 0u, 1, 31},
        {"32-bit code in a fresh word", 0, 0x12345678u, 32, 32, 0x87654321u, 0x87654321u, 0x12345678u, 1, 32},
        {"0-bit code writes nothing", 0x12345678u, 0x9ABCDEF0u, 32, 0, 0xFFFFFFFFu, 0x12345678u, 0x9ABCDEF0u, 0, 32},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.what);
        Stream s(2, cs.first, cs.freeBits);
        // Stream zeroes its buffer, so the second word gets its old content here; without it, a
        // writer that touched the word could go unnoticed.
        s.plane.at(1, 0) = cs.next;
        ASSERT_EQ(zvoiPutNonIntraBlock(&s.word, &s.freeBits, block, c.table.t, kZigzag, cs.eobLength,
                                       static_cast<int32_t>(cs.eobCode), 0),
                  StatusOk);
        EXPECT_EQ(s.plane.at(0, 0), cs.wantFirst);
        EXPECT_EQ(s.plane.at(1, 0), cs.wantNext);
        EXPECT_EQ(s.word, s.plane.base() + cs.wantWord);
        EXPECT_EQ(s.freeBits, cs.wantFree);
    }
}

// Random blocks of every density, written at random free counts, against the
// bit-by-bit reference; the buffer ends where the reference's bits end.
TEST(Mpeg2BlockWriter, RandomBlocksAgainstReference) {
    const Mpeg2Codes zero(kMpeg2TableZero, kMpeg2DcSizeLuma);
    const Mpeg2Codes one(kMpeg2TableOne, kMpeg2DcSizeChroma);
    for (uint64_t seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        Rng rng(seed);
        const bool intra = rng.Bit();
        // Table one is drawn for intra blocks only; non-intra blocks stay with table zero, whose
        // codes do not collide with the first coefficient's short code.
        const Mpeg2Codes& c = intra && rng.Bit() ? one : zero;
        int16_t block[64] = {};
        // Chance of a coefficient in 64ths: 0 leaves the block empty and 64 draws a value for all
        // positions.
        const int density = static_cast<int>(rng.Range(0, 64));
        // One seed in four or so uses the full level range, where most levels need an escape; the
        // rest stay within 12, where the table's codes get used.
        const int maxLevel = rng.Range(0, 3) == 0 ? 2047 : 12;
        int nonzero = 0, nonzeroAc = 0;
        for (int i = 0; i < 64; ++i) {
            if (rng.Range(0, 63) < density) {
                int16_t v = static_cast<int16_t>(rng.Range(-maxLevel, maxLevel));
                block[i] = v;
            }
            // Counted from the stored value and not from the draw, since the drawn level may
            // itself be 0. The DC position is kept out of nonzeroAc because an intra block's count
            // covers AC coefficients only.
            if (block[i] != 0) {
                ++nonzero;
                if (i != 0) ++nonzeroAc;
            }
        }
        if (intra) block[0] = static_cast<int16_t>(rng.Range(-1024, 1023));
        int32_t count = intra ? nonzeroAc : nonzero;
        // Some counts are deliberately wrong, from -1 to 70: too small a count cuts the block
        // short, and too large a one must end with the scan.
        if (rng.Range(0, 3) == 0) count = static_cast<int32_t>(rng.Range(-1, 70));
        std::vector<int32_t> scan(kZigzag, kZigzag + 64);
        // Half of the seeds shift scan entries by multiples of 64. The low six bits of an entry
        // still name the same coefficient, so the output must not change, and using an entry
        // unmasked would index outside the block.
        if (rng.Bit())
            for (int i = 1; i < 64; ++i) scan[static_cast<size_t>(i)] += 64 * static_cast<int32_t>(rng.Range(-3, 3));
        const int32_t freeCount = static_cast<int32_t>(rng.Range(1, 32));
        const uint32_t first = TopBits(rng, freeCount);
        // Drawn for non-intra blocks too. Their writer does not take a predictor, so the
        // comparison at the end then just sees two equal values.
        int32_t refPredictor = static_cast<int32_t>(rng.Range(-1024, 1023));
        int32_t predictor = refPredictor;

        WordBitWriter ref = Prefix(first, freeCount);
        const RefBlockCodes codes = c.Ref(scan.data());
        const bool ok = intra ? RefPutIntraBlock(ref, block, refPredictor, codes, count)
                              : RefPutNonIntraBlock(ref, block, codes, count);
        // Levels stay within -2047 to 2047, so the reference has no reason to refuse a block; a
        // failure here points at the test itself.
        ASSERT_TRUE(ok);
        const std::vector<uint32_t> want = ref.Words(0);
        // Sized from the reference output, so a writer that touches even one word more runs into
        // the inaccessible page.
        Stream s(static_cast<int>(want.size()), first, freeCount);
        const StatusCode st =
            intra ? zvoiPutIntraBlock(&s.word, &s.freeBits, block, &predictor, c.dcTable.data(), c.table.t,
                                      scan.data(), c.eobLength, static_cast<int32_t>(c.eobCode), count)
                  : zvoiPutNonIntraBlock(&s.word, &s.freeBits, block, c.table.t, scan.data(), c.eobLength,
                                         static_cast<int32_t>(c.eobCode), count);
        ASSERT_EQ(st, StatusOk);
        EXPECT_EQ(s.Words(), want);
        EXPECT_EQ(StreamPos(s.word - s.plane.base(), s.freeBits - 1), static_cast<int64_t>(ref.BitCount()));
        EXPECT_EQ(predictor, refPredictor);
    }
}

// Reads a block back with the decoders: DC size through a value table,
// coefficients through a run-level table, escapes and the first-coefficient
// short code read with the bit window.
void DecodeBlock(const uint32_t* words, bool intra, const VlcDecodeTable* dcTable, const RunLevelDecodeTable* rlTable,
                 int16_t* block, int64_t* bitsUsed) {
    // The decoders and BitWindow use the same cursor, a word pointer and the index of the next
    // bit, 31 being the top one. A window works on its own copy, so p and bit have to be taken
    // back from it before the next decoder call.
    const uint32_t* p = words;
    int32_t bit = 31;
    int pos = 0;
    for (int i = 0; i < 64; ++i) block[i] = 0;
    if (intra) {
        int32_t size = 0;
        ASSERT_EQ(zvoiDecodeHuffmanOne_1u32s(&p, &bit, &size, dcTable), StatusOk);
        int32_t diff = 0;
        // Size 0 has no differential bits, and the shift by size - 1 below would be negative.
        if (size > 0) {
            zvopix::BitWindow r(p, bit);
            const int32_t v = static_cast<int32_t>(r.Read(size));
            // A leading 1 marks a positive difference. For size 2, the bits 11 give 3, and 00 give
            // 0 - 4 + 1 = -3.
            diff = v >> (size - 1) ? v : v - (1 << size) + 1;
            p = r.Word();
            bit = r.Bit();
        }
        // The difference is stored as the DC itself, which holds only for a block written with
        // predictor 0.
        block[0] = static_cast<int16_t>(diff);
        pos = 1;
    } else {
        zvopix::BitWindow r(p, bit);
        // The first coefficient's "1s" short code (the end of block cannot come first).
        if (r.Peek(1) == 1) {
            block[0] = r.Read(2) == 3 ? -1 : 1;
            pos = 1;
        }
        p = r.Word();
        bit = r.Bit();
    }
    for (;;) {
        uint8_t run = 0;
        int16_t level = 0;
        ASSERT_EQ(zvoiDecodeHuffmanPair_1u16s(&p, &bit, rlTable, &run, &level), StatusOk);
        if (run == kRunEndOfBlock) break;
        int32_t r = run, l = level;
        if (run == kRunEscape) {
            zvopix::BitWindow rd(p, bit);
            r = static_cast<int32_t>(rd.Read(6));
            // Moving the 12-bit level to the top of the word and back down extends its sign: 0xFFB
            // becomes 0xFFB00000 and then -5.
            l = static_cast<int32_t>(rd.Read(12) << 20) >> 20;
            p = rd.Word();
            bit = rd.Bit();
        }
        // The run counts the zeros skipped before this coefficient. The check guards the zigzag
        // lookup; on failure it leaves only this function, so the caller has to look for a fatal
        // failure itself.
        pos += r;
        ASSERT_LT(pos, 64);
        block[kZigzag[pos]] = static_cast<int16_t>(l);
        ++pos;
    }
    *bitsUsed = StreamPos(p - words, bit);
}

TEST(Mpeg2BlockWriter, RoundTripThroughTheDecoders) {
    for (const Mpeg2AcTable* ac : {&kMpeg2TableZero, &kMpeg2TableOne}) {
        const Mpeg2Codes c(*ac, kMpeg2DcSizeLuma);
        const auto list = MakeCodeList({5, 6, 6}, c.entries, ListForm::RunLevel);
        RunLevelDecodeTable* rl = nullptr;
        ASSERT_EQ(zvoiHuffmanRunLevelTableInitAlloc_32s(list.data(), &rl), StatusOk);
        const auto dcList = MakeCodeList({4, 5}, Mpeg2DcSizeEntries(kMpeg2DcSizeLuma), ListForm::Value);
        VlcDecodeTable* dc = nullptr;
        ASSERT_EQ(zvoiHuffmanTableInitAlloc_32s(dcList.data(), &dc), StatusOk);
        for (uint64_t seed = 1; seed <= 200; ++seed) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed);
            Rng rng(seed);
            // Table one serves intra blocks only: its codes may begin with the
            // bit that marks the first coefficient's short code.
            const bool intra = ac == &kMpeg2TableOne || rng.Bit();
            int16_t block[64] = {};
            int nonzero = 0;
            const int density = static_cast<int>(rng.Range(0, 64));
            for (int i = 0; i < 64; ++i) {
                // Dividing by a random 1 to 200 favours small levels, so that table codes and
                // escapes both occur; many quotients are 0, which is why the count is taken from
                // the stored value.
                if (rng.Range(0, 63) < density) block[i] = static_cast<int16_t>(rng.Range(-2047, 2047) / (rng.Range(1, 200)));
                if (block[i] != 0 && (i != 0 || !intra)) ++nonzero;
            }
            // With predictor 0 the difference equals the DC, so this range reaches size 11 at
            // most.
            if (intra) block[0] = static_cast<int16_t>(rng.Range(-2047, 2047));
            if (!intra && nonzero == 0) {
                // A coded non-intra block has a coefficient (the end of block cannot come first).
                block[kZigzag[rng.Range(0, 63)]] = -1;
                nonzero = 1;
            }
            // Room for the worst case: 64 escapes of 6 + 6 + 12 = 24 bits are 1536 bits, and the
            // buffer has 2560.
            std::vector<uint32_t> buffer(80, 0);
            uint32_t* w = buffer.data();
            int32_t freeBits = 32;
            int32_t predictor = 0;
            const StatusCode st =
                intra ? zvoiPutIntraBlock(&w, &freeBits, block, &predictor, c.dcTable.data(), c.table.t, kZigzag,
                                          c.eobLength, static_cast<int32_t>(c.eobCode), nonzero)
                      : zvoiPutNonIntraBlock(&w, &freeBits, block, c.table.t, kZigzag, c.eobLength,
                                             static_cast<int32_t>(c.eobCode), nonzero);
            ASSERT_EQ(st, StatusOk);
            int16_t back[64];
            int64_t used = 0;
            DecodeBlock(buffer.data(), intra, dc, rl, back, &used);
            // An ASSERT inside DecodeBlock returns from that function only; going on would compare
            // a block and a bit count that may be incomplete.
            if (::testing::Test::HasFatalFailure()) return;
            // The reader must stop exactly where the writer did, which also catches surplus bits
            // after the end of block that the coefficients would not reveal.
            EXPECT_EQ(used, StreamPos(w - buffer.data(), freeBits - 1));
            for (int i = 0; i < 64; ++i) ASSERT_EQ(back[i], block[i]) << "coefficient " << i;
        }
        zvoiHuffmanTableFree_32s(rl);
        zvoiHuffmanTableFree_32s(dc);
    }
}

// The block holds ones throughout and the predictor is 1, so the DC difference is 0 and 63 AC
// coefficients follow. A count of 63 matches them exactly; with the larger counts the end of the
// scan has to stop the writer.
TEST(Mpeg2BlockWriter, CountPastTheBlockStopsAtPosition63) {
    const Mpeg2Codes c(kMpeg2TableZero, kMpeg2DcSizeLuma);
    int16_t block[64];
    for (auto& v : block) v = 1;
    for (int32_t count : {63, 64, 1000, INT32_MAX}) {
        SCOPED_TRACE(count);
        WordBitWriter ref;
        int32_t refPredictor = 1;
        ASSERT_TRUE(RefPutIntraBlock(ref, block, refPredictor, c.Ref(kZigzag), count));
        const auto want = ref.Words(0);
        Stream s(static_cast<int>(want.size()), 0, 32);
        int32_t predictor = 1;
        ASSERT_EQ(zvoiPutIntraBlock(&s.word, &s.freeBits, block, &predictor, c.dcTable.data(), c.table.t, kZigzag,
                                    c.eobLength, static_cast<int32_t>(c.eobCode), count),
                  StatusOk);
        EXPECT_EQ(s.Words(), want);
        // DC code "100", 63 codes "110", end of block "10"
        EXPECT_EQ(ref.BitCount(), 3u + 63u * 3u + 2u);
    }
}

TEST(Mpeg2BlockWriter, LargeDcDifferencesDoNotOverflow) {
    // Sizes up to 32 need a DC size table of 33 pairs; here size s codes as s
    // ones in 6 bits, "000000" for size 0.
    std::vector<int32_t> dcTable;
    // A pair is the code's value followed by its length, so size 32 has the pair 32, 6 and is
    // written as 100000.
    for (int s = 0; s <= 32; ++s) {
        dcTable.push_back(s);
        dcTable.push_back(6);
    }
    const Mpeg2Codes c(kMpeg2TableZero, kMpeg2DcSizeLuma);
    struct Case {
        int16_t dc;
        int32_t predictor;
    };
    // The subtractions would not fit 32-bit arithmetic, or only just: 32767 - INT32_MIN is
    // 2147516415, and -1 - INT32_MAX is -2^31, whose magnitude does not fit int32_t. In all four
    // cases the magnitude is at least 2^31, which makes the size 32.
    for (const Case& cs : {Case{32767, INT32_MIN}, Case{-32768, INT32_MAX}, Case{0, INT32_MIN}, Case{-1, INT32_MAX}}) {
        SCOPED_TRACE(::testing::Message() << cs.dc << " after " << cs.predictor);
        int16_t block[64] = {};
        block[0] = cs.dc;
        WordBitWriter ref;
        int32_t refPredictor = cs.predictor;
        // Built by hand because c.Ref would point at the ordinary DC size table and not at the 33
        // pairs made here.
        const RefBlockCodes codes = {&dcTable, &c.entries, kZigzag, c.eobLength, c.eobCode};
        ASSERT_TRUE(RefPutIntraBlock(ref, block, refPredictor, codes, 0));
        const auto want = ref.Words(0);
        Stream s(static_cast<int>(want.size()), 0, 32);
        int32_t predictor = cs.predictor;
        ASSERT_EQ(zvoiPutIntraBlock(&s.word, &s.freeBits, block, &predictor, dcTable.data(), c.table.t, kZigzag,
                                    c.eobLength, static_cast<int32_t>(c.eobCode), 0),
                  StatusOk);
        EXPECT_EQ(s.Words(), want);
        EXPECT_EQ(StreamString(want, 0, 6), "100000");  // size 32
        EXPECT_EQ(predictor, cs.dc);
    }
}

TEST(Mpeg2BlockWriter, RefusedBlocksWriteNothing) {
    const Mpeg2Codes c(kMpeg2TableZero, kMpeg2DcSizeLuma);
    std::vector<int32_t> longDc = c.dcTable;
    // The length half of size 1's pair. The case that uses this table has DC 1 after predictor 0,
    // so size 1 is the one looked up.
    longDc[2 * 1 + 1] = 33;
    struct Case {
        const char* what;
        bool intra;
        std::vector<std::pair<int, int16_t>> coeffs;
        int32_t count;
        int32_t freeBits;
        int32_t eobLength;
        const std::vector<int32_t>* dcTable;
        StatusCode status;
    };
    // Level -2048 would fit 12 signed bits but is refused all the same, so escapes cover -2047 to
    // 2047. The -32768 case puts codable coefficients before the bad one: the refusal must still
    // leave no trace of them in the stream.
    const std::vector<Case> cases = {
        {"escaped level 2048", false, {{0, 2048}}, 1, 32, 2, &c.dcTable, StatusOutOfRange},
        {"escaped level -2048", false, {{5, -2048}}, 1, 32, 2, &c.dcTable, StatusOutOfRange},
        {"escaped level -32768 after others", true, {{0, 5}, {1, 3}, {9, -32768}}, 2, 32, 2, &c.dcTable,
         StatusOutOfRange},
        {"free count 0", false, {}, 0, 0, 2, &c.dcTable, StatusBadArgument},
        {"free count 33", true, {}, 0, 33, 2, &c.dcTable, StatusBadArgument},
        {"free count -1", false, {}, 0, -1, 2, &c.dcTable, StatusBadArgument},
        {"end of block of 33 bits", false, {}, 0, 32, 33, &c.dcTable, StatusBadSize},
        {"end of block of -1 bits", true, {}, 0, 32, -1, &c.dcTable, StatusBadSize},
        {"DC size code of 33 bits", true, {{0, 1}}, 0, 32, 2, &longDc, StatusBadSize},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.what);
        int16_t block[64] = {};
        for (auto [pos, v] : cs.coeffs) block[kZigzag[pos]] = v;
        // The nonzero first word lets the test notice an overwrite as well as added bits.
        Stream s(4, 0xA0000000u, cs.freeBits);
        int32_t predictor = 0;
        const StatusCode st =
            cs.intra ? zvoiPutIntraBlock(&s.word, &s.freeBits, block, &predictor, cs.dcTable->data(), c.table.t,
                                         kZigzag, cs.eobLength, 2, cs.count)
                     : zvoiPutNonIntraBlock(&s.word, &s.freeBits, block, c.table.t, kZigzag, cs.eobLength, 2,
                                            cs.count);
        EXPECT_EQ(st, cs.status);
        EXPECT_EQ(s.Words(), (std::vector<uint32_t>{0xA0000000u, 0, 0, 0}));
        EXPECT_EQ(s.word, s.plane.base());
        EXPECT_EQ(s.freeBits, cs.freeBits);
        // The predictor has to stay put as well, even where the DC was codable and the refusal
        // came from a later coefficient.
        EXPECT_EQ(predictor, 0);
    }
    // A coefficient past the count is not visited, so its level is not refused.
    int16_t block[64] = {};
    // Position 1 uses up the count of 1, so the 4000 at position 2, far above the escape limit, is
    // not reached.
    block[kZigzag[1]] = 3;
    block[kZigzag[2]] = 4000;
    Stream s(4, 0, 32);
    EXPECT_EQ(zvoiPutNonIntraBlock(&s.word, &s.freeBits, block, c.table.t, kZigzag, 2, 2, 1), StatusOk);
}

TEST(Mpeg2BlockWriter, ArgumentChecks) {
    const Mpeg2Codes c(kMpeg2TableZero, kMpeg2DcSizeLuma);
    enum Null { WordAddr, FreeAddr, Block, Word, Predictor, DcTable, RlTable, Scan };
    // One row nulls one pointer. Predictor and DcTable appear in intra rows only, because the
    // non-intra writer takes neither.
    struct Case {
        bool intra;
        Null null;
    };
    const std::vector<Case> cases = {
        {true, WordAddr}, {true, FreeAddr}, {true, Block},  {true, Word},   {true, Predictor},
        {true, DcTable},  {true, RlTable},  {true, Scan},   {false, WordAddr}, {false, FreeAddr},
        {false, Block},   {false, RlTable}, {false, Scan},  {false, Word},
    };
    int16_t block[64] = {};
    block[0] = 7;
    for (const auto& cs : cases) {
        SCOPED_TRACE(::testing::Message() << (cs.intra ? "intra " : "non-intra ") << cs.null);
        Stream s(2, 0, 0);  // free count 0 would be refused after the pointers
        uint32_t* const w0 = s.word;
        // Word nulls the pointer stored in the cursor, whereas WordAddr below nulls the address of
        // the cursor; both must be refused.
        if (cs.null == Word) s.word = nullptr;
        int32_t predictor = 3;
        uint32_t** pw = cs.null == WordAddr ? nullptr : &s.word;
        int32_t* pf = cs.null == FreeAddr ? nullptr : &s.freeBits;
        const int16_t* pb = cs.null == Block ? nullptr : block;
        const RunLevelEncodeTable* rl = cs.null == RlTable ? nullptr : c.table.t;
        const int32_t* sc = cs.null == Scan ? nullptr : kZigzag;
        // The end-of-block length of 40 is invalid too, so getting StatusNullPointer shows that
        // the pointers are checked before the sizes.
        const StatusCode st =
            cs.intra ? zvoiPutIntraBlock(pw, pf, pb, cs.null == Predictor ? nullptr : &predictor,
                                         cs.null == DcTable ? nullptr : c.dcTable.data(), rl, sc, 40, 0, 1)
                     : zvoiPutNonIntraBlock(pw, pf, pb, rl, sc, 40, 0, 1);
        EXPECT_EQ(st, StatusNullPointer);
        EXPECT_EQ(s.Words(), (std::vector<uint32_t>{0, 0}));
        EXPECT_EQ(s.word, cs.null == Word ? nullptr : w0);
        EXPECT_EQ(s.freeBits, 0);
        EXPECT_EQ(predictor, 3);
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
    // Coefficients to write: for an intra block the DC is not included, while for a non-intra
    // block the first coefficient is.
    int32_t count;
    uint32_t firstWord;
    int32_t freeBits;
    // Expected output, including the bits that were in the first word before the call.
    std::vector<uint32_t> words;
    // Cursor after the call, as word index and free bits: 89 bits from a fresh start end in word 2
    // with 96 - 89 = 7 free.
    int32_t wordAfter, freeAfter;
};

// The DC size table is used by intra cases only, so callers with none pass nullptr for it.
void RunWriterCases(const std::vector<WriterCase>& cases, const DcSizeTable* dcTable,
                    const RunLevelEncodeTable* table, int32_t eobLength, int32_t eobCode) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int16_t block[64] = {};
        block[0] = c.dc;
        for (auto [pos, v] : c.ac) block[kMpeg2Zigzag[pos]] = v;
        // One word beyond the expected output, which must still be zero after the call.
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

TEST(Mpeg2BlockWriter, IntraBlocksWithTableOneAndChromaDc) {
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
    // End of block 0110, passed as length 4 and value 6.
    RunWriterCases(cases, dcTable.data(), tb.t, 4, 6);
}

TEST(Mpeg2BlockWriter, NonIntraBlocksWithTableZero) {
    // 3 first: (0, 3) 001010; (0, -1) 111; (2, 2) 00001000; (25, 1)
    // 00000000111000; (0, -1) 111; end of block 10. After 27 bits 101...
    const std::vector<std::pair<int, int16_t>> ac = {{1, -1}, {4, 2}, {30, 1}, {31, -1}};
    // In the first case the 6-bit code 001010 meets 5 free bits: 00101 completes the first word as
    // 0xB6DB6DA5, and the last 0 opens the second. With count 2 the values 3 and -1 are written,
    // since the first coefficient counts here.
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

TEST(Mpeg2BlockWriter, EscapesForARunWithoutCodes) {
    // Codes for runs 0 and 2 only, one level each: 110/111 (0, +-1), 0100/0101
    // (2, +-1). First +1: 10; (1, 1): run 1 has no codes, escape 000001
    // 000001 000000000001; (2, -1) 0101; (0, 2): above run 0's centre, escape
    // 000001 000000 000000000010; end of block 10: 56 bits.
    const std::vector<VlcEntry> entries = {{"110", 0, 1},   {"111", 0, -1},   {"0100", 2, 1},
                                           {"0101", 2, -1}, {"10", 254, 0},   {"000001", 255, 0}};
    const EncodeTable tb(MakeCodeList({6}, entries, ListForm::RunLevel));
    ASSERT_EQ(tb.status, StatusOk);
    // Three values packed 10 bits apart; 34 and 22 are below 1024, so they do not overlap.
    EXPECT_EQ(tb.t[0], (2 << 20) | (34 << 10) | 22);
    EXPECT_EQ(tb.t[2], 28);
    EXPECT_EQ(tb.t[7], -1);  // run 1's centre
    // Positions 0, 2, 5 and 6 give runs 0, 1, 2 and 0. The total of 2 + 24 + 4 + 24 + 2 = 56 bits
    // ends in word 1 with 8 free.
    const std::vector<WriterCase> cases = {
        {"non-intra", false, 1, 0, {{2, 1}, {5, -1}, {6, 2}}, 4, 0, 32, {0x81040054u, 0x10000A00u}, 1, 8},
    };
    RunWriterCases(cases, nullptr, tb.t, 2, 2);
}

}  // namespace
