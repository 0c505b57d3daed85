#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "h264/inter/deblock_luma_16u.h"
#include "tests/support/deblock_operands.h"
#include "tests/support/ref_h264_deblock.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

// The bit depths of the standard, and one below 8 where the clip bound is 3.
constexpr int kBitDepths[] = {2, 8, 9, 10, 12, 14, 16};

struct LumaOperands16 {
    std::array<uint16_t, 2> alpha, beta;
    std::array<uint16_t, 16> tc0;
    std::array<uint8_t, 16> bs;
};

// bS patterns: random per segment, and the cases the filter choice turns on.
void PickStrengths(Rng& rng, int trial, LumaOperands16& o) {
    for (auto& b : o.bs) b = static_cast<uint8_t>(rng.Range(0, 3));
    switch (trial % 7) {
        case 0: for (auto& b : o.bs) b = static_cast<uint8_t>(rng.Range(0, 4)); break;
        case 1: o.bs[0] = o.bs[1] = o.bs[2] = o.bs[3] = 4; break;
        case 2: o.bs[0] = o.bs[1] = o.bs[2] = 4; o.bs[3] = 3; break;                 // (4, 4, 4, 3)
        case 3: o.bs[0] = o.bs[1] = 4; o.bs[2] = o.bs[3] = 2; break;                 // (4, 4, 2, 2)
        case 4: o.bs[5] = o.bs[10] = o.bs[15] = 4; break;                            // bS 4 inside
        case 5: for (auto& b : o.bs) b = 0; break;
        default: o.bs[0] = 0; o.bs[1] = 4; o.bs[2] = 2; o.bs[3] = 0; break;         // (0, 4, 2, 0)
    }
}

// Thresholds of the standard's ranges scaled to the bit depth; now and then
// alpha 0, beta 0, or (bit depth 16) thresholds and tc0 anywhere in 16 bits,
// where every sum of the filter leaves 16 bits.
void PickThresholds(Rng& rng, int trial, int bitDepth, LumaOperands16& o) {
    const int scale = DeblockScale(bitDepth);
    const bool wide = bitDepth == 16 && trial % 6 == 5;
    for (int i = 0; i < 2; ++i) {
        o.alpha[i] = static_cast<uint16_t>(trial % 11 == 3 && i == 0 ? 0 : wide ? rng.Range(1, 65535) : rng.Range(4, 90) * scale);
        o.beta[i] = static_cast<uint16_t>(trial % 13 == 5 ? 0 : wide ? rng.Range(1, 65535) : rng.Range(2, 18) * scale);
    }
    if (trial % 5 == 4) o.alpha[0] = o.alpha[1] = static_cast<uint16_t>(255 * scale);
    for (auto& t : o.tc0) t = static_cast<uint16_t>(wide ? rng.Range(0, 65535) : rng.Range(0, 25) * scale);
    if (wide && trial % 4 == 1) o.tc0[rng.Range(0, 15)] = 65535;  // tc wraps to 0 or 1
}

// Samples: stepped levels that let the decisions fire, random samples, or
// (out of the bit depth's range) samples anywhere in 16 bits.
template <class P>
void FillSamples(P& p, Rng& rng, int trial, int bitDepth) {
    const int maxValue = (1 << bitDepth) - 1, scale = DeblockScale(bitDepth);
    if (trial % 17 == 16) return p.Fill(rng, 65535, 65535, 0, true);
    p.Fill(rng, maxValue, (trial % 3 == 0 ? 60 : 12) * scale, trial % 4 == 0 ? 0 : 2 * scale, trial % 9 == 8);
}

EdgeFilterRecord_16u Record(uint16_t* s, int32_t pitch, const LumaOperands16& o, int bitDepth) {
    return {s, pitch, o.alpha.data(), o.beta.data(), o.tc0.data(), o.bs.data(), bitDepth};
}

using RecordExport = StatusCode (*)(const EdgeFilterRecord_16u*);

// Both macroblock functions over the layouts and bit depths: every line with
// its own bS and tc0, the strong filter on every bS-4 segment of any edge.
TEST(DeblockLuma16uH264, MacroblockEdgesMatchModel) {
    struct Form {
        const char* name;
        RecordExport fn;
        bool vertical;
    };
    const Form forms[] = {{"horizontal", zvoiFilterDeblockingLumaHorEdge_H264_16u_C1IR, false},
                          {"vertical", zvoiFilterDeblockingLumaVerEdge_H264_16u_C1IR, true}};
    uint64_t seed = kDefaultSeed;
    for (const Form& f : forms)
        for (int bitDepth : kBitDepths)
            for (const DeblockLayout& layout : DeblockLayouts16())
                for (int trial = 0; trial < 50; ++trial) {
                    Rng rng(++seed);
                    SCOPED_TRACE(testing::Message() << f.name << " depth " << bitDepth << " trial " << trial << " seed " << seed);
                    const DeblockArea area = f.vertical ? DeblockArea{20, 16, 4, 0, true} : DeblockArea{16, 20, 0, 4, false};
                    DeblockPlane<uint16_t> p(area, layout);
                    FillSamples(p, rng, trial, bitDepth);
                    LumaOperands16 o;
                    PickStrengths(rng, trial, o);
                    PickThresholds(rng, trial, bitDepth, o);
                    std::vector<uint16_t> expected = p.Dense();
                    uint16_t* origin = p.DenseOrigin(expected);
                    const int w = area.width;
                    for (int e = 0; e < 4; ++e)
                        for (int i = 0; i < 16; ++i) {
                            const int seg = 4 * e + i / 4;
                            const RefLineParams prm{o.bs[seg], o.bs[seg] == 4, o.alpha[e ? 1 : 0], o.beta[e ? 1 : 0],
                                                    o.tc0[seg]};
                            if (f.vertical) RefFilterLine_16u(origin + i * w + 4 * e, 1, false, prm, (1 << bitDepth) - 1);
                            else RefFilterLine_16u(origin + 4 * e * w + i, w, false, prm, (1 << bitDepth) - 1);
                        }
                    const EdgeFilterRecord_16u rec = Record(p.origin(), p.pitchSamples(), o, bitDepth);
                    ASSERT_EQ(f.fn(&rec), StatusOk);
                    ASSERT_EQ(p.Dense(), expected);
                    ASSERT_TRUE(p.plane.GuardsIntact());
                }
}

TEST(DeblockLuma16uH264, FrameFieldEdgeMatchesModel) {
    uint64_t seed = kDefaultSeed;
    for (int bitDepth : kBitDepths)
        for (const DeblockLayout& layout : DeblockLayouts16())
            for (int trial = 0; trial < 80; ++trial) {
                Rng rng(++seed);
                SCOPED_TRACE(testing::Message() << "depth " << bitDepth << " trial " << trial << " seed " << seed);
                DeblockPlane<uint16_t> p(DeblockArea{8, 8, 4, 0, true}, layout);
                FillSamples(p, rng, trial, bitDepth);
                LumaOperands16 o;
                PickStrengths(rng, trial, o);
                PickThresholds(rng, trial, bitDepth, o);
                std::vector<uint16_t> expected = p.Dense();
                uint16_t* origin = p.DenseOrigin(expected);
                for (int r = 0; r < 8; ++r)
                    RefFilterLine_16u(origin + 8 * r, 1, false,
                                      RefLineParams{o.bs[r / 2], o.bs[r / 2] == 4, o.alpha[0], o.beta[0], o.tc0[r / 2]},
                                      (1 << bitDepth) - 1);
                const EdgeFilterRecord_16u rec = Record(p.origin(), p.pitchSamples(), o, bitDepth);
                ASSERT_EQ(zvoiFilterDeblockingLumaVerEdgeMBAFF_H264_16u_C1IR(&rec), StatusOk);
                ASSERT_EQ(p.Dense(), expected);
                ASSERT_TRUE(p.plane.GuardsIntact());
            }
}

// Worked by hand.
TEST(DeblockLuma16uH264, KnownAnswers) {
    // A bS-4 inner edge (edge 2, segment 0) takes the strong filter: columns
    // 0..7 hold 610 and 8..15 hold 700, alpha 400 (strong threshold 102), beta
    // 40. p0' = (610 + 1220 + 1220 + 1400 + 700 + 4) >> 3 = 644, p1' = (1830 +
    // 700 + 2) >> 2 = 633, p2' = (1220 + 1830 + 610 + 610 + 700 + 4) >> 3 = 621;
    // q0' = (610 + 1220 + 1400 + 1400 + 700 + 4) >> 3 = 666, q1' = (610 + 2100 +
    // 2) >> 2 = 678, q2' = (1400 + 2100 + 700 + 700 + 610 + 4) >> 3 = 689.
    {
        // Columns -4 .. 15 of 16 rows; the macroblock starts at column 0.
        std::vector<uint16_t> area(20 * 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 20; ++x) area[static_cast<size_t>(20 * y + x)] = x < 12 ? 610 : 700;
        const uint16_t alpha[2] = {400, 400}, beta[2] = {40, 40}, tc0[16] = {};
        uint8_t bs[16] = {};
        bs[8] = 4;
        const EdgeFilterRecord_16u rec{area.data() + 4, 20, alpha, beta, tc0, bs, 10};
        ASSERT_EQ(zvoiFilterDeblockingLumaVerEdge_H264_16u_C1IR(&rec), StatusOk);
        const uint16_t strong[8] = {610, 621, 633, 644, 666, 678, 689, 700};
        for (int y = 0; y < 16; ++y)
            for (int x = 4; x < 12; ++x)
                EXPECT_EQ(area[static_cast<size_t>(20 * y + x + 4)], y < 4 ? strong[x - 4] : (x < 8 ? 610 : 700))
                    << y << "," << x;
    }
    // The normal filter, alpha 100, beta 80, tc0 8, ap = aq = 0 (p2 and q2 far
    // from p0 and q0). p1 950, p0 1023, q0 1022, q1 1023: d = (-4 - 73 + 4) >> 3
    // = -10, clipped to -8, so q0 - d = 1030 stores 1023 at bit depth 10 and 1030
    // at 12, p0 + d = 1015. p1 0, p0 5, q0 0, q1 45: d = (-20 - 45 + 4) >> 3 = -8,
    // p0 + d = -3 stores 0 and q0 - d = 8.
    struct Case {
        uint16_t p2, p1, p0, q0, q1, q2;
        int bitDepth;
        uint16_t p0Out, q0Out;
    };
    const Case cases[] = {
        {900, 950, 1023, 1022, 1023, 900, 10, 1015, 1023},
        {900, 950, 1023, 1022, 1023, 900, 12, 1015, 1030},
        {100, 0, 5, 0, 45, 100, 10, 0, 8},
    };
    for (const Case& c : cases) {
        uint16_t rows[8][8];
        for (auto& r : rows) {
            const uint16_t line[8] = {c.p2, c.p2, c.p1, c.p0, c.q0, c.q1, c.q2, c.q2};
            for (int i = 0; i < 8; ++i) r[i] = line[i];
        }
        const uint16_t alpha[1] = {100}, beta[1] = {80}, tc0[4] = {8, 8, 8, 8};
        const uint8_t bs[4] = {2, 2, 2, 2};
        const EdgeFilterRecord_16u rec{&rows[0][4], 8, alpha, beta, tc0, bs, c.bitDepth};
        ASSERT_EQ(zvoiFilterDeblockingLumaVerEdgeMBAFF_H264_16u_C1IR(&rec), StatusOk);
        for (auto& r : rows) {
            EXPECT_EQ(r[3], c.p0Out) << c.p0 << " depth " << c.bitDepth;
            EXPECT_EQ(r[4], c.q0Out) << c.q0 << " depth " << c.bitDepth;
        }
    }
}

// Null pointers in the record order, bit depths 0 and 17, with nothing
// written; the frame/field early returns read nothing, after the bit-depth
// check.
TEST(DeblockLuma16uH264, RefusalsWriteNothing) {
    std::vector<uint16_t> mem(64 * 24, 900);
    const std::vector<uint16_t> before = mem;
    uint16_t* mb = mem.data() + 64 * 4 + 8;
    const uint16_t a[2] = {400, 400}, b[2] = {100, 100}, t[16] = {};
    const uint8_t s[16] = {4, 4, 4, 4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    for (RecordExport fn : {zvoiFilterDeblockingLumaHorEdge_H264_16u_C1IR, zvoiFilterDeblockingLumaVerEdge_H264_16u_C1IR,
                            zvoiFilterDeblockingLumaVerEdgeMBAFF_H264_16u_C1IR}) {
        EXPECT_EQ(fn(nullptr), StatusNullPointer);
        for (int field = 0; field < 5; ++field) {
            EdgeFilterRecord_16u rec{mb, 64, a, b, t, s, 0};  // bit depth 0 too: the pointers come first
            if (field == 0) rec.srcDst = nullptr;
            if (field == 1) rec.alpha = nullptr;
            if (field == 2) rec.beta = nullptr;
            if (field == 3) rec.clip = nullptr;
            if (field == 4) rec.strength = nullptr;
            EXPECT_EQ(fn(&rec), StatusNullPointer) << field;
        }
        for (int32_t depth : {0, 17, -1, 1 << 30}) {
            const EdgeFilterRecord_16u rec{mb, 64, a, b, t, s, depth};
            EXPECT_EQ(fn(&rec), StatusOutOfRange) << depth;
        }
    }
    const uint16_t zeroAlpha[1] = {0};
    const EdgeFilterRecord_16u deep{mb, 64, zeroAlpha, b, t, s, 17};
    EXPECT_EQ(zvoiFilterDeblockingLumaVerEdgeMBAFF_H264_16u_C1IR(&deep), StatusOutOfRange);
    EXPECT_EQ(mem, before);
    uint16_t* unreadable = reinterpret_cast<uint16_t*>(uintptr_t{16});
    const uint8_t zero[4] = {};
    const EdgeFilterRecord_16u alpha0{unreadable, 64, zeroAlpha, b, t, s, 10};
    const EdgeFilterRecord_16u bs0{unreadable, 64, a, b, t, zero, 10};
    EXPECT_EQ(zvoiFilterDeblockingLumaVerEdgeMBAFF_H264_16u_C1IR(&alpha0), StatusOk);
    EXPECT_EQ(zvoiFilterDeblockingLumaVerEdgeMBAFF_H264_16u_C1IR(&bs0), StatusOk);
}

}  // namespace
}  // namespace zvopix::test
