/*
 * Tests three deinterlacing filters, edge-directed, triangle and median threshold, through their
 * public calls. Each Check function fills a source and a destination picture with random samples
 * in guarded memory, copies both to plain vectors, runs a reference model on the copies and the
 * filter on the originals, then compares the whole destinations, so rows the filter must leave
 * alone count too. The source holds just the rows a call may read, which lets the neighbouring
 * inaccessible page catch a read too far. Further tests pin small cases worked by hand, the
 * equality of strips and whole picture, and the status of rejected arguments.
 */
#include <gtest/gtest.h>

#include <vector>

#include "postproc/deinterlace_triangle.h"
#include "tests/support/plane.h"
#include "tests/support/ref_deinterlace.h"
#include "zvopix/postproc.h"

namespace {

using zvopix::test::Edge;
using zvopix::test::Layout;
using zvopix::test::Plane;
using zvopix::test::Rng;
using zvopix::test::StandardLayouts;

// A picture of rows first .. last (relative to the region's row 0), placed
// against an inaccessible page, with `origin` the address of row 0.
struct Rows {
    // The plane has last - first + 1 rows, so first = -1 with last = h - 1 gives h + 1. The
    // layout's sign can make the pitch negative, and flipEdge swaps the edge, so a source and a
    // destination built from one layout lie against opposite edges.
    Rows(int w, int first, int last, const Layout& l, int extraPitch, bool flipEdge, Rng& rng)
        : first(first),
          plane(w, last - first + 1, l.pitchSign * (w + extraPitch), flipEdge ? (l.edge == Edge::Low ? Edge::High : Edge::Low) : l.edge,
                l.misalign) {
        plane.Fill(rng, 0, 255);
    }
    // Row 0 of the region is row -first of the plane: with first = -2 it is the third row, and
    // rows -2 and -1 are reached from it by the signed pitch.
    uint8_t* origin() const { return zvopix::Row(plane.base(), plane.pitch(), -first); }
    int32_t pitch() const { return plane.pitch(); }
    int first;
    Plane<uint8_t> plane;
};

// The same picture in plain memory, for the model.
struct Copy {
    // The samples are taken here, so a copy has to be made after the fill and before the filter
    // runs; otherwise model and filter would start from different destination bytes.
    explicit Copy(const Rows& r) : first(r.first), w(r.plane.width()), samples(r.plane.Samples()) {}
    // Rows are packed w bytes apart whatever the pitch of the plane: with first = -1 and w = 5,
    // row 0 starts at byte 5. The pointer holds as long as samples is not resized.
    uint8_t* origin() { return samples.data() - static_cast<ptrdiff_t>(first) * w; }
    int first, w;
    std::vector<uint8_t> samples;
};

// Walks each width from 1 to 40 and then one long row of odd width. The list is built on the first
// call and shared by the tests of all three filters.
const std::vector<int>& Widths() {
    static const std::vector<int> widths = [] {
        std::vector<int> v;
        for (int w = 1; w <= 40; ++w) v.push_back(w);
        v.push_back(731);
        return v;
    }();
    return widths;
}

// ---- edge-directed ----

void CheckEdge(int w, int h, int field, int copyBorder, const Layout& l, Rng& rng) {
    // Without a copied border, field 0 reads from row -1 and field 1 down to row h: for h = 2 that
    // is rows -1 .. 1 and rows 0 .. 2. With copyBorder set, rows 0 .. h - 1 are enough for both
    // fields.
    const int first = copyBorder || field == 1 ? 0 : -1;
    const int last = copyBorder || field == 0 ? h - 1 : h;
    Rows src(w, first, last, l, l.extraPitch, false, rng);
    // Three more bytes of pitch than the source has, so that using one pitch for the other picture
    // shows up in the result.
    Rows dst(w, 0, h - 1, l, l.extraPitch + 3, true, rng);
    Copy srcModel(src), dstModel(dst);
    zvopix::test::RefDeinterlaceEdgeDetect(srcModel.origin(), w, dstModel.origin(), w, w, h, field, copyBorder);
    ASSERT_EQ(zvoiDeinterlaceEdgeDetect_8u_C1R(src.origin(), src.pitch(), dst.origin(), dst.pitch(), {w, h}, field,
                                               copyBorder),
              StatusOk);
    // A failed ASSERT leaves this helper only, and the calling test goes on to its next shape; the
    // scoped trace there tells which shape failed.
    ASSERT_EQ(dst.plane.Samples(), dstModel.samples);
    ASSERT_TRUE(dst.plane.GuardsIntact());
}

TEST(DeinterlaceEdgeDetect, MatchesModelOnEveryShapeAndLayout) {
    // One generator runs through all the loops, so the samples of a case depend on the cases
    // before it, and a shape run alone gets other data.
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
    // Row 0 of the call is the b row. Field 0 without a border also reads row -1, which is the a
    // row, and so the source pointer passed is src + 3.
    const uint8_t src[6] = {a0, a1, a2, b0, b1, b2};
    uint8_t dst[3] = {};
    // EXPECT and not ASSERT, because the googletest ASSERT macros need a function that returns
    // void.
    EXPECT_EQ(zvoiDeinterlaceEdgeDetect_8u_C1R(src + 3, 3, dst, 3, {3, 1}, 0, 0), StatusOk);
    // The end columns lack one of the diagonal neighbours and come out as the b samples unchanged.
    EXPECT_EQ(dst[0], b0);
    EXPECT_EQ(dst[2], b2);
    return dst[1];
}

// The three differences are dv = |a1 - b1|, d1 = |a0 - b2| and d2 = |a2 - b0|, and the pair with
// the smallest one is averaged. The ties matter: the vertical pair wins over the first diagonal,
// and the second diagonal wins over the first. In both the third and the fourth case the first
// diagonal would give (10 + 20 + 1) >> 1 = 15, so a changed tie order fails here.
TEST(DeinterlaceEdgeDetect, PairChoiceAndRounding) {
    EXPECT_EQ(EdgeInner(9, 50, 200, 7, 50, 9), 50);    // equal rows: the vertical pair
    EXPECT_EQ(EdgeInner(40, 0, 200, 90, 100, 40), 40);  // line from upper left to lower right: first diagonal
    EXPECT_EQ(EdgeInner(10, 0, 30, 40, 100, 20), 35);   // d1 = d2 = 10 < dv: second diagonal, (30 + 40 + 1) >> 1
    EXPECT_EQ(EdgeInner(10, 0, 200, 100, 10, 20), 5);   // d1 = dv = 10 < d2: the vertical pair
    EXPECT_EQ(EdgeInner(0, 0, 0, 255, 255, 255), 128);  // halves round up
}

TEST(DeinterlaceEdgeDetect, SingleRowWithBorderIsCopied) {
    const uint8_t src[4] = {1, 2, 3, 4};
    uint8_t dst[8] = {};
    // Field 1 would otherwise need the row below, which the one-row source does not have;
    // copyBorder makes the call legal. The four zeros behind the row show that nothing is written
    // past it.
    ASSERT_EQ(zvoiDeinterlaceEdgeDetect_8u_C1R(src, 4, dst, 4, {4, 1}, 1, 1), StatusOk);
    EXPECT_EQ(std::vector<uint8_t>(dst, dst + 8), (std::vector<uint8_t>{1, 2, 3, 4, 0, 0, 0, 0}));
}

// ---- triangle filter ----

struct TriangleRows {
    int srcFirst, dstFirst, dstLast;
};

// A top or middle strip ends at source row h - 1, so its last row still lacks the neighbour below.
// The next strip produces that row as its own row -1, from rows -2, -1 and 0. Middle and bottom
// strips therefore get two more source rows and one more destination row above row 0, while the
// other layouts start both pictures at row 0.
TriangleRows TriangleFootprint(int h, int32_t layout) {
    if (layout == StripMiddle || layout == StripBottom) return {-2, -1, h - 1};
    return {0, 0, h - 1};
}

void CheckTriangle(int w, int h, uint32_t weight, int32_t layout, const Layout& l, Rng& rng) {
    const TriangleRows f = TriangleFootprint(h, layout);
    Rows src(w, f.srcFirst, h - 1, l, l.extraPitch, false, rng);
    Rows dst(w, f.dstFirst, f.dstLast, l, l.extraPitch + 5, true, rng);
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
    // Weights of 256 and more are accepted input, so the range goes up to the largest 32-bit
    // value.
    const uint32_t weights[] = {0, 1, 128, 200, 255, 256, 1000, 0xFFFFFFFFu};
    for (int w : Widths())
        for (int h : {3, 4, 7})
            for (int32_t layout : {0, int32_t{StripTop}, int32_t{StripMiddle}, int32_t{StripBottom}, 2})
                for (const Layout& l : StandardLayouts()) {
                    // One weight is drawn per case instead of looping over all of them, which
                    // keeps the number of calls down. The upper bound is the last index of weights
                    // and has to follow the length of that list.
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
    // Compares function addresses, so the order of the table and the slot computed from a layout
    // have to change together.
    for (const auto& [layout, kernel] : rows)
        EXPECT_EQ(zvopix::TriangleFilterKernels[zvopix::TriangleFilterSlot(layout)], kernel) << layout;
}

// A picture cut into strips gives the picture of one whole call.
TEST(DeinterlaceFilterTriangle, StripsEqualTheWholePicture) {
    Rng rng;
    for (int w : {5, 15, 16, 37}) {
        const int h = 17;
        // Both results start as zeros, so a row that no strip call writes differs from the whole
        // picture unless its filtered samples are zero.
        std::vector<uint8_t> src(static_cast<size_t>(w) * h), whole(src.size(), 0), strips(src.size(), 0);
        for (auto& v : src) v = rng.Byte();
        ASSERT_EQ(zvoiDeinterlaceFilterTriangle_8u_C1R(src.data(), w, whole.data(), w, {w, h}, 90, 0), StatusOk);
        const int cuts[] = {0, 4, 7, 12, 17};  // strips of 4, 3, 5 and 5 rows
        for (int i = 0; i < 4; ++i) {
            const int32_t layout = i == 0 ? StripTop : i == 3 ? StripBottom : StripMiddle;
            // Each call points at its strip's first row inside the shared buffers, because a
            // middle or bottom strip reads two rows and writes one row above that address. The
            // second strip starts at row 4 and so also writes row 3.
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
    // The outputs fit (side * (above + below) + weight * centre) >> 8 with side = (256 - weight)
    // >> 1. Weight 0 gives 128 * 31 >> 8 = 15. At weight 255 the side share drops to 0 and 255 *
    // 255 >> 8 = 254, so a flat picture loses one level. From 256 up the centre sample comes
    // through unchanged.
    const Case cases[] = {{128, 10, 20, 30, 20},  {0, 10, 99, 21, 15},     {255, 255, 255, 255, 254},
                          {256, 3, 77, 250, 77},  {1000, 3, 77, 250, 77}, {0xFFFFFFFFu, 3, 77, 250, 77}};
    for (const Case& c : cases) {
        for (int w : {1, 20}) {
            std::vector<uint8_t> src(3 * static_cast<size_t>(w)), dst(src.size(), 0);
            for (int x = 0; x < w; ++x) src[x] = c.above, src[w + x] = c.centre, src[2 * w + x] = c.below;
            ASSERT_EQ(zvoiDeinterlaceFilterTriangle_8u_C1R(src.data(), w, dst.data(), w, {w, 3}, c.weight, 0),
                      StatusOk);
            // Row 1 is the one row here with a neighbour on both sides; w + w / 2 is its middle
            // column, index 30 for w = 20.
            EXPECT_EQ(dst[w + w / 2], c.out) << c.weight << " width " << w;
        }
    }
}

// ---- median threshold ----

void CheckMedian(int w, int h, int32_t threshold, int field, int copyBorder, const Layout& l, Rng& rng) {
    // Field 0 filters the even rows and field 1 the odd ones, each from the row above and the row
    // below. Row 0 is thus filtered for field 0 only, and needs row -1 unless the border is
    // copied.
    const int first = !copyBorder && field == 0 ? -1 : 0;
    // Row h is needed when the last row, h - 1, is a filtered one: h = 3 with field 0 filters row
    // 2 and reads row 3, and h = 6 with field 1 filters row 5 and reads row 6.
    const bool readsBelow = !copyBorder && ((field == 0 && h % 2 == 1) || (field == 1 && h % 2 == 0));
    Rows src(w, first, readsBelow ? h : h - 1, l, l.extraPitch, false, rng);
    Rows dst(w, 0, h - 1, l, l.extraPitch + 7, true, rng);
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
    // Negative thresholds and those above 255 are valid too; they force one outcome for every
    // sample instead of returning an error.
    const int32_t thresholds[] = {-5, 0, 1, 9, 40, 128, 255, 256, 100000};
    for (int w : Widths())
        for (int h : {2, 3, 6, 7})
            for (int field : {0, 1})
                for (int copyBorder : {0, 1})
                    for (const Layout& l : StandardLayouts()) {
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
    // The outputs fit one rule: take the median of a, c and d if it differs from c by at least the
    // threshold, else keep c. For 10, 40, 30 the median is 30 and the difference 10, so threshold
    // 11 keeps 40 and threshold 10 gives 30. At 0 or below the median is used each time; 256 is
    // more than two 8-bit samples can differ by, so c stays.
    const Case cases[] = {{10, 20, 30, 1, 20},  {10, 20, 30, 255, 20}, {10, 40, 30, 11, 40}, {10, 40, 30, 10, 30},
                          {50, 60, 50, 10, 50}, {50, 59, 50, 10, 59},  {10, 40, 30, 0, 30},  {10, 40, 30, -1, 30},
                          {0, 255, 0, 255, 0},  {0, 255, 0, 256, 255}};
    for (const Case& c : cases) {
        for (int w : {1, 16, 33}) {
            std::vector<uint8_t> src(3 * static_cast<size_t>(w)), dst(src.size(), 0);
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
    // Width and pitch are 1, so an index into src or dst is a row number. The source ends at row
    // 4, which has no row below to filter with.
    ASSERT_EQ(zvoiDeinterlaceMedianThreshold_8u_C1R(src, 1, dst, 1, {1, 5}, 0, 1, 0), StatusOk);
    EXPECT_EQ(dst[4], 5);
    EXPECT_EQ(dst[0], 1);
    EXPECT_EQ(dst[2], 3);
}

// ---- argument checks ----

TEST(Deinterlace, ArgumentChecksWriteNothing) {
    // The calls get addresses 16 bytes into the buffers. A 4 x 4 picture at pitch 8 spans at most
    // 32 bytes, which leaves 16 bytes of dst on either side to reveal a stray write.
    uint8_t src[64] = {}, dst[64];
    struct Case {
        const char* name;
        StatusCode expected;
        StatusCode (*call)(const uint8_t*, uint8_t*);
    };
    // Some cases carry two bad arguments to fix the order of the checks: a null pointer is
    // reported before a zero width, and a zero height before field 2. The lambdas capture nothing,
    // which is what lets them convert to the plain function pointer in Case.
    const Case cases[] = {
        {"edge null src", StatusNullPointer, [](const uint8_t*, uint8_t* d) { return zvoiDeinterlaceEdgeDetect_8u_C1R(nullptr, 8, d, 8, {4, 4}, 0, 0); }},
        {"edge null dst", StatusNullPointer, [](const uint8_t* s, uint8_t*) { return zvoiDeinterlaceEdgeDetect_8u_C1R(s, 8, nullptr, 8, {4, 4}, 0, 0); }},
        {"edge null before size", StatusNullPointer, [](const uint8_t*, uint8_t* d) { return zvoiDeinterlaceEdgeDetect_8u_C1R(nullptr, 8, d, 8, {0, 4}, 0, 0); }},
        {"edge w 0", StatusBadSize, [](const uint8_t* s, uint8_t* d) { return zvoiDeinterlaceEdgeDetect_8u_C1R(s, 8, d, 8, {0, 4}, 0, 0); }},
        {"edge h 0", StatusBadSize, [](const uint8_t* s, uint8_t* d) { return zvoiDeinterlaceEdgeDetect_8u_C1R(s, 8, d, 8, {4, 0}, 0, 1); }},
        {"edge size before field", StatusBadSize, [](const uint8_t* s, uint8_t* d) { return zvoiDeinterlaceEdgeDetect_8u_C1R(s, 8, d, 8, {4, 0}, 2, 1); }},
        {"edge field 2", StatusBadArgument, [](const uint8_t* s, uint8_t* d) { return zvoiDeinterlaceEdgeDetect_8u_C1R(s, 8, d, 8, {4, 4}, 2, 1); }},
        {"edge field -1", StatusBadArgument, [](const uint8_t* s, uint8_t* d) { return zvoiDeinterlaceEdgeDetect_8u_C1R(s, 8, d, 8, {4, 4}, -1, 0); }},
        {"triangle null src", StatusNullPointer, [](const uint8_t*, uint8_t* d) { return zvoiDeinterlaceFilterTriangle_8u_C1R(nullptr, 8, d, 8, {4, 4}, 128, 0); }},
        {"triangle null dst", StatusNullPointer, [](const uint8_t* s, uint8_t*) { return zvoiDeinterlaceFilterTriangle_8u_C1R(s, 8, nullptr, 8, {4, 4}, 128, 0); }},
        {"triangle h 2", StatusBadSize, [](const uint8_t* s, uint8_t* d) { return zvoiDeinterlaceFilterTriangle_8u_C1R(s, 8, d, 8, {4, 2}, 128, 0); }},
        {"triangle w 0", StatusBadSize, [](const uint8_t* s, uint8_t* d) { return zvoiDeinterlaceFilterTriangle_8u_C1R(s, 8, d, 8, {0, 4}, 128, 0); }},
        {"median null src", StatusNullPointer, [](const uint8_t*, uint8_t* d) { return zvoiDeinterlaceMedianThreshold_8u_C1R(nullptr, 8, d, 8, {4, 4}, 9, 0, 0); }},
        {"median null dst", StatusNullPointer, [](const uint8_t* s, uint8_t*) { return zvoiDeinterlaceMedianThreshold_8u_C1R(s, 8, nullptr, 8, {4, 4}, 9, 0, 0); }},
        {"median h 1", StatusBadSize, [](const uint8_t* s, uint8_t* d) { return zvoiDeinterlaceMedianThreshold_8u_C1R(s, 8, d, 8, {4, 1}, 9, 0, 1); }},
        {"median w 0", StatusBadSize, [](const uint8_t* s, uint8_t* d) { return zvoiDeinterlaceMedianThreshold_8u_C1R(s, 8, d, 8, {0, 4}, 9, 0, 1); }},
        {"median field 2", StatusBadArgument, [](const uint8_t* s, uint8_t* d) { return zvoiDeinterlaceMedianThreshold_8u_C1R(s, 8, d, 8, {4, 4}, 9, 2, 1); }},
    };
    for (const Case& c : cases) {
        // The pattern is laid down again for each case, so a write is charged to the call that
        // made it.
        memset(dst, 0x5C, sizeof dst);
        EXPECT_EQ(c.call(src + 16, dst + 16), c.expected) << c.name;
        for (uint8_t v : dst) ASSERT_EQ(v, 0x5C) << c.name;
    }
}

// The triangle check tests h before w.
TEST(DeinterlaceFilterTriangle, HeightIsCheckedBeforeWidth) {
    uint8_t buf[16] = {};
    EXPECT_EQ(zvoiDeinterlaceFilterTriangle_8u_C1R(buf, 4, buf, 4, {0, 2}, 0, 0), StatusBadSize);
    // With a null source and a bad size together, the null pointer is the one reported.
    EXPECT_EQ(zvoiDeinterlaceFilterTriangle_8u_C1R(nullptr, 4, buf, 4, {0, 2}, 0, 0), StatusNullPointer);
}

}  // namespace
