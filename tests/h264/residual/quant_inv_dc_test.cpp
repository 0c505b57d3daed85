// Dequantisation with a caller's level scale in the inverse DC transforms (2x2,
// 2x4, luma 4x4), 16- and 32-bit coefficients.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "tests/support/coeff_spread.h"
#include "tests/support/plane.h"
#include "tests/support/quant_inv_dc_rows.h"
#include "tests/support/ref_h264_inverse.h"
#include "zvopix/h264_residual.h"

namespace zvopix::test {
namespace {

using Dc16 = TransformQuantInvDCFn<int16_t>;
using Dc32 = TransformQuantInvDCFn<int32_t>;

// One shape of the family: its 16- and 32-bit rows side by side.
struct DcFamily {
    std::string name;
    // values is the number of coefficients, 4, 8 or 16. qpOffset is added to QP before a scale
    // table is chosen, and is 3 for the 2x4 shape. The exported functions add it themselves, so
    // callers pass the plain QP.
    int values, maxQp16, maxQp32, qpOffset;
    Dc16 export16;
    Dc32 export32;
    TransformQuantInvDCRef<int16_t> ref16;
    TransformQuantInvDCRef<int32_t> ref32;
};

// 2x2, 2x4, luma 4x4, from the rows of quant_inv_dc_rows.h.
std::vector<DcFamily> DcFamilies() {
    const auto rows16 = TransformQuantInvDCRows<int16_t>();
    const auto rows32 = TransformQuantInvDCRows<int32_t>();
    std::vector<DcFamily> families;
    // Rows are paired by index, so both lists must name the same shapes in the same order. Size
    // and QP offset are read from the 16-bit row alone and stand for both widths.
    for (size_t i = 0; i < rows16.size(); ++i) {
        const TransformQuantInvDCRow<int16_t>& a = rows16[i];
        const TransformQuantInvDCRow<int32_t>& b = rows32[i];
        families.push_back({a.name + " / " + b.name, a.shape.width * a.shape.height, a.param.maxQp, b.param.maxQp,
                            a.param.qpOffset, a.fn, b.fn, a.ref, b.ref});
    }
    return families;
}

// The position in this list matters: KnownAnswers picks its family by index, 0 for 2x2, 1 for 2x4
// and 2 for luma.
const std::vector<DcFamily> kDcFamilies = DcFamilies();

TEST(TransformQuantInvDC, KnownAnswers) {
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
    // A lone c(0, 0) reaches every output with weight 1, so all values of a block must be equal.
    // Luma gives (160 + 32) >> 6 = 3 at QP 0, and at QP 36, where the shift has come down to
    // nothing, the scale 160 itself.
    for (const Case& c : cases) {
        const DcFamily& f = kDcFamilies[c.family];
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
    const int16_t c[8] = {5, -3, 2, 0, -7, 1, 0, 4};
    // With the offset of 3 these become QPdc 3, 13, 35, 36 and 42. 35 and 36 stand on either side
    // of the change from a rounded right shift to a left shift.
    for (int qp : {0, 10, 32, 33, 39}) {
        int16_t work[8];
        memcpy(work, c, sizeof work);
        ASSERT_EQ(zvoiTransformQuantInvChromaDC2x4_H264_16s_C1I(work, qp, nullptr), StatusOk);
        const int qpDc = qp + 3, levelScale = 16 * ref::NormAdjust4x4(qpDc % 6, 0);
        for (int r = 0; r < 4; ++r)
            for (int j = 0; j < 2; ++j) {
                int f = 0;
                // c is stored as four rows of two. Column 0 of the result adds the two entries of
                // a row, column 1 subtracts the second, and the row of A then sets the sign of
                // each pair. For r = 0 and j = 0 the sum is 2: QP 0 gives (2 x 224 + 32) >> 6 = 7,
                // QP 39 gives (2 x 160) << 1 = 320 x 2 = 640.
                for (int i = 0; i < 4; ++i) f += a[r][i] * (c[2 * i] + (j ? -c[2 * i + 1] : c[2 * i + 1]));
                const int expect = qpDc < 36 ? (f * levelScale + (1 << (5 - qpDc / 6))) >> (6 - qpDc / 6)
                                             : (f * levelScale) << (qpDc / 6 - 6);
                EXPECT_EQ(work[2 * r + j], expect) << qp << " " << r << "," << j;
            }
    }
}

// A null scale must equal the table built from flat weights of 16, at every QP the 16-bit form
// accepts.
TEST(TransformQuantInvDC, FlatScaleEqualsTheBuiltTable) {
    uint8_t flat[16];
    memset(flat, 16, sizeof flat);
    Rng rng(kDefaultSeed + 1091);
    for (const DcFamily& f : kDcFamilies) {
        for (int qp = 0; qp <= f.maxQp16; ++qp) {
            int16_t inv[16], fwd[16];
            // The table is chosen with the offset added, yet the calls below receive the plain qp.
            // For 2x4 at QP 0 that is table 3; leaving the offset out here would compare two
            // different scales.
            ASSERT_EQ(zvoiGenScaleLevel4x4_H264_8u16s_C1(flat, inv, fwd, (qp + f.qpOffset) % 6), StatusOk);
            int16_t a[16], b[16];
            FillCoeffs(rng, Spread::Small, a, 16);
            memcpy(b, a, sizeof a);
            ASSERT_EQ(f.export16(a, qp, nullptr), StatusOk);
            ASSERT_EQ(f.export16(b, qp, inv), StatusOk);
            // All 16 entries are compared, also for the smaller shapes, so the entries past the
            // block must come out alike in both runs.
            ASSERT_EQ(std::vector<int16_t>(a, a + 16), std::vector<int16_t>(b, b + 16)) << f.name << " " << qp;
        }
    }
}

// Runs both widths of each shape against their references, in place, with the block against either
// edge of a guarded plane. A function that writes more than f.values coefficients damages the
// guards.
TEST(TransformQuantInvDC, MatchesReference) {
    const uint64_t seed = kDefaultSeed + 109;
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    Rng rng(seed);
    for (const DcFamily& f : kDcFamilies) {
        for (Edge edge : {Edge::Low, Edge::High}) {
            Plane<int16_t> b16(f.values, 1, 0, edge);
            Plane<int32_t> b32(f.values, 1, 0, edge);
            for (int trial = 0; trial < 1500; ++trial) {
                const Spread spread = kSpreads[trial % 3];
                const int qp16 = trial % (f.maxQp16 + 1), qp32 = trial % (f.maxQp32 + 1);
                // Spread changes with each trial and the scale kind with every third, so nine
                // trials in a row meet all nine pairs.
                const int scaleKind = (trial / 3) % 3;  // none, a table value, any 16-bit value
                const int16_t scale = static_cast<int16_t>(scaleKind == 1 ? rng.Range(0, 14790) : rng.Range(-32768, 32767));
                // pScale points to a single value, not to a table of 16, so the functions may read
                // entry 0 only. The trace below prints scale even when a null pointer is passed,
                // which is the case when (trial / 3) % 3 is 0.
                const int16_t* pScale = scaleKind ? &scale : nullptr;
                SCOPED_TRACE(::testing::Message() << f.name << " trial " << trial << " scale " << scale);
                int16_t e16[16];
                FillCoeffs(rng, spread, e16, f.values);
                // Copied first, because the reference overwrites e16 with the expected result.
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

// The null pointer calls also carry a QP above the limit and must still report the pointer, which
// fixes the order of the checks.
TEST(TransformQuantInvDC, ArgumentChecks) {
    for (const DcFamily& f : kDcFamilies) {
        int16_t b16[16];
        int32_t b32[16];
        for (int16_t& v : b16) v = 0x1234;
        for (int32_t& v : b32) v = 0x12345678;
        const int16_t scale = 100;
        EXPECT_EQ(f.export16(nullptr, f.maxQp16 + 1, &scale), StatusNullPointer) << f.name;
        EXPECT_EQ(f.export32(nullptr, f.maxQp32 + 1, &scale), StatusNullPointer) << f.name;
        for (int qp : {-1, f.maxQp16 + 1}) EXPECT_EQ(f.export16(b16, qp, &scale), StatusOutOfRange) << f.name << qp;
        for (int qp : {-1, f.maxQp32 + 1}) EXPECT_EQ(f.export32(b32, qp, &scale), StatusOutOfRange) << f.name << qp;
        // The pattern has to be checked before the two accepted calls below, which overwrite the
        // blocks. Those calls show that the highest QP itself is within the range.
        for (int16_t v : b16) ASSERT_EQ(v, 0x1234);
        for (int32_t v : b32) ASSERT_EQ(v, 0x12345678);
        EXPECT_EQ(f.export16(b16, f.maxQp16, nullptr), StatusOk);
        EXPECT_EQ(f.export32(b32, f.maxQp32, nullptr), StatusOk);
    }
}

// The caller-scale luma DC saturates instead: the column sum is 32767 and,
// with a scale of 1 at QP 0, (32767 + 32) >> 6 = 512.
TEST(TransformQuantInvDC, LumaSaturates) {
    // The entries are c(0, 0) and c(1, 0). Rows 0 and 1 of the result add them, rows 2 and 3
    // subtract them and give 0. Without saturation the sum of 40000 would end as 625, and wrapped
    // to 16 bits as -399.
    int16_t block[16] = {20000, 0, 0, 0, 20000};
    const int16_t one = 1;
    ASSERT_EQ(zvoiTransformQuantInvLumaDC4x4_H264_16s_C1I(block, 0, &one), StatusOk);
    for (int p = 0; p < 16; ++p) EXPECT_EQ(block[p], p < 8 ? 512 : 0) << p;
}

// 4:2:2 chroma DC, 16-bit, scale 1 at QP 0: row sums are saturated with the
// sign they enter with. c(1, 0) = c(1, 1) = -32768: S1 = -65536 gives -32768
// where it enters with plus and +32767 (not -32768) where it enters with minus.
// c(i, 0) = 10000 for every row: the four terms 40000 wrap to -25536.
TEST(TransformQuantInvDC, Chroma422SaturatesTermsAndWrapsSums) {
    const int16_t one = 1;
    int16_t a[8] = {0, 0, -32768, -32768, 0, 0, 0, 0};
    ASSERT_EQ(zvoiTransformQuantInvChromaDC2x4_H264_16s_C1I(a, 0, &one), StatusOk);
    // Scaling turns -32768 into (-32768 + 32) >> 6 = -512 and 32767 into 512. Row 1 of the input
    // enters output rows 0 and 1 with plus, rows 2 and 3 with minus. Column 1 holds the difference
    // of two equal values, hence 0.
    const int16_t expectA[8] = {-512, 0, -512, 0, 512, 0, 512, 0};
    for (int p = 0; p < 8; ++p) EXPECT_EQ(a[p], expectA[p]) << p;
    int16_t b[8] = {10000, 0, 10000, 0, 10000, 0, 10000, 0};
    ASSERT_EQ(zvoiTransformQuantInvChromaDC2x4_H264_16s_C1I(b, 0, &one), StatusOk);
    // The wrapped sum gives (-25536 + 32) >> 6 = -399, in both columns since the second input
    // column is 0. In the other rows two terms cancel the other two. Saturating this sum as the
    // luma transform does would give 512 instead.
    const int16_t expectB[8] = {-399, -399, 0, 0, 0, 0, 0, 0};
    for (int p = 0; p < 8; ++p) EXPECT_EQ(b[p], expectB[p]) << p;
}

// The standard's default intra 4x4 weights in raster order.
constexpr uint8_t kDefaultIntra4x4[16] = {6, 13, 20, 28, 13, 20, 28, 32, 20, 28, 32, 37, 28, 32, 37, 42};

// DC blocks with the DC entry of the default intra matrix (6 x normAdjust(m, 0, 0)),
// from H.264's DC scaling formulas. Each case runs the 32-bit form, and the
// 16-bit form where its QP range allows.
TEST(TransformQuantInvDC, DefaultMatrixKnownAnswers) {
    using Dc16 = StatusCode (*)(int16_t*, int32_t, const int16_t*);
    using Dc32 = StatusCode (*)(int32_t*, int32_t, const int16_t*);
    struct Case {
        const char* name;
        Dc16 export16;
        Dc32 export32;
        // values limits the comparison to the size of the shape, as in and expect always have room
        // for 16. qpOffset serves only to choose the scale table.
        int values, qp, qpOffset;
        // False where QP is above the range of the 16-bit form. At luma QP 80 the first result,
        // 99840, would not fit an int16_t either.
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
    // First outputs, where f is the sum of all inputs: luma at QP 20 has f = 10 and scale 6 x 13 =
    // 78, so (780 + 4) >> 3 = 98. 2x2 at QP 8 has f = 9, so (702 << 1) >> 5 = 43. 2x4 at QP 5 has
    // f = 11 and QPdc 8, so (858 + 16) >> 5 = 27.
    for (const Case& c : cases) {
        int16_t inv[16], fwd[16];
        ASSERT_EQ(zvoiGenScaleLevel4x4_H264_8u16s_C1(kDefaultIntra4x4, inv, fwd, (c.qp + c.qpOffset) % 6), StatusOk);
        int16_t b16[16];
        int32_t b32[16];
        // Each width needs its own copy, since both calls replace their input by the result.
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

}  // namespace
}  // namespace zvopix::test
