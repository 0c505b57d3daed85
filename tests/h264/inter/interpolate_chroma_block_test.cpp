/*
 * Checks the exports that predict a U and a V block together from whole frames and a motion
 * vector. Cases produces the geometry, ClampedModel the expected samples, and ExpectMatches joins
 * them for either sample type, running each case a second time with the planes exchanged. Two
 * further tests pin down replication at the left edge and the order of refusals, where the 8-bit
 * and 16-bit exports differ in the block sizes they accept.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/plane.h"
#include "tests/support/ref_h264_interp.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

// The prediction with every reference position clamped into the frame: the
// clamped (w + 1) x (h + 1) area of the vector, then the plain model on it.
template <class T>
std::vector<T> ClampedModel(const Plane<T>& frame, int bx, int by, int w, int h, int mvX, int mvY) {
    // Vectors are in eighths of a sample. The mask and the arithmetic shift split them with a
    // floor, so -1 becomes whole part -1 and fraction 7, that is -1 + 7/8.
    const int dx = mvX & 7, dy = mvY & 7;
    const int64_t x0 = int64_t{bx} + (mvX >> 3), y0 = int64_t{by} + (mvY >> 3);
    // The extra column and row are gathered even for a zero fraction, since this buffer is private
    // to the model and a zero weight cancels them.
    std::vector<T> area(static_cast<size_t>((w + 1) * (h + 1)));
    for (int j = 0; j <= h; ++j)
        for (int i = 0; i <= w; ++i) {
            // Each axis is clamped by itself, so an area wholly beyond a corner is filled with the
            // corner sample.
            const int64_t x = std::clamp<int64_t>(x0 + i, 0, frame.width() - 1);
            const int64_t y = std::clamp<int64_t>(y0 + j, 0, frame.height() - 1);
            area[static_cast<size_t>(j * (w + 1) + i)] = frame.at(static_cast<int>(x), static_cast<int>(y));
        }
    std::vector<T> out(static_cast<size_t>(w * h));
    RefInterpolateChroma(area.data(), w + 1, out.data(), w, dx, dy, w, h);
    return out;
}

// Block position and sizes are in whole samples, the vector in eighths.
struct BlockCase {
    int frameW, frameH, bx, by, w, h, mvX, mvY;
};

// Random blocks with vectors inside the frame, across each edge and corner and
// far outside, plus the named cases.
std::vector<BlockCase> Cases(bool anyEvenWidth) {
    struct Size {
        int w, h;
    };
    const Size sizes8[] = {{2, 2}, {2, 4}, {2, 8}, {4, 2}, {4, 4}, {4, 8}, {4, 16}, {8, 4}, {8, 8}, {8, 16}};
    std::vector<BlockCase> cases;
    Rng rng(kDefaultSeed);
    for (int k = 0; k < 400; ++k) {
        // The upper index 9 has to follow the ten entries of sizes8.
        Size s = sizes8[rng.Range(0, 9)];
        // Even widths 2 to 14 and heights 2 to 16 replace the drawn size. Braced lists are
        // evaluated left to right, so the order of draws, and with it the cases, does not depend
        // on the compiler.
        if (anyEvenWidth) s = {static_cast<int>(2 * rng.Range(1, 7)), static_cast<int>(2 * rng.Range(1, 8))};
        // The frame is at least as large as the block and the block starts inside it, so in the
        // random cases only the vector can lead outside.
        const int fw = static_cast<int>(rng.Range(s.w, 40)), fh = static_cast<int>(rng.Range(s.h, 40));
        const int bx = static_cast<int>(rng.Range(0, fw - s.w)), by = static_cast<int>(rng.Range(0, fh - s.h));
        // The usual reach is 96 eighths, or 12 samples, enough to straddle an edge. Every fourth
        // case reaches 400 samples, ten times the largest frame side.
        const int reach = k % 4 == 0 ? 3200 : 8 * 12;
        cases.push_back({fw, fh, bx, by, s.w, s.h, static_cast<int>(rng.Range(-reach, reach)),
                         static_cast<int>(rng.Range(-reach, reach))});
    }
    cases.push_back({32, 32, 0, 4, 8, 8, -1, 0});                       // dx 7, startX -1
    cases.push_back({8, 8, 0, 0, 8, 8, 3, 5});                          // area wider and taller than the frame
    cases.push_back({1, 1, 0, 0, 4, 4, 9, -9});                         // a one-sample frame
    cases.push_back({32, 32, 24, 16, 8, 16, 0, 0});                     // zero vector at the edge
    cases.push_back({32, 32, 23, 0, 8, 4, 7, 0});                       // ends on the last column
    // INT32_MIN has fraction 0 and INT32_MAX fraction 7, so the extremes differ in their
    // interpolation case as well as in direction.
    cases.push_back({32, 32, 0, 0, 4, 4, INT32_MIN, INT32_MAX});        // the 32-bit limits
    cases.push_back({32, 32, 28, 28, 4, 4, INT32_MAX, INT32_MIN});
    return cases;
}

// U and V against the model, the frames against an inaccessible page (both
// sides, both pitch signs, unaligned), then with the two planes swapped.
template <class T, class Record, class Fn>
void ExpectMatches(const BlockCase& c, uint64_t seed, Fn fn) {
    const Layout& l = StandardLayouts()[seed % 6];
    Rng rng(seed);
    // The extra is added in samples before scaling by the sample size, so the pitch stays a whole
    // number of samples for both types.
    const int32_t pitch = l.pitchSign * static_cast<int32_t>(sizeof(T) * (c.frameW + l.extraPitch / 2));
    // The offset is either nothing or one whole sample, so 16-bit data never starts at an odd
    // address.
    const int misalign = static_cast<int>(sizeof(T)) * (l.misalign & 1);
    Plane<T> u(c.frameW, c.frameH, pitch, l.edge, misalign), v(c.frameW, c.frameH, pitch, l.edge, misalign);
    const int64_t hi = sizeof(T) == 1 ? 255 : 65535;
    u.Fill(rng, 0, hi);
    v.Fill(rng, 0, hi);
    // The record counts steps in samples. Without the cast, a negative pitch would be converted to
    // unsigned by the division.
    const int32_t step = pitch / static_cast<int32_t>(sizeof(T));
    const std::vector<T> modelU = ClampedModel(u, c.bx, c.by, c.w, c.h, c.mvX, c.mvY);
    const std::vector<T> modelV = ClampedModel(v, c.bx, c.by, c.w, c.h, c.mvX, c.mvY);
    // Exchanging the sources must exchange the outputs and nothing else, which catches a plane
    // read with the other's pointer. It also puts both predictions into a Low and a High
    // destination.
    for (int swap = 0; swap < 2; ++swap) {
        Plane<T> du(c.w, c.h, 0, Edge::Low), dv(c.w, c.h, 0, Edge::High);
        // Members not assigned below stay zero, among them the additional last one of the 16-bit
        // record.
        Record r = {};
        r.src0 = swap ? v.base() : u.base();
        r.src1 = swap ? u.base() : v.base();
        r.srcPitch = step;
        r.dst0 = du.base();
        r.dst1 = dv.base();
        r.dstPitch = c.w;
        r.frameWidth = c.frameW;
        r.frameHeight = c.frameH;
        r.blockWidth = c.w;
        r.blockHeight = c.h;
        r.blockX = c.bx;
        r.blockY = c.by;
        r.mvX = c.mvX;
        r.mvY = c.mvY;
        // A failed ASSERT leaves only this helper, so the caller goes on with the next case.
        ASSERT_EQ(fn(&r), StatusOk);
        EXPECT_EQ(du.Samples(), swap ? modelV : modelU) << "swap " << swap;
        EXPECT_EQ(dv.Samples(), swap ? modelU : modelV) << "swap " << swap;
        EXPECT_TRUE(du.GuardsIntact());
        EXPECT_TRUE(dv.GuardsIntact());
    }
}

TEST(InterpolateChromaBlock, MatchesClampedModel8u) {
    uint64_t seed = kDefaultSeed;
    // Only the listed sizes are drawn here, because the 8-bit export refuses others such as 6x6.
    for (const BlockCase& c : Cases(false)) {
        ++seed;
        SCOPED_TRACE(testing::Message() << "frame " << c.frameW << "x" << c.frameH << " block " << c.bx << "," << c.by
                                        << " " << c.w << "x" << c.h << " mv " << c.mvX << "," << c.mvY << " seed " << seed);
        ExpectMatches<uint8_t, MotionBlockRecord_8u>(c, seed, zvoiInterpolateChromaBlock_H264_8u_P2R);
    }
}

TEST(InterpolateChromaBlock, MatchesClampedModel16u) {
    uint64_t seed = kDefaultSeed;
    for (const BlockCase& c : Cases(true)) {
        ++seed;
        SCOPED_TRACE(testing::Message() << "frame " << c.frameW << "x" << c.frameH << " block " << c.bx << "," << c.by
                                        << " " << c.w << "x" << c.h << " mv " << c.mvX << "," << c.mvY << " seed " << seed);
        ExpectMatches<uint16_t, MotionBlockRecord_16u>(c, seed, zvoiInterpolateChromaBlock_H264_16u_P2R);
    }
}

// (-1, 0) at x 0: output column 0 is frame column 0 itself.
TEST(InterpolateChromaBlock, LeftReplicationKeepsColumnZero) {
    Rng rng(7);
    Plane<uint8_t> u(16, 16), v(16, 16);
    u.Fill(rng, 0, 255);
    v.Fill(rng, 0, 255);
    Plane<uint8_t> du(4, 4), dv(4, 4);
    // Vector -1 gives start column -1 and dx 7. Column -1 is clamped to 0, so both neighbours of
    // output column 0 are the same sample p, and (1 * p + 7 * p + 4) >> 3 = p.
    const MotionBlockRecord_8u r = {u.base(), v.base(), u.pitch(), du.base(), dv.base(), du.pitch(), 16, 16, 4, 4,
                                    0, 6, -1, 0};
    ASSERT_EQ(zvoiInterpolateChromaBlock_H264_8u_P2R(&r), StatusOk);
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(du.at(0, y), u.at(0, 6 + y));
        EXPECT_EQ(dv.at(0, y), v.at(0, 6 + y));
    }
}

// Refusals in order, nothing written.
TEST(InterpolateChromaBlock, RefusalsInOrderWriteNothing) {
    std::vector<uint8_t> frame(32 * 32, 1);
    std::vector<uint16_t> frame16(32 * 32, 1);
    struct Case {
        int nullAt;  // 1 src0, 2 src1, 3 dst0, 4 dst1
        int w, h, fw, fh;
        StatusCode want8, want16;
    };
    // The null rows also have odd sizes and an empty frame, so they prove that pointers are
    // checked first. Rows such as 14x16 and 8x2 are accepted by the 16-bit export alone.
    const Case cases[] = {
        {1, 5, 5, 0, 0, StatusNullPointer, StatusNullPointer},
        {2, 5, 5, 0, 0, StatusNullPointer, StatusNullPointer},
        {3, 5, 5, 0, 0, StatusNullPointer, StatusNullPointer},
        {4, 5, 5, 0, 0, StatusNullPointer, StatusNullPointer},
        {0, 4, 5, 0, 0, StatusBadSize, StatusBadSize},
        {0, 5, 4, 0, 0, StatusBadSize, StatusBadSize},
        {0, 16, 4, 0, 0, StatusBadSize, StatusBadSize},
        {0, 6, 6, 32, 32, StatusBadSize, StatusOk},
        {0, 14, 16, 32, 32, StatusBadSize, StatusOk},
        {0, 2, 6, 32, 32, StatusBadSize, StatusOk},
        {0, 8, 2, 32, 32, StatusBadSize, StatusOk},
        {0, 0, 4, 32, 32, StatusBadSize, StatusBadSize},
        {0, 4, 0, 32, 32, StatusBadSize, StatusBadSize},
        {0, 4, -2, 32, 32, StatusBadSize, StatusBadSize},
        {0, 4, 18, 32, 32, StatusBadSize, StatusBadSize},
        {0, 4, 4, 0, 32, StatusBadSize, StatusBadSize},
        {0, 4, 4, 32, -1, StatusBadSize, StatusBadSize},
        {0, 4, 16, 32, 32, StatusOk, StatusOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "null " << c.nullAt << " " << c.w << "x" << c.h << " frame " << c.fw << "x"
                                        << c.fh);
        // Twenty rows of 16 leave room even for the 18-row block, so accepting it by mistake would
        // fail the comparison rather than overrun the buffer.
        std::vector<uint8_t> d0(16 * 20, 77), d1(16 * 20, 77);
        MotionBlockRecord_8u r = {c.nullAt == 1 ? nullptr : frame.data(), c.nullAt == 2 ? nullptr : frame.data(), 32,
                                  c.nullAt == 3 ? nullptr : d0.data(), c.nullAt == 4 ? nullptr : d1.data(), 16, c.fw,
                                  c.fh, c.w, c.h, 0, 0, 5, 5};
        EXPECT_EQ(zvoiInterpolateChromaBlock_H264_8u_P2R(&r), c.want8);
        if (c.want8 != StatusOk) {
            EXPECT_EQ(d0, std::vector<uint8_t>(16 * 20, 77));
            EXPECT_EQ(d1, std::vector<uint8_t>(16 * 20, 77));
        }
        std::vector<uint16_t> e0(16 * 20, 77), e1(16 * 20, 77);
        MotionBlockRecord_16u q = {c.nullAt == 1 ? nullptr : frame16.data(), c.nullAt == 2 ? nullptr : frame16.data(),
                                   32, c.nullAt == 3 ? nullptr : e0.data(), c.nullAt == 4 ? nullptr : e1.data(), 16,
                                   c.fw, c.fh, c.w, c.h, 0, 0, 5, 5, -7};
        EXPECT_EQ(zvoiInterpolateChromaBlock_H264_16u_P2R(&q), c.want16);
        if (c.want16 != StatusOk) {
            EXPECT_EQ(e0, std::vector<uint16_t>(16 * 20, 77));
            EXPECT_EQ(e1, std::vector<uint16_t>(16 * 20, 77));
        }
    }
    EXPECT_EQ(zvoiInterpolateChromaBlock_H264_8u_P2R(nullptr), StatusNullPointer);
    EXPECT_EQ(zvoiInterpolateChromaBlock_H264_16u_P2R(nullptr), StatusNullPointer);
}

}  // namespace
}  // namespace zvopix::test
