// Intra DC decoding and encoding: every differential and INTRADC both ways at
// every offset, the writer's rules for the bytes around a field, the code
// examples worked out from the tables, and the refusals.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "tests/support/plane.h"
#include "tests/support/word_bit_writer.h"
#include "zvopix.h"

namespace {

using namespace zvopix::test;

// Reads bits [from, to) most significant first: bit i is in byte i >> 3 at shift 7 - (i & 7), so
// bit 10 is bit 5 of byte 1. An empty range gives an empty string, which the H.263 test relies on
// at offset 0.
std::string BitsOf(const uint8_t* data, int from, int to) {
    std::string s;
    for (int i = from; i < to; ++i) s += (data[i >> 3] >> (7 - (i & 7))) & 1 ? '1' : '0';
    return s;
}

// Every differential and both tables at every offset: the bytes before the
// offset are kept, the field's last byte ends in zeros, the next byte is not
// written, and the decoder reads back the value with the cursor after it.
TEST(DcIntra, Mpeg4RoundTripsEveryDifferential) {
    for (int32_t blockType : {0, 1}) {
        for (int32_t d = -4095; d <= 4095; ++d) {
            // The sum is never negative, so the remainder stays in 0..7 and consecutive
            // differentials step through the offsets. Zero, for example, lands at 4095 % 8 = 7.
            const int32_t offset = (d + 4095) % 8;
            uint8_t buf[8];
            // All ones makes each zero the encoder writes visible, and also shows whether earlier
            // bits and later bytes were left alone.
            memset(buf, 0xFF, sizeof buf);
            uint8_t* p = buf;
            int32_t off = offset;
            ASSERT_EQ(zvoiEncodeDCIntra_MPEG4_16s1u(static_cast<int16_t>(d), &p, &off, blockType), StatusOk);
            // The field length comes only from how far the cursor moved. Zero with blockType 0 is
            // the three bits 011: from offset 7 the cursor ends at byte 1, offset 2, and 8 + 2 - 7
            // = 3.
            const int bits = static_cast<int>((p - buf) * 8 + off) - offset;
            const int end = offset + bits;
            // At offset 0 both sides shift down to 0, as there are no earlier bits to keep.
            ASSERT_EQ(buf[0] >> (8 - offset), 0xFF >> (8 - offset)) << d;
            for (int i = end; i < ((end + 7) & ~7); ++i) ASSERT_EQ((buf[i >> 3] >> (7 - (i & 7))) & 1, 0) << d;
            // The longest field is 12 + 12 + 1 = 25 bits, which ends at bit 32 from offset 7.
            // Eight bytes therefore always leave untouched ones to check.
            for (int i = (end + 7) >> 3; i < 8; ++i) ASSERT_EQ(buf[i], 0xFF) << d;
            int16_t got = 0;
            const uint8_t* q = buf;
            int32_t qoff = offset;
            // The two directions number their tables differently: what the encoder writes for
            // blockType 1 is read back with 2. Passing the encoder's value straight through would
            // not express that pairing.
            ASSERT_EQ(zvoiDecodeDCIntra_MPEG4_1u16s(&q, &qoff, &got, blockType == 1 ? 2 : 0), StatusOk);
            ASSERT_EQ(got, d);
            ASSERT_EQ(q, p);
            ASSERT_EQ(qoff, off);
        }
    }
}

TEST(DcIntra, H263RoundTripsEveryCode) {
    for (int32_t dc = 1; dc <= 254; ++dc) {
        const int32_t offset = dc % 8;
        uint8_t buf[6];
        memset(buf, 0xFF, sizeof buf);
        uint8_t* p = buf;
        int32_t off = offset;
        ASSERT_EQ(zvoiEncodeDCIntra_H263_16s1u(static_cast<int16_t>(dc), &p, &off), StatusOk);
        // The code is a fixed eight bits, so the cursor moves exactly one byte and the bit offset
        // does not change.
        EXPECT_EQ(p, buf + 1);
        EXPECT_EQ(off, offset);
        EXPECT_EQ(BitsOf(buf, 0, offset), std::string(static_cast<size_t>(offset), '1'));
        // At a nonzero offset the field spills into byte 1 and the 8 - offset bits after it must
        // be zero. At offset 0 the field fills byte 0, and comparing buf[1] with itself makes this
        // check pass trivially.
        EXPECT_EQ(buf[1] & (0xFF >> offset), offset ? 0 : buf[1]);
        // The first byte past the field is 2 when it straddles a boundary and 1 when it is
        // aligned.
        EXPECT_EQ(buf[offset ? 2 : 1], 0xFF);
        int16_t got = 0;
        const uint8_t* q = buf;
        int32_t qoff = offset;
        ASSERT_EQ(zvoiDecodeDCIntra_H263_1u16s(&q, &qoff, &got), StatusOk);
        EXPECT_EQ(got, dc);
        EXPECT_EQ(q, buf + 1);
        EXPECT_EQ(qoff, offset);
    }
    // 128 goes out as 255 and 255 comes back as 128; 0 and 128 are refused.
    uint8_t buf[6] = {};
    uint8_t* p = buf;
    int32_t off = 0;
    ASSERT_EQ(zvoiEncodeDCIntra_H263_16s1u(128, &p, &off), StatusOk);
    EXPECT_EQ(buf[0], 0xFF);
    for (uint8_t code : {0x00, 0x80}) {
        const uint8_t bytes[6] = {code, 0, 0, 0, 0, 0};
        const uint8_t* q = bytes;
        int32_t qoff = 0;
        // 99 marks an output that was not written, so a refused code must leave both it and the
        // cursor alone.
        int16_t dc = 99;
        EXPECT_EQ(zvoiDecodeDCIntra_H263_1u16s(&q, &qoff, &dc), StatusBadCoefficientSyntax);
        EXPECT_EQ(dc, 99);
        EXPECT_EQ(q, bytes);
    }
}

// (differential, blockType of the encoder, the bits).
TEST(DcIntra, Mpeg4KnownCodes) {
    struct Case {
        int16_t d;
        int32_t blockType;
        const char* bits;
    };
    // The prefix gives the bit length of |d|, and a negative d is sent as d + 2^size - 1. So -255
    // has size 8 and value bits -255 + 255 = 0, while 256 has size 9 and goes out as is. Sizes
    // above 8 add a marker bit of 1; size 0 is the prefix alone.
    const Case cases[] = {
        {0, 0, "011"},          {0, 1, "11"},           {0, 2, "011"},        {-1, 0, "110"},
        {1, 0, "111"},          {-255, 0, "0000001" "00000000"}, {256, 0, "00000001" "100000000" "1"},
        {4095, 1, "000000000001" "111111111111" "1"}, {2, 1, "01" "10"}, {-4095, 0, "00000000001" "000000000000" "1"},
    };
    for (const Case& c : cases) {
        uint8_t buf[8] = {};
        uint8_t* p = buf;
        int32_t off = 0;
        ASSERT_EQ(zvoiEncodeDCIntra_MPEG4_16s1u(c.d, &p, &off, c.blockType), StatusOk);
        // Comparing exactly n bits checks the length as well as the content, since the zeroed
        // buffer would otherwise hide missing trailing zeros.
        const int n = static_cast<int>((p - buf) * 8 + off);
        EXPECT_EQ(BitsOf(buf, 0, n), c.bits) << c.d;
    }
}

TEST(DcIntra, DecoderFailures) {
    struct Case {
        const char* bits;
        int32_t blockType;
        StatusCode status;
        int16_t dc;
    };
    // An expected dc of 99 means nothing was stored. The last case is the accepted counterpart:
    // ten zeros and a 1 give size 12, the largest allowed.
    const Case cases[] = {
        {"00000000000" "1", 0, StatusBadCoefficientSyntax, 99},   // eleven zeros: size 13
        {"000000000000" "1", 1, StatusBadCoefficientSyntax, 99},  // twelve zeros: size 13
        {"00000001" "100000000" "0", 0, StatusBadCoefficientSyntax, 256},  // marker 0: the DC is written
        {"0000000000" "1" "100000000000" "1", 0, StatusOk, 2048},
    };
    for (const Case& c : cases) {
        WordBitWriter w;
        w.PutString(c.bits);
        const std::vector<uint8_t> bytes = w.Bytes();
        const uint8_t* q = bytes.data();
        int32_t off = 0;
        int16_t dc = 99;
        EXPECT_EQ(zvoiDecodeDCIntra_MPEG4_1u16s(&q, &off, &dc, c.blockType), c.status) << c.bits;
        EXPECT_EQ(dc, c.dc) << c.bits;
        if (c.status != StatusOk) {
            EXPECT_EQ(q, bytes.data());
            EXPECT_EQ(off, 0);
        }
    }
}

TEST(DcIntra, ArgumentChecksWriteNothing) {
    uint8_t buf[8];
    memset(buf, 0x5A, sizeof buf);
    const uint8_t* cq = buf;
    uint8_t* wq = buf;
    // A null stream pointer behind a valid address is a separate case from a null argument, and
    // both must be refused.
    const uint8_t* nullc = nullptr;
    uint8_t* nullw = nullptr;
    // Bit offsets run from 0 to 7, so 8 and -1 are the nearest values outside.
    int32_t off = 0, bad = 8, neg = -1;
    int16_t dc = 7;
    EXPECT_EQ(zvoiDecodeDCIntra_H263_1u16s(nullptr, &off, &dc), StatusNullPointer);
    EXPECT_EQ(zvoiDecodeDCIntra_H263_1u16s(&cq, nullptr, &dc), StatusNullPointer);
    EXPECT_EQ(zvoiDecodeDCIntra_H263_1u16s(&nullc, &off, &dc), StatusNullPointer);
    EXPECT_EQ(zvoiDecodeDCIntra_H263_1u16s(&cq, &off, nullptr), StatusNullPointer);
    EXPECT_EQ(zvoiDecodeDCIntra_H263_1u16s(&cq, &bad, &dc), StatusBadBitOffset);
    EXPECT_EQ(zvoiDecodeDCIntra_MPEG4_1u16s(&cq, &off, nullptr, 0), StatusNullPointer);
    EXPECT_EQ(zvoiDecodeDCIntra_MPEG4_1u16s(&nullc, &off, &dc, 0), StatusNullPointer);
    EXPECT_EQ(zvoiDecodeDCIntra_MPEG4_1u16s(&cq, &neg, &dc, 0), StatusBadBitOffset);
    EXPECT_EQ(zvoiEncodeDCIntra_H263_16s1u(5, nullptr, &off), StatusNullPointer);
    EXPECT_EQ(zvoiEncodeDCIntra_H263_16s1u(5, &nullw, &off), StatusNullPointer);
    EXPECT_EQ(zvoiEncodeDCIntra_H263_16s1u(5, &wq, &bad), StatusBadBitOffset);
    EXPECT_EQ(zvoiEncodeDCIntra_H263_16s1u(0, &wq, &off), StatusOutOfRange);
    EXPECT_EQ(zvoiEncodeDCIntra_H263_16s1u(255, &wq, &off), StatusOutOfRange);
    EXPECT_EQ(zvoiEncodeDCIntra_H263_16s1u(-1, &wq, &off), StatusOutOfRange);
    EXPECT_EQ(zvoiEncodeDCIntra_MPEG4_16s1u(5, &wq, nullptr, 0), StatusNullPointer);
    EXPECT_EQ(zvoiEncodeDCIntra_MPEG4_16s1u(5, &wq, &neg, 0), StatusBadBitOffset);
    // A magnitude of 4096 needs 13 bits, one more than the largest size. -32768 is tried too
    // because its negation does not fit in 16 bits.
    EXPECT_EQ(zvoiEncodeDCIntra_MPEG4_16s1u(4096, &wq, &off, 0), StatusOutOfRange);
    EXPECT_EQ(zvoiEncodeDCIntra_MPEG4_16s1u(-4096, &wq, &off, 1), StatusOutOfRange);
    EXPECT_EQ(zvoiEncodeDCIntra_MPEG4_16s1u(-32768, &wq, &off, 1), StatusOutOfRange);
    // All the calls share these variables, so one check at the end catches a write by any of them.
    EXPECT_EQ(dc, 7);
    EXPECT_EQ(cq, buf);
    EXPECT_EQ(wq, buf);
    EXPECT_EQ(off, 0);
    for (uint8_t b : buf) EXPECT_EQ(b, 0x5A);
}

// The writer at offset 5 on 0xFF keeps 0xF8; the decoder reads the same bytes.
TEST(DcIntra, WriterKeepsTheBitsBeforeTheOffset) {
    GuardedMemory mem(2, Edge::High);  // the field's two bytes end the page
    uint8_t* buf = mem.data();
    buf[0] = 0xFF;
    buf[1] = 0xFF;
    uint8_t* p = buf;
    int32_t off = 5;
    ASSERT_EQ(zvoiEncodeDCIntra_H263_16s1u(0x5B, &p, &off), StatusOk);
    // 0x5B is 01011011: its top three bits give 0xF8 | 2 = 0xFA, and its low five, shifted up,
    // give 0xD8.
    EXPECT_EQ(buf[0], 0xF8 | (0x5B >> 5));
    EXPECT_EQ(buf[1], (0x5B << 3) & 0xFF);
    EXPECT_EQ(p, buf + 1);
    EXPECT_EQ(off, 5);
}

}  // namespace
