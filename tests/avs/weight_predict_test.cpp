/*
 * Checks the weighted prediction export, which for each sample computes ((s * scale + 16) >> 5) +
 * offset and clips the result to 0..255. One test compares it with a reference model over sizes,
 * scales, offsets and memory layouts. Another pins hand-worked samples through WeightOne, which
 * reduces a call to one value. The last covers refused and empty sizes, where the destination has
 * to stay untouched.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "tests/support/plane.h"
#include "tests/support/ref_avs_filters.h"
#include "zvopix/avs.h"

namespace {

using zvopix::test::Edge;
using zvopix::test::Layout;
using zvopix::test::Plane;
using zvopix::test::Rng;
using zvopix::test::StandardLayouts;

// Sizes and scales are covered in full, while the layout and offset are drawn at random for each
// combination. The INT_MIN and INT_MAX entries reach the cases where products and sums no longer
// fit 32 bits.
TEST(WeightPredictionAvs, MatchesModelForEveryWidthScaleAndOffset) {
    Rng rng;
    const int32_t scales[] = {0, 1, 31, 32, 33, 64, 128, 255, 256, 1000, -1, -33, INT_MIN, INT_MAX};
    const int32_t offsets[] = {0, 17, -200, 300, -100000, 100000, INT_MIN, INT_MAX};
    for (int width = 4; width <= 28; width += 4)
        for (int height : {4, 8, 20})
            for (int32_t scale : scales) {
                const Layout& l = StandardLayouts()[rng.Range(0, 5)];
                const int32_t offset = offsets[rng.Range(0, 7)];
                SCOPED_TRACE(testing::Message() << width << "x" << height << " scale " << scale << " offset " << offset);
                Plane<uint8_t> src(width, height, l.pitchSign * (width + l.extraPitch), l.edge, l.misalign);
                // The destination takes the opposite pitch direction and edge and a misalignment
                // one further on, so the two planes are not laid out alike.
                Plane<uint8_t> dst(width, height, -l.pitchSign * (width + 3), l.edge == Edge::Low ? Edge::High : Edge::Low,
                                   (l.misalign + 1) & 7);
                src.Fill(rng, 0, 255);
                dst.Fill(rng, 0, 255);
                const std::vector<uint8_t> s = src.Samples();
                std::vector<uint8_t> model(s.size());
                zvopix::test::RefWeightPredictionAvs(s.data(), width, model.data(), width, scale, offset, width, height);
                ASSERT_EQ(zvoiWeightPrediction_AVS_8u_C1R(src.base(), src.pitch(), dst.base(), dst.pitch(), scale, offset,
                                                          width, height),
                          StatusOk);
                ASSERT_EQ(dst.Samples(), model);
                ASSERT_TRUE(dst.GuardsIntact());
            }
}

uint8_t WeightOne(uint8_t s, int32_t scale, int32_t offset) {
    const uint8_t src[4] = {s, s, s, s};
    uint8_t dst[4] = {};
    // Pitch 0 puts the four rows on the same 4 bytes, so a 4-byte array holds the whole 4x4 block.
    EXPECT_EQ(zvoiWeightPrediction_AVS_8u_C1R(src, 0, dst, 0, scale, offset, 4, 4), StatusOk);
    return dst[0];
}

TEST(WeightPredictionAvs, KnownAnswers) {
    EXPECT_EQ(WeightOne(77, 32, 0), 77);      // the identity
    EXPECT_EQ(WeightOne(77, 0, 9), 9);        // the offset alone
    EXPECT_EQ(WeightOne(77, 0, -9), 0);
    EXPECT_EQ(WeightOne(200, 64, 0), 255);    // 400 clipped
    EXPECT_EQ(WeightOne(200, 64, -200), 200);
    EXPECT_EQ(WeightOne(10, 32, -11), 0);
    EXPECT_EQ(WeightOne(1, -17, 0), 255);     // p negative: the logical shift gives 2^26 and more
    EXPECT_EQ(WeightOne(3, 11, 0), 1);        // (33 + 16) >> 5
}

TEST(WeightPredictionAvs, SizeChecksAndEmptyBlocks) {
    uint8_t src[64] = {}, dst[64];
    memset(dst, 0x5C, sizeof dst);
    EXPECT_EQ(zvoiWeightPrediction_AVS_8u_C1R(nullptr, 8, dst, 8, 32, 0, 8, 4), StatusNullPointer);
    EXPECT_EQ(zvoiWeightPrediction_AVS_8u_C1R(src, 8, nullptr, 8, 32, 0, 8, 4), StatusNullPointer);
    // Both the source and the width are wrong here: the null check comes first.
    EXPECT_EQ(zvoiWeightPrediction_AVS_8u_C1R(nullptr, 8, dst, 8, 32, 0, 6, 4), StatusNullPointer);
    EXPECT_EQ(zvoiWeightPrediction_AVS_8u_C1R(src, 8, dst, 8, 32, 0, 6, 4), StatusBadSize);
    EXPECT_EQ(zvoiWeightPrediction_AVS_8u_C1R(src, 8, dst, 8, 32, 0, 8, 6), StatusBadSize);
    EXPECT_EQ(zvoiWeightPrediction_AVS_8u_C1R(src, 8, dst, 8, 32, 0, 32, 4), StatusBadSize);
    // Heights 0 and -4 and width 0 are accepted as empty, while 6 and 32 are refused above.
    EXPECT_EQ(zvoiWeightPrediction_AVS_8u_C1R(src, 8, dst, 8, 32, 0, 8, 0), StatusOk);
    EXPECT_EQ(zvoiWeightPrediction_AVS_8u_C1R(src, 8, dst, 8, 32, 0, 8, -4), StatusOk);
    EXPECT_EQ(zvoiWeightPrediction_AVS_8u_C1R(src, 8, dst, 8, 32, 0, 0, 8), StatusOk);
    for (uint8_t v : dst) ASSERT_EQ(v, 0x5C);
}

}  // namespace
