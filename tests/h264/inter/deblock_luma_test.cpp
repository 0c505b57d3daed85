/*
 * Checks the 8-bit H.264 luma deblocking exports against a reference that filters one line at a
 * time. In the randomized tests, a trial fills a guarded plane, draws strengths and then
 * thresholds from the same generator, filters a dense copy with the reference, and only then runs
 * the export in place. The whole area is compared, so a stray write next to the edge fails as
 * surely as a wrong filtered sample. The remaining tests pin hand-computed values at the strong
 * filter's threshold, the null-pointer refusals and the early returns.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "h264/inter/deblock_luma.h"
#include "tests/support/deblock_operands.h"
#include "tests/support/ref_h264_deblock.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

// alpha and beta hold the macroblock edge at index 0 and the three inner edges at index 1. tc0 and
// bs hold four segments for each of four edges, edge by edge. The frame/field test uses index 0
// and the first four segments only.
struct LumaOperands {
    std::array<uint8_t, 2> alpha, beta;
    std::array<uint8_t, 16> tc0, bs;
};

// bS patterns: random per segment, and the cases the filter choice turns on.
void PickStrengths(Rng& rng, int trial, LumaOperands& o) {
    // This draw stops at 3, so outside case 0 a strength of 4 appears only where the switch puts
    // it.
    for (auto& b : o.bs) b = static_cast<uint8_t>(rng.Range(0, 3));
    switch (trial % 7) {
        case 0: for (auto& b : o.bs) b = static_cast<uint8_t>(rng.Range(0, 4)); break;
        case 1: o.bs[0] = o.bs[1] = o.bs[2] = o.bs[3] = 4; break;
        // For vertical edges the first pair is strong while segment 2 keeps the normal filter
        // despite its 4. For horizontal edges the single 3 turns the strong filter off for the
        // whole edge.
        case 2: o.bs[0] = o.bs[1] = o.bs[2] = 4; o.bs[3] = 3; break;                 // (4, 4, 4, 3)
        case 3: o.bs[0] = o.bs[1] = 4; o.bs[2] = o.bs[3] = 2; break;                 // (4, 4, 2, 2)
        // Segment 5 lies on edge 1 and segment 10 on edge 2, where the macroblock model uses the
        // normal filter even at strength 4.
        case 4: o.bs[5] = o.bs[10] = 4; break;                                       // bS 4 inside
        case 5: for (auto& b : o.bs) b = 0; break;
        default: o.bs[0] = 0; o.bs[1] = 4; o.bs[2] = 2; o.bs[3] = 0; break;         // (0, 4, 2, 0)
    }
}

void PickThresholds(Rng& rng, int trial, LumaOperands& o) {
    for (int i = 0; i < 2; ++i) {
        o.alpha[i] = static_cast<uint8_t>(trial % 11 == 3 && i == 0 ? 0 : rng.Range(4, 90));
        // The filter needs neighbour differences strictly below beta, so beta 0 must leave the
        // samples unchanged.
        o.beta[i] = static_cast<uint8_t>(trial % 13 == 5 ? 0 : rng.Range(2, 18));
    }
    // Runs after the draws and so overrides a zero alpha: trial 14 meets both 14 % 11 == 3 and 14
    // % 5 == 4, and ends with 255.
    if (trial % 5 == 4) o.alpha[0] = o.alpha[1] = 255;
    for (auto& t : o.tc0) t = static_cast<uint8_t>(rng.Range(0, 25));
}

// The model of the two macroblock functions: each line with its own bS and
// tc0, the strong filter where the function's choice puts it.
void ModelMacroblock(std::vector<uint8_t>& d, const DeblockPlane<uint8_t>& p, const LumaOperands& o, bool vertical) {
    // p supplies only the geometry; the samples filtered are those of d, in place.
    uint8_t* origin = p.DenseOrigin(d);
    const int w = p.area.width;
    // Edges must go in ascending order. They are four samples apart and the filter reads up to
    // four samples on each side, so a later edge sees what the earlier one changed.
    for (int e = 0; e < 4; ++e)
        for (int i = 0; i < 16; ++i) {
            const int seg = 4 * e + i / 4;
            bool strong = false;
            // A horizontal macroblock edge is strong only as a whole, when all four segments are
            // 4.
            if (e == 0 && !vertical) strong = o.bs[0] == 4 && o.bs[1] == 4 && o.bs[2] == 4 && o.bs[3] == 4;
            // A vertical macroblock edge decides per half of eight rows: row 9 looks at bs[2] and
            // bs[3].
            if (e == 0 && vertical) strong = o.bs[2 * (i / 8)] == 4 && o.bs[2 * (i / 8) + 1] == 4;
            const RefLineParams prm{o.bs[seg], strong, o.alpha[e ? 1 : 0], o.beta[e ? 1 : 0], o.tc0[seg]};
            // The first step crosses the edge: 1 between columns for a vertical edge, w between
            // rows for a horizontal one.
            if (vertical) RefFilterLine_8u(origin + i * w + 4 * e, 1, false, prm);
            else RefFilterLine_8u(origin + 4 * e * w + i, w, false, prm);
        }
}

using MacroblockExport = StatusCode (*)(uint8_t*, int32_t, const uint8_t*, const uint8_t*, const uint8_t*,
                                        const uint8_t*);

TEST(DeblockLumaH264, MacroblockEdgesMatchModel) {
    struct Form {
        const char* name;
        MacroblockExport fn;
        bool vertical;
    };
    const Form forms[] = {{"horizontal", zvoiFilterDeblockingLuma_HorEdge_H264_8u_C1IR, false},
                          {"vertical", zvoiFilterDeblockingLuma_VerEdge_H264_8u_C1IR, true}};
    uint64_t seed = kDefaultSeed;
    for (const Form& f : forms)
        for (const DeblockLayout& layout : DeblockLayouts())
            for (int trial = 0; trial < 140; ++trial) {
                // A fresh generator per trial means the seed in the trace is enough to reproduce a
                // failure without running the earlier trials.
                Rng rng(++seed);
                SCOPED_TRACE(testing::Message() << f.name << " trial " << trial << " seed " << seed);
                // The extra four columns or rows lie before the macroblock, because filtering edge
                // 0 reads and changes samples on that side.
                const DeblockArea area = f.vertical ? DeblockArea{20, 16, 4, 0, true} : DeblockArea{16, 20, 0, 4, false};
                DeblockPlane<uint8_t> p(area, layout);
                p.Fill(rng, 255, trial % 3 == 0 ? 60 : 12, trial % 4 == 0 ? 0 : 2, trial % 9 == 8);
                LumaOperands o;
                PickStrengths(rng, trial, o);
                PickThresholds(rng, trial, o);
                // Must be copied before the export runs, since the export overwrites the plane.
                std::vector<uint8_t> expected = p.Dense();
                ModelMacroblock(expected, p, o, f.vertical);
                ASSERT_EQ(f.fn(p.origin(), p.pitchBytes(), o.alpha.data(), o.beta.data(), o.tc0.data(), o.bs.data()),
                          StatusOk);
                ASSERT_EQ(p.Dense(), expected);
                ASSERT_TRUE(p.plane.GuardsIntact());
            }
}

// Here one edge of eight rows is filtered, each strength covers two rows, and the strong filter is
// chosen per segment rather than per pair or whole edge.
TEST(DeblockLumaH264, FrameFieldEdgeMatchesModel) {
    uint64_t seed = kDefaultSeed;
    for (const DeblockLayout& layout : DeblockLayouts())
        for (int trial = 0; trial < 200; ++trial) {
            Rng rng(++seed);
            SCOPED_TRACE(testing::Message() << "trial " << trial << " seed " << seed);
            DeblockPlane<uint8_t> p(DeblockArea{8, 8, 4, 0, true}, layout);
            p.Fill(rng, 255, trial % 3 == 0 ? 60 : 12, 2, trial % 9 == 8);
            LumaOperands o;
            PickStrengths(rng, trial, o);
            PickThresholds(rng, trial, o);
            // Applied last, so this zero wins even over 255: trial 69 has 69 % 5 == 4 but also 69
            // % 17 == 1.
            const int32_t alpha = trial % 17 == 1 ? 0 : o.alpha[0], beta = o.beta[0];
            std::vector<uint8_t> expected = p.Dense();
            uint8_t* origin = p.DenseOrigin(expected);
            for (int r = 0; r < 8; ++r)
                RefFilterLine_8u(origin + 8 * r, 1, false,
                                 RefLineParams{o.bs[r / 2], o.bs[r / 2] == 4, alpha, beta, o.tc0[r / 2]});
            ASSERT_EQ(zvoiFilterDeblockingLuma_VerEdge_MBAFF_H264_8u_C1IR(p.origin(), p.pitchBytes(), alpha, beta,
                                                                          o.tc0.data(), o.bs.data()),
                      StatusOk);
            ASSERT_EQ(p.Dense(), expected);
            ASSERT_TRUE(p.plane.GuardsIntact());
        }
}

// Worked by hand: a bS-4 line with |p0 - q0| = (alpha >> 2) + 2 changes only
// p0 and q0, to the three-tap values; one sample lower takes the full filter.
TEST(DeblockLumaH264, StrongThresholdBoundary) {
    // p3..p0 = 60 60 60 60, q0..q3 = 70 70 70 70, alpha 32: (32 >> 2) + 2 = 10.
    uint8_t line[8] = {60, 60, 60, 60, 70, 70, 70, 70};
    // tc0 can stay zero because the strong filter does not clip with it.
    const uint8_t bs[4] = {4, 4, 4, 4}, tc0[4] = {0, 0, 0, 0};
    std::vector<uint8_t> rows(8 * 8);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) rows[static_cast<size_t>(8 * r + c)] = line[c];
    // The pointer names q0, so p0 to p3 are the four samples before it.
    ASSERT_EQ(zvoiFilterDeblockingLuma_VerEdge_MBAFF_H264_8u_C1IR(rows.data() + 4, 8, 32, 4, tc0, bs), StatusOk);
    // p0' = (2 * 60 + 60 + 70 + 2) >> 2 = 63, q0' = (2 * 70 + 70 + 60 + 2) >> 2 = 68.
    const uint8_t expected[8] = {60, 60, 60, 63, 68, 70, 70, 70};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(rows[static_cast<size_t>(8 * 5 + c)], expected[c]) << c;
    // The first call filtered the rows in place, so they are refilled with a step of 9 instead of
    // 10.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) rows[static_cast<size_t>(8 * r + c)] = c < 4 ? 61 : 70;
    ASSERT_EQ(zvoiFilterDeblockingLuma_VerEdge_MBAFF_H264_8u_C1IR(rows.data() + 4, 8, 32, 4, tc0, bs), StatusOk);
    // |61 - 70| = 9 < 10: p0' = (61 + 122 + 122 + 140 + 70 + 4) >> 3 = 64, p1' = (61 * 3 + 70 + 2) >> 2 = 63,
    // p2' = (122 + 183 + 61 + 61 + 70 + 4) >> 3 = 62; q0' = (61 + 122 + 140 + 140 + 70 + 4) >> 3 = 67,
    // q1' = (61 + 210 + 2) >> 2 = 68, q2' = (140 + 210 + 70 + 70 + 61 + 4) >> 3 = 69.
    const uint8_t full[8] = {61, 62, 63, 64, 67, 68, 69, 70};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(rows[static_cast<size_t>(8 * 2 + c)], full[c]) << c;
}

// Null pointers in the order of each export, with nothing written; the
// frame/field early returns touch nothing.
TEST(DeblockLumaH264, RefusalsWriteNothing) {
    std::vector<uint8_t> mem(64 * 24, 90);
    const std::vector<uint8_t> before = mem;
    // Row 4, column 8 leaves room above and to the left for the samples across the macroblock
    // edge.
    uint8_t* mb = mem.data() + 64 * 4 + 8;
    const uint8_t a[2] = {40, 40}, b[2] = {10, 10}, t[16] = {}, s[16] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    for (MacroblockExport fn : {zvoiFilterDeblockingLuma_HorEdge_H264_8u_C1IR, zvoiFilterDeblockingLuma_VerEdge_H264_8u_C1IR}) {
        EXPECT_EQ(fn(nullptr, 64, a, b, t, s), StatusNullPointer);
        EXPECT_EQ(fn(mb, 64, nullptr, b, t, s), StatusNullPointer);
        EXPECT_EQ(fn(mb, 64, a, nullptr, t, s), StatusNullPointer);
        EXPECT_EQ(fn(mb, 64, a, b, nullptr, s), StatusNullPointer);
        EXPECT_EQ(fn(mb, 64, a, b, t, nullptr), StatusNullPointer);
    }
    // Alpha and beta are plain values in this export, which leaves three pointers to refuse.
    EXPECT_EQ(zvoiFilterDeblockingLuma_VerEdge_MBAFF_H264_8u_C1IR(nullptr, 64, 40, 10, t, s), StatusNullPointer);
    EXPECT_EQ(zvoiFilterDeblockingLuma_VerEdge_MBAFF_H264_8u_C1IR(mb, 64, 40, 10, nullptr, s), StatusNullPointer);
    EXPECT_EQ(zvoiFilterDeblockingLuma_VerEdge_MBAFF_H264_8u_C1IR(mb, 64, 40, 10, t, nullptr), StatusNullPointer);
    EXPECT_EQ(mem, before);
    // Alpha 0 or four zero strengths: nothing read, so a null-free call on an
    // unreadable address returns at once.
    const uint8_t zero[4] = {};
    // Address 16 passes a null check, but touching it would normally crash the test.
    uint8_t* unreadable = reinterpret_cast<uint8_t*>(uintptr_t{16});
    // Each call meets just one early-return condition: alpha 0 with nonzero strengths, then zero
    // strengths with alpha 40.
    EXPECT_EQ(zvoiFilterDeblockingLuma_VerEdge_MBAFF_H264_8u_C1IR(unreadable, 64, 0, 10, t, s), StatusOk);
    EXPECT_EQ(zvoiFilterDeblockingLuma_VerEdge_MBAFF_H264_8u_C1IR(unreadable, 64, 40, 10, t, zero), StatusOk);
}

}  // namespace
}  // namespace zvopix::test
