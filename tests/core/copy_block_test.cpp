/*
 * Checks block copies, plain or averaged with the neighbouring column and row, in two ways:
 * against a reference model on random data, and against expected values written out by hand. For
 * the model comparison, ExpectCopyMatches builds the planes and takes the copy as a callable, so
 * kernels, HP exports and full-sample exports go through the same steps. The hand-value tests and
 * the null-pointer test instead walk kCopySizes, calling the public exports directly. Destination
 * planes carry guards that most of the tests examine after a copy, to catch writes outside the
 * block.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <vector>

#include "core/copy_block.h"
#include "tests/support/block_operands.h"
#include "tests/support/copy_block_rows.h"
#include "tests/support/phase_tiles.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

using CopyCall = std::function<StatusCode(const uint8_t*, int32_t, uint8_t*, int32_t)>;

// Runs `call` on a source that holds exactly the row's footprint and on a
// guarded destination, both in their layouts, and compares with the model.
void ExpectCopyMatches(const CopyBlockRow& row, const Layout& srcLayout, const Layout& dstLayout, uint64_t seed,
                       const CopyCall& call) {
    const BlockShape& shape = row.shape;
    // The generator restarts from the seed on each call, so the kernel and the exports of one
    // layout pair all see the same source samples.
    Rng rng(seed);
    auto src = LayoutPlane(srcLayout, shape.sourceWidth(), shape.sourceHeight());
    src.Fill(rng, 0, 255);
    auto dst = LayoutPlane(dstLayout, shape.width, shape.height);
    // The model writes into a tightly packed buffer, its pitch equal to the block width, so that
    // it compares directly with dst.Samples().
    std::vector<uint8_t> expected(static_cast<size_t>(shape.width * shape.height));
    row.ref(shape.width, shape.height, row.param.axes, row.param.rounding, src.base(), src.pitch(), expected.data(),
            shape.width);
    // A failed ASSERT leaves this helper only; the calling test carries on with its next call.
    ASSERT_EQ(call(src.base(), src.pitch(), dst.base(), dst.pitch()), StatusOk);
    EXPECT_EQ(dst.Samples(), expected);
    // The sample comparison covers just the block, so a write beside it shows up only here.
    EXPECT_TRUE(dst.GuardsIntact());
}

// Every row (every slot of every table): the kernel, its HP export and, at
// slot 0 of the 16x16 and 8x8 tables, the full-sample export, over every pair
// of source and destination layouts. The HP export gets a position and
// rounding with other high bits in each layout pair, which it must ignore.
TEST(CopyBlock, EveryRowMatchesModelInEveryLayout) {
    const auto& layouts = StandardLayouts();
    uint64_t seed = kDefaultSeed;
    for (const CopyBlockRow& row : CopyBlockRows())
        for (const LayoutPair& pair : AllLayoutPairs()) {
            // Gives each layout pair its own k, negative for the early ones. With k = -18, axes 3
            // becomes -69 and rounding 1 becomes -35; their low two bits and low bit are still 3
            // and 1.
            const int32_t k = static_cast<int32_t>(pair.first * layouts.size() + pair.second) - 18;
            const int32_t axesArg = row.param.axes + 4 * k, roundingArg = row.param.rounding + 2 * k;
            ++seed;
            SCOPED_TRACE(testing::Message() << row.name << " src layout " << pair.first << " dst layout "
                                            << pair.second << " axes " << axesArg << " rounding " << roundingArg
                                            << " seed " << seed);
            const Layout& s = layouts[pair.first];
            const Layout& d = layouts[pair.second];
            // The lambda supplies StatusOk itself, so that a kernel fits the CopyCall signature
            // and its samples alone decide the outcome.
            ExpectCopyMatches(row, s, d, seed, [&](const uint8_t* src, int32_t sp, uint8_t* dst, int32_t dp) {
                row.fn(src, sp, dst, dp);
                return StatusOk;
            });
            // The model still gets the row's plain axes and rounding, so a match shows that the
            // added high bits had no effect.
            ExpectCopyMatches(row, s, d, seed, [&](const uint8_t* src, int32_t sp, uint8_t* dst, int32_t dp) {
                return row.param.halfSample(src, sp, dst, dp, axesArg, roundingArg);
            });
            // A null fullSample marks rows without such an export; where present, it already has
            // the CopyCall signature.
            if (row.param.fullSample) ExpectCopyMatches(row, s, d, seed, row.param.fullSample);
        }
}

// The HP exports of the four sizes, for the hand-computed cases.
struct CopySize {
    int w, h;
    CopyHalfSampleExport hp;
};

// Buffers are sized from w and h, so each entry's dimensions must agree with its export, or the
// copy would run outside them.
const CopySize kCopySizes[] = {
    {16, 16, zvoiCopy16x16HP_8u_C1R},
    {16, 8, zvoiCopy16x8HP_8u_C1R},
    {8, 4, zvoiCopy8x4HP_8u_C1R},
    {8, 8, zvoiCopy8x8HP_8u_C1R},
};

// The source is tiled with a 2x2 pattern whose every window holds the same
// samples, so every destination sample has the same known value.
TEST(CopyBlock, HandComputedRoundings) {
    struct Case {
        // Bit 0 of axes averages with the sample to the right, bit 1 with the one below. Rounding
        // 0 rounds halves up, rounding 1 down.
        int32_t axes, rounding;
        uint8_t tile[2][2];  // [y][x]
        uint8_t expected;
    };
    // Two-sample cases give (1 + 2 + 1) >> 1 = 2 with rounding 0 and (1 + 2) >> 1 = 1 with
    // rounding 1. Four-sample cases add 2 or 1 before shifting by 2: a window summing to 2 gives 4
    // >> 2 = 1 or 3 >> 2 = 0, while a sum of 3 gives 1 both ways.
    const Case cases[] = {
        {1, 0, {{1, 2}, {1, 2}}, 2},         {1, 1, {{1, 2}, {1, 2}}, 1},
        {1, 0, {{254, 255}, {254, 255}}, 255}, {1, 1, {{254, 255}, {254, 255}}, 254},
        {2, 0, {{1, 1}, {2, 2}}, 2},         {2, 1, {{1, 1}, {2, 2}}, 1},
        {2, 0, {{255, 255}, {254, 254}}, 255}, {2, 1, {{255, 255}, {254, 254}}, 254},
        {3, 0, {{1, 1}, {2, 2}}, 2},         {3, 1, {{1, 1}, {2, 2}}, 1},
        {3, 0, {{255, 255}, {255, 255}}, 255}, {3, 1, {{255, 255}, {255, 255}}, 255},
        // An average of the two row averages would give 1 here.
        {3, 0, {{0, 1}, {0, 0}}, 0},         {3, 1, {{0, 1}, {0, 0}}, 0},
        {3, 0, {{0, 1}, {1, 1}}, 1},         {3, 1, {{0, 1}, {1, 1}}, 1},
        {3, 1, {{0, 1}, {1, 0}}, 0},         {3, 0, {{0, 1}, {1, 0}}, 1},
        {0, 1, {{7, 7}, {7, 7}}, 7},
    };
    for (const CopySize& size : kCopySizes)
        for (const Case& c : cases) {
            // The int conversion makes the expected value print as a number, since a uint8_t would
            // be streamed as a character.
            SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << " axes " << c.axes << " rounding "
                                            << c.rounding << " expected " << int{c.expected});
            // One extra column and row are there for every case, enough for axes 3, which reads
            // 17x17 samples for a 16x16 block.
            Plane<uint8_t> src(size.w + 1, size.h + 1);
            for (int y = 0; y <= size.h; ++y)
                for (int x = 0; x <= size.w; ++x) src.at(x, y) = c.tile[y & 1][x & 1];
            Plane<uint8_t> dst(size.w, size.h);
            ASSERT_EQ(size.hp(src.base(), src.pitch(), dst.base(), dst.pitch(), c.axes, c.rounding), StatusOk);
            EXPECT_EQ(dst.Samples(), std::vector<uint8_t>(static_cast<size_t>(size.w * size.h), c.expected));
        }
}

TEST(CopyBlock, NullPointersWriteNothing) {
    // The callback's middle pointer goes unused because a copy has a single source.
    ExpectNullPointersWriteNothing("Copy16x16", 5, [](const uint8_t* s, const uint8_t*, uint8_t* d) {
        return zvoiCopy16x16_8u_C1R(s, 16, d, 16);
    });
    ExpectNullPointersWriteNothing("Copy8x8", 5, [](const uint8_t* s, const uint8_t*, uint8_t* d) {
        return zvoiCopy8x8_8u_C1R(s, 16, d, 16);
    });
    for (const CopySize& size : kCopySizes)
        ExpectNullPointersWriteNothing("CopyHP", 5, [&size](const uint8_t* s, const uint8_t*, uint8_t* d) {
            // Axes 3 has the widest footprint, and a source pitch of 32 leaves room for the 17
            // columns that a 16-wide block reads.
            return size.hp(s, 32, d, 16, 3, 1);
        });
}

// Hand-computed values over 2x2-tiled operands (tests/support/phase_tiles.h).
namespace hand_values {

using namespace phase_tiles;

TEST(CopyBlock, HalfSampleCopiesHandValues) {
    for (const SourceTile& tile : kSourceTiles)
        for (const CopySize& s : kCopySizes)
            for (int32_t axes = 0; axes < 4; ++axes)
                for (int32_t r = 0; r < 2; ++r)
                    for (size_t li = 0; li < StandardLayouts().size(); ++li) {
                        // Shifting the index by axes pairs a given layout with different high bits
                        // from one axes value to the next.
                        const int32_t k = kHighBits[(li + static_cast<size_t>(axes)) % std::size(kHighBits)];
                        SCOPED_TRACE(testing::Message() << tile.name << " " << s.w << "x" << s.h << " axes "
                                                        << axes + 4 * k << " rounding " << r + 2 * k
                                                        << " layout " << li);
                        // The tables are indexed by position, not by axes, so the value is mapped
                        // once and used for both the source footprint and the expected samples.
                        const int position = kAxesPosition[axes];
                        auto src = ReferencePlane(LayoutAt(li), s.w, s.h, position);
                        // The destination takes the next layout index, so the two sides are not
                        // tied to one layout. On the last pass li + 1 equals the number of
                        // layouts, which LayoutAt has to accept.
                        auto dst = MakePlane<uint8_t>(LayoutAt(li + 1), s.w, s.h);
                        FillTile(src, tile.tile);
                        ASSERT_EQ(StatusOk, s.hp(src.base(), src.pitch(), dst.base(), dst.pitch(), axes + 4 * k,
                                                r + 2 * k));
                        // Expected values are looked up per phase and may differ between
                        // neighbouring samples, so a block copied from a shifted origin can be
                        // told apart, unlike with the uniform results of HandComputedRoundings.
                        EXPECT_EQ(dst.Samples(), PhaseBlock<uint8_t>(s.w, s.h, [&](int phase) {
                                      return tile.pred[position][r][phase];
                                  }));
                        EXPECT_TRUE(dst.GuardsIntact());
                    }
    // The full-sample exports take neither axes nor rounding, so they need only a pass over the
    // layouts, with the entry for position 0 and rounding 0 as the expected result.
    for (size_t li = 0; li < StandardLayouts().size(); ++li) {
        SCOPED_TRACE(testing::Message() << "full-sample copies, layout " << li);
        auto src16 = MakePlane<uint8_t>(LayoutAt(li), 16, 16), dst16 = MakePlane<uint8_t>(LayoutAt(li + 1), 16, 16);
        auto src8 = MakePlane<uint8_t>(LayoutAt(li), 8, 8), dst8 = MakePlane<uint8_t>(LayoutAt(li + 1), 8, 8);
        FillTile(src16, kTileA);
        FillTile(src8, kTileA);
        ASSERT_EQ(StatusOk, zvoiCopy16x16_8u_C1R(src16.base(), src16.pitch(), dst16.base(), dst16.pitch()));
        ASSERT_EQ(StatusOk, zvoiCopy8x8_8u_C1R(src8.base(), src8.pitch(), dst8.base(), dst8.pitch()));
        EXPECT_EQ(dst16.Samples(), PhaseBlock<uint8_t>(16, 16, [](int phase) { return kPredA[0][0][phase]; }));
        EXPECT_EQ(dst8.Samples(), PhaseBlock<uint8_t>(8, 8, [](int phase) { return kPredA[0][0][phase]; }));
        EXPECT_TRUE(dst16.GuardsIntact());
        EXPECT_TRUE(dst8.GuardsIntact());
    }
}

}  // namespace hand_values

}  // namespace
}  // namespace zvopix::test
