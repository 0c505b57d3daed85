// The 8-bit luma Intra4x4 and Intra16x16 reconstructions against a per-block
// model built from the conventions: random modes, flags, coded blocks and QPs,
// missing neighbour macroblocks inaccessible; cursor, buffer, checks and the
// known answers.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "h264/intra/luma_intra_16x16.h"
#include "h264/intra/luma_intra_4x4.h"
#include "tests/support/intra_area.h"
#include "tests/support/plane.h"
#include "tests/support/ref_h264_intra.h"
#include "zvopix/h264_intra.h"
#include "zvopix/h264_residual.h"

namespace zvopix::test {
namespace {

// The random tests run a library call and a reference model on equal copies of the same samples
// and coefficients, then compare the block samples, the distance the coefficient cursor moved and
// the coefficient buffer left behind. The model works on a plain copy that has to be taken while
// the neighbours are still readable; only then are the missing ones protected and the library
// called, so that a stray read faults. Call4x4 and Call16x16 give the scaled and flat forms one
// signature, which lets a single loop drive them. The remaining tests pin equivalences, fixed
// values, the order of the argument checks and what a refused call leaves untouched.
std::vector<int16_t> Coeffs(Rng& rng, size_t n, int range) {
    std::vector<int16_t> c(n);
    // The second draw happens only when the first is 0, so how far the generator advances depends
    // on the values drawn. Any draw added before this one changes all later data of the same seed.
    for (int16_t& v : c) v = static_cast<int16_t>(rng.Range(0, 2) ? 0 : rng.Range(-range, range));
    return c;
}

// A copy of an area's samples into a plain plane for the model.
struct ModelArea {
    // Holds the row above and the column to the left as well as the block, so element 0 is the
    // corner sample at (-1, -1).
    std::vector<uint8_t> s;
    int stride;
    // Members initialise in declaration order. The copy must be made before the area is protected,
    // because it reads the neighbours too.
    template <class A>
    explicit ModelArea(const A& a) : s(a.Snapshot()), stride(a.Stride()) {}
    // Skips one row and one column of border; block()[-1] is the left neighbour of the first
    // sample and block()[-stride] the one above it.
    uint8_t* block() { return s.data() + 1 + stride; }
    // Row by row and without the border, the layout that the vector comparisons with the area's
    // own Samples() rely on.
    std::vector<uint8_t> Samples(int w, int h) {
        std::vector<uint8_t> out;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) out.push_back(block()[x + y * stride]);
        return out;
    }
};

// The traces print these as the numbers 0 to 3, in this order.
enum Form4x4 { Scaled, ScaledHalf, Flat, FlatHalf };

// The flat forms take neither a table nor a bypass flag, so both arguments are dropped for them. A
// null table is therefore only an error for the scaled forms.
StatusCode Call4x4(Form4x4 f, int16_t** cur, uint8_t* dst, int32_t pitch, const uint32_t* modes, uint32_t cbp, int qp,
                   uint8_t missing, const int16_t* table, uint8_t bypass) {
    switch (f) {
        case Scaled: return zvoiReconstructLumaIntra4x4MB_H264_16s8u_C1R(cur, dst, pitch, modes, cbp, qp, missing, table, bypass);
        case ScaledHalf:
            return zvoiReconstructLumaIntraHalf4x4MB_H264_16s8u_C1R(cur, dst, pitch, modes, cbp, qp, missing, table, bypass);
        case Flat: return zvoiReconstructLumaIntraMB_H264_16s8u_C1R(cur, dst, pitch, modes, cbp, qp, missing);
        // FlatHalf lands here; using default gives every path a return value.
        default: return zvoiReconstructLumaIntraHalfMB_H264_16s8u_C1R(cur, dst, pitch, modes, cbp, qp, missing);
    }
}

TEST(LumaIntra4x4MB, EveryFormAgainstModel) {
    Rng rng(0x3112a);
    SCOPED_TRACE("seed 0x3112a");
    for (Form4x4 f : {Scaled, ScaledHalf, Flat, FlatHalf})
        for (Geometry g : {Geometry::LeftEdge, Geometry::RightEdge})
            for (int round = 0; round < 60; ++round) {
                const bool half = f == ScaledHalf || f == FlatHalf, scaled = f == Scaled || f == ScaledHalf;
                // A half form covers the upper 16x8 samples, which is 8 blocks of 4x4.
                const int blocks = half ? 8 : 16;
                // All 32 bits are random, so bits that belong to no block are set as well and must
                // not disturb the result.
                const uint32_t cbp = static_cast<uint32_t>(rng.Next());
                // One draw in four forces QP 0, on top of the 1 in 52 chance in the other draws.
                // H.264 uses transform bypass only at QP 0, so without this the bypass path would
                // rarely be met.
                const int qp = rng.Range(0, 3) ? static_cast<int>(rng.Range(0, 51)) : 0;
                const uint8_t missing = rng.Byte(), bypass = rng.Bit() ? 1 : 0;
                uint32_t modes[16];
                // Modes 0 to 8 are the valid ones; 9 and above are refused, which
                // BadModeStopsAtItsBlock covers.
                for (uint32_t& m : modes) m = static_cast<uint32_t>(rng.Range(0, 8));
                std::vector<int16_t> table(16);
                for (int16_t& s : table) s = static_cast<int16_t>(rng.Range(0, 4000));
                SCOPED_TRACE(testing::Message() << "form " << f << " cbp " << cbp << " qp " << qp << " missing "
                                                << int(missing) << " bypass " << int(bypass));
                // For the half forms the area is only 8 rows high, so the sample comparison spans
                // exactly what they may write.
                IntraArea<uint8_t> area(16, half ? 8 : 16, g);
                area.Fill(rng, 4);
                ModelArea model(area);
                const std::vector<int16_t> src = Coeffs(rng, 256, 600);
                // Each side gets its own copy, since a reconstruction may write to the
                // coefficients as well as read them.
                std::vector<int16_t> ck = src, cm = src;
                int16_t* kc = ck.data();
                int16_t* mc = cm.data();
                // The model's return value is the expected status, so a warning about a missing
                // neighbour is compared too and not only the samples.
                const int want = ref::ReconstructLumaIntra4x4(&mc, model.block(), model.stride, modes, blocks, cbp, qp,
                                                              missing, scaled ? table.data() : nullptr, bypass);
                // Has to follow the snapshot above. From here on, reading a missing neighbour
                // faults instead of quietly giving a plausible value.
                area.Protect(MacroblockMissingGroups(g, missing));
                const StatusCode s = Call4x4(f, &kc, area.block(), area.pitch(), modes, cbp, qp, missing, table.data(), bypass);
                EXPECT_EQ(s, want);
                EXPECT_EQ(area.Samples(), model.Samples(16, half ? 8 : 16));
                // The cursors point into different vectors, so only their offsets from the start
                // can be compared.
                EXPECT_EQ(kc - ck.data(), mc - cm.data());
                EXPECT_EQ(ck, cm);
            }
}

// With the bad mode at block 3, blocks 0 to 2 are already written when the call gives up; with it
// at block 0, nothing is.
TEST(LumaIntra4x4MB, BadModeStopsAtItsBlock) {
    Rng rng(0x3112b);
    for (Form4x4 f : {Scaled, ScaledHalf, Flat, FlatHalf})
        for (int bad : {0, 3}) {
            // 9 is the first value past the valid range. 0xFFFFFFFF would be -1 as a signed number
            // and would slip past a check of the upper bound alone.
            for (uint32_t badMode : {9u, 0xFFFFFFFFu}) {
                SCOPED_TRACE(testing::Message() << "form " << f << " block " << bad << " mode " << badMode);
                uint32_t modes[16];
                for (uint32_t& m : modes) m = 0;  // vertical; block 0 warns with the above macroblock missing
                modes[bad] = badMode;
                IntraArea<uint8_t> area(16, 16, Geometry::LeftEdge);
                area.Fill(rng, 4);
                ModelArea model(area);
                std::vector<int16_t> c(256, 1);
                int16_t* cur = c.data();
                const int16_t table[16] = {16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16};
                // For bad block 3 the earlier vertical blocks lack their above neighbours and
                // would warn, yet the error is what has to be returned.
                EXPECT_EQ(Call4x4(f, &cur, area.block(), area.pitch(), modes, 0xFFFFFFFFu, 10, MissingAbove, table, 0),
                          StatusOutOfRange);
                // The cursor is not stored back on this path, even when coefficients of earlier
                // blocks have been used.
                EXPECT_EQ(cur, c.data());
                // Blocks before the bad one are reconstructed as the model does; the rest untouched.
                std::vector<int16_t> cm(256, 1);
                int16_t* mc = cm.data();
                // The block count is the index of the bad block, so the model does the blocks
                // before it and stops: none for 0, three for 3.
                ref::ReconstructLumaIntra4x4(&mc, model.block(), model.stride, modes, bad, 0xFFFFFFFFu, 10, MissingAbove,
                                             (f == Scaled || f == ScaledHalf) ? table : nullptr, 0);
                EXPECT_EQ(area.Samples(), model.Samples(16, 16));
            }
        }
}

// A caller's table of 16 x the flat factors gives the flat form's samples.
TEST(LumaIntra4x4MB, ScaledWithFlatTableEqualsFlat) {
    Rng rng(0x3112c);
    uint8_t flat[16];
    // 16 is the neutral weight of an H.264 scaling list, so the generated table holds 16 times the
    // default factors.
    memset(flat, 16, sizeof flat);
    for (int qp = 0; qp < 52; qp += 3)
        for (int half = 0; half < 2; ++half) {
            int16_t inv[16], fwd[16];
            // Only the remainder of the QP goes into the table; the call itself applies the qp / 6
            // part. For QP 27 the table is built for 3 and the remaining scale is 2 to the power
            // 4. A failure must end the test, because inv would be uninitialised.
            ASSERT_EQ(zvoiGenScaleLevel4x4_H264_8u16s_C1(flat, inv, fwd, qp % 6), StatusOk);
            uint32_t modes[16];
            for (uint32_t& m : modes) m = static_cast<uint32_t>(rng.Range(0, 8));
            // The full form keeps bits 1 to 16 and the half form bits 0 to 7.
            const uint32_t cbp = static_cast<uint32_t>(rng.Next()) & (half ? 0xFFu : 0x1FFFEu);
            const uint8_t missing = rng.Byte();
            // Nothing is protected in this test: the two forms are compared with each other, so
            // both only have to see the same neighbours.
            IntraArea<uint8_t> a(16, 16, Geometry::LeftEdge), b(16, 16, Geometry::LeftEdge);
            a.Fill(rng, 4);
            // The row above is copied up to x = 19 because 4x4 prediction also reads four samples
            // above and to the right; the other rows end at x = 15.
            for (int y = -1; y < 16; ++y)
                for (int x = -1; x < (y < 0 ? 20 : 16); ++x) b.at(x, y) = a.at(x, y);
            // Levels of at most 3 keep the scaled coefficients within 16 bits. At QP 51 the
            // largest default factor is 23, and 3 x 23 x 256 = 17664.
            std::vector<int16_t> c1 = Coeffs(rng, 256, 3), c2 = c1;
            int16_t* p1 = c1.data();
            int16_t* p2 = c2.data();
            const StatusCode s1 = Call4x4(half ? ScaledHalf : Scaled, &p1, a.block(), a.pitch(), modes, cbp, qp, missing, inv, 0);
            const StatusCode s2 = Call4x4(half ? FlatHalf : Flat, &p2, b.block(), b.pitch(), modes, cbp, qp, missing, nullptr, 0);
            EXPECT_EQ(s1, s2);
            EXPECT_EQ(p1 - c1.data(), p2 - c2.data());
            EXPECT_EQ(a.Samples(), b.Samples()) << "qp " << qp << " half " << half;
        }
}

// The half forms read eight modes (a ninth would lie in an inaccessible page)
// and nothing of rows 8..15.
TEST(LumaIntra4x4MB, HalfFormsStayInTheirHalf) {
    Rng rng(0x3112d);
    GuardedMemory m(8 * sizeof(uint32_t), Edge::High);
    uint32_t* modes = reinterpret_cast<uint32_t*>(m.data());
    // Modes 1 to 8 in turn, so each block of the half uses a different one.
    for (int i = 0; i < 8; ++i) modes[i] = static_cast<uint32_t>(i + 1);
    const int16_t table[16] = {16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16};
    for (Form4x4 f : {ScaledHalf, FlatHalf}) {
        IntraArea<uint8_t> area(16, 16, Geometry::LeftEdge);
        area.Fill(rng, 4);
        std::vector<uint8_t> lower;
        // Starts at x = -1 so that a write to the left column beside the lower half is noticed
        // too.
        for (int y = 8; y < 16; ++y)
            for (int x = -1; x < 16; ++x) lower.push_back(area.at(x, y));
        // Exactly 8 blocks of 16 coefficients; decoding a ninth would run past the end of the
        // vector.
        std::vector<int16_t> c(128, 1);
        int16_t* cur = c.data();
        EXPECT_EQ(Call4x4(f, &cur, area.block(), area.pitch(), modes, 0xFFFFFFFFu, 20, 0, table, 0), StatusOk);
        // Every block is coded, so the cursor must end 8 x 16 = 128 coefficients further on.
        EXPECT_EQ(cur, c.data() + 128);
        std::vector<uint8_t> after;
        for (int y = 8; y < 16; ++y)
            for (int x = -1; x < 16; ++x) after.push_back(area.at(x, y));
        EXPECT_EQ(after, lower);
    }
}

TEST(LumaIntra4x4MB, Checks) {
    IntraArea<uint8_t> area(16, 16, Geometry::LeftEdge);
    Rng rng(9);
    area.Fill(rng, 4);
    const std::vector<uint8_t> before = area.Samples();
    std::vector<int16_t> c(256, 3);
    int16_t* cur = c.data();
    // A valid cursor address that holds a null coefficient pointer, as distinct from passing a
    // null cursor.
    int16_t* nul = nullptr;
    const uint32_t modes[16] = {};
    const int16_t table[16] = {};
    // A row may carry several faults at once; the status it wants then tells which check has to
    // come first.
    struct Check {
        Form4x4 form;
        int16_t** cursor;
        bool nullDst, nullModes, nullTable;
        int32_t pitch;
        int qp;
        StatusCode want;
    };
    const int32_t p = area.pitch();
    // The Scaled rows clear the faults step by step: null pointers are reported before a bad QP.
    // Pitch differs by form: FlatHalf refuses 0 and negative values ahead of the QP, whereas Flat
    // with pitch 0 and QP 52 reports the QP.
    const Check checks[] = {
        {Scaled, nullptr, true, true, true, 0, 52, StatusNullPointer},
        {Scaled, &cur, true, true, true, 0, 52, StatusNullPointer},
        {Scaled, &cur, false, true, true, 0, 52, StatusNullPointer},
        {Scaled, &nul, false, false, true, 0, 52, StatusNullPointer},
        {Scaled, &cur, false, false, true, 0, 52, StatusNullPointer},
        {Scaled, &cur, false, false, false, p, 52, StatusOutOfRange},
        {ScaledHalf, &cur, false, true, false, p, 52, StatusNullPointer},
        {ScaledHalf, &cur, false, false, false, p, -1, StatusOutOfRange},
        {Flat, &cur, false, true, false, p, 52, StatusNullPointer},
        {Flat, &nul, false, false, false, p, 52, StatusNullPointer},
        {Flat, &cur, false, false, false, 0, 52, StatusOutOfRange},
        {FlatHalf, &cur, true, false, false, 0, 52, StatusNullPointer},
        {FlatHalf, &cur, false, true, false, 0, 52, StatusNullPointer},  // the modes before the running pointer
        {FlatHalf, &nul, false, false, false, 0, 52, StatusNullPointer},
        {FlatHalf, &cur, false, false, false, 0, 52, StatusBadPitch},
        {FlatHalf, &cur, false, false, false, -p, 52, StatusBadPitch},
        {FlatHalf, &cur, false, false, false, p, 52, StatusOutOfRange},
    };
    for (const Check& k : checks) {
        // All of bits 0 to 16 are set, so a call that got past its checks would consume
        // coefficients and move the cursor.
        EXPECT_EQ(Call4x4(k.form, k.cursor, k.nullDst ? nullptr : area.block(), k.pitch, k.nullModes ? nullptr : modes,
                          0x1FFFF, k.qp, 0, k.nullTable ? nullptr : table, 0),
                  k.want)
            << k.form << " " << k.qp;
        // One cursor, area and buffer serve all rows, so a row that changed any of them would also
        // make the following rows fail.
        EXPECT_EQ(cur, c.data());
        EXPECT_EQ(area.Samples(), before);
        EXPECT_EQ(c, std::vector<int16_t>(256, 3));
    }
    // Every block predicted and the cursor stored back when nothing is coded;
    // DC everywhere with every neighbour missing gives 128 and no warning.
    uint32_t dc[16];
    for (uint32_t& m : dc) m = 2;
    // 0x35 is 0x01 + 0x04 + 0x10 + 0x20, the missing bits for left, above, above-left and
    // above-right. In this form bit 0 of the coded mask belongs to no block.
    EXPECT_EQ(Call4x4(Flat, &cur, area.block(), p, dc, 1, 30, 0x35, nullptr, 0), StatusOk);
    // Block 0 has no neighbours at all and takes the middle value 128; later blocks average
    // samples that are already 128.
    EXPECT_EQ(area.at(0, 0), 128);
    EXPECT_EQ(cur, c.data());
}

// As in Call4x4, table and bypass reach the scaled form only.
StatusCode Call16x16(bool scaled, int16_t** cur, uint8_t* dst, int32_t pitch, uint32_t mode, uint32_t cbp, int qp,
                     uint8_t missing, const int16_t* table, uint8_t bypass) {
    return scaled ? zvoiReconstructLumaIntra_16x16MB_H264_16s8u_C1R(cur, dst, pitch, mode, cbp, qp, missing, table, bypass)
                  : zvoiReconstructLumaIntra16x16MB_H264_16s8u_C1R(cur, dst, pitch, mode, cbp, qp, missing);
}

// The mode indexes a table of four, so it must be 0 to 3. DC needs nothing, while plane needs
// left, above and corner: mode 3 with only the above macroblock missing is refused.
bool ModeAllowed(uint32_t mode, uint32_t missing) {
    const uint32_t needs[4] = {MissingAbove, MissingLeft, 0, MissingLeft | MissingAbove | MissingAboveLeft};
    return (missing & needs[mode]) == 0;
}

TEST(LumaIntra16x16MB, BothFormsAgainstModel) {
    Rng rng(0x3113);
    SCOPED_TRACE("seed 0x3113");
    for (int scaled = 0; scaled < 2; ++scaled)
        for (int round = 0; round < 150; ++round) {
            const uint32_t mode = static_cast<uint32_t>(rng.Range(0, 3));
            // 0xEA clears 0x01, 0x04 and 0x10, so three rounds in four have all neighbours
            // present. With plain random bytes plane would be allowed in only one round in eight.
            const uint8_t missing = static_cast<uint8_t>(rng.Range(0, 3) ? rng.Byte() & 0xEA : rng.Byte());
            // Refused combinations are skipped here, so fewer than 150 rounds reach the
            // comparison; KnownAnswersAndChecks covers the refusals.
            if (!ModeAllowed(mode, missing)) continue;
            // The value 1 codes the DC block alone, a case that random bits would almost never
            // produce.
            const uint32_t cbp = rng.Range(0, 5) ? static_cast<uint32_t>(rng.Next()) : 1u;
            const int qp = rng.Range(0, 3) ? static_cast<int>(rng.Range(0, 51)) : 0;
            const uint8_t bypass = rng.Bit() ? 1 : 0;
            std::vector<int16_t> table(16);
            for (int16_t& s : table) s = static_cast<int16_t>(rng.Range(0, 4000));
            SCOPED_TRACE(testing::Message() << "scaled " << scaled << " mode " << mode << " cbp " << cbp << " qp " << qp
                                            << " missing " << int(missing) << " bypass " << int(bypass));
            IntraArea<uint8_t> area(16, 16, Geometry::LeftEdge);
            area.Fill(rng, 0);
            ModelArea model(area);
            // Room for 17 blocks of 16: the DC block first, then one for each of the 16 luma
            // blocks. The wide range drives the arithmetic to its 16-bit limits.
            const std::vector<int16_t> src = Coeffs(rng, 17 * 16, rng.Bit() ? 100 : 32767);
            std::vector<int16_t> ck = src, cm = src;
            int16_t* kc = ck.data();
            int16_t* mc = cm.data();
            // The returned status is not needed, as only allowed modes get this far and the call
            // below must return StatusOk.
            ref::ReconstructLumaIntra16x16(&mc, model.block(), model.stride, static_cast<int>(mode), cbp, qp, missing,
                                           scaled ? table.data() : nullptr, bypass);
            uint32_t groups = 0;
            if (missing & MissingLeft) groups |= AreaLeft;
            // Stricter than the missing bits alone: only plane reads the corner, so for the other
            // modes it is protected even when present. Mode 3 arrives here only with the corner
            // available.
            if (missing & MissingAboveLeft || mode != 3) groups |= AreaCorner;
            if (missing & MissingAbove) groups |= AreaAbove;
            area.Protect(groups);
            EXPECT_EQ(Call16x16(scaled, &kc, area.block(), area.pitch(), mode, cbp, qp, missing, table.data(), bypass),
                      StatusOk);
            EXPECT_EQ(area.Samples(), model.Samples(16, 16));
            EXPECT_EQ(kc - ck.data(), mc - cm.data());
            EXPECT_EQ(ck, cm);
        }
}

// A caller's table of 16 x the flat factors gives the flat form's samples.
TEST(LumaIntra16x16MB, ScaledWithFlatTableEqualsFlat) {
    Rng rng(0x3113b);
    uint8_t flat[16];
    memset(flat, 16, sizeof flat);
    for (int qp = 0; qp < 52; qp += 2) {
        int16_t inv[16], fwd[16];
        ASSERT_EQ(zvoiGenScaleLevel4x4_H264_8u16s_C1(flat, inv, fwd, qp % 6), StatusOk);
        // Bit 0 is forced on so that the DC transform takes part at every QP.
        const uint32_t cbp = static_cast<uint32_t>(rng.Next()) | 1u;
        IntraArea<uint8_t> a(16, 16, Geometry::LeftEdge), b(16, 16, Geometry::LeftEdge);
        a.Fill(rng, 0);
        for (int y = -1; y < 16; ++y)
            for (int x = -1; x < 16; ++x) b.at(x, y) = a.at(x, y);
        std::vector<int16_t> c1 = Coeffs(rng, 17 * 16, 3), c2 = c1;
        int16_t* p1 = c1.data();
        int16_t* p2 = c2.data();
        // Plane with nothing missing depends on the whole border, and it reads no sample beyond x
        // = 15 of the row above.
        ASSERT_EQ(Call16x16(true, &p1, a.block(), a.pitch(), 3, cbp, qp, 0, inv, 0), StatusOk);
        ASSERT_EQ(Call16x16(false, &p2, b.block(), b.pitch(), 3, cbp, qp, 0, nullptr, 0), StatusOk);
        EXPECT_EQ(p1 - c1.data(), p2 - c2.data());
        EXPECT_EQ(a.Samples(), b.Samples()) << "qp " << qp;
    }
}

TEST(LumaIntra16x16MB, KnownAnswersAndChecks) {
    // DC levels (64, 0, ...) at QP 0: every DC value is 160 and every sample grows by 3.
    IntraArea<uint8_t> area(16, 16, Geometry::LeftEdge);
    for (int x = -1; x < 16; ++x) area.at(x, -1) = 100;
    for (int y = 0; y < 16; ++y) area.at(-1, y) = 100;
    // Just the 16 DC levels; with cbp 1 nothing past them may be read.
    std::vector<int16_t> c(16, 0);
    c[0] = 64;
    int16_t* cur = c.data();
    // The lone level reaches all 16 outputs as 64. At QP 0 the scale is 16 x 10 = 160, so each DC
    // is (64 x 160 + 32) >> 6 = 160 and adds (160 + 32) >> 6 = 3 to the prediction of 100.
    ASSERT_EQ(zvoiReconstructLumaIntra16x16MB_H264_16s8u_C1R(&cur, area.block(), area.pitch(), 2, 1, 0, 0), StatusOk);
    EXPECT_EQ(area.Samples(), std::vector<uint8_t>(256, 103));
    EXPECT_EQ(cur, c.data() + 16);
    // The transformed DC values replace the levels in the caller's buffer.
    EXPECT_EQ(c, std::vector<int16_t>(16, 160));
    // The scaled DC rule at QP 48 saturates: f * s = 10000 gives 32767, -2000 gives -8000.
    int16_t dc[16] = {};
    dc[0] = 1000;
    // 1000 x 10 = 10000, and shifting left by 2 gives 40000, which is above the 16-bit maximum.
    TransformDequantLumaDCScale_H264_16s(dc, 10, 0, 0, 2);
    EXPECT_EQ(dc[0], 32767);
    // The transform works in place, so every entry has to be cleared before the next case.
    for (int16_t& v : dc) v = 0;
    dc[0] = -200;
    TransformDequantLumaDCScale_H264_16s(dc, 10, 0, 0, 2);
    EXPECT_EQ(dc[5], -8000);
    // Formed in 64 bits: 32767 x 32767 << 2 saturates, it does not wrap.
    for (int16_t& v : dc) v = 0;
    dc[0] = 32767;
    TransformDequantLumaDCScale_H264_16s(dc, 32767, 0, 0, 2);
    // 32767 x 32767 x 4 = 4294705156. Cut to 32 bits that would read as -262140 and give a
    // negative result.
    EXPECT_EQ(dc[15], 32767);
    // Bypass with the DC block alone: only the top-left sample of each block changes.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) area.at(x, y) = 50;
    std::vector<int16_t> d(16);
    // Distinct levels 1 to 16, so that a DC value delivered to the wrong block shows up.
    for (int i = 0; i < 16; ++i) d[i] = static_cast<int16_t>(i + 1);
    cur = d.data();
    const int16_t table[16] = {16};
    ASSERT_EQ(zvoiReconstructLumaIntra_16x16MB_H264_16s8u_C1R(&cur, area.block(), area.pitch(), 2, 1, 0, 0x05, table, 1),
              StatusOk);
    for (int n = 0; n < 16; ++n) {
        const int x = Block4x4X(n), y = Block4x4Y(n);
        // Levels are stored in raster order while n counts in coding order. Block 2 lies at (0,
        // 4), raster index 4, and so expects 128 + 4 + 1 = 133. The raw level is added, without
        // scaling by the table.
        EXPECT_EQ(area.at(x, y), 128 + Block4x4Raster(n) + 1);
        EXPECT_EQ(area.at(x + 1, y), 128);
    }
    // Refusals write nothing.
    const std::vector<uint8_t> before = area.Samples();
    // The bypass call moved the cursor, so it is put back to the start for the comparison after
    // the refusals.
    cur = d.data();
    int16_t* nul = nullptr;
    EXPECT_EQ(zvoiReconstructLumaIntra16x16MB_H264_16s8u_C1R(nullptr, area.block(), area.pitch(), 2, 1, 0, 0), StatusNullPointer);
    EXPECT_EQ(zvoiReconstructLumaIntra16x16MB_H264_16s8u_C1R(&nul, area.block(), area.pitch(), 2, 1, 0, 0), StatusNullPointer);
    EXPECT_EQ(zvoiReconstructLumaIntra_16x16MB_H264_16s8u_C1R(&cur, area.block(), area.pitch(), 2, 1, 0, 0, nullptr, 0),
              StatusNullPointer);
    EXPECT_EQ(zvoiReconstructLumaIntra16x16MB_H264_16s8u_C1R(&cur, area.block(), area.pitch(), 9, 1, 52, 0), StatusOutOfRange);
    EXPECT_EQ(zvoiReconstructLumaIntra16x16MB_H264_16s8u_C1R(&cur, area.block(), area.pitch(), 4, 1, 0, 0), StatusOutOfRange);
    EXPECT_EQ(zvoiReconstructLumaIntra16x16MB_H264_16s8u_C1R(&cur, area.block(), area.pitch(), 0xFFFFFFFFu, 1, 0, 0),
              StatusOutOfRange);
    // Horizontal without the left macroblock; next come vertical without above and plane without
    // the corner. Unlike the 4x4 forms, which substitute and warn, these refuse.
    EXPECT_EQ(zvoiReconstructLumaIntra16x16MB_H264_16s8u_C1R(&cur, area.block(), area.pitch(), 1, 1, 0, 0x01),
              StatusMissingNeighbour);
    EXPECT_EQ(zvoiReconstructLumaIntra16x16MB_H264_16s8u_C1R(&cur, area.block(), area.pitch(), 0, 1, 0, 0x04),
              StatusMissingNeighbour);
    EXPECT_EQ(zvoiReconstructLumaIntra_16x16MB_H264_16s8u_C1R(&cur, area.block(), area.pitch(), 3, 1, 0, 0x10, table, 0),
              StatusMissingNeighbour);
    EXPECT_EQ(area.Samples(), before);
    EXPECT_EQ(cur, d.data());
    // No coded block: the prediction is written, the cursor stays.
    EXPECT_EQ(zvoiReconstructLumaIntra16x16MB_H264_16s8u_C1R(&cur, area.block(), area.pitch(), 2, 0xFFFE0000u, 0, 0x05),
              StatusOk);
    // 0xFFFE0000 sets only bits 17 to 31, above the DC bit and the 16 block bits, so they count as
    // nothing coded.
    EXPECT_EQ(area.at(7, 7), 128);
    EXPECT_EQ(cur, d.data());
}

}  // namespace
}  // namespace zvopix::test
