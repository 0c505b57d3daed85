// MPEG-4 quarter-sample copies against the scalar model at every position and
// rounding in every layout, hand-worked lines through the mirrored filter, and
// the argument checks.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/block_operands.h"
#include "tests/support/ref_mpeg4_copy_qp.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

using QuarterExport = StatusCode (*)(const uint8_t*, int32_t, uint8_t*, int32_t, int32_t, int32_t);

struct QuarterSize {
    int w, h;
    QuarterExport copy;
};
const QuarterSize kSizes[] = {
    {16, 16, zvoiCopy16x16QP_MPEG4_8u_C1R},
    {16, 8, zvoiCopy16x8QP_MPEG4_8u_C1R},
    {8, 8, zvoiCopy8x8QP_MPEG4_8u_C1R},
};

// The source holds exactly the samples the position may read: column w only
// for a horizontal fraction, row h only for a vertical one. Positions and
// roundings carry high bits that must be ignored.
TEST(CopyQP, EveryPositionAndRoundingMatchesModelInEveryLayout) {
    const auto& layouts = StandardLayouts();
    uint64_t seed = kDefaultSeed;
    for (const QuarterSize& size : kSizes)
        for (int32_t position = 0; position < 16; ++position)
            for (int32_t rounding = 0; rounding < 2; ++rounding)
                for (const LayoutPair& pair : AllLayoutPairs()) {
                    const int32_t k = static_cast<int32_t>(pair.first + pair.second) % 5 - 2;
                    const int32_t positionArg = position + 16 * k, roundingArg = rounding + 2 * k;
                    ++seed;
                    SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << " position " << positionArg
                                                    << " rounding " << roundingArg << " layouts " << pair.first
                                                    << "/" << pair.second << " seed " << seed);
                    Rng rng(seed);
                    auto src = LayoutPlane(layouts[pair.first], size.w + ((position & 3) != 0),
                                           size.h + ((position & 12) != 0));
                    src.Fill(rng, 0, 255);
                    auto dst = LayoutPlane(layouts[pair.second], size.w, size.h);
                    std::vector<uint8_t> expected(static_cast<size_t>(size.w * size.h));
                    RefCopyQP(size.w, size.h, position, rounding, src.base(), src.pitch(), expected.data(), size.w);
                    ASSERT_EQ(size.copy(src.base(), src.pitch(), dst.base(), dst.pitch(), positionArg, roundingArg),
                              StatusOk);
                    ASSERT_EQ(dst.Samples(), expected);
                    ASSERT_TRUE(dst.GuardsIntact());
                }
}

// Lines of the period-4 pattern 0 255 255 0: filter sums above 255 and below 0
// are clipped before the quarter averages, and the right end is mirrored about
// sample 8. The same lines down the columns give the vertical positions.
TEST(CopyQP, HandWorkedMirroredLines) {
    struct Case {
        int32_t fraction, rounding;
        uint8_t expected[8];
    };
    const Case cases[] = {
        {2, 0, {128, 255, 128, 0, 128, 255, 112, 0}},
        {2, 1, {127, 255, 127, 0, 127, 255, 112, 0}},
        {1, 0, {64, 255, 192, 0, 64, 255, 184, 0}},
        {1, 1, {63, 255, 191, 0, 63, 255, 183, 0}},
        {3, 0, {192, 255, 64, 0, 192, 255, 56, 0}},
    };
    const uint8_t pattern[4] = {0, 255, 255, 0};
    for (const Case& c : cases)
        for (bool vertical : {false, true}) {
            SCOPED_TRACE(testing::Message() << "fraction " << c.fraction << " rounding " << c.rounding
                                            << (vertical ? " vertical" : " horizontal"));
            Plane<uint8_t> src(9, 9);
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < 9; ++x) src.at(x, y) = pattern[(vertical ? y : x) & 3];
            Plane<uint8_t> dst(8, 8);
            const int32_t position = vertical ? 4 * c.fraction : c.fraction;
            ASSERT_EQ(zvoiCopy8x8QP_MPEG4_8u_C1R(src.base(), src.pitch(), dst.base(), dst.pitch(), position,
                                                 c.rounding),
                      StatusOk);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) ASSERT_EQ(dst.at(x, y), c.expected[vertical ? y : x]) << x << "," << y;
        }
}

TEST(CopyQP, ConstantAreaGivesItsValueEverywhere) {
    for (const QuarterSize& size : kSizes)
        for (int32_t position = 0; position < 16; ++position)
            for (int32_t rounding = 0; rounding < 2; ++rounding)
                for (uint8_t c : {uint8_t{0}, uint8_t{97}, uint8_t{255}}) {
                    Plane<uint8_t> src(size.w + 1, size.h + 1);
                    src.FillValue(c);
                    Plane<uint8_t> dst(size.w, size.h);
                    ASSERT_EQ(size.copy(src.base(), src.pitch(), dst.base(), dst.pitch(), position, rounding),
                              StatusOk);
                    EXPECT_EQ(dst.Samples(), std::vector<uint8_t>(static_cast<size_t>(size.w * size.h), c))
                        << size.w << "x" << size.h << " position " << position << " value " << int{c};
                }
}

// The 16x8 form mirrors at its own row 8: with other samples below, rows 0..4
// agree with the 16x16 form and rows 5..7 differ at every vertical fraction.
TEST(CopyQP, SixteenByEightMirrorsAtItsOwnRowEight) {
    Rng rng(kDefaultSeed);
    Plane<uint8_t> src(17, 17);
    src.Fill(rng, 0, 255);
    for (int y = 9; y < 17; ++y)
        for (int x = 0; x < 17; ++x) src.at(x, y) = static_cast<uint8_t>(255 - src.at(x, 16 - y));
    for (int32_t position = 4; position < 16; ++position) {
        SCOPED_TRACE(testing::Message() << "position " << position);
        Plane<uint8_t> full(16, 16), half(16, 8);
        ASSERT_EQ(zvoiCopy16x16QP_MPEG4_8u_C1R(src.base(), src.pitch(), full.base(), full.pitch(), position, 0),
                  StatusOk);
        ASSERT_EQ(zvoiCopy16x8QP_MPEG4_8u_C1R(src.base(), src.pitch(), half.base(), half.pitch(), position, 0),
                  StatusOk);
        for (int y = 0; y < 8; ++y) {
            bool same = true;
            for (int x = 0; x < 16; ++x) same = same && full.at(x, y) == half.at(x, y);
            EXPECT_EQ(same, y < 5) << "row " << y;
        }
    }
}

TEST(CopyQP, NullPointersWriteNothing) {
    for (const QuarterSize& size : kSizes)
        ExpectNullPointersWriteNothing("CopyQP", 5, [&size](const uint8_t* s, const uint8_t*, uint8_t* d) {
            return size.copy(s, 32, d, 16, 15, 1);
        });
}

}  // namespace
}  // namespace zvopix::test
