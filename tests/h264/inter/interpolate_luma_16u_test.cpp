/*
 * Checks 16-bit H.264 luma interpolation at quarter-sample positions against a reference model and
 * hand-computed values. A test fills a source plane, points at the block's sample (0, 0) inside
 * it, runs a table kernel or an export that takes a record, and compares the destination with the
 * model's packed output. Plane pitches are in bytes while kernels, records and model count steps
 * in samples, hence the halved pitches. The refusal test instead fills the destination with a
 * marker and expects it unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "h264/inter/interpolate_luma_16u.h"
#include "tests/support/plane.h"
#include "tests/support/ref_h264_interp.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

struct Size {
    int w, h;
};
// Width and height are accepted as pairs, not separately: the refusal test expects 4x16 and 16x4
// to fail although 4 and 16 both occur here.
const Size kSizes[] = {{4, 4}, {4, 8}, {8, 4}, {8, 8}, {8, 16}, {16, 8}, {16, 16}};

// 16-bit layouts: steps must be whole samples.
const Layout k16Layouts[] = {{Edge::High, +1, 0, 0}, {Edge::Low, +1, 0, 16}, {Edge::High, -1, 2, 6}, {Edge::Low, -1, 6, 2}};

// The pitch is derived from w, so callers pass the size of the whole reference area, margins
// included, and not that of the block.
Plane<uint16_t> Plane16(const Layout& l, int w, int h) {
    return Plane<uint16_t>(w, h, LayoutPitch<uint16_t>(l, w), l.edge, l.misalign);
}

// Every slot of InterpLumaKernels_16u and the plain export at the seven sizes,
// bit depths 1..16, samples up to 65535 (above the maximum value included),
// against the model; the source holds exactly the position's area.
TEST(InterpolateLuma16u, EverySlotMatchesModel) {
    uint64_t seed = kDefaultSeed;
    for (int slot = 0; slot < 16; ++slot)
        for (const Size& s : kSizes)
            for (size_t li = 0; li < 4; ++li) {
                // This table is ordered with dy running fastest: slot 6 is dx 1, dy 2. The 8-bit
                // table runs dx fastest, so the two index formulas can't be exchanged.
                const int dx = slot / 4, dy = slot % 4;
                // 7 and 16 share no factor, so sixteen consecutive seeds visit all the depths
                // 1..16 once.
                const int bitDepth = static_cast<int>(1 + (seed * 7) % 16);
                ++seed;
                SCOPED_TRACE(testing::Message() << "dx " << dx << " dy " << dy << " " << s.w << "x" << s.h
                                                << " bit depth " << bitDepth << " seed " << seed);
                Rng rng(seed);
                // The six-tap filter reaches two samples before and three after, which adds 5 to a
                // dimension, but only along an axis with a fraction. A whole-sample axis gets no
                // margin, so a read outside the block there leaves the plane.
                const int left = dx ? 2 : 0, top = dy ? 2 : 0;
                auto src = Plane16(k16Layouts[li], dx ? s.w + 5 : s.w, dy ? s.h + 5 : s.h);
                // The last layout ignores the bit depth and draws from the full 16-bit range, so
                // kernel and model must agree on over-range input too.
                const int64_t hi = li == 3 ? 65535 : (int64_t{1} << bitDepth) - 1;
                src.Fill(rng, 0, hi);
                auto dst = Plane16(k16Layouts[(li + 1) % 4], s.w, s.h);
                const uint16_t* g = &src.at(left, top);
                const int32_t step = src.pitch() / 2;
                std::vector<uint16_t> expected(static_cast<size_t>(s.w * s.h));
                RefInterpolateLuma(g, step, expected.data(), s.w, dx, dy, s.w, s.h, bitDepth);
                InterpLumaKernels_16u[static_cast<size_t>(slot)](g, dst.base(), step, dst.pitch() / 2, s.w, s.h, bitDepth);
                EXPECT_EQ(dst.Samples(), expected);
                EXPECT_TRUE(dst.GuardsIntact());
                // Clears the kernel's result, so that the export can't pass on samples left from
                // the call before.
                dst.FillValue(0);
                SubpelBlockRecord_16u r = {g, step, dst.base(), dst.pitch() / 2, dx, dy, s.w, s.h, bitDepth};
                if (step < s.w || s.w > r.dstStep) continue;  // negative steps fail the pitch check
                ASSERT_EQ(zvoiInterpolateLuma_H264_16u_C1R(&r), StatusOk);
                EXPECT_EQ(dst.Samples(), expected);
            }
}

// The extremes: j1 = 1864 * 65535 at bit depth 16, the inverse patterns, and
// j from unclipped sums at bit depth 12.
TEST(InterpolateLuma16u, KnownAnswers) {
    const uint16_t kMax[6] = {65535, 0, 65535, 65535, 0, 65535}, kMin[6] = {0, 65535, 0, 0, 65535, 0};
    struct Case {
        const uint16_t* rows[6];
        int dx, dy, bitDepth;
        uint16_t expected;
    };
    const uint16_t k12[6] = {4095, 0, 4095, 4095, 0, 4095}, k10[6] = {1023, 0, 1023, 1023, 0, 1023}, kZero[6] = {};
    // The taps 1, -5, 20, 20, -5, 1 give 42 * 4095 = 171990 on the k12 row. As row 2 it is
    // weighted by 20 again: (20 * 171990 + 512) >> 10 = 3359. Clipping the row sum first would
    // give 2559. The k10 row gives (42 * 1023 + 16) >> 5 = 1343, clipped to 1023.
    const Case cases[] = {
        {{kMax, kMin, kMax, kMax, kMin, kMax}, 2, 2, 16, 65535},
        {{kMin, kMax, kMin, kMin, kMax, kMin}, 2, 2, 16, 0},
        {{kZero, kZero, k12, kZero, kZero, kZero}, 2, 2, 12, 3359},
        {{kZero, kZero, k10, kZero, kZero, kZero}, 2, 0, 10, 1023},
    };
    for (const Case& c : cases) {
        // 9 is the 4-sample block plus the five filter margins; the record repeats it as the
        // source step.
        Plane<uint16_t> src(9, 9);
        src.FillValue(0);
        for (int i = 0; i < 6; ++i)
            for (int k = 0; k < 6; ++k) src.at(k, i) = c.rows[i][k];
        Plane<uint16_t> dst(4, 4);
        SubpelBlockRecord_16u r = {&src.at(2, 2), 9, dst.base(), 4, c.dx, c.dy, 4, 4, c.bitDepth};
        ASSERT_EQ(zvoiInterpolateLuma_H264_16u_C1R(&r), StatusOk);
        EXPECT_EQ(dst.at(0, 0), c.expected) << "bit depth " << c.bitDepth;
    }
}

// Top and Bottom counts against the model on the replaced area.
TEST(InterpolateLuma16u, TopAndBottomFormsReplaceRows) {
    uint64_t seed = kDefaultSeed + 50;
    for (const Size& s : kSizes)
        for (int pos = 0; pos < 16; ++pos)
            for (int top = 0; top < 2; ++top)
                for (int count : {-3, -2, 0, 1, s.h - 1, s.h + 3, s.h + 9}) {
                    const int dx = pos & 3, dy = pos >> 2, left = dx ? 2 : 0, above = dy ? 2 : 0;
                    const int aw = dx ? s.w + 5 : s.w, ah = dy ? s.h + 5 : s.h;
                    // The frame's edge row, counted from the block's row 0. With height 8 and
                    // count 17, Top puts it at row 17 and Bottom at row -10, both outside the
                    // nominal area, so lo and hi widen the plane to hold it.
                    const int frameRow = top ? count : s.h - 1 - count;
                    const int lo = std::min(-above, frameRow), hi = std::max(ah - above - 1, frameRow);
                    ++seed;
                    SCOPED_TRACE(testing::Message() << (top ? "Top " : "Bottom ") << s.w << "x" << s.h << " position "
                                                    << pos << " count " << count);
                    Rng rng(seed);
                    Plane<uint16_t> src(aw, hi - lo + 1, 0, top ? Edge::Low : Edge::High);
                    src.Fill(rng, 0, 1023);
                    std::vector<uint16_t> area(static_cast<size_t>(aw * ah));
                    for (int r = 0; r < ah; ++r) {
                        // Rows past the frame row take its content. The model then runs on this
                        // finished area and knows nothing of counts.
                        const int row = top ? std::max(r - above, count) : std::min(r - above, s.h - 1 - count);
                        for (int c = 0; c < aw; ++c) area[static_cast<size_t>(r * aw + c)] = src.at(c, row - lo);
                    }
                    std::vector<uint16_t> expected(static_cast<size_t>(s.w * s.h));
                    RefInterpolateLuma(area.data() + above * aw + left, aw, expected.data(), s.w, dx, dy, s.w, s.h, 10);
                    Plane<uint16_t> dst(s.w, s.h);
                    // The block's row 0 lies at plane row -lo. The step is given as aw, so the
                    // plane's rows have to be packed.
                    SubpelBlockRecord_16u r = {&src.at(left, -lo), aw, dst.base(), s.w, dx, dy, s.w, s.h, 10};
                    ASSERT_EQ(top ? zvoiInterpolateLumaTop_H264_16u_C1R(&r, count)
                                  : zvoiInterpolateLumaBottom_H264_16u_C1R(&r, count),
                              StatusOk);
                    EXPECT_EQ(dst.Samples(), expected);
                }
}

// Pitch before fractions before sizes before bit depth, nothing written.
TEST(InterpolateLuma16u, RefusalsInOrderWriteNothing) {
    std::vector<uint16_t> src(64 * 64, 5);
    struct Case {
        int srcStep, dstStep, dx, dy, w, h, bitDepth;
        StatusCode want;
    };
    // The first four cases also break a later rule, which pins the order: a short step wins over
    // dx 4, and a bad fraction wins over size 6x6.
    const Case cases[] = {
        {8, 16, 4, 0, 16, 16, 10, StatusBadPitch},   {64, 8, 4, 0, 16, 16, 10, StatusBadPitch},
        {64, 16, 4, 0, 6, 6, 10, StatusBadArgument}, {64, 16, 0, -1, 6, 6, 10, StatusBadArgument},
        {64, 16, 1, 1, 4, 6, 10, StatusBadSize},     {64, 16, 1, 1, 12, 4, 10, StatusBadSize},
        {64, 16, 1, 1, 4, 16, 10, StatusBadSize},    {64, 16, 1, 1, 16, 4, 10, StatusBadSize},
        {64, 16, 1, 1, 16, 16, 0, StatusOutOfRange}, {64, 16, 1, 1, 16, 16, 17, StatusOutOfRange},
    };
    for (const Case& c : cases)
        for (int form = 0; form < 3; ++form) {
            std::vector<uint16_t> dst(16 * 16, 77);
            SubpelBlockRecord_16u r = {src.data() + 2 * 64 + 2, c.srcStep, dst.data(), c.dstStep, c.dx, c.dy, c.w, c.h, c.bitDepth};
            const StatusCode st = form == 0   ? zvoiInterpolateLuma_H264_16u_C1R(&r)
                                  : form == 1 ? zvoiInterpolateLumaTop_H264_16u_C1R(&r, 1)
                                              : zvoiInterpolateLumaBottom_H264_16u_C1R(&r, 1);
            EXPECT_EQ(st, c.want) << "form " << form << " case " << c.w << "x" << c.h;
            EXPECT_EQ(dst, std::vector<uint16_t>(256, 77));
        }
    std::vector<uint16_t> dst(16 * 16, 77);
    SubpelBlockRecord_16u r = {src.data(), 64, dst.data(), 16, 0, 0, 16, 16, 10};
    EXPECT_EQ(zvoiInterpolateLuma_H264_16u_C1R(nullptr), StatusNullPointer);
    // One pointer is null at a time; src is restored before dst is cleared, so the last check
    // depends on dst alone.
    r.src = nullptr;
    EXPECT_EQ(zvoiInterpolateLumaTop_H264_16u_C1R(&r, 0), StatusNullPointer);
    r.src = src.data();
    r.dst = nullptr;
    EXPECT_EQ(zvoiInterpolateLumaBottom_H264_16u_C1R(&r, 0), StatusNullPointer);
}

}  // namespace
}  // namespace zvopix::test
