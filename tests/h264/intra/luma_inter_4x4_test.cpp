// The 8-bit 4x4 residual kernels and the luma inter 4x4 reconstructions against
// their models: random and extreme coefficients, every layout, guard bytes,
// cursor positions, what the buffer holds afterwards, and the checks.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "h264/intra/luma_inter_4x4.h"
#include "tests/support/plane.h"
#include "tests/support/ref_h264_intra.h"
#include "zvopix/h264_intra.h"

namespace zvopix::test {
namespace {

// Coefficients: mostly small levels, sometimes the full 16-bit range.
std::vector<int16_t> Coeffs(Rng& rng, size_t n) {
    std::vector<int16_t> c(n);
    // Drawn once per vector, so an extreme vector is extreme in every entry and can overflow sums
    // that mix several coefficients.
    const bool extreme = rng.Range(0, 3) == 0;
    for (int16_t& v : c) v = extreme ? rng.Short() : static_cast<int16_t>(rng.Range(0, 2) ? 0 : rng.Range(-300, 300));
    return c;
}

// Each round covers the scaled and bypass kernels in all four combinations of full and separate
// DC, then the flat and plain-addition kernels on an 8x4 area.
TEST(LumaInter4x4Kernels, AgainstModelOverLayouts) {
    Rng rng(0x3111);
    SCOPED_TRACE("seed 0x3111");
    for (const Layout& l : StandardLayouts())
        for (int round = 0; round < 40; ++round) {
            const int qp = static_cast<int>(rng.Range(0, 51));
            // Two blocks of 16 coefficients: the 8x4 kernel needs both, the single-block kernels
            // use one. The table can hold negative scales too, so the product is tested with
            // either sign.
            std::vector<int16_t> c = Coeffs(rng, 32), table(16);
            for (int16_t& s : table) s = rng.Range(0, 1) ? static_cast<int16_t>(rng.Range(0, 32767)) : rng.Short();
            // Rounding term, right shift and left shift come from the model and are passed
            // unchanged to both sides, so this test does not check how they are derived from QP.
            int r, sr, sl;
            ref::ScaledShifts(qp, 4, r, sr, sl);
            for (int full = 0; full < 2; ++full)
                for (int useDc = 0; useDc < 2; ++useDc) {
                    SCOPED_TRACE(testing::Message() << "qp " << qp << " full " << full << " dc " << useDc);
                    const int16_t dc = rng.Short();
                    Plane<uint8_t> b(4, 4, LayoutPitch<uint8_t>(l, 4), l.edge, l.misalign);
                    b.Fill(rng, 0, 255);
                    std::vector<uint8_t> want(16);
                    Plane<uint8_t> m(4, 4);
                    for (int y = 0; y < 4; ++y) memcpy(&m.at(0, y), &b.at(0, y), 4);
                    // The scaled kernel writes its residuals back into the coefficient buffer.
                    // Each side therefore gets its own copy, and c stays intact for the later
                    // kernels.
                    std::vector<int16_t> cm = c, ck = c;
                    ref::DequantScaleTransformAdd4x4(m.base(), cm.data(), table.data(), useDc ? &dc : nullptr, m.base(),
                                                     m.pitch(), m.pitch(), r, sr, sl, full);
                    // Prediction and destination are the same memory here, so the kernel must work
                    // in place.
                    DequantScaleTransformAdd4x4_H264_16s8u(b.base(), ck.data(), table.data(), useDc ? &dc : nullptr,
                                                           b.base(), b.pitch(), b.pitch(), r, sr, sl, full);
                    EXPECT_EQ(b.Samples(), m.Samples());
                    // The write-back is part of the contract: the buffers have to match after the
                    // call, not just the samples.
                    EXPECT_EQ(ck, cm);
                    EXPECT_TRUE(b.GuardsIntact());

                    Plane<uint8_t> b2(4, 4, LayoutPitch<uint8_t>(l, 4), l.edge, l.misalign);
                    b2.Fill(rng, 0, 255);
                    Plane<uint8_t> m2(4, 4);
                    for (int y = 0; y < 4; ++y) memcpy(&m2.at(0, y), &b2.at(0, y), 4);
                    ref::BypassAdd4x4(m2.base(), c.data(), useDc ? &dc : nullptr, m2.base(), m2.pitch(), m2.pitch(), full);
                    BypassAdd4x4_H264_16s8u(b2.base(), c.data(), useDc ? &dc : nullptr, b2.base(), b2.pitch(), b2.pitch(), full);
                    EXPECT_EQ(b2.Samples(), m2.Samples());
                    EXPECT_TRUE(b2.GuardsIntact());
                }
            // Flat forms and the plain addition, one and two blocks.
            Plane<uint8_t> b(8, 4, LayoutPitch<uint8_t>(l, 8), l.edge, l.misalign);
                    b.Fill(rng, 0, 255);
            Plane<uint8_t> m(8, 4);
            for (int y = 0; y < 4; ++y) memcpy(&m.at(0, y), &b.at(0, y), 8);
            const std::vector<int16_t> before = c;
            DequantFlatTransformAdd8x4_H264_16s8u(b.base(), b.pitch(), b.base(), b.pitch(), c.data(), qp);
            ref::DequantFlatTransformAdd4x4(m.base(), m.pitch(), m.base(), m.pitch(), c.data(), qp);
            // The 8x4 kernel equals two 4x4 steps: the left block takes entries 0..15, the right
            // block, 4 samples further, entries 16..31.
            ref::DequantFlatTransformAdd4x4(m.base() + 4, m.pitch(), m.base() + 4, m.pitch(), c.data() + 16, qp);
            EXPECT_EQ(b.Samples(), m.Samples()) << "8x4 qp " << qp;
            EXPECT_EQ(c, before);
            // The blocks now swap coefficients: the right half gets the first 16, the left half
            // the second 16. Both calls add to the earlier result, so the model has to repeat them
            // on m in place.
            DequantFlatTransformAdd4x4_H264_16s8u(b.base() + 4, b.pitch(), b.base() + 4, b.pitch(), c.data(), qp);
            ref::DequantFlatTransformAdd4x4(m.base() + 4, m.pitch(), m.base() + 4, m.pitch(), c.data(), qp);
            AddCoeffs4x4_H264_16s8u(b.base(), b.pitch(), b.base(), b.pitch(), c.data() + 16);
            // The model takes DC separately. Handing it the block's own first coefficient turns
            // its bypass path into the plain addition of all 16 values.
            const int16_t zero = c[16];
            ref::BypassAdd4x4(m.base(), c.data() + 16, &zero, m.base(), m.pitch(), m.pitch(), 1);
            EXPECT_EQ(b.Samples(), m.Samples()) << "4x4 qp " << qp;
            EXPECT_EQ(c, before);
            EXPECT_TRUE(b.GuardsIntact());
        }
}

// Pins the rounding of the path that uses DC alone. Coefficients are null, so this path must not
// read them.
TEST(LumaInter4x4Kernels, DcOnlySaturates) {
    uint8_t block[16] = {};
    const int16_t table[16] = {16};
    // 32736 is the smallest DC whose + 32 leaves the 16-bit range; it must saturate to 32767, and
    // 32767 >> 6 = 511. For -33, (-33 + 32) >> 6 = -1. DC arrives already scaled: multiplied by
    // the table's 16, -33 would give -8 and a sample of 92, not 99.
    for (int16_t dc : {int16_t{32767}, int16_t{32736}, int16_t{-33}}) {
        memset(block, 100, sizeof block);
        DequantScaleTransformAdd4x4_H264_16s8u(block, nullptr, table, &dc, block, 4, 4, 0, 0, 0, 0);
        const int want = dc < 0 ? 99 : 255;  // 511 (not -512) added; -33 gives -1
        for (uint8_t v : block) EXPECT_EQ(v, want) << dc;
    }
}

struct MbCase {
    // Block k is coded by bit k + 1, so bits 1..16 stand for blocks 0..15; the other bits select
    // no block.
    uint32_t cbp;
    int qp;
    uint8_t bypass;
};

// Runs the scaled form and the flat form on the same cbp, QP and coefficients, each on its own
// freshly filled macroblock.
TEST(LumaInter4x4MB, BothFormsAgainstModel) {
    Rng rng(0x3112);
    SCOPED_TRACE("seed 0x3112");
    for (const Layout& l : StandardLayouts())
        for (int round = 0; round < 60; ++round) {
            // Bypass is drawn from 1..255 when set, so kernel and model must also agree on flag
            // values other than 1.
            const MbCase mc{static_cast<uint32_t>(rng.Next()), static_cast<int>(rng.Range(0, 51)),
                            static_cast<uint8_t>(rng.Range(0, 3) ? 0 : rng.Range(1, 255))};
            // Replaces the drawn QP with 0 in some rounds, where H.264 allows bypass to take
            // effect. Use this qp below, not mc.qp.
            const int qp = rng.Range(0, 4) ? mc.qp : 0;
            SCOPED_TRACE(testing::Message() << "cbp " << mc.cbp << " qp " << qp << " bypass " << int(mc.bypass));
            std::vector<int16_t> table(16);
            for (int16_t& s : table) s = static_cast<int16_t>(rng.Range(0, 32767));
            // Counts the coded blocks in bits 1..16: cbp 0x6 gives 2, so 32 coefficients are
            // consumed.
            const int coded = __builtin_popcount(mc.cbp & 0x1FFFE);
            // The 16 spare entries keep the vector non-empty when no block is coded. An empty
            // vector may return a null data pointer, which the call would reject.
            const std::vector<int16_t> src = Coeffs(rng, static_cast<size_t>(16 * coded + 16));
            for (int form = 0; form < 2; ++form) {
                Plane<uint8_t> mb(16, 16, LayoutPitch<uint8_t>(l, 16), l.edge, l.misalign);
                mb.Fill(rng, 0, 255);
                Plane<uint8_t> model(16, 16);
                for (int y = 0; y < 16; ++y) memcpy(&model.at(0, y), &mb.at(0, y), 16);
                // Fresh copies for each form, because the scaled form may have overwritten its
                // coefficients.
                std::vector<int16_t> ck = src, cm = src;
                int16_t* kc = ck.data();
                int16_t* mcur = cm.data();
                StatusCode s;
                if (form == 0) {
                    s = zvoiReconstructLumaInter4x4MB_H264_16s8u_C1R(&kc, mb.base(), mb.pitch(), mc.cbp, qp, table.data(), mc.bypass);
                    ref::ReconstructLumaInter4x4MB(&mcur, model.base(), model.pitch(), mc.cbp, qp, table.data(), mc.bypass);
                } else {
                    s = zvoiReconstructLumaInterMB_H264_16s8u_C1R(&kc, mb.base(), mb.pitch(), mc.cbp, qp);
                    ref::ReconstructLumaInterMB(&mcur, model.base(), model.pitch(), mc.cbp, qp);
                    EXPECT_EQ(ck, src);  // the flat form only reads
                }
                EXPECT_EQ(s, StatusOk);
                EXPECT_EQ(mb.Samples(), model.Samples()) << "form " << form;
                EXPECT_EQ(kc - ck.data(), 16 * coded);
                EXPECT_EQ(ck, cm);  // residuals written back where the scaled kernel ran, else untouched
                EXPECT_TRUE(mb.GuardsIntact());
            }
        }
}

// Fixed inputs show that coefficients are packed: a coded block takes the next 16 entries,
// whatever its position in the macroblock.
TEST(LumaInter4x4MB, CursorAndBlockPlacement) {
    // Only bit 16: block 15 from the first 16 entries; flat form with bit 2
    // alone: block 1 from the first 16.
    std::vector<int16_t> c(32, 0);
    c[0] = 64;
    Plane<uint8_t> mb(16, 16);
    mb.FillValue(50);
    int16_t* cur = c.data();
    ASSERT_EQ(zvoiReconstructLumaInterMB_H264_16s8u_C1R(&cur, mb.base(), mb.pitch(), 1u << 16, 0), StatusOk);
    EXPECT_EQ(cur, c.data() + 16);
    EXPECT_EQ(mb.at(12, 12), 60);  // 64 x 10 = 640, (640 + 32) >> 6 = 10
    // Block 15 starts at column 12, so the sample just left of it must keep its value.
    EXPECT_EQ(mb.at(11, 12), 50);
    // Rewinds so that block 1 reads the same DC of 64; the macroblock still holds the change to
    // block 15.
    cur = c.data();
    ASSERT_EQ(zvoiReconstructLumaInterMB_H264_16s8u_C1R(&cur, mb.base(), mb.pitch(), 1u << 2, 0), StatusOk);
    EXPECT_EQ(mb.at(4, 0), 60);
    EXPECT_EQ(mb.at(3, 0), 50);
    // No coded block: nothing happens, the cursor stays.
    cur = c.data();
    const std::vector<uint8_t> before = mb.Samples();
    EXPECT_EQ(zvoiReconstructLumaInterMB_H264_16s8u_C1R(&cur, mb.base(), mb.pitch(), 1, 0), StatusOk);
    const int16_t table[16] = {};
    // 0xFFFE0001 is the exact complement of 0x1FFFE: every bit is set except those that code a
    // block.
    EXPECT_EQ(zvoiReconstructLumaInter4x4MB_H264_16s8u_C1R(&cur, mb.base(), mb.pitch(), 0xFFFE0001u, 0, table, 1), StatusOk);
    EXPECT_EQ(cur, c.data());
    EXPECT_EQ(mb.Samples(), before);
}

TEST(LumaInter4x4MB, Checks) {
    std::vector<int16_t> c(256, 5);
    const int16_t table[16] = {16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16};
    Plane<uint8_t> mb(16, 16);
    mb.FillValue(9);
    int16_t* cur = c.data();
    int16_t* nullCur = nullptr;
    // One row per rejected call, holding which arguments are null, the QP and the expected status.
    struct Check {
        int16_t** cursor;
        bool nullDst, nullTable;
        int qp;
        StatusCode want;
    };
    // The first four rows pair a null pointer with QP 99 and still expect the null status, so
    // pointers are tested before the range. The last two have valid pointers and QPs just outside
    // 0..51.
    const Check checks[] = {
        {nullptr, true, true, 99, StatusNullPointer},   {&cur, true, false, 99, StatusNullPointer},
        {&nullCur, false, true, 99, StatusNullPointer}, {&cur, false, true, 99, StatusNullPointer},
        {&cur, false, false, 52, StatusOutOfRange},     {&cur, false, false, -1, StatusOutOfRange},
    };
    for (const Check& k : checks) {
        EXPECT_EQ(zvoiReconstructLumaInter4x4MB_H264_16s8u_C1R(k.cursor, k.nullDst ? nullptr : mb.base(), mb.pitch(),
                                                               0x1FFFE, k.qp, k.nullTable ? nullptr : table, 0),
                  k.want);
        // The flat form takes no table, so rows with a null one are skipped. The fourth row, for
        // instance, would leave it only QP 99 to object to and yield a different status.
        if (!k.nullTable) {
            EXPECT_EQ(zvoiReconstructLumaInterMB_H264_16s8u_C1R(k.cursor, k.nullDst ? nullptr : mb.base(), mb.pitch(),
                                                                0x1FFFE, k.qp),
                      k.want);
        }
        // All 16 blocks are coded and every coefficient is 5, so work begun before a check failed
        // could show up in the cursor, the samples or the buffer.
        EXPECT_EQ(cur, c.data());
        EXPECT_EQ(mb.Samples(), std::vector<uint8_t>(256, 9));
        EXPECT_EQ(c, std::vector<int16_t>(256, 5));
    }
    // QP 51 is the highest accepted value, the counterpart of the rejected 52.
    EXPECT_EQ(zvoiReconstructLumaInter4x4MB_H264_16s8u_C1R(&cur, mb.base(), mb.pitch(), 0x2, 51, table, 0), StatusOk);
}

}  // namespace
}  // namespace zvopix::test
