/*
 * Checks the VC-1 overlap smoothing exports, which read 16-bit samples from two blocks on either
 * side of an edge and write four 8-bit samples per line across it into the picture. Two tests
 * compare random input with RefSmoothHorEdge_VC1 and RefSmoothVerEdge_VC1 over the buffer layouts;
 * the others use hand-computed lines and argument errors. The directions treat their sources
 * differently: horizontal edges leave them untouched, while vertical edges store the smoothed
 * values back unclipped. So the vertical test needs expected source blocks as well as an expected
 * picture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/coeff_block.h"
#include "tests/support/ref_vc1_loop_filters.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

// Values on the 8-bit scale and beyond it, and now and then far apart.
int16_t Sample(Rng& rng) {
    // The last case stays within three of the 16-bit limits, where weighted sums no longer fit in
    // 16 bits and a kernel with too narrow arithmetic would part from the model.
    switch (rng.Range(0, 3)) {
    case 0: return static_cast<int16_t>(rng.Range(-40, 300));
    case 1: return static_cast<int16_t>(rng.Range(0, 255));
    case 2: return rng.Short();
    default: return static_cast<int16_t>(rng.Bit() ? 32767 - rng.Range(0, 3) : -32768 + rng.Range(0, 3));
    }
}

void FillBlock(CoeffBlock& b, int w, int h, Rng& rng) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.set(x, y, Sample(rng));
}

// Horizontal edges against the model in every layout pair (the sources in one,
// the picture in the other), every flag value that matters for luma.
TEST(OverlapSmoothVC1, HorizontalEdgesMatchModelInEveryLayout) {
    const auto& layouts = StandardLayouts();
    uint64_t seed = kDefaultSeed;
    for (int columns : {8, 16})
        for (int32_t flags : {1, 2, 4, 8, 3, 12, 15, 5, 16, 0})
            for (const LayoutPair& pair : AllLayoutPairs()) {
                // The chroma export takes no flags, so a single flag value is enough for it.
                if (columns == 8 && flags != 1) continue;
                Rng rng(++seed);
                SCOPED_TRACE(testing::Message() << columns << " columns, flags " << flags << " layouts " << pair.first
                                                << "/" << pair.second << " seed " << seed);
                // s1 holds the two rows above the edge, s2 the two below. They get different
                // layouts, so a mix-up of the two pitches can show.
                CoeffBlock s1(columns, 2, layouts[pair.first]), s2(columns, 2, layouts[(pair.first + 3) % 6]);
                FillBlock(s1, columns, 2, rng);
                FillBlock(s2, columns, 2, rng);
                // Snapshots taken before the call, to prove afterwards that the sources were only
                // read.
                const std::vector<int16_t> in1 = s1.Values(), in2 = s2.Values();
                auto picture = LayoutPlane(layouts[pair.second], columns, 4);
                picture.Fill(rng, 0, 255);
                Plane<uint8_t> expected(columns, 4);
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < columns; ++x) expected.at(x, y) = picture.at(x, y);
                // Row 2 is the first row below the edge; the filter writes rows 0 to 3 around it.
                // The same anchor is used for the export.
                RefSmoothHorEdge_VC1(columns, flags, s1.data(), s1.pitch(), s2.data(), s2.pitch(), &expected.at(0, 2),
                                     expected.pitch());
                const StatusCode status =
                    columns == 8 ? zvoiSmoothingChroma_HorEdge_VC1_16s8u_C1R(s1.data(), s1.pitch(), s2.data(), s2.pitch(),
                                                                             &picture.at(0, 2), picture.pitch())
                                 : zvoiSmoothingLuma_HorEdge_VC1_16s8u_C1R(s1.data(), s1.pitch(), s2.data(), s2.pitch(),
                                                                           &picture.at(0, 2), picture.pitch(), flags);
                ASSERT_EQ(status, StatusOk);
                EXPECT_EQ(picture.Samples(), expected.Samples());
                EXPECT_TRUE(picture.GuardsIntact());
                // Horizontal edges must not write back to their sources, unlike the vertical ones.
                EXPECT_EQ(s1.Values(), in1);
                EXPECT_EQ(s2.Values(), in2);
            }
}

// Vertical edges, every layout of the luma edge: rows of distinct values, so
// that a wrong row mapping shows; the sources written back as the model does.
TEST(OverlapSmoothVC1, VerticalEdgesMatchModelInEveryLayout) {
    const auto& layouts = StandardLayouts();
    uint64_t seed = kDefaultSeed + 500;
    // One way to call the vertical filter. With 8 rows the chroma export runs, which takes neither
    // layout nor flags; those two fields then go to the model alone.
    struct Form {
        int rows;
        int32_t layout, flags;
    };
    // Flags 16 and 64 have none of the low four bits set, so they try each of layouts 0, 1 and 3
    // with bits outside the usual range.
    const Form forms[] = {{8, 0, 1},  {16, 0, 3},  {16, 0, 1},  {16, 0, 8}, {16, 0, 16}, {16, 0, 15},
                          {16, 1, 1}, {16, 1, 16}, {16, 2, 4},  {16, 2, 15}, {16, 3, 2}, {16, 3, 64}};
    for (const Form& f : forms)
        for (const LayoutPair& pair : AllLayoutPairs()) {
            // An interleaved block is read with its pitch made even: give it an even pitch.
            const Layout& l1 = layouts[pair.first];
            const Layout& l2 = layouts[(pair.first + 1) % 6];
            // Layout 1 concerns the first block and layout 2 the second; only the block concerned
            // needs the even pitch. The skip comes before the seed moves on, so skipped pairs use
            // up no seeds.
            if ((f.layout == 1 && l1.extraPitch % 2) || (f.layout == 2 && l2.extraPitch % 2)) continue;
            Rng rng(++seed);
            SCOPED_TRACE(testing::Message() << f.rows << " rows, layout " << f.layout << " flags " << f.flags
                                            << " layouts " << pair.first << "/" << pair.second << " seed " << seed);
            // Two columns for each side of the edge: s1 supplies the samples on the left, s2 those
            // on the right.
            CoeffBlock s1(2, f.rows, l1), s2(2, f.rows, l2);
            FillBlock(s1, 2, f.rows, rng);
            FillBlock(s2, 2, f.rows, rng);
            // Packed copies that the model smooths in place, which turns them into the expected
            // contents of the sources. They must be taken before the export changes s1 and s2.
            std::vector<int16_t> e1 = s1.Values(), e2 = s2.Values();
            auto picture = LayoutPlane(layouts[pair.second], 4, f.rows);
            picture.Fill(rng, 0, 255);
            Plane<uint8_t> expected(4, f.rows);
            for (int y = 0; y < f.rows; ++y)
                for (int x = 0; x < 4; ++x) expected.at(x, y) = picture.at(x, y);
            // The pitches are in bytes: two 16-bit samples per row make 4. Column 2 is the first
            // one right of the edge.
            RefSmoothVerEdge_VC1(f.rows, f.layout, f.flags, e1.data(), 4, e2.data(), 4, &expected.at(2, 0),
                                 expected.pitch());
            const StatusCode status =
                f.rows == 8 ? zvoiSmoothingChroma_VerEdge_VC1_16s8u_C1R(s1.data(), s1.pitch(), s2.data(), s2.pitch(),
                                                                        &picture.at(2, 0), picture.pitch())
                            : zvoiSmoothingLuma_VerEdge_VC1_16s8u_C1R(s1.data(), s1.pitch(), s2.data(), s2.pitch(),
                                                                      &picture.at(2, 0), picture.pitch(), f.layout, f.flags);
            ASSERT_EQ(status, StatusOk);
            EXPECT_EQ(picture.Samples(), expected.Samples());
            EXPECT_TRUE(picture.GuardsIntact());
            // The model walks an interleaved block at its own pitch of 4 bytes
            // (two samples per row), the kernel at the block's even pitch: same rows.
            EXPECT_EQ(s1.Values(), e1);
            EXPECT_EQ(s2.Values(), e2);
            // The sources are outputs here as well, so their guards are checked along with the
            // picture's.
            EXPECT_TRUE(s1.GuardsIntact());
            EXPECT_TRUE(s2.GuardsIntact());
        }
}

// Hand-computed lines through both directions: (x0..x3, the row or column
// index, y0..y3 as 16-bit values).
TEST(OverlapSmoothVC1, HandComputedLines) {
    struct Case {
        int16_t x[4];
        int position;
        int16_t y[4];
    };
    // Rounding alternates with the position along the edge. For 0, 0, 0, 4 the four sums are 4, 4,
    // -4 and 28. An even position adds 4, 3, 4, 3 before the shift by 3 and gives 1, 0, 0, 3; an
    // odd one adds 3, 4, 3, 4 and gives 0, 1, -1, 4. The 80 and 57 lines have sums divisible by 8,
    // so the position makes no difference to them.
    const Case cases[] = {
        {{0, 0, 0, 4}, 0, {1, 0, 0, 3}},
        {{0, 0, 0, 4}, 1, {0, 1, -1, 4}},
        {{0, 0, 80, 80}, 0, {10, 20, 60, 70}},
        {{0, 0, 80, 80}, 1, {10, 20, 60, 70}},
        {{57, 57, 57, 57}, 1, {57, 57, 57, 57}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x[0] << ", " << c.x[1] << ", " << c.x[2] << ", " << c.x[3] << " at "
                                        << c.position);
        // Horizontal: column `position` of a chroma edge, every column the same line.
        CoeffBlock h1(8, 2), h2(8, 2);
        // x0 and x1 are the rows of the upper block, x2 and x3 those of the lower one.
        for (int x = 0; x < 8; ++x) {
            h1.set(x, 0, c.x[0]);
            h1.set(x, 1, c.x[1]);
            h2.set(x, 0, c.x[2]);
            h2.set(x, 1, c.x[3]);
        }
        Plane<uint8_t> hp(8, 4);
        ASSERT_EQ(zvoiSmoothingChroma_HorEdge_VC1_16s8u_C1R(h1.data(), h1.pitch(), h2.data(), h2.pitch(), &hp.at(0, 2),
                                                            hp.pitch()),
                  StatusOk);
        // Vertical: row `position` of a chroma edge.
        CoeffBlock v1(2, 8), v2(2, 8);
        // The same line turned by 90 degrees: x0 and x1 are now the columns of the left block, x2
        // and x3 those of the right one.
        for (int y = 0; y < 8; ++y) {
            v1.set(0, y, c.x[0]);
            v1.set(1, y, c.x[1]);
            v2.set(0, y, c.x[2]);
            v2.set(1, y, c.x[3]);
        }
        Plane<uint8_t> vp(4, 8);
        ASSERT_EQ(zvoiSmoothingChroma_VerEdge_VC1_16s8u_C1R(v1.data(), v1.pitch(), v2.data(), v2.pitch(), &vp.at(2, 0),
                                                            vp.pitch()),
                  StatusOk);
        for (int k = 0; k < 4; ++k) {
            // The picture gets the value clipped to 8 bits. Only the lower limit is needed here,
            // because no expected value exceeds 70.
            const uint8_t pixel = static_cast<uint8_t>(c.y[k] < 0 ? 0 : c.y[k]);
            EXPECT_EQ(hp.at(c.position, k), pixel) << "horizontal " << k;
            EXPECT_EQ(vp.at(k, c.position), pixel) << "vertical " << k;
        }
        // The vertical call wrote its results back, so the source blocks now hold y and no longer
        // x.
        EXPECT_EQ(v1.get(0, c.position), c.y[0]);
        EXPECT_EQ(v1.get(1, c.position), c.y[1]);
        EXPECT_EQ(v2.get(0, c.position), c.y[2]);  // -1 at the odd position, stored unclipped
        EXPECT_EQ(v2.get(1, c.position), c.y[3]);
    }
}

TEST(OverlapSmoothVC1, ArgumentChecksWriteNothing) {
    // The blocks differ strongly (3 against 200) and the picture holds neither value, so any
    // smoothing that ran by mistake would change the data compared at the end.
    CoeffBlock a(16, 16), b(16, 16);
    a.Assign(std::vector<int16_t>(256, 3));
    b.Assign(std::vector<int16_t>(256, 200));
    Plane<uint8_t> picture(24, 24);
    picture.FillValue(9);
    int16_t* s1 = a.data();
    int16_t* s2 = b.data();
    // Four samples in from the corner, which leaves room for the two before the edge and for 16
    // lines along it.
    uint8_t* d = &picture.at(4, 4);
    // a and b are built alike, so the pitch of a serves for both.
    const int32_t p = a.pitch(), dp = picture.pitch();
    struct Case {
        StatusCode status, expected;
    };
    // The exports run while this array is being initialised, in the order written; the loop below
    // only looks at the statuses.
    const Case cases[] = {
        {zvoiSmoothingChroma_HorEdge_VC1_16s8u_C1R(nullptr, p, s2, p, d, dp), StatusNullPointer},
        {zvoiSmoothingChroma_HorEdge_VC1_16s8u_C1R(s1, p, nullptr, p, d, dp), StatusNullPointer},
        {zvoiSmoothingChroma_HorEdge_VC1_16s8u_C1R(s1, p, s2, p, nullptr, dp), StatusNullPointer},
        {zvoiSmoothingChroma_VerEdge_VC1_16s8u_C1R(nullptr, p, s2, p, d, dp), StatusNullPointer},
        {zvoiSmoothingChroma_VerEdge_VC1_16s8u_C1R(s1, p, nullptr, p, d, dp), StatusNullPointer},
        {zvoiSmoothingChroma_VerEdge_VC1_16s8u_C1R(s1, p, s2, p, nullptr, dp), StatusNullPointer},
        {zvoiSmoothingLuma_HorEdge_VC1_16s8u_C1R(nullptr, p, s2, p, d, dp, 15), StatusNullPointer},
        {zvoiSmoothingLuma_HorEdge_VC1_16s8u_C1R(s1, p, nullptr, p, d, dp, 15), StatusNullPointer},
        {zvoiSmoothingLuma_HorEdge_VC1_16s8u_C1R(s1, p, s2, p, nullptr, dp, 15), StatusNullPointer},
        {zvoiSmoothingLuma_HorEdge_VC1_16s8u_C1R(s1, p, s2, p, d, dp, 0), StatusOk},
        {zvoiSmoothingLuma_HorEdge_VC1_16s8u_C1R(s1, p, s2, p, d, dp, 16), StatusOk},
        {zvoiSmoothingLuma_VerEdge_VC1_16s8u_C1R(nullptr, p, s2, p, d, dp, 0, 15), StatusNullPointer},
        {zvoiSmoothingLuma_VerEdge_VC1_16s8u_C1R(s1, p, nullptr, p, d, dp, 0, 15), StatusNullPointer},
        {zvoiSmoothingLuma_VerEdge_VC1_16s8u_C1R(s1, p, s2, p, nullptr, dp, 4, 0), StatusNullPointer},
        {zvoiSmoothingLuma_VerEdge_VC1_16s8u_C1R(s1, p, s2, p, d, dp, 4, 0), StatusOk},
        {zvoiSmoothingLuma_VerEdge_VC1_16s8u_C1R(s1, p, s2, p, d, dp, 0, 0), StatusOk},
        {zvoiSmoothingLuma_VerEdge_VC1_16s8u_C1R(s1, p, s2, p, d, dp, 0, 16), StatusOk},
        {zvoiSmoothingLuma_VerEdge_VC1_16s8u_C1R(s1, p, s2, p, d, dp, 4, 15), StatusBadArgument},
        {zvoiSmoothingLuma_VerEdge_VC1_16s8u_C1R(s1, p, s2, p, d, dp, -1, 15), StatusBadArgument},
        {zvoiSmoothingLuma_VerEdge_VC1_16s8u_C1R(s1, p, s2, p, d, dp, 0x7FFFFFFF, 1), StatusBadArgument},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].status, cases[i].expected) << "case " << i;
    // The calls that return StatusOk with flags 0 or 16 are covered too: success without a
    // selected segment must leave the sources and the picture alone.
    EXPECT_EQ(a.Values(), std::vector<int16_t>(256, 3));
    EXPECT_EQ(b.Values(), std::vector<int16_t>(256, 200));
    EXPECT_EQ(picture.Samples(), std::vector<uint8_t>(24 * 24, 9));
}

}  // namespace
}  // namespace zvopix::test
