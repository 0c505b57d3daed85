// Dequantisation with a caller's level scale in the 4x4 addition functions,
// 16- and 32-bit coefficients.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "tests/support/coeff_spread.h"
#include "tests/support/plane.h"
#include "tests/support/quant_inv_add_4x4_rows.h"
#include "tests/support/ref_h264_inverse.h"
#include "zvopix/h264_residual.h"

namespace zvopix::test {
namespace {

// Three stages: a hand-computed block for the 16-bit form, one DC coefficient through both forms
// to fix the rounding and the role of acFlag bit 0, and sums past the top sample value for the
// 32-bit form. With bit 0 set a call replaces the coefficients by the residual, so a block must be
// loaded again before it can serve as input once more.
TEST(TransformQuantInvAddPred4x4, KnownAnswers) {
    // The flat table reproduces H.264's residual of the hand-worked block at QP 28.
    const int16_t coeffs[16] = {2, -1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // At QP 28 the flat level scale is 16 x 16 = 256 for the DC and 16 x 20 = 320 for its direct
    // neighbours, with no shift as 28 / 6 = 4. The scaled block is 512, -320 and 320. Sample 0 is
    // 512 - 320 + 320 = 512, and (512 + 32) >> 6 = 8. Sample 1 takes half of the -320: 512 - 160 +
    // 320 = 672, which gives 11.
    const int16_t residual[16] = {8, 11, 16, 18, 6, 8, 13, 16, 1, 3, 8, 11, -2, 1, 6, 8};
    uint8_t pred[16], dst[16];
    memset(pred, 50, sizeof pred);
    int16_t block[16];
    memcpy(block, coeffs, sizeof block);
    ASSERT_EQ(zvoiTransformQuantInvAddPred4x4_H264_16s_C1IR(pred, 4, block, nullptr, dst, 4, 28, 1, nullptr), StatusOk);
    for (int p = 0; p < 16; ++p) {
        // The residual is checked apart from the sum because the function hands back both: the
        // block in raster order and the samples in dst.
        EXPECT_EQ(block[p], residual[p]);
        EXPECT_EQ(dst[p], 50 + residual[p]);
    }
    // QP 23 rounds (c x s + 1) >> 1, QP 24 takes c x s: with s = 17 and c = 79
    // the DCs are 672 and 1343, residuals 11 and 21 (672 - 1 would give 10).
    int16_t scale[16];
    for (int16_t& s : scale) s = 17;
    const int32_t scale32Qp[2] = {23, 24};
    const int expect[2] = {11, 21};
    for (int i = 0; i < 2; ++i) {
        // The block holds nothing but a DC, so the DC-only path (0 and 2) and the full transform
        // (1 and 3) must agree on every sample, and bit 1 must make no difference here.
        for (int acFlag : {0, 2, 1, 3}) {
            int16_t b[16] = {79};
            int32_t b32[16] = {79};
            uint16_t pred16[16], dst16[16];
            for (uint16_t& v : pred16) v = 50;
            ASSERT_EQ(zvoiTransformQuantInvAddPred4x4_H264_16s_C1IR(pred, 4, b, nullptr, dst, 4, scale32Qp[i], acFlag, scale),
                      StatusOk);
            // Steps count bytes, not samples: a row of four uint16_t needs 8 where the 8-bit call
            // above needs 4.
            ASSERT_EQ(zvoiTransformQuantInvAddPred4x4_H264_32s_C1IR(pred16, 8, b32, nullptr, dst16, 8, scale32Qp[i], acFlag,
                                                                    10, scale),
                      StatusOk);
            for (int p = 0; p < 16; ++p) {
                EXPECT_EQ(dst[p], 50 + expect[i]) << i << " " << acFlag;
                EXPECT_EQ(dst16[p], 50 + expect[i]) << i << " " << acFlag;
            }
            // acFlag bit 0 clear: DC only, the block is not written.
            EXPECT_EQ(b[0], (acFlag & 1) ? expect[i] : 79) << acFlag;
            EXPECT_EQ(b32[0], (acFlag & 1) ? expect[i] : 79) << acFlag;
        }
    }
    // The 32-bit form clips to the bit depth.
    for (int bitDepth : {9, 14}) {
        uint16_t pred16[16], dst16[16];
        for (uint16_t& v : pred16) v = static_cast<uint16_t>((1 << bitDepth) - 10);
        int32_t b32[16] = {1000};
        // QP 87 scales the DC by 224 << 10, so 1000 becomes 229376000 and the residual 3584000.
        // The prediction lies only 9 below the maximum (502 against 511 at 9 bits), so every
        // sample has to stop at the top value.
        ASSERT_EQ(zvoiTransformQuantInvAddPred4x4_H264_32s_C1IR(pred16, 8, b32, nullptr, dst16, 8, 87, 1, bitDepth, nullptr),
                  StatusOk);
        for (uint16_t v : dst16) EXPECT_EQ(v, (1 << bitDepth) - 1) << bitDepth;
        // The DC now comes through its own pointer and acFlag is 0, so the residual left in b32 by
        // the call above plays no part. With a prediction of 0 the output is the clipped residual
        // alone.
        const int32_t dc = (1 << 21) - 1;
        for (uint16_t& v : pred16) v = 0;
        ASSERT_EQ(zvoiTransformQuantInvAddPred4x4_H264_32s_C1IR(pred16, 8, b32, &dc, dst16, 8, 0, 0, bitDepth, nullptr),
                  StatusOk);
        for (uint16_t v : dst16) EXPECT_EQ(v, bitDepth == 14 ? 16383 : 511) << bitDepth;
    }
}

// A null scale must mean the same as a table built from flat weights of 16. Both calls get the
// same prediction and coefficients, and the rewritten blocks are compared as well as the samples,
// so a difference hidden by clipping still shows.
TEST(TransformQuantInvAddPred4x4, FlatScaleEqualsTheBuiltTable) {
    uint8_t flat[16];
    memset(flat, 16, sizeof flat);
    Rng rng(kDefaultSeed + 1092);
    for (int qp = 0; qp < 52; ++qp) {
        int16_t inv[16], fwd[16];
        // The table depends on QP % 6 only. The addition function applies the QP / 6 part as a
        // shift, so it is given the full QP: 28 pairs table 4 with a shift step of 4.
        ASSERT_EQ(zvoiGenScaleLevel4x4_H264_8u16s_C1(flat, inv, fwd, qp % 6), StatusOk);
        uint8_t pred[16], d0[16], d1[16];
        for (uint8_t& v : pred) v = rng.Byte();
        int16_t a[16], b[16];
        FillCoeffs(rng, Spread::Small, a, 16);
        memcpy(b, a, sizeof a);
        ASSERT_EQ(zvoiTransformQuantInvAddPred4x4_H264_16s_C1IR(pred, 4, a, nullptr, d0, 4, qp, 1, nullptr), StatusOk);
        ASSERT_EQ(zvoiTransformQuantInvAddPred4x4_H264_16s_C1IR(pred, 4, b, nullptr, d1, 4, qp, 1, inv), StatusOk);
        ASSERT_EQ(memcmp(a, b, sizeof a), 0) << qp;
        ASSERT_EQ(memcmp(d0, d1, sizeof d0), 0) << qp;
    }
}

// Runs each 16-bit row against its reference on random blocks. The reference works on tightly
// packed copies while the tested function works inside guarded planes, so pitch, alignment and
// stray writes are tested together with the arithmetic.
TEST(TransformQuantInvAddPred4x4, MatchesReference16s) {
    for (const TransformQuantInvAddPred4x4Row_16s& row : TransformQuantInvAddPred4x4Rows_16s()) {
        SCOPED_TRACE(row.name);
        const uint64_t seed = kDefaultSeed + 1093;
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        // The generator restarts for each row, so all rows see the same sequence of inputs and a
        // failure can be repeated from the traced seed.
        Rng rng(seed);
        for (const Layout& l : StandardLayouts()) {
            Plane<uint8_t> pred(4, 4, LayoutPitch<uint8_t>(l, 4), l.edge, l.misalign);
            // The destination pitch differs from the prediction pitch by 2 bytes, in the direction
            // of the layout, and the block sits at the opposite edge. Code that uses one pitch for
            // both planes cannot pass.
            Plane<uint8_t> dst(4, 4, LayoutPitch<uint8_t>(l, 4) + l.pitchSign * 2, l.edge == Edge::Low ? Edge::High : Edge::Low);
            // Clearing the low bit of the misalignment keeps the int16_t coefficients on 2-byte
            // addresses.
            Plane<int16_t> coeffs(16, 1, 0, l.edge, l.misalign & ~1);
            for (int trial = 0; trial < 500; ++trial) {
                // QP and spread follow the trial number: 52 and 3 share no factor, so 156 trials
                // meet each pair of QP and spread. acFlag and withDc are random.
                const int qp = trial % 52, acFlag = static_cast<int>(rng.Range(0, 3));
                const Spread spread = kSpreads[trial % 3];
                // Dividing by 3 first changes withScale once per round of spreads: trials 0 to 2
                // run without a scale, 3 to 5 with one.
                const bool withDc = rng.Bit(), withScale = (trial / 3) % 2;
                int16_t in[16], scale[16];
                FillCoeffs(rng, spread, in, 16);
                for (int16_t& s : scale) s = static_cast<int16_t>(spread == Spread::Small ? rng.Range(0, 14790) : rng.Range(0, 32767));
                const int16_t dc = static_cast<int16_t>(RandomCoeff(rng, spread));
                pred.Fill(rng, 0, 255);
                dst.Fill(rng, 0, 255);
                // The copy has to be made before the reference runs, since the reference turns in
                // from coefficients into the expected block.
                memcpy(coeffs.base(), in, sizeof in);
                const std::vector<uint8_t> p = pred.Samples();
                uint8_t expect[16];
                row.ref(p.data(), 4, in, withDc ? &dc : nullptr, expect, 4, qp, acFlag, withScale ? scale : nullptr);
                ASSERT_EQ(row.fn(pred.base(), pred.pitch(), coeffs.base(), withDc ? &dc : nullptr, dst.base(), dst.pitch(),
                                 qp, acFlag, withScale ? scale : nullptr),
                          StatusOk);
                SCOPED_TRACE(::testing::Message() << "trial " << trial << " qp " << qp << " ac " << acFlag);
                ASSERT_EQ(dst.Samples(), std::vector<uint8_t>(expect, expect + 16));
                // By now in holds what the reference left there: the residual, or the untouched
                // coefficients when acFlag bit 0 is clear. One comparison therefore covers both
                // rules.
                ASSERT_EQ(coeffs.Samples(), std::vector<int16_t>(in, in + 16));
                ASSERT_TRUE(dst.GuardsIntact());
                ASSERT_TRUE(coeffs.GuardsIntact());
            }
        }
    }
}

// The 16-bit sample counterpart of the test above, with QP up to 87 and bit depths from 9 to 14.
TEST(TransformQuantInvAddPred4x4, MatchesReference32s) {
    for (const TransformQuantInvAddPred4x4Row_32s& row : TransformQuantInvAddPred4x4Rows_32s()) {
        SCOPED_TRACE(row.name);
        const uint64_t seed = kDefaultSeed + 1094;
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        Rng rng(seed);
        for (const Layout& l : StandardLayouts()) {
            // 16-bit samples stay 2-byte aligned: the layout's odd pitches are rounded down.
            const int32_t pitch = LayoutPitch<uint16_t>(l, 4) & ~1;
            Plane<uint16_t> pred(4, 4, pitch, l.edge, l.misalign & ~1);
            Plane<uint16_t> dst(4, 4, pitch + l.pitchSign * 2, l.edge == Edge::Low ? Edge::High : Edge::Low);
            Plane<int32_t> coeffs(16, 1, 0, l.edge);
            for (int trial = 0; trial < 500; ++trial) {
                // The bit depth follows the trial number too: trial 0 uses 9 bits, trial 5 uses
                // 14, and trial 6 starts again at 9.
                const int qp = trial % 88, acFlag = static_cast<int>(rng.Range(0, 3)), bitDepth = 9 + trial % 6;
                const Spread spread = kSpreads[trial % 3];
                const bool withDc = rng.Bit(), withScale = (trial / 3) % 2;
                int32_t in[16];
                int16_t scale[16];
                // Even trials pass bitDepth + 8, the width H.264 gives coefficients at that depth,
                // and odd trials pass 32. Trial 6 has depth 9 and width 17, trial 7 has depth 10
                // and width 32.
                FillCoeffs(rng, spread, in, 16, trial % 2 ? 32 : bitDepth + 8);
                for (int16_t& s : scale) s = static_cast<int16_t>(rng.Range(0, spread == Spread::Small ? 14790 : 32767));
                const int32_t dc = static_cast<int32_t>(RandomCoeff(rng, spread, 32));
                pred.Fill(rng, 0, (1 << bitDepth) - 1);
                // The old contents span all 16 bits, above the largest sample of any tested depth,
                // so a sample that was not written is likely to stand out. The prediction, by
                // contrast, stays within the bit depth.
                dst.Fill(rng, 0, 65535);
                memcpy(coeffs.base(), in, sizeof in);
                const std::vector<uint16_t> p = pred.Samples();
                uint16_t expect[16];
                row.ref(p.data(), 8, in, withDc ? &dc : nullptr, expect, 8, qp, acFlag, bitDepth,
                        withScale ? scale : nullptr);
                ASSERT_EQ(row.fn(pred.base(), pred.pitch(), coeffs.base(), withDc ? &dc : nullptr, dst.base(), dst.pitch(),
                                 qp, acFlag, bitDepth, withScale ? scale : nullptr),
                          StatusOk);
                SCOPED_TRACE(::testing::Message() << "trial " << trial << " qp " << qp << " ac " << acFlag);
                ASSERT_EQ(dst.Samples(), std::vector<uint16_t>(expect, expect + 16));
                ASSERT_EQ(coeffs.Samples(), std::vector<int32_t>(in, in + 16));
                ASSERT_TRUE(dst.GuardsIntact());
                ASSERT_TRUE(coeffs.GuardsIntact());
            }
        }
    }
}

// Prediction and destination may be the same memory. A sample stored before the prediction under
// it has been read would spoil the sum, so the results are compared with a reference that writes
// to a separate buffer.
TEST(TransformQuantInvAddPred4x4, InPlaceOnThePrediction) {
    Rng rng(kDefaultSeed + 1095);
    for (int trial = 0; trial < 100; ++trial) {
        const int qp = trial % 52;
        // The 8-bit plane has a negative, odd pitch, so its rows run downwards in memory. The
        // 16-bit plane has 12 bytes per row, 4 more than its samples fill.
        Plane<uint8_t> plane(4, 4, -9);
        Plane<uint16_t> plane16(4, 4, 12);
        plane.Fill(rng, 0, 255);
        plane16.Fill(rng, 0, 1023);
        int16_t in[16], refIn[16];
        int32_t in32[16], refIn32[16];
        FillCoeffs(rng, Spread::Small, in, 16);
        for (int p = 0; p < 16; ++p) in32[p] = refIn32[p] = refIn[p] = in[p];
        // The samples must be saved here, because the tested calls overwrite the prediction that
        // the reference needs.
        const std::vector<uint8_t> before = plane.Samples();
        const std::vector<uint16_t> before16 = plane16.Samples();
        uint8_t expect[16];
        uint16_t expect16[16];
        ref::AddPred4x4_16s(before.data(), 4, refIn, nullptr, expect, 4, qp, 1, nullptr);
        ref::AddPred4x4_32s(before16.data(), 8, refIn32, nullptr, expect16, 8, qp, 1, 10, nullptr);
        ASSERT_EQ(zvoiTransformQuantInvAddPred4x4_H264_16s_C1IR(plane.base(), plane.pitch(), in, nullptr, plane.base(),
                                                                plane.pitch(), qp, 1, nullptr),
                  StatusOk);
        ASSERT_EQ(zvoiTransformQuantInvAddPred4x4_H264_32s_C1IR(plane16.base(), plane16.pitch(), in32, nullptr,
                                                                plane16.base(), plane16.pitch(), qp, 1, 10, nullptr),
                  StatusOk);
        ASSERT_EQ(plane.Samples(), std::vector<uint8_t>(expect, expect + 16)) << trial;
        ASSERT_EQ(plane16.Samples(), std::vector<uint16_t>(expect16, expect16 + 16)) << trial;
    }
}

// Fixes the accepted ranges, the order of the checks and the rule that a refused call leaves dst
// as it was.
TEST(TransformQuantInvAddPred4x4, ArgumentChecks) {
    uint8_t pred[16] = {}, dst[16];
    uint16_t pred16[16] = {}, dst16[16];
    int16_t block[16];
    int32_t block32[16];
    struct Case {
        // A false flag passes nullptr for that argument. Both forms run on every case, but
        // bitDepth reaches only the 32-bit form.
        bool pred, coeffs, dst;
        int32_t qp, bitDepth;
        StatusCode status16, status32;
    };
    // The case with QP 99 and a null block shows that pointers are checked before ranges. The
    // 16-bit form takes QP 0 to 51, the 32-bit form QP 0 to 87 and depths 9 to 14. QP 87 is
    // accepted even at 9 bits, so the QP limit does not shrink with the depth.
    const Case cases[] = {
        {false, true, true, 10, 10, StatusNullPointer, StatusNullPointer},
        {true, false, true, 10, 10, StatusNullPointer, StatusNullPointer},
        {true, true, false, 10, 10, StatusNullPointer, StatusNullPointer},
        {true, false, true, 99, 99, StatusNullPointer, StatusNullPointer},
        {true, true, true, 52, 10, StatusOutOfRange, StatusOk},
        {true, true, true, -1, 10, StatusOutOfRange, StatusOutOfRange},
        {true, true, true, 88, 10, StatusOutOfRange, StatusOutOfRange},
        {true, true, true, 87, 9, StatusOutOfRange, StatusOk},
        {true, true, true, 10, 8, StatusOk, StatusOutOfRange},
        {true, true, true, 10, 15, StatusOk, StatusOutOfRange},
    };
    for (const Case& c : cases) {
        memset(dst, 0x5A, sizeof dst);
        memset(dst16, 0x5A, sizeof dst16);
        for (int16_t& v : block) v = 0;
        for (int32_t& v : block32) v = 0;
        EXPECT_EQ(zvoiTransformQuantInvAddPred4x4_H264_16s_C1IR(c.pred ? pred : nullptr, 4, c.coeffs ? block : nullptr,
                                                                nullptr, c.dst ? dst : nullptr, 4, c.qp, 1, nullptr),
                  c.status16);
        EXPECT_EQ(zvoiTransformQuantInvAddPred4x4_H264_32s_C1IR(c.pred ? pred16 : nullptr, 8, c.coeffs ? block32 : nullptr,
                                                                nullptr, c.dst ? dst16 : nullptr, 8, c.qp, 1, c.bitDepth,
                                                                nullptr),
                  c.status32);
        if (c.status16 != StatusOk) {
            for (uint8_t v : dst) ASSERT_EQ(v, 0x5A);
        }
        if (c.status32 != StatusOk) {
            // memset fills bytes, so an untouched 16-bit sample reads 0x5A5A.
            for (uint16_t v : dst16) ASSERT_EQ(v, 0x5A5A);
        }
    }
    // pSrcDst is required even for a given DC on the DC-only path.
    const int16_t dc = 1;
    EXPECT_EQ(zvoiTransformQuantInvAddPred4x4_H264_16s_C1IR(pred, 4, nullptr, &dc, dst, 4, 10, 0, nullptr),
              StatusNullPointer);
}

// The standard's default intra 4x4 weights in raster order.
constexpr uint8_t kDefaultIntra4x4[16] = {6, 13, 20, 28, 13, 20, 28, 32, 20, 28, 32, 37, 28, 32, 37, 42};

// 4x4 blocks with the default intra matrix: H.264's residual scaling,
// the transform of rows then columns, (x + 32) >> 6, and the clipped sum
// with a prediction of base + 3i - 2j.
TEST(TransformQuantInvAddPred4x4, DefaultMatrixKnownAnswers) {
    struct Case {
        int qp, bitDepth, base;
        int16_t coeffs[16];
        int32_t residual[16];
        int32_t dst[16];
    };
    // First sample at QP 70: the shift is 70 / 6 - 4 = 7, and the scaled coefficients are 2 x 96 x
    // 128 = 24576, -33280, 33280 and -65536. They combine to 24576 - 33280 + 33280 - 65536 =
    // -40960, and after >> 6 to -640; 2000 - 640 = 1360. The last two cases also clip: 1996 + 2188
    // stops at 4095 for 12 bits, and 8004 - 8224 stops at 0.
    const Case cases[] = {
        {10, 8, 100, {7, -3, 2, 0, 4, 1, 0, -1, -2, 0, 1, 0, 0, 1, 0, 0},
         {4, 2, -2, 5, 1, 3, 4, 7, 2, 0, 2, 2, -2, -7, -1, 3},
         {104, 100, 94, 99, 104, 104, 103, 104, 108, 104, 104, 102, 107, 100, 104, 106}},
        {30, 8, 100, {7, -3, 2, 0, 4, 1, 0, -1, -2, 0, 1, 0, 0, 1, 0, 0},
         {38, 16, -18, 50, 8, 28, 39, 70, 17, 2, 23, 18, -24, -76, -10, 28},
         {138, 114, 78, 144, 111, 129, 138, 167, 123, 106, 125, 118, 85, 31, 95, 131}},
        {15, 10, 500, {7, -3, 2, 0, 4, 1, 0, -1, -2, 0, 1, 0, 0, 1, 0, 0},
         {7, 3, -3, 9, 1, 5, 7, 12, 3, 0, 4, 3, -4, -13, -2, 5},
         {507, 501, 493, 503, 504, 506, 506, 509, 509, 504, 506, 503, 505, 494, 503, 508}},
        {70, 12, 2000, {2, -1, 0, 0, 1, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0},
         {-640, 1668, 2188, 400, 1148, -640, -120, 2188, 628, -1160, -640, 1668, -1680, 628, 1148, -640},
         {1360, 3666, 4095, 2394, 3151, 1361, 1879, 4095, 2634, 844, 1362, 3668, 329, 2635, 3153, 1363}},
        {87, 14, 8000, {2, -1, 0, 0, 1, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0},
         {-4480, 11728, 15472, 3008, 7984, -4480, -736, 15472, 4240, -8224, -4480, 11728, -11968, 4240, 7984, -4480},
         {3520, 16383, 16383, 11002, 15987, 3521, 7263, 16383, 12246, 0, 3522, 16383, 0, 12247, 15989, 3523}},
    };
    for (const Case& c : cases) {
        int16_t inv[16], fwd[16];
        ASSERT_EQ(zvoiGenScaleLevel4x4_H264_8u16s_C1(kDefaultIntra4x4, inv, fwd, c.qp % 6), StatusOk);
        uint16_t pred16[16], dst16[16];
        uint8_t pred8[16], dst8[16];
        for (int p = 0; p < 16; ++p) {
            pred16[p] = static_cast<uint16_t>(c.base + 3 * (p / 4) - 2 * (p % 4));
            // For bases above 255 this cast drops the high bits. That does no harm, as dst8 is
            // compared only in the 8-bit cases.
            pred8[p] = static_cast<uint8_t>(pred16[p]);
        }
        int32_t b32[16];
        for (int p = 0; p < 16; ++p) b32[p] = c.coeffs[p];
        // The 32-bit form refuses depths below 9, so the 8-bit cases run at 9. The residual does
        // not depend on the depth and is still compared; the samples are not.
        const int bitDepth32 = c.bitDepth < 9 ? 9 : c.bitDepth;
        ASSERT_EQ(zvoiTransformQuantInvAddPred4x4_H264_32s_C1IR(pred16, 8, b32, nullptr, dst16, 8, c.qp, 1, bitDepth32, inv),
                  StatusOk);
        for (int p = 0; p < 16; ++p) {
            EXPECT_EQ(b32[p], c.residual[p]) << c.qp << " " << p;
            if (c.bitDepth >= 9) {
                EXPECT_EQ(dst16[p], c.dst[p]) << c.qp << " " << p;
            }
        }
        // QP 70 and 87 lie outside the range of the 16-bit form, which would return
        // StatusOutOfRange.
        if (c.qp > 51) continue;
        int16_t b16[16];
        memcpy(b16, c.coeffs, sizeof b16);
        ASSERT_EQ(zvoiTransformQuantInvAddPred4x4_H264_16s_C1IR(pred8, 4, b16, nullptr, dst8, 4, c.qp, 1, inv), StatusOk);
        for (int p = 0; p < 16; ++p) {
            // This also runs for the 10-bit case at QP 15: its residual fits the 16-bit form
            // although its samples do not fit 8 bits.
            EXPECT_EQ(b16[p], c.residual[p]) << c.qp << " " << p;
            if (c.bitDepth == 8) {
                EXPECT_EQ(dst8[p], c.dst[p]) << c.qp << " " << p;
            }
        }
    }
}

}  // namespace
}  // namespace zvopix::test
