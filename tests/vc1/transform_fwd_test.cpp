/*
 * Checks the forward VC-1 transforms for four block shapes. kShapes joins the kernel of a shape to
 * its in-place and two-block exports, and Forward() runs the in-place one for tests that need just
 * the coefficients. Results are compared with a reference model, with hand-computed blocks and,
 * through a model of the inverse transform, with the original residuals. A further test derives
 * the forward matrices from the inverse ones, so a change to one table without the other is
 * noticed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/support/coeff_block.h"
#include "tests/support/ref_vc1_forward.h"
#include "tests/support/ref_vc1_transform_inv.h"
#include "vc1/transform_fwd.h"
#include "vc1/transform_inv.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

using InPlace = StatusCode (*)(int16_t*, int32_t);
using TwoBlock = StatusCode (*)(const int16_t*, int32_t, int16_t*, int32_t);

// w counts columns and h rows: 4x8 is four wide and eight high.
struct Shape {
    int w, h;
    TransformFwdKernel_VC1 kernel;
    InPlace inPlace;
    TwoBlock twoBlock;
};

const Shape kShapes[] = {
    {4, 4, TransformFwd4x4_VC1_16s, zvoiTransform4x4Fwd_VC1_16s_C1IR, zvoiTransform4x4Fwd_VC1_16s_C1R},
    {4, 8, TransformFwd4x8_VC1_16s, zvoiTransform4x8Fwd_VC1_16s_C1IR, zvoiTransform4x8Fwd_VC1_16s_C1R},
    {8, 4, TransformFwd8x4_VC1_16s, zvoiTransform8x4Fwd_VC1_16s_C1IR, zvoiTransform8x4Fwd_VC1_16s_C1R},
    {8, 8, TransformFwd8x8_VC1_16s, zvoiTransform8x8Fwd_VC1_16s_C1IR, zvoiTransform8x8Fwd_VC1_16s_C1R},
};

// The size must be one of the four in kShapes, because the search result is dereferenced at once.
const Shape& ShapeOf(int w, int h) {
    return *std::find_if(std::begin(kShapes), std::end(kShapes), [&](const Shape& s) { return s.w == w && s.h == h; });
}

// Transforms a copy held in a block of default layout, so the caller's input stays available for
// comparison.
std::vector<int16_t> Forward(const Shape& s, const std::vector<int16_t>& in) {
    CoeffBlock block(s.w, s.h);
    block.Assign(in);
    EXPECT_EQ(s.inPlace(block.data(), block.pitch()), StatusOk);
    return block.Values();
}

// Kernel, two-block and in-place forms against the model, saturation and wrap
// included, in every pair of layouts.
TEST(TransformFwdVC1, EveryShapeMatchesModelInEveryLayout) {
    const auto& layouts = StandardLayouts();
    uint64_t seed = kDefaultSeed;
    for (const Shape& s : kShapes)
        for (const LayoutPair& pair : AllLayoutPairs())
            for (int kind = 0; kind < 3; ++kind) {
                Rng rng(++seed);
                SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " layouts " << pair.first << "/" << pair.second
                                                << " kind " << kind << " seed " << seed);
                // Kind 0 spans the 16-bit range to reach saturation and wrapping. 287 is the last
                // positive constant whose 8x8 DC does not wrap: it gives 2041, while 288 gives
                // -2048.
                const int64_t range = kind == 0 ? 32767 : kind == 1 ? 2000 : 287;
                std::vector<int16_t> in(static_cast<size_t>(s.w * s.h));
                // The comparison adds 1 for kind 0, which moves the lower bound from -32767 to
                // -32768.
                for (auto& x : in) x = static_cast<int16_t>(rng.Range(-range - (kind == 0), range));
                std::vector<int16_t> expected(in.size());
                RefTransformFwd_VC1(s.w, s.h, in.data(), 2 * s.w, expected.data(), 2 * s.w);
                for (int form = 0; form < 3; ++form) {
                    CoeffBlock src(s.w, s.h, layouts[pair.first]), dst(s.w, s.h, layouts[pair.second]);
                    src.Assign(in);
                    // Form 0 is the bare kernel, form 1 the two-block export and form 2 the
                    // in-place export, whose result is read from src.
                    if (form == 0) s.kernel(src.data(), src.pitch(), dst.data(), dst.pitch());
                    else if (form == 1) ASSERT_EQ(s.twoBlock(src.data(), src.pitch(), dst.data(), dst.pitch()), StatusOk);
                    else ASSERT_EQ(s.inPlace(src.data(), src.pitch()), StatusOk);
                    const CoeffBlock& out = form == 2 ? src : dst;
                    EXPECT_EQ(out.Values(), expected) << "form " << form;
                    EXPECT_TRUE(out.GuardsIntact());
                }
            }
}

TEST(TransformFwdVC1, HandComputedBlocks) {
    struct Case {
        int w, h;
        int16_t constant;
        int16_t dc;  // every other coefficient is 0
    };
    // A constant block is scaled by a fixed gain, about 7.11 for 8x8, 5.02 for 4x8 and 8x4 and
    // 3.54 for 4x4, so 100 gives 711, 502 and 354. Neighbouring constants bracket the wrap points:
    // 288 in 8x8 would reach 2048 but comes out as -2048, the same as -288, and 8x4 changes sign
    // between 12288 and 12289.
    const Case cases[] = {
        {4, 4, 1, 4},       {4, 8, 1, 5},      {8, 4, 1, 5},       {8, 8, 1, 7},
        {4, 4, 100, 354},   {4, 8, 100, 502},  {8, 4, 100, 502},   {8, 8, 100, 711},
        {8, 8, 287, 2041},  {8, 8, 288, -2048}, {8, 8, -288, -2048}, {4, 8, 407, 2043},
        {4, 8, 408, -2048}, {8, 4, 12288, 3855}, {8, 4, 12289, -3855},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " constant " << c.constant);
        std::vector<int16_t> expected(static_cast<size_t>(c.w * c.h), 0);
        expected[0] = c.dc;
        EXPECT_EQ(Forward(ShapeOf(c.w, c.h), std::vector<int16_t>(expected.size(), c.constant)), expected);
    }
    // A lone corner sample picks the first matrix column in both directions, so each result is a
    // row factor times a column factor. That makes the expected table symmetric, with 28 at both
    // [0][1] and [1][0].
    std::vector<int16_t> impulse(16, 0);
    impulse[0] = 100;
    EXPECT_EQ(Forward(ShapeOf(4, 4), impulse),
              (std::vector<int16_t>{22, 28, 22, 13, 28, 36, 28, 17, 22, 28, 22, 13, 13, 17, 13, 8}));
}

// Forward then the inverse transform of the same shape gives back residuals
// within two units, and a constant block of 100 exactly.
TEST(TransformFwdVC1, RoundTripThroughTheInverseTransform) {
    Rng rng(kDefaultSeed + 11);
    for (const Shape& s : kShapes)
        for (int i = 0; i < 300; ++i) {
            std::vector<int16_t> in(static_cast<size_t>(s.w * s.h));
            // Round 0 is the constant block; later rounds span the differences two 8-bit samples
            // can have.
            for (auto& x : in) x = static_cast<int16_t>(i == 0 ? 100 : rng.Range(-255, 255));
            const std::vector<int16_t> coeffs = Forward(s, in);
            std::vector<int16_t> back(in.size());
            // The inverse comes from the model, so an error in the library's own inverse cannot
            // cancel one in the forward transform.
            RefTransformInv_VC1(s.w, s.h, coeffs.data(), 2 * s.w, back.data(), 2 * s.w);
            for (size_t k = 0; k < in.size(); ++k) {
                if (i == 0) {
                    EXPECT_EQ(back[k], 100);
                }
                EXPECT_LE(std::abs(back[k] - in[k]), 2) << s.w << "x" << s.h << " round " << i << " position " << k;
            }
        }
}

// Each forward entry is round(32768 * s * T[k][j] / N[k]).
TEST(TransformFwdVC1, ForwardMatricesAreScaledInverseBasisRows) {
    for (int n : {4, 8}) {
        const double scale = n == 4 ? 32 : 64;
        for (int k = 0; k < n; ++k) {
            // The sum of squares of basis row k. Dividing by it brings the product of forward row
            // k and inverse row k to about 32768 * scale for each k, even where the rows differ in
            // norm.
            double norm = 0;
            for (int j = 0; j < n; ++j) norm += std::pow(n == 4 ? vc1::kInvBasis4[k][j] : vc1::kInvBasis8[k][j], 2);
            for (int j = 0; j < n; ++j) {
                const int t = n == 4 ? vc1::kInvBasis4[k][j] : vc1::kInvBasis8[k][j];
                const int f = n == 4 ? vc1::kFwdBasis4[k][j] : vc1::kFwdBasis8[k][j];
                // lround takes halves away from zero, so entries of opposite sign keep equal
                // magnitudes.
                EXPECT_EQ(f, static_cast<int>(std::lround(32768.0 * scale * t / norm))) << n << " k " << k << " j " << j;
            }
        }
    }
}

TEST(TransformFwdVC1, NullPointersWriteNothing) {
    for (const Shape& s : kShapes) {
        CoeffBlock block(s.w, s.h);
        block.Assign(std::vector<int16_t>(static_cast<size_t>(s.w * s.h), 5));
        EXPECT_EQ(s.inPlace(nullptr, 16), StatusNullPointer);
        // One pointer is null at a time; the fill of 5 shows that the block behind the valid one
        // is not written.
        EXPECT_EQ(s.twoBlock(nullptr, 16, block.data(), block.pitch()), StatusNullPointer);
        EXPECT_EQ(s.twoBlock(block.data(), block.pitch(), nullptr, 16), StatusNullPointer);
        EXPECT_EQ(block.Values(), std::vector<int16_t>(static_cast<size_t>(s.w * s.h), 5));
    }
}

}  // namespace
}  // namespace zvopix::test
