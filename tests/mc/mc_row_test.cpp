#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "mc/mc_row.h"
#include "tests/mc/mc_operands.h"
#include "tests/support/ref_mc.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

struct RowExport {
    const char* name;
    MCExport fn;
    const std::array<MCRowKernel, 8>* table;
    int w, step, h;
};
const RowExport kExports[] = {
    {"zvoiMC16x16_8u_C1", zvoiMC16x16_8u_C1, &MCRowKernels16, 16, 1, 16},
    {"zvoiMC16x8_8u_C1", zvoiMC16x8_8u_C1, &MCRowKernels16, 16, 1, 8},
    {"zvoiMC16x8UV_8u_C1", zvoiMC16x8UV_8u_C1, &MCRowKernelsUV, 16, 2, 8},
    {"zvoiMC16x4_8u_C1", zvoiMC16x4_8u_C1, &MCRowKernelsUV, 16, 2, 4},
    {"zvoiMC8x16_8u_C1", zvoiMC8x16_8u_C1, &MCRowKernels8, 8, 1, 16},
    {"zvoiMC8x8_8u_C1", zvoiMC8x8_8u_C1, &MCRowKernels8, 8, 1, 8},
    {"zvoiMC8x4_8u_C1", zvoiMC8x4_8u_C1, &MCRowKernels8, 8, 1, 4},
};

// The reference footprint of position index i: one row more at the vertical
// positions, `step` bytes more per row at the horizontal ones.
int RefWidth(const RowExport& e, int i) { return e.w + (i & 2 ? e.step : 0); }
int RefHeight(const RowExport& e, int i) { return e.h + (i & 1); }

// Reference, residual and destination of one call, each in its own layout.
struct RowOperands {
    Plane<uint8_t> ref, residual, dst;
    RowOperands(const RowExport& e, int i, const Layout& lr, const Layout& le, const Layout& ld)
        : ref(LayoutPlane(lr, RefWidth(e, i), RefHeight(e, i))), residual(LayoutResidual(le, e.w, e.h)),
          dst(LayoutPlane(ld, e.w, e.h)) {}

    void Fill(Rng& rng, int lo, int hi) {
        ref.Fill(rng, 0, 255);
        FillResidual(residual, rng, lo, hi);
        dst.FillValue(0);
    }
    std::vector<uint8_t> Expected(const RowExport& e, int i, int r) const {
        std::vector<uint8_t> out(static_cast<size_t>(e.w * e.h));
        RefMC(e.w, e.h, e.step, i, r & 1, ref.base(), ref.pitch(), Residual(residual), residual.pitch(), out.data(),
              e.w);
        return out;
    }
    StatusCode Call(const RowExport& e, int32_t position, int32_t rounding) {
        return e.fn(ref.base(), ref.pitch(), Residual(residual), residual.pitch(), dst.base(), dst.pitch(), position,
                    rounding);
    }
};

// Every slot of the three tables, at every height an export uses, through the
// export (with other bits set in the position code and the rounding control)
// and straight through the table, over pairs of layouts: the reference and the
// residual take the pair, the destination a third layout. Every operand lies
// against an inaccessible page on one side and guard bytes surround the
// destination.
TEST(MCRow, EverySlotMatchesModelInEveryLayout) {
    const auto& layouts = StandardLayouts();
    uint64_t seed = kDefaultSeed;
    for (const RowExport& e : kExports)
        for (int slot = 0; slot < 8; ++slot)
            for (const LayoutPair& pair : AllLayoutPairs()) {
                const int i = slot >> 1, r = slot & 1;
                const int32_t k = static_cast<int32_t>(pair.first * layouts.size() + pair.second) - 18;
                Rng rng(++seed);
                SCOPED_TRACE(testing::Message() << e.name << " slot " << slot << " layouts " << pair.first << ","
                                                << pair.second << " seed " << seed);
                RowOperands ops(e, i, layouts[pair.first], layouts[pair.second],
                                layouts[(pair.first + pair.second) % layouts.size()]);
                ops.Fill(rng, k & 1 ? -32768 : -300, k & 1 ? 32767 : 300);
                const std::vector<uint8_t> expected = ops.Expected(e, i, r);

                ASSERT_EQ(ops.Call(e, 4 * i + 16 * k + (k & 3), r + 2 * k), StatusOk);
                EXPECT_EQ(ops.dst.Samples(), expected);
                EXPECT_TRUE(ops.dst.GuardsIntact());

                ops.dst.FillValue(0);
                const MCArgBlock args = {ops.ref.base(), ops.ref.pitch(), Residual(ops.residual),
                                         ops.residual.pitch(), ops.dst.base(), ops.dst.pitch(), 4 * i, r};
                (*e.table)[static_cast<size_t>(slot)](e.h, &args);
                EXPECT_EQ(ops.dst.Samples(), expected);
            }
}

// Only bits 2-3 of the position code and bit 0 of the rounding control count.
TEST(MCRow, OtherBitsOfPositionAndRoundingAreIgnored) {
    struct Case {
        int32_t position, rounding;
        int i, r;
    };
    const Case cases[] = {{5, 0, 1, 0},   {7, 1, 1, 1},    {0x104, 2, 1, 0}, {16, 3, 0, 1},  {-16, 0, 0, 0},
                          {-1, 2, 3, 0},  {-1, 3, 3, 1},   {8, 2, 2, 0},     {11, 3, 2, 1},  {-8, -1, 2, 1},
                          {12, -2, 3, 0}, {0x7fffffff, 0x7fffffff, 3, 1}};
    uint64_t seed = kDefaultSeed;
    for (const RowExport& e : kExports)
        for (const Case& c : cases) {
            Rng rng(++seed);
            SCOPED_TRACE(testing::Message() << e.name << " position " << c.position << " rounding " << c.rounding);
            const Layout l = StandardLayouts()[0];
            RowOperands ops(e, 3, l, l, l);
            ops.Fill(rng, -300, 300);
            ASSERT_EQ(ops.Call(e, c.position, c.rounding), StatusOk);
            EXPECT_EQ(ops.dst.Samples(), ops.Expected(e, c.i, c.r));
        }
}

// In place (the destination is the reference block, same pointer and pitch):
// the separate-buffer result at every slot, on both row paths (a reference
// plane whose rows start on 16-byte boundaries with an aligned residual, and
// the standard layouts). Nothing outside the block changes.
TEST(MCRow, InPlaceMatchesSeparateBuffersAtEverySlot) {
    const std::vector<Layout> layouts = InPlaceLayouts();
    uint64_t seed = kDefaultSeed;
    for (const RowExport& e : kExports)
        for (int slot = 0; slot < 8; ++slot)
            for (const Layout& l : layouts) {
                const int i = slot >> 1, r = slot & 1;
                Rng rng(++seed);
                SCOPED_TRACE(testing::Message() << e.name << " slot " << slot << " pitch " << l.extraPitch
                                                << " seed " << seed);
                // The widest footprint of the family, so that the block's pitch is the same at every slot.
                auto block = LayoutPlane(l, e.w + 2, e.h + 1);
                block.Fill(rng, 0, 255);
                auto residual = LayoutResidual(StandardLayouts()[0], e.w, e.h);
                FillResidual(residual, rng, -300, 300);
                std::vector<uint8_t> out(static_cast<size_t>(e.w * e.h));
                RefMC(e.w, e.h, e.step, i, r, block.base(), block.pitch(), Residual(residual), residual.pitch(),
                      out.data(), e.w);
                const std::vector<uint8_t> expected = WithBlock(block.Samples(), e.w + 2, out, e.w, e.h);
                ASSERT_EQ(e.fn(block.base(), block.pitch(), Residual(residual), residual.pitch(), block.base(),
                               block.pitch(), 4 * i, r),
                          StatusOk);
                EXPECT_EQ(block.Samples(), expected);
                EXPECT_TRUE(block.GuardsIntact());
            }
}

// The aligned path (residual and destination rows on 16-byte boundaries) and
// the other path store the same bytes: the destination pointer off by 1 or 2,
// its pitch off by 2, the residual pointer off by 2, residual pitches 66, 72
// and 67.
TEST(MCRow, BothRowPathsStoreTheSameBytes) {
    uint64_t seed = kDefaultSeed;
    for (const RowExport& e : kExports)
        for (int slot = 0; slot < 8; ++slot) {
            const int i = slot >> 1, r = slot & 1;
            Rng rng(++seed);
            SCOPED_TRACE(testing::Message() << e.name << " slot " << slot << " seed " << seed);
            Plane<uint8_t> ref(RefWidth(e, i), RefHeight(e, i), 40, Edge::High, 0);
            ref.Fill(rng, 0, 255);
            std::vector<int16_t> values(static_cast<size_t>(e.w * e.h));
            for (int16_t& v : values) v = static_cast<int16_t>(rng.Range(-400, 400));
            const auto run = [&](const PathPlacement& v) {
                Plane<uint8_t> residual = PlacedResidual(e.w, e.h, v);
                SetResidual(residual, values);
                Plane<uint8_t> dst(e.w, e.h, v.dstPitch, Edge::Low, v.dstMisalign);
                EXPECT_EQ(e.fn(ref.base(), ref.pitch(), Residual(residual), residual.pitch(), dst.base(), dst.pitch(),
                               4 * i, r),
                          StatusOk);
                EXPECT_TRUE(dst.GuardsIntact());
                return dst.Samples();
            };
            const std::vector<uint8_t> reference = run(kAlignedPath);
            std::vector<uint8_t> expected(static_cast<size_t>(e.w * e.h));
            RefMC(e.w, e.h, e.step, i, r, ref.base(), ref.pitch(), values.data(), 2 * e.w, expected.data(), e.w);
            EXPECT_EQ(reference, expected);
            for (const PathPlacement& v : kOtherPaths) {
                SCOPED_TRACE(testing::Message() << "dst +" << v.dstMisalign << " pitch " << v.dstPitch
                                                << ", residual +" << v.residualMisalign << " pitch "
                                                << v.residualPitch);
                EXPECT_EQ(run(v), reference);
            }
        }
}

// The byte-lane forms of the two-sample predictions against the exact sums,
// for every pair of byte values in both orders: reference rows alternate a
// and b (vertical), or bytes alternate a and b within each row (horizontal).
TEST(MCRow, TwoSamplePredictionsAreExactForEveryBytePair) {
    std::vector<int16_t> zeros(16 * 16, 0);
    for (const int e : {0, 5}) {  // the 16x16 and the 8x8 export
        const RowExport& x = kExports[e];
        for (const int i : {1, 2})
            for (int r = 0; r < 2; ++r) {
                SCOPED_TRACE(testing::Message() << x.name << " index " << i << " rounding " << r);
                int failures = 0;
                // b runs along the columns (vertical) or down the rows (horizontal).
                const int n = i == 1 ? x.w : x.h;
                Plane<uint8_t> ref(x.w + 1, x.h + 1), dst(x.w, x.h);
                for (int a = 0; a < 256 && failures < 5; ++a)
                    for (int b0 = 0; b0 < 256; b0 += n) {
                        for (int y = 0; y <= x.h; ++y)
                            for (int c = 0; c <= x.w; ++c) {
                                const bool isB = i == 1 ? (y & 1) != 0 : (c & 1) != 0;
                                const int b = b0 + (i == 1 ? c % n : y % n);
                                ref.at(c, y) = static_cast<uint8_t>(isB ? b : a);
                            }
                        ASSERT_EQ(x.fn(ref.base(), ref.pitch(), zeros.data(), 2 * x.w, dst.base(), dst.pitch(),
                                       4 * i, r),
                                  StatusOk);
                        for (int y = 0; y < x.h; ++y)
                            for (int c = 0; c < x.w; ++c) {
                                const int p = i == 1 ? ref.at(c, y) + ref.at(c, y + 1) : ref.at(c, y) + ref.at(c + 1, y);
                                if (dst.at(c, y) != ((p + 1 - r) >> 1) && ++failures <= 5)
                                    ADD_FAILURE() << "samples " << int{ref.at(c, y)} << ", "
                                                  << int{i == 1 ? ref.at(c, y + 1) : ref.at(c + 1, y)} << " gave "
                                                  << int{dst.at(c, y)};
                            }
                    }
            }
    }
}

// Hand-computed values: the Part's corners of the two- and four-sample forms
// and the saturation of the residual sum. The reference is a 2x2 tile
// repeated, so that every four-sample window holds each tile sample once.
TEST(MCRow, HandComputedPredictionsAndSums) {
    struct Case {
        int i, r;
        uint8_t tile[2][2];  // [y][x]
        int16_t residual;
        uint8_t expected;
    };
    const Case cases[] = {
        {0, 0, {{255, 255}, {255, 255}}, -32768, 0}, {0, 1, {{0, 0}, {0, 0}}, 32767, 255},
        {0, 0, {{200, 200}, {200, 200}}, 100, 255},  {0, 1, {{10, 10}, {10, 10}}, -11, 0},
        {0, 0, {{128, 128}, {128, 128}}, -128, 0},   {0, 0, {{128, 128}, {128, 128}}, 127, 255},
        {1, 1, {{0, 0}, {0, 0}}, 0, 0},              {1, 1, {{1, 1}, {0, 0}}, 0, 0},
        {1, 1, {{255, 255}, {254, 254}}, 0, 254},    {1, 1, {{255, 255}, {255, 255}}, 0, 255},
        {2, 1, {{0, 1}, {0, 1}}, 0, 0},              {2, 1, {{0, 255}, {0, 255}}, 0, 127},
        {2, 0, {{0, 1}, {0, 1}}, 0, 1},              {2, 0, {{254, 255}, {254, 255}}, 0, 255},
        {3, 0, {{1, 0}, {0, 0}}, 0, 0},              {3, 0, {{0, 1}, {0, 1}}, 0, 1},
        {3, 0, {{1, 1}, {1, 0}}, 0, 1},              {3, 0, {{255, 255}, {255, 255}}, 0, 255},
        {3, 1, {{1, 1}, {0, 0}}, 0, 0},              {3, 1, {{0, 1}, {0, 1}}, 0, 0},
        {3, 1, {{1, 1}, {1, 0}}, 0, 1},              {3, 1, {{255, 255}, {255, 255}}, 0, 255},
        {3, 0, {{0, 1}, {0, 0}}, 0, 0},              {3, 1, {{255, 255}, {255, 255}}, 32767, 255},
    };
    for (const RowExport& e : kExports)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << e.name << " index " << c.i << " rounding " << c.r << " residual "
                                            << c.residual);
            // Interleaved rows take the tile's columns two bytes apart.
            Plane<uint8_t> ref(e.w + 2, e.h + 1), dst(e.w, e.h);
            for (int y = 0; y <= e.h; ++y)
                for (int x = 0; x < e.w + 2; ++x) ref.at(x, y) = c.tile[y & 1][(x / e.step) & 1];
            const std::vector<int16_t> residual(static_cast<size_t>(e.w * e.h), c.residual);
            ASSERT_EQ(e.fn(ref.base(), ref.pitch(), residual.data(), 2 * e.w, dst.base(), dst.pitch(), 4 * c.i, c.r),
                      StatusOk);
            EXPECT_EQ(dst.Samples(), std::vector<uint8_t>(static_cast<size_t>(e.w * e.h), c.expected));
        }
}

// Interleaved chroma: the horizontal neighbour of byte k is byte k + 2, so a
// row of bytes 10k predicts 10k + 10 at H0, never mixing the two blocks.
TEST(MCRow, InterleavedChromaAveragesWithTheByteTwoOn) {
    for (const RowExport& e : {kExports[2], kExports[3]}) {
        SCOPED_TRACE(e.name);
        Plane<uint8_t> ref(18, e.h), dst(16, e.h);
        for (int y = 0; y < e.h; ++y)
            for (int x = 0; x < 18; ++x) ref.at(x, y) = static_cast<uint8_t>(10 * x);
        const std::vector<int16_t> zeros(16 * 8, 0);
        ASSERT_EQ(e.fn(ref.base(), ref.pitch(), zeros.data(), 32, dst.base(), dst.pitch(), HalfSampleHorizontal, 0),
                  StatusOk);
        for (int y = 0; y < e.h; ++y)
            for (int x = 0; x < 16; ++x) EXPECT_EQ(dst.at(x, y), 10 * x + 10) << x << "," << y;
    }
}

// The call of the AVS reconstruction: the picture block is reference and
// destination, the residual its 64 contiguous values.
TEST(MCRow, AvsReconstructionCallAddsInPlace) {
    Rng rng(kDefaultSeed);
    for (const int32_t pitch : {64, -64, 8, 13}) {
        SCOPED_TRACE(testing::Message() << "pitch " << pitch);
        Plane<uint8_t> picture(8, 8, pitch);
        picture.Fill(rng, 0, 255);
        std::vector<int16_t> residual(64);
        for (int16_t& v : residual) v = static_cast<int16_t>(rng.Range(-300, 300));
        std::vector<uint8_t> expected = picture.Samples();
        for (size_t k = 0; k < 64; ++k) expected[k] = ClipU8(expected[k] + residual[k]);
        ASSERT_EQ(zvoiMC8x8_8u_C1(picture.base(), pitch, residual.data(), 16, picture.base(), pitch, 0, 0), StatusOk);
        EXPECT_EQ(picture.Samples(), expected);
        EXPECT_TRUE(picture.GuardsIntact());
        picture.Fill(rng, 0, 255);
        expected = picture.Samples();
        for (size_t k = 0; k < 64; ++k) expected[k] = ClipU8(expected[k] + residual[k]);
        ASSERT_EQ(MC8x8_8u(picture.base(), pitch, residual.data(), 16, picture.base(), pitch, HalfSampleFull, 0),
                  StatusOk);
        EXPECT_EQ(picture.Samples(), expected);
    }
}

// ref, then residual, then dst: the first null one gives StatusNullPointer
// with nothing written.
TEST(MCRow, NullPointersWriteNothing) {
    for (const RowExport& e : kExports)
        ExpectNullPointersWriteNothing(e.name, 7, [&](const uint8_t* ref, const uint8_t* residual, uint8_t* dst) {
            return e.fn(ref, 32, reinterpret_cast<const int16_t*>(residual), 32, dst, 16, HalfSampleBoth, 1);
        });
}

}  // namespace
}  // namespace zvopix::test
