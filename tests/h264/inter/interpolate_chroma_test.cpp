/*
 * Tests 8-bit chroma interpolation against a reference model at two levels: the kernels of a
 * 16-slot table and the plain, Top and Bottom exports. ExpectChromaMatches builds the planes, runs
 * the model and compares, while its caller supplies the call under test as a function, so kernels
 * and the plain export share one check. The edge forms build their own expected area, with
 * replaced rows already filled in. Known answers fix the rounding, and the last test fixes the
 * order of refusals.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "h264/inter/interpolate_chroma.h"
#include "tests/support/block_operands.h"
#include "tests/support/ref_h264_interp.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

// The heights each kernel width serves.
std::vector<int> ServedHeights(int w) {
    // The lists must agree with the size checks of the Top and Bottom exports: the refusal table
    // expects 2x6, 2x16 and 8x6 to be turned down.
    if (w == 2) return {2, 4, 8};
    if (w == 4) return {2, 4, 6, 8, 16};
    return {4, 8, 12, 16};
}

// Slots come in groups of four, 0 to 3 for width 2, 4 to 7 for width 4 and 8 to 15 for width 8.
// Within a group, bit 0 means a horizontal fraction and bit 1 a vertical one, so slot 6 is 4 wide
// with dy only.
int SlotWidth(int slot) { return slot < 4 ? 2 : (slot < 8 ? 4 : 8); }

// A source holding exactly the reference area (width + 1 columns only with
// dx, height + 1 rows only with dy) against an inaccessible page, and a
// guarded destination; the call against the model.
using ChromaCall = std::function<void(const uint8_t* src, int32_t srcStep, uint8_t* dst, int32_t dstStep)>;
// The same seed and layout reproduce the same source, so two calls given equal arguments are held
// to the same expected block. Samples are one byte, so the planes' pitches serve directly as
// steps, negative ones included.
void ExpectChromaMatches(int w, int h, int dx, int dy, const Layout& sl, const Layout& dl, bool extreme,
                         uint64_t seed, const ChromaCall& call) {
    Rng rng(seed);
    auto src = LayoutPlane(sl, dx ? w + 1 : w, dy ? h + 1 : h);
    // Only the two end values occur here, which puts the largest possible differences between
    // neighbours.
    if (extreme) {
        for (int y = 0; y < src.height(); ++y)
            for (int x = 0; x < src.width(); ++x) src.at(x, y) = rng.Bit() ? 255 : 0;
    } else {
        src.Fill(rng, 0, 255);
    }
    auto dst = LayoutPlane(dl, w, h);
    std::vector<uint8_t> expected(static_cast<size_t>(w * h));
    RefInterpolateChroma(src.base(), src.pitch(), expected.data(), w, dx, dy, w, h);
    // An ASSERT failing inside the call returns from that function alone, so the comparisons below
    // still run and report too.
    call(src.base(), src.pitch(), dst.base(), dst.pitch());
    EXPECT_EQ(dst.Samples(), expected);
    EXPECT_TRUE(dst.GuardsIntact());
}

// Every slot of the table, straight and through the plain export, at each
// served height, in every source layout against a rotating destination
// layout, on random and 0/255 samples, with the fractions walking 1..7.
TEST(InterpolateChroma8u, EverySlotMatchesModel) {
    const auto& layouts = StandardLayouts();
    uint64_t seed = kDefaultSeed;
    for (int slot = 0; slot < 16; ++slot)
        for (int h : ServedHeights(SlotWidth(slot)))
            for (size_t li = 0; li < layouts.size(); ++li) {
                const int w = SlotWidth(slot);
                ++seed;
                // dx changes with each seed and dy after seven, so both cover 1 to 7 without
                // moving in step. A fraction whose bit is clear stays 0, and the source then lacks
                // the additional column or row.
                const int dx = slot & 1 ? static_cast<int>(1 + seed % 7) : 0;
                const int dy = slot & 2 ? static_cast<int>(1 + (seed / 7) % 7) : 0;
                // This picks every third layout and shifts with the height: layouts 2 and 5 for h
                // = 4, layouts 1 and 4 for h = 8 would be 1 and 4 as well as for h = 2.
                const bool extreme = (li + static_cast<size_t>(h)) % 3 == 0;
                const Layout& dl = layouts[(li + static_cast<size_t>(slot)) % layouts.size()];
                SCOPED_TRACE(testing::Message() << "slot " << slot << " " << w << "x" << h << " dx " << dx << " dy "
                                                << dy << " layout " << li << " seed " << seed);
                ExpectChromaMatches(w, h, dx, dy, layouts[li], dl, extreme, seed,
                                    [&](const uint8_t* s, int32_t ss, uint8_t* d, int32_t ds) {
                                        InterpKernelArgs a;
                                        a.src = s;
                                        a.srcStep = ss;
                                        a.dst = d;
                                        a.dstStep = ds;
                                        a.dx = slot & 1 ? dx : 99;  // a kernel reads only its own fraction
                                        a.dy = slot & 2 ? dy : 99;
                                        // The width is fixed by the slot, so a kernel that looked
                                        // at this member would go wrong.
                                        a.width = -1;
                                        a.height = h;
                                        InterpChromaKernels_8u[static_cast<size_t>(slot)](&a);
                                    });
                // The export is told a width and fractions, not a slot. For slots 12 to 15 these
                // are of the same kind as for 8 to 11, so only the straight call is made for them.
                if (slot >= 12) continue;
                ExpectChromaMatches(w, h, dx, dy, layouts[li], dl, extreme, seed,
                                    [&](const uint8_t* s, int32_t ss, uint8_t* d, int32_t ds) {
                                        ASSERT_EQ(zvoiInterpolateChroma_H264_8u_C1R(s, ss, d, ds, dx, dy, w, h),
                                                  StatusOk);
                                    });
            }
}

// All 64 fraction pairs at every width, and a tall 4- and 8-wide block.
TEST(InterpolateChroma8u, EveryFractionMatchesModel) {
    uint64_t seed = kDefaultSeed + 500;
    for (int w : {2, 4, 8})
        for (int h : {4, 64})
            for (int pos = 0; pos < 64; ++pos) {
                // Width 2 serves no height above 8, so the tall block is left to widths 4 and 8.
                if (w == 2 && h == 64) continue;
                ++seed;
                SCOPED_TRACE(testing::Message() << w << "x" << h << " dx " << (pos & 7) << " dy " << (pos >> 3)
                                                << " seed " << seed);
                // The low three bits of pos are dx and the rest dy: pos 43 is dx 3, dy 5. The
                // source layout cycles with pos while the destination keeps one layout.
                ExpectChromaMatches(w, h, pos & 7, pos >> 3, StandardLayouts()[pos % 6], StandardLayouts()[2], false,
                                    seed, [&](const uint8_t* s, int32_t ss, uint8_t* d, int32_t ds) {
                                        ASSERT_EQ(zvoiInterpolateChroma_H264_8u_C1R(s, ss, d, ds, pos & 7, pos >> 3,
                                                                                    w, h),
                                                  StatusOk);
                                    });
            }
}

// The one-dimensional rounding adds 4 before the shift by 3; the
// two-dimensional value is rounded once.
TEST(InterpolateChroma8u, KnownAnswers) {
    // Two output columns with a horizontal fraction need three source columns, but dy = 0 needs no
    // third row. The first output is (4 * 10 + 4 * 20 + 4) >> 3 = 15, the second (4 * 20 + 4 * 30
    // + 4) >> 3 = 25.
    Plane<uint8_t> row(3, 2);
    const uint8_t values[3] = {10, 20, 30};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) row.at(x, y) = values[x];
    Plane<uint8_t> dst(2, 2);
    ASSERT_EQ(zvoiInterpolateChroma_H264_8u_C1R(row.base(), row.pitch(), dst.base(), dst.pitch(), 4, 0, 2, 2),
              StatusOk);
    EXPECT_EQ(dst.Samples(), (std::vector<uint8_t>{15, 25, 15, 25}));

    Plane<uint8_t> corner(3, 3);
    corner.FillValue(0);
    corner.at(1, 0) = 1;  // A = 0, B = 1, C = D = 0 for output (0, 0)
    // Only B contributes, with weight 4 * 4 = 16, and 16 + 32 = 48 is below 64, so the result is
    // 0. Rounding the horizontal pass on its own would already lift it to 1.
    ASSERT_EQ(zvoiInterpolateChroma_H264_8u_C1R(corner.base(), corner.pitch(), dst.base(), dst.pitch(), 4, 4, 2, 2),
              StatusOk);
    EXPECT_EQ(int{dst.at(0, 0)}, 0);
}

// Each width, case and served height up to 16 with counts of 0, inside the
// block, equal to the height, above it and negative. The source plane holds
// only the rows the form may read, with an inaccessible page beyond the first
// frame row (Top) or the last one (Bottom).
TEST(InterpolateChroma8u, TopAndBottomFormsReplaceRows) {
    uint64_t seed = kDefaultSeed + 2000;
    for (int w : {2, 4, 8})
        for (int h : ServedHeights(w))
            for (int kind = 0; kind < 4; ++kind) {
                const int dx = kind & 1 ? 3 : 0, dy = kind & 2 ? 5 : 0;
                // The area grows by a column or row only for a non-zero fraction, so a form that
                // read further would leave the rows and columns it is entitled to.
                const int aw = dx ? w + 1 : w, ah = dy ? h + 1 : h;
                for (int top = 0; top < 2; ++top)
                    for (int count : {-5, -1, 0, 1, h / 2, h - 1, h, h + 1, h + 7}) {
                        ++seed;
                        SCOPED_TRACE(testing::Message() << (top ? "Top " : "Bottom ") << w << "x" << h << " dx " << dx
                                                        << " dy " << dy << " count " << count << " seed " << seed);
                        // Plane rows: exactly those read, the frame row at the edge it bounds.
                        const int frameRow = top ? count : h - 1 - count;
                        // For h = 4 with dy, ah is 5. Top with count 1 maps rows 1 to 4 and Bottom
                        // with count 1 rows 0 to 2. Top with count 11 maps row 11 alone, although
                        // the block ends long before it.
                        const int first = top ? std::max(0, frameRow) : std::min(0, frameRow);
                        const int last = top ? std::max(ah - 1, frameRow) : std::min(ah - 1, frameRow);
                        Rng rng(seed);
                        // The page sits on the side where the replaced rows would be, so reading
                        // one instead of its substitute faults at once.
                        Plane<uint8_t> src(aw, last - first + 1, 0, top ? Edge::Low : Edge::High);
                        src.Fill(rng, 0, 255);
                        // When first is positive this address lies before the plane, and the form
                        // has to step to the frame row before it reads.
                        const uint8_t* block = Row(src.base(), src.pitch(), -first);  // block row 0
                        std::vector<uint8_t> area(static_cast<size_t>(aw * ah));
                        for (int r = 0; r < ah; ++r) {
                            // A negative count replaces nothing: max(r, -5) is r, and h - 1 + 5
                            // lies below the last row of the area. Top with count h or more turns
                            // the whole block into copies of one row.
                            const int row = top ? std::max(r, count) : std::min(r, h - 1 - count);
                            for (int c = 0; c < aw; ++c) area[static_cast<size_t>(r * aw + c)] = src.at(c, row - first);
                        }
                        std::vector<uint8_t> expected(static_cast<size_t>(w * h));
                        RefInterpolateChroma(area.data(), aw, expected.data(), w, dx, dy, w, h);
                        Plane<uint8_t> dst(w, h);
                        const auto fn = top ? zvoiInterpolateChromaTop_H264_8u_C1R : zvoiInterpolateChromaBottom_H264_8u_C1R;
                        // Unlike the 16-bit forms, which take the count after the record, these
                        // take it between the fractions and the size.
                        ASSERT_EQ(fn(block, src.pitch(), dst.base(), dst.pitch(), dx, dy, count, w, h), StatusOk);
                        EXPECT_EQ(dst.Samples(), expected);
                        EXPECT_TRUE(dst.GuardsIntact());
                    }
            }
}

// The refusals in their order, with nothing written.
TEST(InterpolateChroma8u, RefusalsInOrderWriteNothing) {
    const std::vector<uint8_t> src(64 * 64, 9);
    struct Case {
        bool nullSrc, nullDst;
        int dx, dy, width, height;
        StatusCode plain, edges;
    };
    // Rows with several faults settle the order: null pointers before fractions, fractions before
    // sizes. The last two rows separate the forms, since the plain export takes 8x20 and 4x18
    // while Top and Bottom refuse them.
    const Case cases[] = {
        {true, false, 9, 9, 5, 5, StatusNullPointer, StatusNullPointer},
        {false, true, 9, 9, 5, 5, StatusNullPointer, StatusNullPointer},
        {false, false, 8, 0, 5, 5, StatusBadArgument, StatusBadArgument},
        {false, false, -1, 0, 8, 8, StatusBadArgument, StatusBadArgument},
        {false, false, 0, 8, 8, 8, StatusBadArgument, StatusBadArgument},
        {false, false, 3, 3, 8, 5, StatusBadSize, StatusBadSize},
        {false, false, 3, 3, 5, 8, StatusBadSize, StatusBadSize},
        {false, false, 3, 3, 16, 8, StatusBadSize, StatusBadSize},
        {false, false, 1, 1, 0, 8, StatusBadSize, StatusBadSize},
        {false, false, 1, 1, 6, 6, StatusBadSize, StatusBadSize},
        {false, false, 1, 1, 10, 8, StatusBadSize, StatusBadSize},
        {false, false, 1, 1, 12, 8, StatusBadSize, StatusBadSize},
        {false, false, 1, 1, 14, 8, StatusBadSize, StatusBadSize},
        {false, false, 1, 1, 2, 6, StatusBadSize, StatusBadSize},
        {false, false, 1, 1, 2, 16, StatusBadSize, StatusBadSize},
        {false, false, 1, 1, 2, 0, StatusBadSize, StatusBadSize},
        {false, false, 1, 1, 4, 0, StatusBadSize, StatusBadSize},
        {false, false, 1, 1, 4, -2, StatusBadSize, StatusBadSize},
        {false, false, 1, 1, 8, 6, StatusBadSize, StatusBadSize},
        {false, false, 1, 1, 8, 0, StatusBadSize, StatusBadSize},
        {false, false, 1, 1, 8, -4, StatusBadSize, StatusBadSize},
        {false, false, 1, 1, 8, 20, StatusOk, StatusBadSize},
        {false, false, 1, 1, 4, 18, StatusOk, StatusBadSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy << " " << c.width << "x" << c.height);
        for (int form = 0; form < 3; ++form) {
            // Twenty rows are just enough for the accepted 8x20 block. The flat source of 9
            // differs from the fill of 77, so a stray write would be seen.
            Plane<uint8_t> dst(16, 20);
            dst.FillValue(77);
            const uint8_t* sp = c.nullSrc ? nullptr : src.data();
            uint8_t* dp = c.nullDst ? nullptr : dst.base();
            // Top and Bottom get a count of 0, so the count itself gives no ground for a refusal.
            const StatusCode st =
                form == 0 ? zvoiInterpolateChroma_H264_8u_C1R(sp, 64, dp, dst.pitch(), c.dx, c.dy, c.width, c.height)
                : form == 1 ? zvoiInterpolateChromaTop_H264_8u_C1R(sp, 64, dp, dst.pitch(), c.dx, c.dy, 0, c.width,
                                                                   c.height)
                            : zvoiInterpolateChromaBottom_H264_8u_C1R(sp, 64, dp, dst.pitch(), c.dx, c.dy, 0, c.width,
                                                                      c.height);
            const StatusCode want = form == 0 ? c.plain : c.edges;
            EXPECT_EQ(st, want) << "form " << form;
            if (want != StatusOk) { EXPECT_EQ(dst.Samples(), std::vector<uint8_t>(16 * 20, 77)) << "form " << form; }
        }
    }
}

}  // namespace
}  // namespace zvopix::test
