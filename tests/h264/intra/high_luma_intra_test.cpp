// The High-profile luma intra reconstructions (Intra4x4, Intra8x8 with their
// half forms, Intra16x16) against plain models: every mode, random flags with
// the missing groups inaccessible, bit depths 8 to 16, the shortcuts with what
// they leave in the buffer, cursor positions, checks and bad modes.
#include <gtest/gtest.h>

#include <vector>

#include "h264/intra/recon_conventions.h"
#include "tests/support/intra_area.h"
#include "tests/support/ref_h264_high.h"
#include "zvopix/h264_intra.h"

namespace zvopix::test {
namespace {

// Runs the library's luma intra calls beside the plain models and compares status, samples, cursor
// advance and coefficient buffer. Call turns a form into its entry point, which lets the random
// test and the argument checks loop over the five forms with one body. In the random test the
// model works on a snapshot of the picture and its own coefficient copy. That snapshot has to be
// taken before the missing neighbours are made inaccessible, and the library call comes last. The
// other two tests use hand-computed values and rejected arguments instead of the models.
enum Form { Intra4x4, Half4x4, Intra8x8, Half8x8, Intra16x16 };

// Only one of modes and mode16 reaches the library: the four block forms take the array,
// Intra16x16 takes the single number. The other argument is ignored, so callers may pass a
// placeholder for it.
StatusCode Call(Form f, const HighReconParams* p, const uint32_t* modes, uint32_t mode16, uint8_t missing) {
    switch (f) {
        case Intra4x4: return zvoiReconstructLumaIntra4x4_H264High_32s16u_IP1R(p, modes, missing);
        case Half4x4: return zvoiReconstructLumaIntraHalf4x4_H264High_32s16u_IP1R(p, modes, missing);
        case Intra8x8: return zvoiReconstructLumaIntra8x8_H264High_32s16u_IP1R(p, modes, missing);
        case Half8x8: return zvoiReconstructLumaIntraHalf8x8_H264High_32s16u_IP1R(p, modes, missing);
        default: return zvoiReconstructLumaIntra16x16_H264High_32s16u_IP1R(p, static_cast<int32_t>(mode16), missing);
    }
}

TEST(HighLumaIntra, EveryFormAgainstModel) {
    Rng rng(0x3130);
    SCOPED_TRACE("seed 0x3130");
    const int depths[] = {8, 10, 12, 14, 16};
    for (Form f : {Intra4x4, Half4x4, Intra8x8, Half8x8, Intra16x16})
        for (Geometry g : {Geometry::LeftEdge, Geometry::RightEdge})
            for (int round = 0; round < 80; ++round) {
                const int b = depths[rng.Range(0, 4)];
                const bool half = f == Half4x4 || f == Half8x8;
                // The upper limit follows the bit depth: 51 at 8 bits, 63 at 10, 99 at 16. QP 0 is
                // also forced in some rounds, because a uniform draw would seldom reach it.
                const int qp = rng.Range(0, 3) ? static_cast<int>(rng.Range(0, 6 * b + 3)) : 0;
                uint32_t cbp = static_cast<uint32_t>(rng.Next());
                // The mask keeps bits 0, 4, 8, 12 and 16, so at most five bits stay set.
                if (rng.Range(0, 3) == 0) cbp &= 0x11111;  // sparse: the shortcuts
                const int32_t bypass = rng.Bit() ? 1 : 0;
                uint8_t missing = rng.Byte();
                uint32_t modes[16];
                for (uint32_t& m : modes) m = static_cast<uint32_t>(rng.Range(0, 8));
                const uint32_t mode16 = static_cast<uint32_t>(rng.Range(0, 3));
                if (f == Intra16x16) {
                    // Neighbours that Intra16x16 needs, indexed by mode: 0 the row above, 1 the
                    // left column, 2 nothing, 3 both and the corner. Clearing those flags keeps
                    // the call from being refused. The block forms keep their random flags, since
                    // their model returns the status to expect.
                    const uint32_t needs[4] = {MissingAbove, MissingLeft, 0, MissingAbove | MissingLeft | MissingAboveLeft};
                    missing &= static_cast<uint8_t>(~needs[mode16]);
                }
                std::vector<int16_t> table(64);
                for (int16_t& s : table) s = static_cast<int16_t>(rng.Range(0, 3000));
                SCOPED_TRACE(testing::Message() << "form " << f << " b " << b << " qp " << qp << " cbp " << cbp << " missing "
                                                << int(missing) << " bypass " << bypass);
                IntraArea<uint16_t> area(16, half ? 8 : 16, g);
                area.Fill(rng, 8, int64_t{1} << b);
                // The snapshot includes one border row and one border column, so sample (0, 0)
                // lies at index 1 + stride. It must be taken before Protect, while the whole area
                // can still be read.
                std::vector<uint16_t> snap = area.Snapshot();
                const int stride = area.Stride();
                // Intra16x16 can use a DC block and 16 further blocks of 16 entries, 272 in total;
                // 64 spare entries follow.
                std::vector<int32_t> src(17 * 16 + 64);
                for (int32_t& v : src) v = rng.Range(0, 2) ? 0 : static_cast<int32_t>(rng.Range(-300, 300));
                // Some rounds replace the small levels with full-range 32-bit values, so the
                // library must also match the model where the arithmetic wraps.
                if (rng.Range(0, 5) == 0)
                    for (int32_t& v : src) v = static_cast<int32_t>(rng.Next());
                // Both sides may write into their coefficients, so each gets its own copy and the
                // two copies are compared at the end.
                std::vector<int32_t> ck = src, cm = src;
                int32_t* kc = ck.data();
                int32_t* mc = cm.data();
                // The pitch is in bytes and the record's step in samples, hence the division by
                // the two bytes of a uint16_t.
                HighReconParams kp{&kc, area.block(), area.pitch() / 2, cbp, qp, table.data(), bypass, b};
                HighReconParams mp{&mc, snap.data() + 1 + stride, stride, cbp, qp, table.data(), bypass, b};
                // The Intra16x16 branch leaves this at 0, so that form must return status 0; its
                // flags were adjusted above to allow that.
                int want = 0;
                if (f == Intra4x4 || f == Half4x4) want = ref::HighLumaIntra4x4(mp, modes, half ? 8 : 16, missing);
                else if (f == Intra8x8 || f == Half8x8) want = ref::HighLumaIntra8x8(mp, modes, half ? 2 : 4, missing);
                else ref::HighLumaIntra16x16(mp, static_cast<int>(mode16), missing);
                uint32_t groups = MacroblockMissingGroups(g, missing);
                // For Intra16x16 at the left edge the above group follows the MissingAbove flag
                // alone, and the corner is closed unless mode 3, the one mode that needs it, is in
                // use.
                if (f == Intra16x16 && g == Geometry::LeftEdge) {
                    groups &= ~uint32_t{AreaAbove};
                    if (missing & MissingAbove) groups |= AreaAbove;
                    if (mode16 != 3) groups |= AreaCorner;
                }
                area.Protect(groups);
                EXPECT_EQ(Call(f, &kp, modes, mode16, missing), want);
                for (int y = 0; y < (half ? 8 : 16); ++y)
                    for (int x = 0; x < 16; ++x)
                        ASSERT_EQ(area.at(x, y), snap[static_cast<size_t>(x + 1 + (y + 1) * stride)]) << x << "," << y;
                // The cursors point into different buffers, so their distances from the start are
                // compared, not the pointers.
                EXPECT_EQ(kc - ck.data(), mc - cm.data());
                EXPECT_EQ(ck, cm);
            }
}

TEST(HighLumaIntra, ShortcutsAndKnownAnswers) {
    const std::vector<int16_t> table(64, 16);
    // Intra16x16: a coded block without AC gets its DC in entry 0, nothing else written back.
    {
        IntraArea<uint16_t> area(16, 16, Geometry::LeftEdge);
        Rng rng(5);
        area.Fill(rng, 0, 1024);
        std::vector<int32_t> c(32, 0);
        c[0] = 64;       // DC block: a lone level
        c[16 + 0] = 77;  // block 0: placeholder entry 0, no AC
        int32_t* cur = c.data();
        HighReconParams p{&cur, area.block(), area.pitch() / 2, 0x3, 36, table.data(), 0, 10};
        // Mode 2 with the above and left flags set has no samples to average, so at 10 bits it
        // predicts 512.
        ASSERT_EQ(zvoiReconstructLumaIntra16x16_H264High_32s16u_IP1R(&p, 2, 0x05), StatusOk);
        // Bits 0 and 1 are set, so the call consumes the DC block and block 0, 16 entries each.
        // The 15 uncoded blocks take nothing from the buffer.
        EXPECT_EQ(cur, c.data() + 32);
        EXPECT_EQ(c[0], 64 * 16);  // q = 6: dc = f * s0
        // The placeholder 77 is overwritten by the block's DC, which is 64 * 16 = 1024 because a
        // lone level spreads equally over the blocks.
        EXPECT_EQ(c[16], 64 * 16);
        for (int i = 17; i < 32; ++i) EXPECT_EQ(c[i], 0);
        EXPECT_EQ(area.at(0, 0), 512 + ((1024 + 32) >> 6));  // D = 512, DC share 16
    }
    // Intra4x4 whole form: a lone DC keeps its dequantised value in the buffer;
    // the half form transforms it and leaves the residual.
    for (int half = 0; half < 2; ++half) {
        IntraArea<uint16_t> area(16, 16, Geometry::LeftEdge);
        Rng rng(6);
        area.Fill(rng, 4, 1024);
        std::vector<int32_t> c(16, 0);
        c[0] = 10;
        int32_t* cur = c.data();
        uint32_t modes[16] = {};
        for (uint32_t& m : modes) m = 2;
        // Block 0 is bit 1 in the whole form but bit 0 in the half form, hence the two masks.
        HighReconParams p{&cur, area.block(), area.pitch() / 2, half ? 1u : 2u, 28, table.data(), 0, 10};
        ASSERT_EQ(half ? zvoiReconstructLumaIntraHalf4x4_H264High_32s16u_IP1R(&p, modes, 0x35)
                       : zvoiReconstructLumaIntra4x4_H264High_32s16u_IP1R(&p, modes, 0x35),
                  StatusOk);
        const int32_t d = 10 * 16 << 0;  // q = 4: c * s << 0
        // Here d is 160, so the half form leaves (160 + 32) >> 6 = 3 in the entries checked, and
        // both forms raise the predicted 512 to 515.
        EXPECT_EQ(c[0], half ? (d + 32) >> 6 : d);
        EXPECT_EQ(c[5], half ? (d + 32) >> 6 : 0);
        EXPECT_EQ(area.at(1, 1), 512 + ((d + 32) >> 6));
    }
    // Block 5 with the above macroblock missing and the above-right present
    // reads its above-right samples and warns in mode 3.
    IntraArea<uint16_t> area(16, 16, Geometry::LeftEdge);
    Rng rng(7);
    area.Fill(rng, 4, 1024);
    uint32_t modes[16] = {};
    for (uint32_t& m : modes) m = 2;
    // Block 5 covers x 12 to 15 of the top rows, so its above-right samples are x 16 to 19 of the
    // row above. Its last sample in mode 3 is built from x 18 and 19. No residual is coded, so the
    // prediction stays visible.
    modes[5] = 3;
    std::vector<int32_t> c(16, 0);
    int32_t* cur = c.data();
    HighReconParams p{&cur, area.block(), area.pitch() / 2, 0, 20, table.data(), 0, 10};
    const uint16_t t19 = area.at(19, -1);
    EXPECT_EQ(zvoiReconstructLumaIntra4x4_H264High_32s16u_IP1R(&p, modes, MissingAbove), StatusWarnMissingNeighbour);
    // This is the bottom-right sample of block 5, where the mode 3 filter runs out of samples and
    // weights the last one by three.
    EXPECT_EQ(area.at(15, 3), (area.at(18, -1) + 3 * t19 + 2) >> 2);
    // Bad modes: block 3 of the Intra4x4 form, block 2 of the Intra8x8 form, 0xFFFFFFFF.
    for (uint32_t bad : {9u, 0xFFFFFFFFu}) {
        modes[3] = bad;
        cur = c.data();
        EXPECT_EQ(zvoiReconstructLumaIntra4x4_H264High_32s16u_IP1R(&p, modes, 0), StatusOutOfRange);
        EXPECT_EQ(cur, c.data());
        const uint32_t m8[4] = {0, 1, bad, 2};
        std::vector<int16_t> t64(64, 16);
        p.levelScale = t64.data();
        EXPECT_EQ(zvoiReconstructLumaIntra8x8_H264High_32s16u_IP1R(&p, m8, 0), StatusOutOfRange);
        EXPECT_EQ(cur, c.data());
        p.levelScale = table.data();
        modes[3] = 2;
    }
}

TEST(HighLumaIntra, Checks) {
    // Room for 16 rows plus one above, at a step of 24; the block starts at row 1, column 1 so
    // that its neighbours exist.
    std::vector<uint16_t> plane(17 * 24, 7);
    std::vector<int32_t> c(64, 3);
    int32_t* cur = c.data();
    int32_t* nul = nullptr;
    const std::vector<int16_t> table(64, 16);
    const uint32_t modes[16] = {};
    // The 17 coded bits and the nonzero levels mean that a call which went ahead would disturb the
    // buffers compared below. At 10 bits the highest QP is 63, which makes 64 the first bad value.
    const HighReconParams good{&cur, plane.data() + 24 + 1, 24, 0x1FFFF, 40, table.data(), 0, 10};
    struct Case {
        // A plain function pointer cannot carry captures, so the address of the null cursor is
        // handed in as the second argument.
        void (*edit)(HighReconParams&, int32_t**);
        bool nullModes;
        StatusCode want;
    };
    const Case cases[] = {
        {[](HighReconParams& p, int32_t**) { p.coeffCursor = nullptr; }, false, StatusNullPointer},
        {[](HighReconParams& p, int32_t**) { p.plane = nullptr; }, false, StatusNullPointer},
        {[](HighReconParams& p, int32_t** n) { p.coeffCursor = n; }, false, StatusNullPointer},
        {[](HighReconParams& p, int32_t**) { p.levelScale = nullptr; }, false, StatusNullPointer},
        {[](HighReconParams&, int32_t**) {}, true, StatusNullPointer},
        {[](HighReconParams& p, int32_t**) { p.step = 0; }, false, StatusBadPitch},
        {[](HighReconParams& p, int32_t**) { p.qp = 64; }, false, StatusOutOfRange},
        {[](HighReconParams& p, int32_t**) { p.qp = -1; }, false, StatusOutOfRange},
        {[](HighReconParams& p, int32_t**) { p.bitDepth = 0; }, false, StatusOutOfRange},
        {[](HighReconParams& p, int32_t**) { p.bitDepth = 17; }, false, StatusOutOfRange},
    };
    for (Form f : {Intra4x4, Half4x4, Intra8x8, Half8x8, Intra16x16})
        for (const Case& k : cases) {
            // Intra16x16 receives a mode number and no array, so a null array cannot be reported.
            if (f == Intra16x16 && k.nullModes) continue;
            HighReconParams p = good;
            k.edit(p, &nul);
            EXPECT_EQ(Call(f, &p, k.nullModes ? nullptr : modes, 2, 0), k.want) << f;
            EXPECT_EQ(cur, c.data());
            EXPECT_EQ(plane, std::vector<uint16_t>(17 * 24, 7));
            EXPECT_EQ(c, std::vector<int32_t>(64, 3));
        }
    for (Form f : {Intra4x4, Half4x4, Intra8x8, Half8x8, Intra16x16}) EXPECT_EQ(Call(f, nullptr, modes, 2, 0), StatusNullPointer);
    HighReconParams p = good;
    EXPECT_EQ(Call(Intra16x16, &p, modes, 0, 0x04), StatusMissingNeighbour);
    EXPECT_EQ(Call(Intra16x16, &p, modes, 3, 0x10), StatusMissingNeighbour);
    EXPECT_EQ(Call(Intra16x16, &p, modes, 4, 0), StatusOutOfRange);
    p.qp = 64;
    // Two errors at once, a QP of 64 and a missing row above: the range error is the one reported.
    EXPECT_EQ(Call(Intra16x16, &p, modes, 0, 0x04), StatusOutOfRange);
    EXPECT_EQ(plane, std::vector<uint16_t>(17 * 24, 7));
}

}  // namespace
}  // namespace zvopix::test
