// MPEG-4 part 2 coefficient decoding, TCOEF and reversible codes, forward and
// backward: every code word of each table, the escapes at their edges, random
// blocks and random bits against the bit-by-bit reference, the cursor rules,
// and streams placed flush against inaccessible pages.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "core/scan.h"
#include "mpeg4/mpeg4_coef_code_lists.h"
#include "mpeg4/mpeg4_decode_coeffs.h"
#include "tests/support/plane.h"
#include "tests/support/ref_mpeg4_coeffs.h"
#include "tests/support/rng.h"
#include "zvopix.h"

namespace {

using namespace zvopix::test;

constexpr RefMpeg4Table kTables[4] = {RefMpeg4Table::IntraTcoef, RefMpeg4Table::InterTcoef,
                                      RefMpeg4Table::IntraReversible, RefMpeg4Table::InterReversible};

bool IsIntra(RefMpeg4Table t) { return t == RefMpeg4Table::IntraTcoef || t == RefMpeg4Table::IntraReversible; }
bool IsReversible(RefMpeg4Table t) {
    return t == RefMpeg4Table::IntraReversible || t == RefMpeg4Table::InterReversible;
}

// A forward decode through the export of the table's kind.
struct Decoded {
    StatusCode status;
    int32_t lastIndex;
    int16_t coeffs[64];
    const uint8_t* end;
    int32_t endOffset;
};

Decoded DecodeForward(RefMpeg4Table t, const uint8_t* data, int32_t offset, int32_t scan, int32_t dcCodedApart = 0,
                      int16_t dc = 0) {
    Decoded d{};
    memset(d.coeffs, 0x5A, sizeof d.coeffs);
    d.coeffs[0] = dc;
    d.end = data;
    d.endOffset = offset;
    d.lastIndex = 99;
    const int32_t rvlc = IsReversible(t);
    d.status = IsIntra(t) ? zvoiDecodeCoeffsIntra_MPEG4_1u16s(&d.end, &d.endOffset, d.coeffs, &d.lastIndex, rvlc,
                                                              dcCodedApart, scan)
                          : zvoiDecodeCoeffsInter_MPEG4_1u16s(&d.end, &d.endOffset, d.coeffs, &d.lastIndex, rvlc, scan);
    return d;
}

Decoded DecodeBackward(RefMpeg4Table t, const uint8_t* data, int32_t offset, int32_t dcCodedApart = 0,
                       int16_t dc = 0) {
    Decoded d{};
    memset(d.coeffs, 0x5A, sizeof d.coeffs);
    d.coeffs[0] = dc;
    d.end = data;
    d.endOffset = offset;
    d.lastIndex = 99;
    d.status = IsIntra(t) ? zvoiDecodeCoeffsIntraRVLCBack_MPEG4_1u16s(&d.end, &d.endOffset, d.coeffs, &d.lastIndex,
                                                                      dcCodedApart)
                          : zvoiDecodeCoeffsInterRVLCBack_MPEG4_1u16s(&d.end, &d.endOffset, d.coeffs, &d.lastIndex);
    return d;
}

int64_t BitPos(const Decoded& d, const uint8_t* data) { return (d.end - data) * 8 + d.endOffset; }

// Scan argument that gives transmission order.
int32_t TransmissionScan(RefMpeg4Table t) { return IsIntra(t) ? 3 : 2; }

struct Coeff {
    int last, run, level;
};

std::vector<Coeff> AllCodes(RefMpeg4Table t) {
    std::vector<Coeff> out;
    if (IsReversible(t)) {
        for (const auto& c : zvopix::Mpeg4ReversibleTcoefCodes)
            out.push_back(IsIntra(t) ? Coeff{c.intraLast, c.intraRun, c.intraLevel}
                                     : Coeff{c.interLast, c.interRun, c.interLevel});
    } else {
        for (const auto& c : IsIntra(t) ? zvopix::Mpeg4IntraTcoefCodes : zvopix::Mpeg4InterTcoefCodes)
            out.push_back({c.last, c.run, c.level});
    }
    return out;
}

TEST(DecodeCoeffsMpeg4, EveryCodeWordWithBothSignsForwardAndBackward) {
    for (RefMpeg4Table t : kTables) {
        const std::vector<Coeff> codes = AllCodes(t);
        EXPECT_EQ(codes.size(), IsReversible(t) ? 169u : 102u);
        for (const Coeff& c : codes) {
            for (int sign : {1, -1}) {
                SCOPED_TRACE(testing::Message() << "table " << static_cast<int>(t) << " last " << c.last << " run "
                                                << c.run << " level " << sign * c.level);
                WordBitWriter w;
                w.Put(0, 32);  // the four readable bytes before the data
                w.Put(0b101, 3);
                if (IsReversible(t)) RefPutMpeg4Coeff(w, t, 1, 0, 1, 0);  // the previous block's last code
                const int64_t first = static_cast<int64_t>(w.bits());
                RefPutMpeg4Coeff(w, t, c.last, c.run, sign * c.level, 0);
                if (!c.last) RefPutMpeg4Coeff(w, t, 1, 0, 1, 0);
                const int64_t end = static_cast<int64_t>(w.bits());
                const std::vector<uint8_t> bytes = w.Bytes();

                const Decoded d = DecodeForward(t, bytes.data() + first / 8, static_cast<int32_t>(first % 8),
                                                TransmissionScan(t));
                ASSERT_EQ(d.status, StatusOk);
                EXPECT_EQ(d.coeffs[c.run], sign * c.level);
                EXPECT_EQ(d.lastIndex, c.last ? c.run : c.run + 1);
                EXPECT_EQ(BitPos(d, bytes.data() + first / 8) + first / 8 * 8, end);
                if (!c.last) {
                    EXPECT_EQ(d.coeffs[c.run + 1], 1);
                }

                if (!IsReversible(t)) continue;
                // Backwards from the last bit: the same block, the cursor on
                // the sign bit of the previous block's code.
                const Decoded b = DecodeBackward(t, bytes.data() + (end - 1) / 8, static_cast<int32_t>((end - 1) % 8));
                ASSERT_EQ(b.status, StatusOk);
                for (int i = 0; i < 64; ++i) ASSERT_EQ(b.coeffs[i], d.coeffs[i]) << i;
                EXPECT_EQ(b.lastIndex, d.lastIndex);
                EXPECT_EQ(BitPos(b, bytes.data() + (end - 1) / 8) + (end - 1) / 8 * 8, first - 1);
            }
        }
    }
}

// Random bits from random offsets decode exactly as the reference decodes
// them: status, coefficients, last index and cursor, valid or not.
TEST(DecodeCoeffsMpeg4, RandomBitsMatchTheReference) {
    const uint64_t seed = 0x4d504734;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Rng rng(seed);
    for (int iter = 0; iter < 40000; ++iter) {
        const RefMpeg4Table t = kTables[iter & 3];
        std::vector<uint8_t> bytes(300);  // room for 64 codes of 30 bits either way
        // Mostly sparse bits so that long codes and escapes come up.
        const int density = static_cast<int>(rng.Range(0, 3));
        for (auto& b : bytes) {
            b = rng.Byte();
            for (int k = 0; k < density; ++k) b &= rng.Byte();
        }
        const int32_t offset = static_cast<int32_t>(rng.Range(0, 7));
        const int32_t scan = static_cast<int32_t>(rng.Range(-1, 3));
        const int32_t dcApart = IsIntra(t) ? static_cast<int32_t>(rng.Range(0, 1)) : 0;
        const int start = dcApart ? 0 : -1;

        int16_t ref[64] = {};
        ref[0] = dcApart ? 77 : 0;
        const uint8_t* table = IsIntra(t) ? zvopix::Mpeg4DecodeScan<true>(scan) : zvopix::Mpeg4DecodeScan<false>(scan);
        const RefBlockResult r = RefDecodeMpeg4Block(bytes.data(), offset, t, start, table, ref);
        const Decoded d = DecodeForward(t, bytes.data(), offset, scan, dcApart, 77);
        ASSERT_EQ(d.status, r.status) << iter;
        ASSERT_EQ(d.lastIndex, r.lastIndex) << iter;
        for (int i = 0; i < 64; ++i) ASSERT_EQ(d.coeffs[i], ref[i]) << iter << " at " << i;
        ASSERT_EQ(BitPos(d, bytes.data()), r.status == StatusOk ? r.endPos : offset) << iter;

        if (!IsReversible(t)) continue;
        int16_t refBack[64] = {};
        refBack[0] = dcApart ? 77 : 0;
        const int64_t from = 260 * 8 + offset;
        const RefBlockResult rb = RefDecodeMpeg4BlockBack(bytes.data(), from, t, start, refBack);
        const Decoded b = DecodeBackward(t, bytes.data() + 260, offset, dcApart, 77);
        ASSERT_EQ(b.status, rb.status) << iter;
        ASSERT_EQ(b.lastIndex, rb.lastIndex) << iter;
        for (int i = 0; i < 64; ++i) ASSERT_EQ(b.coeffs[i], refBack[i]) << iter << " at " << i;
        ASSERT_EQ(BitPos(b, bytes.data()), rb.status == StatusOk ? rb.endPos : from) << iter;
    }
}

// Random blocks coded with every form a coefficient can take, in every scan,
// decoded forwards and (reversible codes) backwards.
TEST(DecodeCoeffsMpeg4, RandomBlocksRoundTripInEveryScan) {
    const uint64_t seed = 0x6d703464;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Rng rng(seed);
    for (int iter = 0; iter < 4000; ++iter) {
        const RefMpeg4Table t = kTables[iter & 3];
        const int32_t scan = static_cast<int32_t>(rng.Range(-1, 3));
        const int32_t dcApart = IsIntra(t) ? static_cast<int32_t>(rng.Range(0, 1)) : 0;
        const uint8_t* table = IsIntra(t) ? zvopix::Mpeg4DecodeScan<true>(scan) : zvopix::Mpeg4DecodeScan<false>(scan);
        int16_t expect[64] = {};
        expect[0] = dcApart ? -5 : 0;
        WordBitWriter w;
        const int32_t offset = static_cast<int32_t>(rng.Range(0, 7));
        w.Put(0, offset);
        int pos = dcApart ? 0 : -1;
        const int codes = static_cast<int>(rng.Range(1, 12));
        for (int k = 0; k < codes && pos < 62; ++k) {
            const int run = static_cast<int>(rng.Range(0, std::min(40, 62 - pos - 1)));
            const bool last = k == codes - 1 || pos + run + 1 >= 62;
            int level = static_cast<int>(rng.Range(1, rng.Bit() ? 3 : 2047));
            if (rng.Bit()) level = -level;
            // The forms this coefficient can be coded in; pick one.
            std::vector<int> forms;
            uint32_t bits;
            int len;
            const int mag = level < 0 ? -level : level;
            if (IsReversible(t)) {
                if (RefFindCode(t, last, run, mag, &bits, &len)) forms.push_back(0);
                forms.push_back(4);
            } else {
                if (RefFindCode(t, last, run, mag, &bits, &len)) forms.push_back(0);
                const int lmax = RefLmax(t, last, run);
                if (mag > lmax && RefFindCode(t, last, run, mag - lmax, &bits, &len)) forms.push_back(1);
                const int rmax = RefRmax(t, last, mag);
                if (run > rmax && RefFindCode(t, last, run - rmax - 1, mag, &bits, &len)) forms.push_back(2);
                forms.push_back(3);
            }
            RefPutMpeg4Coeff(w, t, last, run, level, forms[static_cast<size_t>(rng.Range(0, forms.size() - 1))]);
            pos += run + 1;
            expect[table[pos]] = static_cast<int16_t>(level);
            if (last) break;
        }
        const int64_t end = static_cast<int64_t>(w.bits());
        const std::vector<uint8_t> bytes = w.Bytes();
        const Decoded d = DecodeForward(t, bytes.data(), offset, scan, dcApart, -5);
        ASSERT_EQ(d.status, StatusOk) << iter;
        EXPECT_EQ(d.lastIndex, pos);
        for (int i = 0; i < 64; ++i) ASSERT_EQ(d.coeffs[i], expect[i]) << iter << " at " << i;
        EXPECT_EQ(BitPos(d, bytes.data()), end);

        if (!IsReversible(t)) continue;
        // Backwards, with a previous block's last code in front.
        WordBitWriter wb;
        wb.Put(0, 4);
        RefPutMpeg4Coeff(wb, t, 1, 3, -2, 4);
        const int64_t prevEnd = static_cast<int64_t>(wb.bits());
        const std::vector<uint8_t> payload = w.Bytes(0);
        for (int64_t i = offset; i < end; ++i) wb.PutBit((payload[static_cast<size_t>(i / 8)] >> (7 - i % 8)) & 1);
        const int64_t last = static_cast<int64_t>(wb.bits()) - 1;
        std::vector<uint8_t> back(4, 0);
        const std::vector<uint8_t> tail = wb.Bytes();
        back.insert(back.end(), tail.begin(), tail.end());
        const Decoded b = DecodeBackward(t, back.data() + 4 + last / 8, static_cast<int32_t>(last % 8), dcApart, -5);
        ASSERT_EQ(b.status, StatusOk) << iter;
        EXPECT_EQ(b.lastIndex, pos);
        // The backward decoders store in transmission order.
        int16_t transmission[64] = {};
        for (int p = 0; p < 64; ++p) transmission[p] = expect[table[p]];
        for (int i = 0; i < 64; ++i) ASSERT_EQ(b.coeffs[i], transmission[i]) << iter << " at " << i;
        EXPECT_EQ(BitPos(b, back.data() + 4), prevEnd - 1);
    }
}

// Streams of hand-built bits: each escape form at its edges, the refused
// patterns and the position overflow, with the status, the coefficient
// decoded and *lastIndex.
TEST(DecodeCoeffsMpeg4, EscapesAndRefusals) {
    struct Case {
        RefMpeg4Table table;
        const char* bits;
        StatusCode status;
        int32_t lastIndex;
        int index;  // raster index of the one coefficient looked at (transmission order)
        int16_t value;
    };
    const Case cases[] = {
        // "0111" s: inter (last 1, run 0, level 1).
        {RefMpeg4Table::InterTcoef, "01111", StatusOk, 0, 0, -1},
        // First form, inter (0, 0, 12) coded: 12 + LMAX 12 = 24; then "0111 0".
        {RefMpeg4Table::InterTcoef, "0000011" "0" "00000100000" "0" "01110", StatusOk, 1, 0, 24},
        // Second form, inter (0, 0, 1) coded: run 0 + RMAX 26 + 1 = 27.
        {RefMpeg4Table::InterTcoef, "0000011" "10" "10" "1" "01110", StatusOk, 28, 27, -1},
        // First form on a last = 1 code: (1, 0, 3) + LMAX(1, 0) 3 = 6.
        {RefMpeg4Table::InterTcoef, "0000011" "0" "00000000101" "0", StatusOk, 0, 0, 6},
        // Third form, level 2047 and -2047 at run 63 from position -1.
        {RefMpeg4Table::InterTcoef, "0000011" "11" "1" "000000" "1" "011111111111" "1", StatusOk, 0, 0, 2047},
        {RefMpeg4Table::IntraTcoef, "0000011" "11" "1" "000101" "1" "100000000001" "1", StatusOk, 5, 5, -2047},
        // Third form refusals: levels 0 and -2048, each marker 0.
        {RefMpeg4Table::InterTcoef, "0000011" "11" "1" "000000" "1" "000000000000" "1", StatusBadCoefficientSyntax, -1, 0, 0},
        {RefMpeg4Table::IntraTcoef, "0000011" "11" "1" "000000" "1" "100000000000" "1", StatusBadCoefficientSyntax, -1, 0, 0},
        {RefMpeg4Table::InterTcoef, "0000011" "11" "1" "000000" "0" "000000000001" "1", StatusBadCoefficientSyntax, -1, 0, 0},
        {RefMpeg4Table::InterTcoef, "0000011" "11" "1" "000000" "1" "000000000001" "0", StatusBadCoefficientSyntax, -1, 0, 0},
        // A second escape after the first or second form.
        {RefMpeg4Table::InterTcoef, "0000011" "0" "0000011" "11" "1" "000000" "1" "000000000001" "1", StatusBadCoefficientSyntax, -1, 0, 0},
        {RefMpeg4Table::IntraTcoef, "0000011" "10" "0000011" "0" "0111" "0", StatusBadCoefficientSyntax, -1, 0, 0},
        // Nine zeros begin no code, after a coded coefficient too.
        {RefMpeg4Table::InterTcoef, "000000000111", StatusBadCoefficientSyntax, -1, 0, 0},
        {RefMpeg4Table::InterTcoef, "10" "0" "000000000", StatusBadCoefficientSyntax, 0, 0, 1},
        // Position 64: run 63 after a coefficient at 0.
        {RefMpeg4Table::InterTcoef, "10" "0" "0000011" "11" "1" "111111" "1" "000000000001" "1", StatusBadCoefficientSyntax, 64, 0, 1},
        // Reversible: (1, 0, 1) inter is "00111" s ... via the escape: level 5 at run 2.
        {RefMpeg4Table::InterReversible, "00001" "1" "000010" "1" "00000000101" "1" "0000" "1", StatusOk, 2, 2, -5},
        {RefMpeg4Table::InterReversible, "00001" "1" "000010" "1" "00000000000" "1" "0000" "1", StatusBadCoefficientSyntax, -1, 0, 0},
        {RefMpeg4Table::IntraReversible, "00001" "1" "000010" "0" "00000000101" "1" "0000" "1", StatusBadCoefficientSyntax, -1, 0, 0},
        {RefMpeg4Table::IntraReversible, "00001" "1" "000010" "1" "00000000101" "0" "0000" "1", StatusBadCoefficientSyntax, -1, 0, 0},
        {RefMpeg4Table::InterReversible, "00001" "1" "000010" "1" "00000000101" "1" "0100" "1", StatusBadCoefficientSyntax, -1, 0, 0},
        // Five zeros begin no reversible code.
        {RefMpeg4Table::IntraReversible, "000001111111", StatusBadCoefficientSyntax, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        WordBitWriter w;
        w.PutString(c.bits);
        const std::vector<uint8_t> bytes = w.Bytes();
        const Decoded d = DecodeForward(c.table, bytes.data(), 0, TransmissionScan(c.table));
        EXPECT_EQ(d.status, c.status);
        EXPECT_EQ(d.lastIndex, c.lastIndex);
        EXPECT_EQ(d.coeffs[c.index], c.value);
        EXPECT_EQ(BitPos(d, bytes.data()), c.status == StatusOk ? static_cast<int64_t>(w.bits()) : 0);
    }
}

// The backward decoder's refusals: a final code with last 0, too many
// coefficients for the block, and a first code whose run carries the block
// below its start (which must not move anything outside the block).
TEST(DecodeCoeffsMpeg4, BackwardRefusals) {
    // Inter (0, 2, 5) then (1, 0, -1), after a previous block's last code.
    {
        WordBitWriter w;
        w.Put(0, 32);
        w.Put(0, 8);
        RefPutMpeg4Coeff(w, RefMpeg4Table::InterReversible, 1, 0, 1, 0);
        const int64_t prev = static_cast<int64_t>(w.bits()) - 1;
        RefPutMpeg4Coeff(w, RefMpeg4Table::InterReversible, 0, 2, 5, 0);
        RefPutMpeg4Coeff(w, RefMpeg4Table::InterReversible, 1, 0, -1, 0);
        const int64_t last = static_cast<int64_t>(w.bits()) - 1;
        const std::vector<uint8_t> bytes = w.Bytes();
        const Decoded b = DecodeBackward(RefMpeg4Table::InterReversible, bytes.data() + last / 8, last % 8);
        ASSERT_EQ(b.status, StatusOk);
        for (int i = 0; i < 64; ++i) EXPECT_EQ(b.coeffs[i], i == 2 ? 5 : i == 3 ? -1 : 0) << i;
        EXPECT_EQ(b.lastIndex, 3);
        EXPECT_EQ(BitPos(b, bytes.data() + last / 8) + last / 8 * 8, prev);
    }
    // The block's final code has last 0: refused at once, nothing stored.
    {
        WordBitWriter w;
        w.Put(0, 32);
        w.Put(0, 8);
        RefPutMpeg4Coeff(w, RefMpeg4Table::InterReversible, 0, 1, 2, 0);
        const int64_t last = static_cast<int64_t>(w.bits()) - 1;
        const std::vector<uint8_t> bytes = w.Bytes();
        const Decoded b = DecodeBackward(RefMpeg4Table::InterReversible, bytes.data() + last / 8, last % 8);
        EXPECT_EQ(b.status, StatusBadCoefficientSyntax);
        EXPECT_EQ(b.lastIndex, 63);
        for (int i = 0; i < 64; ++i) EXPECT_EQ(b.coeffs[i], 0) << i;
        EXPECT_EQ(BitPos(b, bytes.data() + last / 8), last % 8);
    }
    // 65 coefficients at run 0 for an inter block: refused when q reaches -1.
    {
        WordBitWriter w;
        w.Put(0, 32);
        w.Put(0, 8);
        for (int k = 0; k < 65; ++k) RefPutMpeg4Coeff(w, RefMpeg4Table::InterReversible, k == 64, 0, 1, 0);
        const int64_t last = static_cast<int64_t>(w.bits()) - 1;
        const std::vector<uint8_t> bytes = w.Bytes();
        const Decoded b = DecodeBackward(RefMpeg4Table::InterReversible, bytes.data() + last / 8, last % 8);
        EXPECT_EQ(b.status, StatusBadCoefficientSyntax);
        EXPECT_EQ(b.lastIndex, -1);
        for (int i = 0; i < 64; ++i) EXPECT_EQ(b.coeffs[i], 1) << i;
    }
    // Intra, DC coded apart, the only code an escape with run 63: q falls to
    // -1, below the start 0. The block stays as stored and the DC survives.
    {
        WordBitWriter w;
        w.Put(0, 32);
        w.Put(0, 8);
        RefPutMpeg4Coeff(w, RefMpeg4Table::IntraReversible, 1, 63, 9, 4);
        const int64_t last = static_cast<int64_t>(w.bits()) - 1;
        const std::vector<uint8_t> bytes = w.Bytes();
        GuardedMemory mem(64 * sizeof(int16_t), Edge::High);
        int16_t* coeffs = reinterpret_cast<int16_t*>(mem.data());
        for (int i = 0; i < 64; ++i) coeffs[i] = static_cast<int16_t>(100 + i);
        const uint8_t* p = bytes.data() + last / 8;
        int32_t off = last % 8;
        int32_t lastIndex = 99;
        EXPECT_EQ(zvoiDecodeCoeffsIntraRVLCBack_MPEG4_1u16s(&p, &off, coeffs, &lastIndex, 1),
                  StatusBadCoefficientSyntax);
        EXPECT_EQ(lastIndex, -1);
        EXPECT_EQ(coeffs[0], 100);
        EXPECT_EQ(coeffs[63], 9);
        for (int i = 1; i < 63; ++i) EXPECT_EQ(coeffs[i], 0) << i;
        for (uint8_t* g = mem.begin(); g < mem.data(); ++g) ASSERT_EQ(*g, kGuardByte);
        EXPECT_EQ(p, bytes.data() + last / 8);
        EXPECT_EQ(off, last % 8);
    }
}

// The cursor checks and the DC kept when coded apart, for the four exports.
TEST(DecodeCoeffsMpeg4, ArgumentChecksWriteNothing) {
    WordBitWriter w;
    w.PutString("01111");
    const std::vector<uint8_t> bytes = w.Bytes();
    using Fn = StatusCode (*)(const uint8_t**, int32_t*, int16_t*, int32_t*);
    const Fn fns[4] = {
        [](const uint8_t** b, int32_t* o, int16_t* c, int32_t* l) { return zvoiDecodeCoeffsInter_MPEG4_1u16s(b, o, c, l, 0, 0); },
        [](const uint8_t** b, int32_t* o, int16_t* c, int32_t* l) { return zvoiDecodeCoeffsIntra_MPEG4_1u16s(b, o, c, l, 1, 1, 0); },
        [](const uint8_t** b, int32_t* o, int16_t* c, int32_t* l) { return zvoiDecodeCoeffsInterRVLCBack_MPEG4_1u16s(b, o, c, l); },
        [](const uint8_t** b, int32_t* o, int16_t* c, int32_t* l) { return zvoiDecodeCoeffsIntraRVLCBack_MPEG4_1u16s(b, o, c, l, 1); },
    };
    struct Case {
        bool nullStream, nullPointer, nullOffset, nullCoeffs, nullLast;
        int32_t offset;
        StatusCode status;
    };
    const Case cases[] = {
        {true, false, false, false, false, 0, StatusNullPointer},  {false, true, false, false, false, 0, StatusNullPointer},
        {false, false, true, false, false, 0, StatusNullPointer},  {false, false, false, true, false, 0, StatusNullPointer},
        {false, false, false, false, true, 0, StatusNullPointer},  {false, false, false, false, false, 8, StatusBadBitOffset},
        {false, false, false, false, false, -1, StatusBadBitOffset}, {true, false, false, false, false, 8, StatusNullPointer},
    };
    for (const Fn fn : fns) {
        for (const Case& c : cases) {
            const uint8_t* p = c.nullPointer ? nullptr : bytes.data();
            int32_t off = c.offset;
            int16_t coeffs[64];
            for (int i = 0; i < 64; ++i) coeffs[i] = static_cast<int16_t>(i);
            int32_t lastIndex = 99;
            EXPECT_EQ(fn(c.nullStream ? nullptr : &p, c.nullOffset ? nullptr : &off, c.nullCoeffs ? nullptr : coeffs,
                         c.nullLast ? nullptr : &lastIndex),
                      c.status);
            EXPECT_EQ(lastIndex, 99);
            EXPECT_EQ(off, c.offset);
            EXPECT_EQ(p, c.nullPointer ? nullptr : bytes.data());
            for (int i = 0; i < 64; ++i) EXPECT_EQ(coeffs[i], i);
        }
    }
    // Intra with the DC coded apart: the first code lands at position run + 1.
    WordBitWriter w2;
    RefPutMpeg4Coeff(w2, RefMpeg4Table::IntraTcoef, 1, 2, -2, 0);
    const std::vector<uint8_t> b2 = w2.Bytes();
    const Decoded d = DecodeForward(RefMpeg4Table::IntraTcoef, b2.data(), 0, 0, 1, 321);
    ASSERT_EQ(d.status, StatusOk);
    EXPECT_EQ(d.coeffs[0], 321);
    EXPECT_EQ(d.coeffs[zvopix::ZigzagScanTable[3]], -2);
    EXPECT_EQ(d.lastIndex, 3);
    // scan 2: transmission order for inter, alternate-horizontal for intra.
    WordBitWriter w3;
    RefPutMpeg4Coeff(w3, RefMpeg4Table::InterTcoef, 1, 14, 1, 0);
    const std::vector<uint8_t> b3 = w3.Bytes();
    EXPECT_EQ(DecodeForward(RefMpeg4Table::InterTcoef, b3.data(), 0, 2).coeffs[14], 1);
    WordBitWriter w4;
    RefPutMpeg4Coeff(w4, RefMpeg4Table::IntraTcoef, 1, 14, 1, 0);
    const std::vector<uint8_t> b4 = w4.Bytes();
    EXPECT_EQ(DecodeForward(RefMpeg4Table::IntraTcoef, b4.data(), 0, 2).coeffs[zvopix::AlternateHorizontalScanTable[14]], 1);
}

// Blocks whose data ends four bytes before an inaccessible page (forwards) or
// starts four bytes after one (backwards): no read beyond the contract.
TEST(DecodeCoeffsMpeg4, ReadsStayWithinFourBytesOfTheData) {
    Rng rng(0x70616765);
    for (int iter = 0; iter < 400; ++iter) {
        const RefMpeg4Table t = kTables[iter & 3];
        WordBitWriter w;
        const int32_t offset = static_cast<int32_t>(rng.Range(0, 7));
        w.Put(0, offset);
        const int codes = static_cast<int>(rng.Range(1, 6));
        for (int k = 0; k < codes; ++k)
            RefPutMpeg4Coeff(w, t, k == codes - 1, static_cast<int>(rng.Range(0, 4)), rng.Bit() ? 1 : -1,
                             rng.Bit() ? 0 : (IsReversible(t) ? 4 : 3));
        const std::vector<uint8_t> bytes = w.Bytes(4);
        GuardedMemory fwd(bytes.size(), Edge::High);
        memcpy(fwd.data(), bytes.data(), bytes.size());
        const Decoded d = DecodeForward(t, fwd.data(), offset, TransmissionScan(t));
        ASSERT_EQ(d.status, StatusOk);
        if (!IsReversible(t)) continue;
        // Backwards: the block's first bit lies four bytes after the page, the
        // previous block's last code (a 30-bit escape) right before it.
        WordBitWriter wb;
        wb.Put(0, 2 + offset);
        RefPutMpeg4Coeff(wb, t, 1, 1, 1, 4);
        const std::vector<uint8_t> payload = w.Bytes(0);
        for (size_t i = static_cast<size_t>(offset); i < w.bits(); ++i) wb.PutBit((payload[i / 8] >> (7 - i % 8)) & 1);
        const int64_t last = static_cast<int64_t>(wb.bits()) - 1;
        const std::vector<uint8_t> back = wb.Bytes(0);
        GuardedMemory bwd(back.size(), Edge::Low);
        memcpy(bwd.data(), back.data(), back.size());
        const Decoded b = DecodeBackward(t, bwd.data() + last / 8, static_cast<int32_t>(last % 8));
        ASSERT_EQ(b.status, StatusOk);
        for (int i = 0; i < 64; ++i) ASSERT_EQ(b.coeffs[i], d.coeffs[i]) << i;
        EXPECT_EQ(BitPos(b, bwd.data()), 31 + offset);
    }
}

}  // namespace
