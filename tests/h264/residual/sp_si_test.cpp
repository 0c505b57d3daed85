// SP and SI slice functions: the prediction transform, 4x4 block decoding and
// chroma DC decoding with requantisation by QS.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "tests/support/coeff_spread.h"
#include "tests/support/plane.h"
#include "tests/support/ref_h264_inverse.h"
#include "tests/support/sp_si_rows.h"
#include "zvopix/h264_residual.h"

namespace zvopix::test {
namespace {

// Checks one value worked by hand first, then runs every table row against its model over all
// pairs of layout and trial. The generator is seeded once before the row loop, so a later row
// continues the random sequence and does not see the blocks of the row before.
TEST(TransformPrediction, FlatAndRandomBlocks) {
    uint8_t flat[16];
    memset(flat, 128, sizeof flat);
    int16_t out[16];
    ASSERT_EQ(zvoiTransformPrediction_H264_8u16s_C1(flat, 4, out), StatusOk);
    // The DC coefficient is the plain sum of the sixteen samples, 16 x 128 = 2048. The other basis
    // functions sum to zero over a flat block, so nothing may remain elsewhere.
    EXPECT_EQ(out[0], 2048);
    for (int p = 1; p < 16; ++p) EXPECT_EQ(out[p], 0) << p;

    const uint64_t seed = kDefaultSeed + 108;
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    Rng rng(seed);
    for (const TransformPrediction4x4Row& row : TransformPrediction4x4Rows()) {
        SCOPED_TRACE(row.name);
        for (const Layout& l : StandardLayouts()) {
            Plane<uint8_t> pred(4, 4, LayoutPitch<uint8_t>(l, 4), l.edge, l.misalign);
            // The destination sits at the opposite edge from the prediction, so one layout tests
            // reads against one end and writes against the other. Clearing the low bit of misalign
            // keeps the int16_t pointer aligned.
            Plane<int16_t> dst(16, 1, 0, l.edge == Edge::Low ? Edge::High : Edge::Low, l.misalign & ~1);
            for (int trial = 0; trial < 100; ++trial) {
                // The first two trials fix the extremes. A block of 255 gives the largest DC, 16 x
                // 255 = 4080; the checkerboard gives -18 x 255 = -4590 at (3, 3), the largest
                // magnitude that 8-bit samples can reach.
                if (trial == 0) pred.FillValue(255);
                else if (trial == 1) {
                    for (int y = 0; y < 4; ++y)
                        for (int x = 0; x < 4; ++x) pred.at(x, y) = static_cast<uint8_t>((x + y) % 2 ? 255 : 0);
                } else {
                    pred.Fill(rng, 0, 255);
                }
                const std::vector<uint8_t> samples = pred.Samples();
                int16_t expect[16];
                row.ref(samples.data(), 4, expect);
                ASSERT_EQ(row.fn(pred.base(), pred.pitch(), dst.base()), StatusOk);
                ASSERT_EQ(dst.Samples(), std::vector<int16_t>(expect, expect + 16)) << trial;
                ASSERT_TRUE(dst.GuardsIntact());
            }
        }
    }
}

// The transformed flat prediction of 128: 2048 at (0, 0).
constexpr int16_t kFlat128[16] = {2048};

// Here the prediction enters as coefficients, so the function leaves whole decoded samples in the
// block and not a residual. With zero levels and a flat prediction the result is the prediction
// after requantisation by QS.
TEST(DequantTransformResidualSISP, EdgeCases) {
    for (int qs = 0; qs < 52; ++qs) {
        int16_t block[16] = {};
        ASSERT_EQ(zvoiDequantTransformResidual_SISP_H264_16s_C1I(block, kFlat128, nullptr, 0, 30, qs, 0), StatusOk);
        // Requantisation moves the flat value once QS is coarse. At QS 51, 2048 becomes level 2,
        // dequantised 2 x (14 << 8) = 7168, and (7168 + 32) >> 6 = 112. At QS 24 it still comes
        // back to 128, but QS 25 gives 129, so the values between are checked for status only.
        if (qs <= 24 || qs == 51) {
            for (int16_t v : block) EXPECT_EQ(v, qs == 51 ? 112 : 128) << qs;
        }
    }
    // acFlag 0 ignores the levels at 1..15 but not the level at 0.
    int16_t levels[16] = {2, 5, -3, 7, 1, 1, 1, 1, 9, 9, 9, 9, -4, -4, -4, -4};
    int16_t onlyDc[16] = {2};
    ASSERT_EQ(zvoiDequantTransformResidual_SISP_H264_16s_C1I(levels, kFlat128, nullptr, 0, 28, 28, 0), StatusOk);
    ASSERT_EQ(zvoiDequantTransformResidual_SISP_H264_16s_C1I(onlyDc, kFlat128, nullptr, 1, 28, 28, 0), StatusOk);
    for (int p = 0; p < 16; ++p) EXPECT_EQ(levels[p], onlyDc[p]) << p;
    // Guards against both calls ignoring the level at 0. Level 2 at QP 28 is worth 512 after
    // dequantisation, which is 8 per sample, so the flat value here is 136.
    EXPECT_NE(onlyDc[0], 128);
    // A given DC is used as it stands: 6400 gives (6400 + 32) >> 6 = 100 everywhere.
    const int16_t dc = 6400;
    // The 50 must lose to the DC passed by pointer. Decoded as a level it would give 336 per
    // sample, and the prediction alone would give 128, so 100 can come only from dc.
    int16_t block[16] = {50};
    ASSERT_EQ(zvoiDequantTransformResidual_SISP_H264_16s_C1I(block, kFlat128, &dc, 1, 28, 40, 0), StatusOk);
    for (int16_t v : block) EXPECT_EQ(v, 100);
}

// A switching block worked by hand with H.264's formula for SI and switching SP
// blocks (QS 28): the prediction is quantised with QS and the levels added.
// (0, 0): 2048 -> level 32, dequantised 8192; (1, 1): 547 -> 4, plus level 1 = 5,
// dequantised 2000. The departing form (levels scaled and added before the
// requantisation) would give 4 at (1, 1).
TEST(DequantTransformResidualSISP, SwitchingFollowsTheStandard) {
    int16_t pred[16] = {};
    pred[0] = 2048;
    // 547 is the smallest value that reaches level 4 at this position: (547 x 3355 + 2^18) >> 19 =
    // 4, while 546 gives 3.
    pred[5] = 547;
    // The 2000 at (1, 1) spreads over row 0 as 2000, 1000, -1000, -2000 on top of 8192, so the row
    // starts with (10192 + 32) >> 6 = 159 and ends with (6192 + 32) >> 6 = 97.
    const int16_t expect[16] = {159, 144, 112, 97, 144, 136, 120, 112, 112, 120, 136, 144, 97, 112, 144, 159};
    // Any nonzero flag selects switching, not just 1. The block is rebuilt for each flag because
    // the function overwrites the levels with samples.
    for (int switchFlag : {1, 5, -1}) {
        int16_t block[16] = {};
        block[5] = 1;
        ASSERT_EQ(zvoiDequantTransformResidual_SISP_H264_16s_C1I(block, pred, nullptr, 1, 12, 28, switchFlag), StatusOk);
        for (int p = 0; p < 16; ++p) EXPECT_EQ(block[p], expect[p]) << switchFlag << " " << p;
    }
}

TEST(DequantTransformResidualSISP, MatchesReference) {
    for (const DequantTransformResidualSISPRow& row : DequantTransformResidualSISPRows()) {
        SCOPED_TRACE(row.name);
        // Seeding inside the row loop gives each row the same inputs, since no draw depends on
        // row.param. A failure can then be compared between rows.
        const uint64_t seed = kDefaultSeed + 1081;
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        Rng rng(seed);
        for (Edge edge : {Edge::Low, Edge::High}) {
            Plane<int16_t> block(16, 1, 0, edge), predCoef(16, 1, 0, edge == Edge::Low ? Edge::High : Edge::Low);
            for (int trial = 0; trial < 3000; ++trial) {
                // QS is stepped and not drawn, so each of its 52 values is met at least 57 times
                // per edge. The moduli 52, 5 and 3 share no factor, so every mix of QS, given DC
                // and spread turns up within 780 trials.
                const int qp = static_cast<int>(rng.Range(0, 51)), qs = trial % 52;
                // The flag 2 is drawn as well, so kernel and model must agree on a value that is
                // neither 0 nor 1.
                const int acFlag = static_cast<int>(rng.Range(0, 2)), switchFlag = row.param;
                const bool withDc = trial % 5 == 0;
                const Spread spread = kSpreads[trial % 3];
                int16_t levels[16], pred[16];
                FillCoeffs(rng, spread, levels, 16);
                // Small levels are paired with the transform of real samples, as in a decoded
                // picture; the wider spreads use free coefficients. The model does the transform
                // here, so a fault in the forward kernel cannot reach this test.
                if (spread == Spread::Small) {
                    uint8_t samples[16];
                    for (uint8_t& s : samples) s = rng.Byte();
                    ref::TransformPrediction4x4(samples, 4, pred);
                } else {
                    FillCoeffs(rng, spread, pred, 16);
                }
                const int16_t dc = static_cast<int16_t>(RandomCoeff(rng, spread));
                // The copies must be taken before the model runs, because the model writes its
                // result over levels.
                memcpy(block.base(), levels, sizeof levels);
                memcpy(predCoef.base(), pred, sizeof pred);
                row.ref(levels, pred, withDc ? &dc : nullptr, acFlag, qp, qs, switchFlag);
                ASSERT_EQ(row.fn(block.base(), predCoef.base(), withDc ? &dc : nullptr, acFlag, qp, qs, switchFlag),
                          StatusOk);
                ASSERT_EQ(block.Samples(), std::vector<int16_t>(levels, levels + 16))
                    << "trial " << trial << " qp " << qp << " qs " << qs << " switch " << switchFlag;
                ASSERT_EQ(predCoef.Samples(), std::vector<int16_t>(pred, pred + 16));
                ASSERT_TRUE(block.GuardsIntact());
                ASSERT_TRUE(predCoef.GuardsIntact());
            }
        }
    }
}

TEST(TransformDequantChromaDCSISP, KnownAnswers) {
    const int16_t pred2048[4] = {2048, 2048, 2048, 2048};
    for (int qs : {0, 51}) {
        int16_t levels[4] = {};
        ASSERT_EQ(zvoiTransformDequantChromaDC_SISP_H264_16s_C1I(levels, pred2048, 20, qs, 0), StatusOk);
        // The four DCs of 2048 combine to 8192, 0, 0, 0. At QS 0, 8192 quantises to 1638 and gives
        // 1638 x 160 >> 5 = 8190; at QS 51 it quantises to 5 and gives (5 x 224 << 8) >> 5 = 8960.
        for (int16_t v : levels) EXPECT_EQ(v, qs ? 8960 : 8190) << qs;
    }
    // High QS on a valid stream: each dequantised value is wider than 16 bits
    // (12 x 2816 = 33792) before the final transform brings it back.
    const int16_t pred[4] = {3869, 1763, 3228, 2352};
    int16_t levels[4] = {4, 2, -4, 0};
    ASSERT_EQ(zvoiTransformDequantChromaDC_SISP_H264_16s_C1I(levels, pred, 49, 49, 0), StatusOk);
    // The requantised levels are 12, 4, -4 and 1. Their 2x2 sums are 13, 3, 19 and 13, and each is
    // multiplied by half of 2816: 13 x 1408 = 18304, 3 x 1408 = 4224, 19 x 1408 = 26752.
    EXPECT_EQ(levels[0], 18304);
    EXPECT_EQ(levels[1], 4224);
    EXPECT_EQ(levels[2], 26752);
    EXPECT_EQ(levels[3], 18304);
    // Switching, QS 28: the prediction DCs 8192, 0, 0, 0 quantise to 8192 x 8192 / 2^20
    // + 1/2 -> 64; with level 1 at each place the dequantised DCs (x 256) are
    // 65, 1, 1, 1 x 256, and the halved inverse transform gives 8704, 8192, 8192, 8192.
    int16_t sw[4] = {1, 1, 1, 1};
    ASSERT_EQ(zvoiTransformDequantChromaDC_SISP_H264_16s_C1I(sw, pred2048, 3, 28, 1), StatusOk);
    EXPECT_EQ(sw[0], 8704);
    EXPECT_EQ(sw[1], 8192);
    EXPECT_EQ(sw[2], 8192);
    EXPECT_EQ(sw[3], 8192);
}

TEST(TransformDequantChromaDCSISP, MatchesReference) {
    for (const TransformDequantChromaDCSISPRow& row : TransformDequantChromaDCSISPRows()) {
        SCOPED_TRACE(row.name);
        const uint64_t seed = kDefaultSeed + 1082;
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        Rng rng(seed);
        Plane<int16_t> block(4, 1, 0, Edge::High), predDc(4, 1, 0, Edge::Low);
        for (int trial = 0; trial < 3000; ++trial) {
            const int qp = static_cast<int>(rng.Range(0, 51)), qs = trial % 52, switchFlag = row.param;
            const Spread spread = kSpreads[trial % 3];
            int16_t levels[4], pred[4];
            FillCoeffs(rng, spread, levels, 4);
            // Small levels get full-range predictions, so the prediction term is still exercised
            // over its width when the levels are near zero.
            FillCoeffs(rng, spread == Spread::Small ? Spread::Full : spread, pred, 4);
            memcpy(block.base(), levels, sizeof levels);
            memcpy(predDc.base(), pred, sizeof pred);
            row.ref(levels, pred, qp, qs, switchFlag);
            ASSERT_EQ(row.fn(block.base(), predDc.base(), qp, qs, switchFlag), StatusOk);
            ASSERT_EQ(block.Samples(), std::vector<int16_t>(levels, levels + 4)) << trial;
            ASSERT_TRUE(block.GuardsIntact());
        }
    }
}

TEST(SPSI, ArgumentChecks) {
    uint8_t samples[16] = {};
    int16_t out[16], pred[16] = {}, dc = 0;
    auto reset = [&] { for (int16_t& v : out) v = 0x1234; };
    auto untouched = [&] {
        for (int16_t v : out)
            if (v != 0x1234) return false;
        return true;
    };
    reset();
    EXPECT_EQ(zvoiTransformPrediction_H264_8u16s_C1(nullptr, 4, out), StatusNullPointer);
    EXPECT_EQ(zvoiTransformPrediction_H264_8u16s_C1(samples, 4, nullptr), StatusNullPointer);
    EXPECT_TRUE(untouched());
    struct Case {
        bool block, pred;
        int32_t qp, qs;
        StatusCode status;
    };
    // The third case has both a null pointer and bad parameters, and fixes the order: the null
    // pointer is reported first. A null dc is not listed because it is valid and means that no DC
    // is given.
    const Case cases[] = {
        {false, true, 10, 10, StatusNullPointer}, {true, false, 10, 10, StatusNullPointer},
        {true, false, 52, 52, StatusNullPointer}, {true, true, 52, 10, StatusOutOfRange},
        {true, true, -1, 10, StatusOutOfRange},   {true, true, 10, 52, StatusOutOfRange},
        {true, true, 10, -1, StatusOutOfRange},
    };
    for (const Case& c : cases) {
        reset();
        EXPECT_EQ(zvoiDequantTransformResidual_SISP_H264_16s_C1I(c.block ? out : nullptr, c.pred ? pred : nullptr, &dc, 1,
                                                                 c.qp, c.qs, 1),
                  c.status);
        EXPECT_EQ(zvoiTransformDequantChromaDC_SISP_H264_16s_C1I(c.block ? out : nullptr, c.pred ? pred : nullptr, c.qp,
                                                                 c.qs, 0),
                  c.status);
        // One check serves both calls: neither may write to the block before its arguments have
        // been accepted.
        EXPECT_TRUE(untouched());
    }
}

// SP and SI blocks decoded with H.264's formulas: the prediction
// 52 60 71 80 / 55 64 77 90 / 61 70 83 99 / 66 79 92 110 forward-transformed,
// the levels added in the transform domain (SP) or to the prediction quantised
// with QS (SI and switching SP), requantised with QS, dequantised, inverse-transformed.
TEST(DequantTransformResidualSISP, Block4x4FromTheStandard) {
    const uint8_t pred[16] = {52, 60, 71, 80, 55, 64, 77, 90, 61, 70, 83, 99, 66, 79, 92, 110};
    int16_t predCoef[16];
    ASSERT_EQ(zvoiTransformPrediction_H264_8u16s_C1(pred, 4, predCoef), StatusOk);
    // The first value is the sum of the sixteen samples, 1209. This check comes first because the
    // cases below feed these coefficients to the decoder.
    const int16_t expectCoef[16] = {1209, -340, 17, -45, -195, 74, -11, 27, 11, 4, -5, -3, -30, 22, 2, 6};
    for (int p = 0; p < 16; ++p) ASSERT_EQ(predCoef[p], expectCoef[p]) << p;
    const int16_t levels[16] = {3, -2, 1, 0, -1, 2, 0, 0, 1, 0, -1, 0, 0, 0, 0, 1};
    struct Case {
        int qp, qs, switchFlag, acFlag;
        int16_t samples[16];
    };
    // QS lies above QP in some cases and below it in others, so a swap of the two would show. With
    // acFlag 0 the prediction keeps its AC coefficients and just the levels at 1..15 are dropped,
    // so those blocks are not flat.
    const Case cases[] = {
        {28, 30, 0, 1, {74, 73, 91, 90, 67, 68, 70, 111, 72, 57, 107, 132, 64, 91, 125, 152}},
        {20, 36, 0, 1, {41, 54, 80, 93, 48, 61, 87, 100, 61, 74, 100, 113, 67, 80, 106, 119}},
        {40, 30, 0, 0, {93, 102, 122, 132, 99, 109, 128, 138, 112, 122, 141, 151, 119, 128, 148, 158}},
        {30, 24, 1, 1, {61, 68, 76, 83, 58, 67, 70, 99, 63, 66, 97, 120, 61, 86, 110, 135}},
        {30, 24, 1, 0, {59, 70, 76, 87, 62, 74, 82, 94, 68, 82, 93, 107, 70, 85, 99, 114}},
    };
    for (const Case& c : cases) {
        int16_t block[16];
        memcpy(block, levels, sizeof block);
        ASSERT_EQ(zvoiDequantTransformResidual_SISP_H264_16s_C1I(block, predCoef, nullptr, c.acFlag, c.qp, c.qs,
                                                                 c.switchFlag),
                  StatusOk);
        for (int p = 0; p < 16; ++p)
            EXPECT_EQ(block[p], c.samples[p]) << c.qp << " " << c.qs << " " << c.switchFlag << " " << c.acFlag << " " << p;
    }
}

// Chroma DC of SP and SI blocks with negative prediction DCs -1500 300 800 -200,
// levels 2 -1 0 3, QP 30, QS 33: requantised levels -1 -4 -8 -10 (SP) and
// -1 -5 -8 -9 (SI), dequantised with ((f x 224) << 5) >> 5.
TEST(TransformDequantChromaDCSISP, ChromaDcFromTheStandard) {
    const int16_t predDc[4] = {-1500, 300, 800, -200};
    // First value, SP: the predictions sum to -600, level 2 at QP 30 adds 320, and -280 quantises
    // to -1. For SI, -600 quantises to -3 and the level makes it -1. The SP levels then sum to
    // -23, and -23 x 224 = -5152.
    const int16_t expect[2][4] = {{-5152, 1120, 2912, 224}, {-5152, 1120, 2464, 672}};
    for (int sw = 0; sw < 2; ++sw) {
        int16_t levels[4] = {2, -1, 0, 3};
        ASSERT_EQ(zvoiTransformDequantChromaDC_SISP_H264_16s_C1I(levels, predDc, 30, 33, sw), StatusOk);
        for (int p = 0; p < 4; ++p) EXPECT_EQ(levels[p], expect[sw][p]) << sw << " " << p;
    }
}

}  // namespace
}  // namespace zvopix::test
