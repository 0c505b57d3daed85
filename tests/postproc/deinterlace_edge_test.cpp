/*
 * Compares the edge-directed deinterlacer with a reference model over shapes, fields, border modes
 * and memory layouts, then pins its choice of direction with small hand-worked rows. CheckEdge
 * gives the source just the rows a mode may read, copies both pictures for the model, runs model
 * and library, and compares samples and guards. The remaining tests cover the copied single row
 * and the order in which bad arguments are reported.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/postproc/deinterlace_operands.h"
#include "tests/support/ref_deinterlace.h"
#include "zvopix/postproc.h"

namespace {

using namespace deinterlace_operands;

// ---- edge-directed ----

void CheckEdge(int w, int h, int field, int copyBorder, const Layout& l, Rng& rng) {
    // Without border copying, field 0 may read the row above the picture and field 1 the row below
    // it, so the source gets one extra row on that side. With border copying it has rows 0 to h -
    // 1 alone, and a read outside them leaves the prepared rows.
    const int first = copyBorder || field == 1 ? 0 : -1;
    const int last = copyBorder || field == 0 ? h - 1 : h;
    Rows src(w, first, last, l, l.extraPitch, false, rng);
    Rows dst(w, 0, h - 1, l, l.extraPitch + 3, true, rng);
    // Taken before either conversion runs, so the destination model starts from the same bytes as
    // the real destination.
    Copy srcModel(src), dstModel(dst);
    zvopix::test::RefDeinterlaceEdgeDetect(srcModel.origin(), w, dstModel.origin(), w, w, h, field, copyBorder);
    ASSERT_EQ(zvoiDeinterlaceEdgeDetect_8u_C1R(src.origin(), src.pitch(), dst.origin(), dst.pitch(), {w, h}, field,
                                               copyBorder),
              StatusOk);
    ASSERT_EQ(dst.plane.Samples(), dstModel.samples);
    ASSERT_TRUE(dst.plane.GuardsIntact());
}

TEST(DeinterlaceEdgeDetect, MatchesModelOnEveryShapeAndLayout) {
    Rng rng;
    for (int w : Widths())
        for (int h : {1, 2, 5})
            for (int field : {0, 1})
                for (int copyBorder : {0, 1})
                    for (const Layout& l : StandardLayouts()) {
                        SCOPED_TRACE(testing::Message() << w << "x" << h << " field " << field << " copyBorder "
                                                        << copyBorder << " misalign " << l.misalign);
                        CheckEdge(w, h, field, copyBorder, l, rng);
                    }
}

// One inner sample of a three-column row from the rows above (a) and below (b).
uint8_t EdgeInner(uint8_t a0, uint8_t a1, uint8_t a2, uint8_t b0, uint8_t b1, uint8_t b2) {
    const uint8_t src[6] = {a0, a1, a2, b0, b1, b2};
    uint8_t dst[3] = {};
    // The source pointer is the second row: with height 1, field 0 and no border copy, the output
    // row is built from row -1 (a) and row 0 (b). The end columns lack a diagonal neighbour and
    // take b unchanged.
    EXPECT_EQ(zvoiDeinterlaceEdgeDetect_8u_C1R(src + 3, 3, dst, 3, {3, 1}, 0, 0), StatusOk);
    EXPECT_EQ(dst[0], b0);
    EXPECT_EQ(dst[2], b2);
    return dst[1];
}

// With dv = |a1 - b1|, d1 = |a0 - b2| and d2 = |a2 - b0|, the pair with the smallest difference is
// averaged. Ties matter: the vertical pair wins over an equal d1, and the second diagonal wins
// over an equal first. In the third line the first diagonal would give (10 + 20 + 1) >> 1 = 15
// instead of 35.
TEST(DeinterlaceEdgeDetect, PairChoiceAndRounding) {
    EXPECT_EQ(EdgeInner(9, 50, 200, 7, 50, 9), 50);    // equal rows: the vertical pair
    EXPECT_EQ(EdgeInner(40, 0, 200, 90, 100, 40), 40);  // line from upper left to lower right: first diagonal
    EXPECT_EQ(EdgeInner(10, 0, 30, 40, 100, 20), 35);   // d1 = d2 = 10 < dv: second diagonal, (30 + 40 + 1) >> 1
    EXPECT_EQ(EdgeInner(10, 0, 200, 100, 10, 20), 5);   // d1 = dv = 10 < d2: the vertical pair
    EXPECT_EQ(EdgeInner(0, 0, 0, 255, 255, 255), 128);  // halves round up
}

TEST(DeinterlaceEdgeDetect, SingleRowWithBorderIsCopied) {
    // The array holds the single row only, so field 1 has no row below to read here. The zeros
    // expected after the fourth byte show that no second row is written.
    const uint8_t src[4] = {1, 2, 3, 4};
    uint8_t dst[8] = {};
    ASSERT_EQ(zvoiDeinterlaceEdgeDetect_8u_C1R(src, 4, dst, 4, {4, 1}, 1, 1), StatusOk);
    EXPECT_EQ(std::vector<uint8_t>(dst, dst + 8), (std::vector<uint8_t>{1, 2, 3, 4, 0, 0, 0, 0}));
}

TEST(DeinterlaceEdgeDetect, ArgumentChecksWriteNothing) {
    // A null pointer is reported ahead of a zero width, and a zero height ahead of field 2. The
    // calls are wrapped in lambdas, so they run when the helper invokes them and not while the
    // table is built.
    const ArgumentCase cases[] = {
        {"edge null src", StatusNullPointer, [](const uint8_t*, uint8_t* d) { return zvoiDeinterlaceEdgeDetect_8u_C1R(nullptr, 8, d, 8, {4, 4}, 0, 0); }},
        {"edge null dst", StatusNullPointer, [](const uint8_t* s, uint8_t*) { return zvoiDeinterlaceEdgeDetect_8u_C1R(s, 8, nullptr, 8, {4, 4}, 0, 0); }},
        {"edge null before size", StatusNullPointer, [](const uint8_t*, uint8_t* d) { return zvoiDeinterlaceEdgeDetect_8u_C1R(nullptr, 8, d, 8, {0, 4}, 0, 0); }},
        {"edge w 0", StatusBadSize, [](const uint8_t* s, uint8_t* d) { return zvoiDeinterlaceEdgeDetect_8u_C1R(s, 8, d, 8, {0, 4}, 0, 0); }},
        {"edge h 0", StatusBadSize, [](const uint8_t* s, uint8_t* d) { return zvoiDeinterlaceEdgeDetect_8u_C1R(s, 8, d, 8, {4, 0}, 0, 1); }},
        {"edge size before field", StatusBadSize, [](const uint8_t* s, uint8_t* d) { return zvoiDeinterlaceEdgeDetect_8u_C1R(s, 8, d, 8, {4, 0}, 2, 1); }},
        {"edge field 2", StatusBadArgument, [](const uint8_t* s, uint8_t* d) { return zvoiDeinterlaceEdgeDetect_8u_C1R(s, 8, d, 8, {4, 4}, 2, 1); }},
        {"edge field -1", StatusBadArgument, [](const uint8_t* s, uint8_t* d) { return zvoiDeinterlaceEdgeDetect_8u_C1R(s, 8, d, 8, {4, 4}, -1, 0); }},
    };
    ExpectArgumentCasesWriteNothing(cases);
}

// The triangle check tests h before w.

}  // namespace
