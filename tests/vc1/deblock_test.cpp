/*
 * Runs the four VC-1 deblocking exports on small sample neighbourhoods and compares the results
 * with RefDeblock_VC1 or with values worked out by hand. The table kEdges drives each test, and a
 * Neighbourhood turns one entry into a plane that hides the edge's direction, so the code speaks
 * of a line along the edge and a position k across it. The filter works in place, so the expected
 * plane must be copied from the input before the export runs. FilterUniform serves the
 * hand-computed cases and reports just the two samples beside the edge.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/block_operands.h"
#include "tests/support/ref_vc1_loop_filters.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

using Deblock = StatusCode (*)(uint8_t*, int32_t, int32_t, int32_t);

// lines is the edge's length in samples; vertical decides whether a line runs along a row or down
// a column of the plane. The arguments of fn are sample pointer, quantiser, pitch, flags; the last
// three share one type, so a swap would compile.
struct Edge {
    const char* name;
    Deblock fn;
    int lines;
    bool vertical;
};
const Edge kEdges[] = {
    {"luma horizontal", zvoiFilterDeblockingLuma_HorEdge_VC1_8u_C1IR, 16, false},
    {"luma vertical", zvoiFilterDeblockingLuma_VerEdge_VC1_8u_C1IR, 16, true},
    {"chroma horizontal", zvoiFilterDeblockingChroma_HorEdge_VC1_8u_C1IR, 8, false},
    {"chroma vertical", zvoiFilterDeblockingChroma_VerEdge_VC1_8u_C1IR, 8, true},
};

// The 8 x lines neighbourhood of an edge: columns x rows of the plane, and the
// anchor sample (row 4 of a horizontal edge, column 4 of a vertical one).
struct Neighbourhood {
    Plane<uint8_t> plane;
    // A reference, not a copy: the Edge must outlive the Neighbourhood, which the entries of
    // kEdges do.
    const Edge& edge;
    Neighbourhood(const Edge& e, const Layout& l)
        : plane(LayoutPlane(l, e.vertical ? 8 : e.lines, e.vertical ? e.lines : 8)), edge(e) {}
    uint8_t* anchor() const { return edge.vertical ? &plane.at(4, 0) : &plane.at(0, 4); }
    // k = 0..7 stands for P1..P8, so the edge lies between k = 3 (P4) and k = 4 (P5) in both
    // directions.
    uint8_t& at(int line, int k) const { return edge.vertical ? plane.at(k, line) : plane.at(line, k); }
};

// A line with a step across the edge, noise on top, and sometimes a flat edge.
void FillEdge(Neighbourhood& n, Rng& rng, int kind) {
    // Kind 0 is pure noise, kind 1 a noisy step, kind 2 the same step with P4 equal to P5, which
    // gives the filter nothing to smooth on that line.
    for (int l = 0; l < n.edge.lines; ++l) {
        const int base = static_cast<int>(rng.Range(0, 255)), step = static_cast<int>(rng.Range(-60, 60));
        for (int k = 0; k < 8; ++k) {
            int v = kind == 0 ? static_cast<int>(rng.Range(0, 255))
                              : base + (k >= 4 ? step : 0) + static_cast<int>(rng.Range(-3, 3));
            if (kind == 2 && (k == 3 || k == 4)) v = base;
            // Base, step and noise can leave the 8-bit range, for example 255 + 60 + 3 = 318, so
            // clamp rather than let the cast wrap to 62.
            n.at(l, k) = static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
        }
    }
}

// Every edge against the model in every layout, for quantisers, flags and edges
// of every kind; only the two samples next to the edge may change.
TEST(DeblockVC1, EveryEdgeMatchesModelInEveryLayout) {
    uint64_t seed = kDefaultSeed;
    for (const Edge& e : kEdges)
        for (const Layout& l : StandardLayouts())
            for (int round = 0; round < 60; ++round) {
                // A fresh generator for each round makes the traced seed enough to rebuild that
                // round's input by itself.
                Rng rng(++seed);
                const int kind = static_cast<int>(rng.Range(0, 2));
                // About three rounds in four take a quantiser from 1 to 32; the rest take
                // arbitrary 32-bit values, including negative ones and ones with high bits set.
                const int32_t quant = rng.Range(0, 3) ? static_cast<int32_t>(rng.Range(1, 32)) : static_cast<int32_t>(rng.Next());
                // Half of the rounds filter with no flags. The others go up to 31, so bits that
                // belong to no segment are set as well.
                const int32_t flags = rng.Bit() ? 0 : static_cast<int32_t>(rng.Range(0, 31));
                SCOPED_TRACE(testing::Message() << e.name << " kind " << kind << " quant " << quant << " flags " << flags
                                                << " seed " << seed);
                Neighbourhood n(e, l);
                FillEdge(n, rng, kind);
                Plane<uint8_t> expected(n.plane.width(), n.plane.height());
                for (int y = 0; y < n.plane.height(); ++y)
                    for (int x = 0; x < n.plane.width(); ++x) expected.at(x, y) = n.plane.at(x, y);
                // The model gets its own plane and pitch, so the result cannot depend on the
                // layout under test.
                RefDeblock_VC1(e.lines, e.vertical, e.vertical ? &expected.at(4, 0) : &expected.at(0, 4), quant,
                               expected.pitch(), flags);
                ASSERT_EQ(e.fn(n.anchor(), quant, n.plane.pitch(), flags), StatusOk);
                // Comparing the whole plane also catches writes to P1..P3 and P6..P8, which a look
                // at the edge samples alone would miss.
                EXPECT_EQ(n.plane.Samples(), expected.Samples());
                EXPECT_TRUE(n.plane.GuardsIntact());
            }
}

// Every line of the edge P1..P8 = `line`; returns P4, P5 of line `probe` after the call.
std::pair<int, int> FilterUniform(const Edge& e, const int (&line)[8], int32_t quant, int32_t flags, int probe = 0,
                                  int failingLine = -1) {
    Neighbourhood n(e, StandardLayouts()[0]);
    // On failingLine P4 and P5 both become 100, so that line has no step; the default of -1
    // matches no line.
    for (int l = 0; l < e.lines; ++l)
        for (int k = 0; k < 8; ++k) n.at(l, k) = static_cast<uint8_t>(l == failingLine && (k == 3 || k == 4) ? 100 : line[k]);
    // EXPECT rather than ASSERT, because a fatal gtest assertion cannot be used in a function that
    // returns a value.
    EXPECT_EQ(e.fn(n.anchor(), quant, n.plane.pitch(), flags), StatusOk);
    return {n.at(probe, 3), n.at(probe, 4)};
}

TEST(DeblockVC1, HandComputedStepsQuantisersAndSegments) {
    const int step[8] = {100, 100, 100, 100, 140, 140, 140, 140};
    const int down[8] = {140, 140, 140, 140, 100, 100, 100, 100};
    for (const Edge& e : kEdges) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(FilterUniform(e, step, 15, 0), (std::pair{100, 140}));  // |a0| = 15 is not below 15
        // The correction of 9 moves both samples towards each other: 100 + 9 = 109 and 140 - 9 =
        // 131.
        EXPECT_EQ(FilterUniform(e, step, 16, 0), (std::pair{109, 131}));  // d = 5 * (0 - 15) / 8 = -9
        // The mirrored step must give the mirrored result, so the sign of the correction follows
        // the direction of the step.
        EXPECT_EQ(FilterUniform(e, down, 16, 0), (std::pair{131, 109}));
        // High bits of the quantiser are dropped: 0x10010 acts as 16 and filters.
        EXPECT_EQ(FilterUniform(e, step, 0x10010, 0), (std::pair{109, 131}));
        EXPECT_EQ(FilterUniform(e, step, 0x10005, 0), (std::pair{100, 140}));  // acts as quant 5
        // A negative quantiser must not be read as a large unsigned one, which would let the step
        // through to the filter.
        EXPECT_EQ(FilterUniform(e, step, -16, 0), (std::pair{100, 140}));
        EXPECT_EQ(FilterUniform(e, step, 0, 0), (std::pair{100, 140}));
        // The deciding line of segment 0 (line 2) flat: its whole segment stays, the next one filters.
        EXPECT_EQ(FilterUniform(e, step, 16, 0, 0, 2), (std::pair{100, 140}));
        EXPECT_EQ(FilterUniform(e, step, 16, 0, 4, 2), (std::pair{109, 131}));
        // Another line flat: it stays, its neighbours filter.
        EXPECT_EQ(FilterUniform(e, step, 16, 0, 1, 1), (std::pair{100, 100}));
        EXPECT_EQ(FilterUniform(e, step, 16, 0, 0, 1), (std::pair{109, 131}));
        // Segment flags: luma bits 0-3, chroma bits 1-2.
        const int32_t off0 = e.lines == 16 ? 1 : 2, off1 = e.lines == 16 ? 2 : 4, all = e.lines == 16 ? 15 : 6;
        EXPECT_EQ(FilterUniform(e, step, 16, off0, 0), (std::pair{100, 140}));
        EXPECT_EQ(FilterUniform(e, step, 16, off0, 4), (std::pair{109, 131}));
        EXPECT_EQ(FilterUniform(e, step, 16, off1, 4), (std::pair{100, 140}));
        EXPECT_EQ(FilterUniform(e, step, 16, all, e.lines - 1), (std::pair{100, 140}));
        if (e.lines == 8) {
            EXPECT_EQ(FilterUniform(e, step, 16, 1 | 8, 0), (std::pair{109, 131}));
            EXPECT_EQ(FilterUniform(e, step, 16, 1 | 8, 7), (std::pair{109, 131}));
        } else {
            EXPECT_EQ(FilterUniform(e, step, 16, 4, 8), (std::pair{100, 140}));
            EXPECT_EQ(FilterUniform(e, step, 16, 8, 12), (std::pair{100, 140}));
            EXPECT_EQ(FilterUniform(e, step, 16, 8, 11), (std::pair{109, 131}));
        }
    }
}

TEST(DeblockVC1, SamplesAtTheEndsOfTheRangeStayInIt) {
    // One generator runs through the whole test, so repeating a failing round means replaying the
    // rounds before it.
    Rng rng(kDefaultSeed + 9);
    for (const Edge& e : kEdges)
        for (int round = 0; round < 300; ++round) {
            int line[8];
            // Lines of 0 and 255 with one random sample give the largest steps and put results
            // next to the limits, where a missing clamp would wrap.
            for (int& v : line) v = rng.Bit() ? 0 : 255;
            line[static_cast<size_t>(rng.Range(0, 7))] = static_cast<int>(rng.Range(0, 255));
            Neighbourhood n(e, StandardLayouts()[round % 6]);
            for (int l = 0; l < e.lines; ++l)
                for (int k = 0; k < 8; ++k) n.at(l, k) = static_cast<uint8_t>(line[k]);
            Plane<uint8_t> expected(n.plane.width(), n.plane.height());
            for (int y = 0; y < n.plane.height(); ++y)
                for (int x = 0; x < n.plane.width(); ++x) expected.at(x, y) = n.plane.at(x, y);
            // Quantiser 127 with no flags lets much larger steps be filtered than the 1 to 32 of
            // the first test.
            RefDeblock_VC1(e.lines, e.vertical, e.vertical ? &expected.at(4, 0) : &expected.at(0, 4), 127,
                           expected.pitch(), 0);
            ASSERT_EQ(e.fn(n.anchor(), 127, n.plane.pitch(), 0), StatusOk);
            EXPECT_EQ(n.plane.Samples(), expected.Samples()) << e.name << " round " << round;
        }
}

TEST(DeblockVC1, NullPointer) {
    for (const Edge& e : kEdges) EXPECT_EQ(e.fn(nullptr, 16, 64, 0), StatusNullPointer) << e.name;
}

}  // namespace
}  // namespace zvopix::test
