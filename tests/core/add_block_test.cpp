/*
 * Checks the functions that add 16-bit residuals, or one constant, to 8x8 predictions and clip the
 * sums to 0..255. The layout tests run table rows against reference models on random data, and
 * call both the kernel and the export where a row has both. The hand-computed tests compare the
 * exports with written-out values, so an error shared by a model and a kernel still shows. Each
 * random case has its own seed, raised by one per case and printed on failure. Null pointers are
 * tested through a shared helper.
 */
#include <gtest/gtest.h>

#include <string.h>

#include <iterator>
#include <vector>

#include "tests/support/add_block_rows.h"
#include "tests/support/block_operands.h"
#include "tests/support/phase_tiles.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

// Residuals over the whole 16-bit range, or near the prediction range where
// the clip is decided sample by sample.
struct ResidualRange {
    int lo, hi;
};
// The narrow range puts sums on both sides of the clip: on a prediction of 200, a residual of 55
// gives exactly 255 and 56 is clipped.
constexpr ResidualRange kResidualRanges[] = {{-32768, 32767}, {-300, 300}};

// Every row (every slot of AddBlock8x8Kernels), directly and through the
// export (with other high bits in the position and rounding), over pairs of
// layouts: the residual and the reference take the pair, the destination a
// third layout.
TEST(AddBlock, EveryRowMatchesModelInEveryLayout) {
    const auto& layouts = StandardLayouts();
    uint64_t seed = kDefaultSeed;
    for (const AddBlockRow& row : AddBlockRows())
        for (const LayoutPair& pair : AllLayoutPairs())
            for (const ResidualRange& range : kResidualRanges) {
                const int32_t axes = row.param.axes, rounding = row.param.rounding;
                // A different k per pair fills the bits above those the export uses. With six
                // layouts it runs from -18 to 17; for k = -18 and axes 3 the position is 3 - 72 =
                // -69, whose low two bits are still 3. The factor 2 does the same for the one
                // rounding bit.
                const int32_t k = static_cast<int32_t>(pair.first * layouts.size() + pair.second) - 18;
                Rng rng(++seed);
                SCOPED_TRACE(testing::Message() << row.name << " layouts " << pair.first << "," << pair.second
                                                << " residuals " << range.lo << ".." << range.hi << " seed "
                                                << seed);
                auto residual = LayoutResidual(layouts[pair.first], row.shape.width, row.shape.height);
                FillResidual(residual, rng, range.lo, range.hi);
                // The reference may be larger than the block, since half-sample averaging needs
                // another column or row, so its size comes from the row's shape.
                auto ref = LayoutPlane(layouts[pair.second], row.shape.sourceWidth(), row.shape.sourceHeight());
                ref.Fill(rng, 0, 255);
                auto dst = LayoutPlane(layouts[(pair.first + pair.second) % layouts.size()], row.shape.width,
                                       row.shape.height);
                std::vector<uint8_t> expected(64);
                row.ref(axes, rounding, Residual(residual), residual.pitch(), ref.base(), ref.pitch(),
                        expected.data(), 8);

                row.fn(Residual(residual), residual.pitch(), ref.base(), ref.pitch(), dst.base(), dst.pitch());
                EXPECT_EQ(dst.Samples(), expected);
                // Cleared so that samples left by the kernel cannot pass for output of the export.
                dst.FillValue(0);
                ASSERT_EQ(row.param.halfSample(Residual(residual), residual.pitch(), ref.base(), ref.pitch(),
                                               dst.base(), dst.pitch(), axes + 4 * k, rounding + 2 * k),
                          StatusOk);
                EXPECT_EQ(dst.Samples(), expected);
                EXPECT_TRUE(dst.GuardsIntact());
            }
}

// The in-place rows, kernel and export, over pairs of layouts of the residual
// and the block.
TEST(AddBlock, InPlaceMatchesModelInEveryLayout) {
    const auto& layouts = StandardLayouts();
    uint64_t seed = kDefaultSeed;
    for (const AddBlockInPlaceRow& row : AddBlockInPlaceRows())
        for (const LayoutPair& pair : AllLayoutPairs())
            for (const ResidualRange& range : kResidualRanges)
                for (const bool viaExport : {false, true}) {
                    Rng rng(++seed);
                    SCOPED_TRACE(testing::Message() << row.name << " layouts " << pair.first << "," << pair.second
                                                    << " residuals " << range.lo << ".." << range.hi << " export "
                                                    << viaExport << " seed " << seed);
                    auto residual = LayoutResidual(layouts[pair.first]);
                    FillResidual(residual, rng, range.lo, range.hi);
                    auto block = LayoutPlane(layouts[pair.second], 8, 8);
                    block.Fill(rng, 0, 255);
                    std::vector<uint8_t> expected(64);
                    // The model has to run before the call, as the block is both prediction and
                    // destination. Axes 0 and rounding 0 select the plain copy as prediction.
                    row.ref(0, 0, Residual(residual), residual.pitch(), block.base(), block.pitch(), expected.data(),
                            8);
                    // In these rows param holds the export, which returns a status, and fn the
                    // kernel, which gives none to check.
                    if (viaExport)
                        ASSERT_EQ(row.param(Residual(residual), residual.pitch(), block.base(), block.pitch()),
                                  StatusOk);
                    else
                        row.fn(Residual(residual), residual.pitch(), block.base(), block.pitch());
                    EXPECT_EQ(block.Samples(), expected);
                    EXPECT_TRUE(block.GuardsIntact());
                }
}

TEST(AddBlock, ConstantMatchesModelInEveryLayout) {
    // Values around the limits: 32512 + 255 = 32767 is the last sum that fits 16 bits, while 32767
    // has to saturate with a nonzero sample.
    const int16_t extremes[] = {-32768, -32767, -256, -255, -1, 0, 1, 255, 256, 32512, 32767};
    uint64_t seed = kDefaultSeed;
    for (const AddConstantRow& row : AddConstantRows())
        for (const Layout& layout : StandardLayouts())
            for (int i = 0; i < 24; ++i) {
                Rng rng(++seed);
                // The first 11 rounds use the list, the other 13 random values that straddle the
                // clip.
                const int16_t value = i < 11 ? extremes[i] : static_cast<int16_t>(rng.Range(-400, 400));
                SCOPED_TRACE(testing::Message() << row.name << " value " << value << " seed " << seed);
                auto block = LayoutPlane(layout, row.shape.width, row.shape.height);
                block.Fill(rng, 0, 255);
                std::vector<uint8_t> expected = block.Samples();
                row.ref(value, expected.data(), 8);
                ASSERT_EQ(row.fn(value, block.base(), block.pitch()), StatusOk);
                EXPECT_EQ(block.Samples(), expected);
                EXPECT_TRUE(block.GuardsIntact());
            }
}

// Uniform blocks with known predictions and sums. The sum saturates rather
// than wraps: 32767 on a prediction of 1 is 255, not 0.
TEST(AddBlock, HandComputedSums) {
    struct Case {
        int32_t axes, rounding;
        uint8_t tile[2][2];  // [y][x] of the reference
        int16_t residual;
        uint8_t expected;
    };
    // Rounding 0 rounds halves up and 1 rounds them down: between 1 and 2, (1 + 2 + 1) >> 1 = 2
    // against (1 + 2) >> 1 = 1. For axes 3, samples 1, 1, 2, 2 give (6 + 2) >> 2 = 2 against (6 +
    // 1) >> 2 = 1. Each repeating tile gives the same prediction at all 64 positions, so one
    // expected value is enough.
    const Case cases[] = {
        {0, 0, {{200, 200}, {200, 200}}, -300, 0},   {0, 1, {{200, 200}, {200, 200}}, 100, 255},
        {0, 0, {{200, 200}, {200, 200}}, 55, 255},   {0, 0, {{200, 200}, {200, 200}}, -200, 0},
        {0, 0, {{1, 1}, {1, 1}}, 32767, 255},        {0, 0, {{0, 0}, {0, 0}}, 32767, 255},
        {0, 0, {{255, 255}, {255, 255}}, -32768, 0}, {0, 1, {{255, 255}, {255, 255}}, 32767, 255},
        {1, 0, {{1, 2}, {1, 2}}, 0, 2},              {1, 1, {{1, 2}, {1, 2}}, 0, 1},
        {1, 0, {{1, 2}, {1, 2}}, 253, 255},          {1, 1, {{1, 2}, {1, 2}}, 253, 254},
        {2, 0, {{1, 1}, {2, 2}}, 10, 12},            {2, 1, {{1, 1}, {2, 2}}, 10, 11},
        {3, 0, {{1, 1}, {2, 2}}, 0, 2},              {3, 1, {{1, 1}, {2, 2}}, 0, 1},
        {3, 0, {{0, 1}, {0, 0}}, 0, 0},              {3, 1, {{255, 255}, {255, 255}}, 32767, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "axes " << c.axes << " rounding " << c.rounding << " residual "
                                        << c.residual);
        // The reference has nine columns and rows, because averaging the last column or row reads
        // one sample beyond the 8x8 block.
        Plane<uint8_t> ref(9, 9), dst(8, 8);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) ref.at(x, y) = c.tile[y & 1][x & 1];
        std::vector<int16_t> residual(64, c.residual);
        const std::vector<uint8_t> expected(64, c.expected);
        // The residual pitch is in bytes: 8 values of 2 bytes make 16.
        ASSERT_EQ(zvoiAdd8x8HP_16s8u_C1RS(residual.data(), 16, ref.base(), ref.pitch(), dst.base(), dst.pitch(),
                                          c.axes, c.rounding),
                  StatusOk);
        EXPECT_EQ(dst.Samples(), expected);
        // With axes 0 the prediction is the reference itself, so the in-place form must give the
        // same sums. It runs last because it overwrites ref.
        if (c.axes == 0) {
            ASSERT_EQ(zvoiAdd8x8_16s8u_C1IRS(residual.data(), 16, ref.base(), ref.pitch()), StatusOk);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) EXPECT_EQ(ref.at(x, y), c.expected);
        }
    }
}

TEST(AddBlock, HandComputedConstants) {
    struct Case {
        int16_t value;
        uint8_t sample, expected;
    };
    // The sum saturates in 16 bits before the clip, as the residual forms do:
    // 32767 on 1 is 255 and -32768 on 255 is 0; sums in range are exact.
    const Case cases[] = {{-32768, 255, 0}, {-32768, 0, 0}, {255, 0, 255}, {255, 200, 255}, {32767, 0, 255},
                          {32767, 1, 255},  {32767, 255, 255}, {-1, 0, 0}, {-1, 128, 127}, {0, 33, 33},
                          {-32768, 200, 0}, {32000, 200, 255}, {-100, 150, 50}, {100, 150, 250}, {-32767, 255, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.sample} << " + " << c.value);
        Plane<uint8_t> block(8, 8);
        // A uniform block makes one expected value hold for all 64 samples.
        block.FillValue(c.sample);
        ASSERT_EQ(zvoiAddC8x8_16s8u_C1IR(c.value, block.base(), block.pitch()), StatusOk);
        EXPECT_EQ(block.Samples(), std::vector<uint8_t>(64, c.expected));
    }
}

TEST(AddBlock, NullPointersWriteNothing) {
    const auto residual = [](const uint8_t* p) { return reinterpret_cast<const int16_t*>(p); };
    // The second argument is a mask of the operands in use, 1 for e, 2 for r and 4 for d: 7 here,
    // 5 for the in-place form without a reference and 4 for the constant form.
    ExpectNullPointersWriteNothing("Add8x8HP", 7, [&](const uint8_t* e, const uint8_t* r, uint8_t* d) {
        return zvoiAdd8x8HP_16s8u_C1RS(residual(e), 16, r, 16, d, 16, 3, 0);
    });
    ExpectNullPointersWriteNothing("Add8x8", 5, [&](const uint8_t* e, const uint8_t*, uint8_t* d) {
        return zvoiAdd8x8_16s8u_C1IRS(residual(e), 16, d, 16);
    });
    ExpectNullPointersWriteNothing("AddC8x8", 4, [](const uint8_t*, const uint8_t*, uint8_t* d) {
        return zvoiAddC8x8_16s8u_C1IR(9, d, 16);
    });
}

// Hand-computed values over 2x2-tiled operands (tests/support/phase_tiles.h).
namespace hand_values {

using namespace phase_tiles;

// Residual tiles with the clip decided at both ends; the sum saturates to 16
// bits, so 32767 on any prediction is 255 and -32768 is 0.
constexpr Tile<int16_t> kResiduals[] = {{{0, 60}, {-300, 32767}}, {{-32768, 154}, {-41, -1}}};

// clip(p + e) to 0..255, written out per phase from the hand tables.
uint8_t Clipped(int p, int e) { return static_cast<uint8_t>(p + e < 0 ? 0 : p + e > 255 ? 255 : p + e); }

void FillResidualTile(Plane<uint8_t>& residual, const Tile<int16_t>& tile) {
    // The plane is measured in bytes, so value x starts at byte 2 * x. memcpy is used since a
    // layout may put the values at odd addresses.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) memcpy(&residual.at(2 * x, y), &tile[y & 1][x & 1], 2);
}

TEST(AddBlock, ResidualAdditionHandValues) {
    for (const Tile<int16_t>& e : kResiduals)
        for (size_t li = 0; li < StandardLayouts().size(); ++li) {
            for (const SourceTile& tile : kSourceTiles)
                for (int32_t axes = 0; axes < 4; ++axes)
                    for (int32_t r = 0; r < 2; ++r) {
                        // High bits vary with layout and axes; multiplying by 4 and 2 keeps them
                        // clear of the two position bits and the rounding bit.
                        const int32_t k = kHighBits[(li + static_cast<size_t>(axes)) % std::size(kHighBits)];
                        SCOPED_TRACE(testing::Message() << tile.name << " axes " << axes + 4 * k << " rounding "
                                                        << r + 2 * k << " layout " << li << " residual "
                                                        << e[0][0]);
                        const int position = kAxesPosition[axes];
                        auto residual = LayoutResidual(LayoutAt(li));
                        FillResidualTile(residual, e);
                        auto ref = ReferencePlane(LayoutAt(li + 1), 8, 8, position);
                        auto dst = MakePlane<uint8_t>(LayoutAt(li + 2), 8, 8);
                        FillTile(ref, tile.tile);
                        ASSERT_EQ(StatusOk,
                                  zvoiAdd8x8HP_16s8u_C1RS(Residual(residual), residual.pitch(), ref.base(),
                                                          ref.pitch(), dst.base(), dst.pitch(), axes + 4 * k,
                                                          r + 2 * k));
                        // A phase is the parity of row and column, with the row in bit 1: phase 2
                        // is an odd row and even column, e[1][0]. In the first residual tile that
                        // is -300, which gives 0 for any prediction, and phase 3 adds 32767 and
                        // gives 255.
                        EXPECT_EQ(dst.Samples(), PhaseBlock<uint8_t>(8, 8, [&](int phase) {
                                      return Clipped(tile.pred[position][r][phase], e[phase >> 1][phase & 1]);
                                  }));
                        EXPECT_TRUE(dst.GuardsIntact());
                    }
            SCOPED_TRACE(testing::Message() << "in place, layout " << li << " residual " << e[0][0]);
            // The in-place form has no axes or rounding, so it runs once per layout and residual
            // tile, and the expected prediction is the sample of kTileA itself.
            auto residual = LayoutResidual(LayoutAt(li));
            FillResidualTile(residual, e);
            auto block = MakePlane<uint8_t>(LayoutAt(li + 1), 8, 8);
            FillTile(block, kTileA);
            ASSERT_EQ(StatusOk, zvoiAdd8x8_16s8u_C1IRS(Residual(residual), residual.pitch(), block.base(),
                                                       block.pitch()));
            EXPECT_EQ(block.Samples(), PhaseBlock<uint8_t>(8, 8, [&](int phase) {
                          return Clipped(kTileA[phase >> 1][phase & 1], e[phase >> 1][phase & 1]);
                      }));
            EXPECT_TRUE(block.GuardsIntact());
        }
}

}  // namespace hand_values

}  // namespace
}  // namespace zvopix::test
