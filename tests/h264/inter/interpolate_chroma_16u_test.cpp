/*
 * Compares 16-bit chroma interpolation with a reference model, through the plain, Top and Bottom
 * exports and through two kernel tables called directly. The matching tests fill a source plane
 * from a seeded generator, let the model write a packed expected block, make the call into a
 * guarded plane, then compare samples and guards. Planes count their pitch in bytes while records
 * and kernel arguments count steps in samples, so pitches are halved on the way. The refusal test
 * checks statuses and that a refused call leaves the destination alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "h264/inter/interpolate_chroma_16u.h"
#include "tests/support/plane.h"
#include "tests/support/ref_h264_interp.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

// 16-bit layouts: steps are whole samples, at least 8 where an export takes them.
const Layout k16Layouts[] = {{Edge::High, +1, 0, 16}, {Edge::Low, +1, 0, 20}, {Edge::High, +1, 2, 30},
                             {Edge::Low, -1, 6, 16}};

// The pitch is in bytes: a width of 2 counts as 8, giving 16 bytes plus the extra, so a positive
// layout meets the exports' minimum step of 8 samples. The extras must stay even, or halving the
// pitch would no longer give the true step.
Plane<uint16_t> Plane16(const Layout& l, int w, int h) {
    const int32_t step = std::max(w, 8) * 2 + l.extraPitch;
    return Plane<uint16_t>(w, h, l.pitchSign * step, l.edge, l.misalign);
}

const int kSizes[] = {2, 4, 8, 16};

// The plain export at every size and case, fractions walking 1..7, samples up
// to 65535; the source holds exactly the area the fractions need. The four
// block kernels at even widths the plain form does not take, and negative steps.
TEST(InterpolateChroma16u, EveryCaseAndSizeMatchesModel) {
    uint64_t seed = kDefaultSeed;
    for (int w : kSizes)
        for (int h : kSizes)
            for (int kind = 0; kind < 4; ++kind)
                for (size_t li = 0; li < 4; ++li) {
                    ++seed;
                    // Bit 0 of kind turns on the horizontal fraction, bit 1 the vertical one.
                    // Dividing the seed by 7 moves dy once per seven seeds, so the two fractions
                    // do not rise in lockstep.
                    const int dx = kind & 1 ? static_cast<int>(1 + seed % 7) : 0;
                    const int dy = kind & 2 ? static_cast<int>(1 + (seed / 7) % 7) : 0;
                    SCOPED_TRACE(testing::Message() << w << "x" << h << " dx " << dx << " dy " << dy << " layout " << li
                                                    << " seed " << seed);
                    Rng rng(seed);
                    auto src = Plane16(k16Layouts[li], dx ? w + 1 : w, dy ? h + 1 : h);
                    // Layout 0 keeps the samples near the maximum, where the weights of 64 in
                    // total bring the two-dimensional sum close to 64 * 65535 = 4194240, far
                    // beyond 16 bits.
                    src.Fill(rng, li == 0 ? 65000 : 0, 65535);
                    auto dst = Plane16(k16Layouts[(li + 1) % 4], w, h);
                    const int32_t step = src.pitch() / 2;
                    std::vector<uint16_t> expected(static_cast<size_t>(w * h));
                    RefInterpolateChroma(src.base(), step, expected.data(), w, dx, dy, w, h);
                    const SubpelBlockRecord_16u r = {src.base(), step, dst.base(), dst.pitch() / 2, dx, dy, w, h, -99};
                    // Layout 3 has a negative pitch, which the exports refuse. It is the source
                    // for li 3 and the destination for li 2, so those cases go to the kernel
                    // table, indexed by the same two fraction bits.
                    if (r.srcStep >= 8 && r.dstStep >= 8) {
                        ASSERT_EQ(zvoiInterpolateChroma_H264_16u_C1R(&r), StatusOk);
                    } else {
                        ASSERT_EQ(InterpChromaKernels_16u[static_cast<size_t>(kind)](&r), StatusOk);
                    }
                    EXPECT_EQ(dst.Samples(), expected);
                    EXPECT_TRUE(dst.GuardsIntact());
                }
    for (int w = 2; w <= 14; w += 2)
        for (int kind = 0; kind < 4; ++kind) {
            // Heights run 4, 6, 2 for w = 2, 4, 6 and then repeat, all of them even.
            const int dx = kind & 1 ? 5 : 0, dy = kind & 2 ? 2 : 0, h = 2 + w % 6;
            SCOPED_TRACE(testing::Message() << "block kernel " << kind << " " << w << "x" << h);
            Rng rng(seed + static_cast<uint64_t>(w));
            // The source uses layout 3, so these kernels run with a negative source step, while
            // kind % 3 keeps the destination on the positive layouts.
            auto src = Plane16(k16Layouts[3], dx ? w + 1 : w, dy ? h + 1 : h);
            src.Fill(rng, 0, 65535);
            auto dst = Plane16(k16Layouts[kind % 3], w, h);
            std::vector<uint16_t> expected(static_cast<size_t>(w * h));
            RefInterpolateChroma(src.base(), src.pitch() / 2, expected.data(), w, dx, dy, w, h);
            InterpKernelArgs a;
            a.src = src.base();
            a.srcStep = src.pitch() / 2;
            a.dst = dst.base();
            a.dstStep = dst.pitch() / 2;
            a.dx = dx;
            a.dy = dy;
            a.width = w;
            a.height = h;
            InterpChromaBlockKernels_16u[static_cast<size_t>(kind)](&a);
            EXPECT_EQ(dst.Samples(), expected);
            EXPECT_TRUE(dst.GuardsIntact());
            a.height = 0;  // writes nothing
            // The plane still holds the correct prediction, so a kernel that ignored the zero
            // height would rewrite the same samples unnoticed. A fresh fill exposes it.
            dst.FillValue(3);
            InterpChromaBlockKernels_16u[static_cast<size_t>(kind)](&a);
            EXPECT_EQ(dst.Samples(), std::vector<uint16_t>(static_cast<size_t>(w * h), 3));
        }
}

// The two-dimensional value is rounded once; the largest sum stays exact.
TEST(InterpolateChroma16u, KnownAnswers) {
    Plane<uint16_t> src(9, 9);
    src.FillValue(0);
    // At dx = dy = 4 the four weights are 16 each, so output (0, 0) is (16 * 1 + 32) >> 6 = 0.
    // Rounding after each direction would give (4 + 4) >> 3 = 1 twice, and so 1.
    src.at(1, 0) = 1;
    Plane<uint16_t> dst(8, 8);
    SubpelBlockRecord_16u r = {src.base(), 9, dst.base(), 8, 4, 4, 8, 8, 10};
    ASSERT_EQ(zvoiInterpolateChroma_H264_16u_C1R(&r), StatusOk);
    EXPECT_EQ(dst.at(0, 0), 0);
    src.FillValue(65535);
    // The low three bits of pos are dx and the high three dy, so pos 10 means dx 2, dy 1. The
    // weights of any pair sum to 64, and (64 * 65535 + 32) >> 6 is 65535 again.
    for (int pos = 0; pos < 64; ++pos) {
        r.dx = pos & 7;
        r.dy = pos >> 3;
        ASSERT_EQ(zvoiInterpolateChroma_H264_16u_C1R(&r), StatusOk);
        EXPECT_EQ(dst.Samples(), std::vector<uint16_t>(64, 65535)) << "position " << pos;
    }
}

// Counts of 0, inside, equal to the height, above it and negative, for both
// forms; only the rows the form may read are mapped.
TEST(InterpolateChroma16u, TopAndBottomFormsReplaceRows) {
    uint64_t seed = kDefaultSeed + 3000;
    for (int w : kSizes)
        for (int h : kSizes)
            for (int kind = 0; kind < 4; ++kind) {
                const int dx = kind & 1 ? 6 : 0, dy = kind & 2 ? 1 : 0;
                const int aw = dx ? w + 1 : w, ah = dy ? h + 1 : h;
                for (int top = 0; top < 2; ++top)
                    for (int count : {-4, -1, 0, 1, h - 1, h, h + 1, h + 9}) {
                        ++seed;
                        SCOPED_TRACE(testing::Message() << (top ? "Top " : "Bottom ") << w << "x" << h << " dx " << dx
                                                        << " dy " << dy << " count " << count << " seed " << seed);
                        // Row numbers count from block row 0. Top reads rows above row count as
                        // that row; Bottom reads rows below h - 1 - count as that one. With h = 4
                        // and a Bottom count of 1, rows 3 and 4 become row 2.
                        const int frameRow = top ? count : h - 1 - count;
                        // A count past the block leaves one row to map: for h = 4, Bottom with
                        // count 13 has frameRow -10, and first and last are both -10.
                        const int first = top ? std::max(0, frameRow) : std::min(0, frameRow);
                        const int last = top ? std::max(ah - 1, frameRow) : std::min(ah - 1, frameRow);
                        Rng rng(seed);
                        Plane<uint16_t> src(aw, last - first + 1, 2 * std::max(aw, 8), top ? Edge::Low : Edge::High);
                        src.Fill(rng, 0, 65535);
                        const int32_t step = src.pitch() / 2;
                        // Block row 0 lies -first rows from the plane's first row. It can fall
                        // outside the plane, in which case the form must use the address only to
                        // reach the frame row.
                        const uint16_t* block = SampleRow(src.base(), step, -first);
                        std::vector<uint16_t> area(static_cast<size_t>(aw * ah));
                        for (int rr = 0; rr < ah; ++rr) {
                            const int row = top ? std::max(rr, count) : std::min(rr, h - 1 - count);
                            // Doing the replacement by hand here lets the plain model serve as the
                            // reference for both forms.
                            for (int c = 0; c < aw; ++c) area[static_cast<size_t>(rr * aw + c)] = src.at(c, row - first);
                        }
                        std::vector<uint16_t> expected(static_cast<size_t>(w * h));
                        RefInterpolateChroma(area.data(), aw, expected.data(), w, dx, dy, w, h);
                        Plane<uint16_t> dst(w, h, 2 * std::max(w, 8));
                        const SubpelBlockRecord_16u r = {block, step, dst.base(), dst.pitch() / 2, dx, dy, w, h, 10};
                        const auto fn = top ? zvoiInterpolateChromaTop_H264_16u_C1R : zvoiInterpolateChromaBottom_H264_16u_C1R;
                        ASSERT_EQ(fn(&r, count), StatusOk);
                        EXPECT_EQ(dst.Samples(), expected);
                        EXPECT_TRUE(dst.GuardsIntact());
                    }
            }
}

// The refusals in their order for the three forms, with nothing written: the
// steps are refused before the fractions, the fractions before the sizes, and
// the bit depth is not looked at.
TEST(InterpolateChroma16u, RefusalsInOrderWriteNothing) {
    const std::vector<uint16_t> src(32 * 20, 9);
    struct Case {
        bool nullSrc, nullDst;
        int srcStep, dstStep, dx, dy, w, h;
        StatusCode want;
    };
    // Refused rows often carry later faults too, which is what fixes the order: steps of 7 with
    // fractions of 9 must report the pitch, and dx 8 with size 6x6 the argument.
    const Case cases[] = {
        {true, false, 7, 7, 9, 9, 6, 6, StatusNullPointer},
        {false, true, 7, 7, 9, 9, 6, 6, StatusNullPointer},
        {false, false, 7, 16, 9, 9, 2, 2, StatusBadPitch},
        {false, false, 16, 7, 9, 9, 2, 2, StatusBadPitch},
        {false, false, -16, 16, 0, 0, 2, 2, StatusBadPitch},
        {false, false, 16, 16, 8, 0, 6, 6, StatusBadArgument},
        {false, false, 16, 16, -1, 0, 6, 6, StatusBadArgument},
        {false, false, 16, 16, 0, 8, 6, 6, StatusBadArgument},
        {false, false, 16, 16, 1, 1, 6, 3, StatusBadSize},
        {false, false, 16, 16, 1, 1, 6, 4, StatusBadSize},
        {false, false, 16, 16, 1, 1, 0, 4, StatusBadSize},
        {false, false, 16, 16, 1, 1, 4, 0, StatusBadSize},
        {false, false, 16, 16, 1, 1, 32, 4, StatusBadSize},
        {false, false, 16, 16, 1, 1, 4, 32, StatusBadSize},
        {false, false, 16, 16, 7, 7, 16, 16, StatusOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "steps " << c.srcStep << "," << c.dstStep << " dx " << c.dx << " dy " << c.dy
                                        << " " << c.w << "x" << c.h);
        for (int form = 0; form < 3; ++form) {
            // The source is a flat 9, so a block written in spite of a refusal would show up
            // against 77.
            std::vector<uint16_t> dst(16 * 17, 77);
            const SubpelBlockRecord_16u r = {c.nullSrc ? nullptr : src.data(), c.srcStep, c.nullDst ? nullptr : dst.data(),
                                             c.dstStep, c.dx, c.dy, c.w, c.h, -1};
            const StatusCode st = form == 0   ? zvoiInterpolateChroma_H264_16u_C1R(&r)
                                  : form == 1 ? zvoiInterpolateChromaTop_H264_16u_C1R(&r, 0)
                                              : zvoiInterpolateChromaBottom_H264_16u_C1R(&r, 0);
            EXPECT_EQ(st, c.want) << "form " << form;
            if (c.want != StatusOk) { EXPECT_EQ(dst, std::vector<uint16_t>(16 * 17, 77)) << "form " << form; }
        }
    }
    EXPECT_EQ(zvoiInterpolateChroma_H264_16u_C1R(nullptr), StatusNullPointer);
    EXPECT_EQ(zvoiInterpolateChromaTop_H264_16u_C1R(nullptr, 0), StatusNullPointer);
    EXPECT_EQ(zvoiInterpolateChromaBottom_H264_16u_C1R(nullptr, 0), StatusNullPointer);
}

}  // namespace
}  // namespace zvopix::test
