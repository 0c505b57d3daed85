/*
 * Checks the inverse VC-1 transforms, whose exports take a non-zero extent and may use it to read
 * fewer coefficients. Four of the tests build coefficients and an expected block and pass them to
 * ExpectBothForms(), which runs the two-block and in-place exports. Expected blocks come from the
 * full reference model, from its DC-only counterpart or from hand computation. WindowOf() states
 * which coefficients an extent makes the transform read, so that a test can place misleading
 * values outside. The DC-only path gives other results than the full transform for large values
 * and has a test of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/coeff_block.h"
#include "tests/support/ref_vc1_transform_inv.h"
#include "vc1/transform_inv.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

using InPlace = StatusCode (*)(int16_t*, int32_t, NonZeroExtent);
using TwoBlock = StatusCode (*)(const int16_t*, int32_t, int16_t*, int32_t, NonZeroExtent);

struct Shape {
    int w, h;
    InPlace inPlace;
    TwoBlock twoBlock;
};

const Shape kShapes[] = {
    {4, 4, zvoiTransform4x4Inv_VC1_16s_C1IR, zvoiTransform4x4Inv_VC1_16s_C1R},
    {4, 8, zvoiTransform4x8Inv_VC1_16s_C1IR, zvoiTransform4x8Inv_VC1_16s_C1R},
    {8, 4, zvoiTransform8x4Inv_VC1_16s_C1IR, zvoiTransform8x4Inv_VC1_16s_C1R},
    {8, 8, zvoiTransform8x8Inv_VC1_16s_C1IR, zvoiTransform8x8Inv_VC1_16s_C1R},
};

// Applies the model to the whole block whatever the extent. Its pitches are in bytes, hence 2 * w
// for tightly packed rows.
std::vector<int16_t> RefFull(int w, int h, const std::vector<int16_t>& in) {
    std::vector<int16_t> out(in.size());
    RefTransformInv_VC1(w, h, in.data(), 2 * w, out.data(), 2 * w);
    return out;
}

// Runs both forms of a shape on `in` with the given layouts and extent and
// expects `expected` from each, with nothing written outside the output.
void ExpectBothForms(const Shape& s, const std::vector<int16_t>& in, NonZeroExtent e,
                     const std::vector<int16_t>& expected, const Layout& srcLayout, const Layout& dstLayout) {
    CoeffBlock src(s.w, s.h, srcLayout), dst(s.w, s.h, dstLayout);
    src.Assign(in);
    // A failed ASSERT leaves this helper alone; the loop that called it goes on with its next
    // block.
    ASSERT_EQ(s.twoBlock(src.data(), src.pitch(), dst.data(), dst.pitch(), e), StatusOk);
    EXPECT_EQ(dst.Values(), expected) << "two-block";
    EXPECT_EQ(src.Values(), in) << "source changed";
    EXPECT_TRUE(dst.GuardsIntact());
    // A new block in the destination layout, so both forms write through the same layout.
    CoeffBlock block(s.w, s.h, dstLayout);
    block.Assign(in);
    ASSERT_EQ(s.inPlace(block.data(), block.pitch(), e), StatusOk);
    EXPECT_EQ(block.Values(), expected) << "in place";
    EXPECT_TRUE(block.GuardsIntact());
}

std::vector<int16_t> RandomBlock(Rng& rng, int n, int lo, int hi) {
    std::vector<int16_t> v(static_cast<size_t>(n));
    for (auto& x : v) x = static_cast<int16_t>(rng.Range(lo, hi));
    return v;
}

// The full transform, saturation and wrap included, on random, extreme and
// small coefficients, in every pair of layouts.
TEST(TransformInvVC1, FullTransformMatchesModelInEveryLayout) {
    const auto& layouts = StandardLayouts();
    uint64_t seed = kDefaultSeed;
    for (const Shape& s : kShapes)
        for (const LayoutPair& pair : AllLayoutPairs())
            for (int kind = 0; kind < 3; ++kind) {
                Rng rng(++seed);
                SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " layouts " << pair.first << "/" << pair.second
                                                << " kind " << kind << " seed " << seed);
                std::vector<int16_t> in = kind == 0 ? RandomBlock(rng, s.w * s.h, -32768, 32767)
                                        : kind == 1 ? RandomBlock(rng, s.w * s.h, -2048, 2047)
                                                    : RandomBlock(rng, s.w * s.h, 0, 1);
                // Turns the random bit into one of the two 16-bit extremes, which drives the sums
                // into saturation and wrapping.
                if (kind == 2)
                    for (auto& x : in) x = x ? 32767 : -32768;
                ExpectBothForms(s, in, NonZeroExtent{s.w, s.h}, RefFull(s.w, s.h, in), layouts[pair.first],
                                layouts[pair.second]);
            }
}

// The window each shape takes for an extent: {0, 0} for the DC-only computation.
NonZeroExtent WindowOf(int w, int h, NonZeroExtent e) {
    // Has to come first, and compares with <=, so that empty and negative extents such as {-3, 1}
    // also select the DC-only computation.
    if (e.width <= 1 && e.height <= 1) return {0, 0};
    if (w == 4 && h == 4 && e.width <= 2 && e.height <= 2) return {2, 2};
    if (w == 8 && h == 8 && e.width <= 2 && e.height <= 2) return {2, 2};
    // 4x4 is left out because this window is its whole block. 4x8 and 8x4 have no 2x2 window, so
    // an extent of {2, 1} already selects 4x4 for them.
    if (w * h > 16 && e.width <= 4 && e.height <= 4) return {4, 4};
    // One side past its limit is enough: {5, 1} on 8x8 leads to the full block.
    return {w, h};
}

// Sparse blocks of every extent class: with every coefficient outside the
// extent zero the output is the full transform; with coefficients outside the
// chosen window set to values that would change it, they are never read.
TEST(TransformInvVC1, ShortenedPathsEqualFullTransformAndReadOnlyTheirWindow) {
    // Besides empty, negative and oversized extents, the list steps just past the window limits,
    // with {3, 1} and {5, 1} for example, to show where the choice changes.
    const NonZeroExtent extents[] = {{0, 0}, {0, 1}, {-3, 1}, {1, 1}, {1, 0}, {2, 1}, {1, 2}, {2, 2}, {3, 1},
                                     {1, 3}, {4, 4}, {3, 4}, {5, 1}, {1, 5}, {8, 4}, {4, 8}, {8, 8}, {100, 100}};
    const auto& layouts = StandardLayouts();
    uint64_t seed = kDefaultSeed + 1000;
    for (const Shape& s : kShapes)
        for (const NonZeroExtent& e : extents)
            for (size_t l = 0; l < layouts.size(); ++l) {
                Rng rng(++seed);
                SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " extent (" << e.width << ", " << e.height
                                                << ") layout " << l << " seed " << seed);
                const NonZeroExtent win = WindowOf(s.w, s.h, e);
                // Clamped to 1..w, so an extent of 0 still fills the DC, which the DC-only path
                // reads, and {100, 100} fills the whole block.
                const int ew = e.width < 1 ? 1 : (e.width > s.w ? s.w : e.width);
                const int eh = e.height < 1 ? 1 : (e.height > s.h ? s.h : e.height);
                // Within the extent, small enough for the DC-only range.
                std::vector<int16_t> kept(static_cast<size_t>(s.w * s.h), 0);
                // On four-wide blocks the row pass scales a DC by 17 / 8, which takes 15000 to
                // 31875. That is below 32767, so the DC-only path loses nothing by not saturating.
                for (int y = 0; y < eh; ++y)
                    for (int x = 0; x < ew; ++x) kept[static_cast<size_t>(y * s.w + x)] = static_cast<int16_t>(rng.Range(-15000, 15000));
                ExpectBothForms(s, kept, e, RefFull(s.w, s.h, kept), layouts[l], layouts[(l + 1) % layouts.size()]);

                // Anything inside the window, poison outside it.
                std::vector<int16_t> poisoned(kept.size()), windowed(kept.size(), 0);
                for (int y = 0; y < s.h; ++y)
                    for (int x = 0; x < s.w; ++x) {
                        const size_t i = static_cast<size_t>(y * s.w + x);
                        // WindowOf() marks the DC-only case with width 0, although position 0 is
                        // still read.
                        const bool inside = win.width == 0 ? (x == 0 && y == 0) : (x < win.width && y < win.height);
                        // The whole window is filled, even past the extent: for {2, 1} on 8x8, all
                        // four coefficients of the 2x2 window must count. Poison starts at 1000
                        // and so is never zero.
                        poisoned[i] = static_cast<int16_t>(inside ? rng.Range(-15000, 15000) : rng.Range(1000, 30000));
                        // Holds the same window with zeros elsewhere; its full transform is what a
                        // path that ignores the poison has to give.
                        if (inside) windowed[i] = poisoned[i];
                    }
                ExpectBothForms(s, poisoned, e, RefFull(s.w, s.h, windowed), layouts[l], layouts[(l + 2) % layouts.size()]);
            }
}

TEST(TransformInvVC1, DcOnlyPathKeepsItsUnsaturatedValue) {
    Rng rng(kDefaultSeed + 7);
    for (const Shape& s : kShapes)
        for (int i = 0; i < 200; ++i) {
            std::vector<int16_t> in(static_cast<size_t>(s.w * s.h));
            // The whole block is random, so the result must depend on in[0] alone. The DC covers
            // all 16-bit values, including those for which a saturating row pass would give
            // something else.
            for (auto& x : in) x = rng.Short();
            std::vector<int16_t> expected(in.size());
            RefTransformInvDC_VC1(s.w, s.h, in.data(), expected.data(), 2 * s.w);
            // Index 4 here and index 5 in the hand-computed test need StandardLayouts() to hold at
            // least six entries.
            ExpectBothForms(s, in, NonZeroExtent{1, 1}, expected, StandardLayouts()[0], StandardLayouts()[4]);
        }
}

// Hand-computed blocks: each gives one output row pattern repeated across the columns.
TEST(TransformInvVC1, HandComputedBlocks) {
    struct Case {
        int w, h;
        NonZeroExtent extent;
        std::vector<std::pair<int, int16_t>> coeffs;  // (row * w + column, value)
        std::vector<int16_t> rows;                    // the value of every sample of each output row
    };
    // A DC of 32767 in 4x4 scales to 69630 in the row pass. The DC-only path carries that on to
    // 9248, while the full path clamps it to 32767 and ends at 4352. In the {8, -5} cases the row
    // pass gives -7, and row 5 sums to 63 + 64 + 1 = 128, which shifted right by 7 is 1; without
    // the extra 1 it would be 127 and give 0.
    const Case cases[] = {
        {4, 4, {1, 1}, {{0, 100}}, {28, 28, 28, 28}},
        {4, 4, {4, 4}, {{0, 100}}, {28, 28, 28, 28}},
        {8, 8, {1, 1}, {{0, 64}}, {9, 9, 9, 9, 9, 9, 9, 9}},
        {8, 8, {0, 0}, {{0, 64}}, {9, 9, 9, 9, 9, 9, 9, 9}},
        {8, 8, {8, 8}, {{0, 64}}, {9, 9, 9, 9, 9, 9, 9, 9}},
        // Row 5 is 1 only through the +1 of the lower four rows.
        {8, 8, {1, 2}, {{8, -5}}, {-1, -1, 0, 0, 0, 1, 1, 1}},
        {8, 8, {8, 8}, {{8, -5}}, {-1, -1, 0, 0, 0, 1, 1, 1}},
        // DC only, unsaturated, against the saturating row pass.
        {4, 4, {1, 1}, {{0, 32767}}, {9248, 9248, 9248, 9248}},
        {4, 4, {4, 4}, {{0, 32767}}, {4352, 4352, 4352, 4352}},
        // 17000 + 17000 wraps to -31536 in the column pass.
        {4, 4, {1, 3}, {{0, 8000}, {8, 8000}}, {-4188, 0, 0, -4188}},
        {4, 4, {4, 4}, {{0, 8000}, {8, 8000}}, {-4188, 0, 0, -4188}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " extent (" << c.extent.width << ", "
                                        << c.extent.height << ") first row " << c.rows[0]);
        // A case must use one of the four shapes in kShapes, because the search result is
        // dereferenced at once.
        const Shape& s = *std::find_if(std::begin(kShapes), std::end(kShapes),
                                       [&](const Shape& x) { return x.w == c.w && x.h == c.h; });
        std::vector<int16_t> in(static_cast<size_t>(c.w * c.h), 0), expected;
        for (auto [i, v] : c.coeffs) in[static_cast<size_t>(i)] = v;
        // The cases put coefficients in column 0 alone, so a row holds one value throughout,
        // repeated here w times.
        for (int16_t r : c.rows) expected.insert(expected.end(), static_cast<size_t>(c.w), r);
        ExpectBothForms(s, in, c.extent, expected, StandardLayouts()[1], StandardLayouts()[5]);
    }
}

TEST(TransformInvVC1, NullPointersWriteNothing) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        CoeffBlock block(s.w, s.h);
        block.Assign(std::vector<int16_t>(static_cast<size_t>(s.w * s.h), 5));
        // {8, 8} selects the full transform for all four shapes and {1, 1} the DC-only path; null
        // pointers are refused with either.
        EXPECT_EQ(s.inPlace(nullptr, 16, {8, 8}), StatusNullPointer);
        EXPECT_EQ(s.twoBlock(nullptr, 16, block.data(), block.pitch(), {8, 8}), StatusNullPointer);
        EXPECT_EQ(s.twoBlock(block.data(), block.pitch(), nullptr, 16, {1, 1}), StatusNullPointer);
        EXPECT_EQ(block.Values(), std::vector<int16_t>(static_cast<size_t>(s.w * s.h), 5));
        EXPECT_TRUE(block.GuardsIntact());
    }
}

}  // namespace
}  // namespace zvopix::test
