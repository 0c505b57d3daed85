/*
 * Checks the 8-bit chroma deblocking exports against a model that filters one line at a time. The
 * 4:2:0 exports take separate arguments and the 4:2:2 ones a record, so each table row carries a
 * call function that hides the difference from the shared test body. Random operands and samples
 * are drawn per trial, the model filters a dense copy, the export filters the plane in place, and
 * both must agree exactly. Separate tests cover the frame/field edge, a case worked by hand, and
 * the refusals and early returns.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "h264/inter/deblock_chroma.h"
#include "tests/support/deblock_operands.h"
#include "tests/support/ref_h264_deblock.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

// The index functions of the form table decide which entries are read: the two-edge forms use bs
// 0..3 and 8..11 with tc0 0..7, the 4:2:2 horizontal form all 16 of both.
struct ChromaOperands {
    std::array<uint8_t, 2> alpha, beta;
    std::array<uint8_t, 16> tc0, bs;
};

// Fills all strengths at random, then lets trial % 6 replace some with a chosen pattern;
// remainders 0 and 5 keep the random draw. Changing the number or order of draws changes what a
// printed seed reproduces.
void Pick(Rng& rng, int trial, ChromaOperands& o) {
    for (auto& b : o.bs) b = static_cast<uint8_t>(rng.Range(0, 4));
    switch (trial % 6) {
        case 1: for (int i = 0; i < 16; ++i) o.bs[i] = i < 4 ? 4 : static_cast<uint8_t>(rng.Range(0, 3)); break;
        // Three strengths of 4 are not enough for the strong filter in the 4:2:0 forms, which need
        // all four, but the 4:2:2 horizontal form goes by the first one and does use it.
        case 2: o.bs[0] = o.bs[1] = o.bs[2] = 4; o.bs[3] = 1; break;  // (4, 4, 4, 1)
        case 3: for (int i = 0; i < 16; i += 4) { o.bs[i] = 2; o.bs[i + 1] = 0; o.bs[i + 2] = 0; o.bs[i + 3] = 3; } break;
        // Bytes 8..11 belong to edge 1 of the two-edge forms. All four being 4 must not select the
        // strong filter there for 4:2:0, but does for 4:2:2 vertical.
        case 4: o.bs[0] = 4; o.bs[1] = 0; o.bs[2] = 2; o.bs[3] = 4; o.bs[8] = 4; o.bs[9] = 4; o.bs[10] = 4; o.bs[11] = 4; break;
        default: break;
    }
    for (int i = 0; i < 2; ++i) {
        // Alpha 0 in trials 3, 14, 25 and so on turns off edge 0 while edge 1 keeps a working
        // threshold.
        o.alpha[i] = static_cast<uint8_t>(trial % 11 == 3 && i == 0 ? 0 : rng.Range(4, 90));
        o.beta[i] = static_cast<uint8_t>(rng.Range(2, 18));
    }
    for (auto& t : o.tc0) t = static_cast<uint8_t>(rng.Range(0, 25));
}

// Describes one export to the shared test: how many edges and lines it filters, where their
// operands sit, when the strong filter applies, and how to call it.
struct Form {
    const char* name;
    DeblockArea area;
    int edges, lines;
    // bS byte, tc0 byte and whether the strong filter applies, for line j of edge e.
    int (*bsByte)(int e, int j);
    int (*tcByte)(int e, int j);
    bool (*strong)(const ChromaOperands&, int e, int j);
    // The pitch is in bytes. The call passes on the same operands the model used, so both sides
    // see identical thresholds and strengths.
    StatusCode (*call)(uint8_t* origin, int32_t pitch, ChromaOperands& o);
};

StatusCode Call420Hor(uint8_t* s, int32_t p, ChromaOperands& o) {
    return zvoiFilterDeblockingChroma_HorEdge_H264_8u_C1IR(s, p, o.alpha.data(), o.beta.data(), o.tc0.data(), o.bs.data());
}
StatusCode Call420Ver(uint8_t* s, int32_t p, ChromaOperands& o) {
    return zvoiFilterDeblockingChroma_VerEdge_H264_8u_C1IR(s, p, o.alpha.data(), o.beta.data(), o.tc0.data(), o.bs.data());
}
// Packs the operands into the record the 4:2:2 exports expect. The record is a local holding
// pointers into o, so both live just long enough for the call.
StatusCode Call422(uint8_t* s, int32_t p, ChromaOperands& o, bool vertical) {
    const EdgeFilterRecord_8u rec{s, p, o.alpha.data(), o.beta.data(), o.tc0.data(), o.bs.data()};
    return vertical ? zvoiFilterDeblockingChroma422VerEdge_H264_8u_C1IR(&rec)
                    : zvoiFilterDeblockingChroma422HorEdge_H264_8u_C1IR(&rec);
}
// The strong filter needs edge 0 and four strengths of 4; otherwise lines with strength 4 go
// through the normal filter. Both 4:2:0 directions share this rule here, unlike the 16-bit forms,
// which look at the first strength or at the line's own, so the two tables cannot be merged.
bool Strong420(const ChromaOperands& o, int e, int) { return e == 0 && o.bs[0] == 4 && o.bs[1] == 4 && o.bs[2] == 4 && o.bs[3] == 4; }

const Form kForms[] = {
    {"4:2:0 horizontal", {8, 8, 0, 2, false}, 2, 8, [](int e, int j) { return 8 * e + (j >> 1); },
     [](int e, int j) { return 4 * e + (j >> 1); }, Strong420, Call420Hor},
    {"4:2:0 vertical", {8, 8, 2, 0, true}, 2, 8, [](int e, int j) { return 8 * e + (j >> 1); },
     [](int e, int j) { return 4 * e + (j >> 1); }, Strong420, Call420Ver},
    {"4:2:2 horizontal", {8, 16, 0, 2, false}, 4, 8, [](int e, int j) { return 4 * e + (j >> 1); },
     [](int e, int j) { return 4 * e + (j >> 1); }, [](const ChromaOperands& o, int e, int) { return o.bs[4 * e] == 4; },
     [](uint8_t* s, int32_t p, ChromaOperands& o) { return Call422(s, p, o, false); }},
    {"4:2:2 vertical", {8, 16, 2, 0, true}, 2, 16, [](int e, int j) { return 8 * e + (j >> 2); },
     [](int e, int j) { return 4 * e + (j >> 2); },
     [](const ChromaOperands& o, int e, int j) { return o.bs[8 * e + (j >> 2)] == 4; },
     [](uint8_t* s, int32_t p, ChromaOperands& o) { return Call422(s, p, o, true); }},
};

// Every form over its layouts, the chroma area p1 .. q1 of each edge and no
// byte more mapped, against the per-line model with the form's table.
TEST(DeblockChromaH264, BlockEdgesMatchModel) {
    // The seed keeps counting across forms and layouts, so no two trials share their random data
    // and the traced value identifies one trial.
    uint64_t seed = kDefaultSeed;
    for (const Form& f : kForms)
        for (const DeblockLayout& layout : DeblockLayouts())
            for (int trial = 0; trial < 120; ++trial) {
                Rng rng(++seed);
                SCOPED_TRACE(testing::Message() << f.name << " trial " << trial << " seed " << seed);
                // The vertical forms read columns -2 .. 5 only; the 4:2:2
                // horizontal form rows -2 .. 13.
                DeblockArea area = f.area;
                // Two edges need 4 + 4 = 8 rows, from -2 to 5, and four edges need 12 + 4 = 16,
                // from -2 to 13. A larger area would hide a read past q1 of the last edge.
                if (!area.vertical) area.height = 4 * (f.edges - 1) + 4;
                DeblockPlane<uint8_t> p(area, layout);
                p.Fill(rng, 255, trial % 3 == 0 ? 60 : 10, trial % 4 == 0 ? 0 : 2, trial % 9 == 8);
                ChromaOperands o;
                Pick(rng, trial, o);
                // Copied while the samples are still unfiltered; the export then changes the plane
                // itself.
                std::vector<uint8_t> expected = p.Dense();
                uint8_t* origin = p.DenseOrigin(expected);
                const int w = area.width;
                for (int e = 0; e < f.edges; ++e)
                    for (int j = 0; j < f.lines; ++j) {
                        // The first edge has its own alpha and beta, the later ones share entry 1.
                        // The tc0 index is separate from the bS index because the two tables have
                        // different strides in the two-edge forms.
                        const RefLineParams prm{o.bs[static_cast<size_t>(f.bsByte(e, j))], f.strong(o, e, j),
                                                o.alpha[e ? 1 : 0], o.beta[e ? 1 : 0],
                                                o.tc0[static_cast<size_t>(f.tcByte(e, j))]};
                        // Across a vertical edge neighbouring samples are 1 apart, across a
                        // horizontal one a dense row apart. The dense copy has no padding, so its
                        // row length is the area's width and not the plane's pitch.
                        if (area.vertical) RefFilterLine_8u(origin + j * w + 4 * e, 1, true, prm);
                        else RefFilterLine_8u(origin + 4 * e * w + j, w, true, prm);
                    }
                ASSERT_EQ(f.call(p.origin(), p.pitchBytes(), o), StatusOk);
                ASSERT_EQ(p.Dense(), expected);
                ASSERT_TRUE(p.plane.GuardsIntact());
            }
}

TEST(DeblockChromaH264, FrameFieldEdgeMatchesModel) {
    uint64_t seed = kDefaultSeed;
    for (const DeblockLayout& layout : DeblockLayouts())
        for (int trial = 0; trial < 200; ++trial) {
            Rng rng(++seed);
            SCOPED_TRACE(testing::Message() << "trial " << trial << " seed " << seed);
            DeblockPlane<uint8_t> p(DeblockArea{4, 4, 2, 0, true}, layout);
            p.Fill(rng, 255, trial % 3 == 0 ? 60 : 10, 2, trial % 9 == 8);
            ChromaOperands o;
            Pick(rng, trial, o);
            if (trial % 3 == 1) o.bs[1] = o.bs[2] = o.bs[3] = o.bs[0];  // the uniform kernel
            // This export takes alpha and beta by value, so entry 1 of both arrays plays no part.
            const int32_t alpha = o.alpha[0], beta = o.beta[0];
            std::vector<uint8_t> expected = p.Dense();
            uint8_t* origin = p.DenseOrigin(expected);
            // Line j uses strength j and clip value j, with the strong filter decided line by
            // line. Alpha 0 needs no special case: no sample difference is below 0, so the model
            // changes nothing.
            for (int j = 0; j < 4; ++j)
                RefFilterLine_8u(origin + 4 * j, 1, true, RefLineParams{o.bs[static_cast<size_t>(j)], o.bs[static_cast<size_t>(j)] == 4, alpha, beta, o.tc0[static_cast<size_t>(j)]});
            ASSERT_EQ(zvoiFilterDeblockingChroma_VerEdge_MBAFF_H264_8u_C1IR(p.origin(), p.pitchBytes(), alpha, beta,
                                                                            o.tc0.data(), o.bs.data()),
                      StatusOk);
            ASSERT_EQ(p.Dense(), expected);
            ASSERT_TRUE(p.plane.GuardsIntact());
        }
}

// Worked by hand: p0 = 2, p1 = 0, q0 = 0, q1 = 17 gives d = (-8 - 17 + 4) >> 3 = -3,
// so p0 stores 0 (not -1) and q0 stores 3.
TEST(DeblockChromaH264, NormalFilterClipsAtZero) {
    // Four identical lines, packed at pitch 4, with the edge between columns 1 and 2; the call
    // therefore gets the address of column 2.
    uint8_t rows[4][4];
    for (auto& r : rows) {
        r[0] = 0;
        r[1] = 2;
        r[2] = 0;
        r[3] = 17;
    }
    // Chroma clips the change to tc0 + 1 = 3, so -3 passes unclipped and the result shows the clip
    // to the sample range alone. The thresholds of 20 let the lines through, as the largest
    // difference is 17. The shift rounds -21 / 8 down to -3; rounding toward zero would store 2 in
    // q0.
    const uint8_t bs[4] = {2, 2, 2, 2}, tc0[4] = {2, 2, 2, 2};
    ASSERT_EQ(zvoiFilterDeblockingChroma_VerEdge_MBAFF_H264_8u_C1IR(&rows[0][2], 4, 20, 20, tc0, bs), StatusOk);
    for (auto& r : rows) {
        EXPECT_EQ(r[1], 0);
        EXPECT_EQ(r[2], 3);
    }
}

TEST(DeblockChromaH264, RefusalsWriteNothing) {
    std::vector<uint8_t> mem(64 * 24, 90);
    const std::vector<uint8_t> before = mem;
    // Row 4, column 8 of a 64-byte pitch keeps the area around the block inside the buffer, even
    // for the 16-row forms.
    uint8_t* blk = mem.data() + 64 * 4 + 8;
    const uint8_t a[2] = {40, 40}, b[2] = {10, 10}, t[16] = {}, s[16] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    for (auto fn : {zvoiFilterDeblockingChroma_HorEdge_H264_8u_C1IR, zvoiFilterDeblockingChroma_VerEdge_H264_8u_C1IR}) {
        EXPECT_EQ(fn(nullptr, 64, a, b, t, s), StatusNullPointer);
        EXPECT_EQ(fn(blk, 64, nullptr, b, t, s), StatusNullPointer);
        EXPECT_EQ(fn(blk, 64, a, nullptr, t, s), StatusNullPointer);
        EXPECT_EQ(fn(blk, 64, a, b, nullptr, s), StatusNullPointer);
        EXPECT_EQ(fn(blk, 64, a, b, t, nullptr), StatusNullPointer);
    }
    // Alpha and beta are plain values here, which leaves three pointers to refuse.
    EXPECT_EQ(zvoiFilterDeblockingChroma_VerEdge_MBAFF_H264_8u_C1IR(nullptr, 64, 40, 10, t, s), StatusNullPointer);
    EXPECT_EQ(zvoiFilterDeblockingChroma_VerEdge_MBAFF_H264_8u_C1IR(blk, 64, 40, 10, nullptr, s), StatusNullPointer);
    EXPECT_EQ(zvoiFilterDeblockingChroma_VerEdge_MBAFF_H264_8u_C1IR(blk, 64, 40, 10, t, nullptr), StatusNullPointer);
    for (auto fn : {zvoiFilterDeblockingChroma422HorEdge_H264_8u_C1IR, zvoiFilterDeblockingChroma422VerEdge_H264_8u_C1IR}) {
        EXPECT_EQ(fn(nullptr), StatusNullPointer);
        for (int field = 0; field < 5; ++field) {
            // Rebuilt on each pass, so exactly one pointer is null at a time and an earlier null
            // cannot mask a missing check.
            EdgeFilterRecord_8u rec{blk, 64, a, b, t, s};
            if (field == 0) rec.srcDst = nullptr;
            if (field == 1) rec.alpha = nullptr;
            if (field == 2) rec.beta = nullptr;
            if (field == 3) rec.clip = nullptr;
            if (field == 4) rec.strength = nullptr;
            EXPECT_EQ(fn(&rec), StatusNullPointer) << field;
        }
    }
    EXPECT_EQ(mem, before);
    // Early returns read nothing; the 4:2:2 frame/field names are one stub.
    const uint8_t zero[4] = {};
    // The lowest page is normally unmapped, so an early return that touches the samples first
    // crashes here. The first call below returns on alpha 0, the second on four zero strengths
    // with a working alpha.
    uint8_t* unreadable = reinterpret_cast<uint8_t*>(uintptr_t{16});
    EXPECT_EQ(zvoiFilterDeblockingChroma_VerEdge_MBAFF_H264_8u_C1IR(unreadable, 64, 0, 10, t, s), StatusOk);
    EXPECT_EQ(zvoiFilterDeblockingChroma_VerEdge_MBAFF_H264_8u_C1IR(unreadable, 64, 40, 10, t, zero), StatusOk);
    // The stub reports that it is not implemented even for a null record, so no pointer check
    // comes before that status.
    EXPECT_EQ(zvoiFilterDeblockingChroma422VerEdgeMBAFF_H264_8u_C1IR(nullptr), StatusNotImplemented);
    EXPECT_EQ(zvoiFilterDeblockingChroma422VerEdgeMBAFF_H264_16u_C1IR(nullptr), StatusNotImplemented);
    // Comparing the addresses goes further than comparing statuses: giving one of the names a body
    // of its own breaks this check even while both still return the same value.
    EXPECT_EQ(reinterpret_cast<const void*>(&zvoiFilterDeblockingChroma422VerEdgeMBAFF_H264_8u_C1IR),
              reinterpret_cast<const void*>(&zvoiFilterDeblockingChroma422VerEdgeMBAFF_H264_16u_C1IR));
}

}  // namespace
}  // namespace zvopix::test
