// H.263 and H.261 coefficient decoding and reconstruction: every code word of
// the three tables, random blocks and random bits against a model built on the
// bit-by-bit reference decoders, streams flush against an inaccessible page,
// known answers worked out from the rules, the cursor after each kind of
// failure, and the argument checks.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "core/scan.h"
#include "mpeg4/mpeg4_coef_code_lists.h"
#include "tests/support/plane.h"
#include "tests/support/ref_mpeg4_coeffs.h"
#include "tests/support/rng.h"
#include "zvopix.h"

namespace {

using namespace zvopix::test;

// The order matters: the model takes anything from RecInter261 onwards as a function that also
// reconstructs.
enum Fn { DecInter263, DecIntra263, DecInter261, DecIntra261, RecInter261, RecIntra261, RecInter263, RecIntra263 };
constexpr Fn kFns[] = {DecInter263, DecIntra263, DecInter261, DecIntra261, RecInter261, RecIntra261, RecInter263, RecIntra263};

// The field order is relied on by the brace lists in the tests, which give function, modQuant,
// advIntra, scan, qp and acCoded.
struct Args {
    Fn fn;
    int32_t modQuant = 0, advIntra = 0, scan = 0, qp = 4, acCoded = 1;
};

struct Result {
    StatusCode status;
    int32_t lastIndex;
    int16_t coeffs[64];
    int64_t cursor;  // bit position from the data's start
};

// Compares field by field, since a memcmp of the whole struct would include padding bytes. The 64
// coefficients count even after a failure, so what a failed call leaves behind is tested as well.
bool operator==(const Result& a, const Result& b) {
    return a.status == b.status && a.lastIndex == b.lastIndex && a.cursor == b.cursor &&
           memcmp(a.coeffs, b.coeffs, sizeof a.coeffs) == 0;
}

std::string Describe(const Args& a, const Result& r) {
    testing::Message m;
    m << "fn " << a.fn << " mq " << a.modQuant << " adv " << a.advIntra << " scan " << a.scan << " qp " << a.qp
      << " ac " << a.acCoded << ": status " << r.status << " last " << r.lastIndex << " cursor " << r.cursor
      << " coeffs";
    for (int16_t c : r.coeffs) m << " " << c;
    return m.GetString();
}

// Runs the export on the stream at bit `pos` of data; the block starts filled
// with `fill` (coefficient 0 with `dc`).
Result Call(const Args& a, const uint8_t* data, int64_t pos, int16_t fill = 0x5A5, int16_t dc = 77) {
    // The fill, the separate DC value and the 99 in lastIndex are markers that show which outputs
    // a call left alone.
    Result r{};
    for (int16_t& c : r.coeffs) c = fill;
    r.coeffs[0] = dc;
    r.lastIndex = 99;
    // A bit position splits into a byte pointer and an offset from 0 to 7: position 13 is byte 1,
    // offset 5.
    const uint8_t* p = data + pos / 8;
    int32_t off = static_cast<int32_t>(pos % 8);
    switch (a.fn) {
    case DecInter263: r.status = zvoiDecodeCoeffsInter_H263_1u16s(&p, &off, r.coeffs, &r.lastIndex, a.modQuant, a.scan); break;
    case DecIntra263: r.status = zvoiDecodeCoeffsIntra_H263_1u16s(&p, &off, r.coeffs, &r.lastIndex, a.advIntra, a.modQuant, a.scan); break;
    case DecInter261: r.status = zvoiDecodeCoeffsInter_H261_1u16s(&p, &off, r.coeffs, &r.lastIndex, a.scan); break;
    case DecIntra261: r.status = zvoiDecodeCoeffsIntra_H261_1u16s(&p, &off, r.coeffs, &r.lastIndex, a.scan); break;
    case RecInter261: r.status = zvoiReconstructCoeffsInter_H261_1u16s(&p, &off, r.coeffs, &r.lastIndex, a.qp); break;
    case RecIntra261: r.status = zvoiReconstructCoeffsIntra_H261_1u16s(&p, &off, r.coeffs, &r.lastIndex, a.qp); break;
    case RecInter263: r.status = zvoiReconstructCoeffsInter_H263_1u16s(&p, &off, r.coeffs, &r.lastIndex, a.qp, a.modQuant); break;
    case RecIntra263:
        r.status = zvoiReconstructCoeffsIntra_H263_1u16s(&p, &off, r.coeffs, &r.lastIndex, a.acCoded, a.qp, a.advIntra, a.scan, a.modQuant);
        break;
    }
    // Joins the updated pointer and offset back into one position, so a cursor that moved or
    // stayed can be compared as one number.
    r.cursor = (p - data) * 8 + off;
    return r;
}

// ---- the model, from the rules and the reference decoders ----

int16_t Odd(int32_t level, int32_t qp, bool clip) {
    // Level 0 stays 0; the formula below would otherwise add the quantiser to it.
    if (level == 0) return 0;
    // The magnitude is 2 * qp * |level| + qp, less 1 when qp is even. With qp 4 and level 1 that
    // is 8 + 3 = 11. The sign is put back afterwards, so the result is symmetric.
    const int64_t v = int64_t{2} * qp * (level < 0 ? -level : level) + ((qp & 1) ? qp : qp - 1);
    const int64_t s = level < 0 ? -v : v;
    // With clipping the range is 12 bits, otherwise 16. For qp 31 and level 127 the value 7905
    // becomes 2047 under clip and stays 7905 without it.
    const int64_t lo = clip ? -2048 : -32768, hi = clip ? 2047 : 32767;
    return static_cast<int16_t>(s < lo ? lo : s > hi ? hi : s);
}

// The advanced intra form has no odd offset, just 2 * qp * level, limited to 16 bits.
int16_t Even(int32_t level, int32_t qp) {
    const int64_t v = int64_t{2} * qp * level;
    return static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

// Values other than 0, 1 and 2 mean no reordering: coefficients stay in stream order.
const uint8_t* Scan263(int32_t scan) {
    // Static, so the returned pointer stays valid after the call; each call writes the same values
    // again.
    static uint8_t identity[64];
    for (int i = 0; i < 64; ++i) identity[i] = static_cast<uint8_t>(i);
    return scan == 0 ? zvopix::ZigzagScanTable : scan == 1 ? zvopix::AlternateVerticalScanTable
                     : scan == 2 ? zvopix::AlternateHorizontalScanTable : identity;
}
// In H.261 just -1 selects stream order, and any other value gives the zigzag.
const uint8_t* Scan261(int32_t scan) { return scan == -1 ? Scan263(3) : zvopix::ZigzagScanTable; }

// Reads eight bits from any position, most significant first, going over a byte boundary if need
// be.
int Byte8(const uint8_t* data, int64_t pos) {
    int v = 0;
    for (int i = 0; i < 8; ++i, ++pos) v = (v << 1) | ((data[pos >> 3] >> (7 - (pos & 7))) & 1);
    return v;
}

Result Model(const Args& a, const uint8_t* data, int64_t pos, int16_t fill = 0x5A5, int16_t dc = 77) {
    // Starts from the same markers as Call(), so outputs that the rules leave alone compare equal.
    Result r{};
    for (int16_t& c : r.coeffs) c = fill;
    r.coeffs[0] = dc;
    r.lastIndex = 99;
    r.cursor = pos;
    int32_t levels[64] = {};
    const bool rec = a.fn >= RecInter261;
    const bool h261 = a.fn == DecInter261 || a.fn == DecIntra261 || a.fn == RecInter261 || a.fn == RecIntra261;
    const bool intra = a.fn == DecIntra263 || a.fn == DecIntra261 || a.fn == RecIntra261 || a.fn == RecIntra263;
    // Advanced intra counts for the H.263 intra functions alone; the flag is ignored elsewhere.
    const bool adv = intra && !h261 && a.advIntra;
    // The INTRADC of the functions that read it.
    int dcCode = -1;
    // DecIntra263 is not in this list: it reads no INTRADC, and the caller's coefficient 0 is
    // kept.
    if (a.fn == DecIntra261 || a.fn == RecIntra261 || (a.fn == RecIntra263 && !adv)) {
        dcCode = Byte8(data, pos);
        // This function clears the block before it looks at the code, so even a bad INTRADC leaves
        // zeros, while the others leave the block as it was.
        if (a.fn == RecIntra261) memset(r.coeffs, 0, sizeof r.coeffs);
        // The codes 0 and 128 are both illegal, and masking off the top bit catches the two at
        // once. The cursor stays at the start of the block.
        if ((dcCode & 127) == 0) {
            r.status = StatusBadCoefficientSyntax;
            r.lastIndex = -1;
            return r;
        }
    }
    // Code 255 stands for level 128, because the code 128 itself is not allowed.
    const int32_t dcLevel = dcCode == 255 ? 128 : dcCode;
    const int64_t acPos = dcCode >= 0 ? pos + 8 : pos;
    // With no AC coded, nothing past the INTRADC is read and coefficient 0 alone is written; the
    // rest keep their fill.
    if (a.fn == RecIntra263 && !adv && !a.acCoded) {
        r.status = StatusOk;
        r.lastIndex = 0;
        r.cursor = acPos;
        r.coeffs[0] = static_cast<int16_t>(8 * dcLevel);
        return r;
    }
    // The scan argument counts for the decoding functions and for advanced intra; other
    // reconstruction uses the zigzag.
    const uint8_t* scan = h261 ? (rec ? zvopix::ZigzagScanTable : Scan261(a.scan))
                        : (a.fn == RecIntra263 && adv) ? zvopix::ScanTableFor(a.scan)
                        : rec ? zvopix::ZigzagScanTable : Scan263(a.scan);
    // The position before the first coefficient. With 0 the DC place is taken, so run 0 lands at
    // position 1; with -1 it lands at position 0.
    const int32_t start = intra && !adv ? 0 : -1;
    // The H.261 reader is told when the block is inter, as the first code there has a form of its
    // own: "11" is level -1.
    const RefBlockResult b = h261 ? RefDecodeH261Block(data, acPos, !intra, start, scan, levels)
                                  : RefDecodeH263Block(data, acPos, adv, a.modQuant != 0, start, scan, levels);
    r.status = b.status;
    r.lastIndex = b.lastIndex;
    for (int i = 0; i < 64; ++i) {
        // Levels are converted even when decoding failed, so the model also predicts the
        // coefficients read before the bad code.
        if (!rec) r.coeffs[i] = static_cast<int16_t>(levels[i]);
        else if (adv) r.coeffs[i] = Even(levels[i], a.qp);
        else r.coeffs[i] = Odd(levels[i], a.qp, h261 || !a.modQuant);
    }
    // The DC is put in last because the loop above overwrote coefficient 0 with a level.
    if (a.fn == DecIntra263 && !adv) r.coeffs[0] = dc;
    if (a.fn == DecIntra261) r.coeffs[0] = static_cast<int16_t>(dcLevel);
    if (a.fn == RecIntra261 || (a.fn == RecIntra263 && !adv)) r.coeffs[0] = static_cast<int16_t>(8 * dcLevel);
    // A good block ends after its last bit. After a bad one the cursor returns to the block's
    // start, except that DecIntra261 and RecIntra263 keep the INTRADC as consumed.
    if (b.status == StatusOk) r.cursor = b.endPos;
    else if (a.fn == DecIntra261 || a.fn == RecIntra263) r.cursor = acPos;
    return r;
}

// The stream's bytes with four readable bytes after them, flush against an
// inaccessible page.
struct Stream {
    // Owns the memory that data points into, so data is valid while the Stream lives.
    GuardedMemory mem;
    uint8_t* data;
    explicit Stream(const std::vector<uint8_t>& bytes) : mem(bytes.size(), Edge::High) {
        data = mem.data();
        memcpy(data, bytes.data(), bytes.size());
    }
};

// Both sides read the same guarded bytes, so a read past the end stops the test at once. The
// ASSERT leaves this helper alone, and a caller's loop goes on.
void ExpectModel(const Args& a, const std::vector<uint8_t>& bytes, int64_t pos) {
    Stream s(bytes);
    const Result got = Call(a, s.data, pos), want = Model(a, s.data, pos);
    ASSERT_TRUE(got == want) << "got  " << Describe(a, got) << "\nwant " << Describe(a, want);
}

Args RandomArgs(Rng& rng) {
    Args a;
    a.fn = kFns[rng.Range(0, 7)];
    a.modQuant = static_cast<int32_t>(rng.Range(0, 1));
    // Either 0 or 3, which checks that any nonzero value turns the mode on, not just 1.
    a.advIntra = static_cast<int32_t>(rng.Range(0, 1)) * 3;
    // Goes one step beyond the named scans on each side, to 4 and -1.
    a.scan = static_cast<int32_t>(rng.Range(-1, 4));
    a.qp = static_cast<int32_t>(rng.Range(1, 31));
    // False in about a quarter of the cases, so the path without AC is also taken.
    a.acCoded = rng.Range(0, 3) != 0;
    return a;
}

bool Is261(Fn f) { return f == DecInter261 || f == DecIntra261 || f == RecInter261 || f == RecIntra261; }
bool IsIntra(Fn f) { return f == DecIntra263 || f == DecIntra261 || f == RecIntra261 || f == RecIntra263; }

// A random block in the stream form of the function: the INTRADC where it is
// read, codes (some as escapes), and the end.
std::vector<uint8_t> RandomBlock(Rng& rng, const Args& a, int lead) {
    WordBitWriter w;
    // The lead bits move the block's start off the byte boundary.
    w.Put(0, lead);
    const bool h261 = Is261(a.fn), intra = IsIntra(a.fn);
    const bool adv = intra && !h261 && a.advIntra;
    if (a.fn == DecIntra261 || a.fn == RecIntra261 || (a.fn == RecIntra263 && !adv)) {
        int dc = static_cast<int>(rng.Range(1, 254));
        // Keeps the INTRADC legal: 128 is replaced by 255, and 0 is outside the drawn range.
        if (dc == 128) dc = 255;
        w.Put(static_cast<uint32_t>(dc), 8);
    }
    // Mirrors the start position in the model, so the runs written here stay within 64
    // coefficients.
    int pos = intra && !adv ? 0 : -1;
    const int n = static_cast<int>(rng.Range(1, 12));
    for (int k = 0; k < n; ++k) {
        const int run = static_cast<int>(rng.Bit() ? rng.Range(0, 3) : rng.Range(0, 20));
        // A run that would pass position 63 ends the loop. An H.263 block may then lack a code
        // marked last; the model must agree on that outcome as well.
        if (pos + run + 1 > 63) break;
        // Reaching position 63 also forces the last flag: from position 60 a run of 2 lands on 63.
        const bool last = k == n - 1 || pos + run + 1 == 63;
        int mag = static_cast<int>(rng.Bit() ? rng.Range(1, 3) : rng.Range(1, 127));
        // Magnitudes from 128 up need the extended escape, which H.263 has just with modQuant.
        if (!h261 && a.modQuant && rng.Range(0, 4) == 0) mag = static_cast<int>(rng.Range(128, 1023));
        const int level = rng.Bit() ? -mag : mag;
        const bool escape = rng.Range(0, 5) == 0;
        // The final argument marks the first coefficient of an inter block, where the short code
        // has its special form.
        if (h261) RefPutH261Coeff(w, run, level, escape, pos < 0 && !intra);
        else RefPutH263Coeff(w, adv, last, run, level, escape);
        pos += run + 1;
        if (last) break;
    }
    // H.261 ends a block with its own code "10", while H.263 carries the end in the last flag.
    if (h261) w.Put(0b10, 2);
    return w.Bytes();
}

TEST(DecodeCoeffsH26x, RandomBlocksMatchTheModel) {
    const uint64_t seed = 0x48323631;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Rng rng(seed);
    for (int iter = 0; iter < 6000; ++iter) {
        const Args a = RandomArgs(rng);
        // Covers the eight possible bit offsets within a byte.
        const int lead = static_cast<int>(rng.Range(0, 7));
        ExpectModel(a, RandomBlock(rng, a, lead), lead);
    }
}

TEST(DecodeCoeffsH26x, RandomBitsMatchTheModel) {
    const uint64_t seed = 0x42697473;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Rng rng(seed);
    for (int iter = 0; iter < 6000; ++iter) {
        const Args a = RandomArgs(rng);
        std::vector<uint8_t> bytes(static_cast<size_t>(rng.Range(1, 40)) + 4);
        // Mostly small run-level codes: bytes biased towards the short codes.
        for (uint8_t& b : bytes) b = rng.Bit() ? rng.Byte() : static_cast<uint8_t>(rng.Byte() | 0x60);
        // The last four bytes are zero and stand for the readable bytes that a stream needs after
        // its data.
        for (size_t i = bytes.size() - 4; i < bytes.size(); ++i) bytes[i] = 0;
        ExpectModel(a, bytes, rng.Range(0, 7));
    }
}

// Every code word of the H.263 TCOEF, Annex I and H.261 tables with both signs.
TEST(DecodeCoeffsH26x, EveryCodeWordWithBothSigns) {
    struct Table {
        Fn fn;
        int32_t adv;
        const zvopix::RunLevelCode* codes;
        size_t n;
    };
    const Table tables[] = {{DecInter263, 0, zvopix::Mpeg4InterTcoefCodes, 102},
                            {DecIntra263, 1, zvopix::H263AdvancedIntraTcoefCodes, 102},
                            {DecIntra261, 0, zvopix::H261TcoefCodes, 63}};
    for (const Table& t : tables) {
        for (size_t i = 0; i < t.n; ++i) {
            const zvopix::RunLevelCode& c = t.codes[i];
            for (int sign : {1, -1}) {
                Args a{t.fn};
                a.advIntra = t.adv;
                // Selects stream order, so a coefficient's index equals its position and no scan
                // table gets involved.
                a.scan = t.fn == DecIntra261 ? -1 : 3;
                WordBitWriter w;
                // The H.261 intra function expects an INTRADC first; 0x40 is a legal one.
                if (t.fn == DecIntra261) w.Put(0x40, 8);
                w.Put(c.bits, c.length);
                w.PutBit(sign < 0);
                // The block has to be closed before it can decode: H.261 gets its end code, and an
                // H.263 code without the last flag is followed by a short one that has it.
                if (t.fn == DecIntra261) w.Put(0b10, 2);
                else if (!c.last) RefPutH263Coeff(w, t.adv, 1, 0, 1, false);
                Stream s(w.Bytes());
                const Result r = Call(a, s.data, 0);
                SCOPED_TRACE(Describe(a, r));
                ASSERT_EQ(r.status, StatusOk);
                // The INTRADC holds position 0 in H.261, which moves the coefficient up by one.
                const int at = t.fn == DecIntra261 ? c.run + 1 : c.run;
                EXPECT_EQ(r.coeffs[at], sign * c.level);
                // The cursor must stop right after the written bits, before any padding.
                EXPECT_EQ(r.cursor, static_cast<int64_t>(w.bits()));
                EXPECT_TRUE(r == Model(a, s.data, 0));
            }
        }
    }
}

// Streams given as bit strings: (function and flags, bits, status, lastIndex,
// raster index and its expected value; -1 for none).
TEST(DecodeCoeffsH26x, KnownAnswers) {
    struct Case {
        Args a;
        const char* bits;
        StatusCode status;
        int32_t lastIndex, at, value;
        int64_t cursor;
    };
#define ZVOPIX_ESC "0000011" "1" "000000"  // escape, last 1, run 0
    // The 8-bit level 10000000 is not a level of its own: without modQuant it is an error, with it
    // an 11-bit level follows.
    const char* plain128 = ZVOPIX_ESC "10000000";
    // The extended level comes low five bits first, then the high six: 111111 00001 is -31 in
    // 11-bit two's complement. The length is 14 + 8 + 11 = 33 bits.
    const char* ext31 = ZVOPIX_ESC "10000000" "00001" "111111";
    const char* zero = ZVOPIX_ESC "00000000";
    const char* l127 = ZVOPIX_ESC "01111111";
    // Put together the same way, 011111 11111 is 1023, the largest 11-bit level.
    const char* ext1023 = ZVOPIX_ESC "10000000" "11111" "011111";
#undef ZVOPIX_ESC
    // The reconstructed values follow from the rules: INTRADC 64 gives 8 * 64 = 512, level -1 at
    // qp 2 gives -(4 + 1) = -5, and level 1023 at qp 31 gives 63457, held at 32767. In the failing
    // rows the cursor shows whether the INTRADC was consumed: 8 for DecIntra261, 0 for
    // RecIntra261.
    const Case cases[] = {
        {{DecInter263}, plain128, StatusBadCoefficientSyntax, -1, -1, 0, 0},
        {{DecInter263, 1}, ext31, StatusOk, 0, 0, -31, 33},
        {{DecInter263, 0}, zero, StatusBadCoefficientSyntax, -1, -1, 0, 0},
        {{DecInter263, 1}, zero, StatusBadCoefficientSyntax, -1, -1, 0, 0},
        {{DecInter261}, "11" "10", StatusOk, 0, 0, -1, 4},         // first code "11": -1
        {{DecInter261}, "11" "110" "10", StatusOk, 1, 1, 1, 7},    // later "11" + sign: run 0, level 1
        {{DecInter261}, "10" "10", StatusOk, 0, 0, 1, 4},
        {{DecIntra261}, "01000000" "10", StatusOk, 0, 0, 64, 10},
        {{DecIntra261}, "11111111" "10", StatusOk, 0, 0, 128, 10},
        {{DecIntra261}, "10000000" "10", StatusBadCoefficientSyntax, -1, -1, 0, 0},
        {{DecIntra261}, "00000000" "10", StatusBadCoefficientSyntax, -1, -1, 0, 0},
        {{DecIntra261}, "01000000" "00000000000000", StatusBadCoefficientSyntax, 0, 0, 64, 8},
        {{RecIntra261}, "01000000" "00000000000000", StatusBadCoefficientSyntax, 0, 0, 512, 0},
        {{RecInter261, 0, 0, 0, 2}, "11" "10", StatusOk, 0, 0, -5, 4},
        {{RecInter263, 0, 0, 0, 4}, "0111" "0", StatusOk, 0, 0, 11, 5},
        {{RecInter263, 0, 0, 0, 4}, "0111" "1", StatusOk, 0, 0, -11, 5},
        {{RecInter263, 0, 0, 0, 31}, l127, StatusOk, 0, 0, 2047, 22},
        {{RecInter263, 1, 0, 0, 31}, l127, StatusOk, 0, 0, 7905, 22},
        {{RecInter263, 1, 0, 0, 31}, ext1023, StatusOk, 0, 0, 32767, 33},
        {{RecIntra263, 0, 0, 0, 7, 1}, "11111111" "0111" "0", StatusOk, 1, 0, 1024, 13},
        {{RecIntra263, 0, 0, 0, 7, 0}, "00001010" "0111", StatusOk, 0, 0, 80, 8},
        {{RecIntra263, 0, 0, 0, 7, 1}, "10000000" "0111", StatusBadCoefficientSyntax, -1, 0, 77, 0},
        {{RecIntra263, 0, 0, 0, 7, 1}, "00001010" "000000000", StatusBadCoefficientSyntax, 0, 0, 80, 8},
    };
    for (const Case& c : cases) {
        WordBitWriter w;
        w.PutString(c.bits);
        Stream s(w.Bytes());
        const Result r = Call(c.a, s.data, 0);
        SCOPED_TRACE(testing::Message() << Describe(c.a, r) << " bits " << c.bits);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.lastIndex, c.lastIndex);
        // Rows with -1 leave the coefficients to the comparison with the model.
        if (c.at >= 0) {
            EXPECT_EQ(r.coeffs[c.at], c.value);
        }
        EXPECT_EQ(r.cursor, c.cursor);
        // The model is held to the hand-worked answers too, which supports its use in the random
        // tests.
        EXPECT_TRUE(r == Model(c.a, s.data, 0));
    }
}

// acCoded 0 writes coefficient 0 alone; the H.263 intra decoder keeps the DC
// after a failure.
TEST(DecodeCoeffsH26x, IntraDcAndUncodedAc) {
    WordBitWriter w;
    w.PutString("00001010" "0111" "0");
    Stream s(w.Bytes());
    Args a{RecIntra263, 0, 0, 0, 7, 0};
    // Fill 33 and DC 5 differ from the expected 80, so what was written can be told from what was
    // kept.
    const Result r = Call(a, s.data, 0, 33, 5);
    EXPECT_EQ(r.status, StatusOk);
    EXPECT_EQ(r.coeffs[0], 80);
    for (int i = 1; i < 64; ++i) EXPECT_EQ(r.coeffs[i], 33);
    WordBitWriter bad;
    // The first code is good, so the failure comes after a coefficient has already been read.
    bad.PutString("10" "0" "000000000");  // last 0, run 0, level 1, then an illegal code
    bad.Put(0, 16);
    Stream t(bad.Bytes());
    // The DC of -300 comes from the caller, and this function must hand it back untouched; the
    // cursor returns to 0 despite the good first code.
    const Result d = Call(Args{DecIntra263}, t.data, 0, 33, -300);
    EXPECT_EQ(d.status, StatusBadCoefficientSyntax);
    EXPECT_EQ(d.coeffs[0], -300);
    EXPECT_EQ(d.cursor, 0);
}

TEST(DecodeCoeffsH26x, ArgumentChecksWriteNothing) {
    const uint8_t bytes[8] = {0x40, 0x70, 0, 0, 0, 0, 0, 0};
    for (Fn fn : kFns) {
        struct Case {
            int null;  // 0 none, 1 bitStream, 2 bitOffset, 3 *bitStream, 4 coeffs, 5 lastIndex
            int32_t offset, qp;
            StatusCode status;
        };
        const bool rec = fn >= RecInter261;
        // The row with offset -1 and quantiser 0 has two faults and expects StatusBadBitOffset, so
        // the offset is checked before the quantiser.
        const Case cases[] = {
            {1, 0, 4, StatusNullPointer}, {2, 0, 4, StatusNullPointer}, {3, 0, 4, StatusNullPointer},
            {4, 0, 4, StatusNullPointer}, {5, 0, 4, StatusNullPointer}, {0, 8, 4, StatusBadBitOffset},
            {0, -1, 0, StatusBadBitOffset}, {0, 0, 0, rec ? StatusBadQuantiser : StatusOk},
            {0, 0, 32, rec ? StatusBadQuantiser : StatusOk},
        };
        for (const Case& c : cases) {
            // The pure decoders take no quantiser, so the two quantiser rows say nothing about
            // them.
            if (c.status == StatusOk) continue;
            // Case 3 passes a valid pointer to a null stream pointer, unlike case 1, where the
            // outer pointer itself is null.
            const uint8_t* p = c.null == 3 ? nullptr : bytes;
            int32_t off = c.offset, last = 99;
            int16_t coeffs[64];
            // Each coefficient holds its own index, so a write at any place shows.
            for (int i = 0; i < 64; ++i) coeffs[i] = static_cast<int16_t>(i);
            const uint8_t** bs = c.null == 1 ? nullptr : &p;
            int32_t* bo = c.null == 2 ? nullptr : &off;
            int16_t* co = c.null == 4 ? nullptr : coeffs;
            int32_t* li = c.null == 5 ? nullptr : &last;
            StatusCode s = StatusOk;
            switch (fn) {
            case DecInter263: s = zvoiDecodeCoeffsInter_H263_1u16s(bs, bo, co, li, 0, 0); break;
            case DecIntra263: s = zvoiDecodeCoeffsIntra_H263_1u16s(bs, bo, co, li, 0, 0, 0); break;
            case DecInter261: s = zvoiDecodeCoeffsInter_H261_1u16s(bs, bo, co, li, 0); break;
            case DecIntra261: s = zvoiDecodeCoeffsIntra_H261_1u16s(bs, bo, co, li, 0); break;
            case RecInter261: s = zvoiReconstructCoeffsInter_H261_1u16s(bs, bo, co, li, c.qp); break;
            case RecIntra261: s = zvoiReconstructCoeffsIntra_H261_1u16s(bs, bo, co, li, c.qp); break;
            case RecInter263: s = zvoiReconstructCoeffsInter_H263_1u16s(bs, bo, co, li, c.qp, 0); break;
            case RecIntra263: s = zvoiReconstructCoeffsIntra_H263_1u16s(bs, bo, co, li, 1, c.qp, 0, 0, 0); break;
            }
            EXPECT_EQ(s, c.status) << "fn " << fn << " null " << c.null;
            // After a refusal the last index, the offset, the stream pointer and the block must be
            // just as they were passed in, so the caller can go on from the same position.
            EXPECT_EQ(last, 99);
            EXPECT_EQ(off, c.offset);
            EXPECT_EQ(p, c.null == 3 ? nullptr : bytes);
            for (int i = 0; i < 64; ++i) EXPECT_EQ(coeffs[i], i);
        }
    }
}

}  // namespace
