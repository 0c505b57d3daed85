/*
 * Checks the inverse quantisers for VC-1 blocks, which multiply levels by the step and report the
 * extent, the width and height that bound the non-zero results. Rows() joins each kernel it lists
 * to its in-place and two-block exports, so that one loop can drive all three forms against a
 * reference model. Hand-computed cases pin down the wrapping and extent rules. Another test hands
 * the reported extent to the inverse transform and expects the result of the full transform, and
 * the last one covers refused arguments.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/coeff_block.h"
#include "tests/support/ref_vc1_quant_inv.h"
#include "tests/support/ref_vc1_transform_inv.h"
#include "vc1/quant_inv.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

using IntraInPlace = StatusCode (*)(int16_t*, int32_t, int32_t, NonZeroExtent*);
using IntraTwoBlock = StatusCode (*)(const int16_t*, int32_t, int16_t*, int32_t, int32_t, NonZeroExtent*);
using InterInPlace = StatusCode (*)(int16_t*, int32_t, int32_t, RegionSize, NonZeroExtent*);
using InterTwoBlock = StatusCode (*)(const int16_t*, int32_t, int16_t*, int32_t, int32_t, RegionSize, NonZeroExtent*);

// One row per kernel: its kind, block and size, the kernel and both exports
// (the intra exports take no size).
struct Row {
    bool nonuniform, intra;
    int w, h;
    QuantInvKernel_VC1 kernel;
    // An intra row leaves the two inter pointers null and an inter row the two intra ones. Callers
    // that handle both kinds therefore go through InPlace() and TwoBlock(), which choose by the
    // intra flag.
    IntraInPlace intraInPlace;
    IntraTwoBlock intraTwoBlock;
    InterInPlace interInPlace;
    InterTwoBlock interTwoBlock;

    // Supplies the row's own size to the inter export. A test that needs a different size, such as
    // a refused one, has to call interInPlace directly.
    StatusCode InPlace(int16_t* p, int32_t pitch, int32_t q, NonZeroExtent* e) const {
        return intra ? intraInPlace(p, pitch, q, e) : interInPlace(p, pitch, q, RegionSize{w, h}, e);
    }
    StatusCode TwoBlock(const int16_t* s, int32_t sp, int16_t* d, int32_t dp, int32_t q, NonZeroExtent* e) const {
        return intra ? intraTwoBlock(s, sp, d, dp, q, e) : interTwoBlock(s, sp, d, dp, q, RegionSize{w, h}, e);
    }
};

// Gives ten rows: two intra ones at 8x8, then a uniform and a non-uniform inter row for each of
// four sizes.
std::vector<Row> Rows() {
    std::vector<Row> rows = {
        {false, true, 8, 8, QuantInvIntraUniform8x8_VC1_16s, zvoiQuantInvIntraUniform_VC1_16s_C1IR,
         zvoiQuantInvIntraUniform_VC1_16s_C1R, nullptr, nullptr},
        {true, true, 8, 8, QuantInvIntraNonuniform8x8_VC1_16s, zvoiQuantInvIntraNonuniform_VC1_16s_C1IR,
         zvoiQuantInvIntraNonuniform_VC1_16s_C1R, nullptr, nullptr},
    };
    // Must follow the slot order of the kernel tables, with width first: 8x4 is slot 1 and 4x8 is
    // slot 2. The check in the loop ties it to QuantInvInterSlot_VC1; a different order would join
    // kernels to the wrong sizes.
    const RegionSize sizes[4] = {{4, 4}, {8, 4}, {4, 8}, {8, 8}};
    for (int slot = 0; slot < 4; ++slot) {
        const RegionSize s = sizes[slot];
        EXPECT_EQ(QuantInvInterSlot_VC1(s), slot);
        rows.push_back({false, false, s.width, s.height, QuantInvInterUniformKernels_VC1[slot], nullptr, nullptr,
                        zvoiQuantInvInterUniform_VC1_16s_C1IR, zvoiQuantInvInterUniform_VC1_16s_C1R});
        rows.push_back({true, false, s.width, s.height, QuantInvInterNonuniformKernels_VC1[slot], nullptr, nullptr,
                        zvoiQuantInvInterNonuniform_VC1_16s_C1IR, zvoiQuantInvInterNonuniform_VC1_16s_C1R});
    }
    return rows;
}

std::string Name(const Row& r) {
    return std::string(r.intra ? "intra " : "inter ") + (r.nonuniform ? "non-uniform " : "uniform ") +
           std::to_string(r.w) + "x" + std::to_string(r.h);
}

// Levels of a real block (mostly zero, small) or anything, with a random number
// of zero rows and columns at the end so that every extent occurs.
std::vector<int16_t> RandomLevels(Rng& rng, int w, int h) {
    std::vector<int16_t> v(static_cast<size_t>(w * h), 0);
    // Either bound may come out as 0, which leaves the block empty unless the DC is set below.
    const int cols = static_cast<int>(rng.Range(0, w)), rows = static_cast<int>(rng.Range(0, h));
    // Wide blocks fill the open area with arbitrary 16-bit levels, so products overflow 16 bits;
    // the others stay sparse and within 40.
    const bool wide = rng.Bit();
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x)
            if (wide || rng.Range(0, 2) == 0)
                v[static_cast<size_t>(y * w + x)] = static_cast<int16_t>(wide ? rng.Short() : rng.Range(-40, 40));
    // Ignores the bounds above, so a lone DC can occur even when cols or rows is 0.
    if (rng.Bit()) v[0] = rng.Short();
    return v;
}

// Mixes ordinary steps with zero, negative and oversized ones. The exports are expected to accept
// them all with StatusOk, and the low 16 bits decide the result: 65536 * 7 + 9 acts like 9.
int32_t RandomStep(Rng& rng) {
    static const int32_t unusual[] = {0, 1, 2, 62, -9, -62, 65537, 65536 * 7 + 9, -65536, 32767, -32768, 0x7FFFFFFF};
    return rng.Bit() ? unusual[rng.Range(0, 11)] : static_cast<int32_t>(rng.Range(2, 62));
}

// Every kernel, directly and through both exports, against the model in
// every pair of layouts; in place equals two-block.
TEST(QuantInvVC1, EveryKernelMatchesModelInEveryLayout) {
    const auto& layouts = StandardLayouts();
    uint64_t seed = kDefaultSeed;
    for (const Row& row : Rows())
        for (const LayoutPair& pair : AllLayoutPairs())
            for (int round = 0; round < 3; ++round) {
                Rng rng(++seed);
                const std::vector<int16_t> in = RandomLevels(rng, row.w, row.h);
                const int32_t q = RandomStep(rng);
                SCOPED_TRACE(testing::Message() << Name(row) << " layouts " << pair.first << "/" << pair.second
                                                << " doubleQuant " << q << " seed " << seed);
                std::vector<int16_t> expected(in.size());
                const NonZeroExtent ee =
                    RefQuantInv_VC1(row.nonuniform, row.intra, row.w, row.h, in.data(), 2 * row.w, expected.data(),
                                    2 * row.w, q);
                // Form 0 is the bare kernel, form 1 the two-block export and form 2 the in-place
                // export. Each form gets new blocks, so the output of one cannot pass for that of
                // the next.
                for (int form = 0; form < 3; ++form) {
                    CoeffBlock src(row.w, row.h, layouts[pair.first]), dst(row.w, row.h, layouts[pair.second]);
                    src.Assign(in);
                    // No real extent is negative, so a form that fails to store its extent is
                    // noticed.
                    NonZeroExtent e = {-7, -7};
                    if (form == 0) row.kernel(src.data(), src.pitch(), dst.data(), dst.pitch(), q, &e);
                    else if (form == 1) ASSERT_EQ(row.TwoBlock(src.data(), src.pitch(), dst.data(), dst.pitch(), q, &e), StatusOk);
                    else ASSERT_EQ(row.InPlace(src.data(), src.pitch(), q, &e), StatusOk);
                    const CoeffBlock& out = form == 2 ? src : dst;
                    EXPECT_EQ(out.Values(), expected) << "form " << form;
                    EXPECT_EQ(e.width, ee.width) << "form " << form;
                    EXPECT_EQ(e.height, ee.height) << "form " << form;
                    EXPECT_TRUE(out.GuardsIntact());
                    // In place the source is also the output, so just the other two forms must
                    // leave it unchanged.
                    if (form != 2) {
                        EXPECT_EQ(src.Values(), in);
                    }
                }
            }
}

TEST(QuantInvVC1, HandComputedValuesAndExtents) {
    struct Case {
        bool nonuniform, intra;
        int w, h;
        int32_t doubleQuant;
        std::vector<std::pair<int, int16_t>> levels;   // (row * w + column, level)
        std::vector<std::pair<int, int16_t>> results;  // the non-zero outputs
        // Reaches from the top left corner to the last non-zero result: index 9 of a 4x4 block is
        // row 2, column 1, giving {2, 3}. A product that wraps to 0, such as 16384 * 4, does not
        // count. Intra blocks report a height of at least 1, and their DC counts by its scaled
        // value although it is stored unscaled, so DC 9 at step 0 gives {0, 1}.
        NonZeroExtent extent;
    };
    // Results keep the low 16 bits: 1000 * 62 = 62000 becomes -3536. Non-uniform kinds also add
    // half the step, rounded down, with the level's sign: at step 9, 3 gives 27 + 4 = 31 and -1
    // gives -9 - 4 = -13, while a zero level stays 0. The step is cut to 16 bits before it is
    // halved: 65537 acts as 1, whose half is 0, so -3 stays -3.
    const Case cases[] = {
        {false, false, 4, 4, 9, {}, {}, {0, 0}},
        {true, false, 8, 8, 9, {}, {}, {0, 0}},
        {false, true, 8, 8, 9, {}, {}, {0, 1}},
        {true, false, 8, 4, 9, {{0, 3}, {1, -1}, {2, 0}}, {{0, 31}, {1, -13}}, {2, 1}},
        {false, false, 8, 4, 62, {{0, 1000}}, {{0, -3536}}, {1, 1}},
        {false, true, 8, 8, 7, {{0, 5}}, {{0, 5}}, {1, 1}},
        // The scaled DC is 0 modulo 65536: the DC stays, the extent ignores it.
        {false, true, 8, 8, 2, {{0, -32768}}, {{0, -32768}}, {0, 1}},
        {true, true, 8, 8, 5, {{3, 2}, {6, -1}}, {{3, 12}, {6, -7}}, {7, 1}},
        {false, true, 8, 8, 3, {{63, 1}}, {{63, 3}}, {8, 8}},
        {false, false, 8, 4, 3, {{31, 1}}, {{31, 3}}, {8, 4}},
        {false, false, 4, 8, 3, {{31, 1}}, {{31, 3}}, {4, 8}},
        {true, false, 4, 4, 10, {{9, -1}}, {{9, -15}}, {2, 3}},
        {false, false, 8, 8, 4, {{9, 16384}}, {}, {0, 0}},
        {false, false, 4, 4, 65537, {{5, -3}}, {{5, -3}}, {2, 2}},
        {true, false, 4, 4, 65537, {{5, -3}}, {{5, -3}}, {2, 2}},
        {false, true, 8, 8, 0, {{0, 9}, {1, 9}}, {{0, 9}}, {0, 1}},
        {false, false, 4, 4, -6, {{0, 2}}, {{0, -12}}, {1, 1}},
        {true, false, 4, 4, -6, {{0, 2}}, {{0, -15}}, {1, 1}},
    };
    const std::vector<Row> rows = Rows();
    for (const Case& c : cases) {
        // A case must name a kind and size that Rows() builds, intra at 8x8 alone, because the
        // search result is dereferenced at once.
        const Row row = *std::find_if(rows.begin(), rows.end(), [&](const Row& r) {
            return r.nonuniform == c.nonuniform && r.intra == c.intra && r.w == c.w && r.h == c.h;
        });
        SCOPED_TRACE(testing::Message() << Name(row) << " doubleQuant " << c.doubleQuant << " extent ("
                                        << c.extent.width << ", " << c.extent.height << ")");
        std::vector<int16_t> in(static_cast<size_t>(c.w * c.h), 0), expected(in.size(), 0);
        for (auto [i, v] : c.levels) in[static_cast<size_t>(i)] = v;
        for (auto [i, v] : c.results) expected[static_cast<size_t>(i)] = v;
        CoeffBlock block(c.w, c.h);
        block.Assign(in);
        NonZeroExtent e = {-1, -1};
        ASSERT_EQ(row.InPlace(block.data(), block.pitch(), c.doubleQuant, &e), StatusOk);
        EXPECT_EQ(block.Values(), expected);
        EXPECT_EQ(e.width, c.extent.width);
        EXPECT_EQ(e.height, c.extent.height);
    }
}

// Dequantise, take the extent, inverse-transform with it: the full transform
// of the dequantised block, for sparse blocks of every shape.
TEST(QuantInvVC1, ExtentDrivesTheInverseTransformExactly) {
    using Transform = StatusCode (*)(int16_t*, int32_t, NonZeroExtent);
    struct Shape {
        int w, h;
        Transform transform;
    };
    const Shape shapes[] = {{4, 4, zvoiTransform4x4Inv_VC1_16s_C1IR},
                            {8, 4, zvoiTransform8x4Inv_VC1_16s_C1IR},
                            {4, 8, zvoiTransform4x8Inv_VC1_16s_C1IR},
                            {8, 8, zvoiTransform8x8Inv_VC1_16s_C1IR}};
    Rng rng(kDefaultSeed + 3);
    for (const Shape& s : shapes)
        for (int i = 0; i < 400; ++i) {
            std::vector<int16_t> levels(static_cast<size_t>(s.w * s.h), 0);
            // At least one row and one column are open, yet the sparse fill can still leave the
            // block empty, so a zero extent reaches the transform too.
            const int cols = static_cast<int>(rng.Range(1, s.w)), rows = static_cast<int>(rng.Range(1, s.h));
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < cols; ++x)
                    if (rng.Range(0, 3) == 0) levels[static_cast<size_t>(y * s.w + x)] = static_cast<int16_t>(rng.Range(-30, 30));
            // The largest dequantised magnitude is 30 * 62 + 31 = 1891. Nothing wraps, and the
            // transform's DC-only path, which does not saturate, still agrees with the full
            // transform.
            const int32_t q = static_cast<int32_t>(rng.Range(2, 62));
            const bool nonuniform = rng.Bit();
            SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " round " << i << " doubleQuant " << q);
            CoeffBlock block(s.w, s.h);
            block.Assign(levels);
            NonZeroExtent e;
            const RegionSize size = {s.w, s.h};
            ASSERT_EQ((nonuniform ? zvoiQuantInvInterNonuniform_VC1_16s_C1IR : zvoiQuantInvInterUniform_VC1_16s_C1IR)(
                          block.data(), block.pitch(), q, size, &e),
                      StatusOk);
            // Copied out before the in-place transform overwrites the block; the model transforms
            // these coefficients without knowing the extent.
            const std::vector<int16_t> coeffs = block.Values();
            std::vector<int16_t> expected(coeffs.size());
            RefTransformInv_VC1(s.w, s.h, coeffs.data(), 2 * s.w, expected.data(), 2 * s.w);
            ASSERT_EQ(s.transform(block.data(), block.pitch(), e), StatusOk);
            EXPECT_EQ(block.Values(), expected);
        }
}

TEST(QuantInvVC1, ArgumentChecksWriteNothing) {
    for (const Row& row : Rows()) {
        SCOPED_TRACE(Name(row));
        CoeffBlock a(8, 8), b(8, 8);
        a.Assign(std::vector<int16_t>(64, 3));
        b.Assign(std::vector<int16_t>(64, 4));
        // This value and the fills 3 and 4 must survive all the refused calls below.
        NonZeroExtent e = {77, 77};
        EXPECT_EQ(row.InPlace(nullptr, 16, 5, &e), StatusNullPointer);
        EXPECT_EQ(row.InPlace(a.data(), 16, 5, nullptr), StatusNullPointer);
        EXPECT_EQ(row.TwoBlock(nullptr, 16, b.data(), 16, 5, &e), StatusNullPointer);
        EXPECT_EQ(row.TwoBlock(a.data(), 16, nullptr, 16, 5, &e), StatusNullPointer);
        EXPECT_EQ(row.TwoBlock(a.data(), 16, b.data(), 16, 5, nullptr), StatusNullPointer);
        // The intra exports take no size, so the size checks concern inter rows alone.
        if (!row.intra) {
            // Width and height must each be 4 or 8. The list has blocks with one wrong side, such
            // as 8x16 and 4x2, as well as an empty one and a negative width.
            const RegionSize bad[] = {{8, 16}, {2, 4}, {4, 2}, {16, 8}, {0, 0}, {-4, 4}, {4, 12}, {6, 8}};
            for (RegionSize s : bad) {
                SCOPED_TRACE(testing::Message() << "size " << s.width << "x" << s.height);
                EXPECT_EQ(row.interInPlace(a.data(), 16, 5, s, &e), StatusBadSize);
                EXPECT_EQ(row.interTwoBlock(a.data(), 16, b.data(), 16, 5, s, &e), StatusBadSize);
                // Pointer and size are both bad, and the pointer is reported first.
                EXPECT_EQ(row.interInPlace(nullptr, 16, 5, s, &e), StatusNullPointer);
            }
        }
        EXPECT_EQ(a.Values(), std::vector<int16_t>(64, 3));
        EXPECT_EQ(b.Values(), std::vector<int16_t>(64, 4));
        EXPECT_EQ(e.width, 77);
        EXPECT_EQ(e.height, 77);
    }
}

}  // namespace
}  // namespace zvopix::test
