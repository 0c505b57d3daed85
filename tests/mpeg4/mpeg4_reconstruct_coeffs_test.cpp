// MPEG-4 inter coefficient reconstruction: random blocks of TCOEF and
// reversible codes against the reference decoder and the dequantisation rules,
// known answers, and the checks of the record before anything is decoded.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "core/scan.h"
#include "tests/support/plane.h"
#include "tests/support/ref_mpeg4_coeffs.h"
#include "tests/support/ref_mpeg4_quant.h"
#include "tests/support/rng.h"
#include "zvopix.h"

namespace {

using namespace zvopix::test;

// Checks zvoiReconstructCoeffsInter_MPEG4_1u16s, which decodes one inter block and dequantises it
// in a single call. Record builds the quantiser record that call needs, Call runs it and captures
// everything it changed, and Model works out the same Result from the reference decoder and the
// quantiser rules. RandomBlock writes the streams both sides read in the random test, while the
// other tests use hand-written bits and bad arguments. Record points into its own storage, by
// default one byte off alignment, so a copy would still refer to the original object.
struct Record {
    alignas(16) uint8_t storage[160 + 16];
    uint8_t* buffer;
    Record(const uint8_t* matrix, int32_t depth, int offset = 1) : buffer(storage + offset) {
        EXPECT_EQ(zvoiQuantInvInterInit_MPEG4(matrix, buffer, depth), StatusOk);
    }
};

struct Result {
    StatusCode status;
    int32_t lastIndex;
    int16_t coeffs[64];
    int64_t cursor;
};

// Splits the bit position into a byte pointer and an offset of 0 to 7, so pos 13 starts at byte 1,
// bit 5. The moved cursor is folded back into one bit position, which can be compared directly
// with the model's.
Result Call(const uint8_t* data, int64_t pos, int32_t rvlc, int32_t scan, const uint8_t* record, int32_t qp) {
    Result r{};
    // The outputs start dirty: a position that should be cleared but is left alone shows as 0x3C3
    // instead of 0, and an unwritten last index as 99.
    for (int16_t& c : r.coeffs) c = 0x3C3;
    r.lastIndex = 99;
    const uint8_t* p = data + pos / 8;
    int32_t off = static_cast<int32_t>(pos % 8);
    r.status = zvoiReconstructCoeffsInter_MPEG4_1u16s(&p, &off, r.coeffs, &r.lastIndex, rvlc, scan, record, qp);
    r.cursor = (p - data) * 8 + off;
    return r;
}

// The model: the reference decoder, then each stored level by the rules.
Result Model(const uint8_t* data, int64_t pos, int32_t rvlc, int32_t scan, const uint8_t* matrix, int32_t depth,
             int32_t qp) {
    Result r{};
    // The cursor advances only for a good block; after a failure it is expected back at the start.
    r.cursor = pos;
    // Only scan 1 selects the alternate-vertical table; 0, 2 and 3 all give zigzag.
    const uint8_t* table = scan == 1 ? zvopix::AlternateVerticalScanTable : zvopix::ZigzagScanTable;
    int16_t levels[64] = {};
    const RefBlockResult b = RefDecodeMpeg4Block(data, pos, rvlc ? RefMpeg4Table::InterReversible : RefMpeg4Table::InterTcoef,
                                                 -1, table, levels);
    r.status = b.status;
    r.lastIndex = b.lastIndex;
    if (b.status == StatusOk) r.cursor = b.endPos;
    memcpy(r.coeffs, levels, sizeof levels);
    if (rvlc && b.status != StatusOk) return r;  // raw levels after a failure
    if (rvlc || b.status == StatusOk) {
        RefQuantInvInter_MPEG4(r.coeffs, 63, matrix, depth, qp);
        return r;
    }
    // A failed TCOEF block: each stored level dequantised, no mismatch step.
    const int64_t lo = -(int64_t{1} << (depth + 3)), hi = (int64_t{1} << (depth + 3)) - 1;
    for (int i = 0; i < 64; ++i) {
        const int64_t l = levels[i], a = l < 0 ? -l : l;
        if (l == 0) continue;
        // With a matrix, level 1, weight 16 and qp 2 give 3 * 16 * 2 / 16 = 6. Without one, level
        // 1 at qp 4 gives 8 + 3 = 11 and level 2 at qp 5 gives 20 + 5 = 25. The sign is put back
        // afterwards and the result clamped, to -2048..2047 at depth 8.
        const int64_t v = matrix ? (2 * a + 1) * matrix[i] * qp / 16 : 2 * qp * a + ((qp & 1) ? qp : qp - 1);
        const int64_t s = l < 0 ? -v : v;
        r.coeffs[i] = static_cast<int16_t>(s < lo ? lo : s > hi ? hi : s);
    }
    return r;
}

// Writes lead zero bits, so that the block can start inside a byte, then up to 14 coefficients.
// pos is the scan index of the coefficient written last, so the next one lands on pos + run + 1.
std::vector<uint8_t> RandomBlock(Rng& rng, bool rvlc, int lead) {
    WordBitWriter w;
    w.Put(0, lead);
    const RefMpeg4Table t = rvlc ? RefMpeg4Table::InterReversible : RefMpeg4Table::InterTcoef;
    int pos = -1;
    const int n = static_cast<int>(rng.Range(1, 14));
    for (int k = 0; k < n; ++k) {
        const int run = static_cast<int>(rng.Bit() ? rng.Range(0, 2) : rng.Range(0, 12));
        // Stopping here leaves the block without a last coefficient, because a coefficient written
        // with last set would already have ended the loop. Such streams test how both decoders
        // handle a missing end.
        if (pos + run + 1 > 63) break;
        // Index 63 must carry the last flag, since no coefficient can follow it.
        const int last = k == n - 1 || pos + run + 1 == 63;
        uint32_t bits;
        int length;
        int mag = static_cast<int>(rng.Range(1, 3));
        int form = rvlc ? 4 : 3;
        // Three times in four a small level is tried with a regular code. If that is skipped or
        // the table has no code for the event, the level is drawn anew from 1 to 2047 and written
        // in form 3, or form 4 for reversible codes.
        if (rng.Range(0, 3) != 0 && RefFindCode(t, last, run, mag, &bits, &length)) form = 0;
        else mag = static_cast<int>(rng.Range(1, 2047));
        RefPutMpeg4Coeff(w, t, last, run, rng.Bit() ? -mag : mag, form);
        pos += run + 1;
        if (last) break;
    }
    return w.Bytes();
}

TEST(ReconstructCoeffsMPEG4, RandomBlocksMatchTheModel) {
    const uint64_t seed = 0x52454334;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Rng rng(seed);
    for (int iter = 0; iter < 3000; ++iter) {
        const int32_t depth = static_cast<int32_t>(rng.Range(4, 12));
        std::vector<uint8_t> matrix(64);
        for (auto& m : matrix) m = static_cast<uint8_t>(rng.Range(1, 255));
        const bool weighted = rng.Bit();
        // The quantiser limit follows the depth: depth 8 allows 1 to 31, depth 4 only 1.
        const int32_t qp = static_cast<int32_t>(rng.Range(1, (1 << (depth - 3)) - 1));
        const int32_t rvlc = static_cast<int32_t>(rng.Range(0, 1));
        const int32_t scan = static_cast<int32_t>(rng.Range(0, 3));
        const int lead = static_cast<int>(rng.Range(0, 7));
        std::vector<uint8_t> bytes = RandomBlock(rng, rvlc != 0, lead);
        if (iter % 4 == 3)  // damaged streams
            bytes[static_cast<size_t>(rng.Range(0, static_cast<int64_t>(bytes.size()) - 5))] ^= static_cast<uint8_t>(1 << rng.Range(0, 7));
        // Runs through all sixteen placements of the record relative to a 16-byte boundary.
        Record rec(weighted ? matrix.data() : nullptr, depth, static_cast<int>(iter & 15));
        GuardedMemory mem(bytes.size(), Edge::High);
        memcpy(mem.data(), bytes.data(), bytes.size());
        const Result got = Call(mem.data(), lead, rvlc, scan, rec.buffer, qp);
        const Result want = Model(mem.data(), lead, rvlc, scan, weighted ? matrix.data() : nullptr, depth, qp);
        // Failed blocks are compared in full as well, so the cursor and the partly filled
        // coefficients after an error are part of the contract.
        ASSERT_EQ(got.status, want.status) << iter;
        ASSERT_EQ(got.lastIndex, want.lastIndex) << iter;
        ASSERT_EQ(got.cursor, want.cursor) << iter;
        for (int i = 0; i < 64; ++i) ASSERT_EQ(got.coeffs[i], want.coeffs[i]) << iter << " at " << i;
    }
}

TEST(ReconstructCoeffsMPEG4, KnownAnswers) {
    uint8_t w16[64];
    // A weight of 16 cancels the division by 16, leaving (2 * level + 1) * qp.
    memset(w16, 16, sizeof w16);
    struct Case {
        const uint8_t* matrix;
        int32_t depth, qp, scan;
        const char* bits;
        int at;
        int16_t value, c63;
    };
    // In the fourth case 2 * 31 * 2047 + 31 = 126945 is clamped to 2047. The last two cases hold
    // two values of 11, an even sum, yet index 63 stays 0: without a matrix there is no mismatch
    // step.
    const Case cases[] = {
        {nullptr, 8, 4, 0, "0111" "0", 0, 11, 0},
        {nullptr, 8, 4, 0, "0111" "1", 0, -11, 0},
        {nullptr, 8, 5, 0, "0000011" "11" "1" "000000" "1" "000000000010" "1", 0, 25, 0},
        {nullptr, 8, 31, 0, "0000011" "11" "1" "000000" "1" "011111111111" "1", 0, 2047, 0},
        {w16, 8, 2, 0, "0111" "0", 0, 6, 1},     // sum 6, even: 63 becomes 1
        {w16, 8, 2, 0, "0111" "1", 0, -6, 1},
        {w16, 8, 3, 0, "0111" "0", 0, 9, 0},     // sum 9, odd
        {nullptr, 8, 4, 2, "10" "0" "0111" "0", 1, 11, 0},  // scan 2 is zigzag: position 1 at raster 1
        {nullptr, 8, 4, 1, "10" "0" "0111" "0", 8, 11, 0},  // alternate-vertical: position 1 at raster 8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        WordBitWriter w;
        w.PutString(c.bits);
        const std::vector<uint8_t> bytes = w.Bytes();
        Record rec(c.matrix, c.depth);
        const Result r = Call(bytes.data(), 0, 0, c.scan, rec.buffer, c.qp);
        ASSERT_EQ(r.status, StatusOk);
        EXPECT_EQ(r.coeffs[c.at], c.value);
        EXPECT_EQ(r.coeffs[63], c.c63);
        // The cursor must stop right behind the sign bit of the last coefficient, not at the end
        // of the padded bytes.
        EXPECT_EQ(r.cursor, static_cast<int64_t>(w.bits()));
    }
}

// The record and qp are checked before anything is decoded, in both forms.
TEST(ReconstructCoeffsMPEG4, RefusalsLeaveEverythingUntouched) {
    // The first five bits, 01110, are a complete block with one coefficient, so a refusal cannot
    // be blamed on the stream.
    const uint8_t bytes[8] = {0x70, 0, 0, 0, 0, 0, 0, 0};
    Record inter(nullptr, 8), depth4(nullptr, 4);
    alignas(16) uint8_t intra[176];
    ASSERT_EQ(zvoiQuantInvIntraInit_MPEG4(nullptr, intra, 8), StatusOk);
    struct Case {
        const uint8_t* record;
        int32_t qp, offset;
        bool nullStream;
        StatusCode status;
    };
    // Two cases carry several errors to pin the order of the checks: a bad bit offset is reported
    // before a null record, and a null stream before a record of the wrong kind.
    const Case cases[] = {
        {nullptr, 4, 0, false, StatusNullPointer},     {intra, 4, 0, false, StatusRecordMismatch},
        {inter.buffer, 0, 0, false, StatusBadQuantiser}, {inter.buffer, 32, 0, false, StatusBadQuantiser},
        {depth4.buffer, 2, 0, false, StatusBadQuantiser}, {inter.buffer, 4, 8, false, StatusBadBitOffset},
        {nullptr, 0, 8, false, StatusBadBitOffset},    {intra, 0, 0, true, StatusNullPointer},
    };
    for (int32_t rvlc : {0, 1}) {
        for (const Case& c : cases) {
            const uint8_t* p = c.nullStream ? nullptr : bytes;
            int32_t off = c.offset, last = 99;
            int16_t coeffs[64];
            // Each coefficient holds its own index, so clearing or moving the block would be
            // noticed.
            for (int i = 0; i < 64; ++i) coeffs[i] = static_cast<int16_t>(i);
            EXPECT_EQ(zvoiReconstructCoeffsInter_MPEG4_1u16s(&p, &off, coeffs, &last, rvlc, 0, c.record, c.qp), c.status);
            EXPECT_EQ(p, c.nullStream ? nullptr : bytes);
            EXPECT_EQ(off, c.offset);
            EXPECT_EQ(last, 99);
            for (int i = 0; i < 64; ++i) EXPECT_EQ(coeffs[i], i);
        }
    }
    int16_t coeffs[64];
    int32_t last = 0;
    const uint8_t* p = bytes;
    int32_t off = 0;
    // The same depth 4 record that refused qp 2 accepts qp 1, the top of its range.
    EXPECT_EQ(zvoiReconstructCoeffsInter_MPEG4_1u16s(&p, &off, coeffs, &last, 0, 0, depth4.buffer, 1), StatusOk);
    // Here the address of the stream pointer is null, not the stream pointer itself as in the
    // table above.
    EXPECT_EQ(zvoiReconstructCoeffsInter_MPEG4_1u16s(nullptr, &off, coeffs, &last, 0, 0, depth4.buffer, 1), StatusNullPointer);
}

}  // namespace
