// Known answers for the half-sample copies, block averages, residual
// additions, GetDiff and block subtraction, worked out by hand rather than by a
// model. Every operand is tiled with a 2x2 pattern, so each output sample
// depends only on the parity of its column and row (its phase, (y & 1) * 2 +
// (x & 1)), and the expected values below are tables over the four phases. The
// operands take the standard layouts (both guard sides, both pitch signs, odd
// pitches) and the references hold exactly the footprint of their position.
#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include <climits>
#include <functional>
#include <iterator>
#include <vector>

#include "core/block_copy.h"
#include "tests/support/block_operands.h"
#include "tests/support/plane.h"
#include "tests/support/ref_get_diff.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

// tile[y & 1][x & 1] is the sample at (x, y).
template <class T>
using Tile = T[2][2];

// Read row by row, a tile lists its samples in phase order: tile A is 0, 101, 201, 40 for phases 0
// to 3.
constexpr Tile<uint8_t> kTileA = {{0, 101}, {201, 40}};
constexpr Tile<uint8_t> kTileB = {{10, 21}, {31, 60}};
// Chosen so that differences take both signs: against full-sample tile A, phase 2 gives 255 - 201
// = 54 and phase 3 gives 0 - 40 = -40.
constexpr Tile<uint8_t> kTileCur = {{200, 7}, {255, 0}};

// Predictions of the tiles by position (0 full, 1 vertical half, 2 horizontal
// half, 3 both: the order of HalfSampleCode >> 2), rounding and phase, e.g. tile
// A at phase 2 (s = 201, right 40, below 0, diagonal 101): vertical (201 + 0 + 1
// - t) >> 1 = 101 | 100, horizontal (201 + 40 + 1 - t) >> 1 = 121 | 120, both
// (342 + 2 - t) >> 2 = 86 | 85.
constexpr int kPredA[4][2][4] = {
    {{0, 101, 201, 40}, {0, 101, 201, 40}},
    {{101, 71, 101, 71}, {100, 70, 100, 70}},
    {{51, 51, 121, 121}, {50, 50, 120, 120}},
    {{86, 86, 86, 86}, {85, 85, 85, 85}},
};
// At phase 0, with the second row of each pair for t = 1: vertical (10 + 31 + 1) >> 1 = 21, or 41
// >> 1 = 20; horizontal (10 + 21 + 1) >> 1 = 16, or 15; both axes (122 + 2) >> 2 = 31, or 123 >> 2
// = 30. The two-axis rows are constant because a 2x2 window over a 2x2 tiling holds the same four
// samples wherever it starts.
constexpr int kPredB[4][2][4] = {
    {{10, 21, 31, 60}, {10, 21, 31, 60}},
    {{21, 41, 21, 41}, {20, 40, 20, 40}},
    {{16, 16, 46, 46}, {15, 15, 45, 45}},
    {{31, 31, 31, 31}, {30, 30, 30, 30}},
};

// Tile D: each window's upper pair sums odd and its lower pair even, or the
// other way round (total 3), which the byte-lane forms of the two-axis average
// must carry correctly: (3 + 2) >> 2 = 1 and (3 + 1) >> 2 = 1.
constexpr Tile<uint8_t> kTileD = {{0, 1}, {1, 1}};
// Indexed by position, rounding and phase like the tables above. At phase 0 the vertical pair is 0
// and 1, giving (0 + 1 + 1) >> 1 = 1 with t = 0 and 1 >> 1 = 0 with t = 1.
constexpr int kPredD[4][2][4] = {
    {{0, 1, 1, 1}, {0, 1, 1, 1}},
    {{1, 1, 1, 1}, {0, 1, 0, 1}},
    {{1, 1, 1, 1}, {0, 0, 1, 1}},
    {{1, 1, 1, 1}, {1, 1, 1, 1}},
};

// A one-reference source tile and its prediction table.
struct SourceTile {
    const char* name;
    // Held by reference, so the tile and its table must outlive the entry; the ones used are
    // namespace constants. The two have to be changed together, as pred is worked out from tile.
    const Tile<uint8_t>& tile;
    const int (&pred)[4][2][4];
};
const SourceTile kSourceTiles[] = {{"tile A", kTileA, kPredA}, {"tile D", kTileD, kPredD}};

// The two-reference prediction (pA + pB + 1) >> 1 at phase 0, by rounding and
// slot i1 + 4 * i2 (tile A the first reference at position i1, tile B the
// second at i2).
constexpr int kBiPhase0[2][16] = {
    {5, 56, 31, 48, 11, 61, 36, 54, 8, 59, 34, 51, 16, 66, 41, 59},
    {5, 55, 30, 48, 10, 60, 35, 53, 8, 58, 33, 50, 15, 65, 40, 58},
};

// HalfSampleAxes (bit 0 horizontal, bit 1 vertical) to the position index above.
constexpr int kAxesPosition[4] = {0, 2, 1, 3};

// The sample at x = 3, y = 2 has phase 0 * 2 + 1 = 1. Going back, phase p is tile[p >> 1][p & 1],
// which the expected values below rely on.
int Phase(int x, int y) { return (y & 1) * 2 + (x & 1); }

// Wraps round the table, so callers can give each operand of a call its own offset from li without
// checking the range.
const Layout& LayoutAt(size_t i) { return StandardLayouts()[i % StandardLayouts().size()]; }

template <class T>
Plane<T> MakePlane(const Layout& l, int width, int height) {
    // The pitch is computed for the sample type, so one layout serves both 8-bit and 16-bit
    // planes.
    return Plane<T>(width, height, LayoutPitch<T>(l, width), l.edge, l.misalign);
}

// A reference holding exactly the footprint of position index `position`.
Plane<uint8_t> ReferencePlane(const Layout& l, int w, int h, int position) {
    // Bit 1 of the position asks for one more column and bit 0 for one more row: a 16x8 block
    // needs 17x8 at position 2, 16x9 at position 1 and 17x9 at position 3. Nothing is added for
    // full-sample positions, so a kernel that reads a neighbour it doesn't need leaves the
    // reference.
    return MakePlane<uint8_t>(l, w + ((position & 2) ? 1 : 0), h + ((position & 1) ? 1 : 0));
}

template <class T>
void FillTile(Plane<T>& p, const Tile<T>& tile) {
    // The loops run over the plane's own size, so the extra row or column of a reference is tiled
    // too. The store is an unaligned one because a misaligned base or an odd pitch can put 16-bit
    // samples at odd addresses.
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) StoreUnaligned(Row(p.base(), p.pitch(), y) + x, tile[y & 1][x & 1]);
}

template <class T>
void FillConstant(Plane<T>& p, T v) {
    // Used to fill outputs with a value that no correct result can have, so that samples left
    // unwritten show up.
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) StoreUnaligned(Row(p.base(), p.pitch(), y) + x, v);
}

// The width x height values that a phase table gives, row by row.
template <class T>
std::vector<T> PhaseBlock(int width, int height, const std::function<int(int phase)>& value) {
    // Packed with no padding, x running fastest, to be compared with what Values() and Samples()
    // return for a plane of the same size.
    std::vector<T> out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) out.push_back(static_cast<T>(value(Phase(x, y))));
    return out;
}

// ---- GetDiff ----

using OneRefExport = StatusCode (*)(const uint8_t*, int32_t, const uint8_t*, int32_t, int16_t*, int32_t, int16_t*,
                                    int32_t, int32_t, int32_t);
using TwoRefExport = StatusCode (*)(const uint8_t*, int32_t, const uint8_t*, int32_t, int32_t, const uint8_t*,
                                    int32_t, int32_t, int16_t*, int32_t, int32_t);

// The width and height must be those of the export f, since they size its operands and its
// expected output.
struct OneRefSize {
    const char* name;
    int w, h;
    OneRefExport f;
};
const OneRefSize kOneRefSizes[] = {
    {"16x16", 16, 16, zvoiGetDiff16x16_8u16s_C1}, {"16x8", 16, 8, zvoiGetDiff16x8_8u16s_C1},
    {"8x16", 8, 16, zvoiGetDiff8x16_8u16s_C1},    {"8x8", 8, 8, zvoiGetDiff8x8_8u16s_C1},
    {"8x4", 8, 4, zvoiGetDiff8x4_8u16s_C1},       {"4x4", 4, 4, zvoiGetDiff4x4_8u16s_C1},
};

struct TwoRefSize {
    const char* name;
    int w, h;
    TwoRefExport f;
};
const TwoRefSize kTwoRefSizes[] = {
    {"16x16", 16, 16, zvoiGetDiff16x16B_8u16s_C1}, {"16x8", 16, 8, zvoiGetDiff16x8B_8u16s_C1},
    {"8x16", 8, 16, zvoiGetDiff8x16B_8u16s_C1},    {"8x8", 8, 8, zvoiGetDiff8x8B_8u16s_C1},
    {"8x4", 8, 4, zvoiGetDiff8x4B_8u16s_C1},
};

// Bits of a HalfSampleCode other than 2-3, which the exports ignore.
constexpr int32_t kCodeJunk[] = {0, 1, 2, 3, 16, -16, 0x7ffffff0 & ~12, INT32_MIN};
// Rounding values with the low 16 bits 0 and 1.
constexpr int32_t kRoundings[2][3] = {{0, 65536, INT32_MIN}, {1, 65537, -65535}};

TEST(BlockOpsReview, GetDiffOneReferenceHandValues) {
    for (const SourceTile& src : kSourceTiles)
        for (const OneRefSize& s : kOneRefSizes)
            for (int position = 0; position < 4; ++position)
                for (int t = 0; t < 2; ++t)
                    for (size_t li = 0; li < StandardLayouts().size(); ++li)
                        for (bool withPred : {false, true}) {
                            // The added values have bits 2 and 3 clear, so the sum still carries
                            // the position there: 4 * 3 - 16 = -4 has both bits set and means
                            // position 3. The largest sum, 12 + 0x7ffffff0, still fits in 32 bits.
                            const int32_t code = 4 * position + kCodeJunk[(li + position) % std::size(kCodeJunk)];
                            // Only the low 16 bits should matter, so -65535, which is 0xFFFF0001,
                            // must act as 1. The index moves with layout and position to spread
                            // the three forms over the cases.
                            const int32_t rounding = kRoundings[t][(li + position) % 3];
                            SCOPED_TRACE(testing::Message() << src.name << " " << s.name << " code " << code
                                                            << " rounding " << rounding << " layout " << li
                                                            << " pred " << withPred);
                            auto ref = ReferencePlane(LayoutAt(li), s.w, s.h, position);
                            auto cur = MakePlane<uint8_t>(LayoutAt(li + 1), s.w, s.h);
                            auto diff = MakePlane<int16_t>(LayoutAt(li + 2), s.w, s.h);
                            auto pred = MakePlane<int16_t>(LayoutAt(li + 3), s.w, s.h);
                            FillTile(ref, src.tile);
                            FillTile(cur, kTileCur);
                            // A difference of two bytes lies in -255..255 and a prediction in
                            // 0..255, so neither fill value can be mistaken for a result.
                            FillConstant<int16_t>(diff, 0x5555);
                            FillConstant<int16_t>(pred, -0x2222);
                            // The prediction output is optional: without it the export gets a null
                            // pointer and a pitch of 0.
                            ASSERT_EQ(StatusOk, s.f(cur.base(), cur.pitch(), ref.base(), ref.pitch(), diff.base(),
                                                    diff.pitch(), withPred ? pred.base() : nullptr,
                                                    withPred ? pred.pitch() : 0, code, rounding));
                            // Shared by both expectations below, so the difference and the stored
                            // prediction are held to the same table row.
                            const auto p = [&](int phase) { return src.pred[position][t][phase]; };
                            // For tile A at position 2 with t = 0, phase 2 must give 255 - 121 =
                            // 134.
                            EXPECT_EQ(Values(diff), PhaseBlock<int16_t>(s.w, s.h, [&](int phase) {
                                          return kTileCur[phase >> 1][phase & 1] - p(phase);
                                      }));
                            // When no prediction was asked for, the plane must still hold its fill
                            // value throughout.
                            EXPECT_EQ(Values(pred), withPred ? PhaseBlock<int16_t>(s.w, s.h, p)
                                                             : std::vector<int16_t>(size_t(s.w * s.h), -0x2222));
                            EXPECT_TRUE(diff.GuardsIntact());
                            EXPECT_TRUE(pred.GuardsIntact());
                        }
}

// Tile A is the first reference, tile B the second; every pair of positions
// gives a different prediction, so a slot taken from the wrong pair shows.
TEST(BlockOpsReview, GetDiffTwoReferencesHandValues) {
    for (const TwoRefSize& s : kTwoRefSizes)
        for (int slot = 0; slot < 16; ++slot)
            for (int t = 0; t < 2; ++t)
                for (size_t li = 0; li < StandardLayouts().size(); ++li) {
                    // Undoes slot = i1 + 4 * i2: slot 6 is position 2 in the first reference and
                    // position 1 in the second.
                    const int i1 = slot & 3, i2 = slot >> 2;
                    const int32_t code1 = 4 * i1 + kCodeJunk[(li + slot) % std::size(kCodeJunk)];
                    // The offset of 3 gives the two codes different ignored bits within one call,
                    // so they differ even when both positions are the same.
                    const int32_t code2 = 4 * i2 + kCodeJunk[(li + slot + 3) % std::size(kCodeJunk)];
                    const int32_t rounding = kRoundings[t][(li + slot) % 3];
                    SCOPED_TRACE(testing::Message() << s.name << " codes " << code1 << ", " << code2
                                                    << " rounding " << rounding << " layout " << li);
                    // Each reference is sized for its own position, so applying one code to the
                    // other reference could read outside it.
                    auto ref1 = ReferencePlane(LayoutAt(li), s.w, s.h, i1);
                    auto ref2 = ReferencePlane(LayoutAt(li + 3), s.w, s.h, i2);
                    auto cur = MakePlane<uint8_t>(LayoutAt(li + 1), s.w, s.h);
                    auto diff = MakePlane<int16_t>(LayoutAt(li + 2), s.w, s.h);
                    FillTile(ref1, kTileA);
                    FillTile(ref2, kTileB);
                    FillTile(cur, kTileCur);
                    FillConstant<int16_t>(diff, 0x5555);
                    ASSERT_EQ(StatusOk, s.f(cur.base(), cur.pitch(), ref1.base(), ref1.pitch(), code1, ref2.base(),
                                            ref2.pitch(), code2, diff.base(), diff.pitch(), rounding));
                    // The rounding t acts inside each single prediction only; the average of the
                    // two rounds up in both cases. Slot 6 at phase 0 gives (51 + 21 + 1) >> 1 = 36
                    // with t = 0 and (50 + 20 + 1) >> 1 = 35 with t = 1.
                    const auto q = [&](int phase) {
                        return (kPredA[i1][t][phase] + kPredB[i2][t][phase] + 1) >> 1;
                    };
                    // Compares the hand tables with each other, not with the export, so a slip
                    // made while editing one of them is caught before it is used as the expected
                    // value.
                    ASSERT_EQ(q(0), kBiPhase0[t][slot]);
                    EXPECT_EQ(Values(diff), PhaseBlock<int16_t>(s.w, s.h, [&](int phase) {
                                  return kTileCur[phase >> 1][phase & 1] - q(phase);
                              }));
                    EXPECT_TRUE(diff.GuardsIntact());
                }
}

// ---- Half-sample copies and residual addition ----

using HalfSampleExport = StatusCode (*)(const uint8_t*, int32_t, uint8_t*, int32_t, int32_t, int32_t);

// As with the GetDiff sizes, w and h must match the block that f writes.
struct CopySize {
    int w, h;
    HalfSampleExport f;
};
const CopySize kCopySizes[] = {
    {16, 16, zvoiCopy16x16HP_8u_C1R},
    {16, 8, zvoiCopy16x8HP_8u_C1R},
    {8, 4, zvoiCopy8x4HP_8u_C1R},
    {8, 8, zvoiCopy8x8HP_8u_C1R},
};

// Multiples of 4 (position) and 2 (rounding) that the exports must ignore.
constexpr int32_t kHighBits[] = {0, 1, -1, 7, -8, 0x10000};

TEST(BlockOpsReview, HalfSampleCopiesHandValues) {
    for (const SourceTile& tile : kSourceTiles)
        for (const CopySize& s : kCopySizes)
            for (int32_t axes = 0; axes < 4; ++axes)
                for (int32_t r = 0; r < 2; ++r)
                    for (size_t li = 0; li < StandardLayouts().size(); ++li) {
                        // Adding 4 * k leaves the two axis bits alone and adding 2 * k leaves the
                        // rounding bit alone, also for negative k: with k = -1, axes 3 becomes -1,
                        // whose low two bits are still 3, and rounding 1 becomes -1, which is
                        // still odd.
                        const int32_t k = kHighBits[(li + static_cast<size_t>(axes)) % std::size(kHighBits)];
                        SCOPED_TRACE(testing::Message() << tile.name << " " << s.w << "x" << s.h << " axes "
                                                        << axes + 4 * k << " rounding " << r + 2 * k
                                                        << " layout " << li);
                        // The copies number the axes differently from the tables: axes 1 is
                        // horizontal, which is position 2 there. Indexing with axes directly would
                        // swap the two single-axis cases.
                        const int position = kAxesPosition[axes];
                        auto src = ReferencePlane(LayoutAt(li), s.w, s.h, position);
                        auto dst = MakePlane<uint8_t>(LayoutAt(li + 1), s.w, s.h);
                        FillTile(src, tile.tile);
                        ASSERT_EQ(StatusOk, s.f(src.base(), src.pitch(), dst.base(), dst.pitch(), axes + 4 * k,
                                                r + 2 * k));
                        // Tile A with axes 1 and rounding 1 must give (0 + 101) >> 1 = 50 at phase
                        // 0.
                        EXPECT_EQ(dst.Samples(), PhaseBlock<uint8_t>(s.w, s.h, [&](int phase) {
                                      return tile.pred[position][r][phase];
                                  }));
                        EXPECT_TRUE(dst.GuardsIntact());
                    }
    // The full-sample exports take neither axes nor rounding, so they need only the layouts, in a
    // loop of their own.
    for (size_t li = 0; li < StandardLayouts().size(); ++li) {
        SCOPED_TRACE(testing::Message() << "full-sample copies, layout " << li);
        auto src16 = MakePlane<uint8_t>(LayoutAt(li), 16, 16), dst16 = MakePlane<uint8_t>(LayoutAt(li + 1), 16, 16);
        auto src8 = MakePlane<uint8_t>(LayoutAt(li), 8, 8), dst8 = MakePlane<uint8_t>(LayoutAt(li + 1), 8, 8);
        FillTile(src16, kTileA);
        FillTile(src8, kTileA);
        ASSERT_EQ(StatusOk, zvoiCopy16x16_8u_C1R(src16.base(), src16.pitch(), dst16.base(), dst16.pitch()));
        ASSERT_EQ(StatusOk, zvoiCopy8x8_8u_C1R(src8.base(), src8.pitch(), dst8.base(), dst8.pitch()));
        // The rows of position 0 are the tile itself, so this asks for an exact copy.
        EXPECT_EQ(dst16.Samples(), PhaseBlock<uint8_t>(16, 16, [](int phase) { return kPredA[0][0][phase]; }));
        EXPECT_EQ(dst8.Samples(), PhaseBlock<uint8_t>(8, 8, [](int phase) { return kPredA[0][0][phase]; }));
        EXPECT_TRUE(dst16.GuardsIntact());
        EXPECT_TRUE(dst8.GuardsIntact());
    }
}

// Residual tiles with the clip decided at both ends; the sum saturates to 16
// bits, so 32767 on any prediction is 255 and -32768 is 0.
constexpr Tile<int16_t> kResiduals[] = {{{0, 60}, {-300, 32767}}, {{-32768, 154}, {-41, -1}}};

// clip(p + e) to 0..255, written out per phase from the hand tables.
uint8_t Clipped(int p, int e) { return static_cast<uint8_t>(p + e < 0 ? 0 : p + e > 255 ? 255 : p + e); }

// The residual lives in a plane of bytes, where the 16-bit sample x starts at byte 2 * x. It is
// copied with memcpy because the layout may put that byte at an odd address.
void FillResidualTile(Plane<uint8_t>& residual, const Tile<int16_t>& tile) {
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) memcpy(&residual.at(2 * x, y), &tile[y & 1][x & 1], 2);
}

TEST(BlockOpsReview, ResidualAdditionHandValues) {
    for (const Tile<int16_t>& e : kResiduals)
        for (size_t li = 0; li < StandardLayouts().size(); ++li) {
            for (const SourceTile& tile : kSourceTiles)
                for (int32_t axes = 0; axes < 4; ++axes)
                    for (int32_t r = 0; r < 2; ++r) {
                        const int32_t k = kHighBits[(li + static_cast<size_t>(axes)) % std::size(kHighBits)];
                        SCOPED_TRACE(testing::Message() << tile.name << " axes " << axes + 4 * k << " rounding "
                                                        << r + 2 * k << " layout " << li << " residual "
                                                        << e[0][0]);
                        const int position = kAxesPosition[axes];
                        // The same plane is filled as bytes and then handed over through
                        // Residual(), with its pitch still the one of the byte plane.
                        auto residual = LayoutResidual(LayoutAt(li));
                        FillResidualTile(residual, e);
                        auto ref = ReferencePlane(LayoutAt(li + 1), 8, 8, position);
                        auto dst = MakePlane<uint8_t>(LayoutAt(li + 2), 8, 8);
                        FillTile(ref, tile.tile);
                        ASSERT_EQ(StatusOk,
                                  zvoiAdd8x8HP_16s8u_C1RS(Residual(residual), residual.pitch(), ref.base(),
                                                          ref.pitch(), dst.base(), dst.pitch(), axes + 4 * k,
                                                          r + 2 * k));
                        // The residuals meet the limits exactly as well as far outside them: 101 +
                        // 154 is 255 and needs no clipping, tile D gives 1 - 1 = 0 at phase 3, and
                        // 201 - 300 must become 0.
                        EXPECT_EQ(dst.Samples(), PhaseBlock<uint8_t>(8, 8, [&](int phase) {
                                      return Clipped(tile.pred[position][r][phase], e[phase >> 1][phase & 1]);
                                  }));
                        EXPECT_TRUE(dst.GuardsIntact());
                    }
            // This export adds the residual to the block it is given, with no axes or rounding, so
            // it runs once for each layout and residual, outside the loops above.
            SCOPED_TRACE(testing::Message() << "in place, layout " << li << " residual " << e[0][0]);
            auto residual = LayoutResidual(LayoutAt(li));
            FillResidualTile(residual, e);
            auto block = MakePlane<uint8_t>(LayoutAt(li + 1), 8, 8);
            FillTile(block, kTileA);
            ASSERT_EQ(StatusOk, zvoiAdd8x8_16s8u_C1IRS(Residual(residual), residual.pitch(), block.base(),
                                                       block.pitch()));
            // The expectation comes from the constant tile, because by now the block holds the
            // sums.
            EXPECT_EQ(block.Samples(), PhaseBlock<uint8_t>(8, 8, [&](int phase) {
                          return Clipped(kTileA[phase >> 1][phase & 1], e[phase >> 1][phase & 1]);
                      }));
            EXPECT_TRUE(block.GuardsIntact());
        }
}

// ---- Averages ----

// (a + b + 1) >> 1 of tiles A and B: (0 + 10 + 1) >> 1, (101 + 21 + 1) >> 1,
// (201 + 31 + 1) >> 1, (40 + 60 + 1) >> 1.
constexpr int kAverageAB[4] = {5, 61, 116, 50};

TEST(BlockOpsReview, AveragesHandValues) {
    struct AverageSize {
        int n;
        StatusCode (*inPlace)(const uint8_t*, int32_t, uint8_t*, int32_t);
        StatusCode (*twoBlocks)(const uint8_t*, int32_t, const uint8_t*, int32_t, uint8_t*, int32_t);
    };
    const AverageSize sizes[] = {{16, zvoiAverage16x16_8u_C1IR, zvoiAverage16x16_8u_C1R},
                                 {8, zvoiAverage8x8_8u_C1IR, zvoiAverage8x8_8u_C1R}};
    for (const AverageSize& s : sizes)
        for (size_t li = 0; li < StandardLayouts().size(); ++li) {
            SCOPED_TRACE(testing::Message() << s.n << "x" << s.n << " layout " << li);
            // The same for all layouts, since a sample's phase depends on its coordinates and not
            // on where the plane lies in memory.
            const std::vector<uint8_t> expected =
                PhaseBlock<uint8_t>(s.n, s.n, [](int phase) { return kAverageAB[phase]; });
            auto a = MakePlane<uint8_t>(LayoutAt(li), s.n, s.n);
            auto b = MakePlane<uint8_t>(LayoutAt(li + 1), s.n, s.n);
            auto dst = MakePlane<uint8_t>(LayoutAt(li + 2), s.n, s.n);
            FillTile(a, kTileA);
            FillTile(b, kTileB);
            ASSERT_EQ(StatusOk, s.twoBlocks(a.base(), a.pitch(), b.base(), b.pitch(), dst.base(), dst.pitch()));
            EXPECT_EQ(dst.Samples(), expected);
            EXPECT_TRUE(dst.GuardsIntact());
            // Must follow the two-block call: it overwrites b, which that call reads.
            ASSERT_EQ(StatusOk, s.inPlace(a.base(), a.pitch(), b.base(), b.pitch()));
            EXPECT_EQ(b.Samples(), expected);
            EXPECT_EQ(a.Samples(),
                      PhaseBlock<uint8_t>(s.n, s.n, [](int phase) { return kTileA[phase >> 1][phase & 1]; }));
            EXPECT_TRUE(b.GuardsIntact());
        }
}

// ---- Subtraction ----

// Tile A minus tile B for 8-bit samples; for 16-bit samples the differences
// 0 - 1, 65535 - 0, 32768 - 0 and 40 - 65535 taken modulo 65536.
constexpr int kSubAB[4] = {-10, 80, 170, -20};
constexpr Tile<uint16_t> kTileA16 = {{0, 65535}, {32768, 40}};
constexpr Tile<uint16_t> kTileB16 = {{1, 0}, {0, 65535}};
// The last entry is 40 - 65535 = -65495, and adding 65536 gives 41. A subtraction that saturated
// would give -32768 there, so this phase tells the two apart.
constexpr int kSubAB16[4] = {-1, -1, -32768, 41};

// T is the sample type of the sources; the differences are 16-bit signed for both. expected is
// indexed by phase, and n must be the block size of f, or the export would write outside the
// planes or leave part of them unset.
template <class T>
void ExpectSubtraction(const char* name, int n,
                       StatusCode (*f)(const T*, int32_t, const T*, int32_t, int16_t*, int32_t), const Tile<T>& a,
                       const Tile<T>& b, const int (&expected)[4]) {
    for (size_t li = 0; li < StandardLayouts().size(); ++li) {
        SCOPED_TRACE(testing::Message() << name << " layout " << li);
        auto s1 = MakePlane<T>(LayoutAt(li), n, n);
        auto s2 = MakePlane<T>(LayoutAt(li + 1), n, n);
        auto d = MakePlane<int16_t>(LayoutAt(li + 2), n, n);
        FillTile(s1, a);
        FillTile(s2, b);
        // The first source is the one subtracted from: tile A minus tile B gives -10 at phase 0,
        // and swapped operands would give 10.
        ASSERT_EQ(StatusOk, f(s1.base(), s1.pitch(), s2.base(), s2.pitch(), d.base(), d.pitch()));
        EXPECT_EQ(Values(d), PhaseBlock<int16_t>(n, n, [&](int phase) { return expected[phase]; }));
        EXPECT_TRUE(d.GuardsIntact());
    }
}

// The 8-bit sizes share one table and the 16-bit sizes another, as the expected values depend on
// the phase and not on the block size.
TEST(BlockOpsReview, SubtractionHandValues) {
    ExpectSubtraction<uint8_t>("Sub16x16_8u16s", 16, zvoiSub16x16_8u16s_C1R, kTileA, kTileB, kSubAB);
    ExpectSubtraction<uint8_t>("Sub8x8_8u16s", 8, zvoiSub8x8_8u16s_C1R, kTileA, kTileB, kSubAB);
    ExpectSubtraction<uint8_t>("Sub4x4_8u16s", 4, zvoiSub4x4_8u16s_C1R, kTileA, kTileB, kSubAB);
    ExpectSubtraction<uint16_t>("Sub8x8_16u16s", 8, zvoiSub8x8_16u16s_C1R, kTileA16, kTileB16, kSubAB16);
    ExpectSubtraction<uint16_t>("Sub4x4_16u16s", 4, zvoiSub4x4_16u16s_C1R, kTileA16, kTileB16, kSubAB16);
}

}  // namespace
}  // namespace zvopix::test
