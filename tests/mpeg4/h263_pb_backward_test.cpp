// H.263 PB-frame backward prediction: the worked samples, every position and
// odd width against the model over the layouts, and the refusals.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/block_operands.h"
#include "tests/support/ref_h263_pb_backward.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

TEST(AddBackPredPB, WorkedSamples) {
    struct Case {
        int32_t position;
        uint8_t src[4];  // r(0,0), r(1,0), r(0,1), r(1,1)
        uint8_t dst, out;
    };
    // Bit 0 of position selects the horizontal half sample and bit 1 the vertical one. The
    // prediction rounds up, but its average with dst rounds down. Position 2 with 0 above 1
    // predicts (0 + 1 + 1) / 2 = 1, and with dst 255 gives (1 + 255) / 2 = 128; the 9s in the
    // other column must not be read. Position 3 with a sum of 2 predicts (2 + 2) / 4 = 1, and with
    // dst 2 gives 3 / 2 = 1.
    const Case cases[] = {
        {0, {255, 0, 0, 0}, 0, 127}, {0, {1, 0, 0, 0}, 0, 0},   {1, {1, 2, 0, 0}, 0, 1},
        {3, {0, 0, 0, 1}, 0, 0},     {3, {0, 0, 1, 1}, 2, 1},   {3, {0, 0, 1, 1}, 1, 1},
        {2, {0, 9, 1, 9}, 255, 128}, {3, {255, 255, 255, 255}, 255, 255},
    };
    for (const Case& c : cases) {
        const uint8_t src[4] = {c.src[0], c.src[1], c.src[2], c.src[3]};
        uint8_t dst = c.dst;
        ASSERT_EQ(zvoiAddBackPredPB_H263_8u_C1R(src, 2, 1, 1, &dst, 1, c.position), StatusOk);
        EXPECT_EQ(dst, c.out) << "position " << c.position << " dst " << int{c.dst};
    }
}

TEST(AddBackPredPB, MatchesModelInEveryLayout) {
    uint64_t seed = kDefaultSeed;
    for (const LayoutPair& lp : AllLayoutPairs())
        for (int32_t width : {1, 3, 4, 5, 8, 13, 16, 21})
            for (int32_t position : {0, 1, 2, 3, 6, -1}) {
                ++seed;
                Rng rng(seed);
                // Heights run from 1 to 5, so odd and single-row blocks occur too.
                const int32_t height = 1 + static_cast<int32_t>(seed % 5);
                // The source holds column width and row height at every position,
                // so that the half-sample reads stay inside its footprint.
                auto src = LayoutPlane(StandardLayouts()[lp.first], width + ((position & 1) ? 1 : 0),
                                       height + ((position & 2) ? 1 : 0));
                auto dst = LayoutPlane(StandardLayouts()[lp.second], width, height);
                src.Fill(rng, 0, 255);
                dst.Fill(rng, 0, 255);
                // The destination is an input as well as the output, so the model has to start
                // from a copy taken before the call.
                std::vector<uint8_t> expected = dst.Samples();
                RefAddBackPredPB(src.base(), src.pitch(), width, height, expected.data(), width, position);
                ASSERT_EQ(zvoiAddBackPredPB_H263_8u_C1R(src.base(), src.pitch(), width, height, dst.base(),
                                                        dst.pitch(), position),
                          StatusOk);
                ASSERT_EQ(dst.Samples(), expected)
                    << "width " << width << " position " << position << " seed " << seed;
                ASSERT_TRUE(dst.GuardsIntact());
            }
}

TEST(AddBackPredPB, RefusalsWriteNothing) {
    struct Case {
        bool nullSrc, nullDst;
        int32_t width, height;
        StatusCode status;
    };
    // The third case has a null source and bad sizes together and expects StatusNullPointer, which
    // fixes the order: pointers before sizes. Zero is refused like a negative size.
    const Case cases[] = {
        {true, false, 8, 8, StatusNullPointer}, {false, true, 8, 8, StatusNullPointer},
        {true, false, 0, -1, StatusNullPointer}, {false, false, 0, 8, StatusBadSize},
        {false, false, 8, 0, StatusBadSize},     {false, false, -3, 8, StatusBadSize},
        {false, false, 8, -1, StatusBadSize},
    };
    const std::vector<uint8_t> src(32 * 17, 200);
    for (const Case& c : cases) {
        Plane<uint8_t> dst(16, 16);
        // 77 averaged with a source of 200 would become 138, so any sample written by mistake
        // shows up.
        dst.FillValue(77);
        EXPECT_EQ(zvoiAddBackPredPB_H263_8u_C1R(c.nullSrc ? nullptr : src.data(), 32, c.width, c.height,
                                                c.nullDst ? nullptr : dst.base(), dst.pitch(), 3),
                  c.status);
        EXPECT_EQ(dst.Samples(), std::vector<uint8_t>(256, 77));
        EXPECT_TRUE(dst.GuardsIntact());
    }
}

}  // namespace
}  // namespace zvopix::test
