// Dequantisation with a caller's level scale: the inverse DC transforms (2x2,
// 2x4, luma 4x4) and the 4x4 addition functions, 16- and 32-bit coefficients.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "tests/h264/residual/inverse_test_util.h"
#include "tests/support/plane.h"
#include "tests/support/ref_h264_inverse.h"
#include "zvopix/h264_residual.h"

namespace zvopix::test {
namespace {

using Dc16 = StatusCode (*)(int16_t*, int32_t, const int16_t*);
using Dc32 = StatusCode (*)(int32_t*, int32_t, const int16_t*);

// One inverse DC transform with its 16- and 32-bit entry points and a reference for each, so a
// test body can loop over the families. Both the exports and the references work in place: the
// block passed in holds the coefficients before the call and the result after it.
struct DcFamily {
    const char* name;
    // values is the number of coefficients in the block. maxQp16 and maxQp32 are the highest QPs
    // accepted, so one more must be refused. qpOffset is added to QP before the scale row is
    // chosen: 2x4 works at QP + 3, so its QP 0 uses row 3.
    int values, maxQp16, maxQp32, qpOffset;
    Dc16 export16;
    Dc32 export32;
    void (*ref16)(int16_t*, int, const int16_t*);
    void (*ref32)(int32_t*, int, const int16_t*);
};

// KnownAnswers picks its families by position here (0 is 2x2, 1 is 2x4, 2 is luma), so a new
// family belongs at the end unless those indices change too.
const DcFamily kDcFamilies[] = {
    {"2x2", 4, 39, 75, 0, zvoiTransformQuantInvChromaDC2x2_H264_16s_C1I, zvoiTransformQuantInvChromaDC2x2_H264_32s_C1I,
     ref::ChromaDC2x2_16s, ref::ChromaDC2x2_32s},
    {"2x4", 8, 39, 75, 3, zvoiTransformQuantInvChromaDC2x4_H264_16s_C1I, zvoiTransformQuantInvChromaDC2x4_H264_32s_C1I,
     ref::ChromaDC2x4_16s, ref::ChromaDC2x4_32s},
    {"luma 4x4", 16, 51, 87, 0, zvoiTransformQuantInvLumaDC4x4_H264_16s_C1I,
     zvoiTransformQuantInvLumaDC4x4_H264_32s_C1I, ref::LumaDC4x4_16s, ref::LumaDC4x4_32s},
};

// First checks a lone DC against hand-computed values for each family, then the 2x4 transform
// against its formula written out with plain matrices, independently of the reference functions.
TEST(TransformQuantInvDC, KnownAnswers) {
    // One expected value serves the whole block, because a coefficient at (0, 0) contributes
    // equally to every output. For luma at QP 0 the scale is 16 x 10 = 160 and (160 + 32) >> 6 =
    // 3; at QP 36 the shift is zero and 160 comes through as it is.
    struct Case {
        int family, qp;
        int16_t expect;
    };
    // c(0, 0) = 1, the rest 0, flat scales.
    const Case cases[] = {
        {0, 0, 5},  {0, 39, 448},  // 160 >> 5; (224 x 1) << 1
        {1, 0, 4},                 // scale 224 of QP + 3, (224 + 32) >> 6
        {2, 0, 3},  {2, 36, 160},
    };
    for (const Case& c : cases) {
        const DcFamily& f = kDcFamilies[c.family];
        // Sized for the largest family; the smaller ones use only the first f.values entries.
        // Fresh blocks are needed for each case because the calls overwrite them.
        int16_t block16[16] = {1};
        int32_t block32[16] = {1};
        ASSERT_EQ(f.export16(block16, c.qp, nullptr), StatusOk);
        ASSERT_EQ(f.export32(block32, c.qp, nullptr), StatusOk);
        for (int p = 0; p < f.values; ++p) {
            EXPECT_EQ(block16[p], c.expect) << f.name << " " << c.qp << " " << p;
            EXPECT_EQ(block32[p], c.expect) << f.name << " " << c.qp << " " << p;
        }
    }
    // H.264's 4:2:2 chroma DC: f = A c B, then (f x LevelScale(QPdc % 6, 0, 0) + 2^(5 - QPdc/6)) >> (6 - QPdc/6)
    // below QPdc 36, (f x LevelScale) << (QPdc/6 - 6) from 36 on.
    const int a[4][4] = {{1, 1, 1, 1}, {1, 1, -1, -1}, {1, -1, -1, 1}, {1, -1, 1, -1}};
    // Four rows of two, in raster order. The magnitudes add up to 22, so no f exceeds that and the
    // largest possible result, 22 x 160 x 2 = 7040 at QP 39, fits in 16 bits: wrapping plays no
    // part in this check.
    const int16_t c[8] = {5, -3, 2, 0, -7, 1, 0, 4};
    // These QPs become QPdc 3, 13, 35, 36 and 42. The middle ones sit on both sides of the change
    // of rule: 35 still rounds and shifts right by 1, 36 shifts by nothing, and 42 shifts left by
    // 1.
    for (int qp : {0, 10, 32, 33, 39}) {
        int16_t work[8];
        memcpy(work, c, sizeof work);
        ASSERT_EQ(zvoiTransformQuantInvChromaDC2x4_H264_16s_C1I(work, qp, nullptr), StatusOk);
        const int qpDc = qp + 3, levelScale = 16 * ref::NormAdjust4x4(qpDc % 6, 0);
        for (int r = 0; r < 4; ++r)
            for (int j = 0; j < 2; ++j) {
                int f = 0;
                // Row r of A weights the four coefficient rows; j chooses the sum or the
                // difference of the two columns, which is the product with B. For r = 0, j = 0, f
                // is the sum of all eight, 2, and at QP 0 the result is (2 x 224 + 32) >> 6 = 7.
                for (int i = 0; i < 4; ++i) f += a[r][i] * (c[2 * i] + (j ? -c[2 * i + 1] : c[2 * i + 1]));
                const int expect = qpDc < 36 ? (f * levelScale + (1 << (5 - qpDc / 6))) >> (6 - qpDc / 6)
                                             : (f * levelScale) << (qpDc / 6 - 6);
                EXPECT_EQ(work[2 * r + j], expect) << qp << " " << r << "," << j;
            }
    }
}

// A null scale has to mean the same as a table generated from a matrix of sixteen 16s. Each QP
// runs the same coefficients both ways, with the two results compared directly and no reference
// involved.
TEST(TransformQuantInvDC, FlatScaleEqualsTheBuiltTable) {
    uint8_t flat[16];
    memset(flat, 16, sizeof flat);
    Rng rng(kDefaultSeed + 1091);
    for (const DcFamily& f : kDcFamilies) {
        for (int qp = 0; qp <= f.maxQp16; ++qp) {
            int16_t inv[16], fwd[16];
            // The generator takes QP modulo 6 and the transform handles the rest of QP itself. The
            // offset has to go in before the modulo: for 2x4 at QP 4 the row is (4 + 3) % 6 = 1.
            // Only the inverse table is used afterwards.
            ASSERT_EQ(zvoiGenScaleLevel4x4_H264_8u16s_C1(flat, inv, fwd, (qp + f.qpOffset) % 6), StatusOk);
            int16_t a[16], b[16];
            FillCoeffs(rng, Spread::Small, a, 16);
            memcpy(b, a, sizeof a);
            ASSERT_EQ(f.export16(a, qp, nullptr), StatusOk);
            ASSERT_EQ(f.export16(b, qp, inv), StatusOk);
            // All 16 entries are compared even for the smaller families, so a difference beyond
            // f.values would show as well.
            ASSERT_EQ(std::vector<int16_t>(a, a + 16), std::vector<int16_t>(b, b + 16)) << f.name << " " << qp;
        }
    }
}

// Random blocks through each family in both widths, compared with the reference. The blocks sit in
// guarded planes of exactly f.values elements, so a write outside the block is noticed as well as
// a wrong value.
TEST(TransformQuantInvDC, MatchesReference) {
    const uint64_t seed = kDefaultSeed + 109;
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    Rng rng(seed);
    for (const DcFamily& f : kDcFamilies) {
        for (Edge edge : {Edge::Low, Edge::High}) {
            Plane<int16_t> b16(f.values, 1, 0, edge);
            Plane<int32_t> b32(f.values, 1, 0, edge);
            for (int trial = 0; trial < 1500; ++trial) {
                // The spread index changes on each trial and the scale kind every third, so their
                // nine pairs repeat after nine trials. Nine shares no factor with the QP cycles of
                // 40, 52, 76 and 88, and 1500 trials exceed the longest combined cycle, 9 x 88 =
                // 792, so each QP meets each pair.
                const Spread spread = kSpreads[trial % 3];
                const int qp16 = trial % (f.maxQp16 + 1), qp32 = trial % (f.maxQp32 + 1);
                const int scaleKind = (trial / 3) % 3;  // none, a table value, any 16-bit value
                // Drawn even when scaleKind is 0 and a null pointer is passed instead; the scale
                // shown in the trace has no effect on those trials.
                const int16_t scale = static_cast<int16_t>(scaleKind == 1 ? rng.Range(0, 14790) : rng.Range(-32768, 32767));
                // The scale is a single variable, not a table of 16, so the DC transforms may read
                // entry 0 and nothing after it.
                const int16_t* pScale = scaleKind ? &scale : nullptr;
                SCOPED_TRACE(::testing::Message() << f.name << " trial " << trial << " scale " << scale);
                int16_t e16[16];
                FillCoeffs(rng, spread, e16, f.values);
                // The copy has to be taken before the reference runs, since that turns e16 from
                // the input into the expected output. The 32-bit half below keeps the same order.
                memcpy(b16.base(), e16, sizeof(int16_t) * f.values);
                f.ref16(e16, qp16, pScale);
                ASSERT_EQ(f.export16(b16.base(), qp16, pScale), StatusOk);
                ASSERT_EQ(b16.Samples(), std::vector<int16_t>(e16, e16 + f.values)) << "qp " << qp16;
                int32_t e32[16];
                FillCoeffs(rng, spread, e32, f.values, trial % 2 ? 32 : 22);
                memcpy(b32.base(), e32, sizeof(int32_t) * f.values);
                f.ref32(e32, qp32, pScale);
                ASSERT_EQ(f.export32(b32.base(), qp32, pScale), StatusOk);
                ASSERT_EQ(b32.Samples(), std::vector<int32_t>(e32, e32 + f.values)) << "qp " << qp32;
                ASSERT_TRUE(b16.GuardsIntact());
                ASSERT_TRUE(b32.GuardsIntact());
            }
        }
    }
}

// Fixes which error wins and the exact QP limits for each family and width, and requires that a
// refused call leaves the block alone.
TEST(TransformQuantInvDC, ArgumentChecks) {
    for (const DcFamily& f : kDcFamilies) {
        int16_t b16[16];
        int32_t b32[16];
        for (int16_t& v : b16) v = 0x1234;
        for (int32_t& v : b32) v = 0x12345678;
        const int16_t scale = 100;
        // Both the pointer and the QP are bad here, so the expected status shows that the null
        // check comes first.
        EXPECT_EQ(f.export16(nullptr, f.maxQp16 + 1, &scale), StatusNullPointer) << f.name;
        EXPECT_EQ(f.export32(nullptr, f.maxQp32 + 1, &scale), StatusNullPointer) << f.name;
        for (int qp : {-1, f.maxQp16 + 1}) EXPECT_EQ(f.export16(b16, qp, &scale), StatusOutOfRange) << f.name << qp;
        for (int qp : {-1, f.maxQp32 + 1}) EXPECT_EQ(f.export32(b32, qp, &scale), StatusOutOfRange) << f.name << qp;
        for (int16_t v : b16) ASSERT_EQ(v, 0x1234);
        for (int32_t v : b32) ASSERT_EQ(v, 0x12345678);
        // The highest QP must be accepted, and a null scale with it. These calls overwrite the
        // blocks, so they have to follow the pattern checks above.
        EXPECT_EQ(f.export16(b16, f.maxQp16, nullptr), StatusOk);
        EXPECT_EQ(f.export32(b32, f.maxQp32, nullptr), StatusOk);
    }
}

// Hand-computed blocks for the addition functions: the flat table, the QP where rounding ends, the
// DC-only path against the full one, and clipping at the smallest and largest bit depths.
TEST(TransformQuantInvAddPred4x4, KnownAnswers) {
    // The flat table reproduces H.264's residual of the hand-worked block at QP 28.
    const int16_t coeffs[16] = {2, -1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // At QP 28 the coefficients scale to 512, -320 and 320. The top left sample gets (512 - 320 +
    // 320 + 32) >> 6 = 8, and the bottom left (512 - 320 - 320 + 32) >> 6 = -2, where the
    // arithmetic shift rounds down.
    const int16_t residual[16] = {8, 11, 16, 18, 6, 8, 13, 16, 1, 3, 8, 11, -2, 1, 6, 8};
    uint8_t pred[16], dst[16];
    memset(pred, 50, sizeof pred);
    int16_t block[16];
    memcpy(block, coeffs, sizeof block);
    ASSERT_EQ(zvoiTransformQuantInvAddPred4x4_H264_16s_C1IR(pred, 4, block, nullptr, dst, 4, 28, 1, nullptr), StatusOk);
    for (int p = 0; p < 16; ++p) {
        // acFlag is 1 in this call, so the coefficient block comes back holding the residual that
        // was added to the prediction.
        EXPECT_EQ(block[p], residual[p]);
        EXPECT_EQ(dst[p], 50 + residual[p]);
    }
    // QP 23 rounds (c x s + 1) >> 1, QP 24 takes c x s: with s = 17 and c = 79
    // the DCs are 672 and 1343, residuals 11 and 21 (672 - 1 would give 10).
    int16_t scale[16];
    for (int16_t& s : scale) s = 17;
    // Despite the name, these QPs go to the 16-bit form as well as the 32-bit one.
    const int32_t scale32Qp[2] = {23, 24};
    const int expect[2] = {11, 21};
    for (int i = 0; i < 2; ++i) {
        // With a lone DC the full transform and the DC-only path must give the same picture, so
        // one expected value covers all four flags. Flags 2 and 3 repeat 0 and 1 with bit 1 set,
        // which must change nothing here.
        for (int acFlag : {0, 2, 1, 3}) {
            int16_t b[16] = {79};
            int32_t b32[16] = {79};
            uint16_t pred16[16], dst16[16];
            for (uint16_t& v : pred16) v = 50;
            ASSERT_EQ(zvoiTransformQuantInvAddPred4x4_H264_16s_C1IR(pred, 4, b, nullptr, dst, 4, scale32Qp[i], acFlag, scale),
                      StatusOk);
            // Pitches are in bytes, so a packed row of four 16-bit samples is 8.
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
        // The prediction lies 9 below the maximum. At QP 87 the DC is 1000 x 224 << 10 =
        // 229376000, a residual of 3584000, which fits in 32 bits and is far above what any depth
        // here can hold.
        for (uint16_t& v : pred16) v = static_cast<uint16_t>((1 << bitDepth) - 10);
        int32_t b32[16] = {1000};
        ASSERT_EQ(zvoiTransformQuantInvAddPred4x4_H264_32s_C1IR(pred16, 8, b32, nullptr, dst16, 8, 87, 1, bitDepth, nullptr),
                  StatusOk);
        for (uint16_t v : dst16) EXPECT_EQ(v, (1 << bitDepth) - 1) << bitDepth;
        // Taken unscaled, this DC gives a residual of (2097151 + 32) >> 6 = 32768, above the
        // maximum of both depths. It is also one more than a signed 16-bit value can hold: cut to
        // that width it would turn negative and clip to 0 instead.
        const int32_t dc = (1 << 21) - 1;
        for (uint16_t& v : pred16) v = 0;
        ASSERT_EQ(zvoiTransformQuantInvAddPred4x4_H264_32s_C1IR(pred16, 8, b32, &dc, dst16, 8, 0, 0, bitDepth, nullptr),
                  StatusOk);
        for (uint16_t v : dst16) EXPECT_EQ(v, bitDepth == 14 ? 16383 : 511) << bitDepth;
    }
}

// The counterpart for the addition functions of the DC check above: a null scale and the generated
// flat table must agree at each QP from 0 to 51.
TEST(TransformQuantInvAddPred4x4, FlatScaleEqualsTheBuiltTable) {
    uint8_t flat[16];
    memset(flat, 16, sizeof flat);
    Rng rng(kDefaultSeed + 1092);
    for (int qp = 0; qp < 52; ++qp) {
        int16_t inv[16], fwd[16];
        ASSERT_EQ(zvoiGenScaleLevel4x4_H264_8u16s_C1(flat, inv, fwd, qp % 6), StatusOk);
        uint8_t pred[16], d0[16], d1[16];
        for (uint8_t& v : pred) v = rng.Byte();
        int16_t a[16], b[16];
        FillCoeffs(rng, Spread::Small, a, 16);
        memcpy(b, a, sizeof a);
        ASSERT_EQ(zvoiTransformQuantInvAddPred4x4_H264_16s_C1IR(pred, 4, a, nullptr, d0, 4, qp, 1, nullptr), StatusOk);
        ASSERT_EQ(zvoiTransformQuantInvAddPred4x4_H264_16s_C1IR(pred, 4, b, nullptr, d1, 4, qp, 1, inv), StatusOk);
        // The residuals are compared as well as the pictures, because clipping to 0..255 could
        // hide a difference between them.
        ASSERT_EQ(memcmp(a, b, sizeof a), 0) << qp;
        ASSERT_EQ(memcmp(d0, d1, sizeof d0), 0) << qp;
    }
}

// Compares the 16-bit form with the reference over the standard layouts, mixing the DC pointer,
// the scale pointer and all four acFlag values. The returned coefficient block is checked along
// with the picture.
TEST(TransformQuantInvAddPred4x4, MatchesReference16s) {
    const uint64_t seed = kDefaultSeed + 1093;
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    Rng rng(seed);
    for (const Layout& l : StandardLayouts()) {
        Plane<uint8_t> pred(4, 4, LayoutPitch<uint8_t>(l, 4), l.edge, l.misalign);
        // The destination has a pitch 2 bytes longer than the prediction's, in the same direction,
        // and lies at the opposite edge, so code that mixed up the two pitches would not pass
        // unnoticed.
        Plane<uint8_t> dst(4, 4, LayoutPitch<uint8_t>(l, 4) + l.pitchSign * 2, l.edge == Edge::Low ? Edge::High : Edge::Low);
        // Clearing the low bit of the misalignment keeps the 16-bit coefficients on 2-byte
        // addresses.
        Plane<int16_t> coeffs(16, 1, 0, l.edge, l.misalign & ~1);
        for (int trial = 0; trial < 500; ++trial) {
            const int qp = trial % 52, acFlag = static_cast<int>(rng.Range(0, 3));
            const Spread spread = kSpreads[trial % 3];
            const bool withDc = rng.Bit(), withScale = (trial / 3) % 2;
            int16_t in[16], scale[16];
            FillCoeffs(rng, spread, in, 16);
            for (int16_t& s : scale) s = static_cast<int16_t>(spread == Spread::Small ? rng.Range(0, 14790) : rng.Range(0, 32767));
            const int16_t dc = static_cast<int16_t>(RandomCoeff(rng, spread));
            pred.Fill(rng, 0, 255);
            dst.Fill(rng, 0, 255);
            memcpy(coeffs.base(), in, sizeof in);
            // Samples() gives the prediction as packed rows, which is why the reference gets a
            // pitch of 4 whatever the layout's own pitch is.
            const std::vector<uint8_t> p = pred.Samples();
            uint8_t expect[16];
            // The reference updates in as the function under test updates its block, so afterwards
            // in is the expected block: the residual when acFlag bit 0 is set, the untouched
            // coefficients when it is clear.
            ref::AddPred4x4_16s(p.data(), 4, in, withDc ? &dc : nullptr, expect, 4, qp, acFlag, withScale ? scale : nullptr);
            ASSERT_EQ(zvoiTransformQuantInvAddPred4x4_H264_16s_C1IR(pred.base(), pred.pitch(), coeffs.base(),
                                                                    withDc ? &dc : nullptr, dst.base(), dst.pitch(), qp,
                                                                    acFlag, withScale ? scale : nullptr),
                      StatusOk);
            SCOPED_TRACE(::testing::Message() << "trial " << trial << " qp " << qp << " ac " << acFlag);
            ASSERT_EQ(dst.Samples(), std::vector<uint8_t>(expect, expect + 16));
            ASSERT_EQ(coeffs.Samples(), std::vector<int16_t>(in, in + 16));
            ASSERT_TRUE(dst.GuardsIntact());
            ASSERT_TRUE(coeffs.GuardsIntact());
        }
    }
}

// The same comparison for the 32-bit form, with QPs up to 87 and bit depths from 9 to 14.
// Prediction and destination are 16-bit samples, with their pitches still in bytes.
TEST(TransformQuantInvAddPred4x4, MatchesReference32s) {
    const uint64_t seed = kDefaultSeed + 1094;
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    Rng rng(seed);
    for (const Layout& l : StandardLayouts()) {
        // 16-bit samples stay 2-byte aligned: the layout's odd pitches are rounded down.
        const int32_t pitch = LayoutPitch<uint16_t>(l, 4) & ~1;
        Plane<uint16_t> pred(4, 4, pitch, l.edge, l.misalign & ~1);
        // Adding or taking away 2 leaves the pitch even, so the rows stay aligned for 16-bit
        // samples while still differing from the prediction's.
        Plane<uint16_t> dst(4, 4, pitch + l.pitchSign * 2, l.edge == Edge::Low ? Edge::High : Edge::Low);
        Plane<int32_t> coeffs(16, 1, 0, l.edge);
        for (int trial = 0; trial < 500; ++trial) {
            const int qp = trial % 88, acFlag = static_cast<int>(rng.Range(0, 3)), bitDepth = 9 + trial % 6;
            const Spread spread = kSpreads[trial % 3];
            const bool withDc = rng.Bit(), withScale = (trial / 3) % 2;
            int32_t in[16];
            int16_t scale[16];
            // Odd trials ask for the full 32 bits, even ones for a width that follows the bit
            // depth, 17 to 22.
            FillCoeffs(rng, spread, in, 16, trial % 2 ? 32 : bitDepth + 8);
            for (int16_t& s : scale) s = static_cast<int16_t>(rng.Range(0, spread == Spread::Small ? 14790 : 32767));
            const int32_t dc = static_cast<int32_t>(RandomCoeff(rng, spread, 32));
            pred.Fill(rng, 0, (1 << bitDepth) - 1);
            // The destination starts with values from the whole 16-bit range, not just the bit
            // depth, so a sample that was not written is likely to stand out. The prediction above
            // stays within the depth.
            dst.Fill(rng, 0, 65535);
            memcpy(coeffs.base(), in, sizeof in);
            const std::vector<uint16_t> p = pred.Samples();
            uint16_t expect[16];
            ref::AddPred4x4_32s(p.data(), 8, in, withDc ? &dc : nullptr, expect, 8, qp, acFlag, bitDepth,
                                withScale ? scale : nullptr);
            ASSERT_EQ(zvoiTransformQuantInvAddPred4x4_H264_32s_C1IR(pred.base(), pred.pitch(), coeffs.base(),
                                                                    withDc ? &dc : nullptr, dst.base(), dst.pitch(), qp,
                                                                    acFlag, bitDepth, withScale ? scale : nullptr),
                      StatusOk);
            SCOPED_TRACE(::testing::Message() << "trial " << trial << " qp " << qp << " ac " << acFlag);
            ASSERT_EQ(dst.Samples(), std::vector<uint16_t>(expect, expect + 16));
            ASSERT_EQ(coeffs.Samples(), std::vector<int32_t>(in, in + 16));
            ASSERT_TRUE(dst.GuardsIntact());
            ASSERT_TRUE(coeffs.GuardsIntact());
        }
    }
}

// Prediction and destination may be the same memory. The 8-bit plane has a negative pitch and the
// 16-bit one has 4 spare bytes per row, so neither runs on packed rows.
TEST(TransformQuantInvAddPred4x4, InPlaceOnThePrediction) {
    Rng rng(kDefaultSeed + 1095);
    for (int trial = 0; trial < 100; ++trial) {
        const int qp = trial % 52;
        Plane<uint8_t> plane(4, 4, -9);
        Plane<uint16_t> plane16(4, 4, 12);
        plane.Fill(rng, 0, 255);
        plane16.Fill(rng, 0, 1023);
        int16_t in[16], refIn[16];
        int32_t in32[16], refIn32[16];
        FillCoeffs(rng, Spread::Small, in, 16);
        // Both widths get the same 16-bit values. The reference needs copies of its own because it
        // overwrites its block, and the real calls must still see the original coefficients.
        for (int p = 0; p < 16; ++p) in32[p] = refIn32[p] = refIn[p] = in[p];
        // Taken before the calls, which replace the prediction with the result; the reference has
        // to work from these copies.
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

// Runs each case through both widths, whose limits differ: QP ends at 51 for the 16-bit form and
// 87 for the 32-bit one, and only the latter has a bit depth, 9 to 14. A refused call must leave
// the destination untouched.
TEST(TransformQuantInvAddPred4x4, ArgumentChecks) {
    uint8_t pred[16] = {}, dst[16];
    uint16_t pred16[16] = {}, dst16[16];
    int16_t block[16];
    int32_t block32[16];
    struct Case {
        // False passes a null pointer for that argument. The case with QP and depth 99 and a null
        // block shows that pointers are checked before ranges.
        bool pred, coeffs, dst;
        int32_t qp, bitDepth;
        StatusCode status16, status32;
    };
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
        // Refilled for each case, because an accepted call writes zeros here (zero prediction,
        // zero block) and the next refused case would then fail its pattern check.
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
            // memset filled bytes, so each 16-bit sample reads as 0x5A5A.
            for (uint16_t v : dst16) ASSERT_EQ(v, 0x5A5A);
        }
    }
    // pSrcDst is required even for a given DC on the DC-only path.
    const int16_t dc = 1;
    EXPECT_EQ(zvoiTransformQuantInvAddPred4x4_H264_16s_C1IR(pred, 4, nullptr, &dc, dst, 4, 10, 0, nullptr),
              StatusNullPointer);
}

}  // namespace
}  // namespace zvopix::test
