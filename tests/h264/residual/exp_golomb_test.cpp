/*
 * Checks the library's 32-bit and 16-bit Exp-Golomb decoders on hand-made and random bit streams.
 * A small encoder writes codes through WordBitWriter, and two wrappers run a decoder once and
 * report its status, its value and the cursor it leaves. That cursor is a word pointer plus a bit
 * index that counts down from 31, the first bit of a word, to 0, the last. Codes spelled out as
 * bits fix the format and the cursor arithmetic, so the round trip does not rest on the encoder
 * alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/rng.h"
#include "tests/support/word_bit_writer.h"
#include "zvopix.h"

namespace {

using zvopix::test::WordBitWriter;

// Writes v = codeNum + 1 as len zero bits followed by the len + 1 bits of v, highest first, where
// len is the position of v's top set bit. codeNum 3 gives v = 4, len = 2 and the code 00100.
void WriteExpGolomb(WordBitWriter& w, uint32_t codeNum) {
    const uint64_t v = static_cast<uint64_t>(codeNum) + 1;
    int len = 0;
    while ((v >> len) > 1) ++len;
    for (int i = 0; i < len; ++i) w.PutBit(0);
    for (int i = len; i >= 0; --i) w.PutBit(static_cast<uint32_t>(v >> i) & 1);
}

struct Decoded {
    StatusCode status;
    int64_t value;
    ptrdiff_t words;
    int32_t bit;
};

// Decodes one code with a cursor of its own, so the same words can be read again from the same
// bit. Unsigned results pass through uint32_t before widening, else 4294967294 would come back as
// -2.
Decoded Decode32(const std::vector<uint32_t>& words, int32_t bit, bool isSigned) {
    const uint32_t* p = words.data();
    int32_t v = 0x5a5a;
    const StatusCode s = zvoiDecodeExpGolombOne_H264_1u32s(&p, &bit, &v, isSigned);
    return {s, isSigned ? static_cast<int64_t>(v) : static_cast<int64_t>(static_cast<uint32_t>(v)), p - words.data(), bit};
}

// The value is widened with its sign in both modes, so an unsigned 65535 is reported as -1.
Decoded Decode16(const std::vector<uint32_t>& words, int32_t bit, bool isSigned) {
    const uint32_t* p = words.data();
    int16_t v = 0x5a5;
    const StatusCode s = zvoiDecodeExpGolombOne_H264_1u16s(&p, &bit, &v, isSigned ? 1 : 0);
    return {s, v, p - words.data(), bit};
}

TEST(ExpGolomb, KnownCodes) {
    struct Case { uint32_t bits; int length; uint32_t codeNum; int32_t signedValue; };
    const Case cases[] = {{0b1, 1, 0, 0}, {0b010, 3, 1, 1}, {0b011, 3, 2, -1}, {0b00100, 5, 3, 2},
                          {0b00111, 5, 6, -3}, {0b0001000, 7, 7, 4}};
    for (const Case& c : cases) {
        for (int32_t start : {31, 5, 2, 0}) {
            SCOPED_TRACE(testing::Message() << "code " << c.codeNum << " at bit " << start);
            // The code placed at `start` of word 0, ones around it.
            std::vector<uint32_t> words = {0, 0xFFFFFFFFu, 0xFFFFFFFFu};
            for (int i = 0; i < c.length; ++i) {
                const int pos = 31 - start + i;  // bit position from the start of the stream
                const uint32_t bit = (c.bits >> (c.length - 1 - i)) & 1;
                // Cleared first, because words 1 and 2 start as ones and an OR alone could not
                // place a zero bit there.
                words[static_cast<size_t>(pos / 32)] &= ~(1u << (31 - pos % 32));
                words[static_cast<size_t>(pos / 32)] |= bit << (31 - pos % 32);
            }
            // A code that ends on a word boundary must leave the cursor in the next word: one bit
            // from index 0 gives end = 32, so one word on and bit 31.
            const int end = 31 - start + c.length;
            for (bool s : {false, true}) {
                const Decoded d32 = Decode32(words, start, s), d16 = Decode16(words, start, s);
                for (const Decoded& d : {d32, d16}) {
                    EXPECT_EQ(d.status, StatusOk);
                    EXPECT_EQ(d.value, s ? c.signedValue : static_cast<int64_t>(c.codeNum));
                    EXPECT_EQ(d.words, end / 32);
                    EXPECT_EQ(d.bit, 31 - end % 32);
                }
            }
        }
    }
}

// A 9-bit code from bit 3 ends in the next word, at index 26.
TEST(ExpGolomb, CodeAcrossWordBoundary) {
    const std::vector<uint32_t> words = {0x00000000u, 0x9FFFFFFFu, 0};  // 0000 | 1 0011, then ones
    const Decoded d = Decode32(words, 3, false);
    EXPECT_EQ(d.status, StatusOk);
    EXPECT_EQ(d.words, 1);
    EXPECT_EQ(d.bit, 26);
    EXPECT_EQ(d.value, (1 << 4) - 1 + 0b0011);
}

TEST(ExpGolomb, LongCodesAndWidths) {
    // 16 leading zeros, zero information bits: 65535; signed 32768, 0x8000 in 16 bits.
    WordBitWriter w;
    WriteExpGolomb(w, 65535);
    std::vector<uint32_t> words = w.Words();
    EXPECT_EQ(Decode32(words, 31, false).value, 65535);
    EXPECT_EQ(Decode32(words, 31, true).value, 32768);
    EXPECT_EQ(Decode16(words, 31, false).value, -1);
    EXPECT_EQ(static_cast<uint16_t>(Decode16(words, 31, true).value), 0x8000);
    // codeNum 65536 wraps to 0 in 16 bits.
    WordBitWriter w2;
    WriteExpGolomb(w2, 65536);
    EXPECT_EQ(Decode16(w2.Words(), 31, false).value, 0);
    // 31 leading zeros, a one and 31 ones: the largest codeNum, in both forms.
    for (int32_t start : {31, 17, 0}) {
        SCOPED_TRACE(start);
        WordBitWriter w3;
        for (int i = 0; i < 31 - start; ++i) w3.PutBit(1);
        WriteExpGolomb(w3, 4294967294u);
        const std::vector<uint32_t> wz = w3.Words();
        const Decoded d32 = Decode32(wz, start, false);
        EXPECT_EQ(d32.status, StatusOk);
        EXPECT_EQ(d32.value, 4294967294ll);
        EXPECT_EQ(Decode32(wz, start, true).value, -2147483647ll);
        EXPECT_EQ(Decode16(wz, start, false).value, static_cast<int16_t>(0xFFFE));
        // Turns the cursor into a count of bits from the start of the stream. The code takes 31
        // zeros and 32 bits of v, 63 in all; from bit 0 it ends at 94, which is word 2, bit 1.
        EXPECT_EQ(d32.words * 32 + (31 - d32.bit), 63 + (31 - start));
    }
}

TEST(ExpGolomb, RandomSequenceRoundTrip) {
    zvopix::test::Rng rng(2103);
    WordBitWriter w;
    std::vector<uint32_t> values;
    for (int i = 0; i < 2000; ++i) {
        const int bits = static_cast<int>(rng.Range(0, 32));
        // The width is drawn before the value, so short and long codes both occur. The full-width
        // mask drops the lowest bit to keep 0xFFFFFFFF out: its v of 2^32 needs 32 leading zeros,
        // which the decoders refuse.
        const uint32_t v = static_cast<uint32_t>(rng.Next() & ((bits == 32 ? 0xFFFFFFFEull : (1ull << bits) - 1)));
        values.push_back(v);
        WriteExpGolomb(w, v);
    }
    const std::vector<uint32_t> words = w.Words();
    const uint32_t* p32 = words.data();
    const uint32_t* p16 = words.data();
    int32_t b32 = 31, b16 = 31;
    for (uint32_t v : values) {
        int32_t o32;
        int16_t o16;
        ASSERT_EQ(zvoiDecodeExpGolombOne_H264_1u32s(&p32, &b32, &o32, 0), StatusOk);
        ASSERT_EQ(zvoiDecodeExpGolombOne_H264_1u16s(&p16, &b16, &o16, 0), StatusOk);
        ASSERT_EQ(static_cast<uint32_t>(o32), v);
        ASSERT_EQ(o16, static_cast<int16_t>(v));
        // Both decoders must consume the same bits, also where the 16-bit value has lost its high
        // part.
        ASSERT_EQ(p16, p32);
        ASSERT_EQ(b16, b32);
    }
}

// Checks come in order; a failed check and a run of 32 zero bits leave cursor
// and destination as they were.
TEST(ExpGolomb, ChecksAndRefusals) {
    const std::vector<uint32_t> zeros = {0, 0, 0, 0};
    const uint32_t* word = zeros.data();
    const uint32_t* nullWord = nullptr;
    int32_t bit = 31;
    int32_t out = 7;
    int16_t out16 = 7;
    struct Case { const uint32_t** ppWord; int32_t startBit; bool nullIndex; bool nullDst; StatusCode want; };
    // The null word pointer comes with bit 40, and the null status has to win. In the last row the
    // run of zeros crosses from word 0 into word 1.
    const Case cases[] = {
        {nullptr, 31, false, false, StatusNullPointer}, {&word, 31, true, false, StatusNullPointer},
        {&word, 31, false, true, StatusNullPointer},    {&nullWord, 40, false, false, StatusNullPointer},
        {&word, 32, false, false, StatusBadArgument},   {&word, -1, false, false, StatusBadArgument},
        {&word, 31, false, false, StatusBadCode},       {&word, 0, false, false, StatusBadCode},
    };
    // Only `bit` is set anew for each case; word, out and out16 carry over, so a write by an
    // earlier case would still show.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        bit = c.startBit;
        EXPECT_EQ(zvoiDecodeExpGolombOne_H264_1u32s(c.ppWord, c.nullIndex ? nullptr : &bit, c.nullDst ? nullptr : &out, 0), c.want) << i;
        EXPECT_EQ(zvoiDecodeExpGolombOne_H264_1u16s(c.ppWord, c.nullIndex ? nullptr : &bit, c.nullDst ? nullptr : &out16, 1), c.want) << i;
        EXPECT_EQ(bit, c.startBit);
        EXPECT_EQ(word, zeros.data());
        EXPECT_EQ(out, 7);
        EXPECT_EQ(out16, 7);
    }
}

}  // namespace
