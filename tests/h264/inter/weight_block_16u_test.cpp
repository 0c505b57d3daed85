/*
 * Runs the 16-bit weighted and plain bi-prediction exports and the in-place one-block form against
 * a reference model, then against hand-worked numbers, and last with bad arguments. Random samples
 * go to the model through Expected and to the export through a BiPredRecord_16u, and the results
 * are compared along with the guard areas round the block. Plane pitches are in bytes while the
 * record and the model count samples, so pitches are halved on the way.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "h264/inter/weight_block_16u.h"
#include "tests/support/plane.h"
#include "tests/support/ref_h264_weight.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

// Sides the weighted forms accept. They refuse width 3 in the refusal cases below, while the plain
// average serves it.
constexpr int kSides[4] = {2, 4, 8, 16};

struct WeightCase {
    int32_t log2Denom, w1, o1, w2, o2;
};
// Goes beyond the H.264 range of 0 to 7 for log2Denom and past 16-bit weights, since the exports
// return StatusOk for these too and must still give the model's samples. The one-block form uses
// just log2Denom, w1 and o1 of a case.
const WeightCase kWeightCases[] = {
    {0, 1, 0, 1, 0},         {5, 32, 0, 32, 0},       {7, 127, -512, -128, 511},   {6, 64, 1023, 64, 0},
    {1, 3000, -1, -20000, -2}, {0, 32767, 0, -32768, 0}, {7, -32768, 40000, 32767, -70000},
    {2, 70000, 5, 3, 7},     {8, 200, 0, 100, 0},     {31, 5, 0, 5, 0},            {-1, 2, 0, 2, 0},
    {3, 20, std::numeric_limits<int32_t>::max(), 20, std::numeric_limits<int32_t>::max()},
    {6, std::numeric_limits<int32_t>::max(), 0, std::numeric_limits<int32_t>::min(), 0},
};

// A 16-bit block whose samples fill `bits` bits, or take only 0 and 65535.
void FillBlock(Plane<uint16_t>& p, Rng& rng, int bits, bool extremes) {
    // Extremes ignore bits: at depth 8 the sources then hold 65535, well over that depth's maximum
    // of 255. Otherwise 10 bits give samples from 0 to 1023.
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            p.at(x, y) = extremes ? (rng.Bit() ? 65535 : 0) : static_cast<uint16_t>(rng.Range(0, (1 << bits) - 1));
}

// shift is the whole right shift of the weighted sum, so the explicit form passes log2Denom + 1
// and the implicit one 6. The result is packed at a step of the block width, ready to compare with
// Samples().
std::vector<uint16_t> Expected(const Plane<uint16_t>& a, const Plane<uint16_t>& b, int32_t w1, int32_t w2,
                               int32_t shift, int32_t offset, int bitDepth) {
    std::vector<uint16_t> e(static_cast<size_t>(a.width() * a.height()));
    RefWeightBlock_16u(a.base(), a.pitch() / 2, b.base(), b.pitch() / 2, e.data(), a.width(), a.width(), a.height(),
                       w1, w2, shift, offset, bitDepth);
    return e;
}

// Every allowed size, bit depth and weight case through the three record forms
// and the in-place form, against the model.
TEST(WeightBlock16uH264, ExportsMatchModel) {
    uint64_t seed = kDefaultSeed;
    for (int bitDepth : {1, 8, 10, 14, 16})
        for (int wc = 0; wc < 4; ++wc)
            for (int hc = 0; hc < 4; ++hc)
                for (const WeightCase& c : kWeightCases) {
                    const int w = kSides[wc], h = kSides[hc];
                    // The seed goes up with each case and is printed in the trace, so a failing
                    // case's samples can be rebuilt from it alone.
                    Rng rng(++seed);
                    SCOPED_TRACE(testing::Message() << w << "x" << h << " depth " << bitDepth << " L " << c.log2Denom
                                                    << " w " << c.w1 << "," << c.w2 << " seed " << seed);
                    const bool extremes = seed % 4 == 0;
                    Plane<uint16_t> a(w, h, 2 * (w + 3)), b(w, h, -2 * (w + 1), Edge::Low);
                    FillBlock(a, rng, bitDepth, extremes);
                    FillBlock(b, rng, bitDepth, extremes);
                    Plane<uint16_t> d(w, h, 2 * (w + 5), Edge::Low, 2);
                    BiPredRecord_16u rec{a.base(), a.pitch() / 2, b.base(), b.pitch() / 2, d.base(), d.pitch() / 2,
                                         w, h, bitDepth};
                    // Negative steps fail the signed step check; give source 2 a positive one.
                    Plane<uint16_t> b2(w, h, 2 * (w + 1));
                    // b2 repeats b's samples, so Expected can go on reading b.
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x) b2.at(x, y) = b.at(x, y);
                    rec.src2 = b2.base();
                    rec.src2Step = w + 1;
                    // With log2Denom 5 and weights 32 and 32 the shift is 6, and the sum (32a +
                    // 32b + 32) >> 6 is the plain rounded average.
                    ASSERT_EQ(zvoiBidirWeight_H264_16u_P2P1R(&rec, c.log2Denom, c.w1, c.o1, c.w2, c.o2), StatusOk);
                    EXPECT_EQ(d.Samples(),
                              Expected(a, b, c.w1, c.w2, c.log2Denom + 1, RefCombinedOffset(c.o1, c.o2), bitDepth));
                    ASSERT_EQ(zvoiBidirWeightImplicit_H264_16u_P2P1R(&rec, c.w1, c.w2), StatusOk);
                    EXPECT_EQ(d.Samples(), Expected(a, b, c.w1, c.w2, 6, 0, bitDepth));
                    EXPECT_TRUE(d.GuardsIntact());

                    // Worked out before the call below, which overwrites b. A zero second sample
                    // and weight turn the model into the one-block formula, with log2Denom itself
                    // as the shift.
                    std::vector<uint16_t> uni(static_cast<size_t>(w * h));
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x)
                            uni[static_cast<size_t>(y * w + x)] = static_cast<uint16_t>(RefWeightSample(
                                b.at(x, y), 0, c.w1, 0, c.log2Denom, c.o1, (1 << bitDepth) - 1));
                    // Unsigned pitch check: the negative pitch of b passes.
                    ASSERT_EQ(zvoiUnidirWeight_H264_16u_IP2P1R(b.base(), b.pitch() / 2, c.log2Denom, c.w1, c.o1, w, h,
                                                               bitDepth),
                              StatusOk);
                    EXPECT_EQ(b.Samples(), uni);
                    EXPECT_TRUE(b.GuardsIntact());
                }
}

// Every size 2..16 by 2..16, with steps of any sign, as (a + b + 1) >> 1.
TEST(WeightBlock16uH264, DefaultAverageEverySize) {
    // One generator runs through the sizes, so a size's samples depend on those drawn before it;
    // repeating a failure means running the loop from the start.
    Rng rng;
    for (int w = 2; w <= 16; ++w)
        for (int h = 2; h <= 16; ++h) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " seed " << kDefaultSeed);
            Plane<uint16_t> a(w, h, -2 * (w + 2)), b(w, h, 2 * w, Edge::Low);
            FillBlock(a, rng, 16, false);
            FillBlock(b, rng, 16, w == h);
            Plane<uint16_t> d(w, h, 2 * (w + 7), Edge::Low, 6);
            // The plain average returns StatusOk with a bit depth of 99, where the weighted forms
            // refuse 17.
            const BiPredRecord_16u rec{a.base(), a.pitch() / 2, b.base(), b.pitch() / 2, d.base(), d.pitch() / 2,
                                       w, h, 99};
            ASSERT_EQ(zvoiBidir_H264_16u_P2P1R(&rec), StatusOk);
            std::vector<uint16_t> e;
            // The sum is taken in int, so 65535 + 65535 + 1 = 131071 does not wrap and halves to
            // 65535.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) e.push_back(static_cast<uint16_t>((a.at(x, y) + b.at(x, y) + 1) >> 1));
            EXPECT_EQ(d.Samples(), e);
            EXPECT_TRUE(d.GuardsIntact());
        }
}

TEST(WeightBlock16uH264, HandComputedValues) {
    Plane<uint16_t> a(4, 4), b(4, 4), d(4, 4);
    a.FillValue(1000);
    b.FillValue(1020);
    BiPredRecord_16u rec{a.base(), 4, b.base(), 4, d.base(), 4, 4, 4, 10};
    // Bit depth 10: (1000 + 1020 + 1) >> 1 + 20 = 1030 clips to 1023; at bit depth 12 it stays.
    ASSERT_EQ(zvoiBidirWeight_H264_16u_P2P1R(&rec, 0, 1, 20, 1, 20), StatusOk);
    EXPECT_EQ(d.at(1, 2), 1023);
    rec.bitDepth = 12;
    ASSERT_EQ(zvoiBidirWeight_H264_16u_P2P1R(&rec, 0, 1, 20, 1, 20), StatusOk);
    EXPECT_EQ(d.at(1, 2), 1030);
    // Implicit with weights summing to 80: (40000 + 40800 + 32) >> 6 = 1263.
    ASSERT_EQ(zvoiBidirWeightImplicit_H264_16u_P2P1R(&rec, 40, 40), StatusOk);
    EXPECT_EQ(d.at(3, 3), 1263);
}

TEST(WeightBlock16uH264, RefusalsWriteNothing) {
    // Blocks start at sample 256 of 512, which leaves room for the negative step: four rows at -16
    // reach back to 208.
    std::vector<uint16_t> src(32 * 16, 5);
    const std::vector<uint16_t> untouched(32 * 16, 77);
    struct Case {
        int nulls;  // bit 0 source 1, 1 source 2, 2 destination, 3 the record
        int32_t step, w, h, bitDepth;
        StatusCode weighted, plain, uni;
    };
    // Some rows pair two faults to pin the order of checks: a null destination with depth 0 gives
    // StatusNullPointer, and width 1 with depth 0 gives StatusBadSize. Step 3 is too short for
    // width 4, yet the plain average accepts it, as it does -16.
    const Case cases[] = {
        {8, 16, 4, 4, 8, StatusNullPointer, StatusNullPointer, StatusOk},
        {1, 16, 4, 4, 8, StatusNullPointer, StatusNullPointer, StatusOk},
        {2, 16, 4, 4, 8, StatusNullPointer, StatusNullPointer, StatusOk},
        {4, 16, 4, 4, 0, StatusNullPointer, StatusNullPointer, StatusNullPointer},
        {0, 3, 4, 4, 8, StatusBadPitch, StatusOk, StatusBadPitch},
        {0, -16, 4, 4, 8, StatusBadPitch, StatusOk, StatusOk},
        {0, 16, 3, 4, 8, StatusBadSize, StatusOk, StatusBadSize},
        {0, 16, 4, 17, 8, StatusBadSize, StatusBadSize, StatusBadSize},
        {0, 16, 1, 4, 0, StatusBadSize, StatusBadSize, StatusBadSize},
        {0, 16, 4, 4, 0, StatusOutOfRange, StatusOk, StatusOutOfRange},
        {0, 16, 4, 4, 17, StatusOutOfRange, StatusOk, StatusOutOfRange},
        {0, 16, 4, 4, -1, StatusOutOfRange, StatusOk, StatusOutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "nulls " << c.nulls << " step " << c.step << " size " << c.w << "x" << c.h
                                        << " depth " << c.bitDepth);
        const auto expect = [&](StatusCode expected, auto&& call) {
            // Fresh memory for each call, because the accepted calls write into it.
            std::vector<uint16_t> mem(untouched);
            uint16_t* d = c.nulls & 4 ? nullptr : mem.data() + 32 * 8;
            const BiPredRecord_16u rec{c.nulls & 1 ? nullptr : src.data() + 32 * 8, c.step,
                                       c.nulls & 2 ? nullptr : src.data() + 32 * 8, c.step, d, c.step, c.w, c.h,
                                       c.bitDepth};
            EXPECT_EQ(call(c.nulls & 8 ? nullptr : &rec, d), expected);
            if (expected != StatusOk) {
                EXPECT_EQ(mem, untouched);
            }
        };
        expect(c.weighted, [](const BiPredRecord_16u* r, uint16_t*) { return zvoiBidirWeight_H264_16u_P2P1R(r, 5, 32, 0, 32, 0); });
        expect(c.weighted, [](const BiPredRecord_16u* r, uint16_t*) { return zvoiBidirWeightImplicit_H264_16u_P2P1R(r, 32, 32); });
        expect(c.plain, [](const BiPredRecord_16u* r, uint16_t*) { return zvoiBidir_H264_16u_P2P1R(r); });
        // Takes no record, so a null record or source still gives StatusOk here.
        expect(c.uni, [&](const BiPredRecord_16u*, uint16_t* d) {
            return zvoiUnidirWeight_H264_16u_IP2P1R(d, c.step, 5, 32, 0, c.w, c.h, c.bitDepth);
        });
    }
}

}  // namespace
}  // namespace zvopix::test
