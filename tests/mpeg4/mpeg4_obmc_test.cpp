// Overlapped block motion compensation against the scalar model on random
// vectors in every destination layout, the cases whose answers follow from
// the weights, and the argument checks.
#include <gtest/gtest.h>

#include <vector>

#include "mpeg4/mpeg4_obmc.h"
#include "tests/support/block_operands.h"
#include "tests/support/ref_copy_block.h"
#include "tests/support/ref_mpeg4_copy_qp.h"
#include "tests/support/ref_mpeg4_obmc.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

using OBMCExport = StatusCode (*)(const uint8_t*, int32_t, uint8_t*, int32_t, const MotionVector16*,
                                  const MotionVector16*, const MotionVector16*, const MotionVector16*,
                                  const MotionVector16*, int32_t);

// One exported function with what the shared tests need to know about it: n is the side of the
// block, and quarter tells whether the vectors count quarter or half samples.
struct OBMCForm {
    const char* name;
    int n;
    bool quarter;
    OBMCExport obmc;
};
// The first entry must stay a half-sample 8x8 form, because NegativeOddComponentRoundsDown picks
// it by index.
const OBMCForm kForms[] = {
    {"8x8HP", 8, false, zvoiOBMC8x8HP_MPEG4_8u_C1R},
    {"16x16HP", 16, false, zvoiOBMC16x16HP_MPEG4_8u_C1R},
    {"8x8QP", 8, true, zvoiOBMC8x8QP_MPEG4_8u_C1R},
};

// The 4x8 copies of the left and right halves read exactly their footprint.
TEST(OBMC, FourByEightCopiesMatchModelInEveryLayout) {
    const auto& layouts = StandardLayouts();
    uint64_t seed = kDefaultSeed;
    // Bit 0 of the slot is the rounding flag and the two bits above it are the half-sample axes,
    // horizontal then vertical. Slot 5 is axes 2 with rounding 1: vertical interpolation, which
    // reads a 4x9 source.
    for (int slot = 0; slot < 8; ++slot)
        for (const LayoutPair& pair : AllLayoutPairs()) {
            ++seed;
            SCOPED_TRACE(testing::Message() << "slot " << slot << " layouts " << pair.first << "/" << pair.second
                                            << " seed " << seed);
            const int32_t axes = slot >> 1;
            Rng rng(seed);
            // Interpolation needs one more column or row than the output, and the plane is made
            // exactly that large.
            auto src = LayoutPlane(layouts[pair.first], 4 + (axes & 1), 8 + (axes >> 1));
            src.Fill(rng, 0, 255);
            auto dst = LayoutPlane(layouts[pair.second], 4, 8);
            std::vector<uint8_t> expected(32);
            RefCopyBlockHalf(4, 8, axes, slot & 1, src.base(), src.pitch(), expected.data(), 4);
            ASSERT_EQ(CopyBlock4x8Kernels[slot](src.base(), src.pitch(), dst.base(), dst.pitch()), StatusOk);
            ASSERT_EQ(dst.Samples(), expected);
            ASSERT_TRUE(dst.GuardsIntact());
        }
}

// Vectors up to 12 quarter or half samples either way; the block sits in the
// middle of a reference plane wide enough for all of them.
constexpr int kMargin = 16;

// Runs one form on the block at (kMargin, kMargin) of the reference. mv[0] is the block's own
// vector and mv[3] that of the block above; the model takes the five in the same order.
StatusCode Call(const OBMCForm& f, const Plane<uint8_t>& ref, uint8_t* dst, int32_t dstPitch,
                const MotionVector16 mv[5], int32_t rounding) {
    return f.obmc(&ref.at(kMargin, kMargin), ref.pitch(), dst, dstPitch, &mv[0], &mv[1], &mv[2], &mv[3], &mv[4],
                  rounding);
}

// The margin goes on both sides, so the plane is 40 samples wide for an 8x8 block and 48 for
// 16x16. A vector of 12 half samples moves the block by 6, well inside the 16.
Plane<uint8_t> Reference(const OBMCForm& f, const Layout& l = StandardLayouts()[0]) {
    return LayoutPlane(l, f.n + 2 * kMargin, f.n + 2 * kMargin);
}

TEST(OBMC, RandomVectorsMatchModelInEveryLayout) {
    const auto& layouts = StandardLayouts();
    uint64_t seed = kDefaultSeed;
    for (const OBMCForm& f : kForms)
        for (const LayoutPair& pair : AllLayoutPairs())
            for (int trial = 0; trial < 6; ++trial) {
                ++seed;
                SCOPED_TRACE(testing::Message() << f.name << " layouts " << pair.first << "/" << pair.second
                                                << " seed " << seed);
                Rng rng(seed);
                auto ref = Reference(f, layouts[pair.first]);
                ref.Fill(rng, 0, 255);
                MotionVector16 mv[5];
                for (int i = 0; i < 5; ++i) {
                    // Some neighbours share the block's own vector, to take the shortcut.
                    if (i > 0 && rng.Range(0, 3) == 0) {
                        mv[i] = mv[0];
                        continue;
                    }
                    mv[i].dx = static_cast<int16_t>(rng.Range(-12, 12));
                    mv[i].dy = static_cast<int16_t>(rng.Range(-12, 12));
                }
                const int32_t rounding = trial & 1;
                auto dst = LayoutPlane(layouts[pair.second], f.n, f.n);
                std::vector<uint8_t> expected(static_cast<size_t>(f.n * f.n));
                RefOBMC(f.n, f.quarter, &ref.at(kMargin, kMargin), ref.pitch(), expected.data(), f.n, mv, rounding);
                // The QP form reads bit 0 of rounding only; the HP forms too.
                ASSERT_EQ(Call(f, ref, dst.base(), dst.pitch(), mv, rounding + (trial & 2) * 2), StatusOk);
                ASSERT_EQ(dst.Samples(), expected);
                ASSERT_TRUE(dst.GuardsIntact());
            }
}

// The plain prediction of the whole block with one vector.
std::vector<uint8_t> Plain(const OBMCForm& f, const Plane<uint8_t>& ref, MotionVector16 mv, int32_t rounding) {
    // Splits a vector into a whole step and a fraction with a shift and a mask, which also works
    // below zero: in quarter samples -5 gives step -2 and fraction 3, that is -2 + 3/4 = -1.25.
    std::vector<uint8_t> p(static_cast<size_t>(f.n * f.n));
    const uint8_t* at = &ref.at(kMargin, kMargin);
    // The size is written as 8 here because the one quarter-sample form in kForms is 8x8.
    if (f.quarter)
        RefCopyQP(8, 8, (mv.dx & 3) + 4 * (mv.dy & 3), rounding, Row(at, ref.pitch(), mv.dy >> 2) + (mv.dx >> 2),
                  ref.pitch(), p.data(), 8);
    else
        RefCopyBlockHalf(f.n, f.n, (mv.dx & 1) | ((mv.dy & 1) << 1), rounding,
                         Row(at, ref.pitch(), mv.dy >> 1) + (mv.dx >> 1), ref.pitch(), p.data(), f.n);
    return p;
}

// With equal vectors the predictions being mixed are the same, and as the weights add up to 8 the
// mix returns the sample itself: (8 * p + 4) >> 3 is p.
TEST(OBMC, EqualVectorsGiveThePlainPrediction) {
    Rng rng(kDefaultSeed);
    for (const OBMCForm& f : kForms) {
        auto ref = Reference(f);
        ref.Fill(rng, 0, 255);
        for (MotionVector16 v : {MotionVector16{0, 0}, MotionVector16{-1, 3}, MotionVector16{7, -5}})
            for (int32_t rounding : {0, 1}) {
                const MotionVector16 mv[5] = {v, v, v, v, v};
                Plane<uint8_t> dst(f.n, f.n);
                ASSERT_EQ(Call(f, ref, dst.base(), dst.pitch(), mv, rounding), StatusOk);
                EXPECT_EQ(dst.Samples(), Plain(f, ref, v, rounding)) << f.name << " " << v.dx << "," << v.dy;
            }
    }
}

// Only the upper neighbour differs: the lower half is P0 itself, and the upper
// half mixes P0 and the upper prediction by the weights of the upper rows.
TEST(OBMC, OnlyAboveDifferingChangesTheUpperHalfAlone) {
    // Weights, out of 8, of the prediction from above for the upper half of the block, by row and
    // column.
    const int wtb[4][8] = {{2, 2, 2, 2, 2, 2, 2, 2}, {1, 1, 2, 2, 2, 2, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1},
                           {1, 1, 1, 1, 1, 1, 1, 1}};
    Rng rng(kDefaultSeed + 1);
    for (const OBMCForm& f : kForms) {
        auto ref = Reference(f);
        ref.Fill(rng, 0, 255);
        const MotionVector16 cur{3, -2}, above{-5, 1};
        const MotionVector16 mv[5] = {cur, cur, cur, above, cur};
        Plane<uint8_t> dst(f.n, f.n);
        ASSERT_EQ(Call(f, ref, dst.base(), dst.pitch(), mv, 0), StatusOk);
        const std::vector<uint8_t> p0 = Plain(f, ref, cur, 0), pa = Plain(f, ref, above, 0);
        // In a 16x16 block one table entry covers a 2x2 group of samples: row 5, column 9 uses
        // wtb[2][4], which is 1.
        const int shift = f.n == 16 ? 1 : 0;
        for (int y = 0; y < f.n; ++y)
            for (int x = 0; x < f.n; ++x) {
                const size_t i = static_cast<size_t>(y * f.n + x);
                // Weight 0 in the lower half makes the formula below return P0 unchanged.
                const int w = y < f.n / 2 ? wtb[y >> shift][x >> shift] : 0;
                // The other neighbours use the block's own vector, so their shares fall to P0 and
                // leave it 8 - w. With w 2, P0 100 and the upper prediction 60 this is (600 + 120
                // + 4) >> 3 = 90.
                ASSERT_EQ(dst.at(x, y), ((8 - w) * p0[i] + w * pa[i] + 4) >> 3) << f.name << " " << x << "," << y;
            }
    }
}

// A horizontal component of -1 half sample averages columns -1 and 0.
TEST(OBMC, NegativeOddComponentRoundsDown) {
    const OBMCForm& f = kForms[0];
    Plane<uint8_t> ref(f.n + 2 * kMargin, f.n + 2 * kMargin);
    for (int y = 0; y < ref.height(); ++y)
        for (int x = 0; x < ref.width(); ++x) ref.at(x, y) = static_cast<uint8_t>(6 * x);
    const MotionVector16 v{-1, 0};
    const MotionVector16 mv[5] = {v, v, v, v, v};
    Plane<uint8_t> dst(8, 8);
    ASSERT_EQ(Call(f, ref, dst.base(), dst.pitch(), mv, 0), StatusOk);
    // Columns c - 1 and c hold 6c - 6 and 6c, whose mean is exactly 6c - 3, so rounding plays no
    // part. Rounding the vector towards zero would average columns c and c + 1 instead and give 6c
    // + 3.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(dst.at(x, y), 6 * (kMargin + x) - 3);
}

// Every pointer checked in argument order, nothing written on a refusal.
TEST(OBMC, NullPointersWriteNothing) {
    Rng rng(kDefaultSeed);
    for (const OBMCForm& f : kForms) {
        auto ref = Reference(f);
        ref.Fill(rng, 0, 255);
        MotionVector16 v[5] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
        // 0 drops the source, 1 the destination, and 2 to 6 the vectors mv[0] to mv[4].
        for (int nulled = 0; nulled < 7; ++nulled) {
            Plane<uint8_t> dst(f.n, f.n);
            // A known fill lets the comparison below show that the refused call left the
            // destination alone.
            dst.FillValue(77);
            const MotionVector16* p[5] = {&v[0], &v[1], &v[2], &v[3], &v[4]};
            if (nulled >= 2) p[nulled - 2] = nullptr;
            EXPECT_EQ(f.obmc(nulled == 0 ? nullptr : &ref.at(kMargin, kMargin), ref.pitch(),
                             nulled == 1 ? nullptr : dst.base(), dst.pitch(), p[0], p[1], p[2], p[3], p[4], 0),
                      StatusNullPointer)
                << f.name << " null operand " << nulled;
            EXPECT_EQ(dst.Samples(), std::vector<uint8_t>(static_cast<size_t>(f.n * f.n), 77));
        }
    }
}

}  // namespace
}  // namespace zvopix::test
