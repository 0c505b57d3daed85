#include <gtest/gtest.h>

#include <vector>

#include "tests/support/plane.h"
#include "tests/support/ref_avs_filters.h"
#include "zvopix/avs.h"

namespace {

using zvopix::test::Edge;
using zvopix::test::Layout;
using zvopix::test::Plane;
using zvopix::test::Rng;
using zvopix::test::StandardLayouts;

using DeblockFn = StatusCode (*)(EdgeFilterRecord_8u*);

StatusCode LumaHor(EdgeFilterRecord_8u* r) { return zvoiFilterDeblockingLuma_HorEdge_AVS_8u_C1IR(r); }
StatusCode LumaVer(EdgeFilterRecord_8u* r) { return zvoiFilterDeblockingLuma_VerEdge_AVS_8u_C1IR(r); }

struct Form {
    const char* name;
    DeblockFn fn;
    bool luma, vertical;
};

const Form kForms[] = {
    {"luma horizontal", LumaHor, true, false},
    {"luma vertical", LumaVer, true, true},
    {"chroma horizontal", zvoiFilterDeblockingChroma_HorEdge_AVS_8u_C1IR, false, false},
    {"chroma vertical", zvoiFilterDeblockingChroma_VerEdge_AVS_8u_C1IR, false, true},
};

// The samples a call may touch: the block (16 or 8 square) and the three rows or
// columns before its first edge, nothing else mapped on the sides the edges face.
struct Area {
    Area(const Form& f, const Layout& l)
        : side(f.luma ? 16 : 8),
          cols(f.vertical ? side + 3 : side),
          rows(f.vertical ? side : side + 3),
          plane(cols, rows, l.pitchSign * (cols + l.extraPitch), l.edge, l.misalign) {}
    uint8_t* q() const { return plane.base() == nullptr ? nullptr : &plane.at(cols - side, rows - side); }
    int side, cols, rows;
    Plane<uint8_t> plane;
};

// Lines that mostly pass the filter tests: a smooth ramp with small noise and an
// occasional step across an edge.
void FillEdgeArea(Plane<uint8_t>& p, Rng& rng) {
    const int base = static_cast<int>(rng.Range(0, 255));
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            int v = base + static_cast<int>(rng.Range(-6, 6)) + (rng.Range(0, 9) == 0 ? static_cast<int>(rng.Range(-40, 40)) : 0);
            p.at(x, y) = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
        }
}

TEST(DeblockAvs, MatchesModelOverRandomLinesThresholdsAndStrengths) {
    Rng rng;
    for (const Form& f : kForms)
        for (int trial = 0; trial < 400; ++trial) {
            const Layout& l = StandardLayouts()[rng.Range(0, 5)];
            Area area(f, l);
            FillEdgeArea(area.plane, rng);
            uint8_t alpha[2], beta[2], clip[2], bS[4];
            for (int i = 0; i < 2; ++i) {
                alpha[i] = static_cast<uint8_t>(rng.Range(0, 60));
                beta[i] = static_cast<uint8_t>(rng.Range(0, 20));
                clip[i] = static_cast<uint8_t>(rng.Range(0, 12));
            }
            for (auto& s : bS) s = static_cast<uint8_t>(rng.Range(0, 9) < 8 ? rng.Range(0, 2) : rng.Range(3, 255));
            std::vector<uint8_t> model = area.plane.Samples();
            uint8_t* modelQ = model.data() + (area.rows - area.side) * area.cols + (area.cols - area.side);
            zvopix::test::RefDeblockAvs(modelQ, area.cols, alpha, beta, clip, bS, f.luma, f.vertical);
            EdgeFilterRecord_8u r{area.q(), area.plane.pitch(), alpha, beta, clip, bS};
            SCOPED_TRACE(testing::Message() << f.name << " trial " << trial);
            ASSERT_EQ(f.fn(&r), StatusOk);
            ASSERT_EQ(area.plane.Samples(), model);
            ASSERT_TRUE(area.plane.GuardsIntact());
            uint8_t* const expectedEnd = f.luma ? area.q() : f.vertical ? zvopix::Row(area.q(), area.plane.pitch(), 8) : area.q() + 8;
            EXPECT_EQ(r.srcDst, expectedEnd);
        }
}

// One line across a horizontal luma edge at row 0, column 0: p2..q2 given.
std::vector<int> LumaLine(std::vector<int> line, uint8_t bS, uint8_t alpha, uint8_t beta, uint8_t c) {
    std::vector<uint8_t> block(16 * 19, 0);
    for (int k = 0; k < 6; ++k)
        for (int x = 0; x < 16; ++x) block[static_cast<size_t>(k) * 16 + x] = static_cast<uint8_t>(line[k]);
    const uint8_t a[2] = {alpha, 0}, b[2] = {beta, 0}, cl[2] = {c, 0}, s[4] = {bS, bS, 0, 0};
    EdgeFilterRecord_8u r{block.data() + 3 * 16, 16, a, b, cl, s};
    EXPECT_EQ(zvoiFilterDeblockingLuma_HorEdge_AVS_8u_C1IR(&r), StatusOk);
    std::vector<int> out;
    for (int k = 0; k < 6; ++k) out.push_back(block[static_cast<size_t>(k) * 16 + 5]);
    return out;
}

TEST(DeblockAvs, LineExamples) {
    // Strict tests: |p0 - q0| equal to alpha, or |p1 - p0| equal to beta, leaves the line.
    EXPECT_EQ(LumaLine({10, 10, 10, 20, 20, 20}, 1, 10, 5, 4), (std::vector<int>{10, 10, 10, 20, 20, 20}));
    EXPECT_EQ(LumaLine({10, 15, 10, 12, 12, 12}, 1, 10, 5, 4), (std::vector<int>{10, 15, 10, 12, 12, 12}));
    // bS 3 and 4 leave the line.
    EXPECT_EQ(LumaLine({10, 10, 10, 14, 14, 14}, 3, 20, 5, 4), (std::vector<int>{10, 10, 10, 14, 14, 14}));
    EXPECT_EQ(LumaLine({10, 10, 10, 14, 14, 14}, 4, 20, 5, 4), (std::vector<int>{10, 10, 10, 14, 14, 14}));
    // Weak with C = 0 changes nothing.
    EXPECT_EQ(LumaLine({10, 10, 10, 14, 14, 14}, 1, 20, 5, 0), (std::vector<int>{10, 10, 10, 14, 14, 14}));
    // Weak: delta = (3 * 4 - 4 + 4) >> 3 = 1; the p1 and q1 deltas round to 0.
    EXPECT_EQ(LumaLine({10, 10, 10, 14, 14, 14}, 1, 20, 5, 4), (std::vector<int>{10, 10, 11, 13, 14, 14}));
    // Strong, |p0 - q0| = (alpha >> 2) + 2 = 4: the single-sample form on both sides.
    EXPECT_EQ(LumaLine({10, 10, 10, 14, 14, 14}, 2, 8, 5, 0), (std::vector<int>{10, 10, (20 + 10 + 14 + 2) >> 2, (28 + 14 + 10 + 2) >> 2, 14, 14}));
    // Strong, near: p0 = (p1 + 2 p0 + q0 + 2) >> 2, p1 = (2 p1 + p0 + q0 + 2) >> 2.
    EXPECT_EQ(LumaLine({10, 10, 10, 12, 12, 12}, 2, 20, 5, 0), (std::vector<int>{10, (20 + 10 + 12 + 2) >> 2, (10 + 20 + 12 + 2) >> 2, (12 + 24 + 10 + 2) >> 2, (24 + 12 + 10 + 2) >> 2, 12}));
}

// delta = (3 * 1 + 33 + 4) >> 3 = 5 on both lines: 254 + 5 gives 255, 2 - 5 gives 0.
TEST(DeblockAvs, WeakFilterSaturatesAtTheRangeEnds) {
    EXPECT_EQ(LumaLine({255, 255, 254, 255, 222, 222}, 1, 20, 40, 10)[2], 255);
    EXPECT_EQ(LumaLine({34, 34, 1, 2, 1, 1}, 1, 20, 40, 10)[3], 0);
}

TEST(DeblockAvs, MixedStrengthExamples) {
    Rng rng;
    // Luma horizontal with strengths (2, 0, 1, 1), chroma horizontal (0, 2, x, x).
    const struct {
        const Form* form;
        uint8_t bS[4];
    } cases[] = {{&kForms[0], {2, 0, 1, 1}}, {&kForms[1], {1, 2, 0, 0}}, {&kForms[2], {0, 2, 7, 9}}};
    for (const auto& c : cases) {
        Area area(*c.form, StandardLayouts()[0]);
        FillEdgeArea(area.plane, rng);
        const uint8_t alpha[2] = {60, 40}, beta[2] = {20, 15}, clip[2] = {5, 3};
        std::vector<uint8_t> model = area.plane.Samples();
        uint8_t* modelQ = model.data() + (area.rows - area.side) * area.cols + (area.cols - area.side);
        zvopix::test::RefDeblockAvs(modelQ, area.cols, alpha, beta, clip, c.bS, c.form->luma, c.form->vertical);
        const std::vector<uint8_t> before = area.plane.Samples();
        EdgeFilterRecord_8u r{area.q(), area.plane.pitch(), alpha, beta, clip, c.bS};
        ASSERT_EQ(c.form->fn(&r), StatusOk);
        EXPECT_EQ(area.plane.Samples(), model) << c.form->name;
        EXPECT_NE(area.plane.Samples(), before) << c.form->name;
    }
}

// With every strength 0 nothing but the record and the strengths is read: the
// samples and thresholds are unmapped.
TEST(DeblockAvs, AllStrengthsZeroReadNothingElse) {
    zvopix::test::GuardedMemory none(1, Edge::Low, 0);
    uint8_t* unreadable = none.begin() - 64;  // inside the inaccessible page
    const uint8_t bS[4] = {0, 0, 0, 0};
    for (const Form& f : kForms) {
        EdgeFilterRecord_8u r{unreadable, 64, unreadable, unreadable, unreadable, bS};
        ASSERT_EQ(f.fn(&r), StatusOk) << f.name;
        if (!f.luma) EXPECT_EQ(r.srcDst, f.vertical ? unreadable + 8 * 64 : unreadable + 8);
        else EXPECT_EQ(r.srcDst, unreadable);
    }
}

TEST(DeblockAvs, NullRecordOrPointersAreRefused) {
    uint8_t samples[64] = {}, t[4] = {1, 1, 1, 1};
    for (const Form& f : kForms) {
        EXPECT_EQ(f.fn(nullptr), StatusNullPointer);
        for (int missing = 0; missing < 5; ++missing) {
            EdgeFilterRecord_8u r{samples + 32, 8, t, t, t, t};
            if (missing == 0) r.srcDst = nullptr;
            if (missing == 1) r.alpha = nullptr;
            if (missing == 2) r.beta = nullptr;
            if (missing == 3) r.clip = nullptr;
            if (missing == 4) r.strength = nullptr;
            const EdgeFilterRecord_8u before = r;
            EXPECT_EQ(f.fn(&r), StatusNullPointer) << f.name << " " << missing;
            EXPECT_EQ(r.srcDst, before.srcDst);
        }
    }
}

}  // namespace
