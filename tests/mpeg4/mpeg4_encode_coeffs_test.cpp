// H.261, H.263 and MPEG-4 coefficient encoders: random blocks round-tripped
// through the decoders over every scan, escape form and flag, the bit strings
// worked out from the tables, and every refusal with nothing written.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "core/scan.h"
#include "mpeg4/mpeg4_decode_coeffs.h"
#include "tests/support/rng.h"
#include "zvopix.h"

namespace {

using namespace zvopix::test;

// The numeric order matters: the random test casts a number from 0 to 5 to this type, and failure
// messages print the value as a plain integer.
enum Enc { Inter261, Intra261, Inter263, Intra263, Inter4, Intra4 };

// One set of options shared by the six encoders. A field that an encoder has no argument for is
// not passed on, so the random test may set modQuant on an H.261 block without effect. The
// defaults mean zigzag order with the other options off.
struct Flags {
    int32_t modQuant = 0, advIntra = 0, rvlc = 0, dcApart = 0, scan = 0;
};

// Hands p and off straight through, so the encoder's advance of the write position reaches the
// caller. Intra4 is served by the default label.
StatusCode Encode(Enc e, const int16_t* coeffs, uint8_t** p, int32_t* off, int32_t count, const Flags& f) {
    switch (e) {
    case Inter261: return zvoiEncodeCoeffsInter_H261_16s1u(coeffs, p, off, count, f.scan);
    case Intra261: return zvoiEncodeCoeffsIntra_H261_16s1u(coeffs, p, off, count, f.scan);
    case Inter263: return zvoiEncodeCoeffsInter_H263_16s1u(coeffs, p, off, count, f.modQuant, f.scan);
    case Intra263: return zvoiEncodeCoeffsIntra_H263_16s1u(coeffs, p, off, count, f.advIntra, f.modQuant, f.scan);
    case Inter4: return zvoiEncodeCoeffsInter_MPEG4_16s1u(coeffs, p, off, count, f.rvlc, f.scan);
    default: return zvoiEncodeCoeffsIntra_MPEG4_16s1u(coeffs, p, off, count, f.rvlc, f.dcApart, f.scan);
    }
}

// The decoder of the encoder's stream, with the scan argument that names the
// same order.
StatusCode Decode(Enc e, const uint8_t** p, int32_t* off, int16_t* coeffs, int32_t* last, const Flags& f) {
    switch (e) {
    case Inter261: return zvoiDecodeCoeffsInter_H261_1u16s(p, off, coeffs, last, f.scan);
    case Intra261: return zvoiDecodeCoeffsIntra_H261_1u16s(p, off, coeffs, last, f.scan);
    case Inter263: return zvoiDecodeCoeffsInter_H263_1u16s(p, off, coeffs, last, f.modQuant, f.scan);
    case Intra263: return zvoiDecodeCoeffsIntra_H263_1u16s(p, off, coeffs, last, f.advIntra, f.modQuant, f.scan);
    // The MPEG-4 decoders number the orders differently: the encoder's -1, raster order, is 2 here
    // and 3 for the intra decoder below. Scan 2 is not a separate order for inter blocks and
    // becomes 0, zigzag, in step with ScanOf.
    case Inter4: return zvoiDecodeCoeffsInter_MPEG4_1u16s(p, off, coeffs, last, f.rvlc, f.scan == -1 ? 2 : f.scan == 1 ? 1 : 0);
    default: return zvoiDecodeCoeffsIntra_MPEG4_1u16s(p, off, coeffs, last, f.rvlc, f.dcApart, f.scan == -1 ? 3 : (f.scan == 1 || f.scan == 2) ? f.scan : 0);
    }
}

// Gives the table from scan position to raster index that belongs to f.scan, so a test can walk a
// block in coding order. The identity table is static because its address is returned; filling it
// again on a later call writes the same values.
const uint8_t* ScanOf(Enc e, const Flags& f) {
    static uint8_t identity[64];
    for (int i = 0; i < 64; ++i) identity[i] = static_cast<uint8_t>(i);
    const int32_t s = f.scan;
    // H.261 has two orders here: -1 is raster, and 0, 1 and 2 are taken as zigzag.
    if (e == Inter261 || e == Intra261) return s == -1 ? identity : zvopix::ZigzagScanTable;
    if (e == Inter263 || e == Intra263)
        return s == 0 ? zvopix::ZigzagScanTable : s == 1 ? zvopix::AlternateVerticalScanTable
                                               : s == 2 ? zvopix::AlternateHorizontalScanTable : identity;
    if (s == -1) return identity;
    if (s == 1) return zvopix::AlternateVerticalScanTable;
    // Horizontal order exists for intra blocks; an inter block with scan 2 drops through to
    // zigzag.
    if (s == 2 && e == Intra4) return zvopix::AlternateHorizontalScanTable;
    return zvopix::ZigzagScanTable;
}

// The first scan position that goes through the run and level codes. In H.261 intra the DC is
// written separately but still uses up one of count, which the caller must add by hand. Where the
// DC is skipped in H.263 and MPEG-4 intra blocks it does not count at all.
int32_t FirstCoded(Enc e, const Flags& f) {
    if (e == Intra261) return 1;
    if (e == Intra263) return f.advIntra ? 0 : 1;
    if (e == Intra4) return f.dcApart ? 1 : 0;
    return 0;
}

// The largest magnitude the random blocks use, for either sign. The refusal test goes one past it
// with 128, 1024 and 2048.
int32_t LevelLimit(Enc e, const Flags& f) {
    if (e == Inter4 || e == Intra4) return 2047;
    if ((e == Inter263 || e == Intra263) && f.modQuant) return 1023;
    return 127;
}

TEST(EncodeCoeffs, RandomBlocksRoundTripThroughTheDecoders) {
    const uint64_t seed = 0x456E6331;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Rng rng(seed);
    for (int iter = 0; iter < 20000; ++iter) {
        const Enc e = static_cast<Enc>(rng.Range(0, 5));
        Flags f;
        f.modQuant = static_cast<int32_t>(rng.Range(0, 1));
        f.advIntra = static_cast<int32_t>(rng.Range(0, 1));
        f.rvlc = static_cast<int32_t>(rng.Range(0, 1));
        f.dcApart = static_cast<int32_t>(rng.Range(0, 1));
        f.scan = static_cast<int32_t>(rng.Range(-1, 2));
        const uint8_t* scan = ScanOf(e, f);
        const int32_t first = FirstCoded(e, f), limit = LevelLimit(e, f);
        int16_t block[64] = {};
        const int density = static_cast<int>(rng.Range(1, 8));
        for (int i = 0; i < 64; ++i) {
            // Keeps one position in density + 1 on average: half of them at density 1, one in nine
            // at density 8, which gives both short and long runs.
            if (rng.Range(0, density) != 0) continue;
            // Three levels in four are small, from 1 to 4, where the code tables apply; the rest
            // spread up to the limit and so reach the escapes.
            int32_t a = rng.Range(0, 3) ? static_cast<int32_t>(rng.Range(1, 4)) : static_cast<int32_t>(rng.Range(1, limit));
            block[i] = static_cast<int16_t>(rng.Bit() ? -a : a);
        }
        // The H.261 intra DC must lie in 1..254, since 0 and 255 are refused, so it is set
        // whatever the loop above left there.
        if (e == Intra261) block[0] = static_cast<int16_t>(rng.Range(1, 254));
        int32_t nonZero = 0;
        // Counts in scan order from the first coded position, because the encoder refuses a count
        // larger than the number of levels it can find.
        for (int p = first; p < 64; ++p) nonZero += block[scan[p]] != 0;
        if (e == Intra261) ++nonZero;
        // A count of 0 is refused, so a block with nothing to code has no valid call.
        if (nonZero == 0) continue;
        // The count may be smaller than the number of levels present. With 5 levels and count 3
        // the stream ends at the third, and the other two must not show up in the decoded block.
        const int32_t count = static_cast<int32_t>(rng.Range(1, nonZero));
        SCOPED_TRACE(testing::Message() << "iter " << iter << " enc " << e << " count " << count << " scan " << f.scan);
        // The expected decoded block: the first `count` coded levels.
        int16_t want[64] = {};
        // The last index is a scan position, not a raster one. For H.261 intra the DC has already
        // taken position 0 and one of count; for the others -1 is replaced by the loop, as count
        // is at least 1.
        int32_t wantLast = e == Intra261 ? 0 : -1, left = e == Intra261 ? count - 1 : count;
        if (e == Intra261) want[0] = block[0] == 128 ? 128 : block[0];
        for (int p = first; p < 64 && left > 0; ++p) {
            if (!block[scan[p]]) continue;
            want[scan[p]] = block[scan[p]];
            wantLast = p;
            --left;
        }
        const int32_t offset = static_cast<int32_t>(rng.Range(0, 7));
        // Five bytes for each coefficient leave room for the longest code in the strings below,
        // the 33-bit H.263 escape. The fill value makes writes past the end visible.
        std::vector<uint8_t> buf(64 * 5 + 16, 0xA5);
        uint8_t* p = buf.data();
        int32_t off = offset;
        ASSERT_EQ(Encode(e, block, &p, &off, count, f), StatusOk);
        // A partly filled last byte belongs to the stream: with p three bytes on and off 2, four
        // bytes are used.
        const size_t used = static_cast<size_t>(p - buf.data()) + (off ? 1 : 0);
        for (size_t i = used; i < buf.size(); ++i) ASSERT_EQ(buf[i], 0xA5) << "byte " << i;
        if (off) {
            // The unused low bits of the last byte must have been cleared, although the fill had
            // some of them set. At off 3 the mask is 0x1F.
            ASSERT_EQ(buf[used - 1] & (0xFF >> off), 0);
        }
        for (size_t i = used; i < buf.size(); ++i) buf[i] = 0;
        const uint8_t* q = buf.data();
        int32_t qoff = offset, last = 99;
        int16_t got[64];
        memset(got, 0, sizeof got);
        // Decoders that keep coefficient 0 find 0 there, as the encoder never read it.
        ASSERT_EQ(Decode(e, &q, &qoff, got, &last, f), StatusOk);
        for (int i = 0; i < 64; ++i) ASSERT_EQ(got[i], want[i]) << "at " << i;
        ASSERT_EQ(last, wantLast);
        // The decoder must stop on the very bit where the encoder stopped, so both halves of the
        // position are compared.
        ASSERT_EQ(q, p);
        ASSERT_EQ(qoff, off);
    }
}

// Encodes into a small buffer and returns the bits from offset to the end as text, first written
// bit first. A refusal comes back as the word "refused", so it can stand in the same table as the
// bit strings.
std::string Written(Enc e, const int16_t* block, int32_t count, const Flags& f, int32_t offset = 0, uint8_t fill = 0) {
    uint8_t buf[64];
    memset(buf, fill, sizeof buf);
    uint8_t* p = buf;
    int32_t off = offset;
    if (Encode(e, block, &p, &off, count, f) != StatusOk) return "refused";
    std::string s;
    for (int i = offset; i < (p - buf) * 8 + off; ++i) s += (buf[i >> 3] >> (7 - (i & 7))) & 1 ? '1' : '0';
    return s;
}

TEST(EncodeCoeffs, KnownBitStrings) {
    Flags zz;
    Flags mq;
    mq.modQuant = 1;
    Flags rv;
    rv.rvlc = 1;
    struct Case {
        Enc e;
        Flags f;
        int at1, level1, at2, level2;  // raster positions under zigzag (at2 -1: none)
        int32_t count;
        const char* bits;
    };
    // The string pieces follow the fields of the code. In the third case raster 16 is zigzag
    // position 3, so two zeros lie between it and position 0. In the H.263 case with modQuant, 130
    // goes out as its low five bits, 00010, and then its upper six, 000100: 4 * 32 + 2.
    const Case cases[] = {
        {Inter261, zz, 0, -1, -1, 0, 1, "11" "10"},
        {Inter261, zz, 1, 1, -1, 0, 1, "0110" "10"},                                  // run 1 level 1: "011" + sign
        {Inter261, zz, 0, 1, 16, 5, 2, "10" "000001" "000010" "00000101" "10"},    // (run 2, level 5) as the escape
        {Intra261, zz, 0, 128, -1, 0, 1, "11111111" "10"},
        {Inter263, zz, 0, 130, -1, 0, 1, "refused"},
        {Inter263, mq, 0, 130, -1, 0, 1, "0000011" "1" "000000" "10000000" "00010" "000100"},
        {Inter4, zz, 0, 1, -1, 0, 1, "0111" "0"},
        {Inter4, zz, 0, 13, 1, 1, 2, "0000011" "0" "10" "0" "0111" "0"},                 // first escape, 13 - 12
        {Inter4, zz, 0, 30, -1, 0, 1, "0000011" "11" "1" "000000" "1" "000000011110" "1"},
    };
    for (const Case& c : cases) {
        int16_t block[64] = {};
        block[c.at1] = static_cast<int16_t>(c.level1);
        if (c.at2 >= 0) block[c.at2] = static_cast<int16_t>(c.level2);
        EXPECT_EQ(Written(c.e, block, c.count, c.f), c.bits) << "enc " << c.e;
    }
    // Second escape: last 0, run 27, level 1 -> the code of run 0, then the
    // last code. Position 27 of the zigzag scan, then a level at 28.
    int16_t block[64] = {};
    block[zvopix::ZigzagScanTable[27]] = 1;
    block[zvopix::ZigzagScanTable[28]] = 1;
    EXPECT_EQ(Written(Inter4, block, 2, zz), "0000011" "10" "10" "0" "0111" "0");
    // The intra reversible pair (last 1, run 44) goes out as the escape; the
    // inter column has a code word for it.
    int16_t far[64] = {};
    far[zvopix::ZigzagScanTable[44]] = 1;
    // The escape is 30 bits long, so an exact 30 shows that it was taken and anything shorter
    // shows a code word.
    EXPECT_EQ(Written(Intra4, far, 1, rv).size(), 30u);
    EXPECT_LT(Written(Inter4, far, 1, rv).size(), 30u);
    // At offset 5 on 0xFF: 0xFB then 0x80.
    uint8_t buf[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    uint8_t* p = buf;
    int32_t off = 5;
    int16_t one[64] = {1};
    // The code is 01110. Its first three bits fill the low end of byte 0 behind the five ones
    // already there, and the other two open byte 1, whose remaining bits are cleared. The position
    // ends at bit 10, which is byte 1, offset 2.
    ASSERT_EQ(zvoiEncodeCoeffsInter_MPEG4_16s1u(one, &p, &off, 1, 0, 0), StatusOk);
    EXPECT_EQ(buf[0], 0xFB);
    EXPECT_EQ(buf[1], 0x80);
    EXPECT_EQ(buf[2], 0xFF);
    EXPECT_EQ(p, buf + 1);
    EXPECT_EQ(off, 2);
}

TEST(EncodeCoeffs, RefusalsWriteNothing) {
    struct Case {
        Enc e;
        Flags f;
        int at, level;
        int32_t count;
        StatusCode status;
    };
    Flags zz, mq, dc, rv;
    mq.modQuant = 1;
    // A nonzero value other than 1. With the flag set the DC is not counted, so a block holding
    // just a DC has no level for count 1.
    dc.dcApart = 5;
    rv.rvlc = 1;
    // Most rows break one rule: a count outside 1..64, fewer levels than count, a level beyond the
    // limit of its form, or a DC that is out of range or not coded.
    const Case cases[] = {
        {Inter261, zz, 3, 1, 0, StatusOutOfRange},  {Inter263, zz, 3, 1, 65, StatusOutOfRange},
        {Inter261, zz, 3, 0, 1, StatusOutOfRange},  // an empty H.261 inter block
        {Inter261, zz, 3, 128, 1, StatusOutOfRange}, {Intra261, zz, 0, 0, 1, StatusOutOfRange},
        {Intra261, zz, 0, 255, 1, StatusOutOfRange}, {Inter263, zz, 3, 2, 2, StatusOutOfRange},
        {Inter263, zz, 3, -128, 1, StatusOutOfRange}, {Inter263, mq, 3, 1024, 1, StatusOutOfRange},
        {Inter263, mq, 3, -1025, 1, StatusOutOfRange}, {Intra263, zz, 0, 5, 1, StatusOutOfRange},  // DC not coded
        {Inter4, zz, 3, 2048, 1, StatusOutOfRange},  {Inter4, rv, 3, -2048, 1, StatusOutOfRange},
        {Intra4, dc, 3, 1, 64, StatusOutOfRange},    {Intra4, dc, 0, 1, 1, StatusOutOfRange},
        {Inter4, rv, 3, 1, 2, StatusOutOfRange},
    };
    for (const Case& c : cases) {
        int16_t block[64] = {};
        block[c.at] = static_cast<int16_t>(c.level);
        if (c.e == Intra261 && c.at != 0) block[0] = 10;
        uint8_t buf[16];
        memset(buf, 0x5A, sizeof buf);
        uint8_t* p = buf;
        int32_t off = 3;
        EXPECT_EQ(Encode(c.e, block, &p, &off, c.count, c.f), c.status) << "enc " << c.e << " level " << c.level;
        EXPECT_EQ(p, buf);
        EXPECT_EQ(off, 3);
        for (uint8_t b : buf) EXPECT_EQ(b, 0x5A);
    }
    // Pointer and offset checks.
    int16_t block[64] = {1};
    uint8_t buf[8];
    uint8_t* p = buf;
    uint8_t* none = nullptr;
    int32_t off = 0, bad = 8;
    for (Enc e : {Inter261, Intra261, Inter263, Intra263, Inter4, Intra4}) {
        Flags f;
        // These statuses also fix the order of the checks: with default flags Intra263 would
        // refuse this block for its count, since it holds just a DC, yet the pointer or offset
        // status is expected.
        EXPECT_EQ(Encode(e, nullptr, &p, &off, 1, f), StatusNullPointer);
        EXPECT_EQ(Encode(e, block, nullptr, &off, 1, f), StatusNullPointer);
        EXPECT_EQ(Encode(e, block, &none, &off, 1, f), StatusNullPointer);
        EXPECT_EQ(Encode(e, block, &p, nullptr, 1, f), StatusNullPointer);
        EXPECT_EQ(Encode(e, block, &p, &bad, 1, f), StatusBadBitOffset);
    }
}

}  // namespace
