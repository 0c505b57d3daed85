// Known-answer vectors of the decoder-side 4x4 and DC arithmetic, each worked
// out from H.264's own formulas (matrix forms, LevelScale = weight x
// normAdjust) or by hand at the 16-bit saturation and wrap edges, so that
// they do not lean on the reference models of the other tests.
#include <gtest/gtest.h>

#include <string.h>

#include "zvopix/h264_residual.h"

namespace zvopix::test {
namespace {

// The forward quantisation factors by QP % 6 and position class, as the
// standard lists them: 4x4 classes (both even, both odd, other), 8x8 classes in
// the order of normAdjust8x8's six values.
constexpr int kQuant4x4[6][3] = {{13107, 5243, 8066}, {11916, 4660, 7490}, {10082, 4194, 6554},
                                 {9362, 3647, 5825},  {8192, 3355, 5243},  {7282, 2893, 4559}};
constexpr int kQuant8x8[6][6] = {{13107, 11428, 20972, 12222, 16777, 15481}, {11916, 10826, 19174, 11058, 14980, 14290},
                                 {10082, 8943, 15978, 9675, 12710, 11985},   {9362, 8228, 14913, 8931, 11984, 11259},
                                 {8192, 7346, 13159, 7740, 10486, 9777},     {7282, 6428, 11570, 6830, 9118, 8640}};

// Class of each 8x8 raster position, written out row by row.
constexpr int kClass8x8[64] = {
    0, 3, 4, 3, 0, 3, 4, 3,  3, 1, 5, 1, 3, 1, 5, 1,  4, 5, 2, 5, 4, 5, 2, 5,  3, 1, 5, 1, 3, 1, 5, 1,
    0, 3, 4, 3, 0, 3, 4, 3,  3, 1, 5, 1, 3, 1, 5, 1,  4, 5, 2, 5, 4, 5, 2, 5,  3, 1, 5, 1, 3, 1, 5, 1,
};
constexpr int kClass4x4[16] = {0, 2, 0, 2, 2, 1, 2, 1, 0, 2, 0, 2, 2, 1, 2, 1};

// With every weight 1 the forward tables are the quantisation factors themselves.
TEST(ReviewLevelScale, UnitWeightsGiveEveryQuantFactor) {
    uint8_t ones[64];
    memset(ones, 1, sizeof ones);
    for (int m = 0; m < 6; ++m) {
        int16_t inv[64], fwd[64];
        ASSERT_EQ(zvoiGenScaleLevel4x4_H264_8u16s_C1(ones, inv, fwd, m), StatusOk);
        for (int p = 0; p < 16; ++p) EXPECT_EQ(fwd[p], kQuant4x4[m][kClass4x4[p]]) << m << " " << p;
        ASSERT_EQ(zvoiGenScaleLevel8x8_H264_8u16s_D2(ones, 8, inv, fwd, m), StatusOk);
        for (int p = 0; p < 64; ++p) EXPECT_EQ(fwd[p], kQuant8x8[m][kClass8x8[p]]) << m << " " << p;
    }
}

// The 8x8 builder reads only the first 8 bytes of each row: a negative step
// walks the rows upward from the first.
TEST(ReviewLevelScale, NegativeScaleStep) {
    uint8_t rows[8 * 16];
    memset(rows, 0xEE, sizeof rows);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) rows[16 * (7 - r) + c] = static_cast<uint8_t>(1 + r);
    int16_t inv[64], fwd[64];
    ASSERT_EQ(zvoiGenScaleLevel8x8_H264_8u16s_D2(rows + 16 * 7, -16, inv, fwd, 0), StatusOk);
    EXPECT_EQ(inv[0], 20);        // row 0, weight 1, class 0
    EXPECT_EQ(inv[8 * 7 + 7], 8 * 18);  // row 7, weight 8, class 1
    EXPECT_EQ(fwd[8 * 2 + 2], 20972 / 3);
}

// Flat-scale DC of a level without a given DC, low 16 bits of level x factor:
// at QP 51 a level of 10 gives 35840, which wraps to -29696.
TEST(ReviewFlatDequant4x4, DcOfALevel) {
    struct Case {
        int qp;
        int16_t level;
        int16_t residual;
    };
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
        for (uint8_t v : dst) EXPECT_EQ(v, c.residual + 128 < 0 ? 0 : (c.residual + 128 > 255 ? 255 : c.residual + 128));
    }
}

// A row sum past 32767: DC 30000 and c(0, 2) = 1000 at QP 0 (factor 10) make
// e0 = 40000 in the row pass. The kernel saturates it (rows 511 313 313 511),
// the pitched form wraps it to -25536 ((-25536 + 32) >> 6 = -399).
TEST(ReviewFlatDequant4x4, RowPassSaturatesOrWraps) {
    const int16_t dc = 30000;
    int16_t block[16] = {0, 0, 1000};
    uint8_t pred[16], dst[16];
    memset(pred, 0, sizeof pred);
    ASSERT_EQ(zvoiDequantTransformResidualAndAdd_H264_16s_C1I(pred, block, &dc, dst, 4, 4, 0, 1), StatusOk);
    const int16_t saturated[4] = {511, 313, 313, 511};
    for (int p = 0; p < 16; ++p) {
        EXPECT_EQ(block[p], saturated[p % 4]) << p;
        EXPECT_EQ(dst[p], 255) << p;
    }
    int16_t pitched[16] = {0, 0, 1000};
    ASSERT_EQ(zvoiDequantTransformResidual_H264_16s_C1I(pitched, 8, &dc, 1, 0), StatusOk);
    const int16_t wrapped[4] = {-399, 313, 313, -399};
    for (int p = 0; p < 16; ++p) EXPECT_EQ(pitched[p], wrapped[p % 4]) << p;
}

// Flat luma DC Hadamard wraps: c(0, 0) = c(1, 0) = 20000 gives 40000 -> -25536
// in rows 0 and 1; at QP 12 (scale 10, no shift) -255360 keeps its low 16 bits, 6784.
TEST(ReviewFlatDequantDC, LumaWraps) {
    int16_t block[16] = {20000, 0, 0, 0, 20000};
    ASSERT_EQ(zvoiTransformDequantLumaDC_H264_16s_C1I(block, 12), StatusOk);
    for (int p = 0; p < 16; ++p) EXPECT_EQ(block[p], p < 8 ? 6784 : 0) << p;
}

// The caller-scale luma DC saturates instead: the column sum is 32767 and,
// with a scale of 1 at QP 0, (32767 + 32) >> 6 = 512.
TEST(ReviewCallerScaleDC, LumaSaturates) {
    int16_t block[16] = {20000, 0, 0, 0, 20000};
    const int16_t one = 1;
    ASSERT_EQ(zvoiTransformQuantInvLumaDC4x4_H264_16s_C1I(block, 0, &one), StatusOk);
    for (int p = 0; p < 16; ++p) EXPECT_EQ(block[p], p < 8 ? 512 : 0) << p;
}

// 4:2:2 chroma DC, 16-bit, scale 1 at QP 0: row sums are saturated with the
// sign they enter with. c(1, 0) = c(1, 1) = -32768: S1 = -65536 gives -32768
// where it enters with plus and +32767 (not -32768) where it enters with minus.
// c(i, 0) = 10000 for every row: the four terms 40000 wrap to -25536.
TEST(ReviewCallerScaleDC, Chroma422SaturatesTermsAndWrapsSums) {
    const int16_t one = 1;
    int16_t a[8] = {0, 0, -32768, -32768, 0, 0, 0, 0};
    ASSERT_EQ(zvoiTransformQuantInvChromaDC2x4_H264_16s_C1I(a, 0, &one), StatusOk);
    const int16_t expectA[8] = {-512, 0, -512, 0, 512, 0, 512, 0};
    for (int p = 0; p < 8; ++p) EXPECT_EQ(a[p], expectA[p]) << p;
    int16_t b[8] = {10000, 0, 10000, 0, 10000, 0, 10000, 0};
    ASSERT_EQ(zvoiTransformQuantInvChromaDC2x4_H264_16s_C1I(b, 0, &one), StatusOk);
    const int16_t expectB[8] = {-399, -399, 0, 0, 0, 0, 0, 0};
    for (int p = 0; p < 8; ++p) EXPECT_EQ(b[p], expectB[p]) << p;
}

// The standard's default intra 4x4 weights in raster order.
constexpr uint8_t kDefaultIntra4x4[16] = {6, 13, 20, 28, 13, 20, 28, 32, 20, 28, 32, 37, 28, 32, 37, 42};

// DC blocks with the DC entry of the default intra matrix (6 x normAdjust(m, 0, 0)),
// from H.264's DC scaling formulas. Each case runs the 32-bit form, and the
// 16-bit form where its QP range allows.
TEST(ReviewCallerScaleDC, DefaultMatrixKnownAnswers) {
    using Dc16 = StatusCode (*)(int16_t*, int32_t, const int16_t*);
    using Dc32 = StatusCode (*)(int32_t*, int32_t, const int16_t*);
    struct Case {
        const char* name;
        Dc16 export16;
        Dc32 export32;
        int values, qp, qpOffset;
        bool with16;
        int16_t in[16];
        int32_t expect[16];
    };
    // Luma: QP below 36 (f x s + 2^(5 - QP/6)) >> (6 - QP/6), else (f x s) << (QP/6 - 6);
    // 4:2:0 chroma: ((f x s) << (QP/6)) >> 5; 4:2:2 chroma: the luma rule with the scale of QP + 3.
    const Case cases[] = {
        {"luma", zvoiTransformQuantInvLumaDC4x4_H264_16s_C1I, zvoiTransformQuantInvLumaDC4x4_H264_32s_C1I, 16, 20, 0,
         true, {5, -3, 2, 0, 1, 4, 0, -2, 0, -1, 3, 0, 2, 0, 0, -1},
         {98, 59, 0, 156, 39, 78, 20, 20, 0, 0, 137, 98, 20, -136, 78, 117}},
        {"luma", zvoiTransformQuantInvLumaDC4x4_H264_16s_C1I, zvoiTransformQuantInvLumaDC4x4_H264_32s_C1I, 16, 50, 0,
         true, {5, -3, 2, 0, 1, 4, 0, -2, 0, -1, 3, 0, 2, 0, 0, -1},
         {3120, 1872, 0, 4992, 1248, 2496, 624, 624, 0, 0, 4368, 3120, 624, -4368, 2496, 3744}},
        {"luma", zvoiTransformQuantInvLumaDC4x4_H264_16s_C1I, zvoiTransformQuantInvLumaDC4x4_H264_32s_C1I, 16, 80, 0,
         false, {5, -3, 2, 0, 1, 4, 0, -2, 0, -1, 3, 0, 2, 0, 0, -1},
         {99840, 59904, 0, 159744, 39936, 79872, 19968, 19968, 0, 0, 139776, 99840, 19968, -139776, 79872, 119808}},
        {"2x2", zvoiTransformQuantInvChromaDC2x2_H264_16s_C1I, zvoiTransformQuantInvChromaDC2x2_H264_32s_C1I, 4, 8, 0,
         true, {9, -4, 3, 1}, {43, 73, 4, 53}},
        {"2x2", zvoiTransformQuantInvChromaDC2x2_H264_16s_C1I, zvoiTransformQuantInvChromaDC2x2_H264_32s_C1I, 4, 39, 0,
         true, {9, -4, 3, 1}, {1512, 2520, 168, 1848}},
        {"2x2", zvoiTransformQuantInvChromaDC2x2_H264_16s_C1I, zvoiTransformQuantInvChromaDC2x2_H264_32s_C1I, 4, 70, 0,
         false, {9, -4, 3, 1}, {55296, 92160, 6144, 67584}},
        {"2x4", zvoiTransformQuantInvChromaDC2x4_H264_16s_C1I, zvoiTransformQuantInvChromaDC2x4_H264_32s_C1I, 8, 5, 3,
         true, {6, -2, 3, 1, -4, 0, 2, 5}, {27, 7, 12, 41, 27, 17, -27, 12}},
        {"2x4", zvoiTransformQuantInvChromaDC2x4_H264_16s_C1I, zvoiTransformQuantInvChromaDC2x4_H264_32s_C1I, 8, 30, 3,
         true, {6, -2, 3, 1, -4, 0, 2, 5}, {462, 126, 210, 714, 462, 294, -462, 210}},
        {"2x4", zvoiTransformQuantInvChromaDC2x4_H264_16s_C1I, zvoiTransformQuantInvChromaDC2x4_H264_32s_C1I, 8, 39, 3,
         true, {6, -2, 3, 1, -4, 0, 2, 5}, {1320, 360, 600, 2040, 1320, 840, -1320, 600}},
        {"2x4", zvoiTransformQuantInvChromaDC2x4_H264_16s_C1I, zvoiTransformQuantInvChromaDC2x4_H264_32s_C1I, 8, 60, 3,
         false, {6, -2, 3, 1, -4, 0, 2, 5}, {14784, 4032, 6720, 22848, 14784, 9408, -14784, 6720}},
        {"2x4", zvoiTransformQuantInvChromaDC2x4_H264_16s_C1I, zvoiTransformQuantInvChromaDC2x4_H264_32s_C1I, 8, 75, 3,
         false, {6, -2, 3, 1, -4, 0, 2, 5}, {84480, 23040, 38400, 130560, 84480, 53760, -84480, 38400}},
    };
    for (const Case& c : cases) {
        int16_t inv[16], fwd[16];
        ASSERT_EQ(zvoiGenScaleLevel4x4_H264_8u16s_C1(kDefaultIntra4x4, inv, fwd, (c.qp + c.qpOffset) % 6), StatusOk);
        int16_t b16[16];
        int32_t b32[16];
        for (int p = 0; p < 16; ++p) b32[p] = b16[p] = c.in[p];
        ASSERT_EQ(c.export32(b32, c.qp, inv), StatusOk);
        if (c.with16) {
            ASSERT_EQ(c.export16(b16, c.qp, inv), StatusOk);
        }
        for (int p = 0; p < c.values; ++p) {
            EXPECT_EQ(b32[p], c.expect[p]) << c.name << " " << c.qp << " " << p;
            if (c.with16) {
                EXPECT_EQ(b16[p], c.expect[p]) << c.name << " " << c.qp << " " << p;
            }
        }
    }
}

// 4x4 blocks with the default intra matrix: H.264's residual scaling,
// the transform of rows then columns, (x + 32) >> 6, and the clipped sum
// with a prediction of base + 3i - 2j.
TEST(ReviewCallerScale4x4, DefaultMatrixKnownAnswers) {
    struct Case {
        int qp, bitDepth, base;
        int16_t coeffs[16];
        int32_t residual[16];
        int32_t dst[16];
    };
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
            pred8[p] = static_cast<uint8_t>(pred16[p]);
        }
        int32_t b32[16];
        for (int p = 0; p < 16; ++p) b32[p] = c.coeffs[p];
        const int bitDepth32 = c.bitDepth < 9 ? 9 : c.bitDepth;
        ASSERT_EQ(zvoiTransformQuantInvAddPred4x4_H264_32s_C1IR(pred16, 8, b32, nullptr, dst16, 8, c.qp, 1, bitDepth32, inv),
                  StatusOk);
        for (int p = 0; p < 16; ++p) {
            EXPECT_EQ(b32[p], c.residual[p]) << c.qp << " " << p;
            if (c.bitDepth >= 9) {
                EXPECT_EQ(dst16[p], c.dst[p]) << c.qp << " " << p;
            }
        }
        if (c.qp > 51) continue;
        int16_t b16[16];
        memcpy(b16, c.coeffs, sizeof b16);
        ASSERT_EQ(zvoiTransformQuantInvAddPred4x4_H264_16s_C1IR(pred8, 4, b16, nullptr, dst8, 4, c.qp, 1, inv), StatusOk);
        for (int p = 0; p < 16; ++p) {
            EXPECT_EQ(b16[p], c.residual[p]) << c.qp << " " << p;
            if (c.bitDepth == 8) {
                EXPECT_EQ(dst8[p], c.dst[p]) << c.qp << " " << p;
            }
        }
    }
}

// SP and SI blocks decoded with H.264's formulas: the prediction
// 52 60 71 80 / 55 64 77 90 / 61 70 83 99 / 66 79 92 110 forward-transformed,
// the levels added in the transform domain (SP) or to the prediction quantised
// with QS (SI and switching SP), requantised with QS, dequantised, inverse-transformed.
TEST(ReviewSPSI, Block4x4FromTheStandard) {
    const uint8_t pred[16] = {52, 60, 71, 80, 55, 64, 77, 90, 61, 70, 83, 99, 66, 79, 92, 110};
    int16_t predCoef[16];
    ASSERT_EQ(zvoiTransformPrediction_H264_8u16s_C1(pred, 4, predCoef), StatusOk);
    const int16_t expectCoef[16] = {1209, -340, 17, -45, -195, 74, -11, 27, 11, 4, -5, -3, -30, 22, 2, 6};
    for (int p = 0; p < 16; ++p) ASSERT_EQ(predCoef[p], expectCoef[p]) << p;
    const int16_t levels[16] = {3, -2, 1, 0, -1, 2, 0, 0, 1, 0, -1, 0, 0, 0, 0, 1};
    struct Case {
        int qp, qs, switchFlag, acFlag;
        int16_t samples[16];
    };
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
TEST(ReviewSPSI, ChromaDcFromTheStandard) {
    const int16_t predDc[4] = {-1500, 300, 800, -200};
    const int16_t expect[2][4] = {{-5152, 1120, 2912, 224}, {-5152, 1120, 2464, 672}};
    for (int sw = 0; sw < 2; ++sw) {
        int16_t levels[4] = {2, -1, 0, 3};
        ASSERT_EQ(zvoiTransformDequantChromaDC_SISP_H264_16s_C1I(levels, predDc, 30, 33, sw), StatusOk);
        for (int p = 0; p < 4; ++p) EXPECT_EQ(levels[p], expect[sw][p]) << sw << " " << p;
    }
}

}  // namespace
}  // namespace zvopix::test
