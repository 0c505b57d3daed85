// Flat-scale 4x4 dequantisation, inverse transform and addition: the shared
// saturating kernel and the wrapping pitched form.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "h264/residual/dequant_transform_4x4.h"
#include "tests/support/coeff_spread.h"
#include "tests/support/dequant_transform_4x4_rows.h"
#include "tests/support/plane.h"
#include "tests/support/ref_h264_inverse.h"
#include "zvopix/h264_residual.h"

namespace zvopix::test {
namespace {

// Residual of the hand-worked block c(0,0) = 2, c(0,1) = -1, c(1,0) = 1 at QP 28
// (flat factors 256, 320): H.264's scaling and transform, rows of (x + 32) >> 6.
constexpr int16_t kKnownCoeffs[16] = {2, -1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// Column 0 as an example: scaling gives 512, -320 and 320, so the row pass leaves 512 - 320 = 192
// in row 0 and 320 in row 1. The column pass makes 512, 352, 32, -128, which round to 8, 6, 1, -2.
constexpr int16_t kKnownResidual[16] = {8, 11, 16, 18, 6, 8, 13, 16, 1, 3, 8, 11, -2, 1, 6, 8};

TEST(DequantTransformAdd4x4, KnownAnswer) {
    int16_t block[16];
    memcpy(block, kKnownCoeffs, sizeof block);
    uint8_t pred[16], dst[16];
    for (int p = 0; p < 16; ++p) pred[p] = static_cast<uint8_t>(100 + p);
    // The block is both input and output: with a non-zero AC flag the residual replaces the
    // coefficients.
    ASSERT_EQ(zvoiDequantTransformResidualAndAdd_H264_16s_C1I(pred, block, nullptr, dst, 4, 4, 28, 1), StatusOk);
    for (int p = 0; p < 16; ++p) {
        EXPECT_EQ(block[p], kKnownResidual[p]) << p;
        // The sums run from 108 to 121, so clipping plays no part in this check.
        EXPECT_EQ(dst[p], 100 + p + kKnownResidual[p]) << p;
    }
    // Rows are 8 values, or 16 bytes, apart, while only 4 values of each are used. Coefficient 5
    // sits at index 8 + 1 = 9.
    int16_t pitched[4 * 8];
    for (int i = 0; i < 4; ++i) memcpy(pitched + 8 * i, kKnownCoeffs + 4 * i, 8);
    ASSERT_EQ(zvoiDequantTransformResidual_H264_16s_C1I(pitched, 16, nullptr, 1, 28), StatusOk);
    for (int p = 0; p < 16; ++p) EXPECT_EQ(pitched[8 * (p / 4) + p % 4], kKnownResidual[p]) << p;
}

TEST(DequantTransformAdd4x4, EdgeValues) {
    uint8_t pred[16] = {}, dst[16];
    int16_t block[16] = {};
    int16_t dc = 100;
    // DC only: (d + 32) >> 6, arithmetic shift.
    ASSERT_EQ(zvoiDequantTransformResidualAndAdd_H264_16s_C1I(pred, block, &dc, dst, 4, 4, 0, 0), StatusOk);
    for (uint8_t v : dst) EXPECT_EQ(v, 2);
    for (int16_t& v : block) v = 0;
    // (-33 + 32) >> 6 is -1 with an arithmetic shift; a division truncating towards zero would
    // give 0.
    dc = -33;
    ASSERT_EQ(zvoiDequantTransformResidual_H264_16s_C1I(block, 8, &dc, 0, 0), StatusOk);
    for (int16_t v : block) EXPECT_EQ(v, -1);
    // A DC of 32767: the kernel's rounding saturates (511), the wrapping form gives 512.
    for (int16_t& v : block) v = 0;
    // 32767 + 32 = 32799, and 32799 >> 6 = 512. Held at 32767 by saturation, the sum gives 511
    // instead.
    dc = 32767;
    ASSERT_EQ(zvoiDequantTransformResidualAndAdd_H264_16s_C1I(pred, block, &dc, dst, 4, 4, 10, 1), StatusOk);
    for (int p = 0; p < 16; ++p) {
        EXPECT_EQ(block[p], 511) << p;
        EXPECT_EQ(dst[p], 255) << p;
    }
    for (int16_t& v : block) v = 0;
    ASSERT_EQ(zvoiDequantTransformResidual_H264_16s_C1I(block, 8, &dc, 1, 10), StatusOk);
    for (int16_t v : block) EXPECT_EQ(v, 512);
    // A non-zero filler makes a write to the block visible; zeros could hide one.
    for (int16_t& v : block) v = 7;
    ASSERT_EQ(zvoiDequantTransformResidualAndAdd_H264_16s_C1I(pred, block, &dc, dst, 4, 4, 10, 0), StatusOk);
    for (int p = 0; p < 16; ++p) {
        EXPECT_EQ(block[p], 7) << p;  // DC only: the block is left alone
        EXPECT_EQ(dst[p], 255) << p;
    }
    // The DC of a level of 1 without pDC: 10 at QP 0 and 3584 (14 << 8) at QP 51.
    for (int qp : {0, 51}) {
        int16_t one[16] = {1};
        ASSERT_EQ(zvoiDequantTransformResidual_H264_16s_C1I(one, 8, nullptr, 1, qp), StatusOk);
        // These round to 0 at QP 0 and to 56 at QP 51.
        const int d = qp ? 3584 : 10;
        for (int16_t v : one) EXPECT_EQ(v, (d + 32) >> 6) << qp;
    }
}

// The kernel against the reference on random and extreme blocks for every QP,
// with the prediction and destination in every standard layout, the coefficient
// block flush against an inaccessible page, and guard bytes everywhere.
TEST(DequantTransformAdd4x4, MatchesReference) {
    // Each row pairs an implementation with its reference. The generator is reseeded per row, so
    // all of them see the same data.
    for (const DequantTransformAdd4x4Row& row : DequantTransformAdd4x4Rows()) {
        SCOPED_TRACE(row.name);
        const uint64_t seed = kDefaultSeed + 106;
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        Rng rng(seed);
        for (const Layout& l : StandardLayouts()) {
            Plane<uint8_t> pred(4, 4, LayoutPitch<uint8_t>(l, 4), l.edge, l.misalign);
            // The destination has a different pitch and the opposite guarded edge from the
            // prediction, so mixing up the two pitches shows, as does running off either end.
            Plane<uint8_t> dst(4, 4, LayoutPitch<uint8_t>(l, 4) + l.pitchSign * 3, l.edge == Edge::Low ? Edge::High : Edge::Low, l.misalign);
            // Clearing the low bit of the misalignment keeps the int16_t data on an even address,
            // so 3 becomes 2.
            Plane<int16_t> coeffs(16, 1, 0, l.edge, l.misalign & ~1);
            for (int trial = 0; trial < 600; ++trial) {
                const int qp = trial % 52;
                // The flag is a truth value: -5 must act like 1.
                const int acFlag = trial % 3 == 0 ? 0 : (trial % 3 == 1 ? 1 : -5);
                const bool withDc = rng.Bit();
                const Spread spread = kSpreads[trial % 3];
                int16_t in[16], dcValue = static_cast<int16_t>(RandomCoeff(rng, spread));
                FillCoeffs(rng, spread, in, 16);
                pred.Fill(rng, 0, 255);
                dst.Fill(rng, 0, 255);
                memcpy(coeffs.base(), in, sizeof in);
                // Taken before the call for two uses: the reference's input, and the proof that
                // the prediction is not modified.
                const std::vector<uint8_t> predBefore = pred.Samples();
                int16_t refCoeffs[16];
                memcpy(refCoeffs, in, sizeof in);
                uint8_t refDst[16];
                row.ref(predBefore.data(), refCoeffs, withDc ? &dcValue : nullptr, refDst, 4, 4, qp, acFlag);
                ASSERT_EQ(row.fn(pred.base(), coeffs.base(), withDc ? &dcValue : nullptr, dst.base(), pred.pitch(),
                                 dst.pitch(), qp, acFlag),
                          StatusOk);
                SCOPED_TRACE(::testing::Message() << "trial " << trial << " qp " << qp << " ac " << acFlag);
                ASSERT_EQ(dst.Samples(), std::vector<uint8_t>(refDst, refDst + 16));
                // The coefficient block is an output too, so what each call leaves in it must
                // match the reference.
                ASSERT_EQ(coeffs.Samples(), std::vector<int16_t>(refCoeffs, refCoeffs + 16));
                ASSERT_EQ(pred.Samples(), predBefore);
                ASSERT_TRUE(dst.GuardsIntact());
                ASSERT_TRUE(coeffs.GuardsIntact());
            }
        }
    }
}

TEST(DequantTransformAdd4x4, InPlaceOnThePrediction) {
    Rng rng(kDefaultSeed + 1061);
    for (int trial = 0; trial < 200; ++trial) {
        const int qp = trial % 52;
        // Odd trials use a negative pitch, so rows run backwards in memory.
        Plane<uint8_t> plane(4, 4, trial % 2 ? -12 : 12);
        plane.Fill(rng, 0, 255);
        int16_t in[16], refCoeffs[16];
        FillCoeffs(rng, Spread::Small, in, 16);
        memcpy(refCoeffs, in, sizeof in);
        // Source and destination are the same memory here, so the original samples must be saved
        // before the call overwrites them.
        const std::vector<uint8_t> before = plane.Samples();
        uint8_t refDst[16];
        ref::DequantTransformAdd4x4(before.data(), refCoeffs, nullptr, refDst, 4, 4, qp, 1);
        ASSERT_EQ(zvoiDequantTransformResidualAndAdd_H264_16s_C1I(plane.base(), in, nullptr, plane.base(), plane.pitch(),
                                                                  plane.pitch(), qp, 1),
                  StatusOk);
        ASSERT_EQ(plane.Samples(), std::vector<uint8_t>(refDst, refDst + 16)) << trial;
        ASSERT_TRUE(plane.GuardsIntact());
    }
}

// DC-only blocks read at most the first coefficient (none with a given DC):
// the coefficient pointer sits right before an inaccessible page.
TEST(DequantTransformAdd4x4, DcOnlyReadsNoCoefficients) {
    uint8_t pred[16], dst[16];
    for (int p = 0; p < 16; ++p) pred[p] = static_cast<uint8_t>(10 * p);
    // `none` has no accessible byte, so even one coefficient read faults; `first` holds a single
    // int16_t.
    GuardedMemory none(0, Edge::High), first(2, Edge::High);
    const int16_t dc = -700;
    DequantTransformAdd4x4_H264_16s8u(pred, reinterpret_cast<int16_t*>(none.data()), &dc, dst, 4, 4, 30, 0);
    // (-700 + 32) >> 6 = -11, so the first two samples clip to 0 and the third becomes 20 - 11 =
    // 9.
    for (int p = 0; p < 16; ++p) EXPECT_EQ(dst[p], ClipU8(10 * p + ((-700 + 32) >> 6))) << p;
    int16_t* c0 = reinterpret_cast<int16_t*>(first.data());
    *c0 = -3;
    ASSERT_EQ(zvoiDequantTransformResidualAndAdd_H264_16s_C1I(pred, c0, nullptr, dst, 4, 4, 30, 0), StatusOk);
    // QP 30 gives factor 10 << 5 = 320 and d = -960, which rounds to -15.
    const int d = -3 * (10 << 5);
    for (int p = 0; p < 16; ++p) EXPECT_EQ(dst[p], ClipU8(10 * p + ((d + 32) >> 6))) << p;
    EXPECT_EQ(*c0, -3);
    // Only the null pointer case is refused.
    EXPECT_EQ(zvoiDequantTransformResidualAndAdd_H264_16s_C1I(pred, nullptr, &dc, dst, 4, 4, 30, 0), StatusOk);
}

TEST(DequantTransformResidual4x4, MatchesReference) {
    for (const DequantTransformResidual4x4Row& row : DequantTransformResidual4x4Rows()) {
        SCOPED_TRACE(row.name);
        const uint64_t seed = kDefaultSeed + 1062;
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        Rng rng(seed);
        for (int32_t step : {8, 9, 10, 17, 64}) {
            for (Edge edge : {Edge::Low, Edge::High}) {
                // Rows step & ~1 bytes apart: the block's bytes span 3 (step & ~1) + 8.
                const int32_t even = step & ~1;
                Plane<int16_t> block(4, 4, even, edge);
                for (int trial = 0; trial < 300; ++trial) {
                    const int qp = trial % 52;
                    // The non-zero flags take many values, not just 1.
                    const int acFlag = trial % 4 == 0 ? 0 : trial;
                    const bool withDc = rng.Bit();
                    const Spread spread = kSpreads[trial % 3];
                    const int16_t dcValue = static_cast<int16_t>(RandomCoeff(rng, spread));
                    block.Fill(rng, -32768, 32767);
                    // The fill above already covers the full 16-bit range; narrower spreads
                    // replace it.
                    if (spread != Spread::Full) {
                        for (int y = 0; y < 4; ++y)
                            for (int x = 0; x < 4; ++x) block.at(x, y) = static_cast<int16_t>(RandomCoeff(rng, spread));
                    }
                    std::vector<int16_t> expect(static_cast<size_t>(even / 2 * 4));
                    // Copied before the call, which works in place. Rows are even / 2 values
                    // apart, so with step 10 the sample at x = 1, y = 3 is at index 16. Entries
                    // between rows stay zero and are not compared.
                    for (int y = 0; y < 4; ++y)
                        for (int x = 0; x < 4; ++x) expect[static_cast<size_t>(y * even / 2 + x)] = block.at(x, y);
                    row.ref(expect.data(), even, withDc ? &dcValue : nullptr, acFlag, qp);
                    ASSERT_EQ(row.fn(block.base(), step, withDc ? &dcValue : nullptr, acFlag, qp), StatusOk);
                    for (int y = 0; y < 4; ++y)
                        for (int x = 0; x < 4; ++x)
                            ASSERT_EQ(block.at(x, y), expect[static_cast<size_t>(y * even / 2 + x)])
                                << "step " << step << " trial " << trial << " at " << x << "," << y;
                    ASSERT_TRUE(block.GuardsIntact());
                }
            }
        }
    }
}

// H.264's residual of a 4x4 block with flat weights, in plain int arithmetic:
// d = c x LevelScale4x4 << (QP / 6) >> 4, rows, columns, (x + 32) >> 6. Returns
// false when an intermediate value leaves the 16-bit range (not a conforming block).
bool StandardResidual(const int16_t* c, int qp, int32_t* out) {
    int32_t m[16];
    bool inRange = true;
    // Once a value is out of range the flag stays false. The value is passed through unchanged, so
    // checks can sit inside expressions.
    auto check = [&](int32_t v) { inRange = inRange && v >= -32768 && v <= 32767; return v; };
    // The flat weight of 16 cancels against the >> 4. For level 2 at QP 28: 2 x 16 x 16 = 512, <<
    // 4 = 8192, >> 4 = 512.
    for (int p = 0; p < 16; ++p) m[p] = check((c[p] * 16 * ref::NormAdjust4x4(qp % 6, p)) << (qp / 6) >> 4);
    for (int i = 0; i < 4; ++i) {
        int32_t* r = m + 4 * i;
        // The sums need no check of their own in this pass: e0 is the mean of e0 + e3 and e0 - e3,
        // so if both outputs fit in 16 bits, e0 and e3 do too. The same holds for e1 and e2.
        const int32_t e0 = r[0] + r[2], e1 = r[0] - r[2], e2 = (r[1] >> 1) - r[3], e3 = r[1] + (r[3] >> 1);
        r[0] = check(e0 + e3); r[1] = check(e1 + e2); r[2] = check(e1 - e2); r[3] = check(e0 - e3);
    }
    for (int j = 0; j < 4; ++j) {
        const int32_t e0 = check(m[j] + m[8 + j]), e1 = check(m[j] - m[8 + j]);
        const int32_t e2 = check((m[4 + j] >> 1) - m[12 + j]), e3 = check(m[4 + j] + (m[12 + j] >> 1));
        out[j] = (check(e0 + e3) + 32) >> 6; out[4 + j] = (check(e1 + e2) + 32) >> 6;
        out[8 + j] = (check(e1 - e2) + 32) >> 6; out[12 + j] = (check(e0 - e3) + 32) >> 6;
    }
    return inRange;
}

// For conforming coefficients both forms give H.264's residual exactly.
TEST(DequantTransformResidual4x4, EqualsTheStandardOnConformingBlocks) {
    Rng rng(kDefaultSeed + 1063);
    int tested = 0;
    // Rejected blocks do not count towards the 500, but they still advance the trial number and so
    // the QP.
    for (int trial = 0; tested < 500; ++trial) {
        const int qp = trial % 52;
        int16_t block[16];
        for (int p = 0; p < 16; ++p) {
            // Limits each scaled coefficient to 16 bits: at QP 51 the factor at position 0 is
            // 3584, so levels reach 9 (32256). Most levels are zero, which helps the transform
            // sums stay in range as well.
            const int bound = 32767 / ref::FlatFactor4x4(qp, p);
            block[p] = static_cast<int16_t>(rng.Range(0, 3) ? 0 : rng.Range(-bound, bound));
        }
        int32_t expect[16];
        if (!StandardResidual(block, qp, expect)) continue;
        ++tested;
        int16_t kernelBlock[16];
        // Both forms may write to their block, so the kernel gets its own copy of the
        // coefficients.
        memcpy(kernelBlock, block, sizeof block);
        uint8_t pred[16], dst[16];
        // Mid-grey leaves room for residuals of either sign before clipping.
        memset(pred, 128, sizeof pred);
        DequantTransformAdd4x4_H264_16s8u(pred, kernelBlock, nullptr, dst, 4, 4, qp, 1);
        ASSERT_EQ(zvoiDequantTransformResidual_H264_16s_C1I(block, 8, nullptr, 1, qp), StatusOk);
        for (int p = 0; p < 16; ++p) {
            ASSERT_EQ(block[p], expect[p]) << trial << " " << p;
            ASSERT_EQ(dst[p], ClipU8(128 + expect[p])) << trial << " " << p;
        }
    }
}

TEST(DequantTransform4x4, ArgumentChecks) {
    uint8_t pred[16] = {}, dst[16];
    int16_t block[16], dc = 5;
    // The first four flags choose between a real pointer and null for each argument.
    struct Case {
        bool pred, coeffs, dc, dst;
        int32_t qp, acFlag;
        StatusCode status;
    };
    // Cases with two bad arguments fix the order of the checks. The last two differ only in the
    // DC: a null coefficient pointer is accepted when the AC flag is 0 and a DC is given, because
    // nothing is left to read from it.
    const Case addCases[] = {
        {false, true, true, true, 10, 1, StatusNullPointer},
        {true, true, true, false, 10, 1, StatusNullPointer},
        {false, true, true, true, 52, 1, StatusNullPointer},  // pointers before QP
        {true, true, true, true, 52, 1, StatusOutOfRange},
        {true, true, true, true, -1, 1, StatusOutOfRange},
        {true, false, true, true, 52, 1, StatusOutOfRange},  // QP before the coefficient pointer
        {true, false, true, true, 10, 1, StatusNullPointer},
        {true, false, false, true, 10, 0, StatusNullPointer},
        {true, false, true, true, 10, 0, StatusOk},
    };
    for (const Case& c : addCases) {
        memset(dst, 0x5A, sizeof dst);
        for (int16_t& v : block) v = 0x1234;
        EXPECT_EQ(zvoiDequantTransformResidualAndAdd_H264_16s_C1I(c.pred ? pred : nullptr, c.coeffs ? block : nullptr,
                                                                  c.dc ? &dc : nullptr, c.dst ? dst : nullptr, 4, 4,
                                                                  c.qp, c.acFlag),
                  c.status);
        if (c.status != StatusOk) {
            for (int p = 0; p < 16; ++p) ASSERT_EQ(dst[p], 0x5A);
        }
        // This holds for the accepted case too, as that one passes null instead of the block.
        for (int16_t v : block) ASSERT_EQ(v, 0x1234);
    }
    struct StepCase {
        bool coeffs;
        int32_t step, qp;
        StatusCode status;
    };
    // The order here is pointer, QP, then step: step 7 with QP 52 reports the range error. A row
    // of four int16_t takes 8 bytes, so 7 is too small, and a negative step is refused.
    const StepCase stepCases[] = {
        {false, 8, 10, StatusNullPointer}, {false, 7, 52, StatusNullPointer}, {true, 7, 52, StatusOutOfRange},
        {true, 8, -1, StatusOutOfRange},   {true, 7, 10, StatusBadPitch},      {true, -8, 10, StatusBadPitch},
    };
    for (const StepCase& c : stepCases) {
        for (int16_t& v : block) v = 0x1234;
        EXPECT_EQ(zvoiDequantTransformResidual_H264_16s_C1I(c.coeffs ? block : nullptr, c.step, nullptr, 1, c.qp),
                  c.status);
        for (int16_t v : block) ASSERT_EQ(v, 0x1234);
    }
}

// Flat-scale DC of a level without a given DC, low 16 bits of level x factor:
// at QP 51 a level of 10 gives 35840, which wraps to -29696.
TEST(DequantTransform4x4, DcOfALevel) {
    struct Case {
        int qp;
        int16_t level;
        int16_t residual;
    };
    // The residual is (d + 32) >> 6: 1032 >> 6 = 16, and -472 >> 6 = -8.
    const Case cases[] = {
        {0, 100, 16},     // d = 1000
        {51, 1, 56},      // d = 3584
        {51, 10, -464},   // d = -29696
        {17, -7, -8},     // d = -7 x (18 << 2) = -504
    };
    for (const Case& c : cases) {
        int16_t block[16] = {c.level, 9, 9, 9};  // AC levels are ignored on the DC-only path
        ASSERT_EQ(zvoiDequantTransformResidual_H264_16s_C1I(block, 8, nullptr, 0, c.qp), StatusOk);
        for (int16_t v : block) EXPECT_EQ(v, c.residual) << c.qp << " " << c.level;
        int16_t coeffs[16] = {c.level};
        uint8_t pred[16], dst[16];
        memset(pred, 128, sizeof pred);
        ASSERT_EQ(zvoiDequantTransformResidualAndAdd_H264_16s_C1I(pred, coeffs, nullptr, dst, 4, 4, c.qp, 0), StatusOk);
        EXPECT_EQ(coeffs[0], c.level);
        // Level 10 at QP 51 must give 0. A saturated product would have given 255, so the scaling
        // wraps in the kernel too, although its later additions saturate.
        for (uint8_t v : dst) EXPECT_EQ(v, c.residual + 128 < 0 ? 0 : (c.residual + 128 > 255 ? 255 : c.residual + 128));
    }
}

// A row sum past 32767: DC 30000 and c(0, 2) = 1000 at QP 0 (factor 10) make
// e0 = 40000 in the row pass. The kernel saturates it (rows 511 313 313 511),
// the pitched form wraps it to -25536 ((-25536 + 32) >> 6 = -399).
TEST(DequantTransform4x4, RowPassSaturatesOrWraps) {
    // A given DC is used as it stands, without scaling by QP, and takes the place of c(0,0).
    const int16_t dc = 30000;
    int16_t block[16] = {0, 0, 1000};
    uint8_t pred[16], dst[16];
    memset(pred, 0, sizeof pred);
    ASSERT_EQ(zvoiDequantTransformResidualAndAdd_H264_16s_C1I(pred, block, &dc, dst, 4, 4, 0, 1), StatusOk);
    // e1 = 30000 - 10000 = 20000 gives 313 in the middle columns. Only row 0 is non-zero after the
    // row pass, so the column pass repeats it in all four rows.
    const int16_t saturated[4] = {511, 313, 313, 511};
    for (int p = 0; p < 16; ++p) {
        EXPECT_EQ(block[p], saturated[p % 4]) << p;
        EXPECT_EQ(dst[p], 255) << p;
    }
    // A fresh block is needed, since the first call left its residual in the other one.
    int16_t pitched[16] = {0, 0, 1000};
    ASSERT_EQ(zvoiDequantTransformResidual_H264_16s_C1I(pitched, 8, &dc, 1, 0), StatusOk);
    const int16_t wrapped[4] = {-399, 313, 313, -399};
    for (int p = 0; p < 16; ++p) EXPECT_EQ(pitched[p], wrapped[p % 4]) << p;
}

}  // namespace
}  // namespace zvopix::test
