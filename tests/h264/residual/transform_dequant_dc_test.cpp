// Flat-scale inverse DC transforms with dequantisation: Intra16x16 luma and 4:2:0 chroma.
#include <gtest/gtest.h>

#include <string.h>

#include "tests/support/coeff_spread.h"
#include "tests/support/plane.h"
#include "tests/support/ref_h264_inverse.h"
#include "tests/support/transform_dequant_dc_rows.h"
#include "zvopix/h264_residual.h"

namespace zvopix::test {
namespace {

TEST(TransformDequantLumaDC, KnownAnswers) {
    struct Case {
        int16_t c00;
        int qp;
        int16_t expect;
    };
    // A lone DC term spreads unchanged to all 16 outputs, so each row is pure scaling. For {1, 0}
    // the scale is 16 x 10 = 160 and (160 + 32) >> 6 = 3; for {-1, 0}, (-160 + 32) >> 6 = -2. At
    // QP 51 the left-shift branch gives (16 x 14) << 2 = 896.
    const Case cases[] = {{1, 0, 3}, {1, 6, 5}, {1, 12, 10}, {1, 51, 896}, {-1, 0, -2}};
    for (const Case& c : cases) {
        int16_t block[16] = {c.c00};
        ASSERT_EQ(zvoiTransformDequantLumaDC_H264_16s_C1I(block, c.qp), StatusOk);
        for (int16_t v : block) EXPECT_EQ(v, c.expect) << c.qp;
    }
    // H.264's Intra16x16 DC scaling: QP below 36 (f x LevelScale + 2^(5 - QP/6)) >> (6 - QP/6),
    // otherwise (f x LevelScale) << (QP/6 - 6).
    int16_t block[16] = {3, -2, 0, 1, 0, 5, 0, 0, -1, 0, 0, 0, 0, 0, 2, 0};
    int32_t f[16];
    const int h[4][4] = {{1, 1, 1, 1}, {1, 1, -1, -1}, {1, -1, -1, 1}, {1, -1, 1, -1}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            f[4 * i + j] = 0;
            // The 4x4 product h x block x h needs no transpose because h is symmetric.
            for (int a = 0; a < 4; ++a)
                for (int b = 0; b < 4; ++b) f[4 * i + j] += h[i][a] * block[4 * a + b] * h[b][j];
        }
    // These QPs straddle the branch change: 35 still rounds, with (… + 1) >> 1, while 36 shifts by
    // 0 and 44 and 51 shift left.
    for (int qp : {0, 7, 20, 35, 36, 44, 51}) {
        int16_t work[16];
        memcpy(work, block, sizeof work);
        ASSERT_EQ(zvoiTransformDequantLumaDC_H264_16s_C1I(work, qp), StatusOk);
        const int levelScale = 16 * ref::NormAdjust4x4(qp % 6, 0);
        for (int p = 0; p < 16; ++p) {
            const int expect = qp < 36 ? (f[p] * levelScale + (1 << (5 - qp / 6))) >> (6 - qp / 6)
                                       : (f[p] * levelScale) << (qp / 6 - 6);
            EXPECT_EQ(work[p], expect) << qp << " " << p;
        }
    }
}

TEST(TransformDequantChromaDC, KnownAnswers) {
    struct Case {
        int16_t c0;
        int qp;
        int16_t expect;
    };
    // With one nonzero input all four outputs equal c0 x scale >> 1. At QP 1 the scale is 11, so
    // 11 >> 1 = 5 but -11 >> 1 = -6: the shift rounds toward minus infinity, which a division
    // would not do.
    const Case cases[] = {{1, 0, 5}, {1, 1, 5}, {-1, 0, -5}, {-1, 1, -6}, {4, 0, 20}};
    for (const Case& c : cases) {
        int16_t block[4] = {c.c0, 0, 0, 0};
        ASSERT_EQ(zvoiTransformDequantChromaDC_H264_16s_C1I(block, c.qp), StatusOk);
        for (int16_t v : block) EXPECT_EQ(v, c.expect) << c.c0 << " " << c.qp;
    }
    // 32767 + 1 wraps to -32768 before the scaling: d0 = d2 = -32768, d1 = d3 = 32766.
    int16_t block[4] = {32767, 1, 0, 0};
    ASSERT_EQ(zvoiTransformDequantChromaDC_H264_16s_C1I(block, 0), StatusOk);
    // The scaled value wraps a second time when stored: -163840 keeps the low 16 bits of -32768,
    // and 163830 in the odd positions becomes 32758. A saturating store would fail here.
    EXPECT_EQ(block[0], static_cast<int16_t>((-32768 * 10) >> 1));
    EXPECT_EQ(block[1], static_cast<int16_t>((32766 * 10) >> 1));
    EXPECT_EQ(block[2], static_cast<int16_t>((-32768 * 10) >> 1));
    EXPECT_EQ(block[3], static_cast<int16_t>((32766 * 10) >> 1));
}

TEST(TransformDequantDC, MatchesReference) {
    const uint64_t seed = kDefaultSeed + 107;
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    Rng rng(seed);
    for (const TransformDequantDCRow& row : TransformDequantDCRows()) {
        SCOPED_TRACE(row.name);
        const int values = row.shape.width * row.shape.height;
        for (Edge edge : {Edge::Low, Edge::High}) {
            Plane<int16_t> block(values, 1, 0, edge);
            // QP changes on each trial and the spread after each run of 52, so each QP meets each
            // of the three spreads four times. Trial 57, for example, uses QP 5 with spread 1.
            for (int trial = 0; trial < 52 * 12; ++trial) {
                const int qp = trial % 52;
                const Spread spread = kSpreads[(trial / 52) % 3];
                int16_t expect[16];
                FillCoeffs(rng, spread, expect, values);
                // expect holds the input coefficients at this point. The copy has to come before
                // row.ref, which replaces them with the expected output in place.
                memcpy(block.base(), expect, sizeof(int16_t) * values);
                row.ref(expect, qp);
                ASSERT_EQ(row.fn(block.base(), qp), StatusOk);
                ASSERT_EQ(block.Samples(), std::vector<int16_t>(expect, expect + values)) << trial;
                ASSERT_TRUE(block.GuardsIntact());
            }
        }
    }
}

TEST(TransformDequantDC, ArgumentChecks) {
    struct Case {
        bool block;
        int32_t qp;
        StatusCode status;
    };
    // The row with a null block and QP 52 breaks both rules and fixes their order: the pointer is
    // checked before the QP range.
    const Case cases[] = {{false, 10, StatusNullPointer}, {false, 52, StatusNullPointer},
                          {true, 52, StatusOutOfRange},   {true, -1, StatusOutOfRange}};
    for (const Case& c : cases) {
        int16_t block[16];
        // A nonzero pattern makes a stray write visible, including one that stores zeros. Both
        // functions share this block, so it must survive two failing calls.
        for (int16_t& v : block) v = 0x1234;
        EXPECT_EQ(zvoiTransformDequantLumaDC_H264_16s_C1I(c.block ? block : nullptr, c.qp), c.status);
        EXPECT_EQ(zvoiTransformDequantChromaDC_H264_16s_C1I(c.block ? block : nullptr, c.qp), c.status);
        for (int16_t v : block) ASSERT_EQ(v, 0x1234);
    }
}

// Flat luma DC Hadamard wraps: c(0, 0) = c(1, 0) = 20000 gives 40000 -> -25536
// in rows 0 and 1; at QP 12 (scale 10, no shift) -255360 keeps its low 16 bits, 6784.
TEST(TransformDequantLumaDC, LumaWraps) {
    int16_t block[16] = {20000, 0, 0, 0, 20000};
    ASSERT_EQ(zvoiTransformDequantLumaDC_H264_16s_C1I(block, 12), StatusOk);
    // Positions 0 to 7 are rows 0 and 1, where the two inputs add. In rows 2 and 3 they enter with
    // opposite signs and cancel to 0.
    for (int p = 0; p < 16; ++p) EXPECT_EQ(block[p], p < 8 ? 6784 : 0) << p;
}

}  // namespace
}  // namespace zvopix::test
