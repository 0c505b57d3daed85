// H.261 loop filter: the single-sample responses, the model on random blocks
// in every layout, in place, and the argument checks.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/block_operands.h"
#include "tests/support/ref_mpeg4_filters.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

TEST(FilterH261, MatchesModelInEveryLayoutAndInPlace) {
    const auto& layouts = StandardLayouts();
    uint64_t seed = kDefaultSeed;
    // Source and destination layouts vary independently, and the seed grows with each trial, so
    // the traced seed is enough to repeat a failing one.
    for (const LayoutPair& pair : AllLayoutPairs())
        for (int trial = 0; trial < 4; ++trial) {
            ++seed;
            SCOPED_TRACE(testing::Message() << "layouts " << pair.first << "/" << pair.second << " seed " << seed);
            Rng rng(seed);
            auto src = LayoutPlane(layouts[pair.first], 8, 8);
            // The first trial stays within 250..255, where a rounding or overflow error near the
            // top of the sample range would show.
            src.Fill(rng, trial == 0 ? 250 : 0, 255);
            auto dst = LayoutPlane(layouts[pair.second], 8, 8);
            std::vector<uint8_t> expected(64);
            // The model must run before the in-place call below, which overwrites the source. Its
            // output is packed with a pitch of 8 to match Samples().
            RefFilterH261(src.base(), src.pitch(), expected.data(), 8);
            ASSERT_EQ(zvoiFilter8x8_H261_8u_C1R(src.base(), src.pitch(), dst.base(), dst.pitch()), StatusOk);
            ASSERT_EQ(dst.Samples(), expected);
            ASSERT_TRUE(dst.GuardsIntact());
            ASSERT_EQ(zvoiFilter8x8_H261_8u_C1R(src.base(), src.pitch(), src.base(), src.pitch()), StatusOk);
            ASSERT_EQ(src.Samples(), expected);
        }
}

// A zero block with one sample of 16; the expected block lists (row, column, value).
TEST(FilterH261, SingleSampleResponses) {
    struct Case {
        int r, c;
        std::vector<std::vector<int>> nonZero;
    };
    // Inner samples are weighted 1/4, 1/2, 1/4 in each direction, so 16 leaves 16 / 4 = 4 in
    // place, 2 beside it and 1 diagonally. Border rows and columns skip the pass across the
    // border: at row 0 the centre keeps 16 / 2 = 8, and a corner keeps all 16.
    const Case cases[] = {
        {3, 3, {{3, 3, 4}, {2, 3, 2}, {4, 3, 2}, {3, 2, 2}, {3, 4, 2}, {2, 2, 1}, {2, 4, 1}, {4, 2, 1}, {4, 4, 1}}},
        {0, 3, {{0, 3, 8}, {0, 2, 4}, {0, 4, 4}, {1, 3, 2}, {1, 2, 1}, {1, 4, 1}}},
        {0, 0, {{0, 0, 16}, {0, 1, 4}, {1, 0, 4}, {1, 1, 1}}},
    };
    for (const Case& c : cases) {
        Plane<uint8_t> src(8, 8), dst(8, 8);
        src.FillValue(0);
        // at() takes the column first, the reverse of the order in Case.
        src.at(c.c, c.r) = 16;
        ASSERT_EQ(zvoiFilter8x8_H261_8u_C1R(src.base(), src.pitch(), dst.base(), dst.pitch()), StatusOk);
        std::vector<uint8_t> expected(64, 0);
        for (const auto& e : c.nonZero) expected[static_cast<size_t>(8 * e[0] + e[1])] = static_cast<uint8_t>(e[2]);
        EXPECT_EQ(dst.Samples(), expected) << "sample at " << c.r << "," << c.c;
    }
}

TEST(FilterH261, NullPointersWriteNothing) {
    // The filter has one source, so the second source pointer from the helper is ignored.
    ExpectNullPointersWriteNothing("FilterH261", 5, [](const uint8_t* s, const uint8_t*, uint8_t* d) {
        return zvoiFilter8x8_H261_8u_C1R(s, 16, d, 16);
    });
}

}  // namespace
}  // namespace zvopix::test
