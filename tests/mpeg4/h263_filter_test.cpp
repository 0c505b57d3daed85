// H.263 block-boundary and deblocking filters: the worked lines, every form
// against the model in every layout and at every qp, and the argument checks.
#include <gtest/gtest.h>

#include <vector>

#include "tests/mpeg4/mpeg4_filter_edges_test.h"
#include "tests/support/ref_mpeg4_filters.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

// Indexed by qp. Entry 0 only keeps the index aligned, since the forms that take a qp refuse 0.
const int kStrength[32] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 7, 7,
                           8, 8, 8, 9, 9, 9, 10, 10, 10, 11, 11, 11, 12, 12, 12};

struct Form {
    const char* name;
    bool vertical, deblock;
    int lines;
    std::function<StatusCode(uint8_t*, int32_t, int32_t)> call;  // qp ignored where not taken
    // The 16-line forms take no qp and get -1, which is handed to the model in place of a table
    // strength.
    int strength(int32_t qp) const { return lines == 8 ? kStrength[qp] : -1; }
};
// Each horizontal form is directly followed by its vertical twin. WorkedLines relies on this order
// when it adds 0 or 1 to the form index. The last two functions already have the signature of
// call; the others need a lambda that drops qp.
const Form kForms[] = {
    {"BoundaryHor", false, false, 16, [](uint8_t* p, int32_t s, int32_t) { return zvoiFilterBlockBoundaryHorEdge_H263_8u_C1IR(p, s); }},
    {"BoundaryVer", true, false, 16, [](uint8_t* p, int32_t s, int32_t) { return zvoiFilterBlockBoundaryVerEdge_H263_8u_C1IR(p, s); }},
    {"Deblock16Hor", false, true, 16, [](uint8_t* p, int32_t s, int32_t) { return zvoiFilterDeblocking16x16HorEdge_H263_8u_C1IR(p, s); }},
    {"Deblock16Ver", true, true, 16, [](uint8_t* p, int32_t s, int32_t) { return zvoiFilterDeblocking16x16VerEdge_H263_8u_C1IR(p, s); }},
    {"Deblock8Hor", false, true, 8, zvoiFilterDeblocking8x8HorEdge_H263_8u_C1IR},
    {"Deblock8Ver", true, true, 8, zvoiFilterDeblocking8x8VerEdge_H263_8u_C1IR},
};

// The boundary forms read and write B and C only; the area holds just them.
TEST(FilterH263, EveryFormMatchesModelInEveryLayout) {
    for (const Form& f : kForms)
        for (int32_t qp : f.lines == 8 ? std::vector<int32_t>{1, 2, 5, 8, 13, 20, 27, 31} : std::vector<int32_t>{1}) {
            // A deblocking line has four samples, A B | C D, with two before the edge; a boundary
            // line has B | C, with one before it.
            const int across = f.deblock ? 4 : 2, before = across / 2;
            ExpectEdgeFilterMatchesEverywhere(
                f.name, f.vertical, f.lines, across, before,
                [&](uint8_t* p, int32_t s) { return f.call(p, s, qp); },
                [&](uint8_t* p, int32_t step, int32_t next) {
                    if (f.deblock) RefDeblockH263(p, step, next, f.lines, f.strength(qp));
                    else RefBlockBoundaryH263(p, step, next, f.lines);
                });
        }
}

TEST(FilterH263, WorkedLines) {
    struct Case {
        int form;  // index into kForms (horizontal forms; the vertical ones are run alike)
        int32_t qp;
        std::vector<uint8_t> in, out;
    };
    // Boundary: (3 * 100 + 60 + 2) / 4 = 90. Deblocking 100 100 60 60 has d = (A - 4B + 4C - D) /
    // 8 = -15. At qp 31 the strength is 12, so the ramp cuts 15 to 15 - 2 * (15 - 12) = 9, giving
    // B 91 and C 69; A and D move by at most 9 / 2 = 4. At qp 10 the strength is 5 and 15 - 20
    // falls below 0, so the step is kept as a real edge. Form 2 has no ramp and moves B and C by
    // the full 15.
    const Case cases[] = {
        {0, 0, {100, 60}, {90, 70}},
        {0, 0, {100, 102}, {101, 102}},
        {0, 0, {77, 77}, {77, 77}},
        {4, 31, {100, 100, 60, 60}, {96, 91, 69, 64}},
        {4, 10, {100, 100, 60, 60}, {100, 100, 60, 60}},
        {4, 1, {100, 100, 60, 60}, {100, 100, 60, 60}},
        {2, 0, {100, 100, 60, 60}, {93, 85, 75, 67}},
        {4, 8, {100, 100, 96, 96}, {100, 99, 97, 96}},
        {4, 31, {1, 2, 0, 0}, {1, 2, 0, 0}},
        {2, 0, {1, 2, 0, 0}, {1, 2, 0, 0}},
        {4, 16, {9, 9, 9, 9}, {9, 9, 9, 9}},
    };
    for (const Case& c : cases)
        for (int vertical = 0; vertical < 2; ++vertical) {
            const Form& f = kForms[c.form + vertical];
            SCOPED_TRACE(testing::Message() << f.name << " qp " << c.qp);
            // Half of the samples lie before the edge, whether the line has two or four.
            EXPECT_EQ(FilterOneLine(c.in, static_cast<int>(c.in.size()) / 2, f.vertical, f.lines,
                                    [&](uint8_t* p, int32_t s) { return f.call(p, s, c.qp); }),
                      c.out);
        }
}

TEST(FilterH263, RefusalsWriteNothing) {
    for (const Form& f : kForms) {
        EXPECT_EQ(f.call(nullptr, 16, 5), StatusNullPointer) << f.name;
        // Without a qp parameter there is no quantiser to refuse.
        if (f.lines != 8) continue;
        for (int32_t qp : {0, 32, -1}) {
            std::vector<uint8_t> area(64, 50);
            // A flat area would look the same after filtering, so one sample differs; it lies two
            // rows above the horizontal edge at row 4.
            area[20] = 200;
            const std::vector<uint8_t> before = area;
            EXPECT_EQ(f.call(area.data() + 32 + 2, 8, qp), StatusBadQuantiser) << f.name;
            EXPECT_EQ(area, before);
        }
    }
}

}  // namespace
}  // namespace zvopix::test
