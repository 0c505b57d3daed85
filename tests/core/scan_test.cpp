/*
 * Tests the reordering of 8x8 coefficient blocks into scan order and back, the tables behind it
 * and the count of zero coefficients. Random blocks with a chosen number of non-zeros go through
 * the library call and through a reference model, and all 128 bytes of the two results must agree.
 * Buffers are placed against inaccessible pages, so a read or write past the block faults instead
 * of passing unnoticed. The generators start from fixed seeds, so a failure repeats on the next
 * run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/scan.h"
#include "tests/support/plane.h"
#include "tests/support/ref_dct.h"
#include "tests/support/rng.h"
#include "zvopix.h"

namespace {

using zvopix::test::Edge;
using zvopix::test::GuardedMemory;
using zvopix::test::Rng;
using Block = std::vector<int16_t>;

// Both pointers must give 64 entries, indexed by scan position and holding raster indices. The
// prefix is written out by hand, so a mistake shared by library and model still fails.
struct Table {
    const char* name;
    const uint8_t* library;
    const uint8_t* model;
    std::vector<int> prefix;
};

std::vector<Table> Tables() {
    return {
        {"zigzag", zvopix::ZigzagScanTable, zvopix::ref::ZigzagScan(), {0, 1, 8, 16, 9, 2, 3, 10, 17, 24}},
        {"alternate vertical", zvopix::AlternateVerticalScanTable, zvopix::ref::AlternateVerticalScan(),
         {0, 8, 16, 24, 1, 9, 2, 10, 17, 25, 32, 40, 48, 56, 57, 49}},
        {"alternate horizontal", zvopix::AlternateHorizontalScanTable, zvopix::ref::AlternateHorizontalScan(),
         {0, 1, 2, 3, 8, 9, 16, 17, 10, 11, 4, 5, 6, 7, 15, 14}},
    };
}

// Each table is a permutation starting at 0, equals the one built from its
// rule, and begins with the known prefix; the first ten positions of every
// scan lie in the 4x4 low-frequency corner and the eleventh outside it, which
// the reduced inverse DCT relies on.
TEST(ScanTables, FollowTheirRules) {
    for (const Table& t : Tables()) {
        // A permutation of 0..63 sorts to exactly 0..63. Were 5 listed twice, some sorted slot
        // would no longer match its index.
        std::vector<int> sorted(t.library, t.library + 64);
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < 64; ++i) ASSERT_EQ(sorted[i], i) << t.name;
        for (int i = 0; i < 64; ++i) EXPECT_EQ(t.library[i], t.model[i]) << t.name << " position " << i;
        for (size_t i = 0; i < t.prefix.size(); ++i) EXPECT_EQ(t.library[i], t.prefix[i]) << t.name << " position " << i;
        // An entry v sits in row v / 8 and column v % 8. In the alternate vertical table position
        // 9 holds 25, row 3 column 1, which is inside the corner, and position 10 holds 32, row 4,
        // which is outside.
        for (int i = 0; i < 10; ++i) EXPECT_TRUE(t.library[i] / 8 < 4 && t.library[i] % 8 < 4) << t.name << " position " << i;
        EXPECT_FALSE(t.library[10] / 8 < 4 && t.library[10] % 8 < 4) << t.name;
    }
    for (int i = 0; i < 64; ++i) {
        const int v = zvopix::AlternateVerticalScanTable[i];
        // The horizontal scan is the vertical one with rows and columns swapped: at position 1 the
        // vertical entry 8 (row 1, column 0) becomes 8 * 0 + 1 = 1.
        EXPECT_EQ(zvopix::AlternateHorizontalScanTable[i], 8 * (v % 8) + v / 8);
    }
    // These compare table addresses, so the selector must return the shared table itself and not
    // an equal copy.
    EXPECT_EQ(zvopix::ScanTableFor(0), zvopix::ZigzagScanTable);
    EXPECT_EQ(zvopix::ScanTableFor(1), zvopix::AlternateVerticalScanTable);
    EXPECT_EQ(zvopix::ScanTableFor(2), zvopix::AlternateHorizontalScanTable);
    // A selector outside 0..2 is no error; it falls back to zigzag, negative values and the 32-bit
    // minimum included.
    for (int32_t s : {3, -1, 100, INT32_MIN}) EXPECT_EQ(zvopix::ScanTableFor(s), zvopix::ZigzagScanTable);
}

// Returns a block with exactly nonZero non-zero coefficients at random places; nonZero must lie in
// 0..64. A partial shuffle picks the places: step i swaps in an index from i..63, so no index is
// picked twice.
Block RandomBlock(Rng& rng, int nonZero) {
    Block b(64, 0);
    std::vector<int> pos(64);
    for (int i = 0; i < 64; ++i) pos[i] = i;
    for (int i = 0; i < nonZero; ++i) {
        std::swap(pos[i], pos[static_cast<size_t>(rng.Range(i, 63))]);
        int16_t v;
        // A zero is drawn again, since it would make the block hold fewer non-zeros than the
        // caller asked for.
        do v = rng.Short(); while (v == 0);
        b[pos[i]] = v;
    }
    return b;
}

// The last three values lie outside 0..2 and exercise the zigzag fallback through the public
// calls.
const int32_t kSelectors[] = {0, 1, 2, 3, -1, 77};

// Every count and selector against the model, source and destination flush
// against inaccessible pages, unaligned as well as aligned.
TEST(ScanFwd, MatchesModel) {
    const uint64_t seed = zvopix::test::kDefaultSeed;
    SCOPED_TRACE("seed " + std::to_string(seed));
    Rng rng(seed);
    // The two bytes beyond a 128-byte block leave room for the shift. With misalign 0 the source
    // fills bytes 2..129, up to the end, and the destination starts at byte 0; with 2 both move
    // one coefficient away from their guarded side.
    GuardedMemory srcMem(130, Edge::High, 0), dstMem(130, Edge::Low, 0);
    for (int misalign : {0, 2}) {
        auto* src = reinterpret_cast<int16_t*>(srcMem.data() + 2 - misalign);
        auto* dst = reinterpret_cast<int16_t*>(dstMem.data() + misalign);
        for (int32_t count = 1; count <= 64; ++count)
            for (int32_t scan : kSelectors) {
                // The number of non-zeros is drawn independently of count, so blocks with fewer
                // and with more non-zeros than count both occur.
                const Block in = RandomBlock(rng, static_cast<int>(rng.Range(0, 64)));
                std::memcpy(src, in.data(), 128);
                Block expect(64);
                zvopix::ref::ScanForward(in.data(), expect.data(), count, scan);
                ASSERT_EQ(zvoiScanFwd_16s_C1(src, dst, count, scan), StatusOk);
                // The destination is not cleared between calls, so a position the call fails to
                // write keeps an older value and shows up here.
                ASSERT_EQ(std::memcmp(dst, expect.data(), 128), 0) << "count " << count << " scan " << scan;
            }
    }
}

// 25 non-zero coefficients: count 19 keeps the first 19 of them in scan order,
// count 20 reorders the whole block.
TEST(ScanFwd, CountBelowTheNonZeros) {
    Rng rng(5);
    const Block in = RandomBlock(rng, 25);
    for (int32_t scan : {0, 1, 2}) {
        const uint8_t* t = zvopix::ScanTableFor(scan);
        Block out(64);
        ASSERT_EQ(zvoiScanFwd_16s_C1(in.data(), out.data(), 19, scan), StatusOk);
        int kept = 0;
        for (int i = 0; i < 64; ++i) {
            // kept is tested before it is raised, so the 19th non-zero passes with kept at 18 and
            // later ones are expected as 0.
            const bool keep = in[t[i]] != 0 && kept < 19;
            EXPECT_EQ(out[i], keep ? in[t[i]] : 0) << "scan " << scan << " position " << i;
            kept += keep;
        }
        // Confirms that the block held enough non-zeros for the cut at 19 to take effect.
        EXPECT_EQ(kept, 19);
        ASSERT_EQ(zvoiScanFwd_16s_C1(in.data(), out.data(), 20, scan), StatusOk);
        // No cut is expected here: all 25 non-zeros must come out although count is only 20.
        for (int i = 0; i < 64; ++i) EXPECT_EQ(out[i], in[t[i]]);
    }
}

// The sparse walk stops at the count-th non-zero coefficient: with the
// coefficients after it placed past an inaccessible page, nothing beyond is read.
TEST(ScanFwd, SparseWalkStopsAtItsLastCoefficient) {
    // In raster order the zigzag positions 0..9 are raster 0..3, 8..11, 16..18, 24;
    // a block ending at raster index 24 holds them all.
    GuardedMemory mem(25 * sizeof(int16_t), Edge::High, 0);
    auto* src = reinterpret_cast<int16_t*>(mem.data());
    // With no zeros in the source, the tenth non-zero is at scan position 9. Each value is its
    // raster index plus 1, so it names its origin: out[3] must be 17, taken from raster 16.
    for (int i = 0; i < 25; ++i) src[i] = static_cast<int16_t>(i + 1);
    Block out(64);
    ASSERT_EQ(zvoiScanFwd_16s_C1(src, out.data(), 10, 0), StatusOk);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(out[i], i < 10 ? zvopix::ZigzagScanTable[i] + 1 : 0);
}

// Every last position and selector against the model; the source is read up
// to position last only (it ends at an inaccessible page right after it).
TEST(ScanInv, MatchesModelAndReadsUpToLast) {
    const uint64_t seed = zvopix::test::kDefaultSeed;
    SCOPED_TRACE("seed " + std::to_string(seed));
    Rng rng(seed);
    GuardedMemory dstMem(130, Edge::Low, 0);
    for (int misalign : {0, 2}) {
        auto* dst = reinterpret_cast<int16_t*>(dstMem.data() + misalign);
        for (int32_t last = 0; last <= 63; ++last)
            for (int32_t scan : kSelectors) {
                const Block in = RandomBlock(rng, static_cast<int>(rng.Range(0, 64)));
                // The source is allocated anew for each last so that its final coefficient always
                // touches the inaccessible page; last = 0 leaves just two readable bytes.
                GuardedMemory srcMem(static_cast<size_t>(last + 1) * 2, Edge::High, 0);
                auto* src = reinterpret_cast<int16_t*>(srcMem.data());
                std::memcpy(src, in.data(), static_cast<size_t>(last + 1) * 2);
                Block expect(64);
                zvopix::ref::ScanInverse(in.data(), expect.data(), last, scan);
                // Filled with a non-zero pattern so that positions the call should set to zero
                // cannot pass by being zero already.
                std::memset(dst, 0x55, 128);
                ASSERT_EQ(zvoiScanInv_16s_C1(src, dst, last, scan), StatusOk);
                ASSERT_EQ(std::memcmp(dst, expect.data(), 128), 0) << "last " << last << " scan " << scan;
            }
    }
}

TEST(ScanInv, RoundTripAndFirstCoefficient) {
    Rng rng(9);
    for (int32_t scan : {0, 1, 2}) {
        // With all 64 coefficients non-zero, a dropped one cannot hide behind a zero.
        const Block in = RandomBlock(rng, 64);
        Block scanned(64), back(64);
        ASSERT_EQ(zvoiScanFwd_16s_C1(in.data(), scanned.data(), 64, scan), StatusOk);
        // The forward call takes a number of coefficients and the inverse an index, so a full
        // block is 64 one way and 63 the other.
        ASSERT_EQ(zvoiScanInv_16s_C1(scanned.data(), back.data(), 63, scan), StatusOk);
        EXPECT_EQ(back, in) << "scan " << scan;
        // back still holds the whole block from the call before, so this one has to clear the
        // other 63 positions itself.
        ASSERT_EQ(zvoiScanInv_16s_C1(scanned.data(), back.data(), 0, scan), StatusOk);
        Block dcOnly(64, 0);
        dcOnly[0] = scanned[0];
        EXPECT_EQ(back, dcOnly);
    }
}

TEST(CountZeros, CountsAtAnyAlignment) {
    Rng rng(21);
    GuardedMemory mem(130, Edge::High, 0);
    for (int misalign : {0, 2}) {
        // With misalign 0 the block ends at the inaccessible page; with 2 it starts one
        // coefficient earlier.
        auto* block = reinterpret_cast<int16_t*>(mem.data() + 2 - misalign);
        for (int nonZero : {0, 1, 17, 63, 64}) {
            const Block in = RandomBlock(rng, nonZero);
            std::memcpy(block, in.data(), 128);
            int32_t zeros = -1;
            ASSERT_EQ(zvoiCountZeros8x8_16s_C1(block, &zeros), StatusOk);
            // The expected count follows from how the block was built, for example 64 - 17 = 47,
            // and so does not depend on the model.
            EXPECT_EQ(zeros, 64 - nonZero);
            EXPECT_EQ(zeros, zvopix::ref::CountZeros(in.data()));
        }
    }
}

// One value serves as count for the forward call and as last for the inverse. Their ranges are
// 1..64 and 0..63, so 0 and 64 are each valid in one direction only.
TEST(Scans, ArgumentChecks) {
    const Block src(64, 3);
    struct Case {
        const char* what;
        bool nullSrc, nullDst;
        int32_t value;  // count, last
        StatusCode fwd, inv;
    };
    // The row with both a null source and 99 fixes the order of the checks: the null pointer is
    // reported before the range.
    const Case cases[] = {
        {"null source", true, false, 5, StatusNullPointer, StatusNullPointer},
        {"null destination", false, true, 5, StatusNullPointer, StatusNullPointer},
        {"null and out of range", true, false, 99, StatusNullPointer, StatusNullPointer},
        {"0", false, false, 0, StatusOutOfRange, StatusOk},
        {"-1", false, false, -1, StatusOutOfRange, StatusOutOfRange},
        {"64", false, false, 64, StatusOk, StatusOutOfRange},
        {"65", false, false, 65, StatusOutOfRange, StatusOutOfRange},
        {"minimum", false, false, INT32_MIN, StatusOutOfRange, StatusOutOfRange},
    };
    for (const Case& c : cases) {
        for (bool fwd : {true, false}) {
            Block dst(64, 0x1234);
            const int16_t* s = c.nullSrc ? nullptr : src.data();
            int16_t* d = c.nullDst ? nullptr : dst.data();
            const StatusCode got = fwd ? zvoiScanFwd_16s_C1(s, d, c.value, 0) : zvoiScanInv_16s_C1(s, d, c.value, 0);
            EXPECT_EQ(got, fwd ? c.fwd : c.inv) << c.what << (fwd ? " forward" : " inverse");
            // Only a refused call must leave the destination as it was; a successful one
            // overwrites it.
            if (got != StatusOk) {
                EXPECT_EQ(dst, Block(64, 0x1234)) << c.what;
            }
        }
    }
    int32_t zeros = 99;
    EXPECT_EQ(zvoiCountZeros8x8_16s_C1(nullptr, &zeros), StatusNullPointer);
    // The counter's output must also stay unchanged when its source is null.
    EXPECT_EQ(zeros, 99);
    EXPECT_EQ(zvoiCountZeros8x8_16s_C1(src.data(), nullptr), StatusNullPointer);
}

}  // namespace
