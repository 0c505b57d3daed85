/*
 * Compares the AVS luma interpolation entry point with a reference model that repeats the frame's
 * edge samples outward. Check builds a guarded frame and destination, runs the model on a packed
 * copy of the same samples, then compares the output. Two tests feed it, one with random geometry
 * and one with chosen positions and extreme vectors, both over the 16 quarter-sample positions.
 * The remaining tests call the function directly for hand-computed answers and argument checks, or
 * look at the kernel table.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "avs/interpolate_luma.h"
#include "tests/support/plane.h"
#include "tests/support/ref_avs_interp.h"
#include "zvopix/avs.h"

namespace {

using zvopix::test::Edge;
using zvopix::test::Plane;
using zvopix::test::Rng;

// The block's x and y are in whole samples, while mvX and mvY count quarter samples, so mvX = 4
// steps one column right.
struct Case {
    int frameW, frameH, w, h, x, y, mvX, mvY;
};

// One call on a frame flush against an inaccessible page on the given side,
// against the model on the same samples.
void Check(const Case& c, Edge edge, int pitchSign, Rng& rng, bool strongEdges = false) {
    // A pitch wider than the frame, and negative in half the calls, exposes code that takes the
    // width for the pitch or assumes rows go up in memory.
    Plane<uint8_t> frame(c.frameW, c.frameH, pitchSign * (c.frameW + 3), edge);
    // Cells two wide and three high of 0 and 255 drive the filters past the 8-bit range, where the
    // result has to be clipped.
    if (strongEdges)
        for (int y = 0; y < c.frameH; ++y)
            for (int x = 0; x < c.frameW; ++x) frame.at(x, y) = ((x / 2 + y / 3) & 1) ? 255 : 0;
    else
        frame.Fill(rng, 0, 255);
    // The destination takes the opposite pitch sign and page side to the frame, so mixing up the
    // two pitches shows.
    Plane<uint8_t> dst(c.w, c.h, -pitchSign * (c.w + 5), edge == Edge::Low ? Edge::High : Edge::Low, 3);
    dst.FillValue(0x11);
    const std::vector<uint8_t> samples = frame.Samples();
    std::vector<uint8_t> model(static_cast<size_t>(c.w) * c.h, 0x11);
    // The model sees packed samples, so pitch, direction and memory placement cannot affect the
    // expected output.
    MotionBlockRecord_8u m{samples.data(), nullptr, c.frameW, model.data(), nullptr, c.w, c.frameW, c.frameH,
                           c.w, c.h, c.x, c.y, c.mvX, c.mvY};
    zvopix::test::RefInterpolateLumaBlockAvs(m);
    const MotionBlockRecord_8u r{frame.base(), nullptr, frame.pitch(), dst.base(), nullptr, dst.pitch(), c.frameW,
                                 c.frameH, c.w, c.h, c.x, c.y, c.mvX, c.mvY};
    // A failed ASSERT leaves only Check, not the calling test, so the caller's loops go on to the
    // next case.
    ASSERT_EQ(zvoiInterpolateLumaBlock_AVS_8u_P1R(&r), StatusOk);
    ASSERT_EQ(dst.Samples(), model);
    ASSERT_TRUE(dst.GuardsIntact());
}

TEST(InterpolateLumaBlockAvs, MatchesTheEdgeRepeatedModelEverywhere) {
    Rng rng;
    for (int w : {8, 16})
        for (int h : {8, 16})
            for (int pos = 0; pos < 16; ++pos)
                for (int trial = 0; trial < 24; ++trial) {
                    // Frames go down to 1x1, smaller than the block, so one block can need
                    // repeated samples on all four sides.
                    const int frameW = static_cast<int>(rng.Range(1, 40)), frameH = static_cast<int>(rng.Range(1, 40));
                    const int x = static_cast<int>(rng.Range(-4, frameW + 4)), y = static_cast<int>(rng.Range(-4, frameH + 4));
                    // The second half of the trials moves up to 200 samples, far beyond a
                    // 40-sample frame, so many blocks lie wholly outside it.
                    const int spread = trial < 12 ? 12 : 200;
                    // Adding the fraction to a multiple of 4 keeps it for negative vectors too: -3
                    // whole samples with fraction 2 is -10, and -10 & 3 is 2.
                    const int mvX = 4 * static_cast<int>(rng.Range(-spread, spread)) + (pos & 3);
                    const int mvY = 4 * static_cast<int>(rng.Range(-spread, spread)) + (pos >> 2);
                    const Case c{frameW, frameH, w, h, x, y, mvX, mvY};
                    SCOPED_TRACE(testing::Message() << w << "x" << h << " pos " << pos << " frame " << frameW << "x"
                                                    << frameH << " at " << x << "," << y << " mv " << mvX << "," << mvY);
                    // Four successive trials cover each page side with each pitch direction.
                    // Strong edges come every fifth trial, so trials 0, 5, 10 and 15 meet all four
                    // combinations.
                    Check(c, trial % 2 ? Edge::Low : Edge::High, trial % 4 < 2 ? 1 : -1, rng, trial % 5 == 0);
                }
}

TEST(InterpolateLumaBlockAvs, InsideTheFrameAndAtItsEdges) {
    Rng rng;
    for (int pos = 0; pos < 16; ++pos) {
        const int fx = pos & 3, fy = pos >> 2;
        // INT_MAX - 3 and INT_MIN are multiples of 4, so adding fx or fy keeps the fraction
        // without overflow. They rule out forming 4 * x + mvX in int: with x = 40 that passes
        // INT_MAX.
        const Case cases[] = {
            {48, 40, 16, 16, 16, 12, 4 * 2 + fx, 4 * 3 + fy},        // inside
            {48, 40, 16, 16, 32, 24, 4 * 0 + fx, 4 * 0 + fy},        // flush with the bottom-right corner
            {48, 40, 16, 8, 32, 0, 4 + fx, fy},                      // right edge
            {48, 40, 8, 16, 0, 0, -8 + fx, -4 + fy},                 // top-left corner
            {48, 40, 16, 16, 0, 0, -4 * 1000 + fx, -4 * 1000 + fy},  // wholly above and left
            {48, 40, 8, 8, 40, 32, INT_MAX - 3 + fx, INT_MAX - 3 + fy},
            {48, 40, 8, 8, 0, 0, INT_MIN + fx, INT_MIN + fy},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "pos " << pos << " at " << c.x << "," << c.y << " mv " << c.mvX << "," << c.mvY);
            Check(c, Edge::High, 1, rng);
            Check(c, Edge::Low, -1, rng);
        }
    }
}

// Examples: a flat area stays flat at the half position; (4, 0) at the right
// edge repeats the last column; mvx = -1 is three quarters from column x - 1.
TEST(InterpolateLumaBlockAvs, Examples) {
    std::vector<uint8_t> frame(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) frame[y * 32 + x] = static_cast<uint8_t>(x * 7 + y);
    uint8_t dst[16 * 16];
    // The block at column 16 moved by one sample covers columns 17 to 32, and the frame ends at
    // 31.
    MotionBlockRecord_8u r{frame.data(), nullptr, 32, dst, nullptr, 16, 32, 32, 16, 16, 16, 8, 4, 0};
    ASSERT_EQ(zvoiInterpolateLumaBlock_AVS_8u_P1R(&r), StatusOk);
    for (int y = 0; y < 16; ++y) {
        EXPECT_EQ(dst[y * 16 + 15], frame[(8 + y) * 32 + 31]);  // column 32 repeats column 31
        EXPECT_EQ(dst[y * 16 + 14], frame[(8 + y) * 32 + 31]);
    }
    std::vector<uint8_t> flat(32 * 32, 77);
    r = MotionBlockRecord_8u{flat.data(), nullptr, 32, dst, nullptr, 16, 32, 32, 16, 16, 8, 8, 2, 0};
    ASSERT_EQ(zvoiInterpolateLumaBlock_AVS_8u_P1R(&r), StatusOk);
    for (uint8_t v : dst) EXPECT_EQ(v, 77);
    // mvx = -1 on a horizontal ramp of 8 per column: 3/4 of the way from x - 1 to x.
    std::vector<uint8_t> ramp(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) ramp[y * 32 + x] = static_cast<uint8_t>(8 * x);
    r = MotionBlockRecord_8u{ramp.data(), nullptr, 32, dst, nullptr, 16, 32, 32, 8, 8, 8, 8, -1, 0};
    ASSERT_EQ(zvoiInterpolateLumaBlock_AVS_8u_P1R(&r), StatusOk);
    // -1 splits into whole sample -1 and fraction 3, so the first sample lies at column 7.75, and
    // 7.75 * 8 = 62.
    EXPECT_EQ(dst[0], 8 * 7 + 6);
}

TEST(InterpolateLumaBlockAvs, TableSlots) {
    EXPECT_EQ(zvopix::LumaInterpKernels_AVS[zvopix::LumaInterpSlot_AVS(0, 0)], &zvopix::CopyBlockRows_8u);
    // Unequal fractions catch a slot index with x and y swapped. The extra parentheses keep the
    // macro from splitting its argument at the template's comma.
    EXPECT_EQ(zvopix::LumaInterpKernels_AVS[zvopix::LumaInterpSlot_AVS(1, 2)], (&zvopix::InterpLuma_AVS_8u<1, 2>));
    EXPECT_EQ(zvopix::LumaInterpKernels_AVS[zvopix::LumaInterpSlot_AVS(3, 1)], (&zvopix::InterpLuma_AVS_8u<3, 1>));
}

TEST(InterpolateLumaBlockAvs, Checks) {
    uint8_t frame[64] = {}, dst[256];
    memset(dst, 0x5C, sizeof dst);
    auto rec = [&](int w, int h, int fw = 8, int fh = 8) {
        return MotionBlockRecord_8u{frame, nullptr, 8, dst, nullptr, 16, fw, fh, w, h, 0, 0, 1, 1};
    };
    EXPECT_EQ(zvoiInterpolateLumaBlock_AVS_8u_P1R(nullptr), StatusNullPointer);
    MotionBlockRecord_8u r = rec(8, 8);
    r.src0 = nullptr;
    EXPECT_EQ(zvoiInterpolateLumaBlock_AVS_8u_P1R(&r), StatusNullPointer);
    r = rec(8, 8);
    r.dst0 = nullptr;
    EXPECT_EQ(zvoiInterpolateLumaBlock_AVS_8u_P1R(&r), StatusNullPointer);
    // Each pair has one side of 8 and one bad side, so width and height are both shown to be
    // checked.
    for (const auto& [w, h] : {std::pair{12, 8}, {24, 8}, {8, -8}, {6, 8}, {8, 24}, {8, 4}}) {
        r = rec(w, h);
        EXPECT_EQ(zvoiInterpolateLumaBlock_AVS_8u_P1R(&r), StatusBadSize) << w << "x" << h;
    }
    // An empty block succeeds even with a 0x0 frame, so the block size has to be tested before the
    // frame size.
    for (const auto& [w, h] : {std::pair{0, 8}, {8, 0}, {0, 0}}) {
        r = rec(w, h, 0, 0);
        EXPECT_EQ(zvoiInterpolateLumaBlock_AVS_8u_P1R(&r), StatusOk) << w << "x" << h;
    }
    r = rec(8, 8, 0, 8);
    EXPECT_EQ(zvoiInterpolateLumaBlock_AVS_8u_P1R(&r), StatusBadSize);
    r = rec(8, 8, 8, 0);
    EXPECT_EQ(zvoiInterpolateLumaBlock_AVS_8u_P1R(&r), StatusBadSize);
    // dst is filled once at the top, so this covers every call above, the successful empty ones
    // included.
    for (uint8_t v : dst) ASSERT_EQ(v, 0x5C);
}

}  // namespace
