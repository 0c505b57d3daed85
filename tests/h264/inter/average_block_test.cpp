/*
 * Checks the rounding average of two 8-bit blocks at two levels: the kernel table indexed by size
 * class, and the two exports that validate their arguments. Seeded random planes are averaged once
 * by RefAveragePredictions_8u and once by the code under test, and the resulting samples are
 * compared exactly. The planes also report whether anything outside the block was written. Refused
 * calls are checked for their status and for an untouched destination.
 */
#include <gtest/gtest.h>

#include <vector>

#include "h264/inter/average_block.h"
#include "tests/support/block_operands.h"
#include "tests/support/ref_h264_weight.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

// The ten fixed slots of the size-class table, by exact size.
TEST(AverageBlockH264, FixedSlotsServeTheirExactSize) {
    // These ten sizes land on ten different table slots, so the count of non-generic entries below
    // and the check on each size together prove that the remaining slots hold the generic kernel.
    const int fixed[10][2] = {{2, 2}, {2, 4}, {4, 2}, {4, 4}, {4, 8}, {8, 4}, {8, 8}, {8, 16}, {16, 8}, {16, 16}};
    int fixedSlots = 0;
    for (size_t i = 0; i < kAverageSizeClassTable.size(); ++i)
        fixedSlots += kAverageSizeClassTable[i] != &AverageBlockGeneric_8u;
    EXPECT_EQ(fixedSlots, 10);
    Rng rng;
    for (const auto& s : fixed) {
        const int w = s[0], h = s[1];
        SCOPED_TRACE(testing::Message() << w << "x" << h << " seed " << kDefaultSeed);
        // Widths and heights 2, 4, 8 and 16 shift to 0, 1, 2 and 4, giving five steps per axis.
        // For example 2x4 is slot 0 * 5 + 1 = 1, 16x8 is 4 * 5 + 2 = 22, and 16x16 is the highest
        // at 24.
        const AveragePredictionKernel k = kAverageSizeClassTable[static_cast<size_t>((w >> 2) * 5 + (h >> 2))];
        EXPECT_NE(k, &AverageBlockGeneric_8u);
        // Three unequal pitches, one of them negative, so a kernel that mixes up its pitches or
        // treats one as unsigned gives wrong samples.
        Plane<uint8_t> a(w, h, 19), b(w, h, -23, Edge::Low, 1), d(w, h, 17, Edge::High, 3);
        a.Fill(rng, 0, 255);
        b.Fill(rng, 0, 255);
        std::vector<uint8_t> expected(static_cast<size_t>(w * h));
        RefAveragePredictions_8u(a.base(), a.pitch(), b.base(), b.pitch(), expected.data(), w, w, h);
        const AverageBlockArgs args{a.base(), b.base(), d.base(), 0, 0, a.pitch(), b.pitch(), d.pitch()};
        k(&args);  // the fixed kernels read no width or height
        EXPECT_EQ(d.Samples(), expected);
        EXPECT_TRUE(d.GuardsIntact());
    }
}

// Every accepted size through both exports, in every layout pair, and in place.
TEST(AverageBlockH264, EverySizeEveryLayoutMatchesModel) {
    const auto& layouts = StandardLayouts();
    uint64_t seed = kDefaultSeed;
    for (int w = 2; w <= 16; ++w)
        for (int h = 2; h <= 16; ++h) {
            // The different multipliers keep the three blocks from moving through the layouts in
            // step: 2x2 gives 4, 8 and 12 before the modulo, 3x2 gives 5, 11 and 13.
            const Layout& l1 = layouts[static_cast<size_t>(w + h) % layouts.size()];
            const Layout& l2 = layouts[static_cast<size_t>(w * 3 + h) % layouts.size()];
            const Layout& ld = layouts[static_cast<size_t>(w + 5 * h) % layouts.size()];
            // A new seed per size, printed by the trace, lets one failing size be replayed alone.
            Rng rng(++seed);
            SCOPED_TRACE(testing::Message() << w << "x" << h << " seed " << seed);
            auto a = LayoutPlane(l1, w, h), b = LayoutPlane(l2, w, h), d = LayoutPlane(ld, w, h);
            a.Fill(rng, 0, 255);
            b.Fill(rng, 0, 255);
            std::vector<uint8_t> expected(static_cast<size_t>(w * h));
            RefAveragePredictions_8u(a.base(), a.pitch(), b.base(), b.pitch(), expected.data(), w, w, h);
            ASSERT_EQ(zvoiInterpolateBlock_H264_8u_P3P1R(a.base(), b.base(), d.base(), w, h, a.pitch(), b.pitch(),
                                                         d.pitch()),
                      StatusOk);
            EXPECT_EQ(d.Samples(), expected);
            EXPECT_TRUE(d.GuardsIntact());

            // One pitch for all three blocks, the destination the second source.
            Plane<uint8_t> s1(w, h, 16 + w), s2(w, h, 16 + w);
            s1.Fill(rng, 0, 255);
            s2.Fill(rng, 0, 255);
            // The model has to run before the call, because the call overwrites s2, which is also
            // one of its inputs.
            RefAveragePredictions_8u(s1.base(), s1.pitch(), s2.base(), s2.pitch(), expected.data(), w, w, h);
            ASSERT_EQ(zvoiInterpolateBlock_H264_8u_P2P1R(s1.base(), s2.base(), s2.base(), w, h, s2.pitch()),
                      StatusOk);
            EXPECT_EQ(s2.Samples(), expected);
            EXPECT_TRUE(s2.GuardsIntact());
        }
}

TEST(AverageBlockH264, HandComputedValues) {
    // Two inputs and the result. (255 + 0 + 1) >> 1 = 128 and (254 + 255 + 1) >> 1 = 255; without
    // the added 1 they would be 127 and 254.
    const uint8_t cases[][3] = {{255, 0, 128}, {1, 2, 2}, {0, 0, 0}, {254, 255, 255}};
    for (const auto& c : cases) {
        Plane<uint8_t> a(6, 4), b(6, 4), d(6, 4);
        a.FillValue(c[0]);
        b.FillValue(c[1]);
        ASSERT_EQ(zvoiInterpolateBlock_H264_8u_P2P1R(a.base(), b.base(), d.base(), 6, 4, 6), StatusOk);
        EXPECT_EQ(d.Samples(), std::vector<uint8_t>(24, c[2]));
    }
}

TEST(AverageBlockH264, RefusalsWriteNothing) {
    struct Case {
        bool nullSrc1, nullSrc2, nullDst;
        int w, h;
        StatusCode expected;
    };
    // The row with a null pointer and size 1x1 fixes the order of the checks: the pointer status
    // wins over the size status. The other rows sit just outside the accepted range 2..16 or are
    // negative.
    const Case cases[] = {
        {true, false, false, 4, 4, StatusNullPointer}, {false, true, false, 4, 4, StatusNullPointer},
        {false, false, true, 4, 4, StatusNullPointer}, {true, false, false, 1, 1, StatusNullPointer},
        {false, false, false, 1, 4, StatusBadSize},    {false, false, false, 17, 4, StatusBadSize},
        {false, false, false, 4, 1, StatusBadSize},    {false, false, false, 4, 17, StatusBadSize},
        {false, false, false, -2, 4, StatusBadSize},   {false, false, false, 4, -2, StatusBadSize},
    };
    // 17 rows at pitch 32 hold the largest refused width and height, so the sources stay readable
    // even if a refusal is lost.
    std::vector<uint8_t> a(32 * 17, 9), b(32 * 17, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " nulls " << c.nullSrc1 << c.nullSrc2 << c.nullDst);
        Plane<uint8_t> d(16, 16);
        // The sources average to (9 + 3 + 1) >> 1 = 6, so a stray write shows up against 77.
        d.FillValue(77);
        const uint8_t* s1 = c.nullSrc1 ? nullptr : a.data();
        const uint8_t* s2 = c.nullSrc2 ? nullptr : b.data();
        uint8_t* dst = c.nullDst ? nullptr : d.base();
        EXPECT_EQ(zvoiInterpolateBlock_H264_8u_P2P1R(s1, s2, dst, c.w, c.h, 16), c.expected);
        EXPECT_EQ(zvoiInterpolateBlock_H264_8u_P3P1R(s1, s2, dst, c.w, c.h, 32, 32, 16), c.expected);
        EXPECT_EQ(d.Samples(), std::vector<uint8_t>(256, 77));
    }
}

}  // namespace
}  // namespace zvopix::test
