#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "mc/mc_row.h"
#include "tests/mc/mc_operands.h"
#include "tests/support/ref_mc.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

struct RowBExport {
    const char* name;
    MCBExport fn;
    const std::array<MCRowBKernel, 32>* table;
    int w, step, h;
};
const RowBExport kExports[] = {
    {"zvoiMC16x16B_8u_C1", zvoiMC16x16B_8u_C1, &MCRowBKernels16, 16, 1, 16},
    {"zvoiMC16x8B_8u_C1", zvoiMC16x8B_8u_C1, &MCRowBKernels16, 16, 1, 8},
    {"zvoiMC16x8BUV_8u_C1", zvoiMC16x8BUV_8u_C1, &MCRowBKernelsUV, 16, 2, 8},
    {"zvoiMC16x4B_8u_C1", zvoiMC16x4B_8u_C1, &MCRowBKernelsUV, 16, 2, 4},
    {"zvoiMC8x16B_8u_C1", zvoiMC8x16B_8u_C1, &MCRowBKernels8, 8, 1, 16},
    {"zvoiMC8x8B_8u_C1", zvoiMC8x8B_8u_C1, &MCRowBKernels8, 8, 1, 8},
    {"zvoiMC8x4B_8u_C1", zvoiMC8x4B_8u_C1, &MCRowBKernels8, 8, 1, 4},
};

// Forward index, backward index and rounding of a slot.
struct Slot {
    int iF, iB, r;
    explicit Slot(int s) : iF((s >> 1) & 3), iB(s >> 3), r(s & 1) {}
};

// Each reference sized to its own position's footprint, in its own layout.
struct RowBOperands {
    Plane<uint8_t> refF, refB, residual, dst;
    RowBOperands(const RowBExport& e, Slot s, const Layout& lf, const Layout& lb, const Layout& le, const Layout& ld)
        : refF(LayoutPlane(lf, e.w + (s.iF & 2 ? e.step : 0), e.h + (s.iF & 1))),
          refB(LayoutPlane(lb, e.w + (s.iB & 2 ? e.step : 0), e.h + (s.iB & 1))),
          residual(LayoutResidual(le, e.w, e.h)), dst(LayoutPlane(ld, e.w, e.h)) {}

    void Fill(Rng& rng, int lo, int hi) {
        refF.Fill(rng, 0, 255);
        refB.Fill(rng, 0, 255);
        FillResidual(residual, rng, lo, hi);
        dst.FillValue(0);
    }
    std::vector<uint8_t> Expected(const RowBExport& e, Slot s) const {
        std::vector<uint8_t> out(static_cast<size_t>(e.w * e.h));
        RefMCB(e.w, e.h, e.step, s.iF, s.iB, s.r, refF.base(), refF.pitch(), refB.base(), refB.pitch(),
               Residual(residual), residual.pitch(), out.data(), e.w);
        return out;
    }
    StatusCode Call(const RowBExport& e, int32_t posF, int32_t posB, int32_t rounding) {
        return e.fn(refF.base(), refF.pitch(), posF, refB.base(), refB.pitch(), posB, Residual(residual),
                    residual.pitch(), dst.base(), dst.pitch(), rounding);
    }
};

// Every slot of the three tables at every height, through the export (other
// bits in both position codes, rounding 2 and 3 among the roundings) and
// through the table. The two references hold different random samples and
// each lies against an inaccessible page in its own layout, so a swapped
// forward and backward index reads the wrong samples or the wrong footprint.
TEST(MCRowB, EverySlotMatchesModelInEveryLayout) {
    const auto& layouts = StandardLayouts();
    const size_t n = layouts.size();
    uint64_t seed = kDefaultSeed;
    for (const RowBExport& e : kExports)
        for (int slot = 0; slot < 32; ++slot)
            for (const LayoutPair& pair : AllLayoutPairs()) {
                const Slot s(slot);
                const int32_t k = static_cast<int32_t>(pair.first * n + pair.second) - 18;
                Rng rng(++seed);
                SCOPED_TRACE(testing::Message() << e.name << " slot " << slot << " layouts " << pair.first << ","
                                                << pair.second << " seed " << seed);
                RowBOperands ops(e, s, layouts[pair.first], layouts[pair.second],
                                 layouts[(pair.first + pair.second) % n], layouts[(pair.first + 2 * pair.second) % n]);
                ops.Fill(rng, k & 1 ? -32768 : -300, k & 1 ? 32767 : 300);
                const std::vector<uint8_t> expected = ops.Expected(e, s);

                ASSERT_EQ(ops.Call(e, 4 * s.iF + 16 * k + (k & 3), 4 * s.iB - 16 * k + ((k >> 2) & 3), s.r + 2 * k),
                          StatusOk);
                EXPECT_EQ(ops.dst.Samples(), expected);
                EXPECT_TRUE(ops.dst.GuardsIntact());

                ops.dst.FillValue(0);
                const MCBiArgBlock args = {ops.refF.base(), ops.refF.pitch(), 4 * s.iF, ops.refB.base(),
                                           ops.refB.pitch(), 4 * s.iB, Residual(ops.residual), ops.residual.pitch(),
                                           ops.dst.base(), ops.dst.pitch(), s.r};
                (*e.table)[static_cast<size_t>(slot)](e.h, &args);
                EXPECT_EQ(ops.dst.Samples(), expected);
            }
}

// Both full-full slots hold the one kernel, and every other slot its own.
TEST(MCRowB, TablesHoldThirtyOneKernels) {
    for (const RowBExport& e : kExports) {
        const auto& t = *e.table;
        EXPECT_EQ(t[0], t[1]) << e.name;
        for (size_t a = 1; a < 32; ++a)
            for (size_t b = a + 1; b < 32; ++b) EXPECT_NE(t[a], t[b]) << e.name << " slots " << a << ", " << b;
    }
}

// Hand-computed values: each prediction is rounded on its own and the two are
// averaged rounding up. References are uniform rows, given as the values of
// the rows 0 and 1 (repeated down the block) and of the even and odd bytes.
TEST(MCRowB, HandComputedTwoStageRounding) {
    struct Reference {
        uint8_t v[2][2];  // [row parity][byte parity]
    };
    struct Case {
        int iF, iB, r;
        Reference f, b;
        int16_t residual;
        uint8_t expected;
    };
    const Reference zeroOverOne = {{{0, 0}, {1, 1}}}, oneOverTwo = {{{1, 1}, {2, 2}}};
    const auto flat = [](uint8_t v) { return Reference{{{v, v}, {v, v}}}; };
    const Case cases[] = {
        {1, 1, 0, zeroOverOne, oneOverTwo, 0, 2},  // 1 and 2 average to 2, not the mean 1 of the four samples
        {1, 1, 1, zeroOverOne, oneOverTwo, 0, 1},
        {0, 0, 0, flat(100), flat(101), 0, 101},   {0, 0, 1, flat(100), flat(101), 0, 101},
        {0, 0, 1, flat(0), flat(1), 0, 1},         {0, 0, 0, flat(10), flat(11), 0, 11},
        {1, 0, 0, {{{3, 3}, {4, 4}}}, flat(3), 0, 4}, {1, 0, 1, {{{3, 3}, {4, 4}}}, flat(3), 0, 3},
        {1, 0, 0, {{{1, 1}, {0, 0}}}, flat(0), 0, 1}, {1, 0, 1, {{{1, 1}, {0, 0}}}, flat(0), 0, 0},
        {0, 3, 0, flat(0), {{{1, 1}, {0, 0}}}, 0, 1}, {0, 3, 1, flat(0), {{{1, 1}, {0, 0}}}, 0, 0},
        {3, 0, 0, {{{1, 2}, {1, 2}}}, flat(1), 0, 2}, {3, 0, 1, {{{1, 2}, {1, 2}}}, flat(1), 0, 1},
        {2, 0, 0, {{{0, 1}, {0, 1}}}, flat(0), 0, 1}, {2, 0, 1, {{{0, 1}, {0, 1}}}, flat(0), 0, 0},
        {3, 3, 0, flat(255), flat(255), 0, 255},   {3, 3, 1, flat(0), flat(0), 0, 0},
        {0, 0, 0, flat(255), flat(255), 1, 255},   {0, 0, 0, flat(255), flat(255), -32768, 0},
        {0, 0, 0, flat(0), flat(0), -1, 0},        {0, 0, 0, flat(200), flat(200), 100, 255},
        {0, 0, 0, flat(10), flat(10), -11, 0},     {2, 2, 1, flat(255), flat(255), 32767, 255},
    };
    for (const RowBExport& e : kExports)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << e.name << " forward " << c.iF << " backward " << c.iB
                                            << " rounding " << c.r << " residual " << c.residual);
            Plane<uint8_t> refF(e.w + 2, e.h + 1), refB(e.w + 2, e.h + 1), dst(e.w, e.h);
            for (int y = 0; y <= e.h; ++y)
                for (int x = 0; x < e.w + 2; ++x) {
                    // Interleaved rows take the byte parity two bytes apart, the sample parity of each block.
                    const int column = (x / e.step) & 1;
                    refF.at(x, y) = c.f.v[y & 1][column];
                    refB.at(x, y) = c.b.v[y & 1][column];
                }
            const std::vector<int16_t> residual(static_cast<size_t>(e.w * e.h), c.residual);
            ASSERT_EQ(e.fn(refF.base(), refF.pitch(), 4 * c.iF, refB.base(), refB.pitch(), 4 * c.iB, residual.data(),
                           2 * e.w, dst.base(), dst.pitch(), c.r),
                      StatusOk);
            // Row 0 and byte 0 are the cases' sample; rows and bytes alternate, so compare there.
            EXPECT_EQ(dst.at(0, 0), c.expected);
        }
}

// Interleaved chroma: references whose even bytes are 0 and odd bytes 255
// store 0 and 255 at every slot: the two blocks never mix.
TEST(MCRowB, InterleavedBlocksNeverMix) {
    const std::vector<int16_t> zeros(16 * 8, 0);
    for (const RowBExport& e : {kExports[2], kExports[3]})
        for (int slot = 0; slot < 32; ++slot) {
            const Slot s(slot);
            SCOPED_TRACE(testing::Message() << e.name << " slot " << slot);
            Plane<uint8_t> ref(18, e.h + 1), dst(16, e.h);
            for (int y = 0; y <= e.h; ++y)
                for (int x = 0; x < 18; ++x) ref.at(x, y) = x & 1 ? 255 : 0;
            ASSERT_EQ(e.fn(ref.base(), ref.pitch(), 4 * s.iF, ref.base(), ref.pitch(), 4 * s.iB, zeros.data(), 32,
                           dst.base(), dst.pitch(), s.r),
                      StatusOk);
            for (int y = 0; y < e.h; ++y)
                for (int x = 0; x < 16; ++x) EXPECT_EQ(dst.at(x, y), x & 1 ? 255 : 0) << x << "," << y;
        }
}

// In place with the destination as the forward or as the backward reference
// block (same pointer and pitch), at every slot, on both row paths: aligned
// block rows with an aligned residual, and the standard layouts.
TEST(MCRowB, InPlaceMatchesSeparateBuffersAtEverySlot) {
    const std::vector<Layout> layouts = InPlaceLayouts();
    uint64_t seed = kDefaultSeed;
    for (const RowBExport& e : kExports)
        for (int slot = 0; slot < 32; ++slot)
            for (const bool intoBackward : {false, true})
                for (const Layout& l : layouts) {
                    const Slot s(slot);
                    Rng rng(++seed);
                    SCOPED_TRACE(testing::Message() << e.name << " slot " << slot << " into "
                                                    << (intoBackward ? "backward" : "forward") << " pitch "
                                                    << l.extraPitch << " seed " << seed);
                    auto block = LayoutPlane(l, e.w + 2, e.h + 1);
                    block.Fill(rng, 0, 255);
                    Plane<uint8_t> other(e.w + 2, e.h + 1, -40, Edge::Low, 1);
                    other.Fill(rng, 0, 255);
                    auto residual = LayoutResidual(StandardLayouts()[0], e.w, e.h);
                    FillResidual(residual, rng, -300, 300);
                    const Plane<uint8_t>& f = intoBackward ? other : block;
                    const Plane<uint8_t>& b = intoBackward ? block : other;
                    std::vector<uint8_t> out(static_cast<size_t>(e.w * e.h));
                    RefMCB(e.w, e.h, e.step, s.iF, s.iB, s.r, f.base(), f.pitch(), b.base(), b.pitch(),
                           Residual(residual), residual.pitch(), out.data(), e.w);
                    const std::vector<uint8_t> expected = WithBlock(block.Samples(), e.w + 2, out, e.w, e.h);
                    ASSERT_EQ(e.fn(f.base(), f.pitch(), 4 * s.iF, b.base(), b.pitch(), 4 * s.iB, Residual(residual),
                                   residual.pitch(), block.base(), block.pitch(), s.r),
                              StatusOk);
                    EXPECT_EQ(block.Samples(), expected);
                    EXPECT_TRUE(block.GuardsIntact());
                }
}

// Both row paths store the same bytes, with references whose rows all differ,
// so that a both-halves carry slipping at a step boundary shows at every height.
TEST(MCRowB, BothRowPathsStoreTheSameBytes) {
    uint64_t seed = kDefaultSeed;
    for (const RowBExport& e : kExports)
        for (int slot = 0; slot < 32; ++slot) {
            const Slot s(slot);
            Rng rng(++seed);
            SCOPED_TRACE(testing::Message() << e.name << " slot " << slot << " seed " << seed);
            Plane<uint8_t> refF(e.w + 2, e.h + 1, -24, Edge::High, 0), refB(e.w + 2, e.h + 1, 40, Edge::Low, 3);
            refF.Fill(rng, 0, 255);
            refB.Fill(rng, 0, 255);
            std::vector<int16_t> values(static_cast<size_t>(e.w * e.h));
            for (int16_t& v : values) v = static_cast<int16_t>(rng.Range(-400, 400));
            const auto run = [&](const PathPlacement& v) {
                Plane<uint8_t> residual = PlacedResidual(e.w, e.h, v);
                SetResidual(residual, values);
                Plane<uint8_t> dst(e.w, e.h, v.dstPitch, Edge::Low, v.dstMisalign);
                EXPECT_EQ(e.fn(refF.base(), refF.pitch(), 4 * s.iF, refB.base(), refB.pitch(), 4 * s.iB,
                               Residual(residual), residual.pitch(), dst.base(), dst.pitch(), s.r),
                          StatusOk);
                EXPECT_TRUE(dst.GuardsIntact());
                return dst.Samples();
            };
            const std::vector<uint8_t> reference = run(kAlignedPath);
            std::vector<uint8_t> expected(static_cast<size_t>(e.w * e.h));
            RefMCB(e.w, e.h, e.step, s.iF, s.iB, s.r, refF.base(), refF.pitch(), refB.base(), refB.pitch(),
                   values.data(), 2 * e.w, expected.data(), e.w);
            EXPECT_EQ(reference, expected);
            for (const PathPlacement& v : kOtherPaths) {
                SCOPED_TRACE(testing::Message() << "dst +" << v.dstMisalign << " pitch " << v.dstPitch
                                                << ", residual +" << v.residualMisalign << " pitch "
                                                << v.residualPitch);
                EXPECT_EQ(run(v), reference);
            }
        }
}

// No pitch is checked: a destination pitch of 0 stores every row over the one
// row, which ends holding row h - 1; reference pitches of 0 predict every row
// from the same reference row.
TEST(MCRowB, PitchesOfZeroAreUsedAsGiven) {
    Rng rng(kDefaultSeed);
    for (const RowBExport& e : kExports)
        for (const int slot : {0, 13, 31}) {
            const Slot s(slot);
            SCOPED_TRACE(testing::Message() << e.name << " slot " << slot);
            Plane<uint8_t> refF(e.w + 2, e.h + 1), refB(e.w + 2, e.h + 1), dst(e.w, 1);
            refF.Fill(rng, 0, 255);
            refB.Fill(rng, 0, 255);
            std::vector<int16_t> residual(static_cast<size_t>(e.w * e.h));
            for (int16_t& v : residual) v = static_cast<int16_t>(rng.Range(-300, 300));
            std::vector<uint8_t> expected(static_cast<size_t>(e.w * e.h));
            RefMCB(e.w, e.h, e.step, s.iF, s.iB, s.r, refF.base(), refF.pitch(), refB.base(), refB.pitch(),
                   residual.data(), 2 * e.w, expected.data(), e.w);
            ASSERT_EQ(e.fn(refF.base(), refF.pitch(), 4 * s.iF, refB.base(), refB.pitch(), 4 * s.iB, residual.data(),
                           2 * e.w, dst.base(), 0, s.r),
                      StatusOk);
            EXPECT_EQ(dst.Samples(), std::vector<uint8_t>(expected.end() - e.w, expected.end()));
            EXPECT_TRUE(dst.GuardsIntact());

            Plane<uint8_t> out(e.w, e.h);
            RefMCB(e.w, e.h, e.step, s.iF, s.iB, s.r, refF.base(), 0, refB.base(), 0, residual.data(), 2 * e.w,
                   expected.data(), e.w);
            ASSERT_EQ(e.fn(refF.base(), 0, 4 * s.iF, refB.base(), 0, 4 * s.iB, residual.data(), 2 * e.w, out.base(),
                           out.pitch(), s.r),
                      StatusOk);
            EXPECT_EQ(out.Samples(), expected);
        }
}

// refF, refB, residual, dst: the first null one gives StatusNullPointer with
// nothing written (the helper nulls three of the four at a time).
TEST(MCRowB, NullPointersWriteNothing) {
    const std::vector<uint8_t> valid(64 * 17, 5);
    for (const RowBExport& e : kExports) {
        ExpectNullPointersWriteNothing(e.name, 7, [&](const uint8_t* f, const uint8_t* b, uint8_t* dst) {
            return e.fn(f, 32, 12, b, 32, 12, reinterpret_cast<const int16_t*>(valid.data()), 32, dst, 16, 1);
        });
        ExpectNullPointersWriteNothing(e.name, 7, [&](const uint8_t* f, const uint8_t* residual, uint8_t* dst) {
            return e.fn(f, 32, 12, valid.data(), 32, 12, reinterpret_cast<const int16_t*>(residual), 32, dst, 16, 1);
        });
    }
}

}  // namespace
}  // namespace zvopix::test
