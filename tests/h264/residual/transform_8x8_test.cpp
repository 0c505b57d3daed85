// H.264 8x8 transforms: forward (32-bit exact, 16-bit saturating, in place) and
// inverse with prediction addition (8-bit and high bit depth), against the
// reference models and the known values of the standard's butterflies.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/plane.h"
#include "tests/support/ref_h264_forward.h"
#include "tests/support/rng.h"
#include "tests/support/transform_8x8_rows.h"
#include "zvopix/h264_residual.h"

namespace zvopix::test {
namespace {

// A 64-value block against an inaccessible page, `misalign` bytes off its edge.
template <class T>
using Block = Plane<T>;

// The block is a plane of one row, so a read or write past 64 values meets the page or the guards.
// misalign counts bytes and must be a multiple of the size of T; callers with int32_t clear its
// low two bits first.
template <class T>
Block<T> MakeBlock(Edge edge, int misalign) {
    return Block<T>(64, 1, 0, edge, misalign);
}

template <class T>
std::vector<T> Values(const Block<T>& b) {
    return b.Samples();
}

// Input kinds of the random tests: the range of 8-bit residuals, the range
// lo..hi, and blocks made of its extreme values only.
enum class Fill { Residual, Full, Extreme };

// lo and hi have no effect for Fill::Residual, which uses -255..255 whatever the caller passes.
// The values are built in 64 bits so that the full int32_t range can be drawn, then narrowed; the
// caller must pass bounds that fit T.
template <class T>
void FillBlock(Block<T>& b, Rng& rng, Fill fill, int64_t lo, int64_t hi) {
    // The ends of the range provoke saturation or wrap-around, and lo + 1 is the value whose
    // negative still fits. The values -1, 0 and 1 test how the right shifts round next to zero.
    const int64_t extremes[] = {lo, lo + 1, -1, 0, 1, hi};
    for (int i = 0; i < 64; ++i) {
        int64_t v;
        if (fill == Fill::Residual) v = rng.Range(-255, 255);
        else if (fill == Fill::Full) v = rng.Range(lo, hi);
        else v = extremes[rng.Range(0, 5)];
        b.at(i, 0) = static_cast<T>(v);
    }
}

struct BlockLayout {
    Edge edge;
    int misalign;
};
// The offsets are even, which keeps int16_t blocks aligned. For int32_t blocks the low two bits
// are masked off, so the last entry then acts like the first.
const BlockLayout kBlockLayouts[] = {{Edge::High, 0}, {Edge::Low, 0}, {Edge::High, 8}, {Edge::Low, 4}, {Edge::High, 2}};

// Each source block goes through all three forms of the transform, under every pairing of source
// and destination layout. The same saved input feeds the models and the kernels, so a mismatch
// points to the arithmetic or to memory access and not to differing data.
TEST(FwdTransform8x8, AllThreeAgainstTheModels) {
    Rng rng(kDefaultSeed);
    SCOPED_TRACE(::testing::Message() << "seed " << kDefaultSeed);
    for (const Fill fill : {Fill::Residual, Fill::Full, Fill::Extreme})
        for (const BlockLayout& ls : kBlockLayouts)
            for (const BlockLayout& ld : kBlockLayouts)
                for (int trial = 0; trial < 8; ++trial) {
                    SCOPED_TRACE(::testing::Message() << "fill " << int(fill) << " trial " << trial);
                    Block<int16_t> src = MakeBlock<int16_t>(ls.edge, ls.misalign);
                    // Odd trials of the extreme kind sit at the edge of the 8-bit residual range.
                    if (fill == Fill::Extreme && trial % 2) FillBlock(src, rng, fill, -256, 255);
                    else FillBlock(src, rng, fill, -32768, 32767);
                    // Kept apart from the guarded block for three uses: input to the models, proof
                    // that the source was not written, and the start value of the in-place runs.
                    const std::vector<int16_t> in = Values(src);
                    for (const auto& row : FwdTransform8x8Rows<int32_t>()) {
                        SCOPED_TRACE(row.name);
                        int32_t ref32[64];
                        row.ref(in.data(), ref32);
                        // The layouts are shared with 16-bit blocks, so an offset of 2 has to be
                        // rounded down to 0 before it can hold int32_t.
                        Block<int32_t> dst32 = MakeBlock<int32_t>(ld.edge, ld.misalign & ~3);
                        ASSERT_EQ(row.fn(src.base(), dst32.base()), StatusOk);
                        ASSERT_EQ(Values(dst32), std::vector<int32_t>(ref32, ref32 + 64));
                        EXPECT_TRUE(dst32.GuardsIntact());
                    }
                    // The 16-bit form has a model of its own because it saturates inside the
                    // butterflies. Clamping the exact 32-bit result at the end would give other
                    // values, as the impulse of 32767 below shows.
                    for (const auto& row : FwdTransform8x8Rows<int16_t>()) {
                        SCOPED_TRACE(row.name);
                        int16_t ref16[64];
                        row.ref(in.data(), ref16);
                        Block<int16_t> dst16 = MakeBlock<int16_t>(ld.edge, ld.misalign);
                        ASSERT_EQ(row.fn(src.base(), dst16.base()), StatusOk);
                        ASSERT_EQ(Values(dst16), std::vector<int16_t>(ref16, ref16 + 64));
                        EXPECT_TRUE(dst16.GuardsIntact());
                    }
                    ASSERT_EQ(Values(src), in);  // the source is only read

                    // The in-place form takes the source layout, since one block is both source
                    // and destination. It needs a new block for each row, because the run before
                    // has replaced the samples with coefficients.
                    for (const auto& row : FwdTransform8x8InPlaceRows()) {
                        SCOPED_TRACE(row.name);
                        std::vector<int16_t> expected = in;
                        row.ref(expected.data());
                        Block<int16_t> block = MakeBlock<int16_t>(ls.edge, ls.misalign);
                        for (int i = 0; i < 64; ++i) block.at(i, 0) = in[static_cast<size_t>(i)];
                        ASSERT_EQ(row.fn(block.base()), StatusOk);
                        ASSERT_EQ(Values(block), expected);
                        EXPECT_TRUE(block.GuardsIntact());
                    }
                }
}

// Passing one pointer twice must not let an early store spoil a sample that is still to be read.
// The result is compared with the in-place function, which has to cope with the same overlap.
TEST(FwdTransform8x8, SameBlockAsSourceAndDestinationIsInPlace) {
    Rng rng(kDefaultSeed + 1);
    SCOPED_TRACE(::testing::Message() << "seed " << kDefaultSeed + 1);
    for (const BlockLayout& l : kBlockLayouts) {
        Block<int16_t> a = MakeBlock<int16_t>(l.edge, l.misalign), b = MakeBlock<int16_t>(l.edge, l.misalign);
        FillBlock(a, rng, Fill::Full, -32768, 32767);
        // The copy has to come before either call, as both overwrite their input.
        for (int i = 0; i < 64; ++i) b.at(i, 0) = a.at(i, 0);
        ASSERT_EQ(zvoiTransformFwdLuma8x8_H264_16s_C1(a.base(), a.base()), StatusOk);
        ASSERT_EQ(zvoiTransformLuma8x8Fwd_H264_16s_C1I(b.base()), StatusOk);
        EXPECT_EQ(Values(a), Values(b));
    }
}

TEST(FwdTransform8x8, KnownAnswers) {
    // A constant block p gives 64 p at DC only; the 16-bit forms saturate.
    struct Constant {
        int16_t p;
        int32_t dc32;
        int16_t dc16;
    };
    // The constants sit around the 16-bit limits: 64 x 512 = 32768 is one too large and saturates
    // to 32767, and 64 x -513 = -32832 saturates to -32768. 255 is the largest 8-bit residual and
    // stays exact in both forms.
    for (const Constant c : {Constant{255, 16320, 16320}, Constant{512, 32768, 32767}, Constant{-513, -32832, -32768},
                             Constant{-32768, -2097152, -32768}}) {
        SCOPED_TRACE(c.p);
        std::vector<int16_t> src(64, c.p);
        int32_t d32[64];
        int16_t d16[64];
        ASSERT_EQ(zvoiTransformFwdLuma8x8_H264_16s32s_C1(src.data(), d32), StatusOk);
        ASSERT_EQ(zvoiTransformFwdLuma8x8_H264_16s_C1(src.data(), d16), StatusOk);
        // This call must be the last of the three, because it replaces the samples that the other
        // two read. From here on src holds coefficients.
        ASSERT_EQ(zvoiTransformLuma8x8Fwd_H264_16s_C1I(src.data()), StatusOk);
        EXPECT_EQ(d32[0], c.dc32);
        EXPECT_EQ(d16[0], c.dc16);
        EXPECT_EQ(src[0], c.dc16);
        // The AC values must be zero even where the DC saturates: equal samples are clamped alike,
        // so their differences still cancel.
        for (int i = 1; i < 64; ++i) {
            EXPECT_EQ(d32[i], 0) << i;
            EXPECT_EQ(d16[i], 0) << i;
            EXPECT_EQ(src[i], 0) << i;
        }
    }
    // An impulse at (0, 0): the shifts round towards minus infinity, so -100
    // does not give the negatives of +100.
    struct Impulse {
        int16_t v;
        int32_t row0[8], row1[8];
    };
    // Column 7 shows the rounding: 150 >> 2 = 37 but -150 >> 2 = -38. Row 1 adds half of row 0 to
    // itself, again rounding down: 125 + 62 = 187, and -125 - 63 = -188.
    const Impulse impulses[] = {
        {100, {100, 150, 100, 125, 100, 75, 50, 37}, {150, 225, 150, 187, 150, 112, 75, 55}},
        {-100, {-100, -150, -100, -125, -100, -75, -50, -38}, {-150, -225, -150, -188, -150, -113, -75, -57}},
    };
    for (const Impulse& imp : impulses) {
        SCOPED_TRACE(imp.v);
        std::vector<int16_t> src(64, 0);
        src[0] = imp.v;
        int32_t d32[64];
        int16_t d16[64];
        ASSERT_EQ(zvoiTransformFwdLuma8x8_H264_16s32s_C1(src.data(), d32), StatusOk);
        ASSERT_EQ(zvoiTransformFwdLuma8x8_H264_16s_C1(src.data(), d16), StatusOk);
        for (int u = 0; u < 8; ++u) {
            EXPECT_EQ(d32[u], imp.row0[u]) << u;
            EXPECT_EQ(d32[8 + u], imp.row1[u]) << u;
            EXPECT_EQ(d16[u], imp.row0[u]) << u;
            EXPECT_EQ(d16[8 + u], imp.row1[u]) << u;
        }
    }
}

TEST(FwdTransform8x8, NullPointers) {
    // The valid operand of each failing call holds a known pattern, so the comparisons at the end
    // reveal a write made before the pointers were checked.
    std::vector<int16_t> src(64, 7), d16(64, 0x5A5A);
    std::vector<int32_t> d32(64, 0x5A5A5A5A);
    EXPECT_EQ(zvoiTransformFwdLuma8x8_H264_16s32s_C1(nullptr, d32.data()), StatusNullPointer);
    EXPECT_EQ(zvoiTransformFwdLuma8x8_H264_16s32s_C1(src.data(), nullptr), StatusNullPointer);
    EXPECT_EQ(zvoiTransformFwdLuma8x8_H264_16s_C1(nullptr, d16.data()), StatusNullPointer);
    EXPECT_EQ(zvoiTransformFwdLuma8x8_H264_16s_C1(src.data(), nullptr), StatusNullPointer);
    EXPECT_EQ(zvoiTransformLuma8x8Fwd_H264_16s_C1I(nullptr), StatusNullPointer);
    EXPECT_EQ(d16, std::vector<int16_t>(64, 0x5A5A));
    EXPECT_EQ(d32, std::vector<int32_t>(64, 0x5A5A5A5A));
    EXPECT_EQ(src, std::vector<int16_t>(64, 7));
}

// Layouts of 16-bit sample planes: the standard ones with even offsets and
// pitches, and one on 16-byte boundaries for the aligned destination path.
std::vector<Layout> SampleLayouts16() {
    std::vector<Layout> out;
    // The layout is taken by value, so rounding its offsets leaves the standard layouts as they
    // are. An odd byte offset or pitch would put uint16_t samples at odd addresses.
    for (Layout l : StandardLayouts()) {
        l.misalign &= ~1;
        l.extraPitch &= ~1;
        out.push_back(l);
    }
    out.push_back({Edge::Low, -1, 0, 0});
    out.push_back({Edge::High, +1, 0, 16});
    return out;
}

// Covers every pairing of prediction and destination layout for each fill. The seed and the layout
// counter restart for each row, so rows of the table meet identical blocks in identical positions.
TEST(InvTransformAdd8x8, EightBitAgainstTheModel) {
    for (const InvTransformAdd8x8Row_16s8u& row : InvTransformAdd8x8Rows_16s8u()) {
        SCOPED_TRACE(row.name);
        Rng rng(kDefaultSeed + 2);
        SCOPED_TRACE(::testing::Message() << "seed " << kDefaultSeed + 2);
        int layoutIndex = 0;
        for (const Fill fill : {Fill::Residual, Fill::Full, Fill::Extreme})
            for (const Layout& lp : StandardLayouts())
                for (const Layout& ld : StandardLayouts()) {
                    // The coefficient layouts are rotated and not nested as a further loop, which
                    // keeps the number of runs down. The counter is stepped here, so the trace
                    // shows it counted from 1.
                    const BlockLayout& lc = kBlockLayouts[layoutIndex++ % std::size(kBlockLayouts)];
                    SCOPED_TRACE(::testing::Message() << "fill " << int(fill) << " layout " << layoutIndex);
                    Plane<uint8_t> pred(8, 8, LayoutPitch<uint8_t>(lp, 8), lp.edge, lp.misalign);
                    Plane<uint8_t> dst(8, 8, LayoutPitch<uint8_t>(ld, 8), ld.edge, ld.misalign);
                    Block<int16_t> coeff = MakeBlock<int16_t>(lc.edge, lc.misalign);
                    pred.Fill(rng, 0, 255);
                    FillBlock(coeff, rng, fill, -32768, 32767);
                    // Replaces what FillBlock has just written, as -255..255 is the range of
                    // samples and dequantised coefficients are larger.
                    if (fill == Fill::Residual)  // dequantised coefficients of a real stream
                        for (int i = 0; i < 64; ++i) coeff.at(i, 0) = static_cast<int16_t>(rng.Range(-2000, 2000));
                    const std::vector<int16_t> c = Values(coeff);
                    const std::vector<uint8_t> p = pred.Samples();
                    uint8_t expected[64];
                    // The model gets packed copies with a pitch of 8, so it depends neither on the
                    // layout under test nor on the kernel's memory.
                    row.ref(p.data(), 8, c.data(), expected, 8);
                    ASSERT_EQ(row.fn(pred.base(), pred.pitch(), coeff.base(), dst.base(), dst.pitch()), StatusOk);
                    ASSERT_EQ(dst.Samples(), std::vector<uint8_t>(expected, expected + 64));
                    EXPECT_TRUE(dst.GuardsIntact());
                    // The 8-bit form only reads its coefficients, unlike the high bit depth form,
                    // which writes the residual back over them.
                    EXPECT_EQ(Values(coeff), c);
                    EXPECT_EQ(pred.Samples(), p);
                }
    }
}

TEST(InvTransformAdd8x8, HighBitDepthAgainstTheModel) {
    for (const InvTransformAdd8x8Row_32s16u& row : InvTransformAdd8x8Rows_32s16u()) {
        SCOPED_TRACE(row.name);
        Rng rng(kDefaultSeed + 3);
        SCOPED_TRACE(::testing::Message() << "seed " << kDefaultSeed + 3);
        int layoutIndex = 0;
        for (const Fill fill : {Fill::Residual, Fill::Full, Fill::Extreme})
            for (const Layout& lp : SampleLayouts16())
                for (const Layout& ld : SampleLayouts16()) {
                    const BlockLayout& lc = kBlockLayouts[layoutIndex++ % std::size(kBlockLayouts)];
                    // Runs through the depths 1 to 16 as the layouts advance, so both ends of the
                    // accepted range are included.
                    const int bitDepth = 1 + layoutIndex % 16;
                    SCOPED_TRACE(::testing::Message() << "fill " << int(fill) << " layout " << layoutIndex);
                    Plane<uint16_t> pred(8, 8, LayoutPitch<uint16_t>(lp, 8), lp.edge, lp.misalign);
                    Plane<uint16_t> dst(8, 8, LayoutPitch<uint16_t>(ld, 8), ld.edge, ld.misalign);
                    Block<int32_t> coeff = MakeBlock<int32_t>(lc.edge, lc.misalign & ~3);
                    // Predictions within the bit depth, or (every third layout) any 16-bit value.
                    pred.Fill(rng, 0, layoutIndex % 3 ? (1 << bitDepth) - 1 : 65535);
                    // Coefficients: small ones (the 16-bit path), the range of 14-bit
                    // video, any 32-bit value, extremes, and the edge of the 16-bit path.
                    const int k = fill == Fill::Residual ? layoutIndex % 3 : 2 + int(fill);
                    if (k == 0) FillBlock(coeff, rng, Fill::Full, -511, 511);
                    else if (k == 1) FillBlock(coeff, rng, Fill::Extreme, -512, 511);
                    else if (k == 2) FillBlock(coeff, rng, Fill::Full, -(1 << 21), 1 << 21);
                    else if (k == 3) FillBlock(coeff, rng, Fill::Full, INT32_MIN, INT32_MAX);
                    else FillBlock(coeff, rng, Fill::Extreme, INT32_MIN, INT32_MAX);
                    // Not const, because the model writes the residual back into it just as the
                    // kernel does. After the call it holds the expected coefficient block.
                    std::vector<int32_t> c = Values(coeff);
                    const std::vector<uint16_t> p = pred.Samples();
                    uint16_t expected[64];
                    // Pitches are in bytes, so eight packed 16-bit samples make 16.
                    row.ref(p.data(), 16, c.data(), expected, 16, bitDepth);
                    ASSERT_EQ(row.fn(pred.base(), pred.pitch(), coeff.base(), dst.base(), dst.pitch(), bitDepth),
                              StatusOk);
                    ASSERT_EQ(dst.Samples(), std::vector<uint16_t>(expected, expected + 64));
                    ASSERT_EQ(Values(coeff), c);  // the unrounded residual
                    EXPECT_TRUE(dst.GuardsIntact());
                    EXPECT_TRUE(coeff.GuardsIntact());
                    EXPECT_EQ(pred.Samples(), p);
                }
    }
}

// The model run on the same memory as the kernel, for overlapping operands.
TEST(InvTransformAdd8x8, InPlaceAndOverlappingRows) {
    Rng rng(kDefaultSeed + 4);
    SCOPED_TRACE(::testing::Message() << "seed " << kDefaultSeed + 4);
    // Pitches 8, 24 and -8 keep the rows apart. With 4 and -3 neighbouring rows share samples, and
    // with 0 all eight rows lie on the same memory, so the outcome depends on when each row is
    // loaded and stored. The kernel must end with the same bytes as the model.
    for (const int32_t pitch : {8, 24, -8, 4, 0, -3}) {
        SCOPED_TRACE(pitch);
        std::vector<int16_t> coeff(64);
        for (auto& v : coeff) v = static_cast<int16_t>(rng.Range(-3000, 3000));
        std::vector<uint8_t> a(512), b;
        for (auto& v : a) v = rng.Byte();
        b = a;
        // Starting at 200 leaves room both ways: pitch 24 reaches index 375 and pitch -8 goes down
        // to 144, inside the 512 values. The whole buffers are compared, so stray writes show too.
        uint8_t* pa = a.data() + 200;
        uint8_t* pb = b.data() + 200;
        ASSERT_EQ(zvoiTransformLuma8x8InvAddPred_H264_16s8u_C1R(pa, pitch, coeff.data(), pa, pitch), StatusOk);
        ref::InvTransformAdd8x8_16s8u(pb, pitch, coeff.data(), pb, pitch);
        EXPECT_EQ(a, b);

        std::vector<int32_t> c32(64), c32ref;
        for (auto& v : c32) v = static_cast<int32_t>(rng.Range(-100000, 100000));
        // A second copy is needed because both runs overwrite their coefficients with the
        // residual.
        c32ref = c32;
        std::vector<uint16_t> h(512), g;
        for (auto& v : h) v = static_cast<uint16_t>(rng.Range(0, 1023));
        g = h;
        uint16_t* ph = h.data() + 200;
        uint16_t* pg = g.data() + 200;
        // The pitch is in bytes, so doubling it gives the 16-bit rows the same overlap in samples
        // as the 8-bit rows.
        const int32_t pitch16 = pitch * 2;
        ASSERT_EQ(zvoiTransformInvAddPredLuma8x8_H264_32s16u_C1R(ph, pitch16, c32.data(), ph, pitch16, 10), StatusOk);
        ref::InvTransformAdd8x8_32s16u(pg, pitch16, c32ref.data(), pg, pitch16, 10);
        EXPECT_EQ(h, g);
        EXPECT_EQ(c32, c32ref);
    }
}

TEST(InvTransformAdd8x8, KnownAnswers) {
    const std::vector<uint8_t> pred(64, 100);
    const std::vector<uint16_t> pred16(64, 100);
    uint8_t dst[64];
    uint16_t dst16[64];
    // DC alone: every residual is c, every sample pred + ((c + 32) >> 6).
    for (const auto& [c, add] : {std::pair{31, 0}, std::pair{32, 1}, std::pair{-32, 0}, std::pair{-33, -1}}) {
        SCOPED_TRACE(c);
        std::vector<int16_t> coeff(64, 0);
        coeff[0] = static_cast<int16_t>(c);
        ASSERT_EQ(zvoiTransformLuma8x8InvAddPred_H264_16s8u_C1R(pred.data(), 8, coeff.data(), dst, 8), StatusOk);
        std::vector<int32_t> c32(64, 0);
        c32[0] = c;
        ASSERT_EQ(zvoiTransformInvAddPredLuma8x8_H264_32s16u_C1R(pred16.data(), 16, c32.data(), dst16, 16, 10),
                  StatusOk);
        for (int i = 0; i < 64; ++i) {
            EXPECT_EQ(dst[i], 100 + add) << i;
            EXPECT_EQ(dst16[i], 100 + add) << i;
            // The coefficients come back as the residual before rounding, which for DC alone is c
            // in each place.
            EXPECT_EQ(c32[i], c) << i;
        }
    }
    // Row 0, column 1 alone at 64: residual rows 96, 80, 48, 24, -24, -48, -80, -96.
    {
        std::vector<int16_t> coeff(64, 0);
        coeff[1] = 64;
        ASSERT_EQ(zvoiTransformLuma8x8InvAddPred_H264_16s8u_C1R(pred.data(), 8, coeff.data(), dst, 8), StatusOk);
        // Rounded one by one: (96 + 32) >> 6 = 2, (80 + 32) >> 6 = 1, (48 + 32) >> 6 = 1, (24 +
        // 32) >> 6 = 0. On the negative side (-24 + 32) >> 6 = 0 and (-48 + 32) >> 6 = -1, so the
        // steps are not symmetrical.
        const int adds[8] = {2, 1, 1, 0, 0, -1, -1, -1};
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) EXPECT_EQ(dst[8 * y + x], 100 + adds[x]) << y << " " << x;
    }
    // Saturation inside the 16-bit butterfly.
    {
        std::vector<int16_t> coeff(64, 0);
        coeff[0] = coeff[4] = 20000;
        coeff[16] = coeff[20] = -16000;
        const std::vector<uint8_t> zero(64, 0);
        ASSERT_EQ(zvoiTransformLuma8x8InvAddPred_H264_16s8u_C1R(zero.data(), 8, coeff.data(), dst, 8), StatusOk);
        // In the row pass 20000 + 20000 saturates to 32767, and row 2 gives -32000. The column
        // pass leaves 32767 - 32000 = 767 in rows 0 and 7, and (767 + 32) >> 6 = 12. Without
        // saturation 8000 would remain and give 125.
        const uint8_t outer[8] = {12, 0, 0, 12, 12, 0, 0, 12};
        // The rows between get 32767 - 16000 = 16767 or a sum that saturates at 32767. Both are
        // far above 255 after the shift, so they clip.
        const uint8_t inner[8] = {255, 0, 0, 255, 255, 0, 0, 255};
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(dst[8 * y + x], (y == 0 || y == 7) ? outer[x] : inner[x]) << y << " " << x;
    }
    // Clipping at both ends.
    for (const auto& [p, c, expected] : {std::tuple{255, 2000, 255}, std::tuple{0, -2000, 0}}) {
        const std::vector<uint8_t> flat(64, static_cast<uint8_t>(p));
        std::vector<int16_t> coeff(64, 0);
        coeff[0] = static_cast<int16_t>(c);
        ASSERT_EQ(zvoiTransformLuma8x8InvAddPred_H264_16s8u_C1R(flat.data(), 8, coeff.data(), dst, 8), StatusOk);
        for (int i = 0; i < 64; ++i) EXPECT_EQ(dst[i], expected) << i;
    }
    // High bit depth: wrap-around of the 32-bit sums, clip bound from the bit depth.
    const std::vector<uint16_t> zero16(64, 0);
    // INT32_MAX + 32 wraps to a negative number, so the sample clips to 0 and not to the maximum.
    // (2^25 + 32) >> 6 = 524288 exceeds every depth's limit and clips to 2^bitDepth - 1, down to 1
    // for a depth of 1.
    for (const auto& [c, bitDepth, expected] :
         {std::tuple{INT32_MAX, 10, 0}, std::tuple{1 << 25, 14, 16383}, std::tuple{1 << 25, 8, 255},
          std::tuple{1 << 25, 16, 65535}, std::tuple{1 << 25, 1, 1}}) {
        SCOPED_TRACE(bitDepth);
        std::vector<int32_t> c32(64, 0);
        c32[0] = c;
        ASSERT_EQ(zvoiTransformInvAddPredLuma8x8_H264_32s16u_C1R(zero16.data(), 16, c32.data(), dst16, 16, bitDepth),
                  StatusOk);
        for (int i = 0; i < 64; ++i) {
            EXPECT_EQ(dst16[i], expected) << i;
            // The stored residual is still INT32_MAX in the first case, so the rounding term is
            // added after the write-back and must not appear in it.
            EXPECT_EQ(c32[i], c) << i;
        }
    }
}

TEST(InvTransformAdd8x8, ArgumentChecks) {
    std::vector<uint8_t> pred(64, 1), dst(64, 0x5A);
    std::vector<uint16_t> pred16(64, 1), dst16(64, 0x5A5A);
    std::vector<int16_t> coeff(64, 100);
    std::vector<int32_t> coeff32(64, 100);
    struct Case {
        bool pred, coeff, dst;
        int32_t bitDepth;
        StatusCode status;
    };
    // The case with depth 99 and a null prediction fixes the order of the checks: the pointer is
    // reported before the range. The depths 0 and 17 lie just outside the accepted 1..16.
    const Case cases[] = {
        {false, true, true, 8, StatusNullPointer}, {true, false, true, 8, StatusNullPointer},
        {true, true, false, 8, StatusNullPointer}, {false, true, true, 99, StatusNullPointer},
        {true, true, true, 17, StatusOutOfRange}, {true, true, true, -1, StatusOutOfRange},
        {true, true, true, 0, StatusOutOfRange},
    };
    for (const Case& c : cases) {
        // The 8-bit function has no bit depth. With the range cases it would receive valid
        // arguments, succeed and write to dst, so it is called for the null pointer cases alone.
        if (c.bitDepth == 8) {
            EXPECT_EQ(zvoiTransformLuma8x8InvAddPred_H264_16s8u_C1R(c.pred ? pred.data() : nullptr, 8,
                                                                    c.coeff ? coeff.data() : nullptr,
                                                                    c.dst ? dst.data() : nullptr, 8),
                      c.status);
        }
        EXPECT_EQ(zvoiTransformInvAddPredLuma8x8_H264_32s16u_C1R(c.pred ? pred16.data() : nullptr, 16,
                                                                 c.coeff ? coeff32.data() : nullptr,
                                                                 c.dst ? dst16.data() : nullptr, 16, c.bitDepth),
                  c.status);
        ASSERT_EQ(dst, std::vector<uint8_t>(64, 0x5A));
        ASSERT_EQ(dst16, std::vector<uint16_t>(64, 0x5A5A));
        // The coefficients are an output of the high bit depth form as well, so a refused call
        // must leave them alone too.
        ASSERT_EQ(coeff32, std::vector<int32_t>(64, 100));
    }
}

// An impulse of 32767 at (0, 0): the exact row 0 is 32767, 49150, 32767, 40958,
// 32767, 24576, 16383, 12287; the 16-bit forms saturate b4 = 32767 + 16383 and
// y3 = 32767 + 8191, and the column pass goes on with the saturated values.
TEST(FwdTransform8x8, ImpulseAtTheSaturationEdge) {
    const int32_t exact[2][8] = {{32767, 49150, 32767, 40958, 32767, 24576, 16383, 12287},
                                 {49150, 73725, 49150, 61437, 49150, 36864, 24574, 18430}};
    // Saturation is carried on into later terms: column 7 is 32767 >> 2 = 8191 and not 49150 >> 2
    // = 12287, and row 1 builds on that with 8191 + 4095 = 12286. Clamping the exact table would
    // miss this.
    const int16_t saturated[2][8] = {{32767, 32767, 32767, 32767, 32767, 24576, 16383, 8191},
                                     {32767, 32767, 32767, 32767, 32767, 32767, 24574, 12286}};
    std::vector<int16_t> src(64, 0);
    src[0] = 32767;
    int32_t d32[64];
    int16_t d16[64];
    ASSERT_EQ(zvoiTransformFwdLuma8x8_H264_16s32s_C1(src.data(), d32), StatusOk);
    ASSERT_EQ(zvoiTransformFwdLuma8x8_H264_16s_C1(src.data(), d16), StatusOk);
    std::vector<int16_t> inPlace = src;
    ASSERT_EQ(zvoiTransformLuma8x8Fwd_H264_16s_C1I(inPlace.data()), StatusOk);
    for (int v = 0; v < 2; ++v)
        for (int u = 0; u < 8; ++u) {
            EXPECT_EQ(d32[8 * v + u], exact[v][u]) << v << " " << u;
            EXPECT_EQ(d16[8 * v + u], saturated[v][u]) << v << " " << u;
            EXPECT_EQ(inPlace[static_cast<size_t>(8 * v + u)], saturated[v][u]) << v << " " << u;
        }
}

}  // namespace
}  // namespace zvopix::test
