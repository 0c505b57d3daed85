/*
 * Checks the block form of luma interpolation, which takes a whole frame, a block position and a
 * motion vector, and replaces references outside the frame by the nearest edge sample.
 * ClampedModel computes the expected block by copying the clamped reference area and running the
 * plain model on it, so the model itself needs no notion of a frame. Cases supplies the same kind
 * of blocks to the 8-bit and 16-bit comparisons, while the other tests cover coordinates near the
 * 32-bit limits, flat frames and refusals. The record points at the frame's sample (0, 0), not at
 * the block.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/plane.h"
#include "tests/support/ref_h264_interp.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

// The whole prediction with every reference position clamped into the frame:
// the clamped area of the block's vector, then the plain model on it.
template <class T>
std::vector<T> ClampedModel(const Plane<T>& frame, int bx, int by, int w, int h, int mvX, int mvY, int bitDepth) {
    // Vectors count quarter samples. The low two bits are the fraction and the shift rounds down,
    // so -1 splits into whole step -1 and fraction 3, not 0 and -1.
    const int dx = mvX & 3, dy = mvY & 3;
    // Widened before adding: a position and a vector near the 32-bit limits have a sum that no
    // longer fits in 32 bits. The final 2 is the filter's reach to the left and above.
    const int64_t x0 = int64_t{bx} + (mvX >> 2) - 2, y0 = int64_t{by} + (mvY >> 2) - 2;
    std::vector<T> area(static_cast<size_t>((w + 5) * (h + 5)));
    for (int j = 0; j < h + 5; ++j)
        for (int i = 0; i < w + 5; ++i) {
            // Clamping comes before the narrowing cast below; the other order could wrap a far
            // position back into the frame. For block x 0 and vector -1 the area starts at column
            // -3, so its first four columns all read column 0.
            const int64_t x = std::clamp<int64_t>(x0 + i, 0, frame.width() - 1);
            const int64_t y = std::clamp<int64_t>(y0 + j, 0, frame.height() - 1);
            area[static_cast<size_t>(j * (w + 5) + i)] = frame.at(static_cast<int>(x), static_cast<int>(y));
        }
    std::vector<T> out(static_cast<size_t>(w * h));
    // The area has margins on both axes whatever the fraction, so the block's sample (0, 0) is at
    // row 2, column 2 for all positions. Only the 16-bit model takes a bit depth.
    if constexpr (sizeof(T) == 1) RefInterpolateLuma(area.data() + 2 * (w + 5) + 2, w + 5, out.data(), w, dx, dy, w, h);
    else RefInterpolateLuma(area.data() + 2 * (w + 5) + 2, w + 5, out.data(), w, dx, dy, w, h, bitDepth);
    return out;
}

struct BlockCase {
    int frameW, frameH, bx, by, w, h, mvX, mvY;
};

// Vectors inside the frame, across each edge and corner and far outside, for
// 8-bit and 16-bit samples at several bit depths; the frame lies against an
// inaccessible page (both sides, both pitch signs).
std::vector<BlockCase> Cases(bool width12) {
    std::vector<BlockCase> cases;
    Rng rng(kDefaultSeed);
    // 12 stands last so that the smaller index limit drops it for 8-bit samples, where that width
    // is refused.
    const int widths[] = {4, 8, 16, 12};
    for (int k = 0; k < 400; ++k) {
        const int w = widths[rng.Range(0, width12 ? 3 : 2)], h = static_cast<int>(4 * rng.Range(1, 4));
        // Frames are at least 16 in both directions, the largest block size, so the ranges for bx
        // and by never turn negative.
        const int fw = static_cast<int>(rng.Range(16, 48)), fh = static_cast<int>(rng.Range(16, 48));
        const int bx = static_cast<int>(rng.Range(0, fw - w)), by = static_cast<int>(rng.Range(0, fh - h));
        // One case in four reaches up to 400 whole samples, far past a frame of at most 48; the
        // others stay within 20, where blocks tend to straddle an edge.
        const int reach = k % 4 == 0 ? 1600 : 4 * 20;
        cases.push_back({fw, fh, bx, by, w, h, static_cast<int>(rng.Range(-reach, reach)),
                         static_cast<int>(rng.Range(-reach, reach))});
    }
    // The Part's cases: (-1, 0) at x 0, a 16x16 frame with a 16x16 block and (1, 1), (0, 0) at an edge.
    cases.push_back({32, 32, 0, 4, 8, 8, -1, 0});
    // The area spans rows and columns -2..18 of a 16x16 frame, so it crosses all four sides at
    // once.
    cases.push_back({16, 16, 0, 0, 16, 16, 1, 1});
    cases.push_back({32, 32, 16, 16, 16, 16, 0, 0});
    // Moves the block 400 samples up and left: every reference clamps to the frame's corner
    // sample.
    cases.push_back({32, 32, 0, 0, 4, 4, -1600, -1600});
    return cases;
}

TEST(InterpolateLumaBlock, MatchesClampedModel8u) {
    uint64_t seed = kDefaultSeed;
    for (const BlockCase& c : Cases(false)) {
        // The layout uses the seed before it advances and the destination edge uses it after, so
        // both vary from case to case.
        const Layout& l = StandardLayouts()[seed % 6];
        ++seed;
        SCOPED_TRACE(testing::Message() << "frame " << c.frameW << "x" << c.frameH << " block " << c.bx << "," << c.by
                                        << " " << c.w << "x" << c.h << " mv " << c.mvX << "," << c.mvY << " seed " << seed);
        Rng rng(seed);
        Plane<uint8_t> frame(c.frameW, c.frameH, LayoutPitch<uint8_t>(l, c.frameW), l.edge, l.misalign);
        frame.Fill(rng, 0, 255);
        Plane<uint8_t> dst(c.w, c.h, 0, seed & 1 ? Edge::Low : Edge::High);
        MotionBlockRecord_8u r = {frame.base(), nullptr, frame.pitch(), dst.base(), nullptr, dst.pitch(), c.frameW,
                                  c.frameH, c.w, c.h, c.bx, c.by, c.mvX, c.mvY};
        ASSERT_EQ(zvoiInterpolateLumaBlock_H264_8u_P1R(&r), StatusOk);
        EXPECT_EQ(dst.Samples(), ClampedModel(frame, c.bx, c.by, c.w, c.h, c.mvX, c.mvY, 8));
        EXPECT_TRUE(dst.GuardsIntact());
    }
}

TEST(InterpolateLumaBlock, MatchesClampedModel16u) {
    uint64_t seed = kDefaultSeed;
    const int depths[] = {8, 10, 12, 14, 16};
    for (const BlockCase& c : Cases(true)) {
        const int bitDepth = depths[seed % 5];
        ++seed;
        SCOPED_TRACE(testing::Message() << "frame " << c.frameW << "x" << c.frameH << " block " << c.bx << "," << c.by
                                        << " " << c.w << "x" << c.h << " mv " << c.mvX << "," << c.mvY << " depth "
                                        << bitDepth);
        Rng rng(seed);
        // Pitch is in bytes: the width plus 0 to 2 spare samples, doubled, with either sign. Width
        // 20 with one spare sample gives 42 or -42, a step of 21 or -21. Negative source steps are
        // accepted here, unlike in the plain 16-bit export.
        const int32_t pitch = (seed & 2 ? -2 : 2) * (c.frameW + static_cast<int>(seed % 3));
        Plane<uint16_t> frame(c.frameW, c.frameH, pitch, seed & 1 ? Edge::Low : Edge::High);
        frame.Fill(rng, 0, (int64_t{1} << bitDepth) - 1);
        Plane<uint16_t> dst(c.w, c.h);
        MotionBlockRecord_16u r = {frame.base(), nullptr, frame.pitch() / 2, dst.base(), nullptr, c.w, c.frameW,
                                   c.frameH, c.w, c.h, c.bx, c.by, c.mvX, c.mvY, bitDepth};
        ASSERT_EQ(zvoiInterpolateLumaBlock_H264_16u_P1R(&r), StatusOk);
        EXPECT_EQ(dst.Samples(), ClampedModel(frame, c.bx, c.by, c.w, c.h, c.mvX, c.mvY, bitDepth));
        EXPECT_TRUE(dst.GuardsIntact());
    }
}

// Block positions and vectors near the 32-bit limits give the clamped result
// and read nothing outside the frame.
TEST(InterpolateLumaBlock, RecordsNearTheLimits) {
    Rng rng(5);
    Plane<uint8_t> frame(24, 20, 0, Edge::High);
    frame.Fill(rng, 0, 255);
    const int32_t big = INT32_MAX, small = INT32_MIN;
    // Block positions themselves may lie outside the frame and are not refused. In the third row
    // the column is 2147483627 + 536870911, which exceeds 32 bits upwards; the fourth row does the
    // same downwards.
    const int32_t values[][4] = {{0, 0, big, big}, {0, 0, small, small}, {big - 20, 0, big, 0}, {small + 3, 4, small, -7},
                                 {big, big, -1, -1}, {4, 4, big - 3, small + 1}};
    for (const auto& v : values) {
        SCOPED_TRACE(testing::Message() << "block " << v[0] << "," << v[1] << " mv " << v[2] << "," << v[3]);
        Plane<uint8_t> dst(8, 8);
        MotionBlockRecord_8u r = {frame.base(), nullptr, frame.pitch(), dst.base(), nullptr, 8, 24, 20, 8, 8,
                                  v[0], v[1], v[2], v[3]};
        ASSERT_EQ(zvoiInterpolateLumaBlock_H264_8u_P1R(&r), StatusOk);
        EXPECT_EQ(dst.Samples(), ClampedModel(frame, v[0], v[1], 8, 8, v[2], v[3], 8));
    }
}

// A uniform frame predicts its value for any vector.
TEST(InterpolateLumaBlock, UniformFrame) {
    Plane<uint8_t> frame(20, 20);
    frame.FillValue(100);
    // The taps add up to 32, so a flat 100 gives (3200 + 16) >> 5 = 100. Between them the vectors
    // cover all four fractions on each axis.
    for (int mv : {-400, -9, -1, 0, 3, 6, 401}) {
        Plane<uint8_t> dst(16, 16);
        MotionBlockRecord_8u r = {frame.base(), nullptr, 20, dst.base(), nullptr, 16, 20, 20, 16, 16, 2, 3, mv, -mv};
        ASSERT_EQ(zvoiInterpolateLumaBlock_H264_8u_P1R(&r), StatusOk);
        EXPECT_EQ(dst.Samples(), std::vector<uint8_t>(256, 100)) << "mv " << mv;
    }
}

// Refusals in order, nothing written.
TEST(InterpolateLumaBlock, RefusalsInOrderWriteNothing) {
    std::vector<uint8_t> frame(32 * 32, 1);
    std::vector<uint16_t> frame16(32 * 32, 1);
    struct Case {
        bool nullSrc, nullDst;
        int w, h, fw, fh, bitDepth;
        StatusCode want8, want16;
    };
    // Most rows break a later rule as well, to fix the order: pointers, block size, frame size,
    // bit depth. Two differences between the forms show here: width 12 is accepted for 16-bit
    // only, and bit depths 0 and 17 matter only to the 16-bit record, as the 8-bit one has no such
    // field.
    const Case cases[] = {
        {true, false, 6, 6, 0, 0, 0, StatusNullPointer, StatusNullPointer},
        {false, true, 6, 6, 0, 0, 0, StatusNullPointer, StatusNullPointer},
        {false, false, 6, 8, 0, 0, 0, StatusBadSize, StatusBadSize},
        {false, false, 8, 6, 0, 0, 0, StatusBadSize, StatusBadSize},
        {false, false, 12, 8, 32, 32, 10, StatusBadSize, StatusOk},
        {false, false, 0, 8, 32, 32, 10, StatusBadSize, StatusBadSize},
        {false, false, 20, 8, 32, 32, 10, StatusBadSize, StatusBadSize},
        {false, false, 8, 0, 32, 32, 10, StatusBadSize, StatusBadSize},
        {false, false, 8, 20, 32, 32, 10, StatusBadSize, StatusBadSize},
        {false, false, 8, -4, 32, 32, 10, StatusBadSize, StatusBadSize},
        {false, false, 8, 8, 0, 32, 0, StatusBadSize, StatusBadSize},
        {false, false, 8, 8, 32, -1, 0, StatusBadSize, StatusBadSize},
        {false, false, 8, 8, 32, 32, 0, StatusOk, StatusOutOfRange},
        {false, false, 8, 8, 32, 32, 17, StatusOk, StatusOutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " frame " << c.fw << "x" << c.fh);
        // 20 rows of 16 leave room for the tallest refused block, so an unwanted write would land
        // in the buffer and be seen.
        std::vector<uint8_t> dst(16 * 20, 77);
        MotionBlockRecord_8u r = {c.nullSrc ? nullptr : frame.data(), nullptr, 32, c.nullDst ? nullptr : dst.data(),
                                  nullptr, 16, c.fw, c.fh, c.w, c.h, 0, 0, 5, 5};
        EXPECT_EQ(zvoiInterpolateLumaBlock_H264_8u_P1R(&r), c.want8);
        // Contents are compared for refusals only; an accepted call is judged here by its status
        // alone.
        if (c.want8 != StatusOk) { EXPECT_EQ(dst, std::vector<uint8_t>(16 * 20, 77)); }
        std::vector<uint16_t> dst16(16 * 20, 77);
        MotionBlockRecord_16u q = {c.nullSrc ? nullptr : frame16.data(), nullptr, 32,
                                   c.nullDst ? nullptr : dst16.data(), nullptr, 16, c.fw, c.fh, c.w, c.h, 0, 0, 5, 5,
                                   c.bitDepth};
        EXPECT_EQ(zvoiInterpolateLumaBlock_H264_16u_P1R(&q), c.want16);
        if (c.want16 != StatusOk) { EXPECT_EQ(dst16, std::vector<uint16_t>(16 * 20, 77)); }
    }
    EXPECT_EQ(zvoiInterpolateLumaBlock_H264_8u_P1R(nullptr), StatusNullPointer);
    EXPECT_EQ(zvoiInterpolateLumaBlock_H264_16u_P1R(nullptr), StatusNullPointer);
}

}  // namespace
}  // namespace zvopix::test
