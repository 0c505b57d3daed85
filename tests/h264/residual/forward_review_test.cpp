// Known-answer vectors of the encoder-side 4x4, DC and 8x8 arithmetic, worked
// out by hand from H.264's formulas (core transform, Hadamard transforms,
// level = sign(W) x ((|W| x m + f) >> s)) at the ordinary values and at the
// 16-bit saturation and wrap edges, so that they do not lean on the reference
// models of the other tests.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/h264_scans.h"
#include "zvopix/h264_residual.h"

namespace zvopix::test {
namespace {

template <class T>
std::vector<T> Vec(const T* p, int n) {
    return std::vector<T>(p, p + n);
}

// Residual row 0 = (20000, 0, 0, -20000): the row pass gives d = 40000, which
// saturates to 32767 in the 16-bit form; 2d then wraps to -2, so the
// intermediate row is (0, -2, 0, 32767). The 32-bit form is exact: W has
// 80000, 40000, 160000, 80000 in the odd columns.
TEST(ReviewFwd4x4, SaturationAndWrapOfTheDoublings) {
    int16_t residual[16] = {20000, 0, 0, -20000};
    struct Case {
        int32_t qp, intra;
        int16_t levels16[16];
        int32_t count16, last16;
        int32_t levels32[16];
        int32_t count32, last32;
    };
    // W16 = (0, -2, 0, 32767 / 0, -4, 0, -2 / 0, -2, 0, 32767 / 0, -2, 0, 32767):
    // at QP 0 only the 32767s survive: (32767 x 8066 + f) >> 15 = 8066 (intra)
    // or 8065 (inter), (32767 x 5243 + f) >> 15 = 5243.
    const Case cases[] = {
        {0, 1, {0, 0, 0, 8066, 0, 0, 0, 0, 0, 0, 0, 8066, 0, 0, 0, 5243}, 3, 15,
         {0, 19692, 0, 9846, 0, 25600, 0, 12800, 0, 19692, 0, 9846, 0, 12800, 0, 6400}, 8, 15},
        {0, 0, {0, 0, 0, 8065, 0, 0, 0, 0, 0, 0, 0, 8065, 0, 0, 0, 5243}, 3, 15,
         {0, 19692, 0, 9846, 0, 25600, 0, 12800, 0, 19692, 0, 9846, 0, 12800, 0, 6400}, 8, 15},
        {20, 1, {0, 0, 0, 819, 0, 0, 0, 0, 0, 0, 0, 819, 0, 0, 0, 524}, 3, 15,
         {0, 2000, 0, 1000, 0, 2560, 0, 1280, 0, 2000, 0, 1000, 0, 1280, 0, 640}, 8, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "qp " << c.qp << " intra " << c.intra);
        int16_t d16[16];
        int32_t d32[16], num, last;
        ASSERT_EQ(zvoiTransformQuantFwd4x4_H264_16s_C1(residual, d16, c.qp, &num, c.intra, kZigzag4x4RasterToScan, &last, nullptr),
                  StatusOk);
        EXPECT_EQ(Vec(d16, 16), Vec(c.levels16, 16));
        EXPECT_EQ(num, c.count16);
        EXPECT_EQ(last, c.last16);
        ASSERT_EQ(zvoiTransformQuantFwd4x4_H264_16s32s_C1(residual, d32, c.qp, &num, c.intra, kZigzag4x4RasterToScan, &last,
                                                          nullptr),
                  StatusOk);
        EXPECT_EQ(Vec(d32, 16), Vec(c.levels32, 16));
        EXPECT_EQ(num, c.count32);
        EXPECT_EQ(last, c.last32);
    }
    // The in-place function wraps every step: W modulo 2^16 is (0, 14464, 0,
    // -25536 / 0, 28928, 0, 14464 / ...); row 0 already holds the level
    // (14464 x 8066 + 10922) >> 15 = 3560 > 2063, so the whole block keeps W.
    int16_t block[16] = {20000, 0, 0, -20000};
    int8_t n8 = 11;
    uint8_t l8 = 22;
    ASSERT_EQ(zvoiTransformQuantResidual_H264_16s_C1I(block, 0, &n8, 1, kZigzag4x4RasterToScan, &l8), StatusLevelOverflow);
    const int16_t wrapped[16] = {0, 14464, 0, -25536, 0, 28928, 0, 14464, 0, 14464, 0, -25536, 0, 14464, 0, -25536};
    EXPECT_EQ(Vec(block, 16), Vec(wrapped, 16));
    EXPECT_EQ(n8, 11);
    EXPECT_EQ(l8, 22);
}

// A constant residual v transforms to 16 v at position 0 and zeros elsewhere.
TEST(ReviewFwd4x4, ConstantResidualsAtTheEdgesOfQpAndTable) {
    struct Case {
        int16_t v;
        int32_t qp, intra;
        bool table;  // every entry 1000 (shift 11 + QP / 6), else the built-in factors
        int32_t level;
    };
    const Case cases[] = {
        // QP 87: s = 29, m = 9362, f = 178956970. 262128 x 9362 + f stays below 2^32.
        {16383, 87, 1, false, 4},
        {-16383, 87, 1, false, -4},
        // 524272 x 9362 + f = 5087191434 is taken modulo 2^32: 792224138 >> 29 = 1.
        {32767, 87, 1, false, 1},
        {-32768, 87, 0, false, -1},
        // (112 x 1000 + f) >> 11: f = 682 (intra) gives 55, f = 341 (inter) 54.
        {7, 0, 1, true, 55},
        {7, 0, 0, true, 54},
        // s = 13: f = 2730 gives 14, f = 1365 gives 13.
        {7, 17, 1, true, 14},
        {7, 17, 0, true, 13},
        {-300, 0, 1, true, -2344},
        {-300, 0, 0, true, -2343},
    };
    const std::vector<int16_t> table(16, 1000);
    int16_t scan[16];
    for (int p = 0; p < 16; ++p) scan[p] = kZigzag4x4RasterToScan[p];
    scan[0] = 200;  // the 32-bit outputs give the whole entry, the in-place byte its low seven bits
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.v << " qp " << c.qp << " intra " << c.intra << " table " << c.table);
        const std::vector<int16_t> residual(16, c.v);
        const int16_t* scale = c.table ? table.data() : nullptr;
        int32_t d32[16], num = 0, last = 0;
        ASSERT_EQ(zvoiTransformQuantFwd4x4_H264_16s32s_C1(residual.data(), d32, c.qp, &num, c.intra, scan, &last, scale),
                  StatusOk);
        EXPECT_EQ(d32[0], c.level);
        for (int p = 1; p < 16; ++p) EXPECT_EQ(d32[p], 0) << p;
        EXPECT_EQ(num, -1);
        EXPECT_EQ(last, 200);
        if (c.qp > 51) continue;
        int16_t d16[16];
        ASSERT_EQ(zvoiTransformQuantFwd4x4_H264_16s_C1(residual.data(), d16, c.qp, &num, c.intra, scan, &last, scale),
                  StatusOk);
        EXPECT_EQ(d16[0], c.level);
        EXPECT_EQ(num, -1);
        EXPECT_EQ(last, 200);
    }
    // In place at QP 10 (s = 16, m = 8192): 800 x 8192 >> 16 = 100 at position
    // 0 alone; the last scan byte keeps the low seven bits of 200.
    std::vector<int16_t> block(16, 50);
    int8_t n8 = 0;
    uint8_t l8 = 0;
    ASSERT_EQ(zvoiTransformQuantResidual_H264_16s_C1I(block.data(), 10, &n8, 0, scan, &l8), StatusOk);
    EXPECT_EQ(block[0], 100);
    EXPECT_EQ(n8, -1);
    EXPECT_EQ(l8, 200 & 0x7F);
}

// A residual of 4000 at position 0 transforms to 4000 x (1, 2, 1, 1 / 2, 4, 2, 2
// / 1, 2, 1, 1 / 1, 2, 1, 1). At QP 0, intra, row 0 quantises to 1600, 1969,
// 1600, 984; row 1 holds (16000 x 5243 + 10922) >> 15 = 2560 > 2063.
TEST(ReviewFwd4x4, InPlaceOverflowInRowOne) {
    int16_t block[16] = {4000};
    int8_t n8 = 11;
    uint8_t l8 = 22;
    ASSERT_EQ(zvoiTransformQuantResidual_H264_16s_C1I(block, 0, &n8, 1, kZigzag4x4RasterToScan, &l8), StatusLevelOverflow);
    const int16_t expected[16] = {1600, 1969, 1600, 984,  8000, 16000, 8000, 8000,
                                  4000, 8000, 4000, 4000, 4000, 8000,  4000, 4000};
    EXPECT_EQ(Vec(block, 16), Vec(expected, 16));
    EXPECT_EQ(n8, 11);
    EXPECT_EQ(l8, 22);
}

// The two 2x2 transforms: wrapping (built-in function) against saturating
// (caller-scale family, 16-bit) and exact (32-bit). QP 0, intra: s = 16,
// m = 13107, f = 21845.
TEST(ReviewChromaDC2x2, WrapAgainstSaturation) {
    struct Case {
        int16_t c[4];
        int16_t wrapF[4], wrapLevels[4];
        int8_t wrapCount;
        StatusCode wrapStatus;
        int16_t satF[4], satLevels[4];
        int32_t satCount;
        int32_t exactF[4], exactLevels[4];
        int32_t exactCount;
    };
    const Case cases[] = {
        // 80000 wraps to 14464 (level 2893, over the limit) and saturates to 32767 (level 6553).
        {{20000, 20000, 20000, 20000},
         {14464, 0, 0, 0}, {2893, 0, 0, 0}, -1, StatusLevelOverflow,
         {32767, 0, 0, 0}, {6553, 0, 0, 0}, -1,
         {80000, 0, 0, 0}, {16000, 0, 0, 0}, -1},
        // c0 - c1 = 60000 and c2 - c3 = -60000: the saturated differences 32767
        // and -32768 sum to -1 and differ by 32767 (saturated from 65535).
        {{30000, -30000, -30000, 30000},
         {0, 0, 0, -11072}, {0, 0, 0, -2214}, 1, StatusLevelOverflow,
         {0, -1, 0, 32767}, {0, 0, 0, 6553}, 1,
         {0, 0, 0, 120000}, {0, 0, 0, 23999}, 1},
        {{100, -20, 7, 1}, {88, 126, 72, 114}, {17, 25, 14, 23}, -4, StatusOk,
         {88, 126, 72, 114}, {17, 25, 14, 23}, -4,
         {88, 126, 72, 114}, {17, 25, 14, 23}, -4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.c[0] << " " << k.c[1] << " " << k.c[2] << " " << k.c[3]);
        int16_t c[4], t[4];
        std::copy(k.c, k.c + 4, c);
        int8_t n8 = 0;
        EXPECT_EQ(zvoiTransformQuantChromaDC_H264_16s_C1I(c, t, 0, &n8, 1, 1), k.wrapStatus);
        EXPECT_EQ(Vec(t, 4), Vec(k.wrapF, 4));
        EXPECT_EQ(Vec(c, 4), Vec(k.wrapLevels, 4));
        EXPECT_EQ(n8, k.wrapCount);

        std::copy(k.c, k.c + 4, c);
        int32_t n = 0;
        ASSERT_EQ(zvoiTransformQuantFwdChromaDC2x2_H264_16s_C1I(c, t, 0, &n, 1, 1, nullptr), StatusOk);
        EXPECT_EQ(Vec(t, 4), Vec(k.satF, 4));
        EXPECT_EQ(Vec(c, 4), Vec(k.satLevels, 4));
        EXPECT_EQ(n, k.satCount);

        int32_t c32[4], t32[4];
        std::copy(k.c, k.c + 4, c32);
        ASSERT_EQ(zvoiTransformQuantFwdChromaDC2x2_H264_32s_C1I(c32, t32, 0, &n, 1, 1, nullptr), StatusOk);
        EXPECT_EQ(Vec(t32, 4), Vec(k.exactF, 4));
        EXPECT_EQ(Vec(c32, 4), Vec(k.exactLevels, 4));
        EXPECT_EQ(n, k.exactCount);
    }
}

// The 4:2:2 chroma DC transform, 2 wide and 4 tall: row sums R and differences
// D, then the 4-point Hadamard down each column. In the 16-bit member R, D and
// their negations are formed exactly and saturated, the four-term sums wrap.
TEST(ReviewChromaDC2x4, Transform) {
    struct Case {
        int16_t c[8];
        int16_t F16[8];
        int32_t F32[8];
    };
    const Case cases[] = {
        // R = 3, 7, 11, 15; D = -1 four times.
        {{1, 2, 3, 4, 5, 6, 7, 8}, {36, -4, -16, 0, 0, 0, -8, 0}, {36, -4, -16, 0, 0, 0, -8, 0}},
        // R2 = D3 = 40000: saturated 32767, negated -40000 saturated -32768.
        {{0, 0, 0, 0, 20000, 20000, 20000, -20000},
         {32767, 32767, -32768, -32768, -32768, 32767, 32767, -32768},
         {40000, 40000, -40000, -40000, -40000, 40000, 40000, -40000}},
        // R0 = R1 = 40000: 32767 + 32767 wraps to -2; 32767 - 40000 gives
        // 32767 + (-32768) = -1.
        {{20000, 20000, 20000, 20000, 0, 0, 0, 0}, {-2, 0, -2, 0, -1, 0, -1, 0}, {80000, 0, 80000, 0, 0, 0, 0, 0}},
        // R0 = D3 = -40000: saturated -32768, negated 32767.
        {{-20000, -20000, 0, 0, 0, 0, -20000, 20000},
         {-32768, -32768, -32768, 32767, -32768, -32768, -32768, 32767},
         {-40000, -40000, -40000, 40000, -40000, -40000, -40000, 40000}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.c[0] << " " << k.c[4] << " " << k.c[6] << " " << k.c[7]);
        int16_t c[8], t[8];
        std::copy(k.c, k.c + 8, c);
        int32_t n;
        ASSERT_EQ(zvoiTransformQuantFwdChromaDC2x4_H264_16s_C1I(c, t, 0, &n, 1, 1, nullptr), StatusOk);
        EXPECT_EQ(Vec(t, 8), Vec(k.F16, 8));
        int32_t c32[8], t32[8];
        std::copy(k.c, k.c + 8, c32);
        ASSERT_EQ(zvoiTransformQuantFwdChromaDC2x4_H264_32s_C1I(c32, t32, 0, &n, 1, 1, nullptr), StatusOk);
        EXPECT_EQ(Vec(t32, 8), Vec(k.F32, 8));
    }
}

// The constants of the caller-scale family, checked through one transformed
// value at position 0 (needTransform 0) whose level tells the offset apart.
TEST(ReviewFwdDC, ShiftsAndOffsetsByShape) {
    enum Shape { k2x2, k2x4, k4x4 };
    struct Case {
        Shape shape;
        int32_t qp, intra;
        int16_t scale;  // 0: none
        int32_t F, level;
    };
    const Case cases[] = {
        // Scale 1 at QP 0: s = 12. 2731 + 1365 (floor(2^12 / 3), the 2x2 form)
        // reaches 4096; 2731 + 1364 (682 x 2, the 2x4 and 4x4 forms) does not.
        {k2x2, 0, 1, 1, 2731, 1},
        {k2x4, 0, 1, 1, 2731, 0},
        {k4x4, 0, 0, 1, 2731, 0},
        // Inter: 3413 + 682 (floor(2^12 / 6)) against 3413 + 684 (342 x 2).
        {k2x2, 0, 0, 1, 3413, 0},
        {k2x4, 0, 0, 1, 3413, 1},
        // No scale, Q % 6 = 5, s = 16, m = 7282: 6 x 7282 = 43692; with 21845
        // (floor(2^16 / 3), the 4x4 form) it reaches 65536, with 21824
        // (682 x 32, the 2x4 form at QP 2, Q = 5) it does not.
        {k4x4, 5, 0, 0, 6, 1},
        {k2x4, 2, 1, 0, 6, 0},
        {k2x2, 5, 1, 0, 6, 1},
        // 2x4 at QP 39 takes Q = 42: s = 23, m = 13107; 500 x 13107 = 6553500
        // with 682 << 12 gives 1, with 342 << 12 gives 0.
        {k2x4, 39, 1, 0, 500, 1},
        {k2x4, 39, 0, 0, 500, 0},
        {k2x4, 39, 1, 0, 30000, 47},
        // |-32768| is 32768: (32768 x 13107 + 2793472) >> 23 = 51.
        {k2x4, 39, 1, 0, -32768, -51},
        // 2x4 at QP 0 takes Q = 3: m = 9362; 10855 x 9362 + 21824 >> 16 = 1550.
        {k2x4, 0, 1, 0, 10855, 1550},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "shape " << k.shape << " qp " << k.qp << " intra " << k.intra << " scale "
                                          << k.scale << " F " << k.F);
        const int16_t* scale = k.scale ? &k.scale : nullptr;
        int16_t c[16] = {}, t[16] = {static_cast<int16_t>(k.F)};
        int32_t c32[16] = {}, t32[16] = {k.F};
        int32_t n = 0, last = 0;
        switch (k.shape) {
        case k2x2:
            ASSERT_EQ(zvoiTransformQuantFwdChromaDC2x2_H264_16s_C1I(c, t, k.qp, &n, k.intra, 0, scale), StatusOk);
            ASSERT_EQ(zvoiTransformQuantFwdChromaDC2x2_H264_32s_C1I(c32, t32, k.qp, &n, k.intra, 0, scale), StatusOk);
            break;
        case k2x4:
            ASSERT_EQ(zvoiTransformQuantFwdChromaDC2x4_H264_16s_C1I(c, t, k.qp, &n, k.intra, 0, scale), StatusOk);
            ASSERT_EQ(zvoiTransformQuantFwdChromaDC2x4_H264_32s_C1I(c32, t32, k.qp, &n, k.intra, 0, scale), StatusOk);
            break;
        case k4x4:
            ASSERT_EQ(zvoiTransformQuantFwdLumaDC4x4_H264_16s_C1I(c, t, k.qp, &n, 0, kZigzag4x4RasterToScan, &last, scale),
                      StatusOk);
            ASSERT_EQ(zvoiTransformQuantFwdLumaDC4x4_H264_32s_C1I(c32, t32, k.qp, &n, 0, kZigzag4x4RasterToScan, &last, scale),
                      StatusOk);
            break;
        }
        EXPECT_EQ(c[0], k.level);
        EXPECT_EQ(c32[0], k.level);
    }
    // The 32-bit 2x4 member at QP 75: Q = 78, s = 29, m = 13107, the products in 64 bits.
    for (const auto& [F, level] : {std::pair{1 << 20, 25}, std::pair{-(1 << 20), -25}, std::pair{2000000000, 48827}}) {
        int32_t c32[8] = {}, t32[8] = {F}, n;
        ASSERT_EQ(zvoiTransformQuantFwdChromaDC2x4_H264_32s_C1I(c32, t32, 75, &n, 1, 0, nullptr), StatusOk);
        EXPECT_EQ(c32[0], level) << F;
        EXPECT_EQ(n, -1);
    }
}

// The chroma members test the level at position 0 for the sign of the count,
// the luma members the transformed value there.
TEST(ReviewFwdDC, CountSignByMember) {
    // QP 0, intra, no scale: 1 quantises to 0 and 10 to 2 (2x2, luma) or 1 (2x4, m = 9362).
    int16_t c[16] = {}, t[16] = {1, 10};
    int32_t c32[16] = {}, t32[16] = {1, 10}, n = 0, last = 0;
    ASSERT_EQ(zvoiTransformQuantFwdChromaDC2x2_H264_16s_C1I(c, t, 0, &n, 1, 0, nullptr), StatusOk);
    EXPECT_EQ(c[1], 2);
    EXPECT_EQ(n, 1);
    ASSERT_EQ(zvoiTransformQuantFwdChromaDC2x2_H264_32s_C1I(c32, t32, 0, &n, 1, 0, nullptr), StatusOk);
    EXPECT_EQ(n, 1);
    ASSERT_EQ(zvoiTransformQuantFwdChromaDC2x4_H264_16s_C1I(c, t, 0, &n, 1, 0, nullptr), StatusOk);
    EXPECT_EQ(c[1], 1);
    EXPECT_EQ(n, 1);
    ASSERT_EQ(zvoiTransformQuantFwdChromaDC2x4_H264_32s_C1I(c32, t32, 0, &n, 1, 0, nullptr), StatusOk);
    EXPECT_EQ(n, 1);
    ASSERT_EQ(zvoiTransformQuantFwdLumaDC4x4_H264_32s_C1I(c32, t32, 0, &n, 0, kZigzag4x4RasterToScan, &last, nullptr), StatusOk);
    EXPECT_EQ(c32[1], 2);
    EXPECT_EQ(n, -1);
    EXPECT_EQ(last, 1);
}

// A constant luma DC block of 4080 (sixteen 8-bit residual blocks of 255):
// the built-in function halves without forming the full sums, F0 = 32640; the
// caller-scale family saturates 65280 to 32767 before its shift, F0 = 16383;
// its 32-bit member is exact, F0 = 32640.
TEST(ReviewLumaDC, ConstantBlockThroughBothTransforms) {
    int16_t scan[16];
    for (int p = 0; p < 16; ++p) scan[p] = kZigzag4x4RasterToScan[p];
    scan[0] = 1000;
    const std::vector<int16_t> input(16, 4080);
    std::vector<int16_t> expectedF(16, 0);
    expectedF[0] = 32640;
    struct Case {
        int32_t qp;
        StatusCode status;
        int16_t level;  // (32640 x m + floor(2^s / 3)) >> s
    };
    // QP 0: 6528 is over the limit in row 0, nothing of pSrcDst is written;
    // QP 36 (s = 22): 102.
    for (const Case& k : {Case{0, StatusLevelOverflow, 0}, Case{36, StatusOk, 102}}) {
        SCOPED_TRACE(k.qp);
        std::vector<int16_t> c = input, t(16, 9);
        int8_t n8 = 55;
        uint8_t l8 = 66;
        ASSERT_EQ(zvoiTransformQuantLumaDC_H264_16s_C1I(c.data(), t.data(), k.qp, &n8, 1, scan, &l8), k.status);
        EXPECT_EQ(t, expectedF);
        if (k.status == StatusOk) {
            std::vector<int16_t> levels(16, 0);
            levels[0] = k.level;
            EXPECT_EQ(c, levels);
            EXPECT_EQ(n8, -1);
            EXPECT_EQ(l8, 1000 & 0x7F);
        } else {
            EXPECT_EQ(c, input);
            EXPECT_EQ(n8, 55);
            EXPECT_EQ(l8, 66);
        }
    }
    // QP 0 without a limit: (16383 x 13107 + 21845) >> 16 = 3276; 32640 gives 6528.
    std::vector<int16_t> c = input, t(16, 9);
    int32_t n = 0, last = 0;
    ASSERT_EQ(zvoiTransformQuantFwdLumaDC4x4_H264_16s_C1I(c.data(), t.data(), 0, &n, 1, scan, &last, nullptr), StatusOk);
    EXPECT_EQ(t[0], 16383);
    EXPECT_EQ(c[0], 3276);
    EXPECT_EQ(n, -1);
    EXPECT_EQ(last, 1000);
    std::vector<int32_t> c32(16, 4080), t32(16, 9);
    ASSERT_EQ(zvoiTransformQuantFwdLumaDC4x4_H264_32s_C1I(c32.data(), t32.data(), 0, &n, 1, scan, &last, nullptr),
              StatusOk);
    EXPECT_EQ(t32[0], 32640);
    EXPECT_EQ(c32[0], 6528);
    for (int p = 1; p < 16; ++p) {
        EXPECT_EQ(t[static_cast<size_t>(p)], 0) << p;
        EXPECT_EQ(t32[static_cast<size_t>(p)], 0) << p;
    }
}

// An impulse of 32767 at (0, 0): the exact row 0 is 32767, 49150, 32767, 40958,
// 32767, 24576, 16383, 12287; the 16-bit forms saturate b4 = 32767 + 16383 and
// y3 = 32767 + 8191, and the column pass goes on with the saturated values.
TEST(ReviewFwdTransform8x8, ImpulseAtTheSaturationEdge) {
    const int32_t exact[2][8] = {{32767, 49150, 32767, 40958, 32767, 24576, 16383, 12287},
                                 {49150, 73725, 49150, 61437, 49150, 36864, 24574, 18430}};
    const int16_t saturated[2][8] = {{32767, 32767, 32767, 32767, 32767, 24576, 16383, 8191},
                                     {32767, 32767, 32767, 32767, 32767, 32767, 24574, 12286}};
    std::vector<int16_t> src(64, 0);
    src[0] = 32767;
    int32_t d32[64];
    int16_t d16[64];
    ASSERT_EQ(zvoiTransformFwdLuma8x8_H264_16s32s_C1(src.data(), d32), StatusOk);
    ASSERT_EQ(zvoiTransformFwdLuma8x8_H264_16s_C1(src.data(), d16), StatusOk);
    std::vector<int16_t> inPlace = src;
    ASSERT_EQ(zvoiTransformLuma8x8Fwd_H264_16s_C1I(inPlace.data()), StatusOk);
    for (int v = 0; v < 2; ++v)
        for (int u = 0; u < 8; ++u) {
            EXPECT_EQ(d32[8 * v + u], exact[v][u]) << v << " " << u;
            EXPECT_EQ(d16[8 * v + u], saturated[v][u]) << v << " " << u;
            EXPECT_EQ(inPlace[static_cast<size_t>(8 * v + u)], saturated[v][u]) << v << " " << u;
        }
}

}  // namespace
}  // namespace zvopix::test
