// The High-profile reconstructions against plain models of their 32-bit and
// 16-bit arithmetic: luma inter 4x4 and 8x8, 4:2:0 and 4:2:2 chroma in both
// sample families; bit depths 8 to 16, random and extreme coefficients, shared
// and separate cursors, missing neighbours inaccessible, the record checks and
// the known answers.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "h264/intra/high_recon.h"
#include "tests/support/intra_area.h"
#include "tests/support/plane.h"
#include "tests/support/ref_h264_high.h"
#include "zvopix/h264_intra.h"

namespace zvopix::test {
namespace {

// Checks the luma inter and chroma reconstructions against plain models, then against values
// worked out by hand, then with records that must be refused. Coeffs32 supplies the luma levels:
// one kind of buffer holds full-range values that make the arithmetic wrap, the others hold mostly
// zeros and levels within 2000. For chroma, ChromaPlanes keeps the library's planes beside the
// model's copies, CallChroma picks the entry point, and ChromaAgainstModel drives both. In these
// comparisons the library and the model start from equal samples and coefficients but own separate
// buffers, so samples, cursor advance and written-back coefficients can be compared afterwards.
std::vector<int32_t> Coeffs32(Rng& rng, size_t n) {
    std::vector<int32_t> c(n);
    const int kind = static_cast<int>(rng.Range(0, 3));
    for (int32_t& v : c) {
        if (kind == 0) v = static_cast<int32_t>(rng.Next());  // wrapping range
        else v = rng.Range(0, 2) ? 0 : static_cast<int32_t>(rng.Range(-2000, 2000));
    }
    return c;
}

// The random chroma test picks an entry with an index from 0 to 4, so that range must change along
// with the number of entries.
constexpr int kDepths[] = {8, 10, 12, 14, 16};

TEST(HighLumaInter, BothFormsAgainstModel) {
    Rng rng(0x3140);
    SCOPED_TRACE("seed 0x3140");
    for (int form = 0; form < 2; ++form)
        for (int b : kDepths)
            for (int round = 0; round < 40; ++round) {
                // The limit grows with the bit depth, from 51 at 8 bits to 99 at 16, and QP 0 gets
                // extra rounds.
                const int qp = rng.Range(0, 3) ? static_cast<int>(rng.Range(0, 6 * b + 3)) : 0;
                const uint32_t cbp = static_cast<uint32_t>(rng.Next());
                const int32_t bypass = rng.Bit() ? 1 : 0;
                std::vector<int16_t> table(64);
                for (int16_t& s : table) s = static_cast<int16_t>(rng.Range(0, 4000));
                SCOPED_TRACE(testing::Message() << "form " << form << " b " << b << " qp " << qp << " cbp " << cbp);
                // The pitch is 48 bytes, or 24 samples, for rows of 16, while the model's copy is
                // packed at 16. A mix-up between width and step would therefore show as a mismatch
                // or a damaged guard.
                Plane<uint16_t> plane(16, 16, 2 * 24);
                plane.Fill(rng, 0, (1 << b) - 1);
                std::vector<uint16_t> model = plane.Samples();
                // Inter luma has no separate DC block: 256 entries cover 16 blocks of 16 or 4
                // blocks of 64.
                std::vector<int32_t> src = Coeffs32(rng, 256), ck = src, cm = src;
                int32_t* kc = ck.data();
                int32_t* mc = cm.data();
                HighReconParams k{&kc, plane.base(), 24, cbp, qp, table.data(), bypass, b};
                HighReconParams m{&mc, model.data(), 16, cbp, qp, table.data(), bypass, b};
                if (form == 0) {
                    EXPECT_EQ(zvoiReconstructLumaInter4x4_H264High_32s16u_IP1R(&k), StatusOk);
                    ref::HighLumaInter4x4(m);
                } else {
                    EXPECT_EQ(zvoiReconstructLumaInter8x8_H264High_32s16u_IP1R(&k), StatusOk);
                    ref::HighLumaInter8x8(m);
                }
                EXPECT_EQ(plane.Samples(), model);
                EXPECT_EQ(kc - ck.data(), mc - cm.data());
                EXPECT_EQ(ck, cm);
                EXPECT_TRUE(plane.GuardsIntact());
            }
}

// A residual of 2^b + 5 on 0 gives 2^b - 1; a lone level at QP 24 adds its
// dequantised value's rounded share to every sample.
TEST(HighLumaInter, KnownAnswers) {
    for (int b : {10, 12}) {
        std::vector<uint16_t> plane(256, 100);
        std::vector<int32_t> c(16, 0);
        int32_t* cur = c.data();
        const std::vector<int16_t> table(16, 16);
        // Coded bit 1 stands for block 0. With QP 0 and the bypass flag set, the coefficients are
        // added to the samples as they are, without scaling or transform.
        HighReconParams p{&cur, plane.data(), 16, 2u, 0, table.data(), 1, b};
        // At 10 bits this is 1029 on a sample of 0, which has to be clipped to 1023.
        c[0] = (1 << b) + 5;
        plane[0] = 0;
        ASSERT_EQ(zvoiReconstructLumaInter4x4_H264High_32s16u_IP1R(&p), StatusOk);
        EXPECT_EQ(plane[0], (1 << b) - 1);
        EXPECT_EQ(c[0], (1 << b) + 5);  // bypass leaves the buffer
        // At QP 24 the scaled rule is c * s: a lone level of -33 with s = 64 dequantises
        // to -2112, which the transform turns into (-2112 + 32) >> 6 = -33 on every sample.
        std::fill(plane.begin(), plane.end(), 500);
        std::vector<int16_t> t64(16, 64);
        std::vector<int32_t> d(16, 0);
        // The shift rounds downwards: -2080 / 64 is -32.5 and becomes -33. Division that truncates
        // towards zero would give -32.
        d[0] = -33;
        cur = d.data();
        HighReconParams q{&cur, plane.data(), 16, 2u, 24, t64.data(), 0, b};
        ASSERT_EQ(zvoiReconstructLumaInter4x4_H264High_32s16u_IP1R(&q), StatusOk);
        EXPECT_EQ(plane[0], 500 - 33);
        // The last sample of the 4x4 block changes by the same amount as the first, which shows
        // that the lone level reached the far corner.
        EXPECT_EQ(plane[3 * 16 + 3], 500 - 33);
    }
}

TEST(HighLumaInter, RecordChecks) {
    std::vector<uint16_t> plane(256, 7);
    std::vector<int32_t> c(256, 3);
    int32_t* cur = c.data();
    int32_t* nul = nullptr;
    const std::vector<int16_t> table(64, 16);
    // Bits 1 to 16 mark the 16 luma blocks as coded, so a record that was wrongly accepted would
    // change the plane or the levels.
    const HighReconParams good{&cur, plane.data(), 16, 0x1FFFE, 30, table.data(), 0, 10};
    struct Case {
        HighReconParams p;
        StatusCode want;
    };
    // Applies one edit to a copy of the good record, so a case differs from a valid call in just
    // the fields its lambda names.
    auto with = [&](auto f) {
        HighReconParams p = good;
        f(p);
        return p;
    };
    // The order matters: cases[4], the record with step 0, is used again below for the 8x8 form.
    // The last case sits exactly on the QP limit for 10 bits, and since bit 0 names no luma block,
    // the accepted call changes nothing either.
    const Case cases[] = {
        {with([](HighReconParams& p) { p.coeffCursor = nullptr; }), StatusNullPointer},
        {with([&](HighReconParams& p) { p.plane = nullptr; }), StatusNullPointer},
        {with([&](HighReconParams& p) { p.coeffCursor = &nul; }), StatusNullPointer},
        {with([](HighReconParams& p) { p.levelScale = nullptr; }), StatusNullPointer},
        {with([](HighReconParams& p) { p.step = 0; }), StatusBadPitch},
        {with([](HighReconParams& p) { p.step = -1; }), StatusBadPitch},
        {with([](HighReconParams& p) { p.qp = 64; }), StatusOutOfRange},
        {with([](HighReconParams& p) { p.qp = -1; }), StatusOutOfRange},
        {with([](HighReconParams& p) { p.bitDepth = 0; }), StatusOutOfRange},
        {with([](HighReconParams& p) { p.bitDepth = 17; }), StatusOutOfRange},
        {with([](HighReconParams& p) { p.qp = 63; p.codedBlockBits = 1; }), StatusOk},  // 6b + 3, no 4x4 bit
    };
    for (const Case& k : cases) {
        EXPECT_EQ(zvoiReconstructLumaInter4x4_H264High_32s16u_IP1R(&k.p), k.want);
        EXPECT_EQ(cur, c.data());
        EXPECT_EQ(plane, std::vector<uint16_t>(256, 7));
        EXPECT_EQ(c, std::vector<int32_t>(256, 3));
    }
    EXPECT_EQ(zvoiReconstructLumaInter4x4_H264High_32s16u_IP1R(nullptr), StatusNullPointer);
    EXPECT_EQ(zvoiReconstructLumaInter8x8_H264High_32s16u_IP1R(nullptr), StatusNullPointer);
    EXPECT_EQ(zvoiReconstructLumaInter8x8_H264High_32s16u_IP1R(&cases[4].p), StatusBadPitch);
}

// ---- chroma ----

template <class S>
struct ChromaPlanes {
    // The library writes into u and v; mu and mv are the model's copies and include the border of
    // neighbouring samples.
    IntraArea<S> u, v;
    std::vector<S> mu, mv;
    int stride;
    // The snapshots follow the fills directly, before a caller can protect part of the areas. Both
    // areas have the same shape, so the stride of u serves for v as well.
    ChromaPlanes(int rows, Rng& rng, int64_t limit) : u(8, rows, Geometry::LeftEdge), v(8, rows, Geometry::LeftEdge) {
        u.Fill(rng, 0, limit);
        v.Fill(rng, 0, limit);
        mu = u.Snapshot();
        mv = v.Snapshot();
        stride = u.Stride();
    }
    // Skips one border row and one border column to reach sample (0, 0); plane 0 is U and a
    // nonzero index selects V.
    S* model(int pl) { return (pl ? mv : mu).data() + 1 + stride; }
    // Copies the model's samples without the border, row by row, to match the layout that Samples
    // gives for the library's plane.
    std::vector<S> Block(int pl, int rows) {
        std::vector<S> out;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < 8; ++x) out.push_back(model(pl)[x + y * stride]);
        return out;
    }
};

enum Kind { Inter, Intra, Half };

template <class S>
StatusCode CallChroma(int blocks, Kind kind, const HighReconParams* const* r, int32_t mode, uint32_t f, uint32_t fl,
                      int32_t su, int32_t sv) {
    // The sample type selects the family. The 8-bit branch has 4:2:2 calls only and ignores
    // blocks. In the 16-bit branch blocks tells 4:2:0 (4 per plane) from 4:2:2 (8 per plane), and
    // the DC scales su and sv go to the 4:2:2 calls alone.
    if constexpr (sizeof(S) == 2) {
        if (blocks == 4) {
            if (kind == Inter) return zvoiReconstructChromaInter4x4_H264High_32s16u_IP2R(r);
            if (kind == Intra) return zvoiReconstructChromaIntra4x4_H264High_32s16u_IP2R(r, mode, f);
            return zvoiReconstructChromaIntraHalf4x4_H264High_32s16u_IP2R(r, mode, f, fl);
        }
        if (kind == Inter) return zvoiReconstructChroma422Inter4x4_H264High_32s16u_IP2R(r, su, sv);
        if (kind == Intra) return zvoiReconstructChroma422Intra4x4_H264High_32s16u_IP2R(r, mode, f, su, sv);
        return zvoiReconstructChroma422IntraHalf4x4_H264High_32s16u_IP2R(r, mode, f, fl, su, sv);
    } else {
        if (kind == Inter) return zvoiReconstructChroma422Inter4x4_H264High_16s8u_IP2R(r, su, sv);
        if (kind == Intra) return zvoiReconstructChroma422Intra4x4_H264High_16s8u_IP2R(r, mode, f, su, sv);
        return zvoiReconstructChroma422IntraHalf4x4_H264High_16s8u_IP2R(r, mode, f, fl, su, sv);
    }
}

template <class S, class C>
void ChromaAgainstModel(int blocks, uint64_t seed) {
    Rng rng(seed);
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    // A plane is two 4x4 blocks wide, so 4 blocks make 8 rows and 8 blocks make 16.
    const int rows = 2 * blocks;
    for (Kind kind : {Inter, Intra, Half})
        for (int round = 0; round < 80; ++round) {
            const int b = sizeof(S) == 2 ? kDepths[rng.Range(0, 4)] : 8;
            // The chroma QP limit is 6 * b - 9, which gives 39 at 8 bits, 51 at 10 and 87 at 16.
            // The 8-bit family has the same 39.
            const int qpMax = sizeof(S) == 2 ? 6 * b - 9 : 39;
            const int qp[2] = {rng.Range(0, 3) ? static_cast<int>(rng.Range(0, qpMax)) : 0,
                               rng.Range(0, 3) ? static_cast<int>(rng.Range(0, qpMax)) : 0};
            const uint32_t cbp[2] = {static_cast<uint32_t>(rng.Next()), static_cast<uint32_t>(rng.Next())};
            const int32_t bypass[2] = {rng.Bit() ? 1 : 0, rng.Bit() ? 1 : 0};
            // When set, both records point to one cursor variable, so V goes on reading where U
            // stopped. Otherwise V starts at the middle of the buffer.
            const bool shared = rng.Bit();
            const int32_t mode = kind == Intra ? static_cast<int32_t>(rng.Range(0, 3)) : 0;
            uint32_t f = rng.Byte(), fl = rng.Byte();
            // Flags that must be clear for each chroma mode: 0 is DC and needs nothing, 1 needs
            // the left column, 2 the row above, 3 both and the corner. This numbering differs from
            // Intra16x16, where DC is mode 2.
            const uint32_t needs[4] = {0, 1, 4, 0x15};
            if (kind == Intra) f &= ~needs[mode];
            std::vector<int16_t> table(16);
            for (int16_t& s : table) s = static_cast<int16_t>(rng.Range(0, 3000));
            const int32_t dcScales[2] = {static_cast<int32_t>(rng.Range(100, 300)), static_cast<int32_t>(rng.Range(100, 300))};
            SCOPED_TRACE(testing::Message() << "kind " << kind << " b " << b << " qp " << qp[0] << "," << qp[1] << " cbp "
                                            << cbp[0] << "," << cbp[1] << " mode " << mode << " flags " << f << "," << fl
                                            << " shared " << shared);
            ChromaPlanes<S> pl(rows, rng, int64_t{1} << b);
            // For each plane there is room for one DC level per block plus 16 entries per block: 8
            // + 128 = 136 in 4:2:2, so 272 for the pair.
            std::vector<C> src(2 * (blocks + 16 * blocks));
            for (C& c : src) c = static_cast<C>(rng.Range(0, 2) ? 0 : rng.Range(-600, 600));
            if (rng.Range(0, 4) == 0)
                for (C& c : src) c = static_cast<C>(rng.Next());
            std::vector<C> ck = src, cm = src;
            C* kcur[2] = {ck.data(), ck.data() + src.size() / 2};
            C* mcur[2] = {cm.data(), cm.data() + src.size() / 2};
            HighReconParams kr[2], mr[2];
            for (int p = 0; p < 2; ++p) {
                IntraArea<S>& a = p ? pl.v : pl.u;
                // The library's V record claims 8 bits whatever U's depth is, while the model's V
                // record below gets the real depth b. The results agree only if the library takes
                // the depth for both planes from U.
                kr[p] = {shared ? &kcur[0] : &kcur[p], a.block(), a.pitch() / static_cast<int32_t>(sizeof(S)), cbp[p], qp[p],
                         table.data(), bypass[p], p ? 8 : b};
                mr[p] = {shared ? &mcur[0] : &mcur[p], pl.model(p), pl.stride, cbp[p], qp[p], table.data(), bypass[p], b};
            }
            const HighReconParams* kp[2] = {&kr[0], &kr[1]};
            const HighReconParams* mp[2] = {&mr[0], &mr[1]};
            // Both model planes are predicted in full before a residual is added. That is possible
            // because chroma is predicted from samples outside the macroblock, not from its own
            // reconstructed blocks.
            if (kind != Inter)
                for (int p = 0; p < 2; ++p)
                    ref::HighChromaPredict(pl.model(p), pl.stride, sizeof(S) == 2, rows, mode, f, kind == Half ? fl : f, b);
            // One call handles the residual of both planes, as the library does, because a shared
            // cursor must pass through U before V.
            ref::HighChromaResidual(mp, blocks, sizeof(S) == 2, dcScales);
            uint32_t groups = 0;
            if (kind != Inter) {
                if (f & 4) groups |= AreaAbove;
                // In the half form the left column is closed only when both flag sets mark it
                // missing, since one half may still read its part.
                if ((f & 1) && (kind != Half || (fl & 1))) groups |= AreaLeft;
                // The corner is needed by mode 3 alone, so in the other modes it is closed even
                // when its flag says that it is present.
                if ((f & 0x10) || mode != 3) groups |= AreaCorner;
            } else {
                // Inter reconstruction works from the samples already in the block, so the whole
                // border is closed and a read of a neighbour would fail.
                groups = AreaAbove | AreaLeft | AreaCorner;
            }
            pl.u.Protect(groups);
            pl.v.Protect(groups);
            EXPECT_EQ(CallChroma<S>(blocks, kind, kp, mode, f, fl, dcScales[0], dcScales[1]), StatusOk);
            EXPECT_EQ(pl.u.Samples(), pl.Block(0, rows));
            EXPECT_EQ(pl.v.Samples(), pl.Block(1, rows));
            EXPECT_EQ(kcur[0] - ck.data(), mcur[0] - cm.data());
            // With a shared cursor the second variable is not used and stays at its starting place
            // on both sides.
            EXPECT_EQ(kcur[1] - ck.data(), mcur[1] - cm.data());
            EXPECT_EQ(ck, cm);
        }
}

TEST(HighChroma, Chroma420AgainstModel) { ChromaAgainstModel<uint16_t, int32_t>(4, 0x3141); }
TEST(HighChroma, Chroma422WideAgainstModel) { ChromaAgainstModel<uint16_t, int32_t>(8, 0x3142); }
TEST(HighChroma, Chroma422NarrowAgainstModel) { ChromaAgainstModel<uint8_t, int16_t>(8, 0x3143); }

TEST(HighChroma, KnownAnswers) {
    // 8-bit family: 300 on 10 gives 255, -300 on 250 gives 0 (bypass, DC-only top-left sample).
    std::vector<uint8_t> u(8 * 16, 10), v(8 * 16, 250);
    // Eight DC levels for U, then eight for V. Only bit 0, the DC bit, is set in the records, so
    // no further entries are read.
    std::vector<int16_t> c = {300, 0, 0, 0, 0, 0, 0, 0, -300, 0, 0, 0, 0, 0, 0, 0};
    int16_t* cu = c.data();
    int16_t* cv = c.data() + 8;
    const std::vector<int16_t> table(16, 16);
    // The bit depth is 0 here and the call still has to succeed: the 8-bit family does not check
    // that field.
    HighReconParams ru{&cu, u.data(), 8, 1u, 0, table.data(), 1, 0}, rv{&cv, v.data(), 8, 1u, 0, table.data(), 1, 0};
    const HighReconParams* r[2] = {&ru, &rv};
    ASSERT_EQ(zvoiReconstructChroma422Inter4x4_H264High_16s8u_IP2R(r, 16, 16), StatusOk);
    EXPECT_EQ(u[0], 255);
    // With bypass the DC level lands on the block's first sample alone, so the one next to it
    // keeps its 10.
    EXPECT_EQ(u[1], 10);
    EXPECT_EQ(v[0], 0);
    // A DC sum of 40000 wraps to a negative value before scaling (QP 0: q 0, (f * s + 32) >> 6).
    std::vector<int16_t> d = {20000, 20000, 0, 0, 0, 0, 0, 0};
    cu = d.data();
    std::fill(u.begin(), u.end(), 128);
    HighReconParams r2{&cu, u.data(), 8, 1u, 0, table.data(), 0, 0};
    HighReconParams none{&cv, v.data(), 8, 0u, 0, table.data(), 0, 0};
    const HighReconParams* r2p[2] = {&r2, &none};
    ASSERT_EQ(zvoiReconstructChroma422Inter4x4_H264High_16s8u_IP2R(r2p, 64, 16), StatusOk);
    // The sum is -25536 after wrapping to 16 bits. A scale of 64 cancels the shift by 6, so the
    // wrapped sum itself appears in the buffer.
    EXPECT_EQ(d[0], static_cast<int16_t>(((40000 - 65536) * 64 + 32) >> 6));
    // DC scaling at QP 32 ((f * s + 1) >> 1) and QP 33 (f * s).
    for (int qp : {32, 33}) {
        std::vector<uint16_t> p16(8 * 16, 0);
        std::vector<int32_t> e = {3, 0, 0, 0, 0, 0, 0, 0};
        int32_t* ce = e.data();
        int32_t* cn = nullptr;
        int32_t dummy = 0;
        // V has no coded bits, yet its cursor still has to point to a non-null pointer to pass the
        // record check, so a dummy supplies one.
        cn = &dummy;
        HighReconParams a{&ce, p16.data(), 8, 1u, qp, table.data(), 0, 10}, n{&cn, p16.data(), 8, 0u, qp, table.data(), 0, 10};
        const HighReconParams* ap[2] = {&a, &n};
        ASSERT_EQ(zvoiReconstructChroma422Inter4x4_H264High_32s16u_IP2R(ap, 7, 7), StatusOk);
        // A lone level of 3 with scale 7 gives (21 + 1) >> 1 = 11 at QP 32 and 21 at QP 33.
        EXPECT_EQ(e[0], qp == 32 ? (3 * 7 + 1) >> 1 : 3 * 7) << qp;
    }
    // DC-only blocks: dc -33 adds -1 to every sample, dc 31 adds nothing (QP 33:
    // dc = f * s, and a lone level c0 gives f = c0 for every block).
    for (int32_t level : {-33, 31}) {
        std::vector<uint16_t> p16(8 * 16, 100);
        std::vector<int32_t> e = {level, 0, 0, 0, 0, 0, 0, 0};
        int32_t* ce = e.data();
        int32_t dummy = 0;
        int32_t* cn = &dummy;
        HighReconParams a{&ce, p16.data(), 8, 1u, 33, table.data(), 0, 10}, n{&cn, p16.data(), 8, 0u, 33, table.data(), 0, 10};
        const HighReconParams* ap[2] = {&a, &n};
        ASSERT_EQ(zvoiReconstructChroma422Inter4x4_H264High_32s16u_IP2R(ap, 1, 1), StatusOk);
        // The rounded share is (-33 + 32) >> 6 = -1 because the shift rounds downwards, and (31 +
        // 32) >> 6 = 0. So 100 becomes 99 or stays 100.
        EXPECT_EQ(p16, std::vector<uint16_t>(8 * 16, level < 0 ? 99 : 100)) << level;
    }
    // D = 512 at b = 10 with no neighbour; U at 10 bits clips V to 1023 too.
    IntraArea<uint16_t> pu(8, 8, Geometry::LeftEdge), pv(8, 8, Geometry::LeftEdge);
    Rng rng(1);
    pu.Fill(rng, 0, 1);
    pv.Fill(rng, 0, 1);
    std::vector<int32_t> e(4 + 16, 0);
    e[4 + 1] = 2000 * 64;  // a large residual at entry 1 of V's block 0 (bypass: as it stands)
    int32_t* c0 = e.data();
    // U has no coded bits and leaves the first four entries alone. V's DC bit is clear too, so its
    // cursor starts directly on the 16 entries of block 0, whose entry 1 is e[5].
    int32_t* c1 = e.data() + 4;
    HighReconParams a{&c0, pu.block(), pu.pitch() / 2, 0u, 51, table.data(), 0, 10};
    HighReconParams b8{&c1, pv.block(), pv.pitch() / 2, 2u, 0, table.data(), 1, 8};
    const HighReconParams* ab[2] = {&a, &b8};
    pu.Protect(AreaAbove | AreaLeft | AreaCorner);
    pv.Protect(AreaAbove | AreaLeft | AreaCorner);
    ASSERT_EQ(zvoiReconstructChromaIntra4x4_H264High_32s16u_IP2R(ab, 0, 0x15), StatusOk);
    EXPECT_EQ(pu.at(3, 3), 512);
    // V's record says 8 bits, but the result is clipped to the 10-bit maximum from U's record; the
    // next sample keeps the plain DC value of 512.
    EXPECT_EQ(pv.at(1, 0), 1023);
    EXPECT_EQ(pv.at(2, 0), 512);
    // The 8x16 plane mode: L(8 + i) - L(6 - i) = 1 for all i gives cv = 3.
    IntraArea<uint16_t> pl(8, 16, Geometry::LeftEdge);
    // The loop starts at -1 to set the corner as well. A flat row above makes the horizontal
    // gradient zero, so only the vertical one shapes the result.
    for (int x = -1; x < 8; ++x) pl.at(x, -1) = 100;
    // Row 7 lies between the two halves, as the differences pair rows 8 to 15 with rows 6 to -1.
    // Weighted 1 to 8 they sum to 36, and (5 * 36 + 32) >> 6 = 3.
    for (int y = 0; y < 16; ++y) pl.at(-1, y) = static_cast<uint16_t>(100 + (y >= 7 ? 1 : 0));
    pl.at(-1, 6) = 100;
    // L(8+i) = 101, L(6-i) = 100 (L(-1) = 100): V = 36.
    std::vector<int32_t> z(8, 0);
    int32_t* zc = z.data();
    HighReconParams pp{&zc, pl.block(), pl.pitch() / 2, 0u, 0, table.data(), 0, 10};
    // Both entries name the same record, so the plane is predicted twice. The second pass gives
    // the same samples, because the neighbours are not written and no residual is coded.
    const HighReconParams* ppp[2] = {&pp, &pp};
    ASSERT_EQ(zvoiReconstructChroma422Intra4x4_H264High_32s16u_IP2R(ppp, 3, 0, 16, 16), StatusOk);
    const int a0 = 16 * (101 + 100);
    // Row 15 is 8 steps below the centre row 7: (3216 + 24 + 16) >> 5 = 101. Row 0 is 7 steps
    // above it: (3216 - 21 + 16) >> 5 = 100.
    EXPECT_EQ(pl.at(3, 15), (a0 + 3 * 8 + 16) >> 5);
    EXPECT_EQ(pl.at(3, 0), (a0 - 3 * 7 + 16) >> 5);
}

TEST(HighChroma, RecordChecks) {
    std::vector<uint16_t> p16(8 * 16, 7);
    std::vector<int32_t> c(64, 3);
    int32_t* cu = c.data();
    int32_t* cv = c.data() + 32;
    int32_t* nul = nullptr;
    const std::vector<int16_t> table(16, 16);
    // At 8 bits the highest chroma QP is 39, which is why 40 is the first value refused below.
    const HighReconParams good{&cu, p16.data(), 8, 0x1FF, 30, table.data(), 0, 8};
    struct Case {
        int rec;  // 0 U, 1 V
        void (*edit)(HighReconParams&, int32_t**);
        // The two entry points differ in one check: 4:2:0 refuses a step of 0 or -1, while the
        // wide 4:2:2 call accepts it, so a case holds two expected results.
        StatusCode want420, want422wide;
    };
    // In the last case QP 63 is the exact limit for 12 bits, 6 * 12 - 9. Only U's record is
    // changed there, and V keeps its QP of 30.
    const Case cases[] = {
        {0, [](HighReconParams& p, int32_t**) { p.coeffCursor = nullptr; }, StatusNullPointer, StatusNullPointer},
        {1, [](HighReconParams& p, int32_t**) { p.plane = nullptr; }, StatusNullPointer, StatusNullPointer},
        {1, [](HighReconParams& p, int32_t** n) { p.coeffCursor = n; }, StatusNullPointer, StatusNullPointer},
        {0, [](HighReconParams& p, int32_t**) { p.levelScale = nullptr; }, StatusNullPointer, StatusNullPointer},
        {0, [](HighReconParams& p, int32_t**) { p.step = 0; }, StatusBadPitch, StatusOk},
        {1, [](HighReconParams& p, int32_t**) { p.step = -1; }, StatusBadPitch, StatusOk},
        {0, [](HighReconParams& p, int32_t**) { p.qp = 40; }, StatusOutOfRange, StatusOutOfRange},
        {1, [](HighReconParams& p, int32_t**) { p.qp = 40; }, StatusOutOfRange, StatusOutOfRange},
        {0, [](HighReconParams& p, int32_t**) { p.qp = -1; }, StatusOutOfRange, StatusOutOfRange},
        {0, [](HighReconParams& p, int32_t**) { p.bitDepth = 0; }, StatusOutOfRange, StatusOutOfRange},
        {0, [](HighReconParams& p, int32_t**) { p.bitDepth = 17; }, StatusOutOfRange, StatusOutOfRange},
        {1, [](HighReconParams& p, int32_t**) { p.bitDepth = 0; }, StatusOk, StatusOk},  // V's bit depth is not read
        {0, [](HighReconParams& p, int32_t**) { p.qp = 63; p.bitDepth = 12; }, StatusOk, StatusOk},
    };
    for (const Case& k : cases) {
        for (int form = 0; form < 2; ++form) {
            HighReconParams r[2] = {good, good};
            r[1].coeffCursor = &cv;
            // Clearing the bits also matters for the step cases that the 4:2:2 call accepts,
            // because no sample is then addressed with a step of 0 or -1.
            r[0].codedBlockBits = r[1].codedBlockBits = 0;  // an accepted call writes nothing
            k.edit(r[k.rec], &nul);
            const HighReconParams* rp[2] = {&r[0], &r[1]};
            const StatusCode s = form ? zvoiReconstructChroma422Inter4x4_H264High_32s16u_IP2R(rp, 16, 16)
                                      : zvoiReconstructChromaInter4x4_H264High_32s16u_IP2R(rp);
            EXPECT_EQ(s, form ? k.want422wide : k.want420) << form;
            EXPECT_EQ(cu, c.data());
            EXPECT_EQ(p16, std::vector<uint16_t>(8 * 16, 7));
        }
    }
    // The array itself is valid here and its second record is null, which must be reported just
    // like a null array.
    const HighReconParams* nulls[2] = {&good, nullptr};
    EXPECT_EQ(zvoiReconstructChromaInter4x4_H264High_32s16u_IP2R(nullptr), StatusNullPointer);
    EXPECT_EQ(zvoiReconstructChromaInter4x4_H264High_32s16u_IP2R(nulls), StatusNullPointer);
    // Modes: the intra forms' neighbour checks; the half forms take DC only.
    HighReconParams r0 = good, r1 = good;
    r1.coeffCursor = &cv;
    const HighReconParams* rp[2] = {&r0, &r1};
    EXPECT_EQ(zvoiReconstructChromaIntra4x4_H264High_32s16u_IP2R(rp, 4, 0), StatusOutOfRange);
    EXPECT_EQ(zvoiReconstructChromaIntra4x4_H264High_32s16u_IP2R(rp, 2, 0x04), StatusMissingNeighbour);
    EXPECT_EQ(zvoiReconstructChromaIntra4x4_H264High_32s16u_IP2R(rp, 3, 0x10), StatusMissingNeighbour);
    // Mode 1 is not DC, so the half form refuses it with StatusMissingNeighbour even though no
    // flag marks a neighbour as missing.
    EXPECT_EQ(zvoiReconstructChromaIntraHalf4x4_H264High_32s16u_IP2R(rp, 1, 0, 0), StatusMissingNeighbour);
    // These records still have their coded bits set, so an unchanged plane shows that the modes
    // were refused before reconstruction began.
    EXPECT_EQ(p16, std::vector<uint16_t>(8 * 16, 7));
    // The 8-bit family checks its step and QP 0..39.
    std::vector<int16_t> c16(64, 1);
    int16_t* u16 = c16.data();
    HighReconParams n0{&u16, p16.data(), 0, 0, 10, table.data(), 0, 0}, n1 = n0;
    n1.step = 8;
    const HighReconParams* np[2] = {&n0, &n1};
    EXPECT_EQ(zvoiReconstructChroma422Inter4x4_H264High_16s8u_IP2R(np, 16, 16), StatusBadPitch);
    // The step is repaired first so that the QP of 40 in V's record can be reached; a bad step
    // would otherwise be reported again.
    n0.step = 8;
    n1.qp = 40;
    EXPECT_EQ(zvoiReconstructChroma422IntraHalf4x4_H264High_16s8u_IP2R(np, 2, 0, 0, 16, 16), StatusOutOfRange);
}

}  // namespace
}  // namespace zvopix::test
