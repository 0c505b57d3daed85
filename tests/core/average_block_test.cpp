#include <gtest/gtest.h>

#include <vector>

#include "core/copy_block.h"
#include "tests/support/block_operands.h"
#include "tests/support/phase_tiles.h"
#include "tests/support/ref_copy_block.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

using InPlaceExport = StatusCode (*)(const uint8_t*, int32_t, uint8_t*, int32_t);
using TwoBlockExport = StatusCode (*)(const uint8_t*, int32_t, const uint8_t*, int32_t, uint8_t*, int32_t);

struct AverageSize {
    int n;
    AverageBlockKernel inPlaceKernel;
    AverageTwoBlocksKernel twoBlockKernel;
    InPlaceExport inPlace;
    TwoBlockExport twoBlock;
};

const AverageSize kAverageSizes[] = {
    {16, AverageBlock16x16_8u, AverageTwoBlocks16x16_8u, zvoiAverage16x16_8u_C1IR, zvoiAverage16x16_8u_C1R},
    {8, AverageBlock8x8_8u, AverageTwoBlocks8x8_8u, zvoiAverage8x8_8u_C1IR, zvoiAverage8x8_8u_C1R},
};

// Every pair of source layouts, the destination in a third layout that moves
// with them, so the 16x16 kernels meet both their aligned and unaligned paths.
TEST(AverageBlock, BothFormsMatchModelInEveryLayout) {
    const auto& layouts = StandardLayouts();
    uint64_t seed = kDefaultSeed;
    for (const AverageSize& size : kAverageSizes)
        for (const LayoutPair& pair : AllLayoutPairs()) {
            const int n = size.n;
            const Layout& l1 = layouts[pair.first];
            const Layout& l2 = layouts[pair.second];
            const Layout& ld = layouts[(pair.first + pair.second) % layouts.size()];
            Rng rng(++seed);
            SCOPED_TRACE(testing::Message() << n << "x" << n << " layouts " << pair.first << "," << pair.second
                                            << " seed " << seed);
            auto a = LayoutPlane(l1, n, n);
            auto b = LayoutPlane(l2, n, n);
            a.Fill(rng, 0, 255);
            b.Fill(rng, 0, 255);
            std::vector<uint8_t> expected(static_cast<size_t>(n * n));
            RefAverageBlocks(n, a.base(), a.pitch(), b.base(), b.pitch(), expected.data(), n);

            auto dst = LayoutPlane(ld, n, n);
            size.twoBlockKernel(a.base(), a.pitch(), b.base(), b.pitch(), dst.base(), dst.pitch());
            EXPECT_EQ(dst.Samples(), expected);
            dst.FillValue(0);
            ASSERT_EQ(size.twoBlock(a.base(), a.pitch(), b.base(), b.pitch(), dst.base(), dst.pitch()), StatusOk);
            EXPECT_EQ(dst.Samples(), expected);
            EXPECT_TRUE(dst.GuardsIntact());

            const std::vector<uint8_t> original = b.Samples();
            size.inPlaceKernel(a.base(), a.pitch(), b.base(), b.pitch());
            EXPECT_EQ(b.Samples(), expected);
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x) b.at(x, y) = original[static_cast<size_t>(y * n + x)];
            ASSERT_EQ(size.inPlace(a.base(), a.pitch(), b.base(), b.pitch()), StatusOk);
            EXPECT_EQ(b.Samples(), expected);
            EXPECT_TRUE(b.GuardsIntact());
        }
}

// The destination may be either source, and the in-place source may be the
// block itself.
TEST(AverageBlock, OperandsThatAreTheSameBlock) {
    for (const AverageSize& size : kAverageSizes) {
        const int n = size.n;
        SCOPED_TRACE(testing::Message() << n << "x" << n << " seed " << kDefaultSeed);
        Rng rng;
        Plane<uint8_t> a(n, n, 2 * n + 3), b(n, n, -(n + 1));
        a.Fill(rng, 0, 255);
        b.Fill(rng, 0, 255);
        std::vector<uint8_t> expected(static_cast<size_t>(n * n));
        RefAverageBlocks(n, a.base(), a.pitch(), b.base(), b.pitch(), expected.data(), n);
        const std::vector<uint8_t> a0 = a.Samples(), b0 = b.Samples();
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
            ASSERT_EQ(size.inPlace(b.base(), b.pitch(), a.base(), a.pitch()), StatusOk);
            EXPECT_EQ(a.Samples(), expected);
        }
}

TEST(AverageBlock, NullPointersWriteNothing) {
    for (const AverageSize& size : kAverageSizes) {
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
    struct AverageSize {
        int n;
        StatusCode (*inPlace)(const uint8_t*, int32_t, uint8_t*, int32_t);
        StatusCode (*twoBlocks)(const uint8_t*, int32_t, const uint8_t*, int32_t, uint8_t*, int32_t);
    };
    const AverageSize sizes[] = {{16, zvoiAverage16x16_8u_C1IR, zvoiAverage16x16_8u_C1R},
                                 {8, zvoiAverage8x8_8u_C1IR, zvoiAverage8x8_8u_C1R}};
    for (const AverageSize& s : sizes)
        for (size_t li = 0; li < StandardLayouts().size(); ++li) {
            SCOPED_TRACE(testing::Message() << s.n << "x" << s.n << " layout " << li);
            const std::vector<uint8_t> expected =
                PhaseBlock<uint8_t>(s.n, s.n, [](int phase) { return kAverageAB[phase]; });
            auto a = MakePlane<uint8_t>(LayoutAt(li), s.n, s.n);
            auto b = MakePlane<uint8_t>(LayoutAt(li + 1), s.n, s.n);
            auto dst = MakePlane<uint8_t>(LayoutAt(li + 2), s.n, s.n);
            FillTile(a, kTileA);
            FillTile(b, kTileB);
            ASSERT_EQ(StatusOk, s.twoBlocks(a.base(), a.pitch(), b.base(), b.pitch(), dst.base(), dst.pitch()));
            EXPECT_EQ(dst.Samples(), expected);
            EXPECT_TRUE(dst.GuardsIntact());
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
