// The 8-bit luma 8x8 kernels, the Inter8x8 and the Intra8x8 reconstructions
// against plain models: the saturating left-to-right 8x8 arithmetic, every
// availability of each block with the missing groups inaccessible, the
// known answers, cursor, buffer and checks.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "h264/intra/luma_8x8.h"
#include "h264/intra/luma_intra_8x8.h"
#include "h264/intra/recon_conventions.h"
#include "tests/support/intra_area.h"
#include "tests/support/plane.h"
#include "tests/support/ref_h264_intra.h"
#include "zvopix/h264_intra.h"

namespace zvopix::test {
namespace {

// Each round runs the kernel and the reference model on identical samples and coefficients, first
// through scaling and transform, then through the plain addition. The second stage starts from the
// first stage's output, so it is meaningful only while both blocks still agree.
TEST(Luma8x8Kernels, AgainstModel) {
    Rng rng(0x3120);
    SCOPED_TRACE("seed 0x3120");
    for (const Layout& l : StandardLayouts())
        for (int round = 0; round < 60; ++round) {
            const int qp = static_cast<int>(rng.Range(0, 51));
            const DequantShifts sh = Scaled8x8Shifts(qp);
            std::vector<int16_t> c(64), s(64);
            const bool extreme = rng.Range(0, 3) == 0;
            // One draw decides for the whole block: either full-range 16-bit values, which drive
            // the arithmetic into overflow, or mostly zeros with small levels. The scale table
            // below follows the same choice.
            for (int16_t& v : c) v = extreme ? rng.Short() : static_cast<int16_t>(rng.Range(0, 2) ? 0 : rng.Range(-200, 200));
            for (int16_t& v : s) v = static_cast<int16_t>(rng.Range(0, extreme ? 32767 : 800));
            Plane<uint8_t> b(8, 8, LayoutPitch<uint8_t>(l, 8), l.edge, l.misalign);
            b.Fill(rng, 0, 255);
            Plane<uint8_t> m(8, 8);
            // The copy goes row by row because the two planes can have different pitches; the
            // model then starts from the same prediction as the kernel.
            for (int y = 0; y < 8; ++y) memcpy(&m.at(0, y), &b.at(0, y), 8);
            const std::vector<int16_t> before = c;
            DequantScaleTransformAdd8x8_H264_16s8u(b.base(), c.data(), s.data(), b.pitch(), sh.round, sh.shiftR, sh.shiftL);
            ref::DequantScaleTransformAdd8x8(m.base(), c.data(), s.data(), m.pitch(), sh.round, sh.shiftR, sh.shiftL);
            EXPECT_EQ(b.Samples(), m.Samples()) << "qp " << qp;
            // Unlike the scaled 4x4 kernel, which writes residuals back, this one must leave its
            // coefficients unchanged. The addition below relies on that, since it reuses c as its
            // residual.
            EXPECT_EQ(c, before);
            EXPECT_TRUE(b.GuardsIntact());
            AddCoeffs8x8_H264_16s8u(b.base(), c.data(), b.pitch());
            // Coefficients are in raster order, so entry j lands at column j % 8, row j / 8: j =
            // 10 is x 2, y 1. The sum is clamped to 0..255.
            for (int j = 0; j < 64; ++j) m.at(j % 8, j / 8) = ClipU8(m.at(j % 8, j / 8) + c[j]);
            EXPECT_EQ(b.Samples(), m.Samples());
        }
}

// With DC as the sole nonzero coefficient the transform spreads one value over the whole block, so
// every sample moves from 100 by the same delta.
TEST(Luma8x8Kernels, KnownAnswers) {
    const std::vector<int16_t> s(64, 16);
    struct Case {
        int qp, dc, delta;
    };
    // At QP 0, 256 x 16 = 4096, (4096 + 32) >> 6 = 64, and the final (64 + 32) >> 6 adds 1. QP 36
    // needs no shift, 4 x 16 = 64; QP 48 shifts left by 2, 16 << 2 = 64. The last two cases pin
    // wrapping of the product to 16 bits: 4096 x 16 = 65536 becomes 0, and 2048 x 16 = 32768
    // becomes -32768, which adds -512 and clamps the sample to 0, a delta of -100.
    for (const Case& k : {Case{0, 256, 1}, Case{36, 4, 1}, Case{48, 1, 1}, Case{36, 4096, 0}, Case{36, 2048, -100}}) {
        std::vector<uint8_t> b(64, 100);
        std::vector<int16_t> c(64, 0);
        c[0] = static_cast<int16_t>(k.dc);
        const DequantShifts sh = Scaled8x8Shifts(k.qp);
        DequantScaleTransformAdd8x8_H264_16s8u(b.data(), c.data(), s.data(), 8, sh.round, sh.shiftR, sh.shiftL);
        EXPECT_EQ(b, std::vector<uint8_t>(64, static_cast<uint8_t>(100 + k.delta))) << k.qp << " " << k.dc;
    }
}

// Random rounds compare samples, cursor and coefficient buffer with the model; fixed calls
// afterwards pin the argument checks and how far the cursor moves.
TEST(LumaInter8x8MB, AgainstModelAndChecks) {
    Rng rng(0x3121);
    for (int round = 0; round < 100; ++round) {
        const uint32_t cbp = static_cast<uint32_t>(rng.Next());
        // H.264 applies lossless bypass at QP 0, so QP 0 is forced in some rounds to let the
        // bypass flag matter more often than a uniform draw would.
        const int qp = rng.Range(0, 3) ? static_cast<int>(rng.Range(0, 51)) : 0;
        const uint8_t bypass = rng.Bit();
        std::vector<int16_t> t(64);
        for (int16_t& v : t) v = static_cast<int16_t>(rng.Range(0, 2000));
        Plane<uint8_t> mb(16, 16, 24);
        mb.Fill(rng, 0, 255);
        Plane<uint8_t> m(16, 16);
        for (int y = 0; y < 16; ++y) memcpy(&m.at(0, y), &mb.at(0, y), 16);
        std::vector<int16_t> c(256);
        for (int16_t& v : c) v = static_cast<int16_t>(rng.Range(0, 2) ? 0 : rng.Range(-100, 100));
        const std::vector<int16_t> before = c;
        // Both cursors walk the same buffer, which is why they can be compared directly as
        // pointers below. This works only as long as neither side writes coefficients.
        int16_t* kc = c.data();
        int16_t* mc = c.data();
        EXPECT_EQ(zvoiReconstructLumaInter8x8MB_H264_16s8u_C1R(&kc, mb.base(), mb.pitch(), cbp, qp, t.data(), bypass), StatusOk);
        // Only the low 16 bits of cbp count. When they are all clear the model is skipped, so the
        // kernel must leave both samples and cursor as they were.
        if (cbp & 0xFFFF) ref::ReconstructLumaInter8x8MB(&mc, m.base(), m.pitch(), cbp, qp, t.data(), bypass);
        EXPECT_EQ(mb.Samples(), m.Samples()) << cbp << " " << qp;
        EXPECT_EQ(kc, mc);
        EXPECT_EQ(c, before);
        EXPECT_TRUE(mb.GuardsIntact());
    }
    Plane<uint8_t> mb(16, 16);
    mb.FillValue(9);
    std::vector<int16_t> c(256, 1);
    int16_t* cur = c.data();
    int16_t* nul = nullptr;
    const std::vector<int16_t> t(64, 16);
    EXPECT_EQ(zvoiReconstructLumaInter8x8MB_H264_16s8u_C1R(nullptr, mb.base(), 16, 0xF, 10, t.data(), 0), StatusNullPointer);
    EXPECT_EQ(zvoiReconstructLumaInter8x8MB_H264_16s8u_C1R(&cur, nullptr, 16, 0xF, 10, t.data(), 0), StatusNullPointer);
    EXPECT_EQ(zvoiReconstructLumaInter8x8MB_H264_16s8u_C1R(&nul, mb.base(), 16, 0xF, 10, t.data(), 0), StatusNullPointer);
    // A null table wins over the invalid QP 99, so pointers are checked before the range.
    EXPECT_EQ(zvoiReconstructLumaInter8x8MB_H264_16s8u_C1R(&cur, mb.base(), 16, 0xF, 99, nullptr, 0), StatusNullPointer);
    // QP is validated even when cbp codes no block.
    EXPECT_EQ(zvoiReconstructLumaInter8x8MB_H264_16s8u_C1R(&cur, mb.base(), 16, 0, 60, t.data(), 0), StatusOutOfRange);
    EXPECT_EQ(zvoiReconstructLumaInter8x8MB_H264_16s8u_C1R(&cur, mb.base(), 16, 0xF, -1, t.data(), 0), StatusOutOfRange);
    // Bit 16 lies above the bits that count, so the call succeeds without work. The two checks
    // that follow cover this call and all the rejected ones before it.
    EXPECT_EQ(zvoiReconstructLumaInter8x8MB_H264_16s8u_C1R(&cur, mb.base(), 16, 0x10000, 10, t.data(), 0), StatusOk);
    EXPECT_EQ(mb.Samples(), std::vector<uint8_t>(256, 9));
    EXPECT_EQ(cur, c.data());
    // Bits 0 and 3 code two 8x8 blocks of 64 coefficients each, so the cursor advances by 128; the
    // uncoded blocks between them consume nothing.
    EXPECT_EQ(zvoiReconstructLumaInter8x8MB_H264_16s8u_C1R(&cur, mb.base(), 16, 0x9, 10, t.data(), 0), StatusOk);
    EXPECT_EQ(cur, c.data() + 128);
}

// Lets one test body drive both forms with the same arguments. The half form uses two modes and
// two blocks, the full form four of each.
StatusCode CallIntra8x8(bool half, int16_t** cur, uint8_t* dst, int32_t pitch, const uint32_t* modes, uint32_t cbp,
                        int qp, uint8_t missing, const int16_t* t, uint8_t bypass) {
    return half ? zvoiReconstructLumaIntraHalf8x8MB_H264_16s8u_C1R(cur, dst, pitch, modes, cbp, qp, missing, t, bypass)
                : zvoiReconstructLumaIntra8x8MB_H264_16s8u_C1R(cur, dst, pitch, modes, cbp, qp, missing, t, bypass);
}

// Every flag combination of the four macroblock bits, every mode in each
// block, both forms, the missing groups inaccessible.
TEST(LumaIntra8x8MB, EveryAvailabilityAndModeAgainstModel) {
    Rng rng(0x3122);
    SCOPED_TRACE("seed 0x3122");
    for (int half = 0; half < 2; ++half)
        for (Geometry g : {Geometry::LeftEdge, Geometry::RightEdge})
            for (uint32_t f = 0; f < 16; ++f)
                for (uint32_t mode = 0; mode < 9; ++mode) {
                    // Spreads the four bits of f over the flag positions 0x01, 0x04, 0x10 and
                    // 0x20: f = 6 gives 0x04 | 0x10 = 0x14. The remaining positions, 0xCA, get
                    // random values that go to kernel and model alike.
                    const uint8_t missing = static_cast<uint8_t>((f & 1) | ((f & 2) << 1) | ((f & 12) << 2) | (rng.Byte() & 0xCA));
                    uint32_t modes[4];
                    // Steps of 4 modulo 9 give the four blocks different modes, for example 0, 4,
                    // 8, 3 for mode 0. Over the nine passes each block meets every mode.
                    for (int k = 0; k < 4; ++k) modes[k] = (mode + static_cast<uint32_t>(k) * 4) % 9;
                    const uint32_t cbp = static_cast<uint32_t>(rng.Next());
                    const int qp = static_cast<int>(rng.Range(0, 51));
                    const uint8_t bypass = rng.Bit() ? 1 : 0;
                    std::vector<int16_t> t(64);
                    for (int16_t& v : t) v = static_cast<int16_t>(rng.Range(0, 2000));
                    SCOPED_TRACE(testing::Message() << "half " << half << " missing " << int(missing) << " mode " << mode);
                    IntraArea<uint8_t> area(16, 16, g);
                    area.Fill(rng, 8);
                    // The snapshot must be taken before Protect, while the neighbours are still
                    // readable. It carries one extra row above and one extra column on the left,
                    // so sample (0, 0) sits at index 1 + stride.
                    std::vector<uint8_t> snap = area.Snapshot();
                    const int stride = area.Stride();
                    std::vector<int16_t> c(256);
                    for (int16_t& v : c) v = static_cast<int16_t>(rng.Range(0, 2) ? 0 : rng.Range(-60, 60));
                    std::vector<int16_t> cm = c;
                    int16_t* kc = c.data();
                    int16_t* mc = cm.data();
                    ref::ReconstructLumaIntra8x8(&mc, snap.data() + 1 + stride, stride, modes, half ? 2 : 4, cbp, qp, missing,
                                                 t.data(), bypass);
                    // From here on, a kernel read of a neighbour declared missing faults instead
                    // of silently using its value.
                    area.Protect(MacroblockMissingGroups(g, missing));
                    EXPECT_EQ(CallIntra8x8(half, &kc, area.block(), area.pitch(), modes, cbp, qp, missing, t.data(), bypass),
                              StatusOk);
                    // All 16 rows are compared in both forms. In the half form the model handles
                    // two blocks, so rows 8..15 of the snapshot still hold the original fill.
                    for (int y = 0; y < 16; ++y)
                        for (int x = 0; x < 16; ++x)
                            ASSERT_EQ(area.at(x, y), snap[static_cast<size_t>(x + 1 + (y + 1) * stride)]) << x << "," << y;
                    // The cursors run in separate buffers, so their offsets are compared rather
                    // than the pointers.
                    EXPECT_EQ(kc - c.data(), mc - cm.data());
                    EXPECT_EQ(c, cm);
                }
}

// The 16-bit instance of the prediction template equals the model at bit
// depths 10, 14 and 16.
TEST(LumaIntra8x8MB, SixteenBitPredictionAgainstModel) {
    Rng rng(0x3123);
    for (int b : {10, 14, 16})
        for (uint32_t mode = 0; mode < 9; ++mode)
            for (uint32_t f = 0; f < 16; ++f) {
                // The prediction template takes availability, not missing flags, at positions
                // 0x01, 0x02, 0x20 and 0x40: f = 12 gives 0x60.
                const uint32_t avail = (f & 3) | ((f & 12) << 3);
                IntraArea<uint16_t> area(8, 8, Geometry::LeftEdge);
                area.Fill(rng, 8, int64_t{1} << b);
                std::vector<uint16_t> snap = area.Snapshot();
                const int stride = area.Stride();
                // The model's pitch is in bytes, hence twice the stride in samples. The last
                // argument is the mid-range substitute: 512, 8192 or 32768.
                ref::PredictIntra8x8_16u(snap.data() + 1 + stride, 2 * stride, static_cast<int>(mode), avail, 1 << (b - 1));
                // Bits 0x01 and 0x40 share the protected group above the block. It is closed only
                // when both are clear; with one set the row stays readable, and only the sample
                // comparison can expose a wrong use.
                uint32_t groups = (avail & 2 ? 0u : uint32_t{AreaLeft}) | (avail & 0x20 ? 0u : uint32_t{AreaCorner}) |
                                  ((avail & 0x41) ? 0u : uint32_t{AreaAbove});
                area.Protect(groups);
                Intra8x8Refs<uint16_t> refs;
                const uint16_t sub = static_cast<uint16_t>(1 << (b - 1));
                // Neighbours are read once into refs, and prediction then works from refs, so
                // Gather has to run first.
                GatherIntra8x8Refs<uint16_t>(area.block(), area.pitch(), avail, sub, refs);
                PredictIntra8x8FromRefs<uint16_t>(mode, refs, avail, sub, area.block(), area.pitch());
                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < 8; ++x)
                        ASSERT_EQ(area.at(x, y), snap[static_cast<size_t>(x + 1 + (y + 1) * stride)]) << b << " " << mode << " " << f;
            }
}

TEST(LumaIntra8x8MB, BadModesHalfFormsAndChecks) {
    Rng rng(0x3124);
    const std::vector<int16_t> t(64, 16);
    for (uint32_t bad : {9u, 0xFFFFFFFFu}) {
        IntraArea<uint8_t> area(16, 16, Geometry::LeftEdge);
        area.Fill(rng, 8);
        std::vector<uint8_t> snap = area.Snapshot();
        const int stride = area.Stride();
        // The invalid mode belongs to the third block, so the first two are already reconstructed
        // when the call fails.
        uint32_t modes[4] = {2, 0, bad, 1};
        std::vector<int16_t> c(256, 2), cm = c;
        int16_t* kc = c.data();
        int16_t* mc = cm.data();
        EXPECT_EQ(CallIntra8x8(false, &kc, area.block(), area.pitch(), modes, 0xF, 20, 0, t.data(), 0), StatusOutOfRange);
        // On failure the caller's cursor keeps its start value, even though the coefficients of
        // two blocks were used.
        EXPECT_EQ(kc, c.data());
        // Limiting the model to two blocks gives the expected partial picture and keeps it from
        // reaching the invalid mode.
        ref::ReconstructLumaIntra8x8(&mc, snap.data() + 1 + stride, stride, modes, 2, 0xF, 20, 0, t.data(), 0);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) ASSERT_EQ(area.at(x, y), snap[static_cast<size_t>(x + 1 + (y + 1) * stride)]);
    }
    // The half form reads two modes (the third would lie in an inaccessible page)
    // and nothing of rows 8..15.
    GuardedMemory m(8, Edge::High);
    uint32_t* modes = reinterpret_cast<uint32_t*>(m.data());
    modes[0] = 4;
    modes[1] = 7;
    IntraArea<uint8_t> area(16, 16, Geometry::LeftEdge);
    area.Fill(rng, 8);
    // Column -1 is included, so the left neighbours of the lower half are checked for changes as
    // well.
    std::vector<uint8_t> lower;
    for (int y = 8; y < 16; ++y)
        for (int x = -1; x < 16; ++x) lower.push_back(area.at(x, y));
    // Exactly two blocks of 64 coefficients, so the cursor must finish at the end of the buffer.
    std::vector<int16_t> c(128, 1);
    int16_t* cur = c.data();
    EXPECT_EQ(CallIntra8x8(true, &cur, area.block(), area.pitch(), modes, 0xF, 20, 0, t.data(), 0), StatusOk);
    EXPECT_EQ(cur, c.data() + 128);
    std::vector<uint8_t> after;
    for (int y = 8; y < 16; ++y)
        for (int x = -1; x < 16; ++x) after.push_back(area.at(x, y));
    EXPECT_EQ(after, lower);
    // Checks: pointers in order (modes before the running pointer), QP; nothing written.
    IntraArea<uint8_t> a2(16, 16, Geometry::LeftEdge);
    a2.Fill(rng, 8);
    const std::vector<uint8_t> before = a2.Samples();
    int16_t* nul = nullptr;
    const uint32_t ok[4] = {};
    cur = c.data();
    EXPECT_EQ(CallIntra8x8(false, nullptr, a2.block(), a2.pitch(), ok, 1, 10, 0, t.data(), 0), StatusNullPointer);
    EXPECT_EQ(CallIntra8x8(false, &cur, nullptr, a2.pitch(), ok, 1, 10, 0, t.data(), 0), StatusNullPointer);
    EXPECT_EQ(CallIntra8x8(false, &nul, a2.block(), a2.pitch(), nullptr, 1, 10, 0, t.data(), 0), StatusNullPointer);
    EXPECT_EQ(CallIntra8x8(true, &nul, a2.block(), a2.pitch(), ok, 1, 10, 0, t.data(), 0), StatusNullPointer);
    // The null table is reported ahead of QP 99, in the half form too.
    EXPECT_EQ(CallIntra8x8(true, &cur, a2.block(), a2.pitch(), ok, 1, 99, 0, nullptr, 0), StatusNullPointer);
    EXPECT_EQ(CallIntra8x8(false, &cur, a2.block(), a2.pitch(), ok, 1, 52, 0, t.data(), 0), StatusOutOfRange);
    EXPECT_EQ(a2.Samples(), before);
    EXPECT_EQ(cur, c.data());
    // Every neighbour missing: block 0 is 128 in every mode.
    for (uint32_t mode = 0; mode < 9; ++mode) {
        // Only block 0 varies its mode. With cbp 0 no residual is added, so the sample read below
        // is pure prediction; filtering equal references keeps them at 128, as in (128 + 2 x 128 +
        // 128 + 2) >> 2 = 128.
        const uint32_t all[4] = {mode, 0, 0, 0};
        EXPECT_EQ(CallIntra8x8(false, &cur, a2.block(), a2.pitch(), all, 0, 10, 0x35, t.data(), 0), StatusOk);
        EXPECT_EQ(a2.at(5, 6), 128) << mode;
    }
}

}  // namespace
}  // namespace zvopix::test
