/*
 * Compares the median-threshold deinterlacer with a reference model over shapes, fields, border
 * modes and layouts, then pins the threshold rule with worked column triples. The field number is
 * the parity of the rows that are filtered, and the other rows are copied. CheckMedian derives
 * from this which rows outside the picture the source must supply, runs model and library from
 * equal starting bytes, and compares samples and guards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/postproc/deinterlace_operands.h"
#include "tests/support/ref_deinterlace.h"
#include "zvopix/postproc.h"

namespace {

using namespace deinterlace_operands;

// ---- median threshold ----

void CheckMedian(int w, int h, int32_t threshold, int field, int copyBorder, const Layout& l, Rng& rng) {
    // Field 0 filters row 0, which needs row -1 unless borders are copied.
    const int first = !copyBorder && field == 0 ? -1 : 0;
    // The row below is needed only when the last row, h - 1, is a filtered one: h = 7 with field 0
    // filters row 6 and reads row 7, whereas h = 7 with field 1 copies row 6 and reads nothing
    // past it.
    const bool readsBelow = !copyBorder && ((field == 0 && h % 2 == 1) || (field == 1 && h % 2 == 0));
    Rows src(w, first, readsBelow ? h : h - 1, l, l.extraPitch, false, rng);
    Rows dst(w, 0, h - 1, l, l.extraPitch + 7, true, rng);
    // Both copies precede the conversions, so model and library begin with the same destination
    // bytes.
    Copy srcModel(src), dstModel(dst);
    zvopix::test::RefDeinterlaceMedian(srcModel.origin(), w, dstModel.origin(), w, w, h, threshold, field,
                                       copyBorder);
    ASSERT_EQ(zvoiDeinterlaceMedianThreshold_8u_C1R(src.origin(), src.pitch(), dst.origin(), dst.pitch(), {w, h},
                                                    threshold, field, copyBorder),
              StatusOk);
    ASSERT_EQ(dst.plane.Samples(), dstModel.samples);
    ASSERT_TRUE(dst.plane.GuardsIntact());
}

TEST(DeinterlaceMedianThreshold, MatchesModelOnEveryShapeLayoutAndThreshold) {
    Rng rng;
    // Values of 0 and below let the median through every time, and those above 255 can never be
    // reached by a difference of 8-bit samples. Both extremes have to be accepted as arguments.
    const int32_t thresholds[] = {-5, 0, 1, 9, 40, 128, 255, 256, 100000};
    for (int w : Widths())
        for (int h : {2, 3, 6, 7})
            for (int field : {0, 1})
                for (int copyBorder : {0, 1})
                    for (const Layout& l : StandardLayouts()) {
                        // Drawn per case instead of being crossed with the other loops, which
                        // would make the walk nine times longer. The upper bound 8 is inclusive
                        // and must follow the length of the array.
                        const int32_t threshold = thresholds[rng.Range(0, 8)];
                        SCOPED_TRACE(testing::Message() << w << "x" << h << " field " << field << " copyBorder "
                                                        << copyBorder << " threshold " << threshold);
                        CheckMedian(w, h, threshold, field, copyBorder, l, rng);
                    }
}

// Column triples (a, c, d) of a three-row picture filtered at row 1.
TEST(DeinterlaceMedianThreshold, ThresholdExamples) {
    struct Case {
        uint8_t a, c, d;
        int32_t threshold;
        uint8_t out;
    };
    // The centre c is replaced by the median of the three once it differs from that median by at
    // least the threshold. For 10, 40, 30 the median is 30 and the difference 10, so threshold 11
    // keeps 40 and threshold 10 gives 30.
    const Case cases[] = {{10, 20, 30, 1, 20},  {10, 20, 30, 255, 20}, {10, 40, 30, 11, 40}, {10, 40, 30, 10, 30},
                          {50, 60, 50, 10, 50}, {50, 59, 50, 10, 59},  {10, 40, 30, 0, 30},  {10, 40, 30, -1, 30},
                          {0, 255, 0, 255, 0},  {0, 255, 0, 256, 255}};
    for (const Case& c : cases) {
        for (int w : {1, 16, 33}) {
            std::vector<uint8_t> src(3 * static_cast<size_t>(w)), dst(src.size(), 0);
            // Each column carries the same triple, so the answer may not depend on the column or
            // the width.
            for (int x = 0; x < w; ++x) src[x] = c.a, src[w + x] = c.c, src[2 * w + x] = c.d;
            ASSERT_EQ(zvoiDeinterlaceMedianThreshold_8u_C1R(src.data(), w, dst.data(), w, {w, 3}, c.threshold, 1, 0),
                      StatusOk);
            for (int x = 0; x < w; ++x) ASSERT_EQ(dst[w + x], c.out) << int(c.c) << " t " << c.threshold;
        }
    }
}

// With an odd height and field 1 the last row is a kept row and is copied.
TEST(DeinterlaceMedianThreshold, OddHeightKeepsTheLastRow) {
    const uint8_t src[5] = {1, 2, 3, 4, 5};
    uint8_t dst[5] = {};
    // Rows 1 and 3 are filtered, and row 4 is copied without needing a row 5, which the five-byte
    // source does not have.
    ASSERT_EQ(zvoiDeinterlaceMedianThreshold_8u_C1R(src, 1, dst, 1, {1, 5}, 0, 1, 0), StatusOk);
    EXPECT_EQ(dst[4], 5);
    EXPECT_EQ(dst[0], 1);
    EXPECT_EQ(dst[2], 3);
}

TEST(DeinterlaceMedianThreshold, ArgumentChecksWriteNothing) {
    // Height 1 is refused here even with border copying, and a wrong field is reported only once
    // pointers and size are valid.
    const ArgumentCase cases[] = {
        {"median null src", StatusNullPointer, [](const uint8_t*, uint8_t* d) { return zvoiDeinterlaceMedianThreshold_8u_C1R(nullptr, 8, d, 8, {4, 4}, 9, 0, 0); }},
        {"median null dst", StatusNullPointer, [](const uint8_t* s, uint8_t*) { return zvoiDeinterlaceMedianThreshold_8u_C1R(s, 8, nullptr, 8, {4, 4}, 9, 0, 0); }},
        {"median h 1", StatusBadSize, [](const uint8_t* s, uint8_t* d) { return zvoiDeinterlaceMedianThreshold_8u_C1R(s, 8, d, 8, {4, 1}, 9, 0, 1); }},
        {"median w 0", StatusBadSize, [](const uint8_t* s, uint8_t* d) { return zvoiDeinterlaceMedianThreshold_8u_C1R(s, 8, d, 8, {0, 4}, 9, 0, 1); }},
        {"median field 2", StatusBadArgument, [](const uint8_t* s, uint8_t* d) { return zvoiDeinterlaceMedianThreshold_8u_C1R(s, 8, d, 8, {4, 4}, 9, 2, 1); }},
    };
    ExpectArgumentCasesWriteNothing(cases);
}

// The triangle check tests h before w.

}  // namespace
