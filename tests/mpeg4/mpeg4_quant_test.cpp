// MPEG-4 quantiser records and the quantisers that read them: the record
// layout and its refusals, every form against the reference model over every
// bit depth and qp, known answers worked out from the rules, and the checks.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "tests/support/guarded_block.h"
#include "tests/support/ref_mpeg4_quant.h"
#include "tests/support/rng.h"
#include "zvopix.h"

namespace {

using namespace zvopix::test;

// One tag for each kind of record: forward inter, forward intra, inverse inter and inverse intra.
// Read as a little-endian number the first letter is the low byte, so 0x55, a U, ends the first
// value.
constexpr uint32_t kTagUAMC = 0x434D4155, kTagTAMC = 0x434D4154, kTagSAMC = 0x434D4153, kTagRAMC = 0x434D4152;

// A record buffer of the size GetSize reports, at a chosen distance past a
// 16-byte boundary.
struct RecordBuffer {
    // Large enough for the bigger record at the furthest offset used: 15 + 412 bytes.
    alignas(16) uint8_t storage[512 + 16];
    // Points into this object's own storage, so a copied RecordBuffer would still point at the
    // source. The arrays further down construct their elements in place.
    uint8_t* buffer;
    explicit RecordBuffer(int offset = 0) : buffer(storage + offset) { memset(storage, 0xA5, sizeof storage); }
    template <class T>
    T At(int byte) const {  // a field of the record, which sits at storage + 16 when offset is 1..15
        T v;
        // Rounds the offset up to a multiple of 16, as the init functions do: 0 stays 0, while 1
        // and 15 both become 16.
        const uint8_t* rec = storage + ((buffer - storage + 15) & ~15);
        // Copies the bytes out rather than casting the pointer, so T needs no alignment of its
        // own.
        memcpy(&v, rec + byte, sizeof v);
        return v;
    }
};

// The order is relied on: the values index the record arrays in ArgumentChecksWriteNothing, and k
// < InvInter there means a forward kind.
enum Kind { FwdInter, FwdIntra, InvInter, InvIntra };

StatusCode Init(Kind kind, const uint8_t* matrix, uint8_t* buffer, int32_t depth) {
    switch (kind) {
    case FwdInter: return zvoiQuantInterInit_MPEG4(matrix, buffer, depth);
    case FwdIntra: return zvoiQuantIntraInit_MPEG4(matrix, buffer, depth);
    case InvInter: return zvoiQuantInvInterInit_MPEG4(matrix, buffer, depth);
    default: return zvoiQuantInvIntraInit_MPEG4(matrix, buffer, depth);
    }
}

// Weights for a random matrix, none of them 0 because the init functions refuse that. About half
// cover the full range and half lie in 8..40.
std::vector<uint8_t> RandomMatrix(Rng& rng) {
    std::vector<uint8_t> m(64);
    for (auto& w : m) w = static_cast<uint8_t>(rng.Bit() ? rng.Range(1, 255) : rng.Range(8, 40));
    // Puts in the two extreme weights on purpose. If both draws hit the same position, the 255
    // replaces the 1.
    m[static_cast<size_t>(rng.Range(0, 63))] = 1;
    m[static_cast<size_t>(rng.Range(0, 63))] = 255;
    return m;
}

// The largest qp a depth accepts: 1 at depth 4, 31 at depth 8 and 511 at depth 12.
int32_t QpBound(int32_t depth) { return (1 << (depth - 3)) - 1; }

// Every qp up to 40 and a spread above, up to the bound of the depth.
std::vector<int32_t> Qps(int32_t depth) {
    std::vector<int32_t> qps;
    // Steps by 1 up to 40 and by 37 from there: 40, 77, 114 and so on.
    for (int32_t qp = 1; qp <= QpBound(depth); qp += qp < 40 ? 1 : 37) qps.push_back(qp);
    // The wide steps may jump over the bound, so it is added when missing. At depth 9 the loop
    // stops after 40 and 63 is appended. The list is not empty here, since the bound is at least 1
    // from depth 4 on.
    if (qps.back() != QpBound(depth)) qps.push_back(QpBound(depth));
    return qps;
}

TEST(QuantRecordsMPEG4, SizesLayoutAndPlacement) {
    int32_t size = 0;
    EXPECT_EQ(zvoiQuantInterGetSize_MPEG4(&size), StatusOk);
    // The tag, the last field checked below, ends at byte 396; the 16 bytes beyond it leave room
    // to move the record up to a 16-byte boundary. The inverse size is 140 + 16 in the same way.
    EXPECT_EQ(size, 412);
    // Cleared so that a call which wrote nothing could not pass on the 412 left from the call
    // before.
    size = 0;
    EXPECT_EQ(zvoiQuantIntraGetSize_MPEG4(&size), StatusOk);
    EXPECT_EQ(size, 412);
    EXPECT_EQ(zvoiQuantInvInterGetSize_MPEG4(&size), StatusOk);
    EXPECT_EQ(size, 156);
    size = 0;
    EXPECT_EQ(zvoiQuantInvIntraGetSize_MPEG4(&size), StatusOk);
    EXPECT_EQ(size, 156);
    EXPECT_EQ(zvoiQuantInterGetSize_MPEG4(nullptr), StatusNullPointer);
    EXPECT_EQ(zvoiQuantInvIntraGetSize_MPEG4(nullptr), StatusNullPointer);

    uint8_t matrix[64];
    for (int i = 0; i < 64; ++i) matrix[i] = static_cast<uint8_t>(i + 1);
    // Overrides the first four entries with weights whose stored forms are easy to work out,
    // including both ends of the range.
    matrix[0] = 1, matrix[1] = 255, matrix[2] = 2, matrix[3] = 16;
    for (int offset : {0, 1, 15}) {
        SCOPED_TRACE(offset);
        RecordBuffer f(offset);
        ASSERT_EQ(zvoiQuantInterInit_MPEG4(matrix, f.buffer, 8), StatusOk);
        // Nothing before the boundary is touched.
        for (int i = 0; i < (offset ? 16 : 0); ++i) EXPECT_EQ(f.storage[i], 0xA5);
        EXPECT_EQ(f.At<uint32_t>(392), kTagUAMC);
        EXPECT_EQ(f.At<int32_t>(384), 8);
        EXPECT_EQ(f.At<int32_t>(388), 1);
        // The inter record stores half of each weight, rounded down, so 1 becomes 0 and 255
        // becomes 127. The reciprocals are 65536 / W rounded down plus 1: 32769 for 2, 4097 for 16
        // and 258 for 255. For W = 1 that would be 65537, which does not fit 16 bits, and 65535 is
        // stored.
        const uint16_t weights[4] = {0, 127, 1, 8}, recips[4] = {65535, 258, 32769, 4097};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(f.At<uint16_t>(2 * i), weights[i]);
            EXPECT_EQ(f.At<uint16_t>(128 + 2 * i), recips[i]);
        }
        // Built over the inter record in the same buffer. This form keeps the weights whole and
        // stores float reciprocals, 64 of which fill bytes 128 to 383, right up to the depth field
        // at 384.
        ASSERT_EQ(zvoiQuantIntraInit_MPEG4(matrix, f.buffer, 9), StatusOk);
        EXPECT_EQ(f.At<uint32_t>(392), kTagTAMC);
        EXPECT_EQ(f.At<int32_t>(384), 9);
        for (int i = 0; i < 64; ++i) {
            EXPECT_EQ(f.At<uint16_t>(2 * i), matrix[i]);
            // The division is done in double and then rounded to float, and the stored value must
            // match that bit for bit.
            EXPECT_EQ(f.At<float>(128 + 4 * i), static_cast<float>(1.0 / matrix[i]));
        }
        ASSERT_EQ(zvoiQuantIntraInit_MPEG4(nullptr, f.buffer, 12), StatusOk);
        // The field at 388 tells whether a matrix was given; a null matrix is valid and leaves it
        // 0.
        EXPECT_EQ(f.At<int32_t>(388), 0);

        RecordBuffer v(offset);
        // The inverse record has no reciprocals, so depth, matrix flag and tag follow the 128
        // bytes of weights directly.
        ASSERT_EQ(zvoiQuantInvInterInit_MPEG4(matrix, v.buffer, 4), StatusOk);
        EXPECT_EQ(v.At<uint32_t>(136), kTagSAMC);
        EXPECT_EQ(v.At<int32_t>(128), 4);
        EXPECT_EQ(v.At<int32_t>(132), 1);
        for (int i = 0; i < 64; ++i) EXPECT_EQ(v.At<uint16_t>(2 * i), matrix[i]);
        ASSERT_EQ(zvoiQuantInvIntraInit_MPEG4(nullptr, v.buffer, 12), StatusOk);
        EXPECT_EQ(v.At<uint32_t>(136), kTagRAMC);
        EXPECT_EQ(v.At<int32_t>(132), 0);
    }
    // The tag is the four letters in memory order.
    RecordBuffer f;
    ASSERT_EQ(zvoiQuantInterInit_MPEG4(nullptr, f.buffer, 8), StatusOk);
    // At offset 0 the record starts at the buffer itself, so the tag can be compared in place.
    EXPECT_EQ(memcmp(f.buffer + 392, "UAMC", 4), 0);
}

TEST(QuantRecordsMPEG4, RefusalsLeaveTheBufferUntouched) {
    uint8_t good[64], zeroFirst[64], zeroLast[64];
    for (int i = 0; i < 64; ++i) good[i] = zeroFirst[i] = zeroLast[i] = 16;
    zeroFirst[0] = 0;
    zeroLast[63] = 0;
    struct Case {
        const uint8_t* matrix;
        bool nullBuffer;
        int32_t depth;
        StatusCode status;
    };
    // The rows with two errors fix the order of the checks: a null buffer is reported before depth
    // 99, and depth 13 before a zero weight. A zero is found in the first as well as in the last
    // position.
    const Case cases[] = {
        {good, true, 8, StatusNullPointer},       {good, true, 99, StatusNullPointer},
        {good, false, 3, StatusOutOfRange},       {good, false, 13, StatusOutOfRange},
        {nullptr, false, -1, StatusOutOfRange},   {zeroFirst, false, 13, StatusOutOfRange},
        {zeroFirst, false, 8, StatusBadQuantiser}, {zeroLast, false, 8, StatusBadQuantiser},
        {zeroLast, false, 12, StatusBadQuantiser},
    };
    for (Kind kind : {FwdInter, FwdIntra, InvInter, InvIntra}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " depth " << c.depth);
            RecordBuffer b(1);
            ASSERT_EQ(Init(kind, good, b.buffer, 8), StatusOk);  // a built record stays as it was
            // Snapshot of the whole storage, including the bytes around the record.
            uint8_t before[sizeof b.storage];
            memcpy(before, b.storage, sizeof before);
            EXPECT_EQ(Init(kind, c.matrix, c.nullBuffer ? nullptr : b.buffer, c.depth), c.status);
            EXPECT_EQ(memcmp(before, b.storage, sizeof before), 0);
        }
        RecordBuffer b;
        // Both ends of the depth range, 4 and 12, are accepted.
        EXPECT_EQ(Init(kind, good, b.buffer, 4), StatusOk);
        EXPECT_EQ(Init(kind, good, b.buffer, 12), StatusOk);
    }
}

// Builds the record of `kind` in a fresh buffer (offset 0 or 1) and runs the
// export and the model on copies of `in`.
struct Runner {
    Kind kind;
    // Borrowed, not copied: the model reads it again on later calls, so the array must outlive the
    // runner and keep the values the record was built from.
    const uint8_t* matrix;
    int32_t depth;
    RecordBuffer rec;
    // EXPECT is used because the fatal ASSERT macros return from the function and cannot stand in
    // a constructor.
    Runner(Kind k, const uint8_t* m, int32_t d, int offset) : kind(k), matrix(m), depth(d), rec(offset) {
        EXPECT_EQ(Init(k, m, rec.buffer, d), StatusOk);
    }
    // Returns levelCount (forward) or 0.
    int32_t Run(int16_t* block, int32_t qp, int32_t lastIndex, int32_t blockType) {
        // Starts at -1 so that a forward call which left the count unset would show. The inverse
        // forms have no count and set 0, which is what Model returns for them.
        int32_t count = -1;
        StatusCode s = StatusOk;
        switch (kind) {
        case FwdInter: s = zvoiQuantInter_MPEG4_16s_C1I(block, rec.buffer, qp, &count); break;
        case FwdIntra: s = zvoiQuantIntra_MPEG4_16s_C1I(block, rec.buffer, qp, &count, blockType); break;
        case InvInter: s = zvoiQuantInvInter_MPEG4_16s_C1I(block, lastIndex, rec.buffer, qp); count = 0; break;
        case InvIntra: s = zvoiQuantInvIntra_MPEG4_16s_C1I(block, lastIndex, rec.buffer, qp, blockType); count = 0; break;
        }
        EXPECT_EQ(s, StatusOk);
        return count;
    }
    // The reference for Run with the same arguments. It works from the matrix, depth and qp
    // directly and does not look at the record, so an error in building the record shows up as a
    // difference too.
    int32_t Model(int16_t* block, int32_t qp, int32_t lastIndex, int32_t blockType) const {
        switch (kind) {
        case FwdInter: return RefQuantInter_MPEG4(block, matrix, depth, qp);
        case FwdIntra: return RefQuantIntra_MPEG4(block, matrix, depth, qp, blockType);
        case InvInter: RefQuantInvInter_MPEG4(block, lastIndex, matrix, depth, qp); return 0;
        default: RefQuantInvIntra_MPEG4(block, lastIndex, matrix, depth, qp, blockType); return 0;
        }
    }
};

TEST(QuantMPEG4, EveryFormMatchesTheModelAtEveryDepthAndQp) {
    const uint64_t seed = 0x4D504734;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Rng rng(seed);
    // Nothing coded, single positions, both sides of the first row's end, both ends of the last
    // row, and two values past the block.
    const int32_t lastIndices[] = {-1, 0, 1, 5, 7, 8, 20, 56, 63, 64, 1000};
    for (int32_t depth = 4; depth <= 12; ++depth) {
        for (Kind kind : {FwdInter, FwdIntra, InvInter, InvIntra}) {
            for (bool weighted : {false, true}) {
                const std::vector<uint8_t> matrix = RandomMatrix(rng);
                // Offset 0 or 1 puts the record either at the start of the buffer or 15 bytes into
                // it.
                Runner runner(kind, weighted ? matrix.data() : nullptr, depth, static_cast<int>(rng.Range(0, 1)));
                for (int32_t qp : Qps(depth)) {
                    for (int iter = 0; iter < 6; ++iter) {
                        const bool forward = kind == FwdInter || kind == FwdIntra;
                        const int32_t lastIndex = lastIndices[rng.Range(0, 10)];
                        // Even passes use block type 0, luma, and odd ones a nonzero type, which
                        // selects the other DC scaler.
                        const int32_t blockType = iter & 1 ? static_cast<int32_t>(rng.Range(1, 3)) : 0;
                        GuardedBlock g(iter & 1 ? Edge::High : Edge::Low);
                        int16_t ref[64];
                        // The index as it takes effect: negative values mean no coefficient, and
                        // 64 or 1000 mean the whole block.
                        const int32_t last = lastIndex < 0 ? -1 : lastIndex > 63 ? 63 : lastIndex;
                        for (int i = 0; i < 64; ++i) {
                            int16_t v = RandomQuantInput(rng);
                            // Forward input is random at all 64 positions. Inverse input must be
                            // zero after the last index, and about half of the levels before it
                            // are kept within -40..40, so that not every result runs into the
                            // clipping range.
                            if (!forward && (i > last || rng.Bit())) v = i > last ? 0 : static_cast<int16_t>(rng.Range(-40, 40));
                            ref[i] = g.block[i] = v;
                        }
                        // The last pass gives the inverse forms a DC from a wide range, whatever
                        // the loop chose.
                        if (!forward && iter == 5 && last >= 0) ref[0] = g.block[0] = static_cast<int16_t>(rng.Range(-2048, 2048));
                        // Both work on the same input, one in the guarded block and one in a plain
                        // array.
                        const int32_t count = runner.Run(g.block, qp, lastIndex, blockType);
                        const int32_t refCount = runner.Model(ref, qp, lastIndex, blockType);
                        for (int i = 0; i < 64; ++i)
                            ASSERT_EQ(g.block[i], ref[i]) << "depth " << depth << " kind " << kind << " weighted "
                                                          << weighted << " qp " << qp << " last " << lastIndex << " at " << i;
                        ASSERT_EQ(count, refCount) << "depth " << depth << " kind " << kind << " qp " << qp;
                        ASSERT_TRUE(g.GuardsIntact());
                    }
                }
            }
        }
    }
}

// Rows after the row of lastIndex are neither read nor written, also with a
// matrix (where only coefficient 63 may change).
TEST(QuantMPEG4, RowsAfterTheRowOfLastIndexAreUntouched) {
    uint8_t matrix[64];
    memset(matrix, 16, sizeof matrix);
    for (const uint8_t* m : {static_cast<const uint8_t*>(nullptr), static_cast<const uint8_t*>(matrix)}) {
        for (Kind kind : {InvInter, InvIntra}) {
            Runner runner(kind, m, 8, 0);
            int16_t block[64];
            // The levels after index 5 are deliberately not zero, which a normal caller would not
            // pass; that way any use of them would change the result.
            for (int i = 0; i < 64; ++i) block[i] = 3;
            runner.Run(block, 4, 5, 0);
            // Index 5 lies in row 0, so rows 1 to 7 must keep their 3s. Position 63 is left out
            // because mismatch control may change it when there is a matrix.
            for (int i = 8; i < 63; ++i) EXPECT_EQ(block[i], 3) << i;
            // Without a matrix there is no mismatch control, so 63 must stay as well.
            if (!m) {
                EXPECT_EQ(block[63], 3);
            }
        }
    }
}

// Values worked out by hand from the rules: (kind, matrix entry for every
// position (0: none), depth, qp, blockType, position, input, expected).
TEST(QuantMPEG4, KnownAnswers) {
    struct Case {
        Kind kind;
        int32_t w, depth, qp, blockType, at, in, out;
    };
    // Some rows traced. Forward inter without a matrix takes qp / 2 off the magnitude and divides
    // by 2 * qp: -10 at qp 4 gives -(8 / 8) = -1, and 2047 gives 2045 / 8 = 255. Inverse inter
    // gives qp * (2 * |L| + 1), less 1 for even qp: level 5 at qp 4 is 44 - 1 = 43, and level 2 at
    // qp 5 is 25. Results are clipped by depth, to -128..127 at depth 4 and to -8192..8191 at
    // depth 10.
    const Case cases[] = {
        {FwdInter, 0, 8, 4, 0, 3, 3, 0},        {FwdInter, 0, 8, 4, 0, 3, -10, -1},  {FwdInter, 0, 8, 4, 0, 3, 2047, 255},
        {FwdInter, 0, 8, 1, 0, 3, -7, -3},      {FwdInter, 0, 8, 1, 0, 3, -32768, -16384},
        {FwdIntra, 0, 8, 31, 0, 5, 1115, 18},   {FwdIntra, 0, 8, 10, 0, 0, 9, 1},    {FwdIntra, 0, 8, 10, 0, 0, 8, 0},
        {FwdIntra, 0, 8, 10, 0, 0, -27, -2},    {FwdIntra, 0, 8, 30, 1, 0, 5000, 208}, {FwdIntra, 0, 8, 4, 0, 0, 4, 1},
        {FwdIntra, 0, 8, 4, 1, 0, -4, -1},      {FwdIntra, 0, 8, 4, 0, 0, 3, 0},     {FwdIntra, 0, 8, 4, 0, 0, -3, 0},
        {FwdIntra, 0, 8, 1, 0, 0, -32768, -2047}, {FwdIntra, 0, 12, 511, 0, 0, 32767, 33},
        {FwdInter, 16, 8, 1, 0, 3, 100, 50},    {FwdIntra, 16, 9, 1, 0, 3, 0, 0},    {FwdIntra, 1, 9, 1, 0, 3, 375, 2047},
        {FwdInter, 0, 9, 2, 0, 3, 2000, 499},   {FwdInter, 0, 9, 1, 0, 3, -32768, -2047},
        {InvInter, 0, 8, 4, 0, 0, 1, 11},       {InvInter, 0, 8, 4, 0, 0, -1, -11},  {InvInter, 0, 8, 4, 0, 0, 5, 43},
        {InvInter, 0, 8, 5, 0, 0, 2, 25},       {InvInter, 0, 4, 1, 0, 0, 63, 127},  {InvInter, 0, 4, 1, 0, 0, 64, 127},
        {InvInter, 0, 4, 1, 0, 0, -64, -128},   {InvInter, 0, 10, 4, 0, 0, 8000, 8191},
        {InvInter, 16, 8, 2, 0, 1, 1, 6},       {InvInter, 16, 8, 2, 0, 1, -1, -6},  {InvInter, 1, 12, 1, 0, 1, 16384, 2048},
        {InvInter, 255, 12, 511, 0, 1, 2000, 32767}, {InvInter, 255, 12, 511, 0, 1, -2000, -32768},
        {InvIntra, 0, 8, 2, 0, 0, 10, 80},      {InvIntra, 0, 8, 25, 1, 0, 10, 190}, {InvIntra, 0, 8, 31, 0, 0, 1000, 2047},
        {InvIntra, 255, 12, 511, 0, 1, 2000, 32767}, {InvIntra, 16, 8, 2, 0, 1, 3, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " w " << c.w << " depth " << c.depth << " qp " << c.qp
                                        << " in " << c.in);
        uint8_t matrix[64];
        memset(matrix, c.w, sizeof matrix);
        // A weight of 0 stands for no matrix and is turned into a null pointer, since a matrix of
        // zeros would be refused.
        Runner runner(c.kind, c.w ? matrix : nullptr, c.depth, 1);
        int16_t block[64] = {};
        block[c.at] = static_cast<int16_t>(c.in);
        // Index 63 makes the inverse forms process the whole block; the forward forms do not use
        // it.
        runner.Run(block, c.qp, 63, c.blockType);
        // Just the tested position is compared, because the inverse forms with a matrix may also
        // change coefficient 63.
        EXPECT_EQ(block[c.at], c.out);
    }
}

// Mismatch control: coefficient 63 moves by one towards odd when the sum of
// the reconstruction is even. W = 16: inter level L gives 2 (2 |L| + 1) at qp 2
// and 3 (2 |L| + 1) at qp 3; intra AC level L gives 4 L at qp 2; the luma DC
// scaler is 8 at qp 2 and 17 at qp 9.
TEST(QuantMPEG4, MismatchControl) {
    uint8_t matrix[64];
    memset(matrix, 16, sizeof matrix);
    struct Case {
        Kind kind;
        bool withMatrix;
        int32_t qp, lastIndex;
        // The nonzero input as pairs of position and level; the rest of the block is 0.
        std::vector<std::pair<int, int16_t>> levels;
        // Expected coefficient 63 after the correction. An even value goes up by one and an odd
        // one down, which is a flip of the lowest bit: 6 becomes 7, 9 becomes 8 and -6 becomes -5.
        int16_t out63;
    };
    const Case cases[] = {
        {InvInter, true, 2, 0, {{0, 1}}, 1},                    // S = 6: 0 -> 1
        {InvInter, true, 2, 63, {{0, 1}, {63, 1}}, 7},          // S = 12: 6 -> 7
        {InvInter, true, 2, 63, {{0, 1}, {63, -1}}, -5},        // S = 0: -6 -> -5
        {InvInter, true, 2, 63, {{0, 1}, {9, 3}, {63, 3}}, 15}, // S = 34: 14 -> 15
        {InvInter, true, 3, 63, {{0, 1}, {63, 1}}, 8},          // S = 18: 9 -> 8
        {InvInter, true, 3, 0, {{0, 1}}, 0},                    // S = 9, odd: unchanged
        {InvInter, true, 2, -1, {}, 1},                         // nothing processed, S = 0
        {InvInter, false, 2, -1, {}, 0},
        {InvIntra, true, 2, 0, {{0, 10}}, 1},                   // DCrec 80: 63 set to 1
        {InvIntra, false, 2, 0, {{0, 10}}, 0},
        {InvIntra, true, 9, 0, {{0, 1}}, 0},                    // DCrec 17, odd
        {InvIntra, true, 2, 63, {{0, 1}, {1, 1}}, 1},           // 8 + 4 = 12: 0 -> 1
        {InvIntra, true, 2, 63, {{0, 1}, {63, 1}}, 5},          // 8 + 4 = 12: 4 -> 5
        {InvIntra, true, 9, 63, {{0, 1}, {63, 1}}, 18},         // 17 + 18 = 35, odd: 18 stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " qp " << c.qp << " last " << c.lastIndex);
        Runner runner(c.kind, c.withMatrix ? matrix : nullptr, 8, 0);
        int16_t block[64] = {}, ref[64] = {};
        for (auto [at, v] : c.levels) block[at] = ref[at] = v;
        runner.Run(block, c.qp, c.lastIndex, 0);
        runner.Model(ref, c.qp, c.lastIndex, 0);
        // The full block is held against the model and coefficient 63 also against the value
        // worked out by hand, so a mistake shared by the code and the model would still show.
        for (int i = 0; i < 64; ++i) EXPECT_EQ(block[i], ref[i]) << i;
        EXPECT_EQ(block[63], c.out63);
    }
}

TEST(QuantMPEG4, ArgumentChecksWriteNothing) {
    // One built record of each kind, a buffer never built, and records whose
    // tag matches but whose bit depth lies outside 4..12.
    RecordBuffer recs[4] = {RecordBuffer(0), RecordBuffer(1), RecordBuffer(7), RecordBuffer(15)};
    // Stored under its own kind, so recs[k] is the matching record for k and any other index gives
    // a wrong tag.
    for (Kind k : {FwdInter, FwdIntra, InvInter, InvIntra}) ASSERT_EQ(Init(k, nullptr, recs[k].buffer, 8), StatusOk);
    // Holds just the 0xA5 fill, which matches none of the four tags.
    RecordBuffer unbuilt(3);
    RecordBuffer deep[4];
    for (Kind k : {FwdInter, FwdIntra, InvInter, InvIntra}) {
        ASSERT_EQ(Init(k, nullptr, deep[k].buffer, 12), StatusOk);
        const int32_t bad = 13;
        // Changes the depth field alone, at byte 384 in forward records and 128 in inverse ones,
        // and leaves the tag valid. Writing relative to the buffer works because these records
        // were built at offset 0.
        memcpy(deep[k].buffer + (k < InvInter ? 384 : 128), &bad, 4);
    }
    // At depth 4 the one valid qp is 1, so qp 2 is already too large.
    RecordBuffer depth4[4];
    for (Kind k : {FwdInter, FwdIntra, InvInter, InvIntra}) ASSERT_EQ(Init(k, nullptr, depth4[k].buffer, 4), StatusOk);
    struct Case {
        Kind kind;
        bool nullBlock, nullCount;
        int record;  // 0..3 built kinds, 4 unbuilt, 5 null, 6 depth 13, 7 depth 4
        int32_t qp;
        StatusCode status;
    };
    // The double errors show the order of the checks. A null block is reported even with an
    // unbuilt record and qp 0, and a wrong record is reported before qp 0. A record with depth 13
    // is refused as a bad quantiser even at qp 1, which is valid at any accepted depth.
    const Case cases[] = {
        {FwdInter, true, false, 0, 4, StatusNullPointer},  {FwdInter, false, true, 0, 4, StatusNullPointer},
        {FwdInter, false, false, 5, 4, StatusNullPointer}, {FwdInter, true, false, 4, 0, StatusNullPointer},
        {FwdInter, false, false, 1, 4, StatusRecordMismatch}, {FwdInter, false, false, 2, 0, StatusRecordMismatch},
        {FwdInter, false, false, 4, 4, StatusRecordMismatch}, {FwdInter, false, false, 0, 0, StatusBadQuantiser},
        {FwdInter, false, false, 0, 32, StatusBadQuantiser},  {FwdInter, false, false, 6, 1, StatusBadQuantiser},
        {FwdInter, false, false, 7, 2, StatusBadQuantiser},   {FwdInter, false, false, 0, -5, StatusBadQuantiser},
        {FwdIntra, false, true, 1, 4, StatusNullPointer},  {FwdIntra, false, false, 0, 4, StatusRecordMismatch},
        {FwdIntra, false, false, 3, 4, StatusRecordMismatch}, {FwdIntra, false, false, 1, 32, StatusBadQuantiser},
        {FwdIntra, false, false, 6, 1, StatusBadQuantiser},
        {InvInter, true, false, 2, 4, StatusNullPointer},  {InvInter, false, false, 5, 4, StatusNullPointer},
        {InvInter, false, false, 3, 4, StatusRecordMismatch}, {InvInter, false, false, 0, 4, StatusRecordMismatch},
        {InvInter, false, false, 2, 0, StatusBadQuantiser},   {InvInter, false, false, 2, 32, StatusBadQuantiser},
        {InvInter, false, false, 6, 1, StatusBadQuantiser},   {InvInter, false, false, 7, 2, StatusBadQuantiser},
        {InvIntra, true, false, 3, 4, StatusNullPointer},  {InvIntra, false, false, 2, 4, StatusRecordMismatch},
        {InvIntra, false, false, 4, 4, StatusRecordMismatch}, {InvIntra, false, false, 3, 32, StatusBadQuantiser},
        {InvIntra, false, false, 6, 1, StatusBadQuantiser},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " record " << c.record << " qp " << c.qp);
        int16_t block[64];
        // A different value at each position, so that a write anywhere in the block would be seen.
        for (int i = 0; i < 64; ++i) block[i] = static_cast<int16_t>(i * 7);
        int32_t count = 99;
        int16_t* b = c.nullBlock ? nullptr : block;
        int32_t* n = c.nullCount ? nullptr : &count;
        // Records 6 and 7 are picked by the kind under test, so their tag matches and the check on
        // depth or qp is the one that decides.
        const uint8_t* buffer = c.record < 4 ? recs[c.record].buffer : c.record == 4 ? unbuilt.buffer
                              : c.record == 5 ? nullptr : c.record == 6 ? deep[c.kind].buffer : depth4[c.kind].buffer;
        StatusCode s = StatusOk;
        switch (c.kind) {
        case FwdInter: s = zvoiQuantInter_MPEG4_16s_C1I(b, buffer, c.qp, n); break;
        case FwdIntra: s = zvoiQuantIntra_MPEG4_16s_C1I(b, buffer, c.qp, n, 0); break;
        case InvInter: s = zvoiQuantInvInter_MPEG4_16s_C1I(b, 63, buffer, c.qp); break;
        case InvIntra: s = zvoiQuantInvIntra_MPEG4_16s_C1I(b, 63, buffer, c.qp, 0); break;
        }
        EXPECT_EQ(s, c.status);
        // The count must keep its 99 too; the inverse calls do not take it.
        EXPECT_EQ(count, 99);
        for (int i = 0; i < 64; ++i) EXPECT_EQ(block[i], i * 7);
    }
    // The edges of the qp range are accepted.
    int16_t block[64] = {};
    int32_t count = 0;
    EXPECT_EQ(zvoiQuantInter_MPEG4_16s_C1I(block, depth4[FwdInter].buffer, 1, &count), StatusOk);
    // The depth field here is still 13, so the call is refused. Once the record is rebuilt at
    // depth 12, the same qp of 511 is exactly the bound and is accepted.
    EXPECT_EQ(zvoiQuantInvIntra_MPEG4_16s_C1I(block, 63, deep[InvIntra].buffer, 511, 0), StatusBadQuantiser);
    ASSERT_EQ(zvoiQuantInvIntraInit_MPEG4(nullptr, deep[InvIntra].buffer, 12), StatusOk);
    EXPECT_EQ(zvoiQuantInvIntra_MPEG4_16s_C1I(block, 63, deep[InvIntra].buffer, 511, 0), StatusOk);
}

}  // namespace
