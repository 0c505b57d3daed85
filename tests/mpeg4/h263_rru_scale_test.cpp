// H.263 reduced-resolution update scaling: the worked blocks, both directions
// against the models over the layouts (odd byte pitches included), and the
// refusals.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "tests/support/block_operands.h"
#include "tests/support/ref_h263_rru_scale.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

// A square block stored row by row without gaps, starting at zero.
struct Block {
    explicit Block(int n) : size(n), v(static_cast<size_t>(n) * n, 0) {}
    int size;
    std::vector<int16_t> v;
    int16_t& at(int r, int c) { return v[static_cast<size_t>(r * size + c)]; }
    // In bytes, not samples: 16 for an 8x8 block and 32 for a 16x16 one.
    int32_t pitch() const { return 2 * size; }
};

Block Up(const Block& in) {
    Block out(16);
    EXPECT_EQ(zvoiUpsampleFour8x8_H263_16s_C1R(in.v.data(), 16, out.v.data(), 32), StatusOk);
    return out;
}

// Negative constants do not stay constant, because the positive rounding term is added before
// dividing toward zero. For -7 the inside gives (-112 + 8) / 16 = -6 while the corners keep -7.
TEST(UpsampleFour8x8, ConstantBlocks) {
    for (int16_t value : {0, 5, 1000, 32767, -1, -7, -32768}) {
        Block in(8);
        for (int16_t& s : in.v) s = value;
        Block out = Up(in);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Corners copy the nearest sample, the other border samples blend two, and the
                // inside blends four.
                const bool corner = (x == 0 || x == 15) && (y == 0 || y == 15);
                const bool edge = x == 0 || x == 15 || y == 0 || y == 15;
                // Truncation toward zero: (16v + 8) / 16 and (4v + 2) / 4.
                const int32_t expected = corner ? value : edge ? (4 * value + 2) / 4 : (16 * value + 8) / 16;
                ASSERT_EQ(out.at(y, x), expected) << "value " << value << " at " << x << "," << y;
            }
    }
}

// One nonzero input shows each weight by itself.
TEST(UpsampleFour8x8, SingleValueSpreads) {
    struct Case {
        int r, c;
        int16_t o;
    };
    Block in(8);
    in.at(0, 0) = 16;
    Block out = Up(in);
    // The border at (0, 1) is (3 * 16 + 2) / 4 = 12 and the inside at (1, 1) is (9 * 16 + 8) / 16
    // = 9. At (3, 3) the sample no longer contributes.
    const Case plus[] = {{0, 0, 16}, {0, 1, 12}, {1, 0, 12}, {1, 1, 9}, {0, 2, 4}, {2, 2, 1}, {2, 1, 3}, {3, 3, 0}};
    for (const Case& c : plus) EXPECT_EQ(out.at(c.r, c.c), c.o) << c.r << "," << c.c;
    in.at(0, 0) = -16;
    out = Up(in);
    // The signs are not mirrored: (-48 + 2) / 4 = -11 where the positive case gives 12.
    const Case minus[] = {{0, 0, -16}, {0, 1, -11}, {1, 1, -8}, {0, 2, -3}, {2, 2, 0}};
    for (const Case& c : minus) EXPECT_EQ(out.at(c.r, c.c), c.o) << c.r << "," << c.c;
}

// The result is the sum plus 2, wrapped to 16 bits, then shifted right by 2 with its sign. Four
// times 16383 plus 2 is 65534, which wraps to -2 and gives -1.
TEST(DownsampleFour16x16, WorkedMeansAndTheWrap) {
    struct Case {
        int16_t s[4];
        int16_t o;
    };
    const Case cases[] = {{{1, 1, 1, 0}, 1},   {{1, 0, 0, 0}, 0},           {{-1, -1, -1, 0}, -1},
                          {{-1, 0, 0, 0}, 0},  {{16383, 16383, 16383, 16383}, -1}, {{-32768, -32768, 0, 0}, 0},
                          {{100, 101, 102, 103}, 102}};
    for (const Case& c : cases) {
        Block in(16);
        // Rows 6 and 7 with columns 10 and 11 form the group behind output (3, 5); the other
        // outputs must be 0.
        in.at(6, 10) = c.s[0];
        in.at(6, 11) = c.s[1];
        in.at(7, 10) = c.s[2];
        in.at(7, 11) = c.s[3];
        Block out(8);
        for (int16_t& o : out.v) o = 99;
        ASSERT_EQ(zvoiDownsampleFour16x16_H263_16s_C1R(in.v.data(), 32, out.v.data(), 16), StatusOk);
        for (int r = 0; r < 8; ++r)
            for (int col = 0; col < 8; ++col)
                ASSERT_EQ(out.at(r, col), r == 3 && col == 5 ? c.o : 0) << c.s[0] << " at " << r << "," << col;
    }
}

using Scaler = StatusCode (*)(const int16_t*, int32_t, int16_t*, int32_t);
using Model = void (*)(const int16_t*, int32_t, int16_t*, int32_t);

// Compares one direction with its model for each pair of source and destination layouts and three
// value ranges.
void WalkLayouts(const char* name, Scaler fn, Model model, int inSize, int outSize) {
    uint64_t seed = kDefaultSeed;
    for (const LayoutPair& lp : AllLayoutPairs())
        for (int range = 0; range < 3; ++range) {
            ++seed;
            SCOPED_TRACE(testing::Message() << name << " seed " << seed << " range " << range);
            Rng rng(seed);
            auto src = LayoutResidual(StandardLayouts()[lp.first], inSize, inSize);
            auto dst = LayoutResidual(StandardLayouts()[lp.second], outSize, outSize);
            // The last range spans the full 16 bits, where sums can overflow; its lower bound is
            // -32768, not -lim.
            const int lim = range == 0 ? 255 : range == 1 ? 2048 : 32767;
            FillResidual(src, rng, range == 2 ? -32768 : -lim, lim);
            FillResidual(dst, rng, -50, 50);
            std::vector<int16_t> expected(static_cast<size_t>(outSize) * outSize);
            // The expected block is packed, and its pitch is in bytes, two per sample.
            model(Residual(src), src.pitch(), expected.data(), 2 * outSize);
            ASSERT_EQ(fn(Residual(src), src.pitch(), reinterpret_cast<int16_t*>(dst.base()), dst.pitch()), StatusOk);
            std::vector<int16_t> got(expected.size());
            // The plane is addressed in bytes and its rows may start at odd addresses, so each row
            // is copied with memcpy instead of being read as int16_t.
            for (int y = 0; y < outSize; ++y) memcpy(&got[static_cast<size_t>(y * outSize)], &dst.at(0, y), 2 * outSize);
            ASSERT_EQ(got, expected);
            ASSERT_TRUE(dst.GuardsIntact());
        }
}

TEST(RruScale, MatchesModelsInEveryLayout) {
    WalkLayouts("up", zvoiUpsampleFour8x8_H263_16s_C1R, RefUpsampleFour8x8, 8, 16);
    WalkLayouts("down", zvoiDownsampleFour16x16_H263_16s_C1R, RefDownsampleFour16x16, 16, 8);
}

TEST(RruScale, NullPointersWriteNothing) {
    for (Scaler fn : {zvoiUpsampleFour8x8_H263_16s_C1R, zvoiDownsampleFour16x16_H263_16s_C1R}) {
        // The scalers have one source, so the middle operand of the helper's callback is dropped.
        // A pitch of 32 bytes covers a row of 16 samples, the wider side in either direction.
        ExpectNullPointersWriteNothing("scale", 5, [fn](const uint8_t* a, const uint8_t*, uint8_t* w) {
            return fn(reinterpret_cast<const int16_t*>(a), 32, reinterpret_cast<int16_t*>(w), 32);
        });
    }
}

}  // namespace
}  // namespace zvopix::test
