// The generic decoders and the bit window: crafted streams across word
// boundaries, invalid codes, random code sets against a bit-by-bit reference,
// the MPEG-2 tables, and the argument checks.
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

// Builds a decoding table from a code list and frees it at scope exit, also when an ASSERT returns
// early. The form has to match the decoder used later: Value tables go to
// zvoiDecodeHuffmanOne_1u32s, RunLevel tables to zvoiDecodeHuffmanPair_1u16s. Keep it as one named
// object; a copy would hold the same t and free it a second time.
struct OwnedTable {
    VlcDecodeTable* t = nullptr;
    explicit OwnedTable(const std::vector<int32_t>& list, ListForm form = ListForm::Value) {
        const StatusCode s = form == ListForm::Value ? zvoiHuffmanTableInitAlloc_32s(list.data(), &t)
                                                     : zvoiHuffmanRunLevelTableInitAlloc_32s(list.data(), &t);
        // ASSERT_EQ does not compile in a constructor, so a failed build is reported here and the
        // test runs on.
        EXPECT_EQ(s, StatusOk);
    }
    ~OwnedTable() {
        if (t) zvoiHuffmanTableFree_32s(t);
    }
};

// Words placed so that the last one ends at an inaccessible page: any read
// past them faults.
struct GuardedStream {
    // Holds its own copy of the words, so the list passed in may be a temporary, as in the bit
    // window test.
    Plane<uint32_t> plane;
    explicit GuardedStream(const std::vector<uint32_t>& words)
        : plane(static_cast<int>(words.size()), 1, 0, Edge::High) {
        for (size_t i = 0; i < words.size(); ++i) plane.at(static_cast<int>(i), 0) = words[i];
    }
    const uint32_t* data() const { return plane.base(); }
};

// Bit index 31 is the first bit of a word and 0 its last, and a code that ends on bit 0 leaves the
// position at bit 31 of the next word. The decoder reads the full width of a level and gives back
// what the code did not use: from bit 31 a width of 3 moves to 28, and the 1-bit code 0 returns
// two bits, leaving 30.
TEST(VlcDecodeOne, CrossesAndGivesBackOverWordBoundaries) {
    const OwnedTable one(MakeCodeList({3}, {{"0", 5}, {"10", 7}, {"110", -2}, {"111", 0x7FFFFF}}, ListForm::Value));
    const OwnedTable four(MakeCodeList({4}, {{"1", 9}, {"01", 8}, {"0000", 1}, {"0001", 2}, {"001", -8}},
                                       ListForm::Value));
    struct Case {
        const char* what;
        const VlcDecodeTable* table;
        std::vector<uint32_t> words;
        int32_t bit;
        int32_t value;
        int32_t wordAfter;
        int32_t bitAfter;
    };
    // In the crossing case with code 10, bit 0 of the first word supplies the 1 and bit 31 of the
    // second the 0, so decoding ends at word 1, bit 30. Giving back can cross the other way: a
    // read of 4 from bit 1 reaches word 1, bit 29, and the 1-bit code returns three bits, to word
    // 0, bit 0.
    const std::vector<Case> cases = {
        {"1-bit code at bit 31 gives back 2", one.t, {0x7FFFFFFFu, 0}, 31, 5, 0, 30},
        {"3-bit code ending at bit 0", one.t, {0x00000006u, 0}, 2, -2, 1, 31},
        {"2-bit code ending at bit 0", one.t, {0x00000002u, 0xFFFFFFFFu}, 1, 7, 1, 31},
        {"read of 3 crossing, code of 2 crossing", one.t, {0x00000001u, 0x00000000u}, 0, 7, 1, 30},
        {"read of 3 crossing, 3-bit code crossing", one.t, {0x00000001u, 0xC0000000u}, 0, 0x7FFFFF, 1, 29},
        {"read of 4 at bit 1, 1-bit code: back to the first word", four.t, {0x00000002u, 0x00000000u}, 1, 9, 0, 0},
        {"read of 4 at bit 1, 2-bit code ends at bit 0", four.t, {0x00000001u, 0xFFFFFFFFu}, 1, 8, 1, 31},
        {"read of 4 at bit 1, 3-bit code", four.t, {0x00000000u, 0xBFFFFFFFu}, 1, -8, 1, 30},
        {"read of 4 at bit 31", four.t, {0x10000000u, 0}, 31, 2, 0, 27},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GuardedStream s(c.words);
        const uint32_t* p = s.data();
        int32_t bit = c.bit;
        int32_t v = 0;
        EXPECT_EQ(zvoiDecodeHuffmanOne_1u32s(&p, &bit, &v, c.table), StatusOk);
        EXPECT_EQ(v, c.value);
        EXPECT_EQ(p - s.data(), c.wordAfter);
        EXPECT_EQ(bit, c.bitAfter);
    }
}

TEST(VlcDecodeOne, InvalidCodeConsumesTheBitsRead) {
    // Widths 2, 3: "1" is a code; prefix 00 is unassigned at the first level;
    // under prefix 01 only "01000" is a code.
    const OwnedTable t(MakeCodeList({2, 3}, {{"1", 1}, {"01000", 2}}, ListForm::Value));
    struct Case {
        uint32_t word;
        int32_t bitAfter;
    };
    // The zero word fails after the first two bits: 31 - 2 = 29. The other word begins 01 111; its
    // prefix leads to the second level, where three more bits match nothing, so 31 - 5 = 26.
    for (const Case& c : {Case{0x00000000u, 29}, Case{0x7FFFFFFFu, 26}}) {
        const std::vector<uint32_t> words = {c.word, 0};
        const uint32_t* p = words.data();
        int32_t bit = 31;
        int32_t v = 0;
        EXPECT_EQ(zvoiDecodeHuffmanOne_1u32s(&p, &bit, &v, t.t), StatusBadCode);
        // The output is written even on failure. 61681 is 0xF0F1, the value that
        // RandomCodeSetsAgainstReference keeps out of its own entries.
        EXPECT_EQ(v, 61681);
        EXPECT_EQ(p, words.data());
        EXPECT_EQ(bit, c.bitAfter);
    }
}

// Unlike the single-value decoder, the pair decoder leaves the position and both outputs as they
// were on a bad code. The entries reach the limits of the output types: runs 0 and 255, levels
// -32768 and 32767.
TEST(VlcDecodePair, LeavesAndInvalidCode) {
    const OwnedTable t(MakeCodeList({3, 2}, {{"1", 255, -1}, {"01", 4, -3}, {"0011", 0, 32767}, {"00100", 7, -32768}},
                                    ListForm::RunLevel),
                       ListForm::RunLevel);
    struct Case {
        uint32_t word;
        int32_t bit;
        StatusCode status;
        uint8_t run;
        int16_t level;
        int32_t wordAfter;
        int32_t bitAfter;
    };
    // 0x00000001 from bit 2 supplies 001 and the next word adds 00, which makes the code 00100.
    // Two of its five bits lie in word 1, so the end is bit 29.
    const std::vector<Case> cases = {
        {0x80000000u, 31, StatusOk, 255, -1, 0, 30},
        {0x00000001u, 1, StatusOk, 4, -3, 1, 31},
        {0x00000003u, 3, StatusOk, 0, 32767, 1, 31},
        {0x00000001u, 2, StatusOk, 7, -32768, 1, 29},
        {0x00000000u, 31, StatusBadCode, 0xAA, 0x5555, 0, 31},   // 000: no sub-table
        {0x00000005u, 4, StatusBadCode, 0xAA, 0x5555, 0, 4},     // 001 01: unassigned in the sub-table
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.word << " at " << std::dec << c.bit);
        // The words the code uses and the one readable word after them that
        // the decoders may load; a read past that faults.
        const int32_t lastCodeWord = c.wordAfter > 0 && c.bitAfter == 31 ? c.wordAfter - 1 : c.wordAfter;
        // A code that ends on bit 0 reports word 1, bit 31 without using word 1, so lastCodeWord
        // is 0 and two words are enough. The case that ends at word 1, bit 29 does use it and gets
        // three.
        std::vector<uint32_t> words(static_cast<size_t>(lastCodeWord) + 2, 0u);
        words[0] = c.word;
        GuardedStream s(words);
        const uint32_t* p = s.data();
        int32_t bit = c.bit;
        uint8_t run = 0xAA;
        int16_t level = 0x5555;
        EXPECT_EQ(zvoiDecodeHuffmanPair_1u16s(&p, &bit, t.t, &run, &level), c.status);
        EXPECT_EQ(run, c.run);
        EXPECT_EQ(level, c.level);
        EXPECT_EQ(p - s.data(), c.wordAfter);
        EXPECT_EQ(bit, c.bitAfter);
    }
}

// Random level widths and code sets; a stream of codes at a random start,
// decoded code after code and checked against the bit-by-bit reference.
TEST(VlcDecode, RandomCodeSetsAgainstReference) {
    // The seed fixes code set and stream alike, so a failing seed can be run again by itself.
    // Adding or reordering draws changes what the seeds produce.
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        Rng rng(seed);
        std::vector<int32_t> widths(static_cast<size_t>(rng.Range(1, 4)));
        int total = 0;
        // The inner assignment stores the width, and its result is added to total. Four widths of
        // 9 would allow 36 bits, but code lengths are capped at 30.
        for (auto& w : widths) total += w = static_cast<int32_t>(rng.Range(1, 9));
        const int maxLength = total < 30 ? total : 30;
        const auto codes = RandomPrefixCodes(rng, static_cast<int>(rng.Range(2, 300)), maxLength, false);
        std::vector<VlcEntry> entries;
        for (const auto& c : codes)
            entries.push_back({c, static_cast<int32_t>(rng.Range(-(1 << 23), (1 << 23) - 1)),
                               static_cast<int32_t>(rng.Range(-32768, 32767))});
        // 0xF0F1 is what the decoder stores for a bad code, so no real value may equal it.
        // Run-level values are drawn again below as 0 to 255, the range of the uint8_t run.
        for (auto& e : entries)
            if (e.value == 0xF0F1) e.value = 0;
        const bool runLevel = rng.Bit();
        if (runLevel)
            for (auto& e : entries) e.value = static_cast<int32_t>(rng.Range(0, 255));
        const OwnedTable table(MakeCodeList(widths, entries, runLevel ? ListForm::RunLevel : ListForm::Value),
                               runLevel ? ListForm::RunLevel : ListForm::Value);

        WordBitWriter w;
        const int lead = static_cast<int>(rng.Range(0, 31));
        w.Put(rng.Next(), lead);
        const std::vector<size_t> sent = PutRandomCodes(rng, entries, 200, false, w);
        GuardedStream s(w.Words(1));
        const uint32_t* p = s.data();
        // Decoding starts behind the random lead bits: with a lead of 5 it begins at bit 26, which
        // is stream position 5.
        int32_t bit = 31 - lead;
        int64_t pos = lead;
        for (size_t i = 0; i < sent.size(); ++i) {
            int length = 0;
            const int want = RefDecode(entries, s.data(), pos, maxLength, &length);
            // The reference is first held against the code that was sent, so a disagreement
            // between writer and reference is not blamed on the decoder.
            ASSERT_EQ(want, static_cast<int>(sent[i]));
            if (runLevel) {
                uint8_t run = 0;
                int16_t level = 0;
                ASSERT_EQ(zvoiDecodeHuffmanPair_1u16s(&p, &bit, table.t, &run, &level), StatusOk) << "code " << i;
                EXPECT_EQ(run, entries[sent[i]].value);
                EXPECT_EQ(level, entries[sent[i]].level);
            } else {
                int32_t v = 0;
                ASSERT_EQ(zvoiDecodeHuffmanOne_1u32s(&p, &bit, &v, table.t), StatusOk) << "code " << i;
                EXPECT_EQ(v, entries[sent[i]].value);
            }
            pos += length;
            // StreamPos turns a word and bit index into a count of bits from the start, 0 at bit
            // 31 of the first word. It is an ASSERT because one wrong length puts the codes that
            // follow out of step.
            ASSERT_EQ(StreamPos(p - s.data(), bit), pos) << "code " << i;
        }
    }
}

TEST(VlcDecode, RandomStreamsWithGapsMatchReference) {
    // Arbitrary bits through a code set with unassigned patterns: every call
    // either decodes what the reference finds or reports an invalid code.
    for (uint64_t seed = 100; seed < 130; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        Rng rng(seed);
        const std::vector<int32_t> widths = {static_cast<int32_t>(rng.Range(1, 6)), static_cast<int32_t>(rng.Range(1, 6)),
                                             static_cast<int32_t>(rng.Range(1, 6))};
        const int total = widths[0] + widths[1] + widths[2];
        const auto codes = RandomPrefixCodes(rng, 80, total, true);
        std::vector<VlcEntry> entries;
        // The value is the entry's own index, so the result of RefDecode can be compared with v
        // directly.
        for (size_t i = 0; i < codes.size(); ++i) entries.push_back({codes[i], static_cast<int32_t>(i), 0});
        const OwnedTable table(MakeCodeList(widths, entries, ListForm::Value), ListForm::Value);
        std::vector<uint32_t> words(64);
        for (auto& x : words) x = static_cast<uint32_t>(rng.Next());
        words.push_back(0);
        words.push_back(0);
        GuardedStream s(words);
        const uint32_t* p = s.data();
        int32_t bit = 31;
        // Stops two words short of the 64 random ones. Codes have at most 18 bits, so one that
        // starts at position 1983 ends by 2001, before the zero words that begin at 2048.
        while (StreamPos(p - s.data(), bit) < 62 * 32) {
            const int64_t pos = StreamPos(p - s.data(), bit);
            int length = 0;
            const int want = RefDecode(entries, s.data(), pos, total, &length);
            int32_t v = 0;
            const StatusCode st = zvoiDecodeHuffmanOne_1u32s(&p, &bit, &v, table.t);
            if (want >= 0) {
                ASSERT_EQ(st, StatusOk);
                ASSERT_EQ(v, want);
                ASSERT_EQ(StreamPos(p - s.data(), bit), pos + length);
            } else {
                ASSERT_EQ(st, StatusBadCode);
                ASSERT_EQ(v, 0xF0F1);
                // The exact advance is pinned by InvalidCodeConsumesTheBitsRead. Here it has to be
                // more than zero, or the loop would never end.
                ASSERT_GT(StreamPos(p - s.data(), bit), pos);
            }
        }
    }
}

TEST(VlcDecode, Mpeg2CoefficientAndDcSizeTables) {
    for (const Mpeg2AcTable* ac : {&kMpeg2TableZero, &kMpeg2TableOne}) {
        const auto entries = Mpeg2RunLevelEntries(*ac);
        const OwnedTable table(MakeCodeList({5, 6, 6}, entries, ListForm::RunLevel), ListForm::RunLevel);
        Rng rng(7);
        WordBitWriter w;
        const std::vector<size_t> sent = PutRandomCodes(rng, entries, 2000, false, w);
        GuardedStream s(w.Words(1));
        const uint32_t* p = s.data();
        int32_t bit = 31;
        for (size_t i = 0; i < sent.size(); ++i) {
            uint8_t run = 0;
            int16_t level = 0;
            ASSERT_EQ(zvoiDecodeHuffmanPair_1u16s(&p, &bit, table.t, &run, &level), StatusOk);
            // The run output is one byte, so the entry's value is cut to its low eight bits before
            // the comparison.
            ASSERT_EQ(run, entries[sent[i]].value & 255) << "code " << i << " " << entries[sent[i]].bits;
            ASSERT_EQ(level, entries[sent[i]].level);
        }
        // Positions are not compared inside the loop, so this check is what catches a wrong length
        // on the last code.
        EXPECT_EQ(StreamPos(p - s.data(), bit), static_cast<int64_t>(w.BitCount()));
    }
    for (const Mpeg2DcSizeCode* dc : {kMpeg2DcSizeLuma, kMpeg2DcSizeChroma}) {
        const auto entries = Mpeg2DcSizeEntries(dc);
        const OwnedTable table(MakeCodeList({4, 6}, entries, ListForm::Value), ListForm::Value);
        WordBitWriter w;
        // Writing the codes once in table order covers the whole table, where random draws could
        // leave some out.
        for (const auto& e : entries) w.PutString(e.bits);
        GuardedStream s(w.Words(1));
        const uint32_t* p = s.data();
        int32_t bit = 31;
        for (const auto& e : entries) {
            // Starts at -1 because 0 is a real size, and a call that stored nothing would
            // otherwise pass for it.
            int32_t v = -1;
            ASSERT_EQ(zvoiDecodeHuffmanOne_1u32s(&p, &bit, &v, table.t), StatusOk);
            EXPECT_EQ(v, e.value);
        }
        EXPECT_EQ(StreamPos(p - s.data(), bit), static_cast<int64_t>(w.BitCount()));
    }
}

TEST(VlcDecode, ArgumentChecks) {
    const OwnedTable t(MakeCodeList({2}, {{"1", 1}, {"01", 2}}, ListForm::Value));
    const uint32_t words[2] = {0x80000000u, 0};
    enum Null { None, WordAddr, BitAddr, Table, Word, Dst, Run, Level };
    struct Case {
        const char* what;
        bool pair;
        Null null;
        int32_t bit;
        StatusCode status;
    };
    // The null cases also carry the invalid bit index 99, so StatusNullPointer shows that pointers
    // are checked before the range of the index. 32 and -1 are the nearest values outside the
    // valid 0 to 31.
    const std::vector<Case> cases = {
        {"one: word pointer address", false, WordAddr, 99, StatusNullPointer},
        {"one: bit index address", false, BitAddr, 99, StatusNullPointer},
        {"one: table", false, Table, 99, StatusNullPointer},
        {"one: word pointer", false, Word, 99, StatusNullPointer},
        {"one: destination", false, Dst, 99, StatusNullPointer},
        {"one: bit index 32", false, None, 32, StatusBadArgument},
        {"one: bit index -1", false, None, -1, StatusBadArgument},
        {"pair: word pointer address", true, WordAddr, 99, StatusNullPointer},
        {"pair: bit index address", true, BitAddr, 99, StatusNullPointer},
        {"pair: table", true, Table, 99, StatusNullPointer},
        {"pair: run", true, Run, 99, StatusNullPointer},
        {"pair: level", true, Level, 99, StatusNullPointer},
        {"pair: word pointer", true, Word, 99, StatusNullPointer},
        {"pair: bit index 32", true, None, 32, StatusBadArgument},
        {"pair: bit index INT32_MIN", true, None, INT32_MIN, StatusBadArgument},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const uint32_t* p = c.null == Word ? nullptr : words;
        // p itself is null in the Word case, so the later comparison needs this copy and cannot
        // use words.
        const uint32_t* const p0 = p;
        int32_t bit = c.bit;
        int32_t v = 0x1234;
        uint8_t run = 0x12;
        int16_t level = 0x3456;
        const uint32_t** pp = c.null == WordAddr ? nullptr : &p;
        int32_t* pb = c.null == BitAddr ? nullptr : &bit;
        const VlcDecodeTable* tb = c.null == Table ? nullptr : t.t;
        const StatusCode s = c.pair ? zvoiDecodeHuffmanPair_1u16s(pp, pb, tb, c.null == Run ? nullptr : &run,
                                                                  c.null == Level ? nullptr : &level)
                                    : zvoiDecodeHuffmanOne_1u32s(pp, pb, c.null == Dst ? nullptr : &v, tb);
        EXPECT_EQ(s, c.status);
        EXPECT_EQ(p, p0);
        EXPECT_EQ(bit, c.bit);
        // A refused call leaves the destination alone, unlike a bad code, which stores 0xF0F1.
        EXPECT_EQ(v, 0x1234);
        EXPECT_EQ(run, 0x12);
        EXPECT_EQ(level, 0x3456);
    }
}

// The bits from stream position pos, first bit most significant.
uint32_t RefBits(const uint32_t* words, int64_t pos, int32_t n) {
    uint32_t v = 0;
    // Shifting one bit at a time needs no special case for n = 32, where a single shift of a
    // 32-bit value would be undefined. The bits 1, 0, 1 build up as 1, 2, 5.
    for (int32_t i = 0; i < n; ++i) v = (v << 1) | static_cast<uint32_t>(RefStreamBit(words, pos + i));
    return v;
}

// Compares BitWindow with RefBits for the 1024 pairs of bit index and width. The furthest read, 32
// bits from bit 0, ends before position 63, so two words hold the requested bits.
TEST(BitWindow, ReadsEveryWidthAtEveryBitIndex) {
    Rng rng(3);
    std::vector<uint32_t> words(3);
    for (auto& x : words) x = static_cast<uint32_t>(rng.Next());
    for (int32_t bit = 0; bit < 32; ++bit) {
        for (int32_t n = 1; n <= 32; ++n) {
            SCOPED_TRACE(::testing::Message() << "bit " << bit << " n " << n);
            const int64_t start = 31 - bit;
            {
                // Two words from the start, so a read past the second one faults.
                GuardedStream s({words[0], words[1]});
                zvopix::BitWindow r(s.data(), bit);
                const uint32_t want = RefBits(s.data(), start, n);
                // Peek comes first and must not move the position, or the Read after it would
                // return later bits.
                EXPECT_EQ(r.Peek(n), want);
                EXPECT_EQ(r.Read(n), want);
                EXPECT_EQ(StreamPos(r.Word() - s.data(), r.Bit()), start + n);
                EXPECT_TRUE(r.Bit() >= 0 && r.Bit() <= 31);
                for (int32_t u = 0; u <= n && u <= 31; u += 7) {
                    // A copy lets each give-back start from the same place. From bit 4 a read of
                    // 10 ends at position 37, which is word 1, bit 26; giving back 7 leads to
                    // position 30, which is word 0, bit 1.
                    zvopix::BitWindow b = r;
                    b.GiveBack(u);
                    EXPECT_EQ(StreamPos(b.Word() - s.data(), b.Bit()), start + n - u);
                }
            }
            // A read that moves the window on to the second word, then
            // giving back into the first: the window reloads from there.
            GuardedStream s(words);
            zvopix::BitWindow r(s.data(), bit);
            r.Skip(n);
            EXPECT_EQ(r.Peek(1), RefBits(s.data(), start + n, 1));
            for (int32_t u = 1; u <= n && u <= 31; u += 5) {
                zvopix::BitWindow b = r;
                b.GiveBack(u);
                EXPECT_EQ(StreamPos(b.Word() - s.data(), b.Bit()), start + n - u);
                // Reading the returned bits again checks what the window holds as well as where it
                // stands, and has to finish at the same end as before.
                EXPECT_EQ(b.Read(u), RefBits(s.data(), start + n - u, u));
                EXPECT_EQ(StreamPos(b.Word() - s.data(), b.Bit()), start + n);
            }
        }
    }
}

TEST(VlcDecode, DecodeKnownStreams) {
    // 0 -> 5 at bit 31 of a word whose top bit is 0: 3 bits read, 2 given back.
    const OwnedTable nine({0, 1, 3, 1, 0, 5, 1, 2, 7, 2, 6, 9, 7, -4, -1});
    {
        // The code list of this table is written out by hand, so the case does not depend on
        // MakeCodeList.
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
    const OwnedTable dc(MakeCodeList({3, 6}, Mpeg2DcSizeEntries(kMpeg2DcSizeLuma), ListForm::Value));
    {
        const uint32_t words[3] = {0xFFFFE7FCu, 0xFC000000u, 0};
        const uint32_t* p = words;
        int32_t bit = 13;
        struct Step {
            int32_t size, word, bit;
        };
        // Code 00 at bit 1 needs a read of three bits, one of them from the next word, which is
        // then given back. The last code has 7 bits, so 9 are read and 2 returned: 31 - 9 + 2 =
        // 24.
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
    const OwnedTable b14(MakeCodeList({5, 6, 6}, Mpeg2RunLevelEntries(kMpeg2TableZero), ListForm::RunLevel),
                         ListForm::RunLevel);
    {
        // The first word holds 6 + 3 + 8 + 14 = 31 bits of complete codes. Its last bit, a 1,
        // joins the 11 at the top of the second word to form the next 111.
        const uint32_t words[3] = {0x2B840071u, 0xE0000000u, 0};
        const uint32_t* p = words;
        int32_t bit = 31;
        struct Step {
            StatusCode status;
            int32_t run, level, word, bit;
        };
        // The end of block comes out as run 254 with level 0. The final step fails without moving
        // from word 1, bit 27, and leaves 0x5A and 0x1234 as they were set before the call.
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

}  // namespace
