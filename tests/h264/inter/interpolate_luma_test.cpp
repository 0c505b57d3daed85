/*
 * Checks 8-bit H.264 luma interpolation: the kernel table, the plain export, and the Top and
 * Bottom exports that repeat a frame's edge row. ExpectLumaMatches is the shared path: it sizes
 * the source to the exact reference area, fills it from a seed, runs the model and the callable
 * under test on the same samples, then compares blocks and guards. The remaining tests build their
 * own planes for hand-computed values, replaced rows and refusals. Source pointers passed to the
 * code under test address the block's sample (0, 0), not the start of the area, so margins must
 * exist around it wherever a fraction needs them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "h264/inter/interpolate_luma.h"
#include "tests/support/block_operands.h"
#include "tests/support/ref_h264_interp.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

// The slot test casts a remainder of 3 to this type, so the values must stay 0, 1 and 2, and a new
// one needs a larger divisor there.
enum class Data { Random, Extreme, Uniform };

struct Footprint {
    int left, top, w, h;  // columns left of and rows above G(0, 0); area size
};
// The six taps need two samples before and three after the current one, only along an axis with a
// fraction. An 8x4 block at dx 1, dy 0 gives left 2, top 0 and an area of 13x4.
Footprint LumaFootprint(int w, int h, int dx, int dy) {
    return {dx ? 2 : 0, dy ? 2 : 0, dx ? w + 5 : w, dy ? h + 5 : h};
}

// Samples of only 0 and 255 push the filter sums towards their limits, 42 * 255 = 10710 and -10 *
// 255 = -2550, so that clipping at both ends is exercised.
void FillData(Plane<uint8_t>& p, Rng& rng, Data data) {
    if (data == Data::Random) p.Fill(rng, 0, 255);
    else if (data == Data::Extreme)
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) p.at(x, y) = rng.Bit() ? 255 : 0;
    else p.FillValue(static_cast<uint8_t>(rng.Byte()));
}

// A source holding exactly the position's reference area and a guarded
// destination, each in its layout; the kernel against the model.
using LumaCall = std::function<void(const uint8_t* src, int32_t srcStep, uint8_t* dst, int32_t dstStep)>;
void ExpectLumaMatches(int w, int h, int dx, int dy, const Layout& sl, const Layout& dl, Data data, uint64_t seed,
                       const LumaCall& call) {
    // The generator is local and starts from the seed, so two calls with the same arguments and
    // seed see identical samples. The slot test relies on this to give kernel and export the same
    // input.
    Rng rng(seed);
    const Footprint f = LumaFootprint(w, h, dx, dy);
    auto src = LayoutPlane(sl, f.w, f.h);
    FillData(src, rng, data);
    auto dst = LayoutPlane(dl, w, h);
    const uint8_t* g = &src.at(f.left, f.top);
    std::vector<uint8_t> expected(static_cast<size_t>(w * h));
    RefInterpolateLuma(g, src.pitch(), expected.data(), w, dx, dy, w, h);
    // The callable returns void, as gtest's ASSERT macros require. A failed ASSERT inside it
    // leaves only the callable, and the comparisons below still run.
    call(g, src.pitch(), dst.base(), dst.pitch());
    EXPECT_EQ(dst.Samples(), expected);
    EXPECT_TRUE(dst.GuardsIntact());
}

const int kWidths[] = {4, 8, 16};

// Every slot of the table, straight and through the plain export, at every
// served width and the heights 4..16, in every source layout against a
// rotating destination layout, on random, 0/255 and uniform samples.
TEST(InterpolateLuma8u, EverySlotMatchesModel) {
    const auto& layouts = StandardLayouts();
    uint64_t seed = kDefaultSeed;
    for (int slot = 0; slot < 64; ++slot)
        for (int h = 4; h <= 16; h += 4)
            for (size_t li = 0; li < layouts.size(); ++li) {
                // Bits 4 and 5 of the slot select the width, and the fourth group is width 16
                // again. Slot 27 is 16 + 8 + 3: width 8, dy 2, dx 3.
                const int w = kWidths[slot >> 4 == 3 ? 2 : slot >> 4];
                const int dx = slot & 3, dy = (slot >> 2) & 3;
                // The heights 4, 8, 12 leave remainders 1, 2, 0, so any one layout meets all three
                // kinds of data as the height grows.
                const Data data = static_cast<Data>((li + static_cast<size_t>(h)) % 3);
                const Layout& sl = layouts[li];
                // Shifting by the slot pairs a source layout with a different destination layout
                // from one slot to the next; at slot 0 the two are equal.
                const Layout& dl = layouts[(li + static_cast<size_t>(slot)) % layouts.size()];
                ++seed;
                SCOPED_TRACE(testing::Message() << "slot " << slot << " " << w << "x" << h << " layout " << li
                                                << " data " << static_cast<int>(data) << " seed " << seed);
                ExpectLumaMatches(w, h, dx, dy, sl, dl, data, seed,
                                  [&](const uint8_t* s, int32_t ss, uint8_t* d, int32_t ds) {
                                      InterpKernelArgs a;
                                      a.src = s;
                                      a.srcStep = ss;
                                      a.dst = d;
                                      a.dstStep = ds;
                                      a.dx = a.dy = a.width = -1;  // kernels never read these
                                      a.height = h;
                                      InterpLumaKernels_8u[static_cast<size_t>(slot)](&a);
                                  });
                // The export is given a width, not a slot, and slots 32..47 have already asked it
                // for width 16 at all sixteen positions.
                if (slot >= 48) continue;
                ExpectLumaMatches(w, h, dx, dy, sl, dl, data, seed,
                                  [&](const uint8_t* s, int32_t ss, uint8_t* d, int32_t ds) {
                                      ASSERT_EQ(zvoiInterpolateLuma_H264_8u_C1R(s, ss, d, ds, dx, dy, w, h), StatusOk);
                                  });
            }
}

// A tall block runs the centre kernels over several strips of scratch.
TEST(InterpolateLuma8u, TallPlainBlockMatchesModel) {
    uint64_t seed = kDefaultSeed + 1000;
    for (int w : kWidths)
        for (int pos = 0; pos < 16; ++pos) {
            ++seed;
            SCOPED_TRACE(testing::Message() << w << "x64 position " << pos << " seed " << seed);
            // Only the plain export is used for this height: the refusal test expects Top and
            // Bottom to reject a height of 20, which the plain form accepts.
            ExpectLumaMatches(w, 64, pos & 3, pos >> 2, StandardLayouts()[4], StandardLayouts()[2], Data::Random,
                              seed, [&](const uint8_t* s, int32_t ss, uint8_t* d, int32_t ds) {
                                  ASSERT_EQ(zvoiInterpolateLuma_H264_8u_C1R(s, ss, d, ds, pos & 3, pos >> 2, w, 64),
                                            StatusOk);
                              });
        }
}

// Hand-computed values of output sample (0, 0) from its 6 x 6 window.
TEST(InterpolateLuma8u, KnownAnswers) {
    struct Case {
        int dx, dy;
        uint8_t rows[6][6];  // rows y - 2..y + 3, columns x - 2..x + 3
        uint8_t expected;
    };
    constexpr uint8_t kMax[6] = {255, 0, 255, 255, 0, 255}, kMin[6] = {0, 255, 0, 0, 255, 0}, kZero[6] = {};
    // Builds the window from six row patterns and leaves the other members zero; add fills in the
    // position and the expected value.
    auto rows = [](const uint8_t* r0, const uint8_t* r1, const uint8_t* r2, const uint8_t* r3, const uint8_t* r4,
                   const uint8_t* r5) {
        Case c{};
        const uint8_t* r[6] = {r0, r1, r2, r3, r4, r5};
        for (int i = 0; i < 6; ++i)
            for (int k = 0; k < 6; ++k) c.rows[i][k] = r[i][k];
        return c;
    };
    std::vector<Case> cases;
    auto add = [&](Case c, int dx, int dy, uint8_t e) {
        c.dx = dx;
        c.dy = dy;
        c.expected = e;
        cases.push_back(c);
    };
    // b over 255, 0, 255, 255, 0, 255: (10710 + 16) >> 5 = 335, clipped.
    add(rows(kZero, kZero, kMax, kZero, kZero, kZero), 2, 0, 255);
    // j from the unclipped sums: (20 * 10710 + 512) >> 10 = 209 (159 from clipped b).
    add(rows(kZero, kZero, kMax, kZero, kZero, kZero), 2, 2, 209);
    // The saturating centre patterns give the exact clipped value.
    add(rows(kMax, kMin, kMax, kMax, kMin, kMax), 2, 2, 255);
    // Here the row sums are -10 and 42 times 255 in turn, which gives -840 * 255 for the centre,
    // far below zero. The case before it gives 1864 * 255, or 464 after rounding and shifting, so
    // both clip.
    add(rows(kMin, kMax, kMin, kMin, kMax, kMin), 2, 2, 0);
    // Quarter positions average two clipped values. Here both b and j clip to 255; in the next
    // case h and j both clip to 0.
    add(rows(kMax, kMin, kMax, kMax, kMin, kMax), 2, 1, 255);
    add(rows(kMin, kMax, kMin, kMin, kMax, kMin), 1, 2, 0);
    // Only G = 1 in a zero neighbourhood: b = (20 + 16) >> 5 = 1, a = c = 1.
    constexpr uint8_t kG[6] = {0, 0, 1, 0, 0, 0};
    add(rows(kZero, kZero, kG, kZero, kZero, kZero), 2, 0, 1);
    add(rows(kZero, kZero, kG, kZero, kZero, kZero), 1, 0, 1);
    // c averages b with the sample to the right of G, which is 0: (0 + 1 + 1) >> 1 = 1. Without
    // the rounding term it would be 0.
    add(rows(kZero, kZero, kG, kZero, kZero, kZero), 3, 0, 1);
    // The width selects a different group of kernels, so the same windows are repeated for all
    // three widths.
    for (int w : kWidths)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "width " << w << " position " << c.dx << "," << c.dy << " expected "
                                            << int{c.expected});
            // The window of output (0, 0) in a zero area; the block's other samples are not looked at.
            Plane<uint8_t> src(w + 5, 4 + 5);
            src.FillValue(0);
            for (int i = 0; i < 6; ++i)
                for (int k = 0; k < 6; ++k) src.at(k, i) = c.rows[i][k];
            Plane<uint8_t> dst(w, 4);
            ASSERT_EQ(zvoiInterpolateLuma_H264_8u_C1R(&src.at(2, 2), src.pitch(), dst.base(), dst.pitch(), c.dx,
                                                      c.dy, w, 4),
                      StatusOk);
            // Converted to int so that a failure prints numbers and not characters.
            EXPECT_EQ(int{dst.at(0, 0)}, int{c.expected});
        }
    // A flat reference gives its value at every position.
    for (int pos = 0; pos < 16; ++pos) {
        Plane<uint8_t> src(21, 21);
        // The taps sum to 32 in one direction and 1024 in both, so (102400 + 512) >> 10 gives back
        // 100.
        src.FillValue(100);
        Plane<uint8_t> dst(16, 16);
        ASSERT_EQ(zvoiInterpolateLuma_H264_8u_C1R(&src.at(2, 2), src.pitch(), dst.base(), dst.pitch(), pos & 3,
                                                  pos >> 2, 16, 16),
                  StatusOk);
        EXPECT_EQ(dst.Samples(), std::vector<uint8_t>(256, 100)) << "position " << pos;
    }
}

// Every width, position and height with counts that replace no row, some rows
// and every row. The source plane holds the nominal area plus the rows that a
// count places the frame row on; rows beyond the frame row are never read, so
// they are filled with a value the expected block cannot hold by chance.
TEST(InterpolateLuma8u, TopAndBottomFormsReplaceRows) {
    uint64_t seed = kDefaultSeed + 2000;
    for (int w : kWidths)
        for (int h = 4; h <= 16; h += 4)
            for (int pos = 0; pos < 16; ++pos) {
                const int dx = pos & 3, dy = pos >> 2;
                const Footprint f = LumaFootprint(w, h, dx, dy);
                // Covers both sides of the limits: the area reaches two rows above the block and
                // three below, so -2 is the first count that replaces nothing for Top and -3 for
                // Bottom. h + 20 puts the frame row far beyond the area.
                const int counts[] = {-3, -2, -1, 0, 1, 2, h / 2, h - 1, h, h + 2, h + 3, h + 20};
                for (int top = 0; top < 2; ++top)
                    for (int count : counts) {
                        ++seed;
                        SCOPED_TRACE(testing::Message() << (top ? "Top " : "Bottom ") << w << "x" << h << " position "
                                                        << pos << " count " << count << " seed " << seed);
                        // Rows of the plane: the area, extended to hold the frame row.
                        const int frameRow = top ? count : h - 1 - count;
                        // For height 8 with a vertical fraction the area is rows -2..10. Bottom
                        // with count 28 puts the frame row at 7 - 28 = -21, so the plane holds
                        // rows -21..10, 32 in all, and the block starts at plane row 21.
                        const int lo = std::min(-f.top, frameRow), hi = std::max(f.h - f.top - 1, frameRow);
                        Rng rng(seed);
                        Plane<uint8_t> src(f.w, hi - lo + 1, 0, top ? Edge::Low : Edge::High);
                        src.Fill(rng, 0, 255);
                        // G(0, 0) of the block sits at plane row -lo.
                        const uint8_t* g = &src.at(f.left, -lo);
                        std::vector<uint8_t> area(static_cast<size_t>(f.w * f.h));
                        for (int r = 0; r < f.h; ++r) {
                            // Top raises rows above the frame row to it, Bottom lowers rows below
                            // it. Top with count 2 turns area rows -2..1 into copies of row 2 and
                            // keeps the rest.
                            int row = r - f.top;
                            if (top) row = std::max(row, count);
                            else row = std::min(row, h - 1 - count);
                            for (int c = 0; c < f.w; ++c)
                                area[static_cast<size_t>(r * f.w + c)] = src.at(c, row - lo);
                        }
                        std::vector<uint8_t> expected(static_cast<size_t>(w * h));
                        RefInterpolateLuma(area.data() + f.top * f.w + f.left, f.w, expected.data(), w, dx, dy, w, h);
                        Plane<uint8_t> dst(w, h);
                        // Both exports must keep the same signature for this choice to compile.
                        // Unlike the 16-bit forms, which take a record and then the count, they
                        // take the count between dy and the width.
                        const auto fn = top ? zvoiInterpolateLumaTop_H264_8u_C1R : zvoiInterpolateLumaBottom_H264_8u_C1R;
                        ASSERT_EQ(fn(g, src.pitch(), dst.base(), dst.pitch(), dx, dy, count, w, h), StatusOk);
                        EXPECT_EQ(dst.Samples(), expected);
                        EXPECT_TRUE(dst.GuardsIntact());
                        // Without a vertical fraction the area is just the block's rows, so 0 is
                        // already enough on either side. With one, Top needs -2 and Bottom -3,
                        // where the frame row h + 2 is the area's last row.
                        const bool replacesNone = top ? count <= -f.top : count <= (dy ? -3 : 0);
                        if (replacesNone) {
                            Plane<uint8_t> plain(w, h);
                            // The plane holds the nominal area for any count, so the plain export
                            // can read from the same pointer and must agree exactly.
                            ASSERT_EQ(zvoiInterpolateLuma_H264_8u_C1R(g, src.pitch(), plain.base(), plain.pitch(), dx,
                                                                      dy, w, h),
                                      StatusOk);
                            EXPECT_EQ(dst.Samples(), plain.Samples());
                        }
                    }
            }
}

// The refusals in their order, with nothing written.
TEST(InterpolateLuma8u, RefusalsInOrderWriteNothing) {
    const std::vector<uint8_t> src(64 * 64, 9);
    // Two rows and two columns into the buffer, so the accepted case has its margins inside it.
    const uint8_t* s = src.data() + 2 * 64 + 2;
    struct Case {
        bool nullSrc, nullDst;
        int dx, dy, width, height;
        StatusCode plain, edges;
    };
    // Early rows break several rules to fix the order: null pointers, then fractions, then sizes.
    // Widths 12, 20, 24 and 28 show that a multiple of 4 is not enough. The last row separates the
    // forms: height 20 is valid for the plain export and refused by Top and Bottom.
    const Case cases[] = {
        {true, false, 9, 9, 6, 6, StatusNullPointer, StatusNullPointer},
        {false, true, 9, 9, 6, 6, StatusNullPointer, StatusNullPointer},
        {false, false, 4, 0, 6, 6, StatusBadArgument, StatusBadArgument},
        {false, false, -1, 0, 16, 16, StatusBadArgument, StatusBadArgument},
        {false, false, 0, 4, 16, 16, StatusBadArgument, StatusBadArgument},
        {false, false, 3, 3, 6, 16, StatusBadSize, StatusBadSize},
        {false, false, 3, 3, 16, 6, StatusBadSize, StatusBadSize},
        {false, false, 1, 1, 0, 16, StatusBadSize, StatusBadSize},
        {false, false, 1, 1, 12, 16, StatusBadSize, StatusBadSize},
        {false, false, 1, 1, 20, 16, StatusBadSize, StatusBadSize},
        {false, false, 1, 1, 24, 16, StatusBadSize, StatusBadSize},
        {false, false, 1, 1, 28, 16, StatusBadSize, StatusBadSize},
        {false, false, 1, 1, 16, 0, StatusBadSize, StatusBadSize},
        {false, false, 1, 1, 16, -4, StatusBadSize, StatusBadSize},
        {false, false, 1, 1, 16, 20, StatusOk, StatusBadSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy << " " << c.width << "x" << c.height);
        for (int form = 0; form < 3; ++form) {
            // 20 rows, because the plain form accepts the 16x20 case and writes the whole block.
            Plane<uint8_t> dst(16, 20);
            dst.FillValue(77);
            const uint8_t* sp = c.nullSrc ? nullptr : s;
            uint8_t* dp = c.nullDst ? nullptr : dst.base();
            const StatusCode st =
                form == 0 ? zvoiInterpolateLuma_H264_8u_C1R(sp, 64, dp, dst.pitch(), c.dx, c.dy, c.width, c.height)
                : form == 1 ? zvoiInterpolateLumaTop_H264_8u_C1R(sp, 64, dp, dst.pitch(), c.dx, c.dy, 0, c.width,
                                                                 c.height)
                            : zvoiInterpolateLumaBottom_H264_8u_C1R(sp, 64, dp, dst.pitch(), c.dx, c.dy, 0, c.width,
                                                                    c.height);
            const StatusCode want = form == 0 ? c.plain : c.edges;
            EXPECT_EQ(st, want) << "form " << form;
            // The marker 77 must survive a refusal; after an accepted call only the status counts
            // here.
            if (want != StatusOk) {
                EXPECT_EQ(dst.Samples(), std::vector<uint8_t>(16 * 20, 77)) << "form " << form;
            }
        }
    }
}

}  // namespace
}  // namespace zvopix::test
