#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/block_copy.h"
#include "tests/support/block_operands.h"
#include "tests/support/ref_block_copy.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

using HalfSampleExport = StatusCode (*)(const uint8_t*, int32_t, uint8_t*, int32_t, int32_t, int32_t);
using CopyCall = std::function<StatusCode(const uint8_t*, int32_t, uint8_t*, int32_t)>;

struct CopySize {
    int w, h;
    const CopyBlockKernel* table;
    HalfSampleExport hp;
};

const CopySize kCopySizes[] = {
    {16, 16, CopyBlock16x16Kernels, zvoiCopy16x16HP_8u_C1R},
    {16, 8, CopyBlock16x8Kernels, zvoiCopy16x8HP_8u_C1R},
    {8, 4, CopyBlock8x4Kernels, zvoiCopy8x4HP_8u_C1R},
    {8, 8, CopyBlock8x8Kernels, zvoiCopy8x8HP_8u_C1R},
};

// Runs `call` on a source that holds exactly the footprint of position `axes`
// and on a guarded destination, both in their layouts, and compares with the
// model.
void ExpectCopyMatches(int w, int h, int32_t axes, int32_t rounding, const Layout& srcLayout,
                       const Layout& dstLayout, uint64_t seed, const CopyCall& call) {
    Rng rng(seed);
    auto src = LayoutPlane(srcLayout, w + (axes & 1), h + ((axes >> 1) & 1));
    src.Fill(rng, 0, 255);
    auto dst = LayoutPlane(dstLayout, w, h);
    std::vector<uint8_t> expected(static_cast<size_t>(w * h));
    RefCopyBlockHalf(w, h, axes, rounding, src.base(), src.pitch(), expected.data(), w);
    ASSERT_EQ(call(src.base(), src.pitch(), dst.base(), dst.pitch()), StatusOk);
    EXPECT_EQ(dst.Samples(), expected);
    EXPECT_TRUE(dst.GuardsIntact());
}

// Every slot of every table, directly and through its export, over every pair
// of source and destination layouts. The export gets a position and rounding
// with other high bits in each layout pair, which it must ignore.
TEST(CopyBlock, EverySlotMatchesModelInEveryLayout) {
    const auto& layouts = StandardLayouts();
    uint64_t seed = kDefaultSeed;
    for (const CopySize& size : kCopySizes)
        for (int slot = 0; slot < 8; ++slot)
            for (const LayoutPair& pair : AllLayoutPairs()) {
                const int32_t axes = slot >> 1, rounding = slot & 1;
                const int32_t k = static_cast<int32_t>(pair.first * layouts.size() + pair.second) - 18;
                const int32_t axesArg = axes + 4 * k, roundingArg = rounding + 2 * k;
                ++seed;
                SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << " slot " << slot << " src layout "
                                                << pair.first << " dst layout " << pair.second << " axes "
                                                << axesArg << " rounding " << roundingArg << " seed " << seed);
                const Layout& s = layouts[pair.first];
                const Layout& d = layouts[pair.second];
                ExpectCopyMatches(size.w, size.h, axes, rounding, s, d, seed,
                                  [&](const uint8_t* src, int32_t sp, uint8_t* dst, int32_t dp) {
                                      size.table[slot](src, sp, dst, dp);
                                      return StatusOk;
                                  });
                ExpectCopyMatches(size.w, size.h, axes, rounding, s, d, seed,
                                  [&](const uint8_t* src, int32_t sp, uint8_t* dst, int32_t dp) {
                                      return size.hp(src, sp, dst, dp, axesArg, roundingArg);
                                  });
            }
}

TEST(CopyBlock, FullSampleExportsMatchModelInEveryLayout) {
    const auto& layouts = StandardLayouts();
    uint64_t seed = kDefaultSeed;
    for (const LayoutPair& pair : AllLayoutPairs()) {
        ++seed;
        SCOPED_TRACE(testing::Message() << "src layout " << pair.first << " dst layout " << pair.second << " seed "
                                        << seed);
        ExpectCopyMatches(16, 16, 0, 0, layouts[pair.first], layouts[pair.second], seed, zvoiCopy16x16_8u_C1R);
        ExpectCopyMatches(8, 8, 0, 0, layouts[pair.first], layouts[pair.second], seed, zvoiCopy8x8_8u_C1R);
    }
}

// The source is tiled with a 2x2 pattern whose every window holds the same
// samples, so every destination sample has the same known value.
TEST(CopyBlock, HandComputedRoundings) {
    struct Case {
        int32_t axes, rounding;
        uint8_t tile[2][2];  // [y][x]
        uint8_t expected;
    };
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
            SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << " axes " << c.axes << " rounding "
                                            << c.rounding << " expected " << int{c.expected});
            Plane<uint8_t> src(size.w + 1, size.h + 1);
            for (int y = 0; y <= size.h; ++y)
                for (int x = 0; x <= size.w; ++x) src.at(x, y) = c.tile[y & 1][x & 1];
            Plane<uint8_t> dst(size.w, size.h);
            ASSERT_EQ(size.hp(src.base(), src.pitch(), dst.base(), dst.pitch(), c.axes, c.rounding), StatusOk);
            EXPECT_EQ(dst.Samples(), std::vector<uint8_t>(static_cast<size_t>(size.w * size.h), c.expected));
        }
}

TEST(CopyBlock, NullPointersWriteNothing) {
    ExpectNullPointersWriteNothing("Copy16x16", 5, [](const uint8_t* s, const uint8_t*, uint8_t* d) {
        return zvoiCopy16x16_8u_C1R(s, 16, d, 16);
    });
    ExpectNullPointersWriteNothing("Copy8x8", 5, [](const uint8_t* s, const uint8_t*, uint8_t* d) {
        return zvoiCopy8x8_8u_C1R(s, 16, d, 16);
    });
    for (const CopySize& size : kCopySizes)
        ExpectNullPointersWriteNothing("CopyHP", 5, [&size](const uint8_t* s, const uint8_t*, uint8_t* d) {
            return size.hp(s, 32, d, 16, 3, 1);
        });
}

}  // namespace
}  // namespace zvopix::test
