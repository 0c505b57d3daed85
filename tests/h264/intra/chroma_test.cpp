// The 8-bit 4:2:0 chroma reconstructions, inter and intra, against the model:
// random flags, modes, coded blocks and QPs, missing neighbours inaccessible;
// the DC kernels' known answers, cursor, buffer, the checks, and the second
// names of the half-edge forms.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "h264/intra/chroma_inter.h"
#include "h264/intra/chroma_intra.h"
#include "tests/support/intra_area.h"
#include "tests/support/ref_h264_intra.h"
#include "zvopix/h264_intra.h"
#include "zvopix/h264_residual.h"

namespace zvopix::test {
namespace {

// About two thirds of the coefficients are zero; the others lie between -range and range. The
// value is drawn only for those others, so the number of draws varies with the seed.
std::vector<int16_t> Coeffs(Rng& rng, size_t n, int range) {
    std::vector<int16_t> c(n);
    for (int16_t& v : c) v = static_cast<int16_t>(rng.Range(0, 2) ? 0 : rng.Range(-range, range));
    return c;
}

// The U and V areas under test, with a copy of each for the model to work on. The copies are taken
// in the constructor, after the random fill and before a test calls Protect, because a protected
// neighbour can no longer be read.
struct Planes {
    IntraArea<uint8_t> u{8, 8, Geometry::LeftEdge}, v{8, 8, Geometry::LeftEdge};
    std::vector<uint8_t> mu, mv;
    int stride = 0;
    explicit Planes(Rng& rng) {
        u.Fill(rng, 0);
        v.Fill(rng, 0);
        mu = u.Snapshot();
        mv = v.Snapshot();
        stride = u.Stride();
    }
    // The snapshot carries one row above and one column to the left of the block, so sample (x, y)
    // is at 1 + x + (y + 1) * stride and the block starts at 1 + stride. The pointer leads into
    // mu, which must not be resized while it is in use.
    uint8_t* modelU() { return mu.data() + 1 + stride; }
    uint8_t* modelV() { return mv.data() + 1 + stride; }
    static std::vector<uint8_t> Block(std::vector<uint8_t>& m, int stride) {
        std::vector<uint8_t> out;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) out.push_back(m[static_cast<size_t>(1 + x + (y + 1) * stride)]);
        return out;
    }
    void Expect() {
        EXPECT_EQ(u.Samples(), Block(mu, stride));
        EXPECT_EQ(v.Samples(), Block(mv, stride));
    }
    void Protect(uint32_t groups) {
        u.Protect(groups);
        v.Protect(groups);
    }
};

// Scaled forms take a table and a QP per plane; flat forms take one QP and no tables. Halves and
// Halfs are two spellings of the same pair of functions.
enum Form { Scaled4x4, Flat, ScaledHalves, FlatHalves, ScaledHalfs, FlatHalfs };

// Arguments a form has no place for are dropped: Flat uses neither qpV, bottom, the tables nor
// bypass. A caller comparing with the model must therefore set qpV to qpU for the flat forms.
StatusCode CallIntra(Form f, int16_t** cur, uint8_t* u, uint8_t* v, int32_t pitch, int32_t mode, uint32_t cbp,
                     uint32_t qpU, uint32_t qpV, uint8_t top, uint8_t bottom, const int16_t* tu, const int16_t* tv,
                     uint8_t bypass) {
    switch (f) {
        case Scaled4x4: return zvoiReconstructChromaIntra4x4MB_H264_16s8u_P2R(cur, u, v, pitch, mode, cbp, qpU, qpV, top, tu, tv, bypass);
        case Flat: return zvoiReconstructChromaIntraMB_H264_16s8u_P2R(cur, u, v, pitch, mode, cbp, qpU, top);
        case ScaledHalfs:
            return zvoiReconstructChromaIntraHalfs4x4MB_H264_16s8u_P2R(cur, u, v, pitch, mode, cbp, qpU, qpV, top, bottom, tu, tv, bypass);
        case ScaledHalves:
            return zvoiReconstructChromaIntraHalves4x4MB_H264_16s8u_P2R(cur, u, v, pitch, mode, cbp, qpU, qpV, top, bottom, tu, tv, bypass);
        case FlatHalfs: return zvoiReconstructChromaIntraHalfsMB_H264_16s8u_P2R(cur, u, v, pitch, mode, cbp, qpU, top, bottom);
        default: return zvoiReconstructChromaIntraHalvesMB_H264_16s8u_P2R(cur, u, v, pitch, mode, cbp, qpU, top, bottom);
    }
}

TEST(ChromaMB, InterFormsAgainstModel) {
    Rng rng(0x3103);
    SCOPED_TRACE("seed 0x3103");
    for (int scaled = 0; scaled < 2; ++scaled)
        for (int round = 0; round < 200; ++round) {
            const uint32_t cbp = static_cast<uint32_t>(rng.Next());
            // 39 is the highest QP the exports accept. About a quarter of the rounds are forced to
            // QP 0, on top of its share of the random draw.
            const int qpU = rng.Range(0, 3) ? static_cast<int>(rng.Range(0, 39)) : 0;
            const int qpV = scaled ? (rng.Range(0, 3) ? static_cast<int>(rng.Range(0, 39)) : 0) : qpU;
            const uint8_t bypass = rng.Bit() ? 1 : 0;
            std::vector<int16_t> tu(16), tv(16);
            for (int i = 0; i < 16; ++i) tu[i] = static_cast<int16_t>(rng.Range(0, 4000)), tv[i] = static_cast<int16_t>(rng.Range(0, 4000));
            SCOPED_TRACE(testing::Message() << "scaled " << scaled << " cbp " << cbp << " qp " << qpU << "," << qpV
                                            << " bypass " << int(bypass));
            Planes pl(rng);
            // Room for the most a call can take: 4 DC values per plane and 16 values for each of
            // the 8 blocks, 136 in all. Half of the rounds, on average, use the full range up to
            // 32767 to press the arithmetic to its 16-bit limits.
            const std::vector<int16_t> src = Coeffs(rng, 8 + 16 * 8, rng.Bit() ? 200 : 32767);
            std::vector<int16_t> ck = src, cm = src;
            int16_t* kc = ck.data();
            int16_t* mc = cm.data();
            ref::ReconstructChromaInter(&mc, pl.modelU(), pl.modelV(), pl.stride, cbp, qpU, qpV, scaled ? tu.data() : nullptr,
                                        scaled ? tv.data() : nullptr, bypass);
            const StatusCode s =
                scaled ? zvoiReconstructChromaInter4x4MB_H264_16s8u_P2R(&kc, pl.u.block(), pl.v.block(), pl.u.pitch(), cbp,
                                                                         qpU, qpV, tu.data(), tv.data(), bypass)
                       : zvoiReconstructChromaInterMB_H264_16s8u_P2R(&kc, pl.u.block(), pl.v.block(), pl.u.pitch(), cbp, qpU);
            EXPECT_EQ(s, StatusOk);
            pl.Expect();
            // Both cursors must have passed the same number of coefficients, and the buffers must
            // be left in the same state.
            EXPECT_EQ(kc - ck.data(), mc - cm.data());
            EXPECT_EQ(ck, cm);
        }
}

TEST(ChromaMB, IntraFormsAgainstModel) {
    Rng rng(0x3104);
    SCOPED_TRACE("seed 0x3104");
    for (Form f : {Scaled4x4, Flat, ScaledHalfs, FlatHalfs})
        for (int round = 0; round < 150; ++round) {
            const bool halves = f == ScaledHalfs || f == FlatHalfs, scaled = f == Scaled4x4 || f == ScaledHalfs;
            const int32_t mode = halves ? 0 : static_cast<int32_t>(rng.Range(0, 3));
            const uint8_t top = rng.Byte(), bottom = rng.Byte();
            const uint32_t cbp = static_cast<uint32_t>(rng.Next());
            const int qpU = static_cast<int>(rng.Range(0, 39));
            const int qpV = scaled ? static_cast<int>(rng.Range(0, 39)) : qpU;
            // Different tables for U and V, 16 against 20, make a swap of the two visible.
            std::vector<int16_t> tu(16, 16), tv(16, 20);
            SCOPED_TRACE(testing::Message() << "form " << f << " mode " << mode << " flags " << int(top) << "," << int(bottom));
            Planes pl(rng);
            // top describes the upper half of the left edge and bottom the lower half; the
            // whole-block forms have no bottom flags, so left serves for both halves there.
            const bool above = !(top & MissingAbove), left = !(top & MissingLeft), lowerLeft = !(bottom & MissingLeft);
            // Neighbours a mode cannot do without: mode 0 needs none, 1 the left, 2 the row above,
            // 3 both and the corner. With only the row above missing, mode 2 is refused and mode 1
            // still runs.
            const uint32_t needs[4] = {0, MissingLeft, MissingAbove, MissingLeft | MissingAbove | MissingAboveLeft};
            const bool ok = halves || !(top & needs[mode]);
            const std::vector<int16_t> src = Coeffs(rng, 8 + 16 * 8, 200);
            std::vector<int16_t> ck = src, cm = src;
            int16_t* kc = ck.data();
            int16_t* mc = cm.data();
            // For a refused case the model's planes, cursor and coefficients stay as they were,
            // and the comparisons at the end then demand the same of the export.
            if (ok) {
                if (halves || mode == 0) {
                    ref::PredictChromaHalves_8u(pl.modelU(), pl.stride, above, left, halves ? lowerLeft : left);
                    ref::PredictChromaHalves_8u(pl.modelV(), pl.stride, above, left, halves ? lowerLeft : left);
                } else {
                    // The sense of the flags is turned round: the export is told what is missing,
                    // the model what is present, as 1 for above, 2 for left and 0x20 for the
                    // corner.
                    const uint32_t flags = (above ? 1u : 0u) | (left ? 2u : 0u) | (top & MissingAboveLeft ? 0u : 0x20u);
                    ref::PredictChroma_8u(pl.modelU(), pl.stride, mode, flags, 8);
                    ref::PredictChroma_8u(pl.modelV(), pl.stride, mode, flags, 8);
                }
                ref::ReconstructChromaInter(&mc, pl.modelU(), pl.modelV(), pl.stride, cbp, qpU, qpV,
                                            scaled ? tu.data() : nullptr, scaled ? tv.data() : nullptr, 0);
            }
            uint32_t groups = 0;
            if (!above) groups |= AreaAbove;
            // The left edge is one group, so for the half forms it is closed only when both halves
            // are missing; with one half present the export must still read it.
            if (halves ? (!left && !lowerLeft) : !left) groups |= AreaLeft;
            // Mode 3 is the one that uses the corner, so for the others it is closed even when the
            // flags call it present.
            if ((top & MissingAboveLeft) || mode != 3) groups |= AreaCorner;
            pl.Protect(groups);
            const StatusCode s = CallIntra(f, &kc, pl.u.block(), pl.v.block(), pl.u.pitch(), mode, cbp, qpU, qpV, top,
                                           bottom, tu.data(), tv.data(), 0);
            EXPECT_EQ(s, ok ? StatusOk : StatusMissingNeighbour);
            pl.Expect();
            EXPECT_EQ(kc - ck.data(), mc - cm.data());
            EXPECT_EQ(ck, cm);
        }
}

// Caller's tables of 16 x the flat factors give the flat form's samples.
TEST(ChromaMB, ScaledWithFlatTablesEqualsFlat) {
    Rng rng(0x3107);
    uint8_t flat[16];
    memset(flat, 16, sizeof flat);
    for (uint32_t qp = 0; qp < 40; ++qp) {
        int16_t inv[16], fwd[16];
        // The table depends on qp % 6 while the reconstruction gets the whole qp: 20 uses the
        // table for 2. Of the two outputs, inv goes to both planes and fwd is not needed.
        ASSERT_EQ(zvoiGenScaleLevel4x4_H264_8u16s_C1(flat, inv, fwd, static_cast<int32_t>(qp % 6)), StatusOk);
        const uint32_t cbp = static_cast<uint32_t>(rng.Next());
        Planes a(rng), b(rng);
        // Starts at -1 to copy the neighbours along with the block, since a and b were filled with
        // different random samples.
        for (int y = -1; y < 8; ++y)
            for (int x = -1; x < 8; ++x) b.u.at(x, y) = a.u.at(x, y), b.v.at(x, y) = a.v.at(x, y);
        std::vector<int16_t> c1 = Coeffs(rng, 8 + 16 * 8, 3), c2 = c1;
        int16_t* p1 = c1.data();
        int16_t* p2 = c2.data();
        ASSERT_EQ(zvoiReconstructChromaInter4x4MB_H264_16s8u_P2R(&p1, a.u.block(), a.v.block(), a.u.pitch(), cbp, qp, qp, inv,
                                                                 inv, 0),
                  StatusOk);
        ASSERT_EQ(zvoiReconstructChromaInterMB_H264_16s8u_P2R(&p2, b.u.block(), b.v.block(), b.u.pitch(), cbp, qp), StatusOk);
        EXPECT_EQ(p1 - c1.data(), p2 - c2.data());
        EXPECT_EQ(a.u.Samples(), b.u.Samples()) << "qp " << qp;
        EXPECT_EQ(a.v.Samples(), b.v.Samples()) << "qp " << qp;
    }
}

TEST(ChromaMB, HalvesNamesAreTheHalfsFunctions) {
    // Equal addresses mean one function under two names, not a wrapper.
    EXPECT_EQ(reinterpret_cast<void*>(&zvoiReconstructChromaIntraHalves4x4MB_H264_16s8u_P2R),
              reinterpret_cast<void*>(&zvoiReconstructChromaIntraHalfs4x4MB_H264_16s8u_P2R));
    EXPECT_EQ(reinterpret_cast<void*>(&zvoiReconstructChromaIntraHalvesMB_H264_16s8u_P2R),
              reinterpret_cast<void*>(&zvoiReconstructChromaIntraHalfsMB_H264_16s8u_P2R));
    Rng rng(0x3105);
    for (Form f : {ScaledHalves, FlatHalves})
        for (int32_t mode : {0, 1}) {
            Planes a(rng);
            const int16_t t[16] = {16};
            std::vector<int16_t> c(64, 2);
            int16_t* cur = c.data();
            // With bottom flags of 1, mode 0 still returns StatusOk while mode 1 is refused.
            EXPECT_EQ(CallIntra(f, &cur, a.u.block(), a.v.block(), a.u.pitch(), mode, 1u << 17, 10, 10, 0, 1, t, t, 0),
                      mode ? StatusMissingNeighbour : StatusOk);
        }
}

TEST(ChromaMB, KnownAnswers) {
    // The half-edge DC: upper flags 0x00 and lower 0x01 give the lower quadrants from above.
    Rng rng(0x3106);
    Planes pl(rng);
    // This is no real buffer, so reading a coefficient would crash, and the later comparison of
    // cur with none shows that the cursor did not move.
    int16_t* none = reinterpret_cast<int16_t*>(8);  // never read: nothing coded
    int16_t* cur = none;
    pl.u.Protect(0);
    ASSERT_EQ(zvoiReconstructChromaIntraHalfsMB_H264_16s8u_P2R(&cur, pl.u.block(), pl.v.block(), pl.u.pitch(), 0, 0, 10, 0, 1),
              StatusOk);
    // st0 and st1 sum the left and right four samples of the row above, sl1 the lower four of the
    // left column.
    int st0 = 0, st1 = 0, sl1 = 0;
    for (int i = 0; i < 4; ++i) st0 += pl.u.at(i, -1), st1 += pl.u.at(4 + i, -1), sl1 += pl.u.at(-1, 4 + i);
    EXPECT_EQ(pl.u.at(0, 7), (st0 + 2) >> 2);
    EXPECT_EQ(pl.u.at(7, 7), (st1 + 2) >> 2);
    ASSERT_EQ(zvoiReconstructChromaIntraHalfsMB_H264_16s8u_P2R(&cur, pl.u.block(), pl.v.block(), pl.u.pitch(), 0, 0, 10, 5, 0),
              StatusOk);
    // Top flags 5 leave the upper quadrants with neither neighbour, which gives the mid value 128;
    // the lower ones still have the left column.
    EXPECT_EQ(pl.u.at(0, 0), 128);
    EXPECT_EQ(pl.u.at(7, 7), (sl1 + 2) >> 2);
    EXPECT_EQ(cur, none);
    // Bypass with a DC block and no coded 4x4 block: only the top-left samples change.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) pl.u.at(x, y) = pl.v.at(x, y) = 100;
    // 1 to 4 go to U and 5 to 8 to V, one value per 4x4 block. In bypass they are added as they
    // stand: U at (4, 0) becomes 100 + 2 = 102 and V at (4, 4) becomes 100 + 8 = 108.
    int16_t dc[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    cur = dc;
    const int16_t t[16] = {16};
    ASSERT_EQ(zvoiReconstructChromaInter4x4MB_H264_16s8u_P2R(&cur, pl.u.block(), pl.v.block(), pl.u.pitch(), 3u << 17, 0, 0,
                                                             t, t, 1),
              StatusOk);
    EXPECT_EQ(cur, dc + 8);
    EXPECT_EQ(pl.u.at(4, 0), 102);
    EXPECT_EQ(pl.u.at(5, 0), 100);
    EXPECT_EQ(pl.v.at(4, 4), 108);
    // Bypass leaves the DC values in the buffer.
    EXPECT_EQ(dc[7], 8);
    // QP 36..39: saturated to 16 bits, then doubled in 16 bits.
    int16_t d2[4] = {8000, 8000, 8000, 8000};
    TransformDequantChromaDC2x2_H264_16s(d2, 16, 1, 0);  // f0 = 32000, x16 saturates to 32767, doubled: -2
    // 32767 * 2 = 65534, which as a signed 16-bit value is 65534 - 65536 = -2.
    EXPECT_EQ(d2[0], -2);
    // Checks: QP 39 accepted, 40 refused; U before V; nothing written.
    std::vector<uint8_t> before = pl.u.Samples();
    int16_t buf[64] = {};
    cur = buf;
    EXPECT_EQ(zvoiReconstructChromaInterMB_H264_16s8u_P2R(&cur, pl.u.block(), pl.v.block(), pl.u.pitch(), 1u << 19, 39), StatusOk);
    // Taken again after the accepted call, so that the comparison at the end covers the refusals
    // alone; the cursor is put back for the same reason.
    before = pl.u.Samples();
    cur = buf;
    EXPECT_EQ(zvoiReconstructChromaInterMB_H264_16s8u_P2R(&cur, pl.u.block(), pl.v.block(), pl.u.pitch(), 1u << 19, 40),
              StatusOutOfRange);
    // QP 40 and a null V table together give StatusNullPointer, so the pointers are checked before
    // the range.
    EXPECT_EQ(zvoiReconstructChromaInter4x4MB_H264_16s8u_P2R(&cur, pl.u.block(), pl.v.block(), pl.u.pitch(), 1u << 19, 40, 0,
                                                             t, nullptr, 0),
              StatusNullPointer);
    // The QPs are unsigned, so this is what a QP of -1 turns into.
    EXPECT_EQ(zvoiReconstructChromaInter4x4MB_H264_16s8u_P2R(&cur, pl.u.block(), pl.v.block(), pl.u.pitch(), 1u << 19, 10,
                                                             0xFFFFFFFFu, t, t, 0),
              StatusOutOfRange);
    EXPECT_EQ(zvoiReconstructChromaInter4x4MB_H264_16s8u_P2R(&cur, nullptr, pl.v.block(), pl.u.pitch(), 1u << 19, 10, 10, t, t, 0),
              StatusNullPointer);
    EXPECT_EQ(zvoiReconstructChromaIntraMB_H264_16s8u_P2R(&cur, pl.u.block(), pl.v.block(), pl.u.pitch(), 4, 1u << 19, 40, 0),
              StatusOutOfRange);
    EXPECT_EQ(zvoiReconstructChromaIntraMB_H264_16s8u_P2R(&cur, pl.u.block(), pl.v.block(), pl.u.pitch(), 4, 1u << 19, 39, 0),
              StatusOutOfRange);
    // Mode and QP are valid here; flag 0x10 by itself is enough to refuse mode 3.
    EXPECT_EQ(zvoiReconstructChromaIntraMB_H264_16s8u_P2R(&cur, pl.u.block(), pl.v.block(), pl.u.pitch(), 3, 1u << 19, 39, 0x10),
              StatusMissingNeighbour);
    EXPECT_EQ(zvoiReconstructChromaIntra4x4MB_H264_16s8u_P2R(&cur, pl.u.block(), pl.v.block(), pl.u.pitch(), -1, 1u << 19, 10,
                                                             10, 0, t, t, 0),
              StatusOutOfRange);
    EXPECT_EQ(zvoiReconstructChromaIntraHalfs4x4MB_H264_16s8u_P2R(&cur, pl.u.block(), pl.v.block(), pl.u.pitch(), 1, 1u << 19,
                                                                  40, 10, 0, 0, t, t, 0),
              StatusOutOfRange);
    EXPECT_EQ(pl.u.Samples(), before);
    EXPECT_EQ(cur, buf);
}

}  // namespace
}  // namespace zvopix::test
