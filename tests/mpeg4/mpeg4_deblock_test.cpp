// MPEG-4 deblocking: the worked steps, both edge forms against the model in
// every layout over qp and threshold values of every meaning, and the checks.
#include <gtest/gtest.h>

#include <vector>

#include "tests/mpeg4/mpeg4_filter_edges_test.h"
#include "tests/support/ref_mpeg4_filters.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

using DeblockExport = StatusCode (*)(uint8_t*, int32_t, int32_t, int32_t, int32_t);
struct Form {
    const char* name;
    // Tells the shared helpers which way to lay out the samples, so one set of expected values
    // serves both forms.
    bool vertical;
    DeblockExport call;
};
const Form kForms[] = {
    {"Hor", false, zvoiFilterDeblocking8x8HorEdge_MPEG4_8u_C1IR},
    {"Ver", true, zvoiFilterDeblocking8x8VerEdge_MPEG4_8u_C1IR},
};

TEST(DeblockMPEG4, BothFormsMatchModelInEveryLayout) {
    struct Params {
        int32_t qp, thr1, thr2;
    };
    // A negative thr1 lets no neighbouring pair count as flat and 300 lets every pair count. Ten
    // samples have nine pairs, so a thr2 of 0 or less always selects the smoothing mode and one
    // above 9 never does.
    const Params params[] = {{10, 2, 6}, {2, 2, 6}, {31, 2, 6}, {12, 2, 9}, {5, -4, 0}, {8, 300, 10},
                             {20, 6, 3}, {1, 0, -7}, {16, 1, 12}, {25, 3, 9}};
    for (const Form& f : kForms)
        for (const Params& p : params) {
            SCOPED_TRACE(testing::Message() << "qp " << p.qp << " thr1 " << p.thr1 << " thr2 " << p.thr2);
            ExpectEdgeFilterMatchesEverywhere(
                f.name, f.vertical, 8, 10, 5, [&](uint8_t* q, int32_t s) { return f.call(q, s, p.qp, p.thr1, p.thr2); },
                [&](uint8_t* q, int32_t step, int32_t next) { RefDeblockMPEG4(q, step, next, p.qp, p.thr1, p.thr2); });
        }
}

TEST(DeblockMPEG4, WorkedSteps) {
    struct Case {
        int32_t qp, thr1, thr2;
        std::vector<uint8_t> in, out;
    };
    const std::vector<uint8_t> step10 = {100, 100, 100, 100, 100, 90, 90, 90, 90, 90};
    const std::vector<uint8_t> step20 = {100, 100, 100, 100, 100, 80, 80, 80, 80, 80};
    // Step 10 has eight flat pairs, enough for thr2 6, and its range 10 is below 2 * qp = 20, so
    // it is smoothed: the sample before the edge becomes (10 * 100 + 6 * 90) / 16 = 96. Step 20 is
    // not below 20 and stays. With thr2 9 the default mode runs instead: the edge measure -60 / 8
    // rounds to -8, which is under qp 12 and moves each edge sample by 5, but is not under qp 8.
    const Case cases[] = {
        {10, 2, 6, step10, {100, 99, 99, 98, 96, 94, 93, 91, 91, 90}},
        {10, 2, 6, step20, step20},
        {12, 2, 9, step20, {100, 100, 100, 100, 95, 85, 80, 80, 80, 80}},
        {8, 2, 9, step20, step20},
        {10, 2, 6, std::vector<uint8_t>(10, 33), std::vector<uint8_t>(10, 33)},
        {10, 2, 10, std::vector<uint8_t>(10, 33), std::vector<uint8_t>(10, 33)},
    };
    for (const Case& c : cases)
        for (const Form& f : kForms) {
            SCOPED_TRACE(testing::Message() << f.name << " qp " << c.qp << " thr2 " << c.thr2);
            EXPECT_EQ(FilterOneLine(c.in, 5, f.vertical, 8,
                                    [&](uint8_t* p, int32_t s) { return f.call(p, s, c.qp, c.thr1, c.thr2); }),
                      c.out);
        }
}

TEST(DeblockMPEG4, RefusalsWriteNothing) {
    for (const Form& f : kForms) {
        EXPECT_EQ(f.call(nullptr, 16, 5, 2, 6), StatusNullPointer);
        // Valid quantisers are 1 to 31, so these are the nearest refused values.
        for (int32_t qp : {0, 32}) {
            std::vector<uint8_t> area(160, 100);
            // Rows 0..4 hold 100 and rows 5..9 hold 90, with the pointer at row 5. A flat area
            // would look the same even if it had been filtered.
            for (size_t i = 80; i < 160; ++i) area[i] = 90;
            const std::vector<uint8_t> before = area;
            EXPECT_EQ(f.call(area.data() + 80 + 5, 16, qp, 2, 6), StatusBadQuantiser);
            EXPECT_EQ(area, before);
        }
    }
}

}  // namespace
}  // namespace zvopix::test
