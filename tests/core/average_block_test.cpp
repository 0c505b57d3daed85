/*
 * Checks the rounded average (a + b + 1) >> 1 of 16x16 and 8x8 blocks, both written to a separate
 * destination and averaged into one of the sources. The layout tests walk tables of rows, run a
 * row's kernel and then its status-returning export on the same random operands, and compare both
 * results with one block from the model. The other tests call the exports directly with aliased
 * blocks, null pointers and values worked out by hand, the last of which don't depend on the
 * model. Averaging in place destroys an input, so operands are restored or the calls ordered to
 * suit.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/average_block_rows.h"
#include "tests/support/block_operands.h"
#include "tests/support/phase_tiles.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

// The exports of each size, for the cases that take both forms together.
struct AverageSize {
    int n;
    AverageInPlaceExport inPlace;
    AverageTwoBlocksExport twoBlock;
};

const AverageSize kAverageSizes[] = {
    {16, zvoiAverage16x16_8u_C1IR, zvoiAverage16x16_8u_C1R},
    {8, zvoiAverage8x8_8u_C1IR, zvoiAverage8x8_8u_C1R},
};

// Two sources of n x n random samples in the layouts of `pair`, and the model's average.
struct AverageOperands {
    // expected is packed n x n, row by row, for direct comparison with Samples(). It is computed
    // before the tested function runs, so it stays right after b has been averaged into.
    Plane<uint8_t> a, b;
    std::vector<uint8_t> expected;

    AverageOperands(int n, const LayoutPair& pair, uint64_t seed)
        : a(LayoutPlane(StandardLayouts()[pair.first], n, n)), b(LayoutPlane(StandardLayouts()[pair.second], n, n)) {
        // One generator fills a and then b, so the seed alone reproduces both blocks of a failing
        // case.
        Rng rng(seed);
        a.Fill(rng, 0, 255);
        b.Fill(rng, 0, 255);
        // The model writes n rows at a pitch of n through data(), so the n * n elements must exist
        // first.
        expected.resize(static_cast<size_t>(n * n));
        RefAverageBlocks(n, a.base(), a.pitch(), b.base(), b.pitch(), expected.data(), n);
    }
};

// Every two-block row, kernel and export, over every pair of source layouts,
// the destination in a third layout that moves with them, so the 16x16 kernels
// meet both their aligned and unaligned paths.
TEST(AverageBlock, TwoBlockRowsMatchModelInEveryLayout) {
    const auto& layouts = StandardLayouts();
    uint64_t seed = kDefaultSeed;
    for (const AverageTwoBlocksRow& row : AverageTwoBlocksRows())
        for (const LayoutPair& pair : AllLayoutPairs()) {
            const int n = row.shape.width;
            // The trace is built before ++seed runs, so it prints seed + 1, the value this case
            // really uses.
            SCOPED_TRACE(testing::Message() << row.name << " layouts " << pair.first << "," << pair.second
                                            << " seed " << seed + 1);
            AverageOperands ops(n, pair, ++seed);
            // The sum of the two source indices picks the destination layout, wrapped to the
            // table: sources 0 and 1 give layout 1, sources 1 and 1 give layout 2 % size.
            auto dst = LayoutPlane(layouts[(pair.first + pair.second) % layouts.size()], n, n);
            row.fn(ops.a.base(), ops.a.pitch(), ops.b.base(), ops.b.pitch(), dst.base(), dst.pitch());
            EXPECT_EQ(dst.Samples(), ops.expected);
            // Wipes the kernel's output. Without this an export that returned StatusOk and wrote
            // nothing would still match.
            dst.FillValue(0);
            ASSERT_EQ(row.param(ops.a.base(), ops.a.pitch(), ops.b.base(), ops.b.pitch(), dst.base(), dst.pitch()),
                      StatusOk);
            EXPECT_EQ(dst.Samples(), ops.expected);
            EXPECT_TRUE(dst.GuardsIntact());
        }
}

// Every in-place row, kernel and export, over every pair of layouts of the
// source and the block averaged into.
TEST(AverageBlock, InPlaceRowsMatchModelInEveryLayout) {
    uint64_t seed = kDefaultSeed;
    for (const AverageBlockRow& row : AverageBlockRows())
        for (const LayoutPair& pair : AllLayoutPairs()) {
            const int n = row.shape.width;
            SCOPED_TRACE(testing::Message() << row.name << " layouts " << pair.first << "," << pair.second
                                            << " seed " << seed + 1);
            AverageOperands ops(n, pair, ++seed);
            // The kernel replaces b with the average, so its samples are saved for the export's
            // turn.
            const std::vector<uint8_t> original = ops.b.Samples();
            row.fn(ops.a.base(), ops.a.pitch(), ops.b.base(), ops.b.pitch());
            EXPECT_EQ(ops.b.Samples(), ops.expected);
            // The export must start from the same b as the kernel did. Averaging twice gives
            // another result: 0 into 255 is 128, and 0 into 128 is (0 + 128 + 1) >> 1 = 64.
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x) ops.b.at(x, y) = original[static_cast<size_t>(y * n + x)];
            ASSERT_EQ(row.param(ops.a.base(), ops.a.pitch(), ops.b.base(), ops.b.pitch()), StatusOk);
            EXPECT_EQ(ops.b.Samples(), ops.expected);
            EXPECT_TRUE(ops.b.GuardsIntact());
        }
}

// The destination may be either source, and the in-place source may be the
// block itself.
TEST(AverageBlock, OperandsThatAreTheSameBlock) {
    for (const AverageSize& size : kAverageSizes) {
        const int n = size.n;
        SCOPED_TRACE(testing::Message() << n << "x" << n << " seed " << kDefaultSeed);
        Rng rng;
        // For n = 16 the pitches are 35 and -17: an odd step changes the alignment from row to
        // row, and the negative one puts each later row at a lower address.
        Plane<uint8_t> a(n, n, 2 * n + 3), b(n, n, -(n + 1));
        a.Fill(rng, 0, 255);
        b.Fill(rng, 0, 255);
        std::vector<uint8_t> expected(static_cast<size_t>(n * n));
        RefAverageBlocks(n, a.base(), a.pitch(), b.base(), b.pitch(), expected.data(), n);
        const std::vector<uint8_t> a0 = a.Samples(), b0 = b.Samples();
        // Puts both blocks back from the copies, since each aliased call overwrites one of its own
        // inputs and the next call needs them both unchanged.
        const auto reset = [&] {
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x) {
                    a.at(x, y) = a0[static_cast<size_t>(y * n + x)];
                    b.at(x, y) = b0[static_cast<size_t>(y * n + x)];
                }
        };

        ASSERT_EQ(size.twoBlock(a.base(), a.pitch(), b.base(), b.pitch(), a.base(), a.pitch()), StatusOk);
        EXPECT_EQ(a.Samples(), expected);
        reset();
        ASSERT_EQ(size.twoBlock(a.base(), a.pitch(), b.base(), b.pitch(), b.base(), b.pitch()), StatusOk);
        EXPECT_EQ(b.Samples(), expected);
        reset();
        // A block averaged with itself must not change, as (v + v + 1) >> 1 is v; hence the
        // comparison with b0 and not with expected.
        ASSERT_EQ(size.inPlace(b.base(), b.pitch(), b.base(), b.pitch()), StatusOk);
        EXPECT_EQ(b.Samples(), b0);
        EXPECT_TRUE(a.GuardsIntact());
        EXPECT_TRUE(b.GuardsIntact());
    }
}

TEST(AverageBlock, HandComputedValues) {
    struct Case {
        uint8_t a, b, expected;
    };
    // Odd sums round up, as in (1 + 2 + 1) >> 1 = 2, and 255 + 255 + 1 = 511 needs more than 8
    // bits before the shift, so a sum kept in a byte would fail here.
    const Case cases[] = {{1, 2, 2}, {254, 255, 255}, {255, 255, 255}, {0, 1, 1}, {0, 0, 0}, {0, 255, 128}};
    for (const AverageSize& size : kAverageSizes)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << size.n << " " << int{c.a} << "+" << int{c.b});
            Plane<uint8_t> a(size.n, size.n), b(size.n, size.n), d(size.n, size.n);
            a.FillValue(c.a);
            b.FillValue(c.b);
            const std::vector<uint8_t> expected(static_cast<size_t>(size.n * size.n), c.expected);
            ASSERT_EQ(size.twoBlock(a.base(), a.pitch(), b.base(), b.pitch(), d.base(), d.pitch()), StatusOk);
            EXPECT_EQ(d.Samples(), expected);
            // Runs second because it overwrites a, which the two-block call above still has to
            // read.
            ASSERT_EQ(size.inPlace(b.base(), b.pitch(), a.base(), a.pitch()), StatusOk);
            EXPECT_EQ(a.Samples(), expected);
        }
}

TEST(AverageBlock, NullPointersWriteNothing) {
    for (const AverageSize& size : kAverageSizes) {
        // The in-place form has one source, so the lambda drops the middle pointer. The pitch of
        // 16 holds a full row of either block size.
        ExpectNullPointersWriteNothing("in place", 5, [&size](const uint8_t* s, const uint8_t*, uint8_t* d) {
            return size.inPlace(s, 16, d, 16);
        });
        ExpectNullPointersWriteNothing("two blocks", 7, [&size](const uint8_t* s1, const uint8_t* s2, uint8_t* d) {
            return size.twoBlock(s1, 16, s2, 16, d, 16);
        });
    }
}

// Hand-computed values over 2x2-tiled operands (tests/support/phase_tiles.h).
namespace hand_values {

using namespace phase_tiles;

// (a + b + 1) >> 1 of tiles A and B: (0 + 10 + 1) >> 1, (101 + 21 + 1) >> 1,
// (201 + 31 + 1) >> 1, (40 + 60 + 1) >> 1.
constexpr int kAverageAB[4] = {5, 61, 116, 50};

TEST(AverageBlock, AveragesHandValues) {
    for (const AverageSize& s : kAverageSizes)
        for (size_t li = 0; li < StandardLayouts().size(); ++li) {
            SCOPED_TRACE(testing::Message() << s.n << "x" << s.n << " layout " << li);
            const std::vector<uint8_t> expected =
                PhaseBlock<uint8_t>(s.n, s.n, [](int phase) { return kAverageAB[phase]; });
            auto a = MakePlane<uint8_t>(LayoutAt(li), s.n, s.n);
            auto b = MakePlane<uint8_t>(LayoutAt(li + 1), s.n, s.n);
            auto dst = MakePlane<uint8_t>(LayoutAt(li + 2), s.n, s.n);
            FillTile(a, kTileA);
            FillTile(b, kTileB);
            ASSERT_EQ(StatusOk, s.twoBlock(a.base(), a.pitch(), b.base(), b.pitch(), dst.base(), dst.pitch()));
            EXPECT_EQ(dst.Samples(), expected);
            EXPECT_TRUE(dst.GuardsIntact());
            // The in-place call comes last since it replaces b. The source a is compared with its
            // tile afterwards to show that it was only read.
            ASSERT_EQ(StatusOk, s.inPlace(a.base(), a.pitch(), b.base(), b.pitch()));
            EXPECT_EQ(b.Samples(), expected);
            EXPECT_EQ(a.Samples(),
                      PhaseBlock<uint8_t>(s.n, s.n, [](int phase) { return kTileA[phase >> 1][phase & 1]; }));
            EXPECT_TRUE(b.GuardsIntact());
        }
}

}  // namespace hand_values

}  // namespace
}  // namespace zvopix::test
