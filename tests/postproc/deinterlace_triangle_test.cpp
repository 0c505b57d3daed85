/*
 * Compares the triangle deinterlacing filter with a reference model and with results worked by
 * hand, using the guarded pictures, plain copies, widths and argument-case runner of the shared
 * operands header. CheckTriangle sizes both pictures by TriangleFootprint, runs model and filter
 * from the same starting bytes and compares every destination row. The remaining tests cover the
 * kernel table, a picture filtered in strips, and calls that must fail without writing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "postproc/deinterlace_triangle.h"
#include "tests/postproc/deinterlace_operands.h"
#include "tests/support/ref_deinterlace.h"
#include "zvopix/postproc.h"

namespace {

using namespace deinterlace_operands;

// ---- triangle filter ----

struct TriangleRows {
    int srcFirst, dstFirst, dstLast;
};

// Rows are relative to the strip's row 0. For h = 4 a middle strip may read rows -2 .. 3 and has a
// destination of rows -1 .. 3, as it completes the row its predecessor had to leave open.
TriangleRows TriangleFootprint(int h, int32_t layout) {
    if (layout == StripMiddle || layout == StripBottom) return {-2, -1, h - 1};
    return {0, 0, h - 1};
}

void CheckTriangle(int w, int h, uint32_t weight, int32_t layout, const Layout& l, Rng& rng) {
    const TriangleRows f = TriangleFootprint(h, layout);
    Rows src(w, f.srcFirst, h - 1, l, l.extraPitch, false, rng);
    Rows dst(w, f.dstFirst, f.dstLast, l, l.extraPitch + 5, true, rng);
    // Taken before either call, so the model's destination begins with the same random bytes as
    // the filter's, and rows that neither writes still compare equal.
    Copy srcModel(src), dstModel(dst);
    zvopix::test::RefDeinterlaceTriangle(srcModel.origin(), w, dstModel.origin(), w, w, h, weight, layout);
    ASSERT_EQ(zvoiDeinterlaceFilterTriangle_8u_C1R(src.origin(), src.pitch(), dst.origin(), dst.pitch(), {w, h},
                                                   weight, layout),
              StatusOk);
    ASSERT_EQ(dst.plane.Samples(), dstModel.samples);
    ASSERT_TRUE(dst.plane.GuardsIntact());
}

TEST(DeinterlaceFilterTriangle, MatchesModelOnEveryShapeLayoutAndWeight) {
    Rng rng;
    const uint32_t weights[] = {0, 1, 128, 200, 255, 256, 1000, 0xFFFFFFFFu};
    for (int w : Widths())
        for (int h : {3, 4, 7})
            for (int32_t layout : {0, int32_t{StripTop}, int32_t{StripMiddle}, int32_t{StripBottom}, 2})
                for (const Layout& l : StandardLayouts()) {
                    // The weight is random, so the trace below is the way to learn which one a
                    // failing case used. The index bound must match the list above.
                    const uint32_t weight = weights[rng.Range(0, 7)];
                    SCOPED_TRACE(testing::Message() << w << "x" << h << " layout " << layout << " weight " << weight
                                                    << " misalign " << l.misalign);
                    CheckTriangle(w, h, weight, layout, l, rng);
                }
}

TEST(DeinterlaceFilterTriangle, EveryKernelOfTheTableMatchesTheExport) {
    const std::pair<int32_t, zvopix::TriangleFilterKernel> rows[] = {
        {0, zvopix::TriangleFilterRowsWhole_8u},
        {StripTop, zvopix::TriangleFilterRowsTop_8u},
        {StripMiddle, zvopix::TriangleFilterRowsMiddle_8u},
        {StripBottom, zvopix::TriangleFilterRowsBottom_8u}};
    // Going through TriangleFilterSlot tests the lookup and the table together.
    for (const auto& [layout, kernel] : rows)
        EXPECT_EQ(zvopix::TriangleFilterKernels[zvopix::TriangleFilterSlot(layout)], kernel) << layout;
}

// A picture cut into strips gives the picture of one whole call.
TEST(DeinterlaceFilterTriangle, StripsEqualTheWholePicture) {
    Rng rng;
    for (int w : {5, 15, 16, 37}) {
        const int h = 17;
        std::vector<uint8_t> src(static_cast<size_t>(w) * h), whole(src.size(), 0), strips(src.size(), 0);
        for (auto& v : src) v = rng.Byte();
        ASSERT_EQ(zvoiDeinterlaceFilterTriangle_8u_C1R(src.data(), w, whole.data(), w, {w, h}, 90, 0), StatusOk);
        const int cuts[] = {0, 4, 7, 12, 17};  // strips of 4, 3, 5 and 5 rows
        for (int i = 0; i < 4; ++i) {
            // The first strip has no rows above it and the last none below; the two between are
            // middle strips. This matches the four strips of cuts, so the test for 3 changes with
            // their number.
            const int32_t layout = i == 0 ? StripTop : i == 3 ? StripBottom : StripMiddle;
            const size_t offset = static_cast<size_t>(cuts[i]) * w;
            ASSERT_EQ(zvoiDeinterlaceFilterTriangle_8u_C1R(src.data() + offset, w, strips.data() + offset, w,
                                                           {w, cuts[i + 1] - cuts[i]}, 90, layout),
                      StatusOk);
        }
        EXPECT_EQ(strips, whole) << "width " << w;
    }
}

TEST(DeinterlaceFilterTriangle, WeightExamples) {
    struct Case {
        uint32_t weight;
        uint8_t above, centre, below, out;
    };
    // Weight 128 splits as 64, 128, 64: (640 + 2560 + 1920) >> 8 = 20. Fractions are cut, not
    // rounded: at weight 0, half of 10 + 21 gives 15.
    const Case cases[] = {{128, 10, 20, 30, 20},  {0, 10, 99, 21, 15},     {255, 255, 255, 255, 254},
                          {256, 3, 77, 250, 77},  {1000, 3, 77, 250, 77}, {0xFFFFFFFFu, 3, 77, 250, 77}};
    for (const Case& c : cases) {
        for (int w : {1, 20}) {
            std::vector<uint8_t> src(3 * static_cast<size_t>(w)), dst(src.size(), 0);
            for (int x = 0; x < w; ++x) src[x] = c.above, src[w + x] = c.centre, src[2 * w + x] = c.below;
            ASSERT_EQ(zvoiDeinterlaceFilterTriangle_8u_C1R(src.data(), w, dst.data(), w, {w, 3}, c.weight, 0),
                      StatusOk);
            EXPECT_EQ(dst[w + w / 2], c.out) << c.weight << " width " << w;
        }
    }
}

TEST(DeinterlaceFilterTriangle, ArgumentChecksWriteNothing) {
    // Each case has one bad argument and is otherwise valid. Height 2 is refused because the
    // filter needs at least three rows.
    const ArgumentCase cases[] = {
        {"triangle null src", StatusNullPointer, [](const uint8_t*, uint8_t* d) { return zvoiDeinterlaceFilterTriangle_8u_C1R(nullptr, 8, d, 8, {4, 4}, 128, 0); }},
        {"triangle null dst", StatusNullPointer, [](const uint8_t* s, uint8_t*) { return zvoiDeinterlaceFilterTriangle_8u_C1R(s, 8, nullptr, 8, {4, 4}, 128, 0); }},
        {"triangle h 2", StatusBadSize, [](const uint8_t* s, uint8_t* d) { return zvoiDeinterlaceFilterTriangle_8u_C1R(s, 8, d, 8, {4, 2}, 128, 0); }},
        {"triangle w 0", StatusBadSize, [](const uint8_t* s, uint8_t* d) { return zvoiDeinterlaceFilterTriangle_8u_C1R(s, 8, d, 8, {0, 4}, 128, 0); }},
    };
    ExpectArgumentCasesWriteNothing(cases);
}

// The triangle check tests h before w.

TEST(DeinterlaceFilterTriangle, HeightIsCheckedBeforeWidth) {
    uint8_t buf[16] = {};
    EXPECT_EQ(zvoiDeinterlaceFilterTriangle_8u_C1R(buf, 4, buf, 4, {0, 2}, 0, 0), StatusBadSize);
    // The size is bad here as well, so this shows that pointers are checked first.
    EXPECT_EQ(zvoiDeinterlaceFilterTriangle_8u_C1R(nullptr, 4, buf, 4, {0, 2}, 0, 0), StatusNullPointer);
}
}  // namespace
