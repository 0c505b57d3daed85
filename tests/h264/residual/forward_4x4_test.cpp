// H.264 forward 4x4 transform with quantisation: the 32-bit and 16-bit forms
// and the in-place function with its level limit, against the reference
// models, the known values of the standard's formulas, the argument checks and
// the decoder's dequantisation and inverse transform.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "h264/residual/level_scale.h"
#include "tests/support/forward_4x4_rows.h"
#include "tests/support/h264_scans.h"
#include "tests/support/plane.h"
#include "tests/support/ref_h264_forward.h"
#include "tests/support/rng.h"
#include "zvopix/h264_residual.h"

namespace zvopix::test {
namespace {

// A block of 16 elements laid out as a plane one row high, so that the plane's guards can show
// writes outside it. `misalign` is in bytes, not elements.
template <class T>
Plane<T> Block16(Edge edge, int misalign) {
    return Plane<T>(16, 1, 0, edge, misalign);
}

// Fills a Block16 in raster order; v must hold at least 16 elements, as its size is not checked.
template <class T>
void Load(Plane<T>& p, const std::vector<T>& v) {
    for (int i = 0; i < 16; ++i) p.at(i, 0) = v[static_cast<size_t>(i)];
}

// Residual kinds: 8-bit differences, the range where no 16-bit sum saturates,
// the whole 16-bit range, and blocks of extreme values.
std::vector<int16_t> RandomResidual(Rng& rng, int kind) {
    // The bound 910 follows from the transform: the weights of one pass add up to at most 2 + 1 +
    // 1 + 2 = 6, so two passes gain at most 36. 36 x 910 = 32760 fits in 16 bits, while 36 x 911 =
    // 32796 does not.
    std::vector<int16_t> r(16);
    static const int16_t kExtremes[] = {-32768, -32767, -910, -1, 0, 1, 910, 32767};
    for (auto& v : r) {
        if (kind == 0) v = static_cast<int16_t>(rng.Range(-255, 255));
        else if (kind == 1) v = static_cast<int16_t>(rng.Range(-910, 910));
        else if (kind == 2) v = rng.Short();
        else v = kExtremes[rng.Range(0, 7)];
    }
    return r;
}

// Gives either 0..15 shuffled, by swapping each entry from the end with one at or before it, or
// sixteen raw values. Raw values can be negative, repeated or above 15, which a real scan order
// never has.
std::vector<int16_t> RandomScan(Rng& rng, bool permutation) {
    std::vector<int16_t> s(16);
    if (permutation) {
        std::iota(s.begin(), s.end(), 0);
        for (int i = 15; i > 0; --i) std::swap(s[static_cast<size_t>(i)], s[static_cast<size_t>(rng.Range(0, i))]);
    } else {
        for (auto& v : s) v = rng.Short();
    }
    return s;
}

// No table (built-in factors), a table from the builder, or raw 16-bit entries.
std::vector<int16_t> RandomFwdTable(Rng& rng, int kind, int qpRem) {
    std::vector<int16_t> t(16);
    if (kind == 1) {
        uint8_t w[16];
        for (auto& b : w) b = static_cast<uint8_t>(rng.Range(1, 255));
        int16_t inv[16];
        // The builder fills an inverse and a forward table in one call; only the forward one is
        // kept. qpRem is the QP modulo 6, so it runs from 0 to 5.
        EXPECT_EQ(zvoiGenScaleLevel4x4_H264_8u16s_C1(w, inv, t.data(), qpRem), StatusOk);
    } else {
        // Kind 0 comes here too; the caller then passes a null table and ignores these values.
        for (auto& v : t) v = rng.Short();
    }
    return t;
}

struct ArrayLayout {
    Edge edge;
    int misalign;  // bytes; multiples of 4 keep both element types aligned
};
// The offsets 0, 4, 8 and 12 cover the four-byte steps within 16 bytes. Tests pick an entry by a
// counter modulo the table size, so entries can be added without changing them.
const ArrayLayout kLayouts[] = {{Edge::High, 0}, {Edge::Low, 0}, {Edge::High, 4}, {Edge::Low, 8}, {Edge::High, 12}};

// Runs kernel and model on the same random input for each QP up to maxQp, four residual kinds and
// three table kinds, and demands equal levels, count and last entry. T is the type of the levels.
// The model reads plain vectors and the kernel reads placed copies, so a mismatch can come from
// where the arrays lie as well as from the arithmetic.
template <class T, class Kernel, class Model>
void Fwd4x4AgainstModel(int32_t maxQp, Kernel kernel, Model model, uint64_t seed) {
    Rng rng(seed);
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    int trial = 0;
    for (int32_t qp = 0; qp <= maxQp; ++qp)
        for (int kind = 0; kind < 4; ++kind)
            for (int table = 0; table < 3; ++table) {
                SCOPED_TRACE(::testing::Message() << "qp " << qp << " kind " << kind << " table " << table
                                                  << " trial " << trial);
                const ArrayLayout& a = kLayouts[trial % std::size(kLayouts)];
                // Dividing by 5 moves b on once a has been through its five placements, so 25
                // trials in a row cover each pair.
                const ArrayLayout& b = kLayouts[(trial / 5) % std::size(kLayouts)];
                // Takes 0, 1 and -5 in turn; -5 compares kernel and model on a nonzero flag other
                // than 1.
                const int32_t intra = trial % 3 == 2 ? -5 : trial % 3;
                ++trial;
                const std::vector<int16_t> in = RandomResidual(rng, kind);
                // trial has already moved on here, so it is the fourth, the eighth and so on that
                // get a scan of raw values.
                const std::vector<int16_t> scan = RandomScan(rng, trial % 4 != 0);
                const std::vector<int16_t> scale = RandomFwdTable(rng, table, qp % 6);
                const int16_t* scaleRef = table ? scale.data() : nullptr;
                T expected[16];
                int32_t numRef = 0, lastRef = 0;
                model(in.data(), expected, qp, &numRef, intra, scan.data(), &lastRef, scaleRef);

                Plane<int16_t> src = Block16<int16_t>(a.edge, a.misalign), scanP = Block16<int16_t>(b.edge, a.misalign);
                Plane<int16_t> scaleP = Block16<int16_t>(a.edge, b.misalign);
                Plane<T> dst = Block16<T>(b.edge, b.misalign);
                Load(src, in);
                Load(scanP, scan);
                Load(scaleP, scale);
                // 99 lies outside the possible counts of -16 to 16, so a count that the kernel
                // never wrote cannot pass.
                int32_t num = 99, last = 99;
                ASSERT_EQ(kernel(src.base(), dst.base(), qp, &num, intra, scanP.base(), &last,
                                 table ? scaleP.base() : nullptr),
                          StatusOk);
                ASSERT_EQ(dst.Samples(), std::vector<T>(expected, expected + 16));
                ASSERT_EQ(num, numRef);
                ASSERT_EQ(last, lastRef);
                EXPECT_TRUE(dst.GuardsIntact());
                // The residual is input only and has to come back unchanged.
                EXPECT_EQ(src.Samples(), in);
            }
}

TEST(TransformQuantFwd4x4, ThirtyTwoBitAgainstTheModel) {
    // row.param is the highest QP to run, row.fn the function under test and row.ref its model.
    for (const auto& row : TransformQuantFwd4x4Rows<int32_t>()) {
        SCOPED_TRACE(row.name);
        Fwd4x4AgainstModel<int32_t>(row.param, row.fn, row.ref, kDefaultSeed + 30);
    }
}

TEST(TransformQuantFwd4x4, SixteenBitAgainstTheModel) {
    for (const auto& row : TransformQuantFwd4x4Rows<int16_t>()) {
        SCOPED_TRACE(row.name);
        Fwd4x4AgainstModel<int16_t>(row.param, row.fn, row.ref, kDefaultSeed + 31);
    }
}

// The same comparison for the in-place function, where the block is both input and output.
// Function and model each get their own copy of the residual, and status, block, count and last
// byte must match whether or not a level passes the limit.
TEST(TransformQuantResidual4x4, AgainstTheModel) {
    for (const TransformQuantResidual4x4Row& row : TransformQuantResidual4x4Rows()) {
        SCOPED_TRACE(row.name);
        Rng rng(kDefaultSeed + 32);
        SCOPED_TRACE(::testing::Message() << "seed " << kDefaultSeed + 32);
        int overflows = 0;
        for (int32_t qp = 0; qp <= row.param; ++qp)
            for (int kind = 0; kind < 4; ++kind)
                for (const uint8_t intra : {uint8_t{0}, uint8_t{1}, uint8_t{200}}) {
                    SCOPED_TRACE(::testing::Message() << "qp " << qp << " kind " << kind << " intra " << int(intra));
                    const ArrayLayout& a = kLayouts[(qp + kind) % std::size(kLayouts)];
                    std::vector<int16_t> in = RandomResidual(rng, kind);
                    // The extreme residuals go with raw scan values, the other kinds with a
                    // shuffled 0..15.
                    const std::vector<int16_t> scan = RandomScan(rng, kind != 3);
                    std::vector<int16_t> expected = in;
                    // num and last below start from the same 55 and 66: on overflow these outputs
                    // stay unwritten, and the comparison then holds only if both sides left them
                    // alone.
                    int8_t numRef = 55;
                    uint8_t lastRef = 66;
                    const StatusCode status = row.ref(expected.data(), qp, &numRef, intra, scan.data(), &lastRef);
                    overflows += status == StatusLevelOverflow;

                    Plane<int16_t> block = Block16<int16_t>(a.edge, a.misalign);
                    Load(block, in);
                    int8_t num = 55;
                    uint8_t last = 66;
                    ASSERT_EQ(row.fn(block.base(), qp, &num, intra, scan.data(), &last), status);
                    ASSERT_EQ(block.Samples(), expected);
                    ASSERT_EQ(num, numRef);
                    ASSERT_EQ(last, lastRef);
                    EXPECT_TRUE(block.GuardsIntact());
                }
        EXPECT_GT(overflows, 20);  // the limit was met on the way
    }
}

TEST(TransformQuantFwd4x4, KnownAnswers) {
    // A residual of 2 at position 0 transforms to (2, 4, 2, 2) / (4, 8, 4, 4) /
    // (2, 4, 2, 2) / (2, 4, 2, 2); at QP 0 the intra and inter roundings give:
    struct Case {
        int32_t intra;
        int32_t levels[16];
        int32_t count, last;
    };
    // At QP 0 the shift is 15 and the rounding term f is 10922 for intra, 5461 for inter. Position
    // 0 gives 2 x 13107 = 26214, so 37136 >> 15 = 1 with the first and 31675 >> 15 = 0 with the
    // second. The count is negative when position 0 holds a level, hence -9 for nine levels but 5
    // for five. `last` is 11 for intra because position 10, the furthest level in zigzag order,
    // has scan entry 11.
    const Case cases[] = {
        {1, {1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 0, 0, 0, 0}, -9, 11},
        {0, {0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0}, 5, 8},
    };
    std::vector<int16_t> residual(16, 0);
    residual[0] = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.intra);
        int32_t d32[16], num, last;
        int16_t d16[16];
        ASSERT_EQ(zvoiTransformQuantFwd4x4_H264_16s32s_C1(residual.data(), d32, 0, &num, c.intra, kZigzag4x4RasterToScan, &last,
                                                          nullptr),
                  StatusOk);
        EXPECT_EQ(std::vector<int32_t>(d32, d32 + 16), std::vector<int32_t>(c.levels, c.levels + 16));
        EXPECT_EQ(num, c.count);
        EXPECT_EQ(last, c.last);
        ASSERT_EQ(zvoiTransformQuantFwd4x4_H264_16s_C1(residual.data(), d16, 0, &num, c.intra, kZigzag4x4RasterToScan, &last,
                                                       nullptr),
                  StatusOk);
        for (int p = 0; p < 16; ++p) EXPECT_EQ(d16[p], c.levels[p]) << p;
        EXPECT_EQ(num, c.count);
        EXPECT_EQ(last, c.last);
        std::vector<int16_t> block = residual;
        int8_t n8;
        uint8_t l8;
        // The in-place function takes no table, so the two calls above pass null to work with the
        // same built-in factors.
        ASSERT_EQ(zvoiTransformQuantResidual_H264_16s_C1I(block.data(), 0, &n8, static_cast<uint8_t>(c.intra),
                                                          kZigzag4x4RasterToScan, &l8),
                  StatusOk);
        for (int p = 0; p < 16; ++p) EXPECT_EQ(block[p], c.levels[p]) << p;
        EXPECT_EQ(n8, c.count);
        EXPECT_EQ(l8, c.last);
    }
    // An all-zero residual: zero levels, count 0, last 0.
    {
        std::vector<int16_t> zero(16, 0);
        // num and last start at 5 so that the zeros must have been written. A last of 0 would also
        // fit a lone level at scan entry 0; the count tells the two apart.
        int32_t d32[16], num = 5, last = 5;
        ASSERT_EQ(zvoiTransformQuantFwd4x4_H264_16s32s_C1(zero.data(), d32, 30, &num, 1, kZigzag4x4RasterToScan, &last, nullptr),
                  StatusOk);
        EXPECT_EQ(std::count(d32, d32 + 16, 0), 16);
        EXPECT_EQ(num, 0);
        EXPECT_EQ(last, 0);
    }
    // A constant residual has only a DC level: count -1, last = the scan entry of position 0.
    {
        std::vector<int16_t> flat(16, 50);
        // The zigzag with entries 0 and 9 exchanged, so the expected 9 cannot be mistaken for the
        // 0 of an empty block.
        const int16_t scan[16] = {9, 1, 5, 6, 2, 4, 7, 12, 3, 8, 11, 13, 0, 10, 14, 15};
        int32_t d32[16], num, last;
        ASSERT_EQ(zvoiTransformQuantFwd4x4_H264_16s32s_C1(flat.data(), d32, 10, &num, 0, scan, &last, nullptr),
                  StatusOk);
        EXPECT_EQ(num, -1);
        EXPECT_EQ(last, 9);
    }
}

// Within -910..910 nothing saturates: the two Fwd4x4 forms agree at QP 0..51,
// and the in-place function too while no level exceeds the limit.
TEST(TransformQuantFwd4x4, FormsAgreeWithinTheResidualRange) {
    Rng rng(kDefaultSeed + 33);
    SCOPED_TRACE(::testing::Message() << "seed " << kDefaultSeed + 33);
    for (int32_t qp = 0; qp <= 51; ++qp)
        for (int trial = 0; trial < 20; ++trial) {
            const std::vector<int16_t> in = RandomResidual(rng, 1);
            int32_t d32[16], n32, l32, n16, l16;
            int16_t d16[16];
            // trial & 1 alternates between the inter and the intra rounding.
            ASSERT_EQ(zvoiTransformQuantFwd4x4_H264_16s32s_C1(in.data(), d32, qp, &n32, trial & 1, kZigzag4x4RasterToScan, &l32,
                                                              nullptr),
                      StatusOk);
            ASSERT_EQ(zvoiTransformQuantFwd4x4_H264_16s_C1(in.data(), d16, qp, &n16, trial & 1, kZigzag4x4RasterToScan, &l16,
                                                           nullptr),
                      StatusOk);
            for (int p = 0; p < 16; ++p) ASSERT_EQ(d32[p], d16[p]) << qp << " " << p;
            ASSERT_EQ(n32, n16);
            ASSERT_EQ(l32, l16);
            std::vector<int16_t> block = in;
            int8_t n8;
            uint8_t l8;
            const StatusCode st = zvoiTransformQuantResidual_H264_16s_C1I(
                block.data(), qp, &n8, static_cast<uint8_t>(trial & 1), kZigzag4x4RasterToScan, &l8);
            // After an overflow the block holds transform values, at least in part, and n8 and l8
            // were not written, so there is nothing to compare.
            if (st != StatusOk) continue;
            for (int p = 0; p < 16; ++p) ASSERT_EQ(block[p], d16[p]) << qp << " " << p;
            ASSERT_EQ(n8, n16);
            ASSERT_EQ(l8, l16);
        }
}

TEST(TransformQuantResidual4x4, OverflowKeepsLaterRowsTransformed) {
    // Row 0 quantises within the limit at QP 0; row 1 holds a level above 2063.
    std::vector<int16_t> block(16, 0);
    // The two values share column 0 and nearly cancel in row 0: 1803 - 1800 = 3 gives 3, 6, 3, 3.
    // Row 1 takes 2 x 1803 + 2 x 1800 = 7206, doubled to 14412 at position 5, where (14412 x 5243
    // + 10922) >> 15 = 2306.
    block[0] = 1803;
    block[12] = -1800;
    int32_t w[16];
    // Supplies the expected rows 1 to 3. No value here exceeds 14412 in size, so these 32-bit
    // results equal what 16-bit arithmetic gives.
    ref::CoreTransform4x4(block.data(), w);
    int32_t levels[16], n32, l32;
    ASSERT_EQ(zvoiTransformQuantFwd4x4_H264_16s32s_C1(block.data(), levels, 0, &n32, 1, kZigzag4x4RasterToScan, &l32, nullptr),
              StatusOk);
    // These two checks guard the choice of input: if the limit were met in row 0, or not at all,
    // the rest would not show where quantising stops.
    ASSERT_LE(*std::max_element(levels, levels + 4, [](int a, int b) { return std::abs(a) < std::abs(b); }), 2063);
    ASSERT_GT(std::abs(levels[5]), 2063);
    int8_t num = 42;
    uint8_t last = 43;
    ASSERT_EQ(zvoiTransformQuantResidual_H264_16s_C1I(block.data(), 0, &num, 1, kZigzag4x4RasterToScan, &last),
              StatusLevelOverflow);
    EXPECT_EQ(num, 42);
    EXPECT_EQ(last, 43);
    // Row 0 was stored as levels before row 1 turned out too large, and it is not rolled back.
    // After an overflow the block is therefore a mixture, and the residual is gone; a caller who
    // needs it must keep a copy.
    for (int p = 0; p < 4; ++p) EXPECT_EQ(block[static_cast<size_t>(p)], levels[p]) << p;
    for (int p = 4; p < 16; ++p) EXPECT_EQ(block[static_cast<size_t>(p)], w[p]) << p;
}

// Residual -> forward transform and quantisation -> the library's decoder
// (flat dequantisation and inverse transform): the reconstruction stays within
// the quantiser step.
TEST(TransformQuantFwd4x4, RoundTripThroughTheDecoder) {
    Rng rng(kDefaultSeed + 34);
    SCOPED_TRACE(::testing::Message() << "seed " << kDefaultSeed + 34);
    for (int32_t qp = 0; qp <= 51; qp += 3) {
        SCOPED_TRACE(qp);
        // Gathers the errors of 60 blocks, 960 samples, so the step limit is judged once per QP.
        ref::RoundTripError error;
        for (int trial = 0; trial < 60; ++trial) {
            const std::vector<int16_t> in = RandomResidual(rng, 0);
            int16_t levels[16];
            int32_t num, last;
            ASSERT_EQ(zvoiTransformQuantFwd4x4_H264_16s_C1(in.data(), levels, qp, &num, trial & 1, kZigzag4x4RasterToScan, &last,
                                                           nullptr),
                      StatusOk);
            // Decodes in place: `levels` goes in as levels and comes out as the reconstructed
            // residual. 8 is the distance between rows in bytes, four int16_t values.
            ASSERT_EQ(zvoiDequantTransformResidual_H264_16s_C1I(levels, 8, nullptr, 1, qp), StatusOk);
            for (int p = 0; p < 16; ++p) error.Add(levels[p] - in[static_cast<size_t>(p)]);
        }
        EXPECT_TRUE(error.WithinStep(qp)) << "rms " << error.Rms() << " worst " << error.worst;
    }
}

// A refused call must return its status and leave levels, count and last entry at the values set
// here.
TEST(TransformQuantFwd4x4, ArgumentChecks) {
    std::vector<int16_t> src(16, 100), d16(16, 0x5A5A), scale(16, 400);
    std::vector<int32_t> d32(16, 0x5A5A5A5A);
    int32_t num = 77, last = 77;
    struct Case {
        int nullArg;  // 0 none; 1 pSrc, 2 pDst, 3 pNumLevels, 4 pScanMatrix, 5 pLastCoeff
        int32_t qp;
        StatusCode status32, status16;
    };
    // Null pointers are reported ahead of the range: a null argument 5 with QP 100 still gives
    // StatusNullPointer. The 32-bit form accepts QP 0..87 and the 16-bit form 0..51, so 52 and 87
    // have different results.
    const Case cases[] = {
        {1, 0, StatusNullPointer, StatusNullPointer},   {2, 0, StatusNullPointer, StatusNullPointer},
        {3, 0, StatusNullPointer, StatusNullPointer},   {4, 0, StatusNullPointer, StatusNullPointer},
        {5, 0, StatusNullPointer, StatusNullPointer},   {5, 100, StatusNullPointer, StatusNullPointer},
        {0, -1, StatusOutOfRange, StatusOutOfRange},    {0, 52, StatusOk, StatusOutOfRange},
        {0, 87, StatusOk, StatusOutOfRange},            {0, 88, StatusOutOfRange, StatusOutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.nullArg << " " << c.qp);
        // Gives null for the argument that the case names and the real pointer otherwise; nullArg
        // 0 matches none of the indices.
        const auto p = [&](int i, auto* ptr) { return c.nullArg == i ? nullptr : ptr; };
        for (const int16_t* table : {static_cast<const int16_t*>(nullptr), static_cast<const int16_t*>(scale.data())}) {
            // At QP 52 and 87 the 32-bit call would succeed and overwrite the values that the
            // checks below compare.
            if (c.status32 != StatusOk) {
                EXPECT_EQ(zvoiTransformQuantFwd4x4_H264_16s32s_C1(p(1, src.data()), p(2, d32.data()), c.qp, p(3, &num),
                                                                  1, p(4, kZigzag4x4RasterToScan), p(5, &last), table),
                          c.status32);
            }
            EXPECT_EQ(zvoiTransformQuantFwd4x4_H264_16s_C1(p(1, src.data()), p(2, d16.data()), c.qp, p(3, &num), 1,
                                                           p(4, kZigzag4x4RasterToScan), p(5, &last), table),
                      c.status16);
            EXPECT_EQ(d32, std::vector<int32_t>(16, 0x5A5A5A5A));
            EXPECT_EQ(d16, std::vector<int16_t>(16, 0x5A5A));
            EXPECT_EQ(num, 77);
            EXPECT_EQ(last, 77);
        }
    }
    // In-place: 1 pSrcDst, 3 pNumLevels, 4 pScanMatrix, 5 pLastCoeff.
    for (const Case& c : cases) {
        // Index 2 is the separate destination, which the in-place function does not have. Its QP
        // limit is that of the 16-bit form, so status16 applies.
        if (c.nullArg == 2 || c.status16 == StatusOk) continue;
        std::vector<int16_t> block = src;
        int8_t n8 = 7;
        uint8_t l8 = 7;
        const auto p = [&](int i, auto* ptr) { return c.nullArg == i ? nullptr : ptr; };
        EXPECT_EQ(zvoiTransformQuantResidual_H264_16s_C1I(p(1, block.data()), c.qp, p(3, &n8), 1, p(4, kZigzag4x4RasterToScan),
                                                          p(5, &l8)),
                  c.status16);
        EXPECT_EQ(block, src);
        EXPECT_EQ(n8, 7);
        EXPECT_EQ(l8, 7);
    }
    // A null pScaleLevels selects the built-in factors and is no error.
    EXPECT_EQ(zvoiTransformQuantFwd4x4_H264_16s32s_C1(src.data(), d32.data(), 87, &num, 1, kZigzag4x4RasterToScan, &last, nullptr),
              StatusOk);
}

// Copies a C array into a vector so that EXPECT_EQ compares elements, not addresses, and prints
// them on failure.
template <class T>
std::vector<T> Vec(const T* p, int n) {
    return std::vector<T>(p, p + n);
}

// Residual row 0 = (20000, 0, 0, -20000): the row pass gives d = 40000, which
// saturates to 32767 in the 16-bit form; 2d then wraps to -2, so the
// intermediate row is (0, -2, 0, 32767). The 32-bit form is exact: W has
// 80000, 40000, 160000, 80000 in the odd columns.
TEST(TransformQuantFwd4x4, SaturationAndWrapOfTheDoublings) {
    int16_t residual[16] = {20000, 0, 0, -20000};
    // The row at QP 20 has a shift of 15 + 20 / 6 = 18, so its 16-bit levels are 32767 x 6554 >>
    // 18 = 819 and 32767 x 4194 >> 18 = 524. In the 32-bit form position 5 at QP 0 is 160000 x
    // 5243 >> 15 = 25600.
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
        // The exact form finds 8 levels where the 16-bit form finds 3, since the wrapped -2 and -4
        // quantise to 0. The two forms are thus interchangeable only for residuals that do not
        // saturate.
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
    // These are the exact values less a multiple of 65536: 80000 gives 14464, 40000 gives -25536,
    // and 160000 - 131072 gives 28928.
    const int16_t wrapped[16] = {0, 14464, 0, -25536, 0, 28928, 0, 14464, 0, 14464, 0, -25536, 0, 14464, 0, -25536};
    EXPECT_EQ(Vec(block, 16), Vec(wrapped, 16));
    EXPECT_EQ(n8, 11);
    EXPECT_EQ(l8, 22);
}

// A constant residual v transforms to 16 v at position 0 and zeros elsewhere.
TEST(TransformQuantFwd4x4, ConstantResidualsAtTheEdgesOfQpAndTable) {
    // Only position 0 is nonzero after the transform, so each case tests a single product,
    // rounding and shift, and the count is -1 throughout.
    struct Case {
        int16_t v;
        int32_t qp, intra;
        bool table;  // every entry 1000 (shift 11 + QP / 6), else the built-in factors
        int32_t level;
    };
    // For 16383 the sum is 2632999306, above 2^31, so it must be held unsigned to give 4. The
    // magnitude is quantised and the sign put back afterwards: -300 gives (4800 x 1000 + 682) >>
    // 11 = 2344 and so -2344, while f = 341 falls just short and gives -2343.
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
    // Copied because entry 0 is changed next and the shared zigzag table must stay as it is.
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
        // The 16-bit form refuses QP above 51, so the QP 87 cases end here. In the others 16 v is
        // at most 4800 in size, nothing saturates, and the same level is expected.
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
    // 200 - 128 = 72: a scan entry above 127 cannot be read back from this byte.
    EXPECT_EQ(l8, 200 & 0x7F);
}

// A residual of 4000 at position 0 transforms to 4000 x (1, 2, 1, 1 / 2, 4, 2, 2
// / 1, 2, 1, 1 / 1, 2, 1, 1). At QP 0, intra, row 0 quantises to 1600, 1969,
// 1600, 984; row 1 holds (16000 x 5243 + 10922) >> 15 = 2560 > 2063.
TEST(TransformQuantResidual4x4, InPlaceOverflowInRowOne) {
    int16_t block[16] = {4000};
    int8_t n8 = 11;
    uint8_t l8 = 22;
    ASSERT_EQ(zvoiTransformQuantResidual_H264_16s_C1I(block, 0, &n8, 1, kZigzag4x4RasterToScan, &l8), StatusLevelOverflow);
    // Row 1 keeps 8000 at position 4 although its level, (8000 x 8066 + 10922) >> 15 = 1969, is
    // within the limit. One level too large leaves its whole row, and the rows after it, as
    // transform values.
    const int16_t expected[16] = {1600, 1969, 1600, 984,  8000, 16000, 8000, 8000,
                                  4000, 8000, 4000, 4000, 4000, 8000,  4000, 4000};
    EXPECT_EQ(Vec(block, 16), Vec(expected, 16));
    EXPECT_EQ(n8, 11);
    EXPECT_EQ(l8, 22);
}

}  // namespace
}  // namespace zvopix::test
