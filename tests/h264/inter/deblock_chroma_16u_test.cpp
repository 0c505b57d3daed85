/*
 * Checks the 16-bit chroma deblocking exports against a model that filters one line at a time. A
 * table describes the four block forms by their area, edge count and operand indexing, so a single
 * test body can drive them all. For each trial, random samples and operands are drawn, a dense
 * copy is filtered by the model, the export filters the plane in place, and the two are compared.
 * The frame/field export handles a single short edge and has its own test. The last test fixes the
 * order of the argument checks and the early returns.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "h264/inter/deblock_chroma_16u.h"
#include "tests/support/deblock_operands.h"
#include "tests/support/ref_h264_deblock.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

// The bit depths of the standard, and one below 8 where the clip bound is 3.
constexpr int kBitDepths[] = {2, 8, 9, 10, 12, 14, 16};

// Entry 0 of alpha and beta serves edge 0 and entry 1 the later edges. The two-edge forms read bs
// at 0..3 and 8..11 but tc0 at 0..7; the four-edge form reads all 16 entries of both.
struct ChromaOperands16 {
    std::array<uint16_t, 2> alpha, beta;
    std::array<uint16_t, 16> tc0;
    std::array<uint8_t, 16> bs;
};

// Draws one set of operands. Random strengths come first, then trial % 7 overlays a pattern that
// pure chance would rarely produce; remainder 0 keeps the random draw. The number and order of
// draws must stay fixed for a printed seed to reproduce a failure.
void Pick(Rng& rng, int trial, int bitDepth, ChromaOperands16& o) {
    for (auto& b : o.bs) b = static_cast<uint8_t>(rng.Range(0, 4));
    switch (trial % 7) {
        case 1: for (int i = 0; i < 16; ++i) o.bs[i] = i < 4 ? 4 : static_cast<uint8_t>(rng.Range(0, 3)); break;
        case 2: o.bs[0] = 4; o.bs[1] = o.bs[2] = o.bs[3] = 2; break;                   // (4, 2, 2, 2)
        // Mixed strengths within one edge separate the two selection rules: the horizontal forms
        // go by the first bS of the edge, so (2, 4, 4, 4) gets no strong filter there, while the
        // vertical forms decide line by line.
        case 3: o.bs[0] = 2; o.bs[1] = o.bs[2] = o.bs[3] = 4; break;                   // (2, 4, 4, 4)
        // Strength 4 on bytes 8..11 is edge 1 for the two-edge forms. The 4:2:0 horizontal form
        // must still filter it with the normal filter, the vertical forms with the strong one.
        case 4: o.bs[0] = 4; o.bs[1] = 0; o.bs[2] = 2; o.bs[3] = 4; o.bs[8] = o.bs[9] = o.bs[10] = o.bs[11] = 4; break;
        case 5: o.bs[8] = o.bs[9] = o.bs[10] = o.bs[11] = 0; break;                   // edge 1 of 4:2:0 empty
        case 6: for (int i = 8; i < 12; ++i) o.bs[i] = 4; break;                       // 4:2:2 edge 2 strong
        default: break;
    }
    // The callers scale the sample steps with the same function, so thresholds and sample
    // differences stay comparable at all tested depths.
    const int scale = DeblockScale(bitDepth);
    // Full-range thresholds are drawn at depth 16 alone, in trials 4, 9, 14 and so on, to reach
    // arithmetic near the top of 16 bits.
    const bool wide = bitDepth == 16 && trial % 5 == 4;
    for (int i = 0; i < 2; ++i) {
        // Trials 3, 14, 25 and so on give edge 0 an alpha of 0, which switches its filter off
        // while edge 1 stays active. The zero takes precedence over the wide range.
        o.alpha[i] = static_cast<uint16_t>(trial % 11 == 3 && i == 0 ? 0 : wide ? rng.Range(1, 65535) : rng.Range(4, 90) * scale);
        o.beta[i] = static_cast<uint16_t>(wide ? rng.Range(1, 65535) : rng.Range(2, 18) * scale);
    }
    for (auto& t : o.tc0) t = static_cast<uint16_t>(wide ? rng.Range(0, 65535) : rng.Range(0, 25) * scale);
    if (wide) o.tc0[rng.Range(0, 15)] = 65535;  // tc wraps to 0
}

using RecordExport = StatusCode (*)(const EdgeFilterRecord_16u*);

// One export with the rules the model needs to imitate it. Edges lie 4 samples apart, and the
// index functions turn an edge and a line into table positions, so a form with a new operand
// layout needs a table row and no new test code.
struct Form {
    const char* name;
    RecordExport fn;
    DeblockArea area;
    int edges, lines;
    // bS byte, tc0 entry and whether the strong filter applies, for line j of edge e.
    int (*bsByte)(int e, int j);
    int (*tcEntry)(int e, int j);
    bool (*strong)(const ChromaOperands16&, int e, int j);
    bool (*skipsAll)(const ChromaOperands16&);  // the function's own early return
};

bool Never(const ChromaOperands16&) { return false; }

const Form kForms[] = {
    {"4:2:0 horizontal", zvoiFilterDeblockingChromaHorEdge_H264_16u_C1IR, {8, 8, 0, 2, false}, 2, 8,
     [](int e, int j) { return 8 * e + (j >> 1); }, [](int e, int j) { return 4 * e + (j >> 1); },
     [](const ChromaOperands16& o, int e, int) { return e == 0 && o.bs[0] == 4; },
     [](const ChromaOperands16& o) { return (o.bs[8] | o.bs[9] | o.bs[10] | o.bs[11]) == 0; }},
    {"4:2:0 vertical", zvoiFilterDeblockingChromaVerEdge_H264_16u_C1IR, {8, 8, 2, 0, true}, 2, 8,
     [](int e, int j) { return 8 * e + (j >> 1); }, [](int e, int j) { return 4 * e + (j >> 1); },
     [](const ChromaOperands16& o, int e, int j) { return o.bs[8 * e + (j >> 1)] == 4; }, Never},
    {"4:2:2 horizontal", zvoiFilterDeblockingChroma422HorEdge_H264_16u_C1IR, {8, 16, 0, 2, false}, 4, 8,
     [](int e, int j) { return 4 * e + (j >> 1); }, [](int e, int j) { return 4 * e + (j >> 1); },
     [](const ChromaOperands16& o, int e, int) { return o.bs[4 * e] == 4; }, Never},
    {"4:2:2 vertical", zvoiFilterDeblockingChroma422VerEdge_H264_16u_C1IR, {8, 16, 2, 0, true}, 2, 16,
     [](int e, int j) { return 8 * e + (j >> 2); }, [](int e, int j) { return 4 * e + (j >> 2); },
     [](const ChromaOperands16& o, int e, int j) { return o.bs[8 * e + (j >> 2)] == 4; }, Never},
};

// Every form over its layouts and bit depths, the area p1 .. q1 of each edge
// and no sample more mapped, against the per-line model with the form's table.
TEST(DeblockChroma16uH264, BlockEdgesMatchModel) {
    uint64_t seed = kDefaultSeed;
    for (const Form& f : kForms)
        for (int bitDepth : kBitDepths)
            for (const DeblockLayout& layout : DeblockLayouts16())
                for (int trial = 0; trial < 42; ++trial) {
                    Rng rng(++seed);
                    SCOPED_TRACE(testing::Message() << f.name << " depth " << bitDepth << " trial " << trial << " seed " << seed);
                    DeblockPlane<uint16_t> p(f.area, layout);
                    // Depth 10 gives a maximum of 1023 and depth 16 gives 65535; the model clips
                    // to this value.
                    const int maxValue = (1 << bitDepth) - 1, scale = DeblockScale(bitDepth);
                    if (trial % 13 == 12) p.Fill(rng, 65535, 65535, 0, true);  // samples above the bit depth's range
                    else p.Fill(rng, maxValue, (trial % 3 == 0 ? 60 : 10) * scale, trial % 4 == 0 ? 0 : 2 * scale, trial % 9 == 8);
                    ChromaOperands16 o;
                    Pick(rng, trial, bitDepth, o);
                    // The copy must precede the call, which filters the plane in place. The origin
                    // below points into this vector, so it must not be resized.
                    std::vector<uint16_t> expected = p.Dense();
                    uint16_t* origin = p.DenseOrigin(expected);
                    const int w = f.area.width;
                    // The 4:2:0 horizontal form leaves edge 0 alone too when bytes 8..11 are all
                    // 0, even if edge 0 has strength 4, so the model has to skip the whole block.
                    if (!f.skipsAll(o))
                        for (int e = 0; e < f.edges; ++e)
                            for (int j = 0; j < f.lines; ++j) {
                                // Edges 1, 2 and 3 share alpha and beta entry 1. Chroma filtering
                                // touches two samples on either side, so edge 0 covers -2..1 and
                                // edge 1 covers 2..5; the edges do not overlap and their order
                                // does not affect the result.
                                const RefLineParams prm{o.bs[static_cast<size_t>(f.bsByte(e, j))], f.strong(o, e, j),
                                                        o.alpha[e ? 1 : 0], o.beta[e ? 1 : 0],
                                                        o.tc0[static_cast<size_t>(f.tcEntry(e, j))]};
                                if (f.area.vertical) RefFilterLine_16u(origin + j * w + 4 * e, 1, true, prm, maxValue);
                                else RefFilterLine_16u(origin + 4 * e * w + j, w, true, prm, maxValue);
                            }
                    const EdgeFilterRecord_16u rec{p.origin(), p.pitchSamples(), o.alpha.data(), o.beta.data(),
                                                   o.tc0.data(), o.bs.data(), bitDepth};
                    ASSERT_EQ(f.fn(&rec), StatusOk);
                    ASSERT_EQ(p.Dense(), expected);
                    ASSERT_TRUE(p.plane.GuardsIntact());
                }
}

// The frame/field export filters one vertical edge of four lines, so line j takes bS j and tc0 j
// directly and the strong filter is chosen per line. The 4x4 area is exactly columns -2..1 of
// those lines.
TEST(DeblockChroma16uH264, FrameFieldEdgeMatchesModel) {
    uint64_t seed = kDefaultSeed;
    for (int bitDepth : kBitDepths)
        for (const DeblockLayout& layout : DeblockLayouts16())
            for (int trial = 0; trial < 60; ++trial) {
                Rng rng(++seed);
                SCOPED_TRACE(testing::Message() << "depth " << bitDepth << " trial " << trial << " seed " << seed);
                DeblockPlane<uint16_t> p(DeblockArea{4, 4, 2, 0, true}, layout);
                const int maxValue = (1 << bitDepth) - 1, scale = DeblockScale(bitDepth);
                p.Fill(rng, maxValue, (trial % 3 == 0 ? 60 : 10) * scale, 2 * scale, trial % 9 == 8);
                ChromaOperands16 o;
                Pick(rng, trial, bitDepth, o);
                // Equal strengths on all four lines are rare in random draws, so a third of the
                // trials force them.
                if (trial % 3 == 1) o.bs[1] = o.bs[2] = o.bs[3] = o.bs[0];
                std::vector<uint16_t> expected = p.Dense();
                uint16_t* origin = p.DenseOrigin(expected);
                // Alpha 0 is an early return of the export, so the model leaves the block as it
                // is.
                if (o.alpha[0] != 0)
                    for (int j = 0; j < 4; ++j)
                        RefFilterLine_16u(origin + 4 * j, 1, true,
                                          RefLineParams{o.bs[static_cast<size_t>(j)], o.bs[static_cast<size_t>(j)] == 4,
                                                        o.alpha[0], o.beta[0], o.tc0[static_cast<size_t>(j)]},
                                          maxValue);
                const EdgeFilterRecord_16u rec{p.origin(), p.pitchSamples(), o.alpha.data(), o.beta.data(),
                                               o.tc0.data(), o.bs.data(), bitDepth};
                ASSERT_EQ(zvoiFilterDeblockingChromaVerEdgeMBAFF_H264_16u_C1IR(&rec), StatusOk);
                ASSERT_EQ(p.Dense(), expected);
                ASSERT_TRUE(p.plane.GuardsIntact());
            }
}

// Null pointers in each function's order, bit depths 0 and 17, with nothing
// written; the frame/field early returns read nothing, after the bit-depth check.
TEST(DeblockChroma16uH264, RefusalsWriteNothing) {
    std::vector<uint16_t> mem(64 * 24, 900);
    const std::vector<uint16_t> before = mem;
    // Row 4, column 8 leaves room above and to the left of the block, and the 16 rows of the 4:2:2
    // forms end at row 19 of 24.
    uint16_t* blk = mem.data() + 64 * 4 + 8;
    const uint16_t a[2] = {400, 400}, b[2] = {100, 100}, t[16] = {};
    const uint8_t s[16] = {4, 4, 4, 4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    // Builds a record that is complete except for one null field, so a failure names the pointer
    // whose check is missing.
    const auto withNull = [&](int field) {
        EdgeFilterRecord_16u rec{blk, 64, a, b, t, s, 0};  // bit depth 0 too: the pointers come first
        if (field == 0) rec.srcDst = nullptr;
        if (field == 1) rec.alpha = nullptr;
        if (field == 2) rec.beta = nullptr;
        if (field == 3) rec.clip = nullptr;
        if (field == 4) rec.strength = nullptr;
        return rec;
    };
    for (const Form& f : kForms) {
        EXPECT_EQ(f.fn(nullptr), StatusNullPointer) << f.name;
        for (int field = 0; field < 5; ++field) {
            const EdgeFilterRecord_16u rec = withNull(field);
            EXPECT_EQ(f.fn(&rec), StatusNullPointer) << f.name << " " << field;
        }
    }
    const RecordExport mbaff = zvoiFilterDeblockingChromaVerEdgeMBAFF_H264_16u_C1IR;
    EXPECT_EQ(mbaff(nullptr), StatusNullPointer);
    for (int field = 0; field < 5; ++field) {
        const EdgeFilterRecord_16u rec = withNull(field);
        EXPECT_EQ(mbaff(&rec), StatusNullPointer) << field;
    }
    // 17 is the first depth above the accepted range; -1 catches a check that tests for 0 alone.
    for (int32_t depth : {0, 17, -1}) {
        const EdgeFilterRecord_16u rec{blk, 64, a, b, t, s, depth};
        for (const Form& f : kForms) EXPECT_EQ(f.fn(&rec), StatusOutOfRange) << f.name << " " << depth;
        EXPECT_EQ(mbaff(&rec), StatusOutOfRange) << depth;
    }
    EXPECT_EQ(mem, before);
    // An address in the lowest page, which common platforms leave unmapped, so a read of the
    // samples crashes the test instead of going unnoticed.
    uint16_t* unreadable = reinterpret_cast<uint16_t*>(uintptr_t{16});
    const uint16_t zeroAlpha[1] = {0};
    const uint8_t zero[16] = {};
    // Alpha 0 would return StatusOk, so the expected error shows that the depth is checked before
    // that early return.
    const EdgeFilterRecord_16u deep{unreadable, 64, zeroAlpha, b, t, s, 17};
    EXPECT_EQ(mbaff(&deep), StatusOutOfRange);
    const EdgeFilterRecord_16u alpha0{unreadable, 64, zeroAlpha, b, t, s, 10};
    // Alpha is 400 here, so the return has to come from the four zero strengths.
    const EdgeFilterRecord_16u bs0{unreadable, 64, a, b, t, zero, 10};
    EXPECT_EQ(mbaff(&alpha0), StatusOk);
    EXPECT_EQ(mbaff(&bs0), StatusOk);
    // 4:2:0 horizontal: bS bytes 8..11 of 0 return before edge 0 is read.
    uint8_t edge0Only[16] = {4, 4, 4, 4};
    const EdgeFilterRecord_16u hor{unreadable, 64, a, b, t, edge0Only, 10};
    EXPECT_EQ(zvoiFilterDeblockingChromaHorEdge_H264_16u_C1IR(&hor), StatusOk);
}

}  // namespace
}  // namespace zvopix::test
