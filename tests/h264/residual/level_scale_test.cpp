// Level-scale table builders: the standard's tables, known values, argument checks.
#include <gtest/gtest.h>

#include <string.h>

#include <array>
#include <vector>

#include "h264/residual/level_scale.h"
#include "tests/support/level_scale_rows.h"
#include "tests/support/ref_level_scale.h"
#include "tests/support/rng.h"
#include "zvopix/h264_residual.h"

namespace zvopix::test {
namespace {

using ref::NormAdjust4x4At;
using ref::NormAdjust8x8At;

// Row m is QP % 6 and p a raster position, so dividing p by the block width gives the row and the
// remainder gives the column. UnitAndExtremeWeights compares the builders with these same tables,
// so its results mean something only while this test holds.
TEST(LevelScaleTables, NormAdjustMatchesTheStandard) {
    for (int m = 0; m < 6; ++m) {
        for (int p = 0; p < 16; ++p) EXPECT_EQ(normAdjust4x4[m][p], NormAdjust4x4At(m, p / 4, p % 4)) << m << " " << p;
        for (int p = 0; p < 64; ++p) EXPECT_EQ(normAdjust8x8[m][p], NormAdjust8x8At(m, p / 8, p % 8)) << m << " " << p;
    }
}

TEST(LevelScaleTables, QuantFactorsHoldTheStandardValuesPerClass) {
    // Forward factor times normAdjust is 2^17 scaled by the class's transform
    // gain (1, 0.64, 0.8) for 4x4, to within a part in 2^12.
    const double gain[3] = {1.0, 0.64, 0.8};
    // The tolerance absorbs the rounding of the factors to integers. For m = 0, position 0 gives
    // 13107 * 10 = 131070 against 131072, and position 5 gives 5243 * 16 = 83888 against 131072 *
    // 0.64 = 83886.08.
    for (int m = 0; m < 6; ++m)
        for (int p = 0; p < 16; ++p) {
            const int i = p / 4, j = p % 4;
            // Class 0 has both coordinates even, 1 both odd, 2 one of each. The number indexes
            // gain, so the two orders must agree.
            const int cls = (i % 2 == 0 && j % 2 == 0) ? 0 : (i % 2 == 1 && j % 2 == 1) ? 1 : 2;
            const double product = double(QuantFactor4x4[m][p]) * NormAdjust4x4At(m, i, j);
            EXPECT_NEAR(product / (131072.0 * gain[cls]), 1.0, 1.0 / 4096) << m << " " << p;
        }
    // Exact values are needed as well as the ratio, which would let an off-by-one through: 13108 *
    // 10 / 131072 is 1.00006, well inside 1/4096.
    EXPECT_EQ(QuantFactor4x4[0][0], 13107);
    EXPECT_EQ(QuantFactor4x4[0][5], 5243);
    EXPECT_EQ(QuantFactor4x4[0][1], 8066);
    EXPECT_EQ(QuantFactor4x4[5][15], 2893);
    EXPECT_EQ(QuantFactor4x4[3][4], 5825);
    EXPECT_EQ(QuantFactor8x8[0][0], 13107);
    EXPECT_EQ(QuantFactor8x8[0][9], 11428);   // (1, 1)
    EXPECT_EQ(QuantFactor8x8[0][18], 20972);  // (2, 2)
    EXPECT_EQ(QuantFactor8x8[2][1], 9675);    // (0, 1)
    EXPECT_EQ(QuantFactor8x8[4][2], 10486);   // (0, 2)
    EXPECT_EQ(QuantFactor8x8[5][10], 8640);   // (1, 2)
    EXPECT_EQ(QuantFactor8x8[1][63], 10826);  // (7, 7)
    // Positions of one normAdjust8x8 class share one forward factor.
    for (int m = 0; m < 6; ++m)
        for (int p = 0; p < 64; ++p)
            for (int q = 0; q < 64; ++q) {
                // The six class values in row 0 of normAdjust8x8 are all different, so equal
                // values at two positions mean the same class. Row 0 is enough to sort positions
                // for every m, because the class depends only on the position.
                if (NormAdjust8x8At(0, p / 8, p % 8) == NormAdjust8x8At(0, q / 8, q % 8)) {
                    ASSERT_EQ(QuantFactor8x8[m][p], QuantFactor8x8[m][q]) << m << " " << p << " " << q;
                }
            }
}

TEST(LevelScaleTables, FlatLevelScaleIsNormAdjustShiftedByQpOverSix) {
    for (int qp = 0; qp < 52; ++qp)
        for (int p = 0; p < 16; ++p)
            EXPECT_EQ(FlatLevelScale4x4[qp][p], NormAdjust4x4At(qp % 6, p / 4, p % 4) << (qp / 6));
    // QP 51 splits into 51 % 6 = 3 and 51 / 6 = 8. Position 5 is (1, 1), where row 3 of
    // normAdjust4x4 holds 23, so the entry is 5888.
    EXPECT_EQ(FlatLevelScale4x4[51][5], 23 << 8);
}

TEST(GenScaleLevel, FlatMatrixKnownAnswer) {
    std::array<uint8_t, 16> flat;
    flat.fill(16);
    int16_t inv[16], fwd[16];
    ASSERT_EQ(zvoiGenScaleLevel4x4_H264_8u16s_C1(flat.data(), inv, fwd, 0), StatusOk);
    // An inverse entry is weight times normAdjust, for example 16 * 13 = 208. A forward entry is
    // the factor divided by the weight and truncated: 5243 / 16 = 327.7 gives 327, where rounding
    // to nearest would give 328.
    const int16_t invExp[16] = {160, 208, 160, 208, 208, 256, 208, 256, 160, 208, 160, 208, 208, 256, 208, 256};
    const int16_t fwdExp[16] = {819, 504, 819, 504, 504, 327, 504, 327, 819, 504, 819, 504, 504, 327, 504, 327};
    for (int p = 0; p < 16; ++p) {
        EXPECT_EQ(inv[p], invExp[p]) << p;
        EXPECT_EQ(fwd[p], fwdExp[p]) << p;
    }
}

TEST(GenScaleLevel, UnitAndExtremeWeights) {
    for (int qpRem = 0; qpRem < 6; ++qpRem) {
        // The array is sized for the 8x8 matrix, and the 4x4 builder takes its 16 weights from the
        // front of it.
        std::array<uint8_t, 64> ones;
        ones.fill(1);
        int16_t inv[64], fwd[64];
        ASSERT_EQ(zvoiGenScaleLevel4x4_H264_8u16s_C1(ones.data(), inv, fwd, qpRem), StatusOk);
        for (int p = 0; p < 16; ++p) {
            EXPECT_EQ(inv[p], normAdjust4x4[qpRem][p]);
            EXPECT_EQ(fwd[p], QuantFactor4x4[qpRem][p]);
        }
        ASSERT_EQ(zvoiGenScaleLevel8x8_H264_8u16s_D2(ones.data(), 8, inv, fwd, qpRem), StatusOk);
        for (int p = 0; p < 64; ++p) {
            EXPECT_EQ(inv[p], normAdjust8x8[qpRem][p]);
            EXPECT_EQ(fwd[p], QuantFactor8x8[qpRem][p]);
        }
    }
    // One array serves both builders. Index 18 lies past the 4x4 matrix and matters only to the
    // 8x8 calls, while indices 0, 3 and 5 fall at different coordinates in the two shapes.
    std::array<uint8_t, 64> w;
    w.fill(16);
    w[0] = 255;
    w[5] = 255;   // 4x4 (1, 1), class B
    w[18] = 255;  // 8x8 (2, 2), class 2
    w[3] = 0;
    int16_t inv[64], fwd[64];
    ASSERT_EQ(zvoiGenScaleLevel4x4_H264_8u16s_C1(w.data(), inv, fwd, 0), StatusOk);
    // 13107 / 255 = 51.4, truncated.
    EXPECT_EQ(fwd[0], 51);
    // A zero weight is accepted. The inverse entry becomes 0 and the forward entry still has a
    // defined value, 1 here and 2 at the same index of the 8x8 table below.
    EXPECT_EQ(inv[3], 0);
    EXPECT_EQ(fwd[3], 1);
    ASSERT_EQ(zvoiGenScaleLevel4x4_H264_8u16s_C1(w.data(), inv, fwd, 5), StatusOk);
    // For remainder 5 the class B factor is 2893 and normAdjust is 29, so 2893 / 255 truncates to
    // 11 and 29 * 255 = 7395.
    EXPECT_EQ(fwd[5], 11);
    EXPECT_EQ(inv[5], 7395);
    ASSERT_EQ(zvoiGenScaleLevel8x8_H264_8u16s_D2(w.data(), 8, inv, fwd, 0), StatusOk);
    EXPECT_EQ(fwd[0], 51);
    EXPECT_EQ(fwd[18], 82);
    EXPECT_EQ(inv[3], 0);
    EXPECT_EQ(fwd[3], 2);
    ASSERT_EQ(zvoiGenScaleLevel8x8_H264_8u16s_D2(w.data(), 8, inv, fwd, 5), StatusOk);
    // 58 * 255 = 14790, which still fits int16_t. The dequantiser's known values use the same
    // number as a large scale.
    EXPECT_EQ(inv[18], 14790);
}

TEST(GenScaleLevel, RandomMatricesAgainstTheFormula) {
    Rng rng(kDefaultSeed);
    SCOPED_TRACE(::testing::Message() << "seed " << kDefaultSeed);
    for (int trial = 0; trial < 200; ++trial) {
        // 200 trials give each remainder at least 33 matrices.
        const int qpRem = trial % 6;
        std::vector<uint8_t> w(16 * 8);  // 8 rows of 16 bytes: the 8x8 form reads 8 of each
        for (auto& b : w) b = rng.Byte();
        int16_t inv[64], fwd[64], invRef[64], fwdRef[64];
        // Each row pairs a kernel with its model, and all rows see the same weights within a
        // trial. The seed, row name, trial and position in the failure text are enough to replay a
        // mismatch.
        for (const GenScaleLevel4x4Row& row : GenScaleLevel4x4Rows()) {
            ASSERT_EQ(row.fn(w.data(), inv, fwd, qpRem), StatusOk);
            row.ref(w.data(), invRef, fwdRef, qpRem);
            for (int p = 0; p < 16; ++p) {
                ASSERT_EQ(inv[p], invRef[p]) << row.name << " " << trial << " " << p;
                ASSERT_EQ(fwd[p], fwdRef[p]) << row.name << " " << trial << " " << p;
            }
        }
        for (const GenScaleLevel8x8Row& row : GenScaleLevel8x8Rows()) {
            // The step of 16 leaves 8 unused bytes after each row of weights, so a builder that
            // ignored the step would pick up the wrong ones. The 4x4 form has no step and reads
            // the first 16 bytes in sequence.
            ASSERT_EQ(row.fn(w.data(), 16, inv, fwd, qpRem), StatusOk);
            row.ref(w.data(), 16, invRef, fwdRef, qpRem);
            for (int p = 0; p < 64; ++p) {
                ASSERT_EQ(inv[p], invRef[p]) << row.name << " " << trial << " " << p;
                ASSERT_EQ(fwd[p], fwdRef[p]) << row.name << " " << trial << " " << p;
            }
        }
    }
}

TEST(GenScaleLevel, ArgumentChecks) {
    uint8_t w[64] = {};
    int16_t inv[64], fwd[64];
    struct Case {
        bool matrix, invTable, fwdTable;
        int32_t qpRem;
        StatusCode status4x4, status8x8;
    };
    // Every case is a rejected call. The two builders report a bad remainder with different codes,
    // which is why each case carries two statuses.
    const Case cases[] = {
        {false, true, true, 0, StatusNullPointer, StatusNullPointer},
        {true, false, true, 0, StatusNullPointer, StatusNullPointer},
        {true, true, false, 0, StatusNullPointer, StatusNullPointer},
        {true, false, true, 6, StatusNullPointer, StatusNullPointer},  // pointers before qpRem
        {true, true, true, 6, StatusOutOfRange, StatusBadQuantiser},
        {true, true, true, -1, StatusOutOfRange, StatusBadQuantiser},
    };
    for (const Case& c : cases) {
        // Refilling before each case ties any stray write to the case that made it. Both arrays
        // are checked afterwards, including one that was passed as null.
        for (int16_t& v : inv) v = 0x5A5A;
        for (int16_t& v : fwd) v = 0x5A5A;
        const uint8_t* m = c.matrix ? w : nullptr;
        int16_t* i = c.invTable ? inv : nullptr;
        int16_t* f = c.fwdTable ? fwd : nullptr;
        EXPECT_EQ(zvoiGenScaleLevel4x4_H264_8u16s_C1(m, i, f, c.qpRem), c.status4x4);
        EXPECT_EQ(zvoiGenScaleLevel8x8_H264_8u16s_D2(m, 8, i, f, c.qpRem), c.status8x8);
        for (int p = 0; p < 64; ++p) {
            ASSERT_EQ(inv[p], 0x5A5A);
            ASSERT_EQ(fwd[p], 0x5A5A);
        }
    }
}

// The forward quantisation factors by QP % 6 and position class, as the
// standard lists them: 4x4 classes (both even, both odd, other), 8x8 classes in
// the order of normAdjust8x8's six values.
constexpr int kQuant4x4[6][3] = {{13107, 5243, 8066}, {11916, 4660, 7490}, {10082, 4194, 6554},
                                 {9362, 3647, 5825},  {8192, 3355, 5243},  {7282, 2893, 4559}};
// Indexed by remainder, then by class through kClass8x8: position 18 is (2, 2), class 2, so
// remainder 0 expects 20972.
constexpr int kQuant8x8[6][6] = {{13107, 11428, 20972, 12222, 16777, 15481}, {11916, 10826, 19174, 11058, 14980, 14290},
                                 {10082, 8943, 15978, 9675, 12710, 11985},   {9362, 8228, 14913, 8931, 11984, 11259},
                                 {8192, 7346, 13159, 7740, 10486, 9777},     {7282, 6428, 11570, 6830, 9118, 8640}};

// Class of each 8x8 raster position, written out row by row.
constexpr int kClass8x8[64] = {
    0, 3, 4, 3, 0, 3, 4, 3,  3, 1, 5, 1, 3, 1, 5, 1,  4, 5, 2, 5, 4, 5, 2, 5,  3, 1, 5, 1, 3, 1, 5, 1,
    0, 3, 4, 3, 0, 3, 4, 3,  3, 1, 5, 1, 3, 1, 5, 1,  4, 5, 2, 5, 4, 5, 2, 5,  3, 1, 5, 1, 3, 1, 5, 1,
};
// Class of each 4x4 raster position, numbered as the columns of kQuant4x4: 0 both coordinates
// even, 1 both odd, 2 mixed.
constexpr int kClass4x4[16] = {0, 2, 0, 2, 2, 1, 2, 1, 0, 2, 0, 2, 2, 1, 2, 1};

// With every weight 1 the forward tables are the quantisation factors themselves.
TEST(GenScaleLevel, UnitWeightsGiveEveryQuantFactor) {
    // The expected values are literals rather than the library's QuantFactor tables, so a wrong
    // entry in those tables cannot cancel itself out here.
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
TEST(GenScaleLevel, NegativeScaleStep) {
    uint8_t rows[8 * 16];
    // Bytes 8 to 15 of each row keep 0xEE, so reading past a row's 8 weights would bring in 238
    // instead of a value from 1 to 8.
    memset(rows, 0xEE, sizeof rows);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) rows[16 * (7 - r) + c] = static_cast<uint8_t>(1 + r);
    int16_t inv[64], fwd[64];
    // The pointer starts at the last row in memory and moves down in address. Logical row r
    // therefore sits at memory row 7 - r with weight 1 + r; row 2, for instance, begins at rows +
    // 80 and holds 3.
    ASSERT_EQ(zvoiGenScaleLevel8x8_H264_8u16s_D2(rows + 16 * 7, -16, inv, fwd, 0), StatusOk);
    EXPECT_EQ(inv[0], 20);        // row 0, weight 1, class 0
    EXPECT_EQ(inv[8 * 7 + 7], 8 * 18);  // row 7, weight 8, class 1
    // Row 2 has weight 3, and the integer division truncates to 6990.
    EXPECT_EQ(fwd[8 * 2 + 2], 20972 / 3);
}

}  // namespace
}  // namespace zvopix::test
