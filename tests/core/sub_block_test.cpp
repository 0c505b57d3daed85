/*
 * Tests kernels that subtract one square block from another and store int16_t differences. Rows
 * from SubBlockRows carry the kernel, its export and a reference model; the random test runs
 * kernel and export on the same operands, while the remaining tests call the export held in
 * row.param. Random operands are compared with the model, and constant or tiled operands with
 * numbers worked out by hand, so a mistake shared by kernel and model still shows. Pitches are in
 * bytes, and guarded runs take the placement of their operands from StandardLayouts.
 */
#include <gtest/gtest.h>

#include <stdint.h>

#include <vector>

#include "tests/support/phase_tiles.h"
#include "tests/support/plane.h"
#include "tests/support/rng.h"
#include "tests/support/sub_block_rows.h"
#include "zvopix/core.h"

namespace zvopix::test {
namespace {

// Wraps the index, so a loop over li can ask for li + 1 and li + 2 without a bound check. With a
// list of five, li = 4 would pair layouts 4, 0 and 1. The reference points into the list, which
// has to outlive it.
const Layout& LayoutAt(size_t i) { return StandardLayouts()[i % StandardLayouts().size()]; }

// A row's kernel and its export over operands in three layouts, four fills
// each, against the model.
template <class T>
void CheckAgainstModel(const SubBlockRow<T>& row, int64_t maxSample) {
    // The samples depend on the seed and on the order of the draws, so an added draw changes the
    // operands that follow it.
    Rng rng;
    SCOPED_TRACE(testing::Message() << row.name << " seed " << kDefaultSeed);
    const int n = row.shape.width;
    for (size_t li = 0; li < StandardLayouts().size(); ++li) {
        SCOPED_TRACE(testing::Message() << "layout " << li);
        const Layout &l1 = LayoutAt(li), &l2 = LayoutAt(li + 1), &ld = LayoutAt(li + 2);
        Plane<T> src1(n, n, LayoutPitch<T>(l1, n), l1.edge, l1.misalign);
        Plane<T> src2(n, n, LayoutPitch<T>(l2, n), l2.edge, l2.misalign);
        Plane<int16_t> dst(n, n, LayoutPitch<int16_t>(ld, n), ld.edge, ld.misalign);
        for (int round = 0; round < 4; ++round) {
            FillRandom(src1, rng, 0, maxSample);
            FillRandom(src2, rng, 0, maxSample);
            // The model writes a packed block, hence a pitch of 2 * n bytes for n int16_t values
            // per row. Kernel and export are both compared with this one result.
            std::vector<int16_t> expected(static_cast<size_t>(n * n));
            row.ref(n, n, src1.base(), src1.pitch(), src2.base(), src2.pitch(), expected.data(), 2 * n);
            for (const bool viaExport : {false, true}) {
                SCOPED_TRACE(viaExport ? "export" : "kernel");
                // Fresh noise before each run removes the kernel's correct output, which would
                // otherwise hide an export that writes nothing.
                FillRandom(dst, rng, INT16_MIN, INT16_MAX);
                const SubBlockKernel<T> f = viaExport ? row.param : row.fn;
                // ASSERT_EQ returns from this helper alone, so the calling loop still goes on to
                // the next row.
                ASSERT_EQ(StatusOk, f(src1.base(), src1.pitch(), src2.base(), src2.pitch(), dst.base(), dst.pitch()));
                EXPECT_EQ(Values(dst), expected);
                EXPECT_TRUE(dst.GuardsIntact());
            }
        }
    }
}

TEST(SubBlock, EveryRowMatchesTheModelInEveryLayout) {
    // The bound is the largest sample of the type, so the 16-bit rows also meet differences that
    // do not fit in int16_t.
    for (const auto& row : SubBlockRows<uint8_t>()) CheckAgainstModel(row, 255);
    for (const auto& row : SubBlockRows<uint16_t>()) CheckAgainstModel(row, 65535);
}

// The first source is the minuend: swapping the sources negates the block.
TEST(SubBlock, EightBitExtremesAndSwap) {
    Rng rng;
    for (const auto& row : SubBlockRows<uint8_t>()) {
        SCOPED_TRACE(row.name);
        const auto f = row.param;
        const int n = row.shape.width;
        const size_t count = static_cast<size_t>(n * n);
        Plane<uint8_t> a(n, n), b(n, n);
        Plane<int16_t> d(n, n), e(n, n);
        a.FillValue(0);
        b.FillValue(255);
        f(a.base(), a.pitch(), b.base(), b.pitch(), d.base(), d.pitch());
        EXPECT_EQ(d.Samples(), std::vector<int16_t>(count, -255));
        f(b.base(), b.pitch(), a.base(), a.pitch(), d.base(), d.pitch());
        EXPECT_EQ(d.Samples(), std::vector<int16_t>(count, 255));
        a.Fill(rng, 0, 255);
        b.Fill(rng, 0, 255);
        f(a.base(), a.pitch(), b.base(), b.pitch(), d.base(), d.pitch());
        f(b.base(), b.pitch(), a.base(), a.pitch(), e.base(), e.pitch());
        std::vector<int16_t> negated = e.Samples();
        // Differences of 8-bit samples stay within -255 to 255, so this negation is exact; -32768,
        // which has no positive counterpart, cannot occur.
        for (int16_t& v : negated) v = static_cast<int16_t>(-v);
        EXPECT_EQ(d.Samples(), negated);
    }
}

// The result is the low 16 bits of the difference read as signed: 65535 - 0 gives -1 and 0 - 65535
// gives 1. Saturation would give 32767 and -32768 instead and fail here.
TEST(SubBlock, SixteenBitDifferencesWrap) {
    struct Case {
        uint16_t a, b;
        int16_t d;
    };
    const Case cases[] = {{0, 1, -1},         {65535, 0, -1},     {0, 65535, 1},
                          {32767, 0, 32767},  {32768, 0, -32768}, {65535, 65535, 0}};
    for (const auto& row : SubBlockRows<uint16_t>()) {
        const auto f = row.param;
        const int n = row.shape.width;
        Plane<uint16_t> a(n, n), b(n, n);
        Plane<int16_t> d(n, n);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << row.name << ": " << c.a << " - " << c.b);
            a.FillValue(c.a);
            b.FillValue(c.b);
            ASSERT_EQ(StatusOk, f(a.base(), a.pitch(), b.base(), b.pitch(), d.base(), d.pitch()));
            EXPECT_EQ(d.Samples(), std::vector<int16_t>(static_cast<size_t>(n * n), c.d));
        }
    }
}

// Nulls one pointer at a time, then all three, and keeps the pitches valid so that the null is the
// sole reason to refuse the call.
template <class T>
void CheckNullPointers(const SubBlockRow<T>& row) {
    const auto f = row.param;
    const int n = row.shape.width;
    Plane<T> a(n, n), b(n, n);
    Plane<int16_t> d(n, n);
    // These sources would give 1 - 2 = -1, so a destination still full of 77 shows that nothing
    // was stored.
    a.FillValue(1);
    b.FillValue(2);
    d.FillValue(77);
    struct Case {
        const char* what;
        bool src1, src2, dst;
    };
    for (const Case& c : {Case{"first source", false, true, true}, Case{"second source", true, false, true},
                          Case{"destination", true, true, false}, Case{"all", false, false, false}}) {
        SCOPED_TRACE(testing::Message() << row.name << ": null " << c.what);
        EXPECT_EQ(StatusNullPointer, f(c.src1 ? a.base() : nullptr, a.pitch(), c.src2 ? b.base() : nullptr,
                                                b.pitch(), c.dst ? d.base() : nullptr, d.pitch()));
        EXPECT_EQ(d.Samples(), std::vector<int16_t>(static_cast<size_t>(n * n), 77));
    }
}

TEST(SubBlock, NullPointersWriteNothing) {
    for (const auto& row : SubBlockRows<uint8_t>()) CheckNullPointers(row);
    for (const auto& row : SubBlockRows<uint16_t>()) CheckNullPointers(row);
}

// Hand-computed values over 2x2-tiled operands (tests/support/phase_tiles.h).
namespace hand_values {

using namespace phase_tiles;

// Tile A minus tile B for 8-bit samples; for 16-bit samples the differences
// 0 - 1, 65535 - 0, 32768 - 0 and 40 - 65535 taken modulo 65536.
constexpr int kSubAB[4] = {-10, 80, 170, -20};
constexpr Tile<uint16_t> kTileA16 = {{0, 65535}, {32768, 40}};
constexpr Tile<uint16_t> kTileB16 = {{1, 0}, {0, 65535}};
// 40 - 65535 = -65495, and adding 65536 gives 41. The entries follow the tile read row by row,
// which is how the phase indexes them.
constexpr int kSubAB16[4] = {-1, -1, -32768, 41};

// Repeats a 2x2 tile over both sources, so the expected block is four numbers picked by phase and
// no model is needed. Taking the array by reference fixes its length at four when compiling.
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
        ASSERT_EQ(StatusOk, f(s1.base(), s1.pitch(), s2.base(), s2.pitch(), d.base(), d.pitch()));
        EXPECT_EQ(Values(d), PhaseBlock<int16_t>(n, n, [&](int phase) { return expected[phase]; }));
        EXPECT_TRUE(d.GuardsIntact());
    }
}

TEST(SubBlock, SubtractionHandValues) {
    for (const auto& row : SubBlockRows<uint8_t>())
        ExpectSubtraction<uint8_t>(row.name.c_str(), row.shape.width, row.param, kTileA, kTileB, kSubAB);
    for (const auto& row : SubBlockRows<uint16_t>())
        ExpectSubtraction<uint16_t>(row.name.c_str(), row.shape.width, row.param, kTileA16, kTileB16, kSubAB16);
}

}  // namespace hand_values

}  // namespace
}  // namespace zvopix::test
